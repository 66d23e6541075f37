// Mouse handlers, hover passes and widget events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "doubles/recording_sound_output.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "ui/console.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"
#include "ui/ui_text_block.h"
#include "ui/ui_widget.h"

namespace {

using graphics_test::FakeGraphics;
using ui::UIManager;
using ui::UIWidget;

// What the widgets did, in order: "chunk <chunk>", "sound <name>",
// "delegate <widget>: <event>".
std::vector<std::string>& InputJournal() {
  // A function-local static, so every test shares one journal; SetUp clears it before each test.
  static std::vector<std::string> journal;
  return journal;
}

// The console command that takes every chunk the widgets run.
constexpr uintptr_t kJournalCommand = 0x1A9;
// Console handler for kJournalCommand: it records the chunk's text and returns true, so the chunk
// counts as run. The second argument is not used.
bool JournalChunk(const std::string& chunk, uintptr_t) {
  InputJournal().push_back("chunk " + chunk);
  return true;
}

// The sounds, into the same journal as the events.
class JournalSound : public ui::RecordingSoundOutput {
 public:
  // The name is logged before the base class is called, so sounds and chunks appear in the journal
  // in the order they happen.
  uint32_t PlaySample(const std::string& name, float volume) override {
    InputJournal().push_back("sound " + name);
    return RecordingSoundOutput::PlaySample(name, volume);
  }
};

void JournalDelegate(int32_t id, UIWidget* w) {
  InputJournal().push_back("delegate " + w->name + ": " + ui::EventName(id));
}

// Builds a new delegate on each call, so each widget slot gets its own delegate bound to
// JournalDelegate.
ui::EventDelegate JournalingDelegate() {
  ui::EventDelegate d;
  d.BindFunction(JournalDelegate);
  return d;
}

// Its Update does nothing, so the mover stays attached until ClearMovers; it only reports whether
// it blocks input.
class InertMover : public ui::UIMover {
 public:
  InertMover(UIWidget* w, bool blocks) : UIMover(w, 100.0f, 1.0f, true), blocks_(blocks) {}
  void Update(float) override {}
  bool BlocksInput() override { return blocks_; }

 private:
  bool blocks_;
};

class WidgetInputTest : public DrawingGlobalsTest {
 protected:
  // The screen metrics and the 100 by 50 picture must exist before any widget is built, and the
  // command handler must be in place before a chunk can run.
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1000, 500);
    gfx_.AddImage("pic.png", 100, 50);
    console::Console::Instance().SetCommandHandler(kJournalCommand, &JournalChunk, 0);
    InputJournal().clear();
    // The root covers the whole screen, so every point used in the tests lies inside it.
    root_.Init("root", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  }
  // UIManager is a singleton that outlives each test, so focus, drag widget, tab chain head and
  // tip are reset here; otherwise pointers to the finished test's widgets would stay behind.
  void TearDown() override {
    UIManager& m = UIManager::Instance();
    m.SetFocus(nullptr);
    m.SetDragWidget(nullptr);
    m.SetTabChainHead(nullptr);
    m.SetCurrentTipName("");
    console::Console::Instance().RemoveCommandHandler(kJournalCommand);
    DrawingGlobalsTest::TearDown();
  }

  UIWidget* Add(UIWidget& parent, const std::string& name, Vec2 pos, Vec2 size) {
    auto* w = new UIWidget(&parent, name);
    EXPECT_TRUE(parent.AddChild(w));
    w->Init(name, pos, size);
    return w;
  }
  // A button at (0.1, 0.1) .. (0.3, 0.2) with a picture, so it is clickable.
  UIWidget* Button(const std::string& name, float x = 0.1f) {
    // With x = 0.1 the button spans 0.1..0.3 across and 0.1..0.2 down; Button(name, 0.3f) gives a
    // neighbour that shares the edge at 0.3.
    UIWidget* b = Add(root_, name, Vec2(x, 0.1f), Vec2(0.2f, 0.1f));
    b->SetStateImage(UIWidget::kStateOff, "pic.png");
    return b;
  }
  // One hover pass. Leaves are dispatched before enters, so an off handler runs before the next
  // over handler, and the tick comes last.
  static void Move(UIWidget& root, Vec2 from, Vec2 to) {
    root.OnMouseMove(from, to);
    root.DispatchLeave();
    root.DispatchEnter();
    root.Tick(0.0f);
  }

