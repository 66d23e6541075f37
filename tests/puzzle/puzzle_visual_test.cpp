#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/hash.h"
#include "puzzle_fixture.h"
#include "ui/biped_file.h"

namespace puzzle_test {
namespace {

// A room of named items for the item visual.
class FakeRooms : public PuzItemHost {
 public:
  struct Item {
    std::string name;
    Vec2 size{0.2f, 0.1f};
    Vec2 position{0.0f, 0.0f};
    float rotation = 0.0f;
    int32_t sortKey = 5;
    std::string customData;
    int records = 0;
  };

  FakeRooms() { previous_ = PuzItemHost::Register(this); }
  ~FakeRooms() override { PuzItemHost::Register(previous_); }

  Item* Add(const std::string& name) {
    items_[name] = std::make_unique<Item>();
    items_[name]->name = name;
    return items_[name].get();
  }
  Item* Get(const std::string& name) {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second.get();
  }
  void Kill(const std::string& name) { items_.erase(name); }

  void* CurrentRoom() override { return hasRoom ? this : nullptr; }
  void* FindItem(void* /*room*/, const std::string& name) override { return Get(name); }
  void* CreateItem(void* /*room*/, const std::string& name) override {
    if (name == "unmakeable") return nullptr;
    ++made;
    return Add(name);
  }
  void DeleteItem(void* /*room*/, void* item) override {
    ++deleted;
    Kill(static_cast<Item*>(item)->name);
  }
  bool IsAlive(void* /*room*/, void* item) override {
    for (auto& kv : items_) {
      if (kv.second.get() == item) return true;
    }
    return false;
  }
  std::string GetName(void* item) override { return static_cast<Item*>(item)->name; }
  Vec2 GetSize(void* item) override { return static_cast<Item*>(item)->size; }
  void SetPosition(void* item, const Vec2& p) override { static_cast<Item*>(item)->position = p; }
  void SetRotation(void* item, float d) override { static_cast<Item*>(item)->rotation = d; }
  int32_t GetSortKey(void* item) override { return static_cast<Item*>(item)->sortKey; }
  void SetSortKey(void* item, int32_t key) override { static_cast<Item*>(item)->sortKey = key; }
  void SetCustomData(void* item, const std::string& data) override {
    static_cast<Item*>(item)->customData = data;
  }
  bool HitTest(void* item, const Vec2& point) override {
    const Item* i = static_cast<Item*>(item);
    return point.x >= i->position.x && point.x <= i->position.x + i->size.x;
  }
  void Record(void* item) override { ++static_cast<Item*>(item)->records; }
  void SortItems(void* /*room*/) override { ++sorts; }

  bool hasRoom = true;
  int made = 0;
  int deleted = 0;
  int sorts = 0;

