/*
 * Exercises the widget tree through a fixture that fixes the screen at 1000 by 500 pixels and
 * registers three fake images. After each test the fixture puts back the process-wide clone
 * counter and clears the manager's focus, drag and tab-chain pointers, so no test leaks state into
 * the next. Trees are built with AddAt, which links a heap child under a parent; deleting a parent
 * also destroys its children. The tests check naming, typed lookups, notices, text, hit testing,
 * snapping, cloning, the per-tick mover queue, render order and tab chains. JournalMover writes
 * each hook it receives into a caller's vector, so call order is compared as strings.
 */
#include "ui/ui_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"

namespace {

using graphics_test::FakeGraphics;
using ui::UIManager;
using ui::UIMover;
using ui::UIWidget;

// Logs its updates, finishes and render hooks into a shared journal.
class JournalMover : public UIMover {
 public:
  // Every test below passes true as the last base argument, and a widget holding these movers is
  // expected to report HasBlockingMover.
  JournalMover(UIWidget* w, std::vector<std::string>* journal, const std::string& tag, float delay,
               float duration)
      : UIMover(w, delay, duration, true), journal_(journal), tag_(tag) {}
  // Logging from the destructor shows when the widget drops a mover: one tick after the mover
  // finishes, or at once on ClearMovers.
  ~JournalMover() override { journal_->push_back(tag_ + " deleted"); }
  void Update(float) override { journal_->push_back(tag_ + " update"); }
  void Finish() override {
    journal_->push_back(tag_ + " finish");
    // Chains to the base Finish after the log entry, so the base's own finishing still runs; the
    // tick test then expects stopped to be set.
    UIMover::Finish();
  }
  void RenderBefore() override { journal_->push_back(tag_ + " before"); }
  void RenderAfter() override { journal_->push_back(tag_ + " after"); }

 private:
  // Not owned. The vector must outlive the mover because the destructor writes to it, so tests
  // either declare the log before the widget or clear the movers first.
  std::vector<std::string>* journal_;
  std::string tag_;
};

class UIWidgetTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1000, 500);
    gfx_.AddImage("off.png", 100, 50);
    gfx_.AddImage("over.png", 100, 50);
    // Only the left half is solid.
    gfx_.AddImage("half.png", 100, 50, [](int x, int) { return x < 50; });
    // Saved so TearDown can put back the global counter that the clone test resets to zero and
    // then advances.
    savedClones_ = ui::GetCloneCounter();
  }
  void TearDown() override {
    ui::SetCloneCounter(savedClones_);
    // The manager is a singleton that outlives each test, so pointers into widgets that die with
    // the test are cleared here.
    UIManager& m = UIManager::Instance();
    m.SetFocus(nullptr);
    m.SetDragWidget(nullptr);
    m.SetTabChainHead(nullptr);
    DrawingGlobalsTest::TearDown();
  }

  // A named child at a position relative to its parent.
  static UIWidget* AddAt(UIWidget& parent, const std::string& name, Vec2 pos, Vec2 size) {
    auto* w = new UIWidget(&parent, name);
    // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(parent.AddChild(w));
    // Init comes after linking, so pos is taken relative to the parent: a child at 0.05 under a
    // root at 0.1 lands at 0.15.
    w->Init(name, pos, size);
    return w;
  }
  // Images drawn, by the names the fake gave their surfaces.
  std::vector<const Image*> DrawnImages() const {
    std::vector<const Image*> out;
    // Keeps each draw's texture in call order, so comparisons check both which images were drawn
    // and in what order.
    for (const auto& d : gfx_.draws) out.push_back(d.texture);
    return out;
  }

  FakeGraphics gfx_;
  int32_t savedClones_ = 0;
};

