/*
 * Tests for the UIManager singleton against fake graphics, a debug log capture and a fake file
 * source. The fixture sets the screen to 1000 by 500 pixels and resets the manager before and
 * after each test, so nothing carries over. ProbeWidget panels record every handler call into the
 * fixture's journal and return `consume`, which shows the order in which the manager routes events
 * and where it stops. The tests cover loading from memory, the separate tips panel, point queries,
 * snapping, the widget factory, lookup and panel order, tick and render order, mouse and key
 * routing with capture, drag, focus and disabled input, tooltip placement, and clearing references
 * to destroyed widgets.
 */
#include "support/loading_progress.h"
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/screen_metrics.h"
#include "doubles/fake_app_services.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "platform/luaplus/luaplus.h"
#include "platform/win32/messages.h"
#include "support/temp_dir.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_drop_down.h"
#include "ui/ui_widget.h"

namespace {

using graphics_test::FakeGraphics;
using testing_support::DebugCapture;
using ui::UIManager;
using ui::UIWidget;

// A widget that writes every handler call into a shared journal and answers `consume`.
class ProbeWidget : public UIWidget {
 public:
  // The journal is borrowed and must outlive the widget; tests pass the fixture's own journal_.
  ProbeWidget(UIWidget* parentWidget, const std::string& widgetName,
              std::vector<std::string>* journal)
      : UIWidget(parentWidget, widgetName), journal_(journal) {}

  bool OnMouseMove(const Vec2&, const Vec2&) override { return Note("Move"); }
  bool OnDrag(const Vec2&, const Vec2&) override { return Note("Drag"); }
  bool OnDrop(const Vec2&, const Vec2&, UIWidget*) override { return Note("Drop"); }
  bool OnMouseRest(const Vec2&) override { return Note("Rest"); }
  bool OnButtonDown(const Vec2&, int32_t) override { return Note("Down"); }
  bool OnDoubleClick(const Vec2&, int32_t) override { return Note("Double"); }
  bool OnButtonUp(const Vec2&, int32_t) override { return Note("Up"); }
  bool OnButtonHeld(const Vec2&, int32_t) override { return Note("Held"); }
  bool OnRepeat(const Vec2&, int32_t) override { return Note("Repeat"); }
  bool Tick(float) override { return Note("Tick"); }
  // A forced render is noted as "Render!", which separates the drag widget's extra draw from
  // ordinary panel draws.
  bool Render(bool force) override { return Note(force ? "Render!" : "Render"); }
  void RenderOverlay() override { Note("Overlay"); }
  void OnRestore() override { Note("Restore"); }

  // Every handler returns this value, so a test picks which panels stop the routing.
  bool consume = false;

 private:
  bool Note(const char* what) {
    journal_->push_back(name + ":" + what);
    return consume;
  }
  std::vector<std::string>* journal_;
};

class UIManagerTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    // 1000 by 500 pixels, so pixel sizes such as 100 by 50 and fixed pixel offsets turn into the
    // screen fractions the tests check.
    SetScreenMetrics(1000, 500);
    // The manager is a singleton and outlives every test, so it is emptied on the way in and on
    // the way out.
    ui_.Reset();
  }
  void TearDown() override {
    ui_.Reset();
    DrawingGlobalsTest::TearDown();
  }

  UIWidget* Load(const std::string& fileName, const std::string& source) {
    vfs::FileData file;
    file.name = fileName;
    // The file points at the string's own bytes without copying them. ownsData false keeps the
    // loader from freeing them, and `source` must stay alive for the LoadPanel call.
    file.data = reinterpret_cast<uint8_t*>(const_cast<char*>(source.data()));
    file.size = static_cast<uint32_t>(source.size());
    file.ownsData = false;
    return ui_.LoadPanel(file);
  }

  // A listed panel covering the rectangle, answering `consume`.
  ProbeWidget* AddProbe(const std::string& name, bool consume, const Vec2& pos = {0, 0},
                        const Vec2& size = {1, 1}) {
    // Each probe is listed after the earlier ones. The tests below treat the later one as the
    // upper panel: it ticks first and renders last.
    auto* probe = new ProbeWidget(nullptr, name, &journal_);
    probe->SetPos(pos);
    probe->SetSize(size);
    probe->consume = consume;
    ui_.AddPanel(probe);
    return probe;
  }

  size_t Count(const std::string& haystack, const std::string& needle) {
    size_t n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1)) {
      ++n;
    }
    return n;
  }

  UIManager& ui_ = UIManager::Instance();
  FakeGraphics gfx_;
  DebugCapture log_;
  std::vector<std::string> journal_;
};

input::ButtonRecord Left() {
  // A record for button 0, the one the routing tests treat as the left button.
  return input::ButtonRecord{0, true, true};
}
input::KeyRecord Key(uint32_t code) {
  return input::KeyRecord{code, true, true, 0.0f};
}

// A 0.5-wide panel snapped to the right, with two children whose positions follow it.
constexpr const char* kButtonsPanel = R"(
Panel = {
  Name = "Buttons", Size = {0.5, 0.5}, SnapToHorz = "right",
  Children = {
    { Name = "Ok", Pos = {0.1, 0.1}, Size = {0.1, 0.05}, Text = "OK" },
    { Name = "Cancel", Pos = {0.3, 0.1}, Size = {0.1, 0.05}, Text = "Cancel" },
  },
}
)";