 private:
  std::map<std::string, std::unique_ptr<Item>> items_;
  PuzItemHost* previous_ = nullptr;
};

using VisualTest = PuzzleFixture;

TEST_F(VisualTest, SpriteShowsTheStateImageAndTakesItsSize) {
  gfx_.AddImage("two.png", 100, 50);
  gfx_.AddImage("four.png", 200, 100, [](int x, int) { return x < 100; });
  auto* o = AddObject<PuzPickupObject>(Vec2(0.5f, 0.5f), Vec2(0.3f, 0.3f));
  o->SetVisual("sprite");
  auto* vis = dynamic_cast<PuzSpriteVisual*>(o->GetVisual());
  ASSERT_NE(vis, nullptr);
  EXPECT_EQ(vis->GetShownState(), 2);    // a new object shows "start"
  EXPECT_FALSE(vis->sprite.HasImage());  // all images empty: nothing shown, size kept
  EXPECT_FLOAT_EQ(o->GetSize().x, 0.3f);

  o->SetStateImage(4, "four.png");  // state 2 has no image: state 4 is shown
  EXPECT_EQ(vis->GetShownState(), 4);
  EXPECT_FLOAT_EQ(o->GetSize().x, 0.2f);
  EXPECT_FLOAT_EQ(o->GetSize().y, 0.2f);
  // The pixel mask: the right half of the picture is clear.
  EXPECT_TRUE(o->HitTest(Vec2(0.45f, 0.5f)));
  EXPECT_FALSE(o->HitTest(Vec2(0.55f, 0.5f)));

  o->SetStateImage(2, "two.png");  // not shown, but the shown one has an image: stays
  EXPECT_EQ(vis->GetShownState(), 4);
  o->SetState(2);
  EXPECT_FLOAT_EQ(o->GetSize().x, 0.1f);
  o->SetStateImage(2, "missing.png");  // shown and unloadable: no image, size kept
  EXPECT_FALSE(vis->sprite.HasImage());
  EXPECT_FLOAT_EQ(o->GetSize().x, 0.1f);
  EXPECT_FALSE(o->HitTest(Vec2(0.5f, 0.5f)));

  EXPECT_EQ(vis->GetStateImage(7), "");
  o->SetStateImage(0, "zero.png");
  EXPECT_EQ(vis->GetStateImage(7), "zero.png");
  EXPECT_EQ(vis->GetStateImage(3), "zero.png");
  EXPECT_EQ(vis->GetStateImage(4), "four.png");
  o->SetStateImage(6, "six.png");  // out of range: ignored
  EXPECT_EQ(vis->GetOwnImage(6), "");

  // Raised and lowered: states 1 and 0 shown, the object's own state stays.
  o->OnRaised();
  EXPECT_EQ(vis->GetShownState(), 1);
  o->OnLowered();
  EXPECT_EQ(vis->GetShownState(), 0);
  EXPECT_EQ(o->GetState(), 2);
}

// A biped visual takes its animation from the state image and is hit only on a bone, even
// inside the object's box.
TEST_F(VisualTest, BipedIsHitOnItsBonesPixels) {
  gfx_.AddImage("gfx/bone.png", 20, 50);
  const std::string name = std::string("puzbone_") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  auto animation = std::make_unique<bones::BipedAnimation>();
  animation->name = name;
  bones::BipedBoneDef bone;
  bone.name = "Body";
  bone.nameHash = HashName(bone.name, true);
  bone.defaultImage = "gfx/bone.png";
  bones::BipedFrame frame;
  frame.flags = bones::kFrameVisible;
  bone.frames = {frame};
  animation->bones.push_back(bone);
  animation->frameCount = 1;
  animation->duration = 1.0f / 30.0f;
  animation->extentsMin = Vec2(0.0f, 0.0f);
  animation->extentsMax = Vec2(0.0f, 0.0f);
  ASSERT_TRUE(bones::BipedAnimSet::Instance().Add(name, std::move(animation)));

  auto* o = AddObject<PuzPickupObject>(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
  o->SetVisual("biped");
  auto* vis = dynamic_cast<PuzBipedVisual*>(o->GetVisual());
  ASSERT_NE(vis, nullptr);
  o->SetStateImage(2, name);
  o->SetSize(Vec2(0.5f, 0.5f));  // the box test passes; the bone decides
  vis->Render(Vec2(0.0f, 0.0f), 1.0f);
  // The bone spans x 490..510 and y 200..250 pixels (0.49..0.51, 0.4..0.5).
  EXPECT_TRUE(vis->HitTest(Vec2(0.495f, 0.45f)));
  EXPECT_TRUE(o->HitTest(Vec2(0.495f, 0.45f)));
  EXPECT_FALSE(vis->HitTest(Vec2(0.52f, 0.45f)));  // beside the bone
  EXPECT_FALSE(o->HitTest(Vec2(0.52f, 0.45f)));
  EXPECT_FALSE(vis->HitTest(Vec2(0.495f, 0.3f)));  // above the bone
}

TEST_F(VisualTest, ItemVisualBindsARoomItemOrMakesOne) {
  FakeRooms rooms;
  FakeRooms::Item* existing = rooms.Add("vase");
  {
    auto* o = AddObject<PuzPickupObject>(Vec2(0.5f, 0.5f));
    o->SetVisual("item");
    auto* vis = dynamic_cast<PuzItemVisual*>(o->GetVisual());
    ASSERT_NE(vis, nullptr);
    o->SetStateImage(0, "vase");
    EXPECT_EQ(vis->GetItem(), existing);
    EXPECT_FALSE(vis->OwnsItem());
    EXPECT_EQ(vis->GetSavedSortKey(), 5);
    o->SetStateImage(1, "vase_lit");
    vis->SetState(1);
    EXPECT_EQ(existing->sortKey, 0);
    EXPECT_EQ(existing->customData, "vase_lit");
    vis->SetState(3);
    EXPECT_EQ(existing->sortKey, 5);
    EXPECT_EQ(existing->customData, "");
    EXPECT_FLOAT_EQ(o->GetSize().x, 0.2f);
    o->angle.SetAngle(30.0f);
    o->SetPosition(Vec2(0.6f, 0.6f));
    puzzle_.Tick(0.0f);
    EXPECT_FLOAT_EQ(existing->rotation, 30.0f);
    EXPECT_GE(existing->records, 1);
    EXPECT_FLOAT_EQ(existing->position.x, 0.5f);
    EXPECT_TRUE(o->HitTest(Vec2(0.6f, 0.6f)));
    puzzle_.Clear();
  }
  EXPECT_EQ(rooms.deleted, 0);  // the room's own item stays
  EXPECT_NE(rooms.Get("vase"), nullptr);

  auto* o = AddObject<PuzPickupObject>(Vec2(0.5f, 0.5f));
  o->SetVisual("item");
  auto* vis = static_cast<PuzItemVisual*>(o->GetVisual());
  o->SetStateImage(0, "lamp");
  ASSERT_NE(rooms.Get("lamp"), nullptr);
  EXPECT_TRUE(vis->OwnsItem());
  EXPECT_EQ(rooms.Get("lamp")->sortKey, 1);
  EXPECT_FLOAT_EQ(rooms.Get("lamp")->position.x, 0.4f);
  vis->SetState(1);
  EXPECT_EQ(rooms.Get("lamp")->sortKey, 0);
  vis->SetState(2);
  EXPECT_EQ(rooms.Get("lamp")->sortKey, 1);
  // Another name: the made item goes, the new one is made.
  vis->SetItem("chair");
  EXPECT_EQ(rooms.Get("lamp"), nullptr);
  EXPECT_EQ(rooms.deleted, 1);
  // The room deletes it: the visual drops it without touching it.
  rooms.Kill("chair");
  EXPECT_EQ(vis->GetItem(), nullptr);
  puzzle_.Tick(0.0f);
  EXPECT_FALSE(o->HitTest(Vec2(0.5f, 0.5f)));
  vis->SetItem("unmakeable");
  EXPECT_EQ(vis->GetItem(), nullptr);
  vis->SetItem("stool");
  puzzle_.Clear();
  EXPECT_EQ(rooms.Get("stool"), nullptr);  // made by the visual: deleted with it
  EXPECT_EQ(rooms.deleted, 2);

  rooms.hasRoom = false;
  auto* lone = AddObject<PuzPickupObject>(Vec2(0.5f, 0.5f));
  lone->SetVisual("item");
  lone->SetStateImage(0, "bench");
  EXPECT_EQ(rooms.Get("bench"), nullptr);
}

}  // namespace
}  // namespace puzzle_test
