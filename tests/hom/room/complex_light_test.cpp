// COMPLEX_LIGHT: loading, lights that come on with their item or keywords, items that go,
// the final fade, a scene removed under the running action, and the tutorial pointer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hom/room/hom_action.h"
#include "hom/room/hom_complex_light.h"
#include "hom/room/hom_room.h"
#include "room_fixture.h"
#include "ui/ui_widget.h"
#include "vfx/light_scene.h"

namespace {

using room_test::RoomTest;

// A light scene that takes every light (pictures do not load without a device).
class FakeLight : public vfx::VFXLightObj {
 public:
  using vfx::VFXLightObj::VFXLightObj;
  // The light ignores position, scale and enabling and gives no handle, so lights can be made and
  // moved without a graphics device.
  void SetPosition(const Vec2&) override {}
  void SetScale(float) override {}
  void SetEnabled(bool) override {}
  void* GetHandle() const override { return nullptr; }
};

// AddLight ignores picture, position and colour and only stores a new FakeLight it owns, so the
// scene's light count follows exactly what the action adds and removes.
class FakeScene : public vfx::VFXLightScene {
 public:
  void Init(const std::string&) override {}
  void Update(float) override {}
  void Render(const Vec2&, float) override {}
  vfx::VFXLightObj* AddLight(const std::string&, const Vec2&, uint32_t) override {
    lights_.push_back(std::make_unique<FakeLight>(this));
    return lights_.back().get();
  }
  // Erases the first entry holding this pointer, which destroys that light; a pointer not in the
  // list is left alone.
  void RemoveLight(vfx::VFXLightObj* light) override {
    for (auto it = lights_.begin(); it != lights_.end(); ++it) {
      if (it->get() == light) {
        lights_.erase(it);
        return;
      }
    }
  }
};

// Hands out its own embedded FakeScene as the effect object, so the scene lives exactly as long as
// this room effect.
class FakeLightFx : public hom::HOMRoomFx {
 public:
  using hom::HOMRoomFx::HOMRoomFx;
  void Start() override {}
  void Update(float) override {}
  void Render(const Vec2&, float) override {}
  void* GetEffectObject() override { return &scene; }
  FakeScene scene;
};

std::unique_ptr<hom::HOMRoomFx> MakeFakeLightFx(hom::HOMRoom* room) {
  return std::make_unique<FakeLightFx>(room);
}

class ComplexLightTest : public RoomTest {
 protected:
  // Cellar has three lights, the last naming an item the room never gets; attic has no lights;
  // broken is a number rather than a table, so it cannot be read as an entry.
  ComplexLightTest() {
    dir_.Write("infos/complex_lights.lua", R"(
      cellar = {LightImg = 'decals/glow.png', LightItem = 'lamp', KeywordDone = 'CELLAR_LIT',
                FadeOutTime = 0,
                Lights = {{Image = 'spot.png', Item = 'candle'},
                          {Image = 'spot.png', Keyword = 'TORCH_ON', Item = 'torch'},
                          {Image = 'spot.png', Item = 'nowhere'}}}
      attic = {LightImg = 'decals/glow.png', FadeOutTime = 1}
      broken = 7
    )");
    hom::HOMRoomFxFactory::Instance().Register("lightscene", &MakeFakeLightFx, true);
    candle_ = Add("candle", 100, 100);
    torch_ = Add("torch", 500, 100);
    record_.Name = "light";
    record_.Action = "COMPLEX_LIGHT";
  }

  item_test::TestItem* Add(const std::string& name, int x, int y) {
    auto item = Make(name, &room_, x, y, 100, 100);
    item_test::TestItem* raw = item.get();
    room_.Items.AddToItemList(item.release());
    return raw;
  }

  // Var1 picks the entry of the light table; the action is built with a null first argument and
  // run at once, before any Update.
  std::unique_ptr<hom::HOMComplexLight> Run(const std::string& name) {
    record_.Var1 = name;
    auto light = std::make_unique<hom::HOMComplexLight>(nullptr, &record_, &room_);
    light->Run();
    return light;
  }

