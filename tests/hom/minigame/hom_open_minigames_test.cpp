// The list of open minigames and its event lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data_minigames.h"
#include "hom/room/hom_item_transition.h"
#include "hom_minigame_fixture.h"

namespace {

using minigame_test::FakeMinigame;
using minigame_test::MinigameTest;

TEST_F(MinigameTest, ListOrderTopNextPreviousAndSearches) {
  hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  EXPECT_EQ(open.Top(), nullptr);
  auto a = std::make_unique<FakeMinigame>(parent_);
  EXPECT_EQ(open.Next(a.get()), nullptr);
  EXPECT_EQ(open.Previous(a.get()), nullptr);
  hom::HOMRoom* other = hom::HOMRoomPool::Instance().Allocate(nullptr);
  auto b = std::make_unique<FakeMinigame>(other);
  auto c = std::make_unique<FakeMinigame>(parent_);
  a->familyCode = hom::kFamilyHiddenObject;
  c->familyCode = hom::kFamilyHiddenObject;
  EXPECT_EQ(open.Top(), c.get());
  EXPECT_EQ(open.Next(a.get()), b.get());
  EXPECT_EQ(open.Next(c.get()), nullptr);
  EXPECT_EQ(open.Previous(c.get()), b.get());
  EXPECT_EQ(open.Previous(a.get()), nullptr);
  EXPECT_EQ(open.FindByKind(1, -1, nullptr), c.get());
  EXPECT_EQ(open.FindByKind(1, 1, nullptr), a.get());
  EXPECT_EQ(open.FindByKind(1, -1, c.get()), a.get());
  EXPECT_EQ(open.FindByKind(-1, -1, nullptr), c.get());
  EXPECT_EQ(open.FindByKind(-1, 1, nullptr), a.get());
  EXPECT_EQ(open.FindByKind(2, -1, nullptr), nullptr);
  EXPECT_EQ(open.FindByRoom(other, -1, nullptr), b.get());
  EXPECT_EQ(open.FindByRoom(parent_, 1, a.get()), c.get());
  c.reset();
  b.reset();
  a.reset();
  hom::HOMRoomPool::Instance().Free(other);
}

// Three minigames are stacked in one room, and only destroying the top one raises onResumed, with
// the one left on top and the one destroyed. Every destruction raises onClosed.
TEST_F(MinigameTest, DestroyingTheTopResumesTheOneBelowAndOthersResumeNobody) {
  hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  std::vector<std::pair<void*, void*>> resumed;
  // onResumed listeners take two pointers and a user value. The test passes the address of its
  // vector as that user value, because the lambda captures nothing and has to work as a plain
  // function pointer.
  open.onResumed.RegisterItem(
      1,
      [](void* first, void* second, uint64_t, uintptr_t user) {
        // Each pair records the minigame that was resumed first and the minigame whose closing
        // caused it second.
        reinterpret_cast<std::vector<std::pair<void*, void*>>*>(user)->emplace_back(first, second);
      },
      reinterpret_cast<uintptr_t>(&resumed));
  int closed = 0;
  // Key 1 on onClosed counts every closing, top or not.
  open.onClosed.AddListener(
      1, [](void*, uint64_t, uintptr_t user) { ++*reinterpret_cast<int*>(user); },
      reinterpret_cast<uintptr_t>(&closed));
  auto low = std::make_unique<FakeMinigame>(parent_);
  auto middle = std::make_unique<FakeMinigame>(parent_);
  auto top = std::make_unique<FakeMinigame>(parent_);
  // The count is taken after all three are open, so any later rise can only come from the resume.
  const int setupsBefore = low->setups;
  middle.reset();  // not the top
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(resumed.empty());
  // The raw pointer is kept because after reset the unique_ptr no longer gives the address the
  // event reports.
  FakeMinigame* topPointer = top.get();
  top.reset();
  EXPECT_EQ(closed, 2);
  // Exactly one resume: low, now on top, resumed by the minigame that was destroyed.
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_EQ(resumed[0].first, low.get());
  EXPECT_EQ(resumed[0].second, topPointer);
  EXPECT_EQ(low->resumedBy, topPointer);
  EXPECT_EQ(low->setups, setupsBefore + 1);  // OnResumed sets the items up again
  // Once top is gone and middle was removed earlier, low heads the list.
  EXPECT_EQ(open.Top(), low.get());
}

// Keeps the event next to the call log so that captureless listeners can reach both through the
// user value.
struct EventProbe {
  hom::HOMMinigameEvent* event = nullptr;
  std::vector<std::string> calls;
};

// Records tag, key and the first pointer as a number. Tag "a", key 1 and first pointer 1 give
// "a1:1".
void ProbeListener(const char* tag, void* first, uint64_t key, uintptr_t user) {
  auto* probe = reinterpret_cast<EventProbe*>(user);
  probe->calls.push_back(std::string(tag) + std::to_string(key) + ":" +
                         std::to_string(reinterpret_cast<uintptr_t>(first)));
}

// During a pass, listeners added then only run from the next Fire on. A listener removed during
// the pass does not run even if its turn comes later in that same pass.
TEST(MinigameEventTest, ChangesDuringAPassWaitAndRemovedListenersAreNotCalledAgain) {
  hom::HOMMinigameEvent event;
  EventProbe probe;
  probe.event = &event;
  const uintptr_t user = reinterpret_cast<uintptr_t>(&probe);
  // Key 1 adds key 5 and removes key 9 during the pass; key 9 would come later.
  event.AddListener(
      1,
      [](void* first, uint64_t key, uintptr_t u) {
        // This listener runs on every Fire. On the second pass it re-adds key 5 and removes key 9
        // again, which is why the size check below matters.
        ProbeListener("a", first, key, u);
        auto* p = reinterpret_cast<EventProbe*>(u);
        p->event->AddListener(
            5, [](void* f, uint64_t k, uintptr_t uu) { ProbeListener("n", f, k, uu); }, u);
        p->event->RemoveListener(9);
      },
      user);
  event.AddListener(
      9, [](void* first, uint64_t key, uintptr_t u) { ProbeListener("x", first, key, u); }, user);
  // Pass one calls only key 1. Key 5 waits, and key 9 was removed before its turn.
  event.Fire(reinterpret_cast<void*>(1), nullptr);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"a1:1"}));
  probe.calls.clear();
  // Pass two calls key 1 and then the key 5 queued during pass one, both with first pointer 2.
  event.Fire(reinterpret_cast<void*>(2), nullptr);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"a1:2", "n5:2"}));
  EXPECT_FALSE(event.Contains(9));
  // An existing key is replaced, not doubled.
  event.AddListener(
      5, [](void* first, uint64_t key, uintptr_t u) { ProbeListener("r", first, key, u); }, user);
  // Keys 1 and 5 remain. Adding 5 twice more, once here and once on the second pass, never made a
  // third entry.
  EXPECT_EQ(event.Size(), 2u);
}

