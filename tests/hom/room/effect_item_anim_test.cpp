// Animated sprites: placing the crowd on waypoints, resting and travelling, mirroring,
// trails, targets behind walls and the flee-mouse behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hom/core/hom_sys_opt.h"
#include "hom/room/effect_test_fixture.h"
#include "hom/room/hom_flee_mouse.h"
#include "hom/room/hom_item_anim_sprite.h"
#include "hom/room/hom_room.h"
#include "ui/biped_file.h"
#include "ui/mouse_device.h"

namespace {

using hom::HOMAnimObject;
using hom::HOMItemAnimSprite;

constexpr float kPx = 1.0f / 1024.0f;

// An object that records what it is asked to draw, which animation times it is given and
// which poses it takes.
class RecordingObject : public HOMAnimObject {
 public:
  struct DrawCall {
    Vec2 at;
    bool mirrored;
    bool additive;
    uint32_t colour;
  };
  using HOMAnimObject::HOMAnimObject;
  void Place(const Vec2& position) override { Position = Target = position; }
  bool HitTest(const Vec2&) override { return false; }
  float GetAnimTime() override { return animTime; }
  void SetAnimTime(float time) override {
    animTime = time;
    timesSet.push_back(time);
  }
  void DrawAt(const Vec2& at, float, bool mirrored, bool additive, uint32_t colour) override {
    draws.push_back(DrawCall{at, mirrored, additive, colour});
  }
  void SetPose(bool travelling) override { poses.push_back(travelling); }

  float animTime = 0.0f;
  std::vector<float> timesSet;
  std::vector<DrawCall> draws;
  std::vector<bool> poses;
};

class AnimSpriteTest : public effect_test::EffectTest {
 protected:
  AnimSpriteTest() {
    std::filesystem::create_directories(dir_.File("anim"));
    std::filesystem::create_directories(dir_.File("layouts"));
    for (const char* name : {"fly_rest.png", "fly_go.png", "moth_rest.png", "moth_go.png"}) {
      graphics_.AddImage(name, 16, 16);
    }
  }

  // layouts/<name>.lua with waypoints at the points (screen fractions) and volumes.
  void Layout(const std::string& name, const std::vector<Vec2>& points,
              const std::string& volumes = "") {
    std::string text = "Waypoints = {";
    for (const Vec2& p : points) {
      text += "{ Pos = { " + std::to_string(p.x) + ", " + std::to_string(p.y) + " } },";
    }
    dir_.Write("layouts/" + name + ".lua", text + "}\nVolumes = {" + volumes + "}\n");
  }
  // anim/<name>.lua defining the global table of that name.
  void Anim(const std::string& name, const std::string& fields) {
    dir_.Write("anim/" + name + ".lua", name + " = { " + fields + " }\n");
  }
  HOMItemAnimSprite& Make(const std::string& name) {
    item_ = std::make_unique<HOMItemAnimSprite>(&room_);
    item_->Init("crowd", name, 0, 0, 0, 0, 1, "");
    return *item_;
  }
  static hom::HOMAnimSpriteObject* SpriteObject(const HOMItemAnimSprite& item, size_t i) {
    return dynamic_cast<hom::HOMAnimSpriteObject*>(item.GetObjects()[i].get());
  }