  // Declared before root_, so it is constructed before root_ and destroyed after it.
  FakeGraphics gfx_;
  UIWidget root_{nullptr, "root"};
  JournalSound sound_;
};

TEST_F(WidgetInputTest, EventAndTypeNames) {
  const char* events[] = {
      "on_load",       "gain_focus", "loose_focus", "drag",          "drop",          "mouse_over",
      "mouse_off",     "hoover",     "lmb_click",   "lmb_dbl_click", "lmb_repeat",    "rmb_click",
      "rmb_dbl_click", "rmb_repeat", "lmb_release", "rmb_release",   "slider_change", "clip_ended",
      "text_enter",    "text_input", "selected",    "up_key",        "down_key",      "left_key",
      "right_key",     "tab_key",    "graph_risen", "graph_dropped"};
  // Checks at compile time that the table lists exactly kEventCount names, 28, so index 28 below
  // is the first one out of range.
  static_assert(sizeof(events) / sizeof(events[0]) == ui::kEventCount);
  for (int32_t i = 0; i < ui::kEventCount; ++i) EXPECT_STREQ(events[i], ui::EventName(i));
  EXPECT_STREQ("unknown", ui::EventName(-1));
  EXPECT_STREQ("unknown", ui::EventName(28));
  // TypeName falls back to "widget" for any index above 20 or below 0.
  EXPECT_STREQ("widget", UIWidget::TypeName(0));
  EXPECT_STREQ("checkbox", UIWidget::TypeName(6));
  EXPECT_STREQ("scrolllist", UIWidget::TypeName(20));
  EXPECT_STREQ("widget", UIWidget::TypeName(21));
  EXPECT_STREQ("widget", UIWidget::TypeName(-3));
}

TEST_F(WidgetInputTest, TheReleaseInsideRunsTheReleaseChunkWithItsSound) {
  UIWidget* b = Button("b");
  b->eventChunks[ui::kEventLmbRelease] = "go()";
  const Vec2 inside(0.2f, 0.15f);
  const Vec2 outside(0.5f, 0.5f);
  // A press alone is not taken and records nothing; only the release decides the click.
  EXPECT_FALSE(root_.OnButtonDown(inside, 0));  // nothing handles the press
  EXPECT_TRUE(InputJournal().empty());
  EXPECT_FALSE(root_.OnButtonUp(outside, 0));
  EXPECT_TRUE(InputJournal().empty());
  // The release inside plays the sound first and then runs the chunk. It also gives b the focus
  // and the over state.
  EXPECT_TRUE(root_.OnButtonUp(inside, 0));
  EXPECT_EQ((std::vector<std::string>{"sound button_press", "chunk go()"}), InputJournal());
  EXPECT_EQ(b, UIManager::Instance().GetFocusWidget());
  EXPECT_EQ(UIWidget::kStateOver, b->visualState);

  // No sound when switched off; the chunk still runs.
  InputJournal().clear();
  b->DisableClickSound = true;
  EXPECT_TRUE(root_.OnButtonUp(inside, 0));
  EXPECT_EQ((std::vector<std::string>{"chunk go()"}), InputJournal());
}

TEST_F(WidgetInputTest, AnInactiveOrHiddenWidgetTakesNothing) {
  UIWidget* b = Button("b");
  // BlockAll, a tip, CanDrag, a click picture and a repeat chunk give each of the nine handlers a
  // reason to answer true while b is active.
  b->BlockAll = true;
  b->tip = "tip";
  b->CanDrag = true;
  b->sprites[UIWidget::kStateClick].Load("pic.png");
  b->eventChunks[ui::kEventLmbRepeat] = "r()";
  const Vec2 p(0.2f, 0.15f);
  auto all = [&](UIWidget& w) {
    return std::vector<bool>{w.OnMouseMove(Vec2(0, 0), p),
                             w.OnDrag(p, p),
                             w.OnDrop(p, p, nullptr),
                             w.OnMouseRest(p),
                             w.OnButtonDown(p, 0),
                             w.OnDoubleClick(p, 1),
                             w.OnButtonUp(p, 1),
                             w.OnButtonHeld(p, 0),
                             w.OnRepeat(p, 0)};
  };
  for (bool v : all(*b)) EXPECT_TRUE(v);
  // The OnDrag call above made b the drag widget. It is cleared so the checks below can show that
  // an inactive widget never sets it again.
  UIManager::Instance().SetDragWidget(nullptr);
  InputJournal().clear();
  const std::vector<bool> none(9, false);
  b->SetActive(false);
  // An inactive b refuses all nine calls, and so does the root, whose only child is b.
  EXPECT_EQ(none, all(*b));
  EXPECT_EQ(none, all(root_));
  b->SetActive(true);
  root_.SetVisible(false);
  EXPECT_EQ(none, all(root_));
  EXPECT_TRUE(InputJournal().empty());
  EXPECT_EQ(nullptr, UIManager::Instance().GetDragWidget());
}

