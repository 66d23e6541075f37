// Items recording their changes in the item-state store and applying them when initialised.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/item_fixture.h"

namespace {

using item_test::TestItem;

// Counts the writes of the save file.
class CountingStore : public hom::HOMGameRMS {
 public:
  // Counts each call and reports success, so a test sees how many times a move would have written
  // the save file without any file being written.
  bool Save() override {
    ++saves;
    return true;
  }
  // Number of Save calls on this instance; each loop round of the save-level test makes a fresh
  // object, so the count starts at zero per case.
  int saves = 0;
};

// Items made in room_ are keyed by room and item name, for example "box" in "hall" is found as
// "hall_box"; items with no usable room fall back to their bare name.
class ItemStoreTest : public item_test::ItemTest {
 protected:
  ItemStoreTest() {
    Items("");
    info_.Name = "hall";
    // The room must point at info_ for its name to count: the first test shows that a room without
    // this record is treated as no room, giving the room text "UNKNOWN_ROOM". Pointing at info_
    // also lets a test flip info_.Localized after items exist.
    room_.Info = &info_;
    room_.Name = "hall";
  }

  // The one current store shared by every item; records left by one item are read back when
  // another item of the same name is made, which the tests use to see what Init applies.
  hom::HOMItemStateStore& Store() { return hom::HOMItemStateStore::Current(); }

  hom::RoomInfo info_;
  hom::HOMRoom room_;
};

TEST_F(ItemStoreTest, AnItemWithoutRoomRecordIsKeyedByItsName) {
  auto item = Make("lamp", nullptr);
  item->SetPosition(Vec2(0.25f, 0.5f), true);
  // Found under "lamp" alone: without a room there is no "hall_" prefix.
  const hom::ItemStateRecord* r = Store().Find("lamp");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->room, "UNKNOWN_ROOM");
  EXPECT_FLOAT_EQ(r->x, 0.25f);

  hom::HOMRoom bare;  // a room without a record counts as none
  auto other = Make("vase", &bare);
  other->SetRotation(10.0f);
  ASSERT_NE(Store().Find("vase"), nullptr);
  EXPECT_EQ(Store().Find("vase")->room, "UNKNOWN_ROOM");
}

// Both names lower-case to the same key "hall_lamp", so there is one record and the later write
// wins: rotation 10 from a, then 20 from b, leaves 20.
TEST_F(ItemStoreTest, NamesDifferingInCaseShareOneRecord) {
  auto a = Make("Lamp", &room_);
  auto b = Make("LAMP", &room_);
  a->SetRotation(10.0f);
  b->SetRotation(20.0f);
  EXPECT_EQ(Store().Size(), 1u);
  EXPECT_FLOAT_EQ(Store().Find("hall_lamp")->rotation, 20.0f);
}

TEST_F(ItemStoreTest, RecordCopiesTheItemAndInitAppliesIt) {
  auto item = Make("box", &room_, 0, 0, 100, 100);
  item->SetHintFlag(true);
  item->SetGlowOnHover(true);
  item->SetCursorName("grab");
  item->SetVisible(false);
  item->SetPosition(Vec2(0.5f, 0.25f), true);
  item->SetRotation(33.0f);
  const hom::ItemStateRecord* r = Store().Find("hall_box");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->room, "hall");
  EXPECT_EQ(r->cursor, "grab");
  EXPECT_EQ(r->state, "");
  // The six stored flags are compared one index at a time; the streamed index names the one that
  // differs.
  const bool want[6] = {true, false, true, false, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r->flags[i], want[i]) << i;

  // A second item of the same name and room reads the record during Init, so it starts with the
  // first item's hidden state, hint, glow, cursor, position and rotation.
  auto again = Make("box", &room_, 0, 0, 100, 100);
  EXPECT_FALSE(again->IsVisible());
  EXPECT_TRUE(again->IsHint());
  EXPECT_TRUE(again->IsGlowOnHover());
  EXPECT_EQ(again->GetCursorName(), "grab");
  EXPECT_FLOAT_EQ(again->GetPosition(true).x, 0.5f);
  EXPECT_FLOAT_EQ(again->GetRotation(), 33.0f);
}

TEST_F(ItemStoreTest, ALocalizedRoomKeepsItsLaidOutRectangles) {
  auto item = Make("sign", &room_, 0, 0, 100, 100);
  const Vec2 start = item->GetStartPosition();
  item->SetPosition(Vec2(0.5f, 0.5f), true);
  // Localized is set only after the record holds the moved place. The re-made item still gets its
  // laid-out start, not the recorded 0.5.
  info_.Localized = true;
  auto again = Make("sign", &room_, 0, 0, 100, 100);
  EXPECT_FLOAT_EQ(again->GetPosition(true).x, start.x);
  EXPECT_FLOAT_EQ(again->GetPosition(true).y, start.y);
}

