// The room pool's reuse, reference counts and current room, and the item list's deferred and
// nested walks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/room/hom_room_pool.h"
#include "room_fixture.h"

namespace {

using item_test::TestItem;
using room_test::RoomTest;

// Shared callback for pool events: each registration passes a different int counter as user data.
void CountRoomEvent(hom::HOMRoom*, void* user) {
  ++*static_cast<int*>(user);
}

TEST_F(RoomTest, PoolReusesFreedRoomsAndCountsReferences) {
  Rooms("{Name = 'a', File = 'rooms/a.lua'}");
  dir_.Write("rooms/a.lua", "Layers = {{Name = 'cup'}}");
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  int allocated = 0;
  int loaded = 0;
  int freed = 0;
  // Registrations are keyed by this and removed at the end. The counters live on this test's
  // stack, while the pool outlives the test.
  pool.Allocated.Register(this, &CountRoomEvent, &allocated);
  pool.Loaded.Register(this, &CountRoomEvent, &loaded);
  pool.AddListener(this, &CountRoomEvent, &freed);

  hom::HOMRoom* room = pool.Allocate(nullptr);
  ASSERT_TRUE(room->Load("a"));
  EXPECT_EQ(allocated, 1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(pool.FindRoomByName("a"), room);
  EXPECT_TRUE(pool.HasRoomNamed("a"));
  EXPECT_EQ(pool.FindRoomByName(""), nullptr);

  // Two users: only the second release unloads.
  EXPECT_EQ(pool.AddRef(room), 2);
  pool.Free(room);
  EXPECT_EQ(pool.GetRefCount(room), 1);
  EXPECT_EQ(room->Items.Size(), 1u);
  EXPECT_EQ(freed, 0);
  pool.Free(room);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(pool.GetRefCount(room), 0);
  EXPECT_FALSE(pool.HasRoom(room));
  EXPECT_EQ(room->Items.Size(), 0u);
  EXPECT_EQ(pool.GetFreeRooms().size(), 1u);
  // A freed room cannot be re-referenced: AddRef returns 0 and does not revive it.
  EXPECT_EQ(pool.AddRef(room), 0);

  // The freed object comes back, not a new one.
  EXPECT_EQ(pool.Allocate(nullptr), room);
  EXPECT_TRUE(pool.GetFreeRooms().empty());
  pool.Free(room);
  // The test expects Free(nullptr) to return normally with no effect.
  pool.Free(nullptr);

  pool.Allocated.Unregister(this);
  pool.Loaded.Unregister(this);
  pool.RemoveListener(this);
}

TEST_F(RoomTest, CurrentRoomIsTheNewestUnlessOwnersAreTracked) {
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  int owner1 = 0;
  int owner2 = 0;
  hom::HOMRoom* first = pool.Allocate(&owner1);
  hom::HOMRoom* second = pool.Allocate(&owner2);
  // Without owner tracking, CurrentRoom ignores the owner and returns the newest allocation.
  EXPECT_EQ(pool.CurrentRoom(&owner1), second);
  pool.TrackOwners = true;
  EXPECT_EQ(pool.CurrentRoom(&owner1), first);
  // With tracking on, a null owner finds nothing until a default owner stands in for it.
  EXPECT_EQ(pool.CurrentRoom(nullptr), nullptr);
  hom::HOMRoomPool::SetDefaultOwner(&owner2);
  EXPECT_EQ(pool.CurrentRoom(nullptr), second);

  // owner1 still holds 'first', so the check logs the unreleased room with the state name.
  pool.CheckOwnerReleased(&owner1, "teststate");
  EXPECT_TRUE(Logged("Found allocated room not deallocated before destroying state teststate !!!"));
  pool.Free(second);
  EXPECT_EQ(pool.CurrentRoom(&owner2), nullptr);
  pool.Free(first);
  EXPECT_EQ(pool.CurrentRoom(&owner1), nullptr);
}

// Both rooms get a stack RoomInfo so Update can run. It is set back to null before Free, since
// info dies with the test.
TEST_F(RoomTest, IdleRoomsGetOneUpdateWithTimeZero) {
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  hom::RoomInfo info;
  hom::HOMRoom* idle = pool.Allocate(nullptr);
  hom::HOMRoom* current = pool.Allocate(nullptr);
  idle->Info = &info;
  current->Info = &info;
  auto* cup = new TestItem(idle);
  cup->Init("cup", "", 0, 0, 1024, 768, 0, "");
  idle->Items.AddToItemList(cup);
  idle->HoveredItem = cup;
  // Hover flags are cleared before the frame. Only 'current' is updated with time, so
  // UpdateIdleRooms then updates 'idle'.
  pool.ResetHoverFlags(nullptr);
  current->Update(0.1f);
  pool.UpdateIdleRooms(nullptr);
  EXPECT_TRUE(idle->HoverDone);
  EXPECT_EQ(idle->HoveredItem, nullptr);  // a time-0 update does not hover
  idle->Info = nullptr;
  current->Info = nullptr;
  pool.Free(current);
  pool.Free(idle);
}

// A room that was never allocated from the pool is deleted together with its items, so the
// registry no longer knows the item.
TEST_F(RoomTest, FreeingARoomThePoolDoesNotKnowDeletesIt) {
  auto* stray = new hom::HOMRoom();
  auto* item = new TestItem(stray);
  stray->Items.AddToItemList(item);
  hom::HOMRoomPool::Instance().Free(stray);
  EXPECT_FALSE(hom::HOMItemRegistry::Instance().IsLive(item));
}

// Additions and removals made during a walk are queued. They are applied only when the outermost
// EndIteration balances the first BeginIteration.
TEST_F(RoomTest, NestedWalksApplyChangesWhenTheOutermostEnds) {
  hom::HOMRoom room;
  hom::HOMItemList& list = room.Items;
  auto* a = new TestItem(&room);
  auto* b = new TestItem(&room);
  list.AddToItemList(a);
  list.AddToItemList(b);
  list.BeginIteration();
  list.BeginIteration();  // an item draws the room from its update
  auto* c = new TestItem(&room);
  list.AddToItemList(c);
  EXPECT_TRUE(list.Remove(a, true));
  // The inner end leaves the list as it was, because one walk is still open.
  list.EndIteration();
  EXPECT_EQ(list.Items(), (std::vector<hom::HOMItem*>{a, b}));
  EXPECT_TRUE(list.IsIterating());
  list.EndIteration();
  EXPECT_EQ(list.Items(), (std::vector<hom::HOMItem*>{b, c}));
  EXPECT_FALSE(list.IsIterating());
  list.EndIteration();  // unbalanced: nothing

  // Added and taken back within one walk: never reaches the list.
  list.BeginIteration();
  auto* d = new TestItem(&room);
  list.AddToItemList(d);
  EXPECT_TRUE(list.Remove(d, true));
  list.EndIteration();
  EXPECT_EQ(list.Items(), (std::vector<hom::HOMItem*>{b, c}));
  // 'a' was already removed, so removing it again reports false. A null item reports false too.
  EXPECT_FALSE(list.Remove(a, true));
  EXPECT_FALSE(list.Remove(nullptr, true));
}

TEST_F(RoomTest, PointSearchesAndDeletedItemsMoveAside) {
  hom::HOMRoom room;
  auto* back = new TestItem(&room);
  back->Init("back", "", 0, 0, 1024, 768, 5, "");
  auto* cup = new TestItem(&room);
  cup->Init("cup", "", 0, 0, 100, 100, 0, "");
  room.Items.AddToItemList(back);
  room.Items.AddToItemList(cup);
  // (0.05, 0.05) is about (51, 38) in screen pixels, which lies inside both the 100x100 cup and
  // the full-screen back.
  const Vec2 p(0.05f, 0.05f);
  // With -1 the search returns cup; with 1 it returns back, the item given 5 as its seventh Init
  // argument.
  EXPECT_EQ(room.Items.FindAtPoint(p, -1), cup);
  EXPECT_EQ(room.Items.FindAtPoint(p, 1), back);
  back->SetItemClass(hom::kItemClassBGScene);
  // The class filter skips cup once back is the only item of class BGScene.
  EXPECT_EQ(room.Items.FindAt(p, hom::kItemClassBGScene, -1), back);
  EXPECT_EQ(room.Items.FindAt(p, hom::kItemClassScenery, -1), cup);
  room.Items.SetEnabled(false);
  // A disabled list finds nothing at any point.
  EXPECT_EQ(room.Items.FindAtPoint(p, -1), nullptr);
  room.Items.SetEnabled(true);
  // The name lookup ignores case.
  EXPECT_EQ(room.FindItem("CUP"), cup);

  cup->SetKilledFlag(true);
  room.Items.MoveDeletedTo(room.SetAside);
  EXPECT_EQ(room.Items.Items(), std::vector<hom::HOMItem*>{back});
  EXPECT_EQ(room.SetAside.Items(), std::vector<hom::HOMItem*>{cup});
  // MoveAllTo appends the set-aside items after the existing ones.
  room.SetAside.MoveAllTo(room.Items, true);
  EXPECT_EQ(room.Items.Items(), (std::vector<hom::HOMItem*>{back, cup}));
  EXPECT_EQ(room.SetAside.Size(), 0u);
}

TEST_F(RoomTest, CurrentRoomLocationNamesTheTopRoomOrTheOneBelowIt) {
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  // With no allocated rooms, the location is an empty string.
  EXPECT_EQ(hom::CurrentRoomLocation(false), "");
  hom::HOMRoom* lower = pool.Allocate(nullptr);
  lower->Name = "lower";
  hom::HOMRoom* upper = pool.Allocate(nullptr);
  upper->Name = "upper";
  upper->SetSubRoom(lower);
  EXPECT_EQ(hom::CurrentRoomLocation(false), "upper");
  // Passing true names the sub room of the newest room instead of the room itself.
  EXPECT_EQ(hom::CurrentRoomLocation(true), "lower");
  pool.Free(upper);
  // Freeing the upper room also clears the lower room's link back to it.
  EXPECT_EQ(lower->OverRoom, nullptr);
  pool.Free(lower);
}

}  // namespace