TEST_F(UIWidgetTest, ChildrenAreKeyedByFoldedNameButFoundByExactName) {
  UIWidget root(nullptr, "root");
  auto* a = new UIWidget(nullptr, "Button");
  EXPECT_TRUE(root.AddChild(a));
  EXPECT_EQ(&root, a->parent);

  UIWidget clash(nullptr, "BUTTON");
  UIWidget nameless(nullptr, "");
  // The rejected widgets keep a null parent and root does not take them, so only their own scope
  // destroys these stack objects.
  EXPECT_FALSE(root.AddChild(&clash));
  EXPECT_FALSE(root.AddChild(&nameless));
  EXPECT_FALSE(root.AddChild(nullptr));
  EXPECT_EQ(nullptr, clash.parent);
  EXPECT_EQ(1u, root.Size());

  EXPECT_EQ(a, root.FindByName("Button"));
  EXPECT_EQ(nullptr, root.FindByName("button"));
  // FindByName also matches the widget it is called on, not only its descendants.
  EXPECT_EQ(&root, root.FindByName("root"));
  EXPECT_EQ(a, root.FindByNameF("But%s", "ton"));

  // Insertion before a sibling, at the front, and at the end for an unknown sibling.
  auto* b = new UIWidget(nullptr, "b");
  auto* c = new UIWidget(nullptr, "c");
  auto* d = new UIWidget(nullptr, "d");
  // With false the new child goes before the named sibling and with true it goes to the front, so
  // c, b and Button end in that order. An unknown sibling puts d at the end.
  EXPECT_TRUE(root.InsertChild(b, "Button", false));
  EXPECT_TRUE(root.InsertChild(c, "", true));
  EXPECT_TRUE(root.InsertChild(d, "nobody", false));
  std::vector<UIWidget*> order;
  root.CollectChildren(order);
  EXPECT_EQ((std::vector<UIWidget*>{c, b, a, d}), order);

  // Taken out without deleting: the caller owns it again.
  EXPECT_TRUE(root.RemoveChild(b, false));
  EXPECT_FALSE(root.RemoveChild(b, false));
  // Adopted here because root no longer deletes it.
  std::unique_ptr<UIWidget> owned(b);
  EXPECT_EQ(3u, root.Size());
}

TEST_F(UIWidgetTest, TypedFindsCheckTheTypeAndDestructionIsAnnounced) {
  UIWidget root(nullptr, "root");
  UIWidget* slider = AddAt(root, "volume", Vec2(0, 0), Vec2(0.1f, 0.1f));
  slider->typeId = ui::kTypeSlider;
  EXPECT_EQ(slider, root.FindSlider("volume"));
  EXPECT_EQ(nullptr, root.FindProgress("volume"));
  EXPECT_EQ(nullptr, root.FindSlider("missing"));

  // Static because a captureless lambda, which Register takes here, cannot reach locals.
  static std::vector<UIWidget*> gone;
  gone.clear();
  UIManager& m = UIManager::Instance();
  int listener = 0;
  // The address of the local int only serves as the key that Unregister uses later.
  m.widgetDestroyed.Register(&listener, [](UIWidget* w, void*) { gone.push_back(w); });
  {
    auto* parent = new UIWidget(nullptr, "parent");
    UIWidget* child = AddAt(*parent, "child", Vec2(0, 0), Vec2(0, 0));
    delete parent;
    // The widget first, then its children.
    EXPECT_EQ((std::vector<UIWidget*>{parent, child}), gone);
  }
  // Unregistered so that later deletions in this process do not write to the static vector.
  m.widgetDestroyed.Unregister(&listener);
}

// Every type is tried against every finder, so each typed find must return the widget for its own
// type id only, even when the widget sits one level below the top.
TEST_F(UIWidgetTest, EachTypedFindTakesOnlyItsOwnType) {
  using Finder = UIWidget* (UIWidget::*)(const std::string&);
  const struct {
    ui::WidgetType type;
    Finder find;
  } finders[] = {
      {ui::kTypeSlider, &UIWidget::FindSlider},     {ui::kTypeProgress, &UIWidget::FindProgress},
      {ui::kTypeCheckBox, &UIWidget::FindCheckBox}, {ui::kTypeList, &UIWidget::FindList},
      {ui::kTypeRoller, &UIWidget::FindRoller},
  };
  UIWidget root(nullptr, "root");
  UIWidget* group = AddAt(root, "group", Vec2(0, 0), Vec2(1, 1));
  UIWidget* w = AddAt(*group, "item", Vec2(0, 0), Vec2(0.1f, 0.1f));  // found below the top
  for (const auto& widgetType : finders) {
    w->typeId = widgetType.type;
    for (const auto& finder : finders) {
      EXPECT_EQ(finder.type == widgetType.type ? w : nullptr, (root.*finder.find)("item"))
          << widgetType.type << " " << finder.type;
    }
  }
  w->typeId = ui::kTypeVerSlider;  // a vertical slider is not a slider
  EXPECT_EQ(nullptr, root.FindSlider("item"));
  EXPECT_EQ(nullptr, root.FindCheckBox("missing"));
}