  hom::HOMRoom room_;
  std::unique_ptr<HOMItemAnimSprite> item_;
};

TEST_F(AnimSpriteTest, PlacesOneObjectPerWaypoint) {
  const std::vector<Vec2> points = {Vec2(0.2f, 0.3f), Vec2(0.5f, 0.6f), Vec2(0.8f, 0.4f)};
  Layout("three", points);
  Anim("flies",
       "Layout = 'three', ObjectCount = 5, Image = 'fly,moth;fly', "
       "MovePostcat = '_rest.png', IdlePostcat = '_go.png'");
  HOMItemAnimSprite& item = Make("flies");
  EXPECT_EQ(item.GetConfig().Images, (std::vector<std::string>{"fly", "moth", "fly"}));
  ASSERT_EQ(item.GetObjects().size(), 3u);
  std::vector<bool> taken(points.size(), false);
  for (size_t i = 0; i < 3; ++i) {
    hom::HOMAnimSpriteObject* object = SpriteObject(item, i);
    ASSERT_NE(object, nullptr);
    for (size_t w = 0; w < points.size(); ++w) {
      if (object->Position.x == points[w].x && object->Position.y == points[w].y) {
        EXPECT_FALSE(taken[w]);
        taken[w] = true;
      }
    }
    // Resting shows the base name with the resting suffix.
    EXPECT_EQ(object->Sprite.name, object->ImageName + "_rest.png");
    EXPECT_FLOAT_EQ(object->Size.x, 16.0f * kPx);
    EXPECT_EQ(object->Behaviour, nullptr);
    EXPECT_GE(object->RestCountdown, 0.1f);
    EXPECT_LE(object->RestCountdown, 1.0f);
  }
  EXPECT_EQ(std::count(taken.begin(), taken.end(), true), 3);
  EXPECT_EQ(item.GetVisual(), &item.GetObjects());

  // A new load starts over.
  Anim("one", "Layout = 'three', ObjectCount = 1, Type = 'BIPED'");
  item.SetCustomData("one");
  ASSERT_EQ(item.GetObjects().size(), 1u);
  EXPECT_NE(dynamic_cast<hom::HOMAnimBipedObject*>(item.GetObjects()[0].get()), nullptr);
  EXPECT_EQ(item.GetCustomData(), "one");
}

TEST_F(AnimSpriteTest, NothingToPlace) {
  Layout("three", {Vec2(0.2f, 0.3f), Vec2(0.5f, 0.6f), Vec2(0.8f, 0.4f)});
  struct Case {
    const char* what;
    std::string file;  // empty: no file
  };
  const Case cases[] = {
      {"no file", ""},
      {"no table", "other = { ObjectCount = 3, Layout = 'three' }"},
      {"no layout", "flies = { ObjectCount = 3 }"},
      {"missing layout", "flies = { ObjectCount = 3, Layout = 'gone' }"},
      {"no count", "flies = { Layout = 'three' }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_.File("anim/flies.lua"));
    if (!c.file.empty()) dir_.Write("anim/flies.lua", c.file);
    HOMItemAnimSprite& item = Make("flies");
    EXPECT_TRUE(item.GetObjects().empty());
    item.Update(0.1f);
    item.Draw(Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_FALSE(item.HitTest(Vec2(0.5f, 0.6f)));
  }
  // Scanning rooms for their items loads nothing.
  Anim("flies", "Layout = 'three', ObjectCount = 3");
  hom::ItemScanOnly = true;
  HOMItemAnimSprite& scanned = Make("flies");
  hom::ItemScanOnly = false;
  EXPECT_TRUE(scanned.GetObjects().empty());
}

// The rest ends in a new target and the travelling pose; arriving brings the resting pose
// and a new rest. Every other waypoint too near: the target is the object's own position.
TEST_F(AnimSpriteTest, RestTravelAndArrival) {
  Anim("flies",
       "Layout = 'pair', ObjectCount = 1, Image = 'fly', IdleTime = 0.5, "
       "MoveSpeed = 256, MovePostcat = '_rest.png', IdlePostcat = '_go.png'");
  Layout("pair", {Vec2(0.2f, 0.5f), Vec2(0.2f, 0.5f)});
  {
    HOMItemAnimSprite& item = Make("flies");
    hom::HOMAnimSpriteObject* object = SpriteObject(item, 0);
    ASSERT_NE(object, nullptr);
    const Vec2 start = object->Position;
    item.Update(0.6f);
    EXPECT_FLOAT_EQ(object->Target.x, start.x);
    EXPECT_FLOAT_EQ(object->Target.y, start.y);
    EXPECT_EQ(object->Sprite.name, "fly_go.png");
  }
  Layout("pair", {Vec2(0.2f, 0.5f), Vec2(0.7f, 0.5f)});
  HOMItemAnimSprite& item = Make("flies");
  hom::HOMAnimSpriteObject* object = SpriteObject(item, 0);
  ASSERT_NE(object, nullptr);
  const Vec2 start = object->Position;
  item.Update(0.6f);
  EXPECT_EQ(object->Sprite.name, "fly_go.png");
  const Vec2 target = object->Target;
  EXPECT_GT(std::abs(target.x - start.x), 0.4f);
  // The aligned position of the other waypoint: its top-left for the object's size.
  EXPECT_NEAR(std::abs(target.x - start.x), 0.5f + (start.x < 0.5f ? -8.0f : 8.0f) * kPx, 1e-5f);
  EXPECT_EQ(object->Mirrored, target.x < start.x);
  // 256 px a second is a quarter of the screen.
  item.Update(1.0f);
  EXPECT_NEAR(std::abs(object->Position.x - start.x), 0.25f, 1e-4f);
  EXPECT_TRUE(object->Travelling);
  for (int frame = 0; frame < 40 && object->Travelling; ++frame) item.Update(0.05f);
  EXPECT_FLOAT_EQ(object->Position.x, target.x);
  EXPECT_FALSE(object->Travelling);
  EXPECT_EQ(object->Sprite.name, "fly_rest.png");
  // A new rest of 0.05 to 0.5 s, less the arrival frame.
  EXPECT_GE(object->RestCountdown, 0.0f);
  EXPECT_LE(object->RestCountdown, 0.45f);

  // Without rest time an object never leaves.
  Anim("still", "Layout = 'pair', ObjectCount = 1, Image = 'fly', IdleTime = 0");
  HOMItemAnimSprite& still = Make("still");
  const Vec2 at = still.GetObjects()[0]->Position;
  for (int i = 0; i < 10; ++i) still.Update(1.0f);
  EXPECT_EQ(still.GetObjects()[0]->Position.x, at.x);
}

// Objects are mirrored when they travel to the left, ReverseFlip inverts that and turning
// objects are never mirrored.
TEST_F(AnimSpriteTest, Mirroring) {
  Layout("pair", {Vec2(0.2f, 0.5f), Vec2(0.7f, 0.5f)});
  struct Case {
    bool canRotate;
    bool reverseFlip;
    bool toTheLeft;
    bool mirrored;
  };
  const Case cases[] = {
      {false, false, false, false}, {false, false, true, true}, {false, true, false, true},
      {false, true, true, false},   {true, false, true, false}, {true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.canRotate << c.reverseFlip << c.toTheLeft);
    Anim("flies", std::string("Layout = 'pair', ObjectCount = 2, Image = 'fly', IdleTime = 0.1, "
                              "MovePostcat = '_rest.png', IdlePostcat = '_go.png', ") +
                      "CanRotate = " + (c.canRotate ? "true" : "false") +
                      ", ReverseFlip = " + (c.reverseFlip ? "true" : "false"));
    HOMItemAnimSprite& item = Make("flies");
    item.Update(0.2f);
    for (size_t i = 0; i < 2; ++i) {
      hom::HOMAnimSpriteObject* object = SpriteObject(item, i);
      ASSERT_NE(object, nullptr);
      const bool left = object->Target.x < object->Position.x;
      if (left != c.toTheLeft) continue;
      item.Draw(Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), 1.0f);
      EXPECT_EQ(object->Sprite.uv1.x > object->Sprite.uv2.x, c.mirrored);
    }
  }
}

// Trail images are made only while travelling, every TrailTime, at most TrailCount at once,
// each fading from TrailTransparency to nothing over TrailDuration; drawing them puts the
// object's own animation time back.
TEST_F(AnimSpriteTest, Trails) {
  HOMItemAnimSprite owner(&room_);
  hom::HOMAnimSpriteConfig& config = owner.MutableConfig();
  config.TrailTime = 0.1f;
  config.TrailDuration = 1.0f;
  config.TrailCount = 2;
  config.TrailTransparency = 0.5f;
  config.MoveSpeed = 102.4f;  // a tenth of the screen a second
  config.IdleTime = 0.0f;
  RecordingObject object(&owner);
  object.Place(Vec2(0.1f, 0.5f));
  object.TrailClock = math::Counter(0.1f, 0.1f);

  // Resting: no trail.
  object.Update(0.15f);
  EXPECT_TRUE(object.Trail.empty());

  object.Target = Vec2(0.9f, 0.5f);
  object.animTime = 7.0f;
  object.Update(0.15f);
  ASSERT_EQ(object.Trail.size(), 1u);
  EXPECT_EQ(object.Trail[0].animTime, 7.0f);
  object.animTime = 8.0f;
  object.Mirrored = true;
  object.Update(0.15f);
  object.Update(0.15f);
  ASSERT_EQ(object.Trail.size(), 2u);  // TrailCount reached
  EXPECT_TRUE(object.Trail[1].mirrored);

  object.animTime = 9.0f;
  object.Draw(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(object.draws.size(), 3u);
  // Aged 0.3 s and 0.15 s of 1 s: (1 - t) times half opacity.
  EXPECT_EQ(object.draws[0].colour, (89u << 24) | 0xFFFFFFu);
  EXPECT_EQ(object.draws[1].colour, (108u << 24) | 0xFFFFFFu);
  EXPECT_TRUE(object.draws[0].additive);
  EXPECT_FALSE(object.draws[0].mirrored);
  EXPECT_TRUE(object.draws[1].mirrored);
  EXPECT_EQ(object.draws[2].colour, 0xFFFFFFFFu);
  EXPECT_FALSE(object.draws[2].additive);
  EXPECT_EQ(object.timesSet, (std::vector<float>{7.0f, 8.0f, 9.0f}));

  // Records die when their time is up.
  object.Target = object.Position;
  object.Update(0.8f);
  EXPECT_EQ(object.Trail.size(), 1u);
  object.Update(2.0f);
  EXPECT_TRUE(object.Trail.empty());
}

// The biped's own playback time survives drawing its trail.
TEST_F(AnimSpriteTest, BipedTrailKeepsPlaybackTime) {
  constexpr const char* kAnim = "anim_test_flutter";
  if (!bones::BipedAnimSet::Instance().Find(kAnim)) {
    auto anim = std::make_unique<bones::BipedAnimation>();
    anim->name = kAnim;
    anim->extentsMin = Vec2(-20.0f, -40.0f);  // pixels
    anim->extentsMax = Vec2(20.0f, 0.0f);
    anim->frameCount = 30;
    anim->duration = 1.0f;
    bones::BipedAnimSet::Instance().Add(kAnim, std::move(anim));
  }
  HOMItemAnimSprite owner(&room_);
  owner.MutableConfig().Images = {kAnim};
  hom::HOMAnimBipedObject object(&owner);
  object.Place(Vec2(0.5f, 0.5f));
  EXPECT_EQ(object.Biped.GetAnimationName(), kAnim);
  EXPECT_FLOAT_EQ(object.Size.x, 40.0f / 1024.0f);
  EXPECT_FLOAT_EQ(object.Size.y, 40.0f / 768.0f);
  object.Biped.Update(0.1f);
  const float before = object.GetAnimTime();
  EXPECT_NEAR(before, 3.0f, 1e-4f);
  object.SetAnimTime(12.0f);
  EXPECT_NEAR(object.GetAnimTime(), 12.0f, 1e-4f);
  object.SetAnimTime(before);
  object.Trail.push_back({Vec2(0.1f, 0.1f), math::Counter(1.0f, 0.5f), 12.0f, false});
  object.Draw(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_NEAR(object.GetAnimTime(), before, 1e-4f);
  // A biped stands on the middle of its bottom edge.
  EXPECT_TRUE(object.HitTest(Vec2(0.5f, 0.5f - 20.0f / 768.0f)));
  EXPECT_FALSE(object.HitTest(Vec2(0.5f, 0.51f)));
}

// A biped object's update plays its biped by the frame time and moves it as any object.
TEST_F(AnimSpriteTest, BipedObjectUpdatePlaysItsBipedAndTravels) {
  constexpr const char* kAnim = "anim_test_stride";
  if (!bones::BipedAnimSet::Instance().Find(kAnim)) {
    auto anim = std::make_unique<bones::BipedAnimation>();
    anim->name = kAnim;
    anim->extentsMin = Vec2(-20.0f, -40.0f);
    anim->extentsMax = Vec2(20.0f, 0.0f);
    anim->frameCount = 30;
    anim->duration = 1.0f;
    bones::BipedAnimSet::Instance().Add(kAnim, std::move(anim));
  }
  HOMItemAnimSprite owner(&room_);
  owner.MutableConfig().Images = {kAnim};
  owner.MutableConfig().MoveSpeed = 102.4f;  // a tenth of the screen a second
  hom::HOMAnimBipedObject object(&owner);
  object.Place(Vec2(0.5f, 0.5f));
  object.Target = Vec2(0.9f, 0.5f);
  object.Update(0.1f);
  EXPECT_NEAR(object.GetAnimTime(), 3.0f, 1e-4f);  // a tenth of 30 frames a second
  EXPECT_NEAR(object.Position.x, 0.51f, 1e-5f);
  object.Update(0.2f);
  EXPECT_NEAR(object.GetAnimTime(), 9.0f, 1e-4f);
  EXPECT_NEAR(object.Position.x, 0.53f, 1e-5f);
}

// With AvoidVolumes an object goes only where no wall stands in its way.
TEST_F(AnimSpriteTest, WallsBlockTargets) {
  Layout("walled", {Vec2(0.2f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0.2f, 0.9f)},
         "{ From = { 0.35, 0.3 }, To = { 0.35, 0.6 } },");
  for (bool avoid : {true, false}) {
    SCOPED_TRACE(avoid);
    Anim("flies", std::string("Layout = 'walled', ObjectCount = 3, Image = 'fly', "
                              "MovePostcat = '_rest.png', AvoidVolumes = ") +
                      (avoid ? "true" : "false"));
    HOMItemAnimSprite& item = Make("flies");
    ASSERT_EQ(item.GetObjects().size(), 3u);
    for (const auto& object : item.GetObjects()) {
      if (object->Position.y > 0.6f) continue;  // the one below
      int below = 0;
      for (int i = 0; i < 40; ++i) below += item.ChooseTarget(*object).y > 0.6f;
      if (avoid) {
        EXPECT_EQ(below, 40);
      } else {
        EXPECT_LT(below, 40);
      }
    }
  }
}

TEST_F(AnimSpriteTest, HitTest) {
  Layout("one", {Vec2(0.5f, 0.5f)});
  struct Case {
    std::string extra;
    bool active;
    Vec2 point;
    bool hit;
  };
  const Case cases[] = {
      {"", true, Vec2(0.5f, 0.5f), true},
      {"", true, Vec2(0.5f + 8.0f * kPx, 0.5f), true},  // on the edge
      {"", true, Vec2(0.5f + 9.0f * kPx, 0.5f), false},
      {"", false, Vec2(0.5f, 0.5f), false},
      {", ClickThru = true", true, Vec2(0.5f, 0.5f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra + (c.active ? " active" : " inactive"));
    Anim("flies",
         "Layout = 'one', ObjectCount = 1, Image = 'fly', MovePostcat = '_rest.png'" + c.extra);
    HOMItemAnimSprite& item = Make("flies");
    item.SetActiveFlag(c.active);
    EXPECT_EQ(item.HitTest(c.point), c.hit);
  }
}

// A resting object near the mouse cuts its rest short; a travelling one ignores the mouse.
TEST_F(AnimSpriteTest, FleeMouse) {
  HOMItemAnimSprite owner(&room_);
  RecordingObject object(&owner);
  object.Position = Vec2(0.5f, 0.5f);
  object.Size = Vec2(0.1f, 0.1f);
  hom::HOMFleeMouse flee(&object);
  // The test rectangle runs from 0.45 to 0.66 on both axes.
  struct Case {
    float countdown;
    Vec2 mouse;
    float after;
  };
  const Case cases[] = {
      {0.5f, Vec2(0.6f, 0.6f), 0.01f}, {0.5f, Vec2(0.46f, 0.65f), 0.01f},
      {0.5f, Vec2(0.7f, 0.6f), 0.5f},  {0.5f, Vec2(0.44f, 0.5f), 0.5f},
      {0.0f, Vec2(0.6f, 0.6f), 0.0f},  {-0.2f, Vec2(0.6f, 0.6f), -0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.countdown << " " << c.mouse.x << "," << c.mouse.y);
    input::MouseDevice::Instance().position = c.mouse;
    float countdown = c.countdown;
    EXPECT_FALSE(flee.OnRest(0.016f, countdown));
    EXPECT_FLOAT_EQ(countdown, c.after);
  }
}

// The behaviour registers under its name; objects of a crowd that
// names it carry it and leave their rest when the mouse comes.
TEST_F(AnimSpriteTest, FleeMouseRegistrationAndCrowd) {
  hom::HOMBehaviourRegistry& registry = hom::HOMBehaviourRegistry::Instance();
  EXPECT_EQ(registry.Create("flee_mouse", nullptr), nullptr);
  hom::HOMFleeMouse::Register();
  EXPECT_NE(dynamic_cast<hom::HOMFleeMouse*>(registry.Create("FLEE_MOUSE", nullptr).get()),
            nullptr);
  // A creator registered before is kept.
  registry.Register(
      "keep", [](HOMAnimObject*) -> std::unique_ptr<hom::HOMBehaviour> { return nullptr; }, false);
  registry.Register("keep", &hom::HOMFleeMouse::Create, false);
  EXPECT_EQ(registry.Create("keep", nullptr), nullptr);
  registry.Register("keep", &hom::HOMFleeMouse::Create, true);
  EXPECT_NE(registry.Create("keep", nullptr), nullptr);

  Layout("pair", {Vec2(0.2f, 0.5f), Vec2(0.7f, 0.5f)});
  Anim("flies",
       "Layout = 'pair', ObjectCount = 1, Image = 'fly', IdleTime = 50, "
       "Behaviour = 'flee_mouse', MovePostcat = '_rest.png', IdlePostcat = '_go.png'");
  HOMItemAnimSprite& item = Make("flies");
  hom::HOMAnimSpriteObject* object = SpriteObject(item, 0);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(dynamic_cast<hom::HOMFleeMouse*>(object->Behaviour.get()), nullptr);
  input::MouseDevice::Instance().position = Vec2(0.0f, 0.0f);
  item.Update(0.02f);
  EXPECT_EQ(object->Sprite.name, "fly_rest.png");
  input::MouseDevice::Instance().position = object->Position;
  item.Update(0.02f);
  EXPECT_EQ(object->Sprite.name, "fly_go.png");
  EXPECT_GT(std::abs(object->Target.x - object->Position.x), 0.4f);

  // An unregistered name gives no behaviour.
  Anim("moths", "Layout = 'pair', ObjectCount = 1, Image = 'moth', Behaviour = 'hide'");
  EXPECT_EQ(Make("moths").GetObjects()[0]->Behaviour, nullptr);
}

}  // namespace