// Listeners added inside a nested Fire wait for the outer pass as well, not only the inner one.
TEST(MinigameEventTest, NestedFiresApplyChangesAfterTheOutermostPass) {
  hom::HOMMinigameEvent event;
  EventProbe probe;
  probe.event = &event;
  const uintptr_t user = reinterpret_cast<uintptr_t>(&probe);
  event.AddListener(
      2,
      [](void* first, uint64_t key, uintptr_t u) {
        ProbeListener("o", first, key, u);
        auto* p = reinterpret_cast<EventProbe*>(u);
        // Only the outer call, fired with first pointer 1, adds and re-fires. The nested call with
        // 2 returns here, so the recursion stops after one level.
        if (reinterpret_cast<uintptr_t>(first) != 1) return;
        p->event->AddListener(
            3, [](void* f, uint64_t k, uintptr_t uu) { ProbeListener("q", f, k, uu); }, u);
        // The nested pass calls key 2 again, and that call records "o2:2" before the outer call
        // finishes.
        p->event->Fire(reinterpret_cast<void*>(2), nullptr);  // nested
      },
      user);
  event.Fire(reinterpret_cast<void*>(1), nullptr);
  // The nested pass did not see the queued listener either.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"o2:1", "o2:2"}));
  // After the outermost pass ends, the queued key 3 is in the list.
  EXPECT_TRUE(event.Contains(3));
  // A clear during a pass empties the list once the pass ends.
  event.AddListener(
      1, [](void*, uint64_t, uintptr_t u) { reinterpret_cast<EventProbe*>(u)->event->Clear(); },
      user);
  probe.calls.clear();
  // Key 1 runs first and clears the list. Keys 2 and 3 do not run in this pass, so nothing is
  // recorded.
  event.Fire(reinterpret_cast<void*>(4), nullptr);
  EXPECT_TRUE(probe.calls.empty());
  EXPECT_EQ(event.Size(), 0u);
}