  hom::HOMRoom room_;
  hom::ActionInfo record_;
  item_test::TestItem* candle_ = nullptr;
  item_test::TestItem* torch_ = nullptr;
};

TEST_F(ComplexLightTest, LightsComeOnWithTheirItemOrKeywordsAndGoWithTheirItem) {
  Keywords("");
  // Hidden before the run, so the candle's light must stay off on the first update.
  candle_->SetVisibleFlag(false);
  auto light = Run("cellar");
  ASSERT_FALSE(light->IsDone());
  ASSERT_NE(light->GetScene(), nullptr);
  // The light for the missing item is logged and dropped, which leaves two of the three.
  EXPECT_TRUE(Logged("Could not find item nowhere for complex light!!!"));
  ASSERT_EQ(light->GetLights().size(), 2u);
  hom::HOMRoomFx* fx = room_.FindRoomEffect("lightscene", nullptr);
  ASSERT_NE(fx, nullptr);
  // The room effect's parameters are LightImg followed by LightItem in brackets: decals/glow.png
  // and lamp give decals/glow.png[lamp].
  EXPECT_EQ(fx->Params, "decals/glow.png[lamp]");

  light->Update(0.1f);
  EXPECT_EQ(light->GetLights()[0]->light, nullptr);
  candle_->SetVisibleFlag(true);
  light->Update(0.1f);
  EXPECT_NE(light->GetLights()[0]->light, nullptr);
  // The torch light also names TORCH_ON, which is not yet set, so it stays off although the torch
  // is visible.
  EXPECT_EQ(light->GetLights()[1]->light, nullptr);
  // Hiding the item later leaves its light on.
  candle_->SetVisibleFlag(false);
  store_->SetKeywords("TORCH_ON", false, 1, false);
  light->Update(0.1f);
  EXPECT_NE(light->GetLights()[0]->light, nullptr);
  EXPECT_NE(light->GetLights()[1]->light, nullptr);
  const size_t lit = light->GetScene()->GetLights().size();

  // Removing the candle from the room drops its entry and takes its light out of the scene, one
  // fewer on each side.
  room_.Items.Remove(candle_, true);
  EXPECT_EQ(light->GetLights().size(), 1u);
  EXPECT_EQ(light->GetScene()->GetLights().size(), lit - 1);
}

// With FadeOutTime 0 the first update after CELLAR_LIT only starts the ending at full darkness,
// the second brings darkness to 0 and the third marks the action done.
TEST_F(ComplexLightTest, TheDoneKeywordFadesOutOverZeroSecondsInThreeUpdates) {
  Keywords("");
  auto light = Run("cellar");
  ASSERT_NE(light->GetScene(), nullptr);
  store_->SetKeywords("CELLAR_LIT", false, 1, false);
  light->Update(0.1f);
  EXPECT_TRUE(light->IsEnding());
  EXPECT_FLOAT_EQ(light->GetScene()->darkness, 1.0f);
  light->Update(0.1f);
  EXPECT_FLOAT_EQ(light->GetScene()->darkness, 0.0f);
  EXPECT_FALSE(light->IsDone());
  light->Update(0.1f);
  EXPECT_TRUE(light->IsDone());
  light->Finish();
  room_.Update(0.1f);
  EXPECT_EQ(room_.FindRoomEffect("lightscene", nullptr), nullptr);
}

TEST_F(ComplexLightTest, ACompletedOrUnknownLightDoesNotStart) {
  // CELLAR_LIT already set means the cellar is completed, so the action ends at once and no room
  // effect is created.
  Keywords("CELLAR_LIT");
  EXPECT_TRUE(Run("cellar")->IsDone());
  EXPECT_EQ(room_.FindRoomEffect("lightscene", nullptr), nullptr);
  EXPECT_TRUE(Run("broken")->IsDone());
  EXPECT_TRUE(Logged("Unable to find entry broken in complex light data!!!"));
  EXPECT_TRUE(Run("")->IsDone());
  EXPECT_TRUE(Logged("Complex light needs VAR1 to be set!!!"));
  record_.Var1 = "attic";
  hom::HOMComplexLight roomless(nullptr, &record_, nullptr);
  roomless.Run();
  EXPECT_TRUE(roomless.IsDone());
}

TEST_F(ComplexLightTest, RemovingTheRoomEffectEndsTheRunningLight) {
  auto light = Run("attic");
  ASSERT_NE(light->GetScene(), nullptr);
  EXPECT_FALSE(light->IsBlocking());
  // The room drops its effect on its own update; the light's update after that finds its scene
  // gone, ends, and forgets the scene.
  room_.StopRoomEffect("lightscene", false);
  room_.Update(0.1f);
  light->Update(0.1f);
  EXPECT_TRUE(light->IsDone());
  EXPECT_EQ(light->GetScene(), nullptr);
  // Items going afterwards touch no scene.
  room_.Items.Remove(torch_, true);
  light->Finish();
}

class RecordingPointer : public hom::HOMTutorialPointer {
 public:
  // Doubles the size it is given and returns a scale of 0.5, recording what it saw, so the test
  // can tell where the centre of the fitted size lands.
  float FitSize(Vec2& size, bool isItem) override {
    fitted = size;
    forItem = isItem;
    size = size * 2.0f;
    return 0.5f;
  }
  void PlaceAt(const Vec2& point, float scale) override {
    placed = point;
    placedScale = scale;
  }
  Vec2 fitted;
  Vec2 placed;
  float placedScale = 0.0f;
  bool forItem = false;
};

TEST_F(ComplexLightTest, TheTutorialPointerGoesToTheCentreOfWhatItFitted) {
  RecordingPointer pointer;
  hom::PointTutorialAtItem(&pointer, torch_);
  EXPECT_TRUE(pointer.forItem);
  EXPECT_FLOAT_EQ(pointer.placedScale, 0.5f);
  const Vec2 size = torch_->GetSize();
  // The fitted size is twice the item's, so its centre lies one item size from the item's
  // position.
  EXPECT_FLOAT_EQ(pointer.placed.x, torch_->GetPosition(true).x + size.x);
  ui::UIWidget widget(nullptr, "w");
  widget.position = Vec2(0.1f, 0.2f);
  widget.size = Vec2(0.2f, 0.1f);
  hom::PointTutorialAtWidget(&pointer, &widget);
  EXPECT_FALSE(pointer.forItem);
  // The widget at 0.1, 0.2 with size 0.2, 0.1 is fitted to 0.4, 0.2, whose half added to the
  // position gives 0.3, 0.3.
  EXPECT_FLOAT_EQ(pointer.placed.x, 0.3f);
  EXPECT_FLOAT_EQ(pointer.placed.y, 0.3f);
  hom::PointTutorialAtItem(&pointer, nullptr);
}

}  // namespace