TEST_F(ItemStoreTest, PersistenceFlags) {
  auto item = Make("box", &room_, 0, 0, 100, 100);
  item->SetPosition(Vec2(0.5f, 0.5f), true);
  // Restore clear: the laid-out place stays although a record exists.
  auto kept = std::make_unique<TestItem>(&room_);
  // This must be set before Init, because Init is where a record is applied. With it clear, x
  // stays at the laid-out 0 although "hall_box" holds 0.5.
  kept->SetRestoreChanges(false);
  kept->Init("box", "", 0, 0, 100, 100, 0, "");
  EXPECT_FLOAT_EQ(kept->GetPosition(true).x, 0.0f);
  // Record clear: no record is made or changed.
  auto quiet = Make("chest", &room_);
  quiet->SetRecordChanges(false);
  quiet->SetPosition(Vec2(0.5f, 0.5f), true);
  // A direct UpdateFlags call with every field given is also ignored for an item that does not
  // record, so no "hall_chest" record appears.
  hom::HOMItemStateStore::Current().UpdateFlags(*quiet, 0, 0, 0, 0, 0, 0, "x");
  EXPECT_EQ(Store().Find("hall_chest"), nullptr);
  // kept shares the "hall_box" key with item. With recording off, its turn to 90 leaves the record
  // at the rotation 0 that item's move stored.
  kept->SetRecordChanges(false);
  kept->SetRotation(90.0f);
  EXPECT_FLOAT_EQ(Store().Find("hall_box")->rotation, 0.0f);
}

TEST_F(ItemStoreTest, SaveLevelDecidesWhetherAMoveWritesTheSaveFile) {
  struct Case {
    int level;
    int saves;
  };
  // Level 4 makes no save and level 5 makes one. Both still update the record, so the level only
  // decides whether the save file is written.
  for (const Case c : {Case{4, 0}, Case{5, 1}}) {
    SCOPED_TRACE(c.level);
    CountingStore rms;
    // The counting store receives the Save call. It is unset before rms leaves scope at the end of
    // the round, and SaveLevel goes back to 1 so later tests and the next round start alike.
    GameRMS::SetInstance(&rms);
    auto item = Make("box", &room_);
    // Raised only after Make, so the expected count comes from the SetPosition call alone.
    hom::SaveLevel = c.level;
    item->SetPosition(Vec2(0.125f, 0.0f), true);
    EXPECT_NE(Store().Find("hall_box"), nullptr);
    EXPECT_EQ(rms.saves, c.saves);
    GameRMS::SetInstance(nullptr);
    hom::SaveLevel = 1;
  }
}

TEST_F(ItemStoreTest, UpdateFlagsChangesSingleFields) {
  auto item = Make("box", &room_);
  hom::HOMItemStateStore& store = Store();
  // Without a record the whole item is recorded.
  store.UpdateFlags(*item, 0, -1, -1, -1, -1, -1, "");
  ASSERT_NE(store.Find("hall_box"), nullptr);
  EXPECT_TRUE(store.Find("hall_box")->flags[0]);
  item->SetCursorName("hand");
  // Worked through: 0 clears flags[0]; -1 keeps flags[1] true and flags[4] false; 1 sets flags[2];
  // 5 also counts as set for flags[3]; 0 clears flags[5]. The cursor text is empty, so "hand" is
  // not copied.
  store.UpdateFlags(*item, 0, -1, 1, 5, -1, 0, "");
  const hom::ItemStateRecord* r = store.Find("hall_box");
  const bool want[6] = {false, true, true, true, false, false};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r->flags[i], want[i]) << i;
  EXPECT_EQ(r->cursor, "");  // an empty text keeps the cursor
  // A non-empty text replaces the cursor. r still points at the same record after the update.
  store.UpdateFlags(*item, -1, -1, -1, -1, -1, -1, "look");
  EXPECT_EQ(r->cursor, "look");
}

TEST_F(ItemStoreTest, ForgetAndForgetRoom) {
  auto a = Make("a", &room_);
  auto b = Make("b", &room_);
  auto loose = Make("c", nullptr);
  a->SetRotation(1.0f);
  b->SetRotation(1.0f);
  loose->SetRotation(1.0f);
  hom::HOMItemStateStore& store = Store();
  store.Forget(*a);
  EXPECT_EQ(store.Find("hall_a"), nullptr);
  // An empty room name matches no record, so b and c remain.
  store.ForgetRoom("");
  EXPECT_EQ(store.Size(), 2u);
  // The room name matches regardless of case. Only c stays, since it is stored under its bare name
  // with no room.
  store.ForgetRoom("HALL");
  EXPECT_EQ(store.Size(), 1u);
  EXPECT_NE(store.Find("c"), nullptr);
}

TEST_F(ItemStoreTest, ModesLimitRecordingAndApplying) {
  auto item = Make("box", &room_);
  item->SetRotation(15.0f);
  hom::HOMItemStateStore& store = Store();
  store.mode = 1;  // applied, not recorded
  item->SetRotation(25.0f);
  EXPECT_FLOAT_EQ(store.Find("hall_box")->rotation, 15.0f);
  // In mode 1 the record keeps 15 although the item turned to 25, and a new item still has 15
  // applied.
  EXPECT_FLOAT_EQ(Make("box", &room_)->GetRotation(), 15.0f);
  store.mode = 2;  // neither
  // In mode 2 the record is neither written nor applied, so a new item keeps its laid-out rotation
  // of 0.
  EXPECT_FLOAT_EQ(Make("box", &room_)->GetRotation(), 0.0f);
}

}  // namespace
