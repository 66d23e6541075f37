// Item appearance actions: fades and scales over frames, glows, hints, the hint widget and
// the attribute switches, with their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_test_fixture.h"
#include "core/hook.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_complex_light.h"
#include "hom/room/hom_effect.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using action_test::ActionTest;
using action_test::Called;
using hom::HOMItemStateStore;

// The recorded stored visible flag of an item; -1 when it has no record.
int StoredVisible(const hom::HOMItem& item) {
  // The record is found by the item's persistent key, so only a stored change shows here, not the
  // live item state.
  const hom::ItemStateRecord* r = HOMItemStateStore::Current().Find(item.GetPersistentKey());
  return r ? static_cast<int>(r->flags[1]) : -1;
}

TEST_F(ActionTest, ShowItemFadesInOverItsTime) {
  hom::HOMItem* item = Add("vase");
  item->SetVisibleFlag(false);
  item->SetRemoved(true);
  Run("SHOW_ITEM", item);
  EXPECT_TRUE(item->IsVisible());
  EXPECT_FALSE(item->IsRemoved());
  EXPECT_FLOAT_EQ(item->GetAlpha(), 0.0f);
  // The item's own visibility refresh fires them too.
  EXPECT_GE(Fired("vase", hom::kEventOnShow), 1);
  EXPECT_GE(Fired("vase", hom::kEventActiveLoop), 1);
  EXPECT_TRUE(item->HasBlockingAction());
  Tick(0.5f);
  EXPECT_NEAR(item->GetAlpha(), 0.5f, 1e-4f);
  Tick(0.6f);
  EXPECT_FLOAT_EQ(item->GetAlpha(), 1.0f);
  EXPECT_TRUE(item->GetActions().empty());
}

// A zero time only sets alpha to 1: the hidden item stays hidden, no OnShow fires and no action is
// queued.
TEST_F(ActionTest, ShowItemWithNoTimeOnlySetsFullAlpha) {
  hom::HOMItem* item = Add("vase");
  item->SetVisibleFlag(false);
  item->SetAlpha(0.2f);
  Run("SHOW_ITEM[0]", item);
  EXPECT_FLOAT_EQ(item->GetAlpha(), 1.0f);
  EXPECT_FALSE(item->IsVisible());
  EXPECT_EQ(Fired("vase", hom::kEventOnShow), 0);
  EXPECT_TRUE(item->GetActions().empty());
}

// The stored flag and OnDrop change at once, but the item stays visible through the two-second
// fade.
TEST_F(ActionTest, HideItemRecordsAtOnceAndHidesAtTheEnd) {
  hom::HOMItem* item = Add("vase");
  item->SetAlpha(0.8f);
  Run("HIDE_ITEM[2]", item);
  EXPECT_EQ(Fired("vase", hom::kEventOnDrop), 1);
  EXPECT_EQ(StoredVisible(*item), 0);
  EXPECT_TRUE(item->IsVisible());
  Tick(1.0f);
  // Halfway through the two seconds, alpha reads 0.5 rather than half of the item's 0.8; when
  // hidden, the item gets its 0.8 back.
  EXPECT_NEAR(item->GetAlpha(), 0.5f, 1e-4f);
  EXPECT_TRUE(item->IsVisible());
  Tick(1.1f);
  EXPECT_FALSE(item->IsVisible());
  // Hidden, with its own transparency back for a later show.
  EXPECT_FLOAT_EQ(item->GetAlpha(), 0.8f);
}

// After 0.6 s of the 0.5 s fade, the item is hidden and killed, and its record holds flags[4] set
// and flags[1] cleared.
TEST_F(ActionTest, DeleteItemEndsHiddenKilledAndRecorded) {
  hom::HOMItem* item = Add("vase");
  Run("DELETE_ITEM[0.5]", item);
  Tick(0.6f);
  EXPECT_FALSE(item->IsVisible());
  EXPECT_TRUE(item->IsKilled());
  const hom::ItemStateRecord* r = HOMItemStateStore::Current().Find(item->GetPersistentKey());
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->flags[4]);
  EXPECT_FALSE(r->flags[1]);
}

// GROW_ITEM[2] shows the hidden item at scale 0 and grows it linearly (0.25 after 0.5 s of 2).
// SHRINK_ITEM[1] stores the hidden state at once, reads 0.75 after 0.25 s, and once hidden the
// item is back at scale 1 for a later show.
TEST_F(ActionTest, ScalesFollowTheirTimerAndEndAtFullSize) {
  hom::HOMItem* item = Add("vase");
  item->SetVisibleFlag(false);
  Run("GROW_ITEM[2]", item);
  EXPECT_TRUE(item->IsVisible());
  EXPECT_FLOAT_EQ(item->GetScale(), 0.0f);
  Tick(0.5f);
  EXPECT_NEAR(item->GetScale(), 0.25f, 1e-4f);
  Tick(1.6f);
  EXPECT_FLOAT_EQ(item->GetScale(), 1.0f);

  Run("SHRINK_ITEM[1]", item);
  EXPECT_EQ(StoredVisible(*item), 0);
  Tick(0.25f);
  EXPECT_NEAR(item->GetScale(), 0.75f, 1e-4f);
  EXPECT_TRUE(item->IsVisible());
  Tick(0.8f);
  EXPECT_FALSE(item->IsVisible());
  EXPECT_FLOAT_EQ(item->GetScale(), 1.0f);
}