// Counts calls from the loading-progress callback. The test resets it before use.
int g_loadingCalls = 0;
void CountLoading(void*) {
  ++g_loadingCalls;
}

TEST_F(UIManagerTest, LoadPanelOnceAndReportsBrokenFiles) {
  g_loadingCalls = 0;
  // The previous callback is kept so it can be put back at the end.
  ui::LoadingProgress* before = testing_support::UseLoadingCallback(&CountLoading, nullptr);
  ui::FakeAppServices app;
  // The view rectangle runs from x 0.1 to 0.9. Snapped right, the 0.5-wide panel lands at 0.9 -
  // 0.5 = 0.4, and "Ok" at 0.4 + 0.1 = 0.5.
  app.viewRect[0] = 0.1f;
  app.viewRect[2] = 0.9f;

  UIWidget* panel = Load("ui/buttons.ui", kButtonsPanel);
  ASSERT_NE(nullptr, panel);
  // Loading the same file again returns the existing panel without listing or logging it a second
  // time.
  EXPECT_EQ(panel, Load("ui/buttons.ui", kButtonsPanel));
  EXPECT_EQ(1u, ui_.GetPanels().size());
  EXPECT_EQ(1u, Count(log_.text(), "UI panel Buttons loaded from file ui/buttons.ui"));
  EXPECT_EQ("ui/buttons.ui", panel->fileName);
  // Snapped right into the view rectangle when loaded; the children follow.
  EXPECT_FLOAT_EQ(0.4f, panel->position.x);
  EXPECT_FLOAT_EQ(0.5f, ui_.FindWidget("Ok")->position.x);

  log_.clear();
  // A file without a Panel table, a syntax error and an empty buffer each give null with a log
  // message.
  EXPECT_EQ(nullptr, Load("ui/none.ui", "Other = {}"));
  EXPECT_NE(std::string::npos, log_.text().find("Unable to load UI panel ui/none.ui!"));
  log_.clear();
  EXPECT_EQ(nullptr, Load("ui/bad.ui", "Panel = {"));
  EXPECT_NE(std::string::npos, log_.text().find("Unable to load UI panel ui/bad.ui!"));
  EXPECT_EQ(nullptr, Load("ui/empty.ui", ""));
  EXPECT_NE(std::string::npos,
            log_.text().find("Unable to load empty UI file ui/empty.ui: empty!"));
  {
    // A file that is not there: callers hand over the name they asked for.
    vfs::FileData missing;
    // The name is set but the data is left empty, which is reported as missing.
    missing.name = "ui/inventory.ui";
    EXPECT_EQ(nullptr, ui_.LoadPanel(missing));
    EXPECT_NE(std::string::npos,
              log_.text().find("Unable to load empty UI file ui/inventory.ui: missing!"));
  }
  // A Panel value that is not a table also gives null, and the list keeps its single panel.
  EXPECT_EQ(nullptr, Load("ui/number.ui", "Panel = 3"));
  EXPECT_EQ(1u, ui_.GetPanels().size());
  // Seven loads in all: buttons twice, then none, bad, empty, inventory and number.
  EXPECT_EQ(7, g_loadingCalls);  // every load, failed ones included
  ui::LoadingProgress::Register(before);
}

TEST_F(UIManagerTest, TipsPanelIsKeptApartAndReplaced) {
  // The name "_TipsPanel" makes this the tips panel. It is not put in the panel list, and its
  // children start hidden.
  UIWidget* tips = Load("ui/tips.ui", R"(
    Panel = { Name = "_TipsPanel", Children = { { Name = "TipA" }, { Name = "TipB" } } })");
  ASSERT_NE(nullptr, tips);
  EXPECT_EQ(tips, ui_.GetTipsPanel());
  EXPECT_TRUE(ui_.GetPanels().empty());
  EXPECT_FALSE(tips->FindByName("TipA")->Visible);
  EXPECT_FALSE(tips->FindByName("TipB")->Visible);
  EXPECT_NE(std::string::npos, log_.text().find("TIPS panel loaded from file ui/tips.ui"));

  UIWidget* panel = Load("ui/p.ui", R"(Panel = { Name = "P", Size = {1, 1}, Tip = "TipA" })");
  ASSERT_NE(nullptr, panel);
  // Moving onto P, whose Tip is "TipA", picks that tip from the tips panel.
  ui_.OnMove(Vec2(0.2f, 0.2f), Vec2(0.3f, 0.3f));
  ASSERT_NE(nullptr, ui_.GetCurrentTip());
  ui_.Tick(0.01f);

  // A new tips panel drops the old one with the tip that was chosen from it.
  UIWidget* next = Load("ui/tips2.ui", R"(Panel = { Name = "_TipsPanel" })");
  ASSERT_NE(nullptr, next);
  EXPECT_EQ(next, ui_.GetTipsPanel());
  EXPECT_EQ(nullptr, ui_.GetCurrentTip());
  // Ticking and rendering after the swap must not touch the dropped panel or its tip.
  ui_.Tick(0.01f);
  ui_.Render();
}