TEST_F(WidgetInputTest, FireEventSpecialCases) {
  UIWidget* field = Button("field");
  UIWidget* other = Button("other", 0.5f);
  other->text.editable = true;
  field->delegates[ui::kEventLmbRelease] = JournalingDelegate();

  // Enter clicks the field at its centre.
  EXPECT_TRUE(field->FireEvent(ui::kEventTextEnter));
  // Text enter is handled as a left release at the widget's centre, so the click sound plays
  // before the release delegate.
  EXPECT_EQ((std::vector<std::string>{"sound button_press", "delegate field: lmb_release"}),
            InputJournal());

  // Tab without Next: handled only through a delegate; chunks of these events never run.
  InputJournal().clear();
  field->eventChunks[ui::kEventTabKey] = "tab()";
  // The tab chunk does not run: with no Next and no delegate, the event is not handled.
  EXPECT_FALSE(field->FireEvent(ui::kEventTabKey));
  field->delegates[ui::kEventTabKey] = JournalingDelegate();
  EXPECT_TRUE(field->FireEvent(ui::kEventTabKey));
  EXPECT_EQ((std::vector<std::string>{"delegate field: tab_key"}), InputJournal());
  field->delegates[ui::kEventTabKey].Clear();

  // A Next that names nobody: handled, nothing moves.
  field->Next = "nobody";
  // An unresolved Next still counts as handled, but it leaves the tab chain head unset.
  EXPECT_TRUE(field->FireEvent(ui::kEventTabKey));
  EXPECT_EQ(nullptr, UIManager::Instance().GetTabChainHead());

  // A Next that is found takes the focus and selects its text; left goes back.
  field->Next = "other";
  other->SetText("abc");
  // ResolveLinks turns the Next name into the widget before the key is fired.
  root_.ResolveLinks();
  // Right follows Next as tab does: other becomes chain head and focus, its block becomes the
  // edited one, and "abc" is selected from 0 to 3.
  EXPECT_TRUE(field->FireEvent(ui::kEventRightKey));
  EXPECT_EQ(other, UIManager::Instance().GetTabChainHead());
  EXPECT_EQ(other, UIManager::Instance().GetFocusWidget());
  EXPECT_EQ(&other->text, UIManager::Instance().GetEditedTextBlock());
  EXPECT_EQ(0, other->text.selStart);
  EXPECT_EQ(3, other->text.selEnd);
  // other has no Next of its own, yet left returns the chain head to field.
  EXPECT_TRUE(other->FireEvent(ui::kEventLeftKey));
  EXPECT_EQ(field, UIManager::Instance().GetTabChainHead());

  // Any other event: the delegate, then the chunk.
  InputJournal().clear();
  field->delegates[ui::kEventLmbClick] = JournalingDelegate();
  field->eventChunks[ui::kEventLmbClick] = "click()";
  // For ordinary events the delegate runs before the chunk.
  EXPECT_TRUE(field->FireEvent(ui::kEventLmbClick));
  EXPECT_EQ((std::vector<std::string>{"delegate field: lmb_click", "chunk click()"}),
            InputJournal());
  // With no delegate and no chunk the result is false; kEventCount itself is out of range and also
  // gives false.
  EXPECT_FALSE(field->FireEvent(ui::kEventSelected));
  EXPECT_FALSE(field->FireEvent(ui::kEventCount));
}

// Bound as a delegate, it removes the firing widget from its parent while that widget's own event
// is still being handled.
void RemoveFromParent(int32_t, UIWidget* w) {
  w->parent->RemoveChild(w, true);
}