// The cases cover each way the time is read: 0 and a non-number fall back to 4 s, 2.9 is cut to 2,
// and DEMO_GLOW defaults to 1 s. Ticking seconds − 0.05 and then 0.1 brackets the end of each
// glow.
TEST_F(ActionTest, GlowLastsItsWholeSecondsOrItsDefault) {
  struct Case {
    const char* text;
    float seconds;
  };
  for (const Case& c :
       {Case{"GLOW_ITEM[0]", 4.0f}, Case{"GLOW_ITEM[abc]", 4.0f}, Case{"GLOW_ITEM[3]", 3.0f},
        Case{"GLOW_ITEM[2.9]", 2.0f}, Case{"DEMO_GLOW", 1.0f}, Case{"DEMO_GLOW[2]", 2.0f}}) {
    SCOPED_TRACE(c.text);
    hom::HOMItem* item = Add("lamp");
    Run(c.text, item);
    EXPECT_TRUE(item->IsGlowForced());
    ASSERT_EQ(item->GetActions().size(), 1u);
    EXPECT_FALSE(item->GetActions()[0]->IsBlocking());
    Tick(c.seconds - 0.05f);
    EXPECT_TRUE(item->IsGlowForced());
    Tick(0.1f);
    EXPECT_FALSE(item->IsGlowForced());
    EXPECT_TRUE(item->GetActions().empty());
    // The room's items are cleared so that each pass sees only its own lamp and that lamp's single
    // action.
    room_.Items.Clear();
  }
}

TEST_F(ActionTest, GlowAndHintRefusalsRunTheirTimerOut) {
  // With ItemID naming nothing the action has no item and sits on the room's list.
  for (const char* text : {"GLOW_ITEM", "HINT_ITEM", "HINT_ITEM_TUTORIAL"}) {
    SCOPED_TRACE(text);
    Lines().clear();
    hom::ActionInfo record;
    record.Name = std::string("SET_") + text;
    record.Action = text;
    hom::HOMActionCreator make = hom::HOMActionRegistry::Instance().FindCreator(text);
    ASSERT_NE(make, nullptr);
    // The creator gets nullptr as its item, so the action is placed on the room's list, runs
    // non-blocking and expires on its 4 s timer (still there at 3.9 s, gone at 4.1 s).
    roomActions_.Place(make(nullptr, &record, &room_));
    EXPECT_EQ(roomActions_.Size(), 1u);
    EXPECT_FALSE(roomActions_.HasBlocking());
    Tick(3.9f);
    EXPECT_EQ(roomActions_.Size(), 1u);
    Tick(0.2f);
    EXPECT_TRUE(roomActions_.Empty());
  }
  // Lines are cleared on each pass, so this check sees only the lines from the HINT_ITEM_TUTORIAL
  // pass.
  EXPECT_TRUE(Logged("No valid item to hint!"));
}

// The running tutorial's pointer as the hints move it.
class PlacedPointer : public hom::HOMTutorialPointer {
 public:
  // Records whether an item or a widget is fitted, and returns a scale of 1 without changing the
  // size.
  float FitSize(Vec2&, bool isItem) override {
    fits.push_back(isItem);
    return 1.0f;
  }
  void PlaceAt(const Vec2& point, float) override { places.push_back(point); }
  std::vector<bool> fits;
  std::vector<Vec2> places;
};

// The framework tutorial as the hints see it: running with a pointer, or not.
class PointerOwner : public hom::HOMTutorialPointerOwner {
 public:
  // A null pointer stands for a tutorial that is not running.
  hom::HOMTutorialPointer* RunningPointer() override { return running; }
  hom::HOMTutorialPointer* running = nullptr;
};