// Counts the notices that reach it.
class NoticedWidget : public UIWidget {
 public:
  using UIWidget::UIWidget;
  bool OnNotify(uint32_t value) override {
    values.push_back(value);
    // Forwarding to the base is what passes the notice on to this widget's own children.
    return UIWidget::OnNotify(value);
  }
  std::vector<uint32_t> values;
};

// Notices reach hidden widgets and inactive ones themselves, but an inactive widget passes nothing
// down; when root is inactive, not even its direct children hear.
TEST_F(UIWidgetTest, NoticesGoDownToEveryChildOfAnActiveWidget) {
  UIWidget root(nullptr, "root");
  auto* a = new NoticedWidget(&root, "a");
  ASSERT_TRUE(root.AddChild(a));
  auto* b = new NoticedWidget(&root, "b");
  ASSERT_TRUE(root.AddChild(b));
  auto* inner = new NoticedWidget(b, "inner");
  ASSERT_TRUE(b->AddChild(inner));
  a->Visible = false;  // hidden widgets still hear
  EXPECT_FALSE(root.OnNotify(7));
  EXPECT_EQ(std::vector<uint32_t>{7}, a->values);
  EXPECT_EQ(std::vector<uint32_t>{7}, b->values);
  EXPECT_EQ(std::vector<uint32_t>{7}, inner->values);
  b->Active = false;  // an inactive widget hears, its children do not
  root.OnNotify(8);
  EXPECT_EQ((std::vector<uint32_t>{7, 8}), b->values);
  EXPECT_EQ(std::vector<uint32_t>{7}, inner->values);
  root.Active = false;
  root.OnNotify(9);
  EXPECT_EQ((std::vector<uint32_t>{7, 8}), a->values);
}

// UTF-8 bytes and UTF-16 text join into one UTF-16 display string, and appending an empty string
// to empty text leaves it empty.
TEST_F(UIWidgetTest, AppendedTextJoinsTheTextInEitherEncoding) {
  UIWidget w(nullptr, "label");
  w.Init("label", Vec2(0.1f, 0.1f), Vec2(0.3f, 0.1f));
  w.SetText("Score: ");
  w.AppendText("12 \xE2\x82\xAC");  // UTF-8
  w.AppendTextW(u" \u00E9t\u00E9");
  EXPECT_EQ(u"Score: 12 \u20AC \u00E9t\u00E9", w.text.displayText);
  w.text.SetText(u"");
  w.AppendText("");
  EXPECT_EQ(u"", w.text.displayText);
}

// The rectangle spans 0.2 to 0.6 across and 0.2 to 0.4 down. Its edges count as inside, so the
// corners hit while 0.61, 0.41 and 0.19 miss.
TEST_F(UIWidgetTest, HitTestCountsEdgesAndUsesTheStateMask) {
  UIWidget w(nullptr, "w");
  w.Init("w", Vec2(0.2f, 0.2f), Vec2(0.4f, 0.2f));
  struct Case {
    Vec2 point;
    bool inside;
  } cases[] = {{{0.2f, 0.2f}, true},   {{0.6f, 0.4f}, true},   {{0.6f, 0.3f}, true},
               {{0.4f, 0.4f}, true},   {{0.61f, 0.3f}, false}, {{0.4f, 0.41f}, false},
               {{0.19f, 0.3f}, false}, {{0.4f, 0.19f}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.inside, w.HitTest(c.point)) << c.point.x << ", " << c.point.y;
  }

  // With the mask, only the solid left half of the picture hits.
  w.UseMask = true;
  // 0.65 lies outside the rectangle, and the mask never widens the hit area.
  EXPECT_FALSE(w.HitTest(Vec2(0.65f, 0.3f)));
  EXPECT_TRUE(w.HitTest(Vec2(0.5f, 0.3f)));  // no picture yet: the rectangle decides
  w.SetStateImage(UIWidget::kStateOff, "half.png");
  // Stretched over the 0.4-wide rectangle, the picture puts 0.3 at column 25, which is solid, and
  // 0.5 at column 75, which is clear.
  w.sprites[0].SetRect(w.position, w.size, 0.0f, w.color);
  EXPECT_TRUE(w.HitTest(Vec2(0.3f, 0.3f)));
  EXPECT_FALSE(w.HitTest(Vec2(0.5f, 0.3f)));
  // Hovered without an over picture: the normal picture's mask still decides.
  w.visualState = UIWidget::kStateOver;
  EXPECT_FALSE(w.HitTest(Vec2(0.5f, 0.3f)));
  EXPECT_TRUE(w.HitTest(Vec2(0.3f, 0.3f)));
}

