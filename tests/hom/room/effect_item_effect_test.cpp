// The effect and graph item kinds: the life of an item's effect, the followed item and the
// kinds' registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "hom/core/hom_item_state_store.h"
#include "hom/room/effect_test_fixture.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item_anim_sprite.h"
#include "hom/room/hom_item_effect_kinds.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_room.h"
#include "hom/room/item_fixture.h"

namespace {

// A timed effect that remembers where it was drawn.
class ProbeEffect : public hom::HOMEffect {
 public:
  using hom::HOMEffect::HOMEffect;
  void OnActivate() override {
    ++activations;
    SetDuration(1.0f);
    HOMEffect::OnActivate();
  }
  void Render(const Vec2& origin, float scale) override {
    drawnAt = Position;
    drawnOrigin = origin;
    drawnScale = scale;
    ++draws;
  }
  int activations = 0;
  int draws = 0;
  Vec2 drawnAt;
  Vec2 drawnOrigin;
  float drawnScale = 0.0f;
};

std::unique_ptr<hom::HOMEffect> MakeProbe(const hom::EffectInfo* record) {
  return std::make_unique<ProbeEffect>(record);
}

class EffectItemTest : public effect_test::EffectTest {
 protected:
  EffectItemTest() {
    hom::HOMEffectFactory::TypeRegistry().Register("probe", &MakeProbe, true);
    Effects("{ Name = 'glow', Type = 'probe' }, { Name = 'spark', Type = 'probe' },");
  }

  // An effect item as a room script makes it, added to the room.
  hom::HOMItemEffect* AddEffectItem(const std::string& name, const std::string& customData,
                                    const std::string& extra, int32_t layer = 3) {
    auto item = std::make_unique<hom::HOMItemEffect>(&room_);
    item->Init(name, customData, 100, 200, 64, 32, layer, extra);
    hom::HOMItemEffect* raw = item.get();
    room_.Items.AddToItemList(item.release());
    return raw;
  }
  static ProbeEffect* Probe(hom::HOMItemEffect* item) {
    return dynamic_cast<ProbeEffect*>(item->GetEffect());
  }

  hom::HOMRoom room_;
};

TEST_F(EffectItemTest, ContentNameTakesExtraThenCustomDataThenName) {
  struct Case {
    std::string name, customData, extra, effect;
  };
  const Case cases[] = {
      {"glow", "", "", "glow"},
      {"x", "glow", "", "glow"},
      {"x", "y", "spark", "spark"},
      {"x", "spark[Size[3]]", "", "spark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + "|" + c.customData + "|" + c.extra);
    hom::HOMItemEffect* item = AddEffectItem(c.name, c.customData, c.extra);
    ProbeEffect* probe = Probe(item);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Record->Name, c.effect);
    EXPECT_EQ(probe->activations, 1);
    EXPECT_EQ(probe->Layer, 3);
    // The item owns and runs it; the manager does not.
    EXPECT_FALSE(hom::HOMEffectFactory::Instance().IsRunning(probe));
    EXPECT_EQ(item->GetVisual(), probe);
  }
  EXPECT_EQ(Probe(AddEffectItem("x", "spark[Size[3]]", ""))->Params, "Size[3]");
}

TEST_F(EffectItemTest, UnknownEffectIsLoggedAndDrawsNothing) {
  hom::HOMItemEffect* item = AddEffectItem("lamp", "", "nothing");
  EXPECT_EQ(item->GetEffect(), nullptr);
  EXPECT_TRUE(Logged("Unable to create item effect nothing !!!"));
  item->PrepareDraw(Vec2(0.0f, 0.0f), 1.0f);
  item->Draw(Vec2(0.1f, 0.1f), Vec2(0.0f, 0.0f), 1.0f);
  item->Update(5.0f);
  EXPECT_FALSE(item->IsKilled());
  EXPECT_FALSE(item->HitTest(Vec2(0.1f, 0.27f)));

  // A scan of the room's items makes no effects.
  hom::ItemScanOnly = true;
  hom::HOMItemEffect* scanned = AddEffectItem("glow", "", "");
  hom::ItemScanOnly = false;
  EXPECT_EQ(scanned->GetEffect(), nullptr);
}

// The effect lives until its timer runs out; then the item marks itself deleted, records
// that and lets the effect go.
TEST_F(EffectItemTest, FinishedEffectDeletesTheItem) {
  hom::HOMItemEffect* item = AddEffectItem("glow", "", "");
  ASSERT_NE(Probe(item), nullptr);
  item->Update(0.5f);
  EXPECT_NE(item->GetEffect(), nullptr);
  EXPECT_FALSE(item->IsKilled());
  item->Update(0.6f);
  EXPECT_EQ(item->GetEffect(), nullptr);
  EXPECT_TRUE(item->IsKilled());
  const hom::ItemStateRecord* stored =
      hom::HOMItemStateStore::Current().Find(item->GetPersistentKey());
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->flags[4]);
  // OnDeactivate from the effect's own countdown and once more from the item.
  EXPECT_EQ(sounds_.Count("glow", 9), 2);