TEST_F(UIManagerTest, PointQueriesAskTheShownPanels) {
  // 100 by 50 pixels on the 1000 by 500 screen is 0.1 by 0.1, so "Click" covers 0.1 to 0.2.
  gfx_.AddImage("button.png", 100, 50);  // 0.1 by 0.1 of the screen
  UIWidget* hud = Load("ui/hud.ui", R"lua(
    Panel = { Name = "Hud", Size = {1, 1}, Children = {
      { Name = "Click", Pos = {0.1, 0.1}, MouseOff = "button.png", lmb_click = "x()" },
      { Name = "Picture", Pos = {0.5, 0.5}, MouseOff = "button.png" } } })lua");
  ASSERT_NE(nullptr, hud);
  struct Case {
    Vec2 point;
    bool active;
    bool over;
  } cases[] = {
      {{0.15f, 0.15f}, true, true},   // a click handler
      {{0.2f, 0.2f}, true, true},     // on the far edges
      {{0.55f, 0.55f}, false, true},  // a picture without handler
      {{0.9f, 0.9f}, false, false},
  };
  // A point needs a click handler to count as active UI. Any shown picture counts as over the UI,
  // edges included.
  for (const Case& c : cases) {
    EXPECT_EQ(c.active, ui_.IsPointOnActiveUI(c.point)) << c.point.x;
    EXPECT_EQ(c.over, ui_.IsPointOverUI(c.point)) << c.point.x;
  }
  // An inactive panel is not counted as being under the point. A hidden UI answers false to both
  // queries.
  hud->Active = false;
  EXPECT_FALSE(ui_.IsPointOverUI(Vec2(0.15f, 0.15f)));
  hud->Active = true;
  ui_.visible = false;
  EXPECT_FALSE(ui_.IsPointOnActiveUI(Vec2(0.15f, 0.15f)));
  EXPECT_FALSE(ui_.IsPointOverUI(Vec2(0.15f, 0.15f)));
}

TEST_F(UIManagerTest, FitToScreenClipsToTheParent) {
  UIWidget* panel = ui_.CreatePanel("P");
  panel->SetPos(Vec2(0.2f, 0.2f));
  panel->SetSize(Vec2(0.4f, 0.4f));
  panel->SnapToVert = UIWidget::kSnapBottom;
  auto* child = new UIWidget(panel, "C");
  ASSERT_TRUE(panel->AddChild(child));
  child->SetSize(Vec2(0.1f, 0.1f));
  child->SnapToHorz = UIWidget::kSnapRight;

  // Snapped right inside its parent: 0.2 + 0.4 - 0.1 = 0.5. Fitting a child does not move the
  // parent.
  ui_.FitToScreen(child, false);
  EXPECT_FLOAT_EQ(0.5f, child->position.x);  // the parent's right edge, not the screen's
  EXPECT_FLOAT_EQ(0.2f, panel->position.y);

  panel->Visible = false;
  // With true, hidden panels are skipped. With false, the hidden panel is snapped to the bottom: 1
  // - 0.4 = 0.6.
  ui_.FitToScreen(nullptr, true);  // hidden panels stay where they are
  EXPECT_FLOAT_EQ(0.2f, panel->position.y);
  ui_.FitToScreen(nullptr, false);
  EXPECT_FLOAT_EQ(0.6f, panel->position.y);
}

struct DerivedWidget : UIWidget {
  using UIWidget::UIWidget;
};

TEST_F(UIManagerTest, FactoryMatchesTypeNamesWithoutCase) {
  // The registered maker is found by name in any letter case. Unknown or empty names still give a
  // plain widget. The parent is set on the widget but it is not added as a child.
  ui_.RegisterWidgetType(
      "Slider", [](UIWidget* parent) -> UIWidget* { return new DerivedWidget(parent, ""); });
  struct Case {
    const char* type;
    bool derived;
  } cases[] = {{"Slider", true},  {"SLIDER", true}, {"slider", true},  {"sprite", false},
               {"Widget", false}, {"", false},      {"slider2", false}};
  UIWidget parent(nullptr, "Parent");
  for (const Case& c : cases) {
    std::unique_ptr<UIWidget> w(ui_.CreateWidget(c.type, &parent));
    ASSERT_NE(nullptr, w) << c.type;
    EXPECT_EQ(c.derived, dynamic_cast<DerivedWidget*>(w.get()) != nullptr) << c.type;
    EXPECT_EQ(&parent, w->parent) << c.type;
    EXPECT_EQ("", w->name) << c.type;
    EXPECT_EQ(0u, parent.Size()) << c.type;
  }

  // A table without Type is a "Widget"; a value that is not a table makes nothing.
  LuaPlus::LuaState* state = LuaPlus::LuaState::Create(false);
  {
    // The length 6 is the size of the source text "T = {}".
    state->DoBuffer("T = {}", 6, "t");
    LuaPlus::LuaObject table = state->GetGlobal("T");
    std::unique_ptr<UIWidget> w(ui_.CreateWidgetFromTable(table, nullptr));
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("Widget", w->typeName);
    // An empty Lua object makes no widget at all.
    EXPECT_EQ(nullptr, ui_.CreateWidgetFromTable(LuaPlus::LuaObject(), nullptr));
  }
  LuaPlus::LuaState::Destroy(state);
}