TEST_F(UIWidgetTest, SetPosCarriesChildrenAndSnapCentresInTheRectangle) {
  UIWidget root(nullptr, "root");
  root.Init("root", Vec2(0.1f, 0.1f), Vec2(0.4f, 0.4f));
  UIWidget* child = AddAt(root, "child", Vec2(0.05f, 0.05f), Vec2(0.1f, 0.1f));
  EXPECT_NEAR(0.15f, child->position.x, 1e-6f);
  // The move of 0.2 across and 0.1 down carries the child with it: 0.15 + 0.2 = 0.35 across and
  // 0.15 + 0.1 = 0.25 down, while its relative offset stays 0.05.
  root.SetPos(Vec2(0.3f, 0.2f));
  EXPECT_NEAR(0.35f, child->position.x, 1e-6f);
  EXPECT_NEAR(0.25f, child->position.y, 1e-6f);
  EXPECT_NEAR(0.05f, child->GetRelativePos().x, 1e-6f);

  root.SnapToHorz = UIWidget::kSnapCenter;
  root.SnapToVert = UIWidget::kSnapCenter;
  // The child snaps to the right and bottom of the intersection of the view rectangle
  // (0..1, 0..0.7) and the centred root (0.3..0.7, 0.15..0.55).
  child->SnapToHorz = UIWidget::kSnapRight;
  child->SnapToVert = UIWidget::kSnapBottom;
  // The root is 0.4 square, so centring puts it at (1 - 0.4) / 2 = 0.3 and (0.7 - 0.4) / 2 = 0.15.
  // The child then snaps to 0.7 - 0.1 = 0.6 and 0.55 - 0.1 = 0.45.
  root.ApplySnap(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.7f));
  EXPECT_NEAR(0.3f, root.position.x, 1e-6f);
  EXPECT_NEAR(0.15f, root.position.y, 1e-6f);
  EXPECT_NEAR(0.6f, child->position.x, 1e-6f);
  EXPECT_NEAR(0.45f, child->position.y, 1e-6f);

  // A root that sticks out of the view: the child's rectangle is clipped to the view.
  root.SnapToHorz = UIWidget::kSnapNone;
  root.SnapToVert = UIWidget::kSnapNone;
  root.SetPos(Vec2(0.8f, 0.0f));
  // The root spans 0.8 to 1.2 across, which is clipped to 0.8 to 1.0, so the child sits at 1.0 -
  // 0.1 = 0.9 across and 0.4 - 0.1 = 0.3 down.
  root.ApplySnap(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  EXPECT_NEAR(0.8f, root.position.x, 1e-6f);
  EXPECT_NEAR(0.9f, child->position.x, 1e-6f);
  EXPECT_NEAR(0.3f, child->position.y, 1e-6f);
}