  // A new effect text replaces a running effect.
  hom::HOMItemEffect* other = AddEffectItem("other", "glow", "");
  other->SetCustomData("spark");
  ASSERT_NE(Probe(other), nullptr);
  EXPECT_EQ(Probe(other)->Record->Name, "spark");
  EXPECT_EQ(Probe(other)->activations, 1);
  EXPECT_EQ(sounds_.Count("glow", 9), 2);  // the replaced one is not deactivated
}

// Drawing puts the effect on the item's rectangle, draws it at the given position for the
// call and puts its own position back.
TEST_F(EffectItemTest, DrawUsesTheGivenPosition) {
  hom::HOMItemEffect* item = AddEffectItem("glow", "", "");
  ProbeEffect* probe = Probe(item);
  ASSERT_NE(probe, nullptr);
  item->SetPositionField(Vec2(0.3f, 0.4f));
  item->PrepareDraw(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(probe->Position.x, 0.3f);
  EXPECT_FLOAT_EQ(probe->Size.x, 64.0f / 1024.0f);
  item->Draw(Vec2(0.5f, 0.6f), Vec2(0.1f, 0.0f), 2.0f);
  EXPECT_EQ(probe->draws, 1);
  EXPECT_FLOAT_EQ(probe->drawnAt.x, 0.5f);
  EXPECT_FLOAT_EQ(probe->drawnOrigin.x, 0.1f);
  EXPECT_FLOAT_EQ(probe->drawnScale, 2.0f);
  EXPECT_FLOAT_EQ(probe->Position.x, 0.3f);
}

// The followed item keeps the effect alive while it is listed, shown and not deleted; the
// effect item follows its rectangle when asked to.
TEST_F(EffectItemTest, FollowedItemKeepsTheEffect) {
  enum Loss { kRemoved, kHidden, kKilled };
  for (Loss loss : {kRemoved, kHidden, kKilled}) {
    SCOPED_TRACE(loss);
    auto owned = std::make_unique<item_test::TestItem>(&room_);
    item_test::TestItem* followed = owned.get();
    followed->Init("vase" + std::to_string(loss), "", 500, 300, 80, 40, 2, "");
    room_.Items.AddToItemList(owned.release());
    // Items of one name share their stored changes: a name of their own for each.
    hom::HOMItemEffect* item = AddEffectItem("fx" + std::to_string(loss), "glow", "");
    item->SetFollowedItem(followed, true);

    followed->SetPositionField(Vec2(0.6f, 0.5f));
    item->Update(0.1f);
    EXPECT_FLOAT_EQ(item->GetPosition(true).x, 0.6f);
    EXPECT_FLOAT_EQ(item->GetSize().x, 80.0f / 1024.0f);
    ASSERT_NE(Probe(item), nullptr);
    EXPECT_GT(Probe(item)->Timer.remaining, 0.0f);

    if (loss == kRemoved) room_.Items.Remove(followed, true);
    if (loss == kHidden) followed->SetVisibleFlag(false);
    if (loss == kKilled) followed->SetKilledFlag(true);
    item->Update(0.1f);
    EXPECT_EQ(item->GetFollowedItem(), nullptr);
    ASSERT_NE(Probe(item), nullptr);
    EXPECT_LT(Probe(item)->Timer.remaining, 0.0f);  // asked to stop
    EXPECT_FALSE(item->IsKilled());
    item->Update(0.1f);
    EXPECT_TRUE(item->IsKilled());
  }

  // Without tracking the rectangle stays.
  auto owned = std::make_unique<item_test::TestItem>(&room_);
  item_test::TestItem* followed = owned.get();
  followed->Init("cup", "", 10, 10, 20, 20, 2, "");
  room_.Items.AddToItemList(owned.release());
  hom::HOMItemEffect* item = AddEffectItem("still", "glow", "");
  item->SetFollowedItem(followed, false);
  item->Update(0.1f);
  EXPECT_FLOAT_EQ(item->GetPosition(true).x, 100.0f / 1024.0f);
  EXPECT_EQ(item->GetFollowedItem(), followed);
}

TEST_F(EffectItemTest, KindsAreRegistered) {
  struct Case {
    std::string text;
    std::string typeName;
  };
  const Case cases[] = {
      {"fire[effect]", "effect"},
      {"fire[EFFECT:glow]", "effect"},
      {"flies[animsprite]", "animsprite"},
      {"lines[graph:grid]", "graphfx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string name, kind, extra;
    std::unique_ptr<hom::HOMItem> item =
        hom::HOMItemTypeFactory::Instance().Create(c.text, nullptr, name, kind, extra);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetTypeName(), c.typeName);
  }
}

TEST_F(EffectItemTest, GraphItemLoadsAndHitsItsLines) {
  dir_.Write("grid.lua",
             "SFXGridData = { Looping = true }\n"
             "SFXGrid = { { Lines = { { From = { 0.1, 0.1 }, To = { 0.5, 0.1 } } } } }\n");
  hom::HOMItemGraph item(&room_);
  item.Init("lines", "", 0, 0, 10, 10, 0, "grid.lua");
  EXPECT_EQ(item.GetCustomData(), "grid.lua");
  EXPECT_EQ(item.GetVisual(), &item.GetGraphs());
  ASSERT_EQ(item.GetGraphs().GetGridCount(), 1);
  EXPECT_TRUE(item.HitTest(Vec2(0.3f, 0.1f + 5.0f / 768.0f)));
  EXPECT_FALSE(item.HitTest(Vec2(0.3f, 0.1f + 20.0f / 768.0f)));
  item.SetActive(false);
  EXPECT_FALSE(item.HitTest(Vec2(0.3f, 0.1f)));
  item.SetActive(true);
  item.ClearGraphs();
  EXPECT_EQ(item.GetGraphs().GetGridCount(), 0);
  EXPECT_FALSE(item.HitTest(Vec2(0.3f, 0.1f)));
}

TEST_F(EffectItemTest, GraphItemMovesAndDrawsItsPointOnlyWhileShownAndActive) {
  dir_.Write("walk.lua",
             "SFXGridData = { Looping = false }\n"
             "SFXGrid = { { Progress = 1, Lines = { { From = { 0.1, 0.5 }, To = { 0.5, 0.5 } } } } "
             "}\n");
  hom::HOMItemGraph item(&room_);
  item.Init("walker", "", 0, 0, 10, 10, 0, "walk.lua");
  ASSERT_EQ(item.GetGraphs().GetGridCount(), 1);
  item.GetGraphs().GetGrid(0)->SetSprite("a.png");  // 64 x 32 pixels
  auto pointX = [&](const Vec2& origin) {
    graphics_.draws.clear();
    item.Draw(Vec2(0.0f, 0.0f), origin, 1.0f);
    if (graphics_.draws.size() != 1u) return -1.0f;
    float lo = 1e9f, hi = -1e9f;
    for (const ScreenVertex& v : graphics_.draws[0].vertices) {
      lo = std::min(lo, v.x);
      hi = std::max(hi, v.x);
    }
    return (lo + hi) * 0.5f / 1024.0f;
  };
  EXPECT_NEAR(pointX(Vec2(0.0f, 0.0f)), 0.1f, 1e-3f);
  item.Update(0.5f);  // half the progress: half way along the line
  EXPECT_NEAR(pointX(Vec2(0.0f, 0.0f)), 0.3f, 1e-3f);
  EXPECT_NEAR(pointX(Vec2(0.1f, 0.0f)), 0.2f, 1e-3f);

  // Inactive: neither moves nor draws; active again it goes on from where it stood.
  item.SetActive(false);
  item.Update(0.25f);
  EXPECT_FLOAT_EQ(pointX(Vec2(0.0f, 0.0f)), -1.0f);
  item.SetActive(true);
  EXPECT_NEAR(pointX(Vec2(0.0f, 0.0f)), 0.3f, 1e-3f);
  item.SetRemoved(true);
  EXPECT_FLOAT_EQ(pointX(Vec2(0.0f, 0.0f)), -1.0f);
}

}  // namespace