TEST_F(UIManagerTest, FindPanelIgnoresCaseFindWidgetDoesNot) {
  UIWidget* a = ui_.CreatePanel("Main");
  UIWidget* b = ui_.CreatePanel("MAIN");
  auto* child = new UIWidget(b, "Button");
  ASSERT_TRUE(b->AddChild(child));
  // FindPanel ignores case and returns the first match in list order. FindWidget matches case
  // exactly and also finds panels themselves, such as "MAIN".
  EXPECT_EQ(a, ui_.FindPanel("main"));  // the first in list order
  EXPECT_EQ(nullptr, ui_.FindPanel("Mai"));
  EXPECT_EQ(child, ui_.FindWidget("Button"));
  EXPECT_EQ(nullptr, ui_.FindWidget("button"));
  EXPECT_EQ(b, ui_.FindWidget("MAIN"));
}

TEST_F(UIManagerTest, PanelOrderOperations) {
  UIWidget* a = ui_.CreatePanel("A");
  UIWidget* b = ui_.CreatePanel("B");
  UIWidget* c = ui_.CreatePanel("C");
  auto order = [&] {
    std::string s;
    for (UIWidget* p : ui_.GetPanels()) s += p->name;
    return s;
  };
  // Adding an already listed panel again changes neither the count nor the order.
  ui_.AddPanel(a);
  EXPECT_EQ("ABC", order());

  struct Step {
    UIWidget* panel;
    UIWidget* before;  // null: BringToFront
    const char* expected;
  } steps[] = {
      {a, b, "ABC"},        // already directly before: unchanged
      {c, a, "CAB"},        // from the end to the front
      {c, b, "ACB"},        // forwards
      {a, nullptr, "CBA"},  // to the end
      {b, b, "CBA"},        // before itself: nothing
  };
  for (const Step& s : steps) {
    if (s.before) {
      ui_.MovePanel(s.panel, s.before);
    } else {
      ui_.BringToFront(s.panel);
    }
    EXPECT_EQ(s.expected, order()) << s.panel->name;
  }
  // In the final order "CBA", a is at index 2. A null panel gives 0.
  EXPECT_EQ(2, ui_.IndexOfPanel(a));
  EXPECT_EQ(0, ui_.IndexOfPanel(nullptr));

  UIWidget outside(nullptr, "Outside");
  // A panel that is not in the list is ignored by moves, by BringToFront and by RemovePanel, which
  // returns false.
  ui_.MovePanel(&outside, a);
  ui_.BringToFront(&outside);
  EXPECT_EQ("CBA", order());
  EXPECT_FALSE(ui_.RemovePanel(&outside, true));
  // With false, the manager only takes b off the list, and the test deletes it itself.
  EXPECT_TRUE(ui_.RemovePanel(b, false));
  EXPECT_EQ("CA", order());
  delete b;
  EXPECT_TRUE(ui_.RemovePanel(c, true));
  // A panel deleted by its owner leaves the list.
  delete a;
  EXPECT_TRUE(ui_.GetPanels().empty());
}

TEST_F(UIManagerTest, TickAndRenderOrder) {
  ProbeWidget* a = AddProbe("A", false);
  ProbeWidget* b = AddProbe("B", false);
  ProbeWidget* hidden = AddProbe("H", false);
  hidden->Visible = false;
  auto* tips = new ProbeWidget(nullptr, "T", &journal_);
  ui_.SetTipsPanel(tips);
  auto* dragged = new ProbeWidget(a, "D", &journal_);
  ASSERT_TRUE(a->AddChild(dragged));
  // D is a child of A and also the drag widget. A's probe Render does not draw children, so D
  // shows up only as the drag widget's forced draw at the end.
  ui_.SetDragWidget(dragged);

  ui_.Tick(0.01f);
  // Tick goes from the top panel down, hidden panels included, and the tips panel comes last.
  EXPECT_EQ((std::vector<std::string>{"H:Tick", "B:Tick", "A:Tick", "T:Tick"}), journal_);

  journal_.clear();
  // Render goes from the bottom up and skips hidden panels. Each panel's overlay follows its own
  // render, then the tips panel, then the drag widget forced.
  ui_.Render();
  EXPECT_EQ((std::vector<std::string>{"A:Render", "A:Overlay", "B:Render", "B:Overlay", "T:Render",
                                      "T:Overlay", "D:Render!"}),
            journal_);

  journal_.clear();
  ui_.visible = false;
  ui_.Render();
  EXPECT_TRUE(journal_.empty());

  // Restoring the devices reaches every listed panel, hidden ones included, bottom up, and then
  // the tips panel.
  ui_.RestoreDeviceObjects();
  EXPECT_EQ((std::vector<std::string>{"A:Restore", "B:Restore", "H:Restore", "T:Restore"}),
            journal_);
  (void)b;
}

