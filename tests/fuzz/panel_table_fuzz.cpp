// Random bytes as a ".ui" panel script: its Panel table built into widgets, which are then
// ticked, drawn, clicked, snapped, cloned and written back.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace panel_table_fuzz {

namespace {

constexpr size_t kPanelMaxInput = 16 * 1024;
constexpr int kPanelMaxHookCalls = 200;      // times 1000 instructions
constexpr size_t kPanelMaxBytes = 8u << 20;  // memory of one state
// A table may list itself as its child many times over; the product's own limit (tens of
// thousands of widgets) is too slow for one fuzz run, so larger panels are not built here.
constexpr int kPanelMaxWidgets = 2000;
constexpr int kPanelMaxDepth = 64;

struct PanelBudget {
  size_t used = 0;
  int hookCalls = 0;
};
PanelBudget g_panelBudget;

void* PanelCappedAlloc(void* user, void* block, size_t oldSize, size_t newSize) {
  auto* b = static_cast<PanelBudget*>(user);
  size_t old = block ? oldSize : 0;
  if (newSize > old && b->used - old + newSize > kPanelMaxBytes) return nullptr;
  void* p = script::LuaAllocate(nullptr, block, oldSize, newSize);
  if (newSize == 0 || p) b->used = b->used - old + newSize;
  return p;
}

void PanelStepHook(lua_State* L, lua_Debug*) {
  if (++g_panelBudget.hookCalls > kPanelMaxHookCalls) luaL_error(L, "step limit");
}

// Counts the widgets the table would make (shared tables once per use), stopping past the
// bound; false when the panel is larger than the fuzz run takes.
bool PanelWithinBound(const LuaPlus::LuaObject& table, int depth, int* widgets) {
  if (!table.IsTable()) return true;
  if (++*widgets > kPanelMaxWidgets) return false;
  if (depth >= kPanelMaxDepth) return true;
  LuaPlus::LuaObject children = script::GetField(table, "Children");
  if (!children.IsTable()) return true;
  const int count = children.GetLength();
  for (int i = 1; i <= count; ++i) {
    if (!PanelWithinBound(children.RawGetByIndex(i), depth + 1, widgets)) return false;
  }
  return true;
}

ui::UIWidget* BuildPanel(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return nullptr;
  lua_State* L = state->GetCState();
  g_panelBudget = PanelBudget();
  g_panelBudget.used = static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
                       static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
  lua_setallocf(L, &PanelCappedAlloc, &g_panelBudget);
  lua_sethook(L, &PanelStepHook, LUA_MASKCOUNT, 1000);
  ui::UIWidget* panel = nullptr;
  if (state->DoBuffer(reinterpret_cast<const char*>(data), size, "fuzz.ui") == 0) {
    lua_sethook(L, nullptr, 0, 0);
    LuaPlus::LuaObject table = script::GetGlobal(state, "Panel");
    int widgets = 0;
    if (PanelWithinBound(table, 0, &widgets)) {
      panel = ui::UIManager::Instance().CreateWidgetFromTable(table, nullptr);
    }
  }
  LuaPlus::LuaState::Destroy(state);
  return panel;
}

}  // namespace

VANTOR_FUZZ_TARGET(panel_table_fuzz)(const uint8_t* data, size_t size) {
  static graphics_test::FakeGraphics* graphics = [] {
    for (uint32_t& m : Log::Instance().outputMask) m = 0;
    SetScreenMetrics(800, 600);
    auto* g = new graphics_test::FakeGraphics();
    g->AddImage("a.png", 64, 32);
    g->AddImage("b.png", 16, 16, [](int x, int y) { return (x + y) % 2 == 0; });
    return g;
  }();
  (void)graphics;
  if (size > kPanelMaxInput) return 0;
  std::unique_ptr<ui::UIWidget> panel(BuildPanel(data, size));
  if (!panel) return 0;
  panel->ResolveLinks();
  panel->ApplySnap(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  const Vec2 points[] = {{0.5f, 0.5f}, {0.1f, 0.1f}, {0.0f, 0.0f}, {0.99f, 0.7f}};
  for (const Vec2& p : points) {
    panel->OnMouseMove(Vec2(0.2f, 0.2f), p);
    panel->DispatchLeave();
    panel->DispatchEnter();
    panel->OnButtonDown(p, 0);
    panel->OnButtonHeld(p, 0);
    panel->OnButtonUp(p, 0);
    panel->OnDoubleClick(p, 1);
    panel->OnDrag(Vec2(0.3f, 0.3f), p);
    panel->OnMouseRest(p);
    (void)panel->TakesInputAt(p);
  }
  panel->Tick(0.1f);
  panel->Render(false);
  panel->Render(true);
  (void)panel->FindTabChainHead();
  std::unique_ptr<ui::UIWidget> copy(panel->CloneTree());
  {
    WriteLua writer;
    if (writer.Open("/dev/null")) {
      writer.BeginTable("Panel");
      panel->Save(writer);
      writer.EndTable(false);
    }
  }
  copy.reset();
  panel.reset();
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.SetFocus(nullptr);
  manager.SetDragWidget(nullptr);
  manager.SetTabChainHead(nullptr);
  return 0;
}

}  // namespace panel_table_fuzz