// The registry looks up type names without regard to case. Add with a false last argument keeps an
// existing creator and with true replaces it. An empty name is neither added nor found.
TEST_F(MinigameTest, TypeRegistryMatchesWithoutCaseAndKeepsOrReplaces) {
  Minigames("{ Name = 'g', Type = 'fake' }");
  hom::HOMMinigameTypeRegistry& registry = hom::HOMMinigameTypeRegistry::Instance();
  const hom::MinigameInfo* record = hom::MinigameData::Instance().Find("g");
  hom::HOMMinigameHolder holder(parent_);
  // "FAKE" reaches the creator registered for the lower-case kind, which shows that lookup ignores
  // case.
  std::unique_ptr<hom::HOMMinigameBase> made(registry.Create("FAKE", record, parent_, &holder));
  ASSERT_NE(made, nullptr);
  // static_cast is valid only because the kind created here is FakeMinigame.
  auto* fake = static_cast<FakeMinigame*>(made.get());
  EXPECT_EQ(fake->holderAtLoad, &holder);  // the holder is set before LoadData
  // Create stores the record it was given as the minigame's data.
  EXPECT_EQ(made->data, record);
  made.reset();

  // The counter is static because the creator lambda has to be captureless to be passed as a
  // function pointer.
  static int other;
  // It is reset here since a static keeps its value across repeated runs of the test.
  other = 0;
  auto otherCreator = [](hom::HOMRoom* room) -> hom::HOMMinigameBase* {
    ++other;
    return new FakeMinigame(room);
  };
  // Without replace the existing creator stays, so otherCreator is not called.
  registry.Add("Fake", otherCreator, false);
  made.reset(registry.Create("fake", record, parent_, &holder));
  EXPECT_EQ(other, 0);
  // With replace the next Create goes through otherCreator, and the counter becomes 1.
  registry.Add("Fake", otherCreator, true);
  made.reset(registry.Create("fake", record, parent_, &holder));
  EXPECT_EQ(other, 1);
  made.reset();
  const size_t count = registry.Count();
  // An empty name is refused, so the count does not change.
  registry.Add("", otherCreator, true);
  EXPECT_EQ(registry.Count(), count);
  EXPECT_EQ(registry.Create("", record, parent_, &holder), nullptr);
  EXPECT_EQ(registry.Create("nothing", record, parent_, &holder), nullptr);
  EXPECT_TRUE(registry.Has("CloseUp"));
}

// A Type no class is registered for is told when the table is checked at start-up, not
// first when the minigame is opened.
TEST_F(MinigameTest, UnknownTypesOfTheTableAreCounted) {
  // Four records are checked: 'fake' and 'CloseUp' are registered kinds, while 'no_such_kind' and
  // 'ho_nromal' are not.
  Minigames("{ Name = 'g', Type = 'fake' }, { Name = 'c', Type = 'CloseUp' }, "
            "{ Name = 'x', Type = 'no_such_kind' }, { Name = 'y', Type = 'ho_nromal' }");
  // The return value is the number of records whose Type has no registered creator, here two.
  EXPECT_EQ(hom::ReportUnknownMinigameTypes(), 2);
}

// FindByRoom returns the next open minigame of a room after a given one. With none open it returns
// nullptr.
TEST_F(MinigameTest, RoomsFindTheirMinigamesAndTheHooksOpenThem) {
  hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  EXPECT_EQ(open.FindByRoom(parent_, -1, nullptr), nullptr);
  auto game = std::make_unique<FakeMinigame>(parent_);
  EXPECT_EQ(open.FindByRoom(parent_, -1, nullptr), game.get());
  // Passing the only match as the starting point leaves nothing after it.
  EXPECT_EQ(open.FindByRoom(parent_, -1, game.get()), nullptr);
  // The action registry opens minigames once the hooks are installed.
  hom::InstallMinigameHooks();
  EXPECT_TRUE(hom::HOMActionRegistry::Instance().IsRegistered("START_MINIGAME"));
}

}  // namespace