TEST_F(UIManagerTest, MouseRoutingTopFirstWithGates) {
  // Top panel B does not consume, A below does: routed events reach B then A.
  AddProbe("A", true);
  AddProbe("B", false);
  // Double and held still reach the panels while the UI is hidden; the other mouse events do not.
  // Wheel and window entry call none of the probe's handlers.
  struct Case {
    const char* name;
    void (*send)(UIManager&);
    std::vector<std::string> shown;
    std::vector<std::string> hidden;  // with the UI hidden
  } cases[] = {
      {"down",
       [](UIManager& m) { m.OnButtonDown(Left(), Vec2(0.5f, 0.5f)); },
       {"B:Down", "A:Down"},
       {}},
      {"double",
       [](UIManager& m) { m.OnDoubleClick(Left(), Vec2(0.5f, 0.5f)); },
       {"B:Double", "A:Double"},
       {"B:Double", "A:Double"}},
      {"up", [](UIManager& m) { m.OnButtonUp(Left(), Vec2(0.5f, 0.5f)); }, {"B:Up", "A:Up"}, {}},
      {"held",
       [](UIManager& m) { m.OnButtonHeld(Left(), Vec2(0.5f, 0.5f)); },
       {"B:Held", "A:Held"},
       {"B:Held", "A:Held"}},
      {"repeat",
       [](UIManager& m) { m.OnButtonRepeat(Left(), Vec2(0.5f, 0.5f)); },
       {"B:Repeat", "A:Repeat"},
       {}},
      {"rest", [](UIManager& m) { m.OnRest(Vec2(0.5f, 0.5f)); }, {"B:Rest", "A:Rest"}, {}},
      {"drag",
       [](UIManager& m) { m.OnDrag(Vec2(0.4f, 0.4f), Vec2(0.5f, 0.5f)); },
       {"B:Drag", "A:Drag"},
       {}},
      {"drop",
       [](UIManager& m) { m.OnDrop(Vec2(0.4f, 0.4f), Vec2(0.5f, 0.5f)); },
       {"B:Drop", "A:Drop"},
       {}},
      {"wheel", [](UIManager& m) { m.OnWheel(1, Vec2(0.5f, 0.5f)); }, {}, {}},
      {"enter", [](UIManager& m) { m.OnEnterWindow(Vec2(0.5f, 0.5f)); }, {}, {}},
  };
  for (const Case& c : cases) {
    journal_.clear();
    ui_.visible = true;
    c.send(ui_);
    EXPECT_EQ(c.shown, journal_) << c.name;
    journal_.clear();
    ui_.visible = false;
    c.send(ui_);
    EXPECT_EQ(c.hidden, journal_) << c.name << " hidden";
  }

  // Rest and drop go to every panel whatever they answer; the others stop at a consumer.
  ui_.visible = true;
  static_cast<ProbeWidget*>(ui_.FindPanel("B"))->consume = true;
  journal_.clear();
  // Down stops at B once B consumes it, but rest and drop still go on to A.
  ui_.OnButtonDown(Left(), Vec2(0.5f, 0.5f));
  ui_.OnRest(Vec2(0.5f, 0.5f));
  ui_.OnDrop(Vec2(0.4f, 0.4f), Vec2(0.5f, 0.5f));
  EXPECT_EQ((std::vector<std::string>{"B:Down", "B:Rest", "A:Rest", "B:Drop", "A:Drop"}), journal_);
}

TEST_F(UIManagerTest, MoveStopsBelowABlockingPanel) {
  ProbeWidget* bottom = AddProbe("A", false);
  ProbeWidget* blocker = AddProbe("B", false, Vec2(0.0f, 0.0f), Vec2(0.5f, 0.5f));
  blocker->BlockAll = true;
  AddProbe("C", false)->Visible = false;

  ui_.OnMove(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f));
  // The point lies inside the BlockAll panel, so routing stops at B. The hidden C is skipped, and
  // the cursor position becomes the new point.
  EXPECT_EQ((std::vector<std::string>{"B:Move"}), journal_);
  EXPECT_FLOAT_EQ(0.2f, ui_.cursorPos.x);
  journal_.clear();
  ui_.OnMove(Vec2(0.2f, 0.2f), Vec2(0.8f, 0.8f));  // outside the blocker
  EXPECT_EQ((std::vector<std::string>{"B:Move", "A:Move"}), journal_);

  // A capture widget under the point takes the move alone and the cursor stays.
  auto* capture = new ProbeWidget(bottom, "Cap", &journal_);
  ASSERT_TRUE(bottom->AddChild(capture));
  capture->SetSize(Vec2(1.0f, 1.0f));
  ui_.SetCaptureWidget(capture);
  journal_.clear();
  // The capture widget covers the point, so it gets the move alone and the cursor position stays
  // at 0.8.
  ui_.OnMove(Vec2(0.8f, 0.8f), Vec2(0.7f, 0.7f));
  EXPECT_EQ((std::vector<std::string>{"Cap:Move"}), journal_);
  EXPECT_FLOAT_EQ(0.8f, ui_.cursorPos.x);
}

// A drop-down that notes the presses it gets.
class DropDownProbe : public ui::UIDropDown {
 public:
  // Answers true to every press it sees, and records it.
  DropDownProbe(UIWidget* parentWidget, const std::string& widgetName,
                std::vector<std::string>* journal)
      : UIDropDown(parentWidget, widgetName), journal_(journal) {}
  bool OnButtonDown(const Vec2&, int32_t) override { return Note("Down"); }
  bool OnButtonUp(const Vec2&, int32_t) override { return Note("Up"); }
  bool OnRepeat(const Vec2&, int32_t) override { return Note("Repeat"); }

 private:
  bool Note(const char* what) {
    journal_->push_back(name + ":" + what);
    return true;
  }
  std::vector<std::string>* journal_;
};