// A clone takes a fresh Clone_N name, is forced visible and has its snap reset to none. It points
// at the source's parent without being added to it and has no children.
TEST_F(UIWidgetTest, ClonesAreVisibleBaseWidgetsNamedByTheCounter) {
  ui::SetCloneCounter(0);
  UIWidget root(nullptr, "root");
  UIWidget* src = AddAt(root, "src", Vec2(0.1f, 0.1f), Vec2(0.2f, 0.1f));
  src->Visible = false;
  src->CanDrag = true;
  src->typeId = ui::kTypeCheckBox;
  src->tip = "tip";
  src->Next = "other";
  src->SnapToHorz = UIWidget::kSnapRight;
  src->eventChunks[ui::kEventLmbClick] = "x = 1";
  src->SetStateImage(UIWidget::kStateOff, "off.png");
  src->sprites[0].additive = true;
  src->SetText("hello");
  UIWidget* kid = AddAt(*src, "kid", Vec2(0, 0), Vec2(0.05f, 0.05f));
  AddAt(*kid, "grandkid", Vec2(0, 0), Vec2(0.01f, 0.01f));

  std::unique_ptr<UIWidget> one(src->Clone());
  EXPECT_EQ("Clone_0", one->name);
  EXPECT_TRUE(one->Visible);
  EXPECT_TRUE(one->CanDrag);
  EXPECT_EQ(ui::kTypeCheckBox, one->GetType());
  EXPECT_EQ("tip", one->tip);
  EXPECT_EQ("other", one->Next);
  EXPECT_EQ(UIWidget::kSnapNone, one->SnapToHorz);
  EXPECT_EQ("x = 1", one->eventChunks[ui::kEventLmbClick]);
  EXPECT_EQ("off.png", one->sprites[0].name);
  EXPECT_TRUE(one->sprites[0].additive);
  EXPECT_EQ("hello", one->GetText());
  // The text's owner is rewired to the copy rather than left pointing at the source.
  EXPECT_EQ(one.get(), one->text.owner);
  EXPECT_EQ(&root, one->parent);
  EXPECT_EQ(0u, one->Size());
  EXPECT_EQ(1u, root.Size());  // not added to the parent

  std::unique_ptr<UIWidget> tree(src->CloneTree());
  EXPECT_EQ("Clone_1", tree->name);
  ASSERT_NE(nullptr, tree->FindByName("kid"));
  ASSERT_NE(nullptr, tree->FindByName("grandkid"));
  EXPECT_EQ(tree.get(), tree->FindByName("kid")->parent);
  // CloneTree copies three widgets and advances the counter by three, from 1 to 4, even though the
  // copied descendants keep their own names.
  EXPECT_EQ(4, ui::GetCloneCounter());
  // The source tree is untouched.
  EXPECT_EQ("kid", kid->name);
  EXPECT_EQ(src, kid->parent);
  EXPECT_EQ(1u, src->Size());
}

TEST_F(UIWidgetTest, TickRunsTheFrontActionEvenWhenHiddenAndRemovesDoneOnes) {
  std::vector<std::string> log;
  UIWidget w(nullptr, "w");
  UIWidget* child = AddAt(w, "child", Vec2(0, 0), Vec2(0, 0));
  child->entered = true;
  w.Visible = false;
  w.AddMover(new JournalMover(&w, &log, "a", -1.0f, 0.1f));
  // Only the front mover of the queue runs each tick; b has zero duration, so it finishes on its
  // first run.
  w.AddMover(new JournalMover(&w, &log, "b", -1.0f, 0.0f));
  EXPECT_TRUE(w.HasMovers());
  EXPECT_TRUE(w.HasBlockingMover());

  // While hidden, Tick returns false, and the first tick updates a alone, using 0.05 of its 0.1.
  EXPECT_FALSE(w.Tick(0.05f));
  EXPECT_EQ((std::vector<std::string>{"a update"}), log);
  EXPECT_TRUE(child->entered);  // the hidden widget's children are not ticked
  log.clear();
  // 0.05 + 0.06 passes 0.1, so within this tick a gets its last update and then finishes.
  w.Tick(0.06f);  // the timer runs out: finished, done, stopped
  EXPECT_EQ((std::vector<std::string>{"a update", "a finish"}), log);
  EXPECT_TRUE(w.movers.front()->stopped);
  log.clear();
  // The done action goes, and the instant one finishes in that same tick.
  w.Tick(0.01f);
  EXPECT_EQ((std::vector<std::string>{"a deleted", "b finish"}), log);
  log.clear();
  w.Visible = true;
  // Once visible, Tick returns true and also ticks the children, which clears the child's entered
  // flag.
  EXPECT_TRUE(w.Tick(0.01f));
  EXPECT_EQ((std::vector<std::string>{"b deleted"}), log);
  EXPECT_FALSE(w.HasMovers());
  EXPECT_FALSE(child->entered);

  // Stopped actions never finish; cleared ones go at once.
  w.AddMover(new JournalMover(&w, &log, "c", -1.0f, 1.0f));
  w.StopMovers();
  log.clear();
  w.Tick(0.01f);
  w.Tick(0.01f);
  // After StopMovers the log shows one update and then deletion on the next tick, with no finish
  // entry.
  EXPECT_EQ((std::vector<std::string>{"c update", "c deleted"}), log);
  w.AddMover(new JournalMover(&w, &log, "d", 5.0f, 1.0f));
  log.clear();
  // ClearMovers deletes even a mover that is still in its delay, and it does not finish it.
  w.ClearMovers();
  EXPECT_EQ((std::vector<std::string>{"d deleted"}), log);
  EXPECT_FALSE(w.HasMovers());
}

