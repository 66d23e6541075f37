// Drag-and-drop minigames (jigsaws, sliders, layers) over a room of the minigame fixture:
// item lists, layouts and minigame records written as data, the minigame made through the
// type registry, the mouse driven frame by frame, and SHOW_ITEM / HIDE_ITEM runs noted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "hom/room/hom_action.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/puzzles/hom_jigsaw_types.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "ui/mouse_device.h"

namespace puzzle_test {

// Notes "<action>:<item>" for the item actions a minigame runs.
inline std::vector<std::string>& ItemActionRuns() {
  static std::vector<std::string> runs;
  return runs;
}

template <const char* Name, bool Show>
class NoteItemAction : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  void Execute() override {
    if (item_) {
      ItemActionRuns().push_back(std::string(Name) + ":" + item_->GetName());
      item_->SetVisible(Show);
    }
    done_ = true;
  }
};

template <const char* Name, bool Show>
std::unique_ptr<hom::HOMAction> MakeNoteItemAction(hom::HOMItem* item, hom::ActionInfo* record,
                                                   hom::HOMRoom* room) {
  return std::make_unique<NoteItemAction<Name, Show>>(item, record, room);
}

inline constexpr char kShowItem[] = "SHOW_ITEM";
inline constexpr char kHideItem[] = "HIDE_ITEM";

// A panel that lists items and keeps its messages and lock changes.
class NotePanel : public hom::HOMMinigameUIBase {
 public:
  NotePanel() : hom::HOMMinigameUIBase(nullptr, nullptr) {}
  void Load() override {}
  void Open() override {}
  void Close() override {}
  bool ShowsItemList() override { return true; }
  bool GetRect(Vec2&, Vec2&) override { return false; }
  void SetItemList(hom::MinigameListRecord** records, int32_t count, bool) override {
    done.clear();
    for (int32_t i = 0; i < count; ++i) done.push_back(records[i]->done);
  }
  void ShowMessage(const std::u16string& title, const std::u16string& text) override {
    messages.push_back(title + u"|" + text);
  }
  void SetButtonsLocked(bool on) override { locked = on; }

  std::vector<bool> done;
  std::vector<std::u16string> messages;
  bool locked = false;
};

class PuzzleDragTest : public minigame_test::MinigameTest {
 protected:
  PuzzleDragTest() {
    hom::RegisterJigsawSliderLayerTypes();
    input::MouseDevice::Instance().Reset();
    ItemActionRuns().clear();
    hom::HOMActionRegistry& actions = hom::HOMActionRegistry::Instance();
    actions.Register("SHOW_ITEM", &MakeNoteItemAction<kShowItem, true>, true);
    actions.Register("HIDE_ITEM", &MakeNoteItemAction<kHideItem, false>, true);
  }
  ~PuzzleDragTest() override {
    game_.reset();
    input::MouseDevice::Instance().Reset();
  }

  // Pixels of the 1024 x 768 screen as screen fractions.
  static Vec2 Px(float x, float y) { return Vec2(x / 1024.0f, y / 768.0f); }

  void Lists(const std::string& entries) {
    dir_.Write("infos/itemlist.lua", "ItemList = {" + entries + "}");
  }
  // Waypoints at pixel positions (middle-aligned), ids from 1.
  void Layout(const std::string& name, const std::vector<Vec2>& pixels,
              const std::string& volumes = "") {
    std::string text = "Waypoints = {";
    int uid = 1;
    for (const Vec2& p : pixels) {
      const Vec2 f = Px(p.x, p.y);
      text += "{ UID = " + std::to_string(uid++) + ", Pos = { " + std::to_string(f.x) + ", " +
              std::to_string(f.y) + " }, Type = 0, Alignment = 0 },";
    }
    text += "}\n";
    if (!volumes.empty()) text += "Volumes = {" + volumes + "}\n";
    dir_.Write("layouts/" + name + ".lua", text);
  }

  template <typename Kind>
  Kind* Open(const std::string& type, const std::string& record, bool begin = true) {
    game_.reset(hom::HOMMinigameTypeRegistry::Instance().Create(
        type, hom::MinigameData::Instance().Find(record), parent_, nullptr));
    Kind* game = dynamic_cast<Kind*>(game_.get());
    EXPECT_NE(game, nullptr) << type;
    if (game && begin) game->Begin();
    return game;
  }

  void Mouse(const Vec2& at, bool down) {
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    mouse.position = at;
    mouse.buttons[0].down = down;
  }
  void Frame(float dt = 0.02f) {
    if (game_) game_->Update(dt);
  }
  // A touchpad's tap at `at`: the move, the press and the release through the device's
  // entries as the window delivers them in one frame, that frame's update (the board's, then
  // the device's), and one more frame.
  void Tap(const Vec2& at) {
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    mouse.OnMove(at);
    mouse.OnButtonDown(0);
    mouse.OnButtonUp(0);
    for (int frame = 0; frame < 2; ++frame) {
      Frame();
      mouse.Update(0.02f);
    }
  }
  // Press at from, move in steps to to, release there; one frame per step.
  void Drag(const Vec2& from, const Vec2& to, int steps = 4) {
    Mouse(from, true);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      Mouse(from + (to - from) * t, true);
      Frame();
    }
    Mouse(to, false);
    Frame();
  }

  std::unique_ptr<hom::HOMMinigameBase> game_;
};

}  // namespace puzzle_test