TEST_F(ActionTest, HintsGoThroughTheRoomAndTheTutorialPointer) {
  Effects("{ Name = 'vfx_glint', Type = 'sprite', File = 'a.png', Duration = 5 },");
  Items("{ Name = 'vase', HintID = 'HINT_VASE', HintFX = 'vfx_glint', IsVisible = true },"
        "{ Name = 'plain' }");
  // The vase's record gives it a hint text and a hint effect, while "plain" has neither.
  hom::HOMItem* vase = Add("vase", 100, 200);
  // The room's hint: the OnHint event and the record's effect in front of everything.
  Run("HINT_ITEM", vase);
  EXPECT_EQ(Fired("vase", hom::kEventOnHint), 1);
  ASSERT_EQ(room_.Items.Size(), 2u);
  // The hint effect becomes the second room item, placed 9999 layers below the vase.
  EXPECT_EQ(room_.Items.Get(1)->GetTypeName(), "effect");
  EXPECT_EQ(room_.Items.Get(1)->GetLayer(), vase->GetLayer() - 9999);

  // With no tutorial layer registered the tutorial hint reports it once and moves nothing.
  vantor::ForgetHookReports();
  Lines().clear();
  Run("HINT_ITEM_TUTORIAL", vase);
  Run("HINT_ITEM_TUTORIAL", vase);
  EXPECT_EQ(Fired("vase", hom::kEventOnHint), 3);
  EXPECT_TRUE(Logged("not connected: HOMTutorialPointer"));
  EXPECT_EQ(vantor::ReportedHooks(), std::vector<std::string>{"HOMTutorialPointer"});
  // With the layer but no running tutorial: the hint alone, without a word.
  PointerOwner owner;
  hom::HOMTutorialPointerOwner::Register(&owner);
  vantor::ForgetHookReports();
  Lines().clear();
  Run("HINT_ITEM_TUTORIAL", vase);
  EXPECT_EQ(Fired("vase", hom::kEventOnHint), 4);
  EXPECT_FALSE(Logged("not connected"));
  PlacedPointer pointer;
  owner.running = &pointer;
  // Even with a pointer running, the plain HINT_ITEM does not place it.
  Run("HINT_ITEM", vase);
  EXPECT_TRUE(pointer.places.empty()) << "the plain hint leaves the pointer";
  Run("HINT_ITEM_TUTORIAL", vase);
  // The owner is unregistered before the asserts, so that a failing assert does not leave this
  // local object registered.
  hom::HOMTutorialPointerOwner::Register(nullptr);
  ASSERT_EQ(pointer.places.size(), 1u);
  EXPECT_EQ(pointer.fits, std::vector<bool>{true});
  // The pointer goes to the item's centre, its position plus half its size, after one fit marked
  // as an item.
  const Vec2 centre = vase->GetPosition(true) + vase->GetSize() * 0.5f;
  EXPECT_NEAR(pointer.places[0].x, centre.x, 1e-5f);
  EXPECT_NEAR(pointer.places[0].y, centre.y, 1e-5f);

  // SHOW_HINT passes the record's hint text with 4 and 0 by default; [7|2] replaces both values.
  // The "plain" item has no hint text, so it makes no call, and no run leaves an action on the
  // vase.
  Calls().clear();
  Run("SHOW_HINT", vase);
  Run("SHOW_HINT[7|2]", vase);
  Run("SHOW_HINT", Add("plain"));
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].text, "HINT_VASE");
  EXPECT_FLOAT_EQ(Calls()[0].number, 4.0f);
  EXPECT_EQ(Calls()[0].word, 0);
  EXPECT_FLOAT_EQ(Calls()[1].number, 7.0f);
  EXPECT_EQ(Calls()[1].word, 2);
  EXPECT_TRUE(vase->GetActions().empty());
}

TEST_F(ActionTest, HintWidgetLastsWhileItsPanelShows) {
  Effects("{ Name = 'vfx_hint', Type = 'sprite', File = 'a.png', Duration = 100 },");
  // The panel and button give HINT_WIDGET a named panel and widget to find; the button sits at
  // (0.1, 0.2).
  ui::UIWidget* panel = ui::UIManager::Instance().CreatePanel("bar");
  auto* button = new ui::UIWidget(panel, "btn");
  panel->AddChild(button);
  button->position = Vec2(0.1f, 0.2f);
  button->size = Vec2(0.05f, 0.05f);
  // Without Var3, one effect starts, and the only effect defined is vfx_hint; it is placed at the
  // button's position.
  Run("HINT_WIDGET[bar|btn]");
  ASSERT_EQ(roomActions_.Size(), 1u);
  hom::HOMEffectFactory& effects = hom::HOMEffectFactory::Instance();
  ASSERT_EQ(effects.Running().size(), 1u);
  EXPECT_FLOAT_EQ(effects.Running()[0]->Position.x, 0.1f);
  Tick(10.0f);  // no timer of its own
  EXPECT_EQ(roomActions_.Size(), 1u);
  // Hiding the panel ends the action on the next tick, and the effect ends with it.
  panel->SetVisible(false);
  Tick(0.01f);
  EXPECT_TRUE(roomActions_.Empty());
  EXPECT_TRUE(effects.Running().empty());
}