TEST_F(UIManagerTest, CaptureWidgetTakesPressesFirst) {
  AddProbe("A", true);
  UIWidget* a = ui_.FindPanel("A");
  auto* list = new DropDownProbe(a, "List", &journal_);
  ASSERT_TRUE(a->AddChild(list));
  list->SetPos(Vec2(0.1f, 0.1f));
  list->SetSize(Vec2(0.2f, 0.2f));
  // Captured presses inside the drop-down go to it alone. A, which would consume, never sees them.
  ui_.SetCaptureWidget(list);

  ui_.OnButtonDown(Left(), Vec2(0.2f, 0.2f));
  ui_.OnButtonUp(Left(), Vec2(0.2f, 0.2f));
  ui_.OnButtonRepeat(Left(), Vec2(0.2f, 0.2f));
  EXPECT_EQ((std::vector<std::string>{"List:Down", "List:Up", "List:Repeat"}), journal_);

  // Outside while closed: the panels get it. Outside while open: closes, nothing else.
  journal_.clear();
  list->open = false;
  ui_.OnButtonDown(Left(), Vec2(0.8f, 0.8f));
  EXPECT_EQ((std::vector<std::string>{"A:Down"}), journal_);
  EXPECT_EQ(list, ui_.GetCaptureWidget());
  journal_.clear();
  list->open = true;
  ui_.OnButtonDown(Left(), Vec2(0.8f, 0.8f));
  EXPECT_TRUE(journal_.empty());
  EXPECT_FALSE(list->open);
  EXPECT_EQ(nullptr, ui_.GetCaptureWidget());
}

TEST_F(UIManagerTest, DropReturnsTheWidgetToItsOrigin) {
  UIWidget* panel = ui_.CreatePanel("P");
  panel->SetPos(Vec2(0.1f, 0.1f));
  panel->SetSize(Vec2(0.8f, 0.8f));
  auto* item = new UIWidget(panel, "Item");
  ASSERT_TRUE(panel->AddChild(item));
  item->SetPos(Vec2(0.2f, 0.2f));
  item->SetSize(Vec2(0.1f, 0.1f));

  ui_.SetDragWidget(item);
  // The origin is set directly to the item's screen position: panel 0.1 plus item 0.2 gives 0.3.
  ui_.dragOrigin = item->position;
  item->SetScreenPos(Vec2(0.6f, 0.6f));
  ui_.OnDrop(Vec2(0.3f, 0.3f), Vec2(0.6f, 0.6f));
  EXPECT_EQ(nullptr, ui_.GetDragWidget());
  EXPECT_FLOAT_EQ(0.3f, item->position.x);  // back where the drag began, absolute
  EXPECT_FLOAT_EQ(0.3f, item->position.y);

  // A "drop" handler keeps it where it was let go.
  static int drops = 0;
  drops = 0;
  ui::EventDelegate onDrop;
  onDrop.BindFunction([](int32_t, UIWidget*) { ++drops; });
  item->SetEventDelegate(ui::kEventDrop, onDrop);
  ui_.SetDragWidget(item);
  item->SetScreenPos(Vec2(0.6f, 0.6f));
  ui_.OnDrop(Vec2(0.3f, 0.3f), Vec2(0.6f, 0.6f));
  EXPECT_EQ(1, drops);
  EXPECT_FLOAT_EQ(0.6f, item->position.x);
}

struct KeyJournal {
  std::vector<std::string> events;
  // Writes "widget:event name" so key events can be checked by name.
  void On(int32_t id, UIWidget* w) { events.push_back(w->name + ":" + ui::EventName(id)); }
};

TEST_F(UIManagerTest, KeyRouting) {
  KeyJournal keys;
  auto bind = [&keys](UIWidget* w, int32_t id) {
    // Binds the member function to this test's journal object.
    w->SetEventDelegate(id, ui::EventDelegate::Make<&KeyJournal::On>(&keys));
  };
  ProbeWidget* low = AddProbe("Low", true);
  ProbeWidget* top = AddProbe("Top", false);
  ProbeWidget* off = AddProbe("Off", true);
  off->Active = false;  // not shown: skipped
  for (UIWidget* p : {static_cast<UIWidget*>(low), static_cast<UIWidget*>(top)}) {
    bind(p, ui::kEventLeftKey);
    bind(p, ui::kEventTabKey);
  }

  // No text box in edit: Return clicks the shown panels, top first, until one takes it.
  ui_.OnKeyUp(Key(VK_RETURN));
  EXPECT_EQ((std::vector<std::string>{"Top:Up", "Low:Up"}), journal_);
  // Left is handled by Top's delegate. Tab and 'A' produce no event without a text box.
  ui_.OnKeyUp(Key(VK_LEFT));  // the delegate handles it on the top panel
  ui_.OnKeyUp(Key(VK_TAB));   // nothing without a text box
  ui_.OnKeyUp(Key('A'));
  EXPECT_EQ((std::vector<std::string>{"Top:left_key"}), keys.events);

  // A text box in edit.
  auto* box = new UIWidget(low, "Box");
  ASSERT_TRUE(low->AddChild(box));
  box->SetSize(Vec2(0.3f, 0.05f));
  // An editable text makes the widget a target for SetFocus, which also makes its block the edited
  // one.
  box->text.editable = true;
  bind(box, ui::kEventTabKey);
  bind(box, ui::kEventDownKey);
  bind(box, ui::kEventTextInput);
  ui_.SetFocus(box);
  ASSERT_EQ(&box->text, ui_.GetEditedTextBlock());
  EXPECT_EQ(box, ui_.GetFocusWidget());

  keys.events.clear();
  journal_.clear();
  ui_.OnKeyUp(Key(VK_RETURN));  // handled by the box's key-down editing only
  ui_.OnKeyUp(Key(VK_TAB));
  ui_.OnKeyUp(Key(VK_DOWN));
  EXPECT_TRUE(journal_.empty());
  EXPECT_EQ((std::vector<std::string>{"Box:tab_key", "Box:down_key"}), keys.events);

  // Keys and characters reach the box only while it is visible in its tree and still.
  ui_.OnChar('h');
  // The character is inserted; Home moves the caret without changing the text.
  ui_.OnKeyDown(Key(VK_HOME));
  EXPECT_EQ(u"h", box->text.displayText);
  keys.events.clear();
  // Hiding the box's panel stops characters, keys and key events from reaching it, even though it
  // keeps focus.
  low->Visible = false;
  ui_.OnChar('x');
  ui_.OnKeyDown(Key(VK_END));
  ui_.OnKeyUp(Key(VK_TAB));
  EXPECT_EQ(u"h", box->text.displayText);
  EXPECT_TRUE(keys.events.empty());
  low->Visible = true;
  ui_.visible = false;
  ui_.OnChar('x');
  ui_.OnKeyUp(Key(VK_TAB));
  EXPECT_EQ(u"h", box->text.displayText);
  EXPECT_TRUE(keys.events.empty());
  ui_.visible = true;

  // Focus on a widget that cannot be edited clears focus and editing.
  ui_.SetDragWidget(top);
  ui_.SetFocus(top);
  EXPECT_EQ(nullptr, ui_.GetFocusWidget());
  EXPECT_EQ(nullptr, ui_.GetEditedTextBlock());
  EXPECT_EQ(nullptr, ui_.GetDragWidget());
}