TEST_F(UIWidgetTest, RenderDrawsPictureThenChildrenAsTheFrontActionAllows) {
  UIWidget w(nullptr, "w");
  w.Init("w", Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f));
  w.SetStateImage(UIWidget::kStateOff, "off.png");
  UIWidget* child = AddAt(w, "child", Vec2(0, 0), Vec2(0.1f, 0.1f));
  child->SetStateImage(UIWidget::kStateOff, "over.png");
  const Image* wImage = w.sprites[0].image;
  const Image* childImage = child->sprites[0].image;
  ASSERT_NE(nullptr, wImage);
  ASSERT_NE(nullptr, childImage);

  // The widget's own picture is drawn first, then the child's.
  EXPECT_TRUE(w.Render(false));
  EXPECT_EQ((std::vector<const Image*>{wImage, childImage}), DrawnImages());

  std::vector<std::string> log;
  auto* mover = new JournalMover(&w, &log, "m", 1.0f, 1.0f);
  w.AddMover(mover);
  struct Case {
    bool drawImage;
    bool drawText;
    std::vector<const Image*> drawn;
  } cases[] = {
      {false, true, {childImage}}, {true, false, {wImage}}, {true, true, {wImage, childImage}}};
  for (const Case& c : cases) {
    gfx_.draws.clear();
    log.clear();
    mover->drawImage = c.drawImage;
    mover->drawText = c.drawText;
    w.Render(false);
    // With drawImage false the widget's picture is skipped, and with drawText false the child's
    // picture is skipped.
    EXPECT_EQ(c.drawn, DrawnImages()) << c.drawImage << c.drawText;
    // RenderBefore and RenderAfter bracket the drawing in every case.
    EXPECT_EQ((std::vector<std::string>{"m before", "m after"}), log);
  }
  w.ClearMovers();

  // Hidden, or being dragged: only a forced draw, which reaches hidden children too.
  child->Visible = false;
  w.Visible = false;
  gfx_.draws.clear();
  // Hidden, Render returns false and draws nothing.
  EXPECT_FALSE(w.Render(false));
  EXPECT_TRUE(gfx_.draws.empty());
  w.Visible = true;
  UIManager::Instance().SetDragWidget(&w);
  EXPECT_FALSE(w.Render(false));
  EXPECT_TRUE(gfx_.draws.empty());
  // Forced drawing ignores the drag state and draws the hidden child as well.
  EXPECT_TRUE(w.Render(true));
  EXPECT_EQ((std::vector<const Image*>{wImage, childImage}), DrawnImages());
  UIManager::Instance().SetDragWidget(nullptr);
}

TEST_F(UIWidgetTest, ShownStateAndTabChainHeadFollowTheAncestors) {
  UIWidget root(nullptr, "root");
  UIWidget* box = AddAt(root, "box", Vec2(0, 0), Vec2(0.5f, 0.5f));
  UIWidget* first = AddAt(*box, "first", Vec2(0, 0), Vec2(0.1f, 0.1f));
  UIWidget* last = AddAt(*box, "last", Vec2(0.2f, 0), Vec2(0.1f, 0.1f));
  first->Next = "last";
  last->Next = "first";
  // Searched from the last child back.
  EXPECT_EQ(last, root.FindTabChainHead());
  // An inactive widget is not shown but still counts as visible in the tree, and the head search
  // skips it.
  last->SetActive(false);
  EXPECT_FALSE(last->IsShown());
  EXPECT_TRUE(last->IsVisibleInTree());
  EXPECT_EQ(first, root.FindTabChainHead());
  // Hiding the parent leaves every child unshown and not visible in the tree, so no head is found.
  box->SetVisible(false);
  EXPECT_FALSE(first->IsShown());
  EXPECT_FALSE(first->IsVisibleInTree());
  EXPECT_EQ(nullptr, root.FindTabChainHead());

  box->SetVisible(true);
  // ResolveLinks sets each widget's previous to the name of the widget whose Next points at it.
  root.ResolveLinks();
  EXPECT_EQ("first", last->previous);
  EXPECT_EQ("last", first->previous);
}

}  // namespace