TEST_F(WidgetInputTest, AHandlerMayDeleteItsOwnWidget) {
  // A close button: its release handler deletes it; the release still counts as taken.
  const ui::EventDelegate close = [] {
    ui::EventDelegate d;
    d.BindFunction(RemoveFromParent);
    return d;
  }();
  struct Case {
    int32_t event;
    bool (*raise)(UIWidget& root);
  } cases[] = {
      {ui::kEventLmbRelease, [](UIWidget& r) { return r.OnButtonUp(Vec2(0.2f, 0.15f), 0); }},
      {ui::kEventLmbClick, [](UIWidget& r) { return r.OnButtonDown(Vec2(0.2f, 0.15f), 0); }},
      {ui::kEventRmbDblClick, [](UIWidget& r) { return r.OnDoubleClick(Vec2(0.2f, 0.15f), 1); }},
      {ui::kEventTextEnter,
       [](UIWidget& r) { return r.FindByName("b")->FireEvent(ui::kEventTextEnter); }},
  };
  // A new "b" is built each round because the previous one was removed. Each raise must still
  // return true.
  for (const Case& c : cases) {
    UIWidget* b = Button("b");
    b->delegates[c.event] = close;
    EXPECT_TRUE(c.raise(root_)) << ui::EventName(c.event);
    EXPECT_EQ(nullptr, root_.FindByName("b"));
  }
  UIWidget* b = Button("b");
  b->delegates[ui::kEventMouseOver] = close;
  // Mouse over fires during Move's enter pass, which must also cope with the widget vanishing.
  Move(root_, Vec2(0.9f, 0.9f), Vec2(0.2f, 0.15f));
  EXPECT_EQ(nullptr, root_.FindByName("b"));
}

TEST_F(WidgetInputTest, MovingAcrossNeighboursLeavesOneAndEntersTheOther) {
  UIWidget* a = Button("a");
  UIWidget* b = Button("b", 0.3f);  // touches a at x = 0.3
  a->eventChunks[ui::kEventMouseOff] = "off_a()";
  b->eventChunks[ui::kEventMouseOver] = "over_b()";
  Move(root_, Vec2(0.9f, 0.9f), Vec2(0.2f, 0.15f));
  EXPECT_TRUE(a->hovered);
  InputJournal().clear();

  // Crossing from a (0.1..0.3) to b (0.3..0.5) runs a's off chunk in the leave pass, then b's over
  // chunk and the sound in the enter pass.
  Move(root_, Vec2(0.2f, 0.15f), Vec2(0.4f, 0.15f));
  EXPECT_EQ(
      (std::vector<std::string>{"chunk off_a()", "chunk over_b()", "sound BUTTON_OVER"}),
      InputJournal());
  EXPECT_FALSE(a->hovered);
  EXPECT_TRUE(b->hovered);

  // Back onto a: no handler and no over picture, so no sound; one with an over picture does.
  InputJournal().clear();
  Move(root_, Vec2(0.4f, 0.15f), Vec2(0.2f, 0.15f));
  EXPECT_EQ((std::vector<std::string>{}), InputJournal());
  a->sprites[UIWidget::kStateOver].Load("pic.png");
  // Moves off first, so the next move is a fresh enter now that a has an over picture.
  Move(root_, Vec2(0.2f, 0.15f), Vec2(0.5f, 0.5f));
  InputJournal().clear();
  Move(root_, Vec2(0.5f, 0.5f), Vec2(0.2f, 0.15f));
  EXPECT_EQ((std::vector<std::string>{"sound BUTTON_OVER"}), InputJournal());

  // On the shared edge both count as hovered: each widget judges by its own rectangle.
  Move(root_, Vec2(0.2f, 0.15f), Vec2(0.3f, 0.15f));
  // x = 0.3 is both a's right edge and b's left edge, and both widgets count it as inside.
  EXPECT_TRUE(a->hovered);
  EXPECT_TRUE(b->hovered);
  EXPECT_TRUE(root_.hovered);
}