TEST_F(UIManagerTest, DisabledInputHearsNothingFromTheDevices) {
  AddProbe("A", true);
  auto* box = new UIWidget(ui_.FindPanel("A"), "Box");
  ASSERT_TRUE(ui_.FindPanel("A")->AddChild(box));
  box->text.editable = true;
  ui_.SetFocus(box);

  // The devices' listener lists are put back after each test; the manager must be on them.
  input::KeyboardDevice::Instance().AddListener(&ui_);
  input::MouseDevice::Instance().AddListener(&ui_);
  // With input disabled, nothing from the keyboard or mouse devices reaches the panels or the box,
  // including a timed update.
  ui_.EnableInput(false);
  EXPECT_FALSE(ui_.IsInputEnabled());
  input::KeyboardDevice::Instance().OnChar('q');
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  mouse.OnMove(Vec2(0.4f, 0.4f));
  mouse.OnButtonDown(0);
  mouse.OnButtonUp(0);
  mouse.Update(1.0f);
  EXPECT_TRUE(journal_.empty());
  EXPECT_EQ(u"", box->text.displayText);

  ui_.EnableInput(true);
  input::KeyboardDevice::Instance().OnChar('q');
  // Re-enabled, the character reaches the box and the press reaches panel A.
  mouse.OnButtonDown(0);
  EXPECT_EQ(u"q", box->text.displayText);
  EXPECT_FALSE(journal_.empty());
}