TEST_F(ActionTest, HintWidgetEndsWhenItsPanelGoes) {
  Effects("{ Name = 'glint', Type = 'sprite', File = 'a.png', Duration = 100 },");
  ui::UIWidget* panel = ui::UIManager::Instance().CreatePanel("bar");
  auto* button = new ui::UIWidget(panel, "btn");
  panel->AddChild(button);
  // Var3 names the effect; resetting the UI manager removes the panel, which ends the action and
  // its effect on the next tick.
  Run("HINT_WIDGET[bar|btn|glint]");
  ASSERT_EQ(hom::HOMEffectFactory::Instance().Running().size(), 1u);
  ui::UIManager::Instance().Reset();
  Tick(0.01f);
  EXPECT_TRUE(roomActions_.Empty());
  EXPECT_TRUE(hom::HOMEffectFactory::Instance().Running().empty());
}

// Setting visible on an item that is already visible fires no OnShow; 0 hides the item and marks
// it removed; "yes" shows it again. "00" reads as 0 for SET_ACTIVE, while KILL_ITEM[0] still
// kills. Each switch acts at once and leaves no action on the item.
TEST_F(ActionTest, AttributeSwitches) {
  hom::HOMItem* item = Add("box");
  Run("SET_VISIBLE[1]", item);
  EXPECT_EQ(Fired("box", hom::kEventOnShow), 0);
  Run("SET_VISIBLE[0]", item);
  EXPECT_GE(Fired("box", hom::kEventOnHide), 1);
  EXPECT_FALSE(item->IsVisible());
  EXPECT_TRUE(item->IsRemoved());
  Run("SET_VISIBLE[yes]", item);
  EXPECT_TRUE(item->IsShown());
  Run("SET_ACTIVE[00]", item);
  EXPECT_FALSE(item->IsActive());
  EXPECT_EQ(Fired("box", hom::kEventOnDeactivate), 1);
  Run("ENABLE_HINTING[1]", item);
  EXPECT_TRUE(item->IsHint());
  Run("ENABLE_GLOWING[1]", item);
  EXPECT_TRUE(item->IsGlowOnHover());
  Run("ENABLE_SPARKLING[1]", item);
  EXPECT_TRUE(item->IsSparkle());
  EXPECT_FALSE(item->IsKilled());
  Run("KILL_ITEM[0]", item);
  EXPECT_TRUE(item->IsKilled());
  const hom::ItemStateRecord* r = HOMItemStateStore::Current().Find(item->GetPersistentKey());
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->flags[0]);
  EXPECT_TRUE(r->flags[2]);
  EXPECT_TRUE(r->flags[3]);
  EXPECT_TRUE(r->flags[4]);
  EXPECT_TRUE(r->flags[5]);
  EXPECT_TRUE(item->GetActions().empty());
}

// Each refusal is run with no item, logs its own line and leaves the room's action list empty;
// DELETE_ITEM logs with the HIDE_ITEM text.
TEST_F(ActionTest, ItemActionRefusals) {
  struct Case {
    const char* text;
    const char* line;
    bool withRoom;
  };
  const Case cases[] = {
      {"SHOW_ITEM", "SHOW_ITEM Invalid item passed to SHOW_ITEM: ", true},
      {"HIDE_ITEM", "HIDE_ITEM Invalid item passed to HIDE_ITEM: ", true},
      {"DELETE_ITEM", "DELETE_ITEM Invalid item passed to HIDE_ITEM: ", true},
      {"GROW_ITEM[3]", "No valid item passed to Action_Scale 3", true},
      {"SHOW_HINT", "SHOW_HINT Show hint need a valid item!", true},
      {"HINT_WIDGET[a]", " HINT_WIDGET action needs Var1 for panel name AND Var2", true},
      {"HINT_WIDGET[none|b]", " HINT_WIDGET cannot find panel none!", true},
      {"SET_ACTIVE[1]", "SET_ACTIVE[1] Set Item Attribute needs a valid item to work!", true},
      {"KILL_ITEM", " Set Item Attribute needs a valid item to work!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lines().clear();
    Run(c.text, nullptr, c.withRoom);
    EXPECT_TRUE(Logged(c.line));
    EXPECT_TRUE(roomActions_.Empty());
  }
  // The panel now exists, so the refusal moves on to the missing widget.
  ui::UIManager::Instance().CreatePanel("bar");
  Lines().clear();
  Run("HINT_WIDGET[bar|gone]");
  EXPECT_TRUE(Logged(" HINT_WIDGET cannot find widget gone!"));
  hom::HOMItem* item = Add("vase");
  Lines().clear();
  Run("SHOW_HINT", item, false);
  EXPECT_TRUE(Logged(" Show hint need a valid room!"));
}

}  // namespace