TEST_F(WidgetInputTest, DraggingHoldsTheWidgetATenthIn) {
  // The panel is at (0.1, 0.1), so the card spans 0.2..0.4 across and 0.2..0.3 down, and the start
  // point (0.25, 0.25) falls on it.
  UIWidget* panel = Add(root_, "panel", Vec2(0.1f, 0.1f), Vec2(0.8f, 0.8f));
  UIWidget* card = Add(*panel, "card", Vec2(0.1f, 0.1f), Vec2(0.2f, 0.1f));
  card->CanDrag = true;
  UIManager& m = UIManager::Instance();
  EXPECT_TRUE(root_.OnDrag(Vec2(0.25f, 0.25f), Vec2(0.5f, 0.6f)));
  EXPECT_EQ(card, m.GetDragWidget());
  EXPECT_EQ(card, m.GetFocusWidget());
  // The pointer is held a tenth of the card's size inside it: 0.5 − 0.1 × 0.2 = 0.48 and 0.6 − 0.1
  // × 0.1 = 0.59.
  EXPECT_NEAR(0.48f, card->position.x, 1e-6f);
  EXPECT_NEAR(0.59f, card->position.y, 1e-6f);
  EXPECT_NEAR(0.48f, m.dragOrigin.x, 1e-6f);
  // Further drags go to the drag widget even away from the start.
  EXPECT_TRUE(root_.OnDrag(Vec2(0.25f, 0.25f), Vec2(0.7f, 0.7f)));
  // 0.7 − 0.02 = 0.68, while dragOrigin keeps the first step's 0.48.
  EXPECT_NEAR(0.68f, card->position.x, 1e-6f);
  EXPECT_NEAR(0.48f, m.dragOrigin.x, 1e-6f);
}

TEST_F(WidgetInputTest, RestingOnATippedWidgetHoversIt) {
  UIWidget* w = Add(root_, "tipped", Vec2(0.1f, 0.1f), Vec2(0.1f, 0.1f));
  w->tip = "tip_w";
  // The root passes the rest to every child but answers for itself.
  EXPECT_FALSE(root_.OnMouseRest(Vec2(0.15f, 0.15f)));
  EXPECT_TRUE(w->hovered);
  // The enter pass is what publishes w's tip name to UIManager.
  root_.DispatchEnter();
  EXPECT_EQ("tip_w", UIManager::Instance().GetCurrentTipName());
  EXPECT_TRUE(w->OnMouseRest(Vec2(0.15f, 0.15f)));
  EXPECT_FALSE(w->OnMouseRest(Vec2(0.5f, 0.5f)));
}

TEST_F(WidgetInputTest, ABlockingActionKeepsPressesFromChildrenAndEvents) {
  UIWidget* b = Button("b");
  // inner sits at b's corner, covering 0.1..0.2 both ways, so p = (0.12, 0.12) lies on both inner
  // and b.
  UIWidget* inner = Add(*b, "inner", Vec2(0, 0), Vec2(0.1f, 0.1f));
  inner->BlockAll = true;
  b->eventChunks[ui::kEventLmbClick] = "click()";
  b->sprites[UIWidget::kStateClick].Load("pic.png");
  const Vec2 p(0.12f, 0.12f);

  // While b runs a blocking mover, a press on p reaches neither inner, despite its BlockAll, nor
  // b's chunk, and b stays off.
  b->AddMover(new InertMover(b, true));
  EXPECT_FALSE(root_.OnButtonDown(p, 0));
  EXPECT_FALSE(root_.OnButtonHeld(p, 0));
  EXPECT_EQ(UIWidget::kStateOff, b->visualState);
  b->BlockAll = true;
  // With BlockAll set, b takes the press itself but still runs nothing.
  EXPECT_TRUE(root_.OnButtonDown(p, 0));
  EXPECT_FALSE(root_.OnButtonDown(Vec2(0.9f, 0.9f), 0));
  EXPECT_TRUE(InputJournal().empty());

  // An action that does not block lets everything through.
  b->ClearMovers();
  b->AddMover(new InertMover(b, false));
  b->BlockAll = false;
  // (0.25, 0.15) is inside b but to the right of inner, so the press reaches b's click chunk.
  EXPECT_TRUE(root_.OnButtonDown(Vec2(0.25f, 0.15f), 0));
  EXPECT_EQ((std::vector<std::string>{"chunk click()"}), InputJournal());
  EXPECT_TRUE(root_.OnButtonHeld(Vec2(0.25f, 0.15f), 0));
  EXPECT_EQ(UIWidget::kStateClick, b->visualState);
}

}  // namespace
