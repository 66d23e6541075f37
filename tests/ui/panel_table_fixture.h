// Builds widgets from panel-file tables through the manager's factory and saves them back,
// over the recording fake graphics.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

// Each test gets a fresh script state on a 1000 x 500 screen with pixel snapping off. TearDown
// destroys that state and resets the shared widget manager, so widgets built in one test do not
// carry into the next.
class PanelTableTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1000, 500);
    PixelSnap = false;
    state_ = script::CreateState(false);
  }
  void TearDown() override {
    LuaPlus::LuaState::Destroy(state_);
    ui::UIManager::Instance().Reset();
    DrawingGlobalsTest::TearDown();
  }

  // "Panel = <table>" built the way a panel file builds it.
  template <typename T = ui::UIWidget>
  std::unique_ptr<T> Build(const std::string& table) {
    std::string code = "Panel = " + table;
    // A script error fails the test and prints the state's last error, but the build still goes on
    // and reads whatever "Panel" holds.
    EXPECT_EQ(0, state_->DoBuffer(code.data(), code.size(), "panel")) << state_->LastError();
    LuaPlus::LuaObject panel = script::GetGlobal(state_, "Panel");
    ui::UIWidget* w = ui::UIManager::Instance().CreateWidgetFromTable(panel, nullptr);
    // A null widget or one of the wrong class fails the cast and the check below.
    T* typed = dynamic_cast<T*>(w);
    EXPECT_NE(nullptr, typed) << "wrong widget class";
    // If the cast failed, the widget is deleted here. The caller then gets an empty pointer and
    // never owns a widget of the wrong class.
    if (!typed) delete w;
    return std::unique_ptr<T>(typed);
  }

  static std::string Saved(ui::UIWidget& w) {
    testing_support::TempDir dir;
    std::string path = dir.File("panel.ui");
    {
      WriteLua writer;
      EXPECT_TRUE(writer.Open(path));
      writer.BeginTable("Panel");
      EXPECT_TRUE(w.Save(writer));
      writer.EndTable(false);
    }
    return testing_support::TempDir::Read(path);
  }

  // Names of the textures drawn, in order ("" for none).
  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> out;
    // A draw without a texture still takes a slot as an empty name, so positions in the result
    // match the draw order.
    for (const auto& d : gfx_.draws) out.push_back(d.texture ? d.texture->name : "");
    return out;
  }

  graphics_test::FakeGraphics gfx_;
  LuaPlus::LuaState* state_ = nullptr;
};