TEST_F(UIManagerTest, TooltipStaysOnScreen) {
  // At 1000 x 500 pixels the tip keeps 0.032 across and 0.064 down from the cursor.
  UIWidget* tips = Load("ui/tips.ui", R"(
    Panel = { Name = "_TipsPanel", Children = {
      { Name = "Small", Size = {0.2, 0.1} },
      { Name = "Huge", Size = {0.95, 0.95} } } })");
  ASSERT_NE(nullptr, tips);
  UIWidget* area = Load("ui/area.ui", R"(Panel = { Name = "Area", Size = {1, 1} })");
  ASSERT_NE(nullptr, area);

  struct Case {
    const char* tip;
    Vec2 cursor;
    Vec2 expected;
  } cases[] = {
      {"Small", {0.5f, 0.5f}, {0.532f, 0.564f}},
      {"Small", {0.9f, 0.5f}, {0.668f, 0.564f}},  // left of the cursor
      {"Small", {0.5f, 0.9f}, {0.532f, 0.736f}},  // above it
      {"Small", {0.9f, 0.9f}, {0.668f, 0.736f}},
      {"Huge", {0.1f, 0.1f}, {0.0f, 0.0f}},  // would go negative on both axes
  };
  Vec2 from(0.5f, 0.5f);
  // Small at x 0.9: 0.9 + 0.032 + 0.2 passes the edge, so it goes left, 0.9 - 0.032 - 0.2 = 0.668.
  // At y 0.9: 0.9 - 0.064 - 0.1 = 0.736. Huge would go below 0 on both axes and is held at 0.
  for (const Case& c : cases) {
    area->tip = c.tip;
    ui_.OnMove(from, c.cursor);
    // Each move starts where the last one ended, so the cursor path stays unbroken.
    from = c.cursor;
    UIWidget* tip = tips->FindByName(c.tip);
    ASSERT_EQ(tip, ui_.GetCurrentTip()) << c.tip;
    // The tip is placed and shown on the Tick after the move.
    ui_.Tick(0.01f);
    EXPECT_TRUE(tip->Visible);
    EXPECT_NEAR(c.expected.x, tip->position.x, 1e-5f) << c.cursor.x << "," << c.cursor.y;
    EXPECT_NEAR(c.expected.y, tip->position.y, 1e-5f) << c.cursor.x << "," << c.cursor.y;
  }
  EXPECT_FALSE(tips->FindByName("Small")->Visible);  // hidden when Huge took over
  EXPECT_NE(std::string::npos, log_.text().find("TIP: new tip set. Name = Huge"));

  // Over nothing with a tip: the tip goes.
  area->tip.clear();
  ui_.OnMove(from, Vec2(0.5f, 0.5f));
  EXPECT_EQ(nullptr, ui_.GetCurrentTip());
  EXPECT_FALSE(tips->FindByName("Huge")->Visible);

  // Hidden UI: a held button still hides the tip.
  area->tip = "Small";
  ui_.OnMove(Vec2(0.4f, 0.4f), Vec2(0.5f, 0.5f));
  ui_.Tick(0.01f);
  ASSERT_TRUE(tips->FindByName("Small")->Visible);
  ui_.visible = false;
  // Even with the UI hidden, a held button clears the current tip and its name and hides it.
  ui_.OnButtonHeld(Left(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(nullptr, ui_.GetCurrentTip());
  EXPECT_EQ("", ui_.GetCurrentTipName());
  EXPECT_FALSE(tips->FindByName("Small")->Visible);
}

TEST_F(UIManagerTest, DestroyedWidgetsAreForgotten) {
  UIWidget* tips = Load("ui/tips.ui", R"(
    Panel = { Name = "_TipsPanel", Children = { { Name = "Tip", Size = {0.2, 0.1} } } })");
  ASSERT_NE(nullptr, tips);
  UIWidget* panel = Load("ui/p.ui", R"(
    Panel = { Name = "P", Size = {1, 1}, Children = {
      { Name = "Box", Size = {0.5, 0.1}, CanEdit = 1 },
      { Name = "Head", Pos = {0, 0.2}, Size = {0.1, 0.1}, Next = "Box" },
      { Name = "Dragged", Pos = {0, 0.4}, Size = {0.1, 0.1}, CanDrag = 1 },
      { Name = "Captor", Pos = {0, 0.6}, Size = {0.1, 0.1} },
      { Name = "Tipped", Pos = {0.5, 0.5}, Size = {0.5, 0.5}, Tip = "Tip" } } })");
  ASSERT_NE(nullptr, panel);
  UIWidget* box = panel->FindByName("Box");
  ui_.SetFocus(box);
  ui_.Tick(0.01f);
  // The tab chain head comes from Head's "Next" link and is set on the Tick after focus.
  ASSERT_EQ(panel->FindByName("Head"), ui_.GetTabChainHead());
  ui_.SetDragWidget(panel->FindByName("Dragged"));
  ui_.SetCaptureWidget(panel->FindByName("Captor"));
  ui_.OnMove(Vec2(0.6f, 0.6f), Vec2(0.7f, 0.7f));
  ASSERT_NE(nullptr, ui_.GetCurrentTip());
  ui::UITextBlock loose;
  // Every reference the manager keeps is now set: focus, edited block, tab chain head, drag,
  // capture, current tip and a loose text block.
  ui_.AddTextBlock(&loose);

  for (const char* name : {"Box", "Head", "Dragged", "Captor"}) {
    ASSERT_TRUE(panel->RemoveChild(panel->FindByName(name), true)) << name;
  }
  ASSERT_TRUE(tips->RemoveChild(tips->FindByName("Tip"), true));
  EXPECT_EQ(nullptr, ui_.GetFocusWidget());
  EXPECT_EQ(nullptr, ui_.GetEditedTextBlock());
  EXPECT_EQ(nullptr, ui_.GetTabChainHead());
  EXPECT_EQ(nullptr, ui_.GetDragWidget());
  EXPECT_EQ(nullptr, ui_.GetCaptureWidget());
  EXPECT_EQ(nullptr, ui_.GetCurrentTip());
  // Only the loose block is still registered. The deleted box's text block left the list with it.
  EXPECT_EQ((std::vector<ui::UITextBlock*>{&loose}), ui_.GetTextBlocks());

  // Every route once more: nothing may reach a freed widget.
  const Vec2 p(0.05f, 0.05f);
  ui_.OnMove(Vec2(0.7f, 0.7f), p);
  ui_.OnButtonDown(Left(), p);
  ui_.OnDoubleClick(Left(), p);
  ui_.OnButtonHeld(Left(), p);
  ui_.OnButtonRepeat(Left(), p);
  ui_.OnButtonUp(Left(), p);
  ui_.OnRest(p);
  ui_.OnDrag(Vec2(0.05f, 0.45f), p);
  ui_.OnDrop(Vec2(0.05f, 0.45f), p);
  ui_.OnChar('a');
  ui_.OnKeyDown(Key(VK_BACK));
  ui_.OnKeyUp(Key(VK_TAB));
  ui_.OnKeyUp(Key(VK_RETURN));
  ui_.Tick(0.01f);
  ui_.Render();

  // The whole tips panel and a listed panel deleted by their holders.
  ui_.OnMove(p, Vec2(0.7f, 0.7f));
  // A listed panel deleted by its holder leaves the list. A null tips panel clears the tips panel,
  // and removing the loose block marks it unregistered.
  delete panel;
  EXPECT_TRUE(ui_.GetPanels().empty());
  ui_.SetTipsPanel(nullptr);
  EXPECT_EQ(nullptr, ui_.GetTipsPanel());
  ui_.RemoveTextBlock(&loose);
  EXPECT_FALSE(loose.registered);
  ui_.Tick(0.01f);
  ui_.Render();
}

}  // namespace
