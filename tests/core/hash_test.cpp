/*
 * Exercises the name hashing functions and the containers, factories, events and delegates built
 * on them, checking known hash values, destruction counts and recorded callback calls. Counted
 * objects bump a shared counter when deleted, so each container test can tell whether the
 * container, the caller or a temporary owned a value at each step. The event tests register
 * callbacks that change or clear the event while it is firing, then check what ran in that pass
 * and what the listener set holds afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/delegate.h"
#include "core/hash.h"
#include "core/named_set.h"
#include "core/notify_event.h"

// Folding only changes lowercase letters: "abc" folded hashes like "ABC" unfolded, and HashBytes
// agrees with unfolded HashName on plain ASCII.
TEST(HashTest, KnownValues) {
  EXPECT_EQ(HashName(""), 17u);
  EXPECT_EQ(HashName("", true), 17u);
  EXPECT_EQ(HashName("abc"), 0x2655C4D3u);
  EXPECT_EQ(HashName("abc", true), 0x3637BCF3u);
  EXPECT_EQ(HashName("ABC"), 0x3637BCF3u);
  EXPECT_EQ(HashName("ABC", true), 0x3637BCF3u);
  EXPECT_EQ(HashBytes("abc", 3), 0x2655C4D3u);
}

// A byte above 0x7F gives different results from HashName and HashBytes, while folding leaves it
// alone.
TEST(HashTest, HighBytesAreSignWidenedForNamesOnly) {
  const char e9[] = {static_cast<char>(0xE9), 0};
  EXPECT_EQ(HashName(e9), 0xFFEEFBC6u);
  EXPECT_EQ(HashName(e9, true), 0xFFEEFBC6u);  // only a..z fold
  EXPECT_EQ(HashBytes(e9, 1), 0x001104C6u);
}

// HashName stops at the first zero byte even when given a std::string of length 5, while HashBytes
// covers every byte it is told to.
TEST(HashTest, NameStopsAtZeroBytesDoNot) {
  const char withZero[] = {'a', 'b', 'c', 0, 'd'};
  EXPECT_EQ(HashName(std::string(withZero, 5)), HashName("abc"));
  EXPECT_NE(HashBytes(withZero, 5), HashBytes("abc", 3));
}

namespace {

// Increments the caller's counter when destroyed, so a test can see exactly when each object is
// deleted; the destructor is virtual so deleting through a base pointer also counts.
struct Counted {
  explicit Counted(int* d) : deaths(d) {}
  virtual ~Counted() { ++*deaths; }
  int* deaths;
};

}  // namespace

// Names fold case here, so "Door" collides with "DOOR". Add moves from the unique_ptr only when it
// accepts the value. Deaths trace: resetting the refused second gives 1, and leaving the scope
// makes the owning set delete the first, giving 2.
TEST(NamedSetTest, CaseFoldingSetKeepsTheFirstOfEqualNames) {
  int deaths = 0;
  {
    num::NamedSet<Counted*> set;
    auto first = std::make_unique<Counted>(&deaths);
    auto second = std::make_unique<Counted>(&deaths);
    Counted* kept = first.get();
    EXPECT_TRUE(set.Add("DOOR", std::move(first)));
    // The accepted value was moved out of the caller's pointer.
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(set.Add("Door", std::move(second)));
    EXPECT_NE(second, nullptr);  // the refused value stays the caller's
    EXPECT_EQ(set.Find("door"), kept);
    EXPECT_TRUE(set.Contains("dOoR"));
    second.reset();
    EXPECT_EQ(deaths, 1);
  }
  EXPECT_EQ(deaths, 2);  // the owning set deleted the first
}

TEST(NamedSetTest, NonFoldingBorrowingSet) {
  int deaths = 0;
  Counted a(&deaths);
  {
    // Passing false turns off case folding, and kBorrowed means the set never deletes its values.
    num::NamedSet<Counted*, num::Holding::kBorrowed> set(false);
    EXPECT_TRUE(set.Add("Door", &a));
    EXPECT_EQ(set.Find("door"), nullptr);
    EXPECT_EQ(set.Find("Door"), &a);
    // Without folding, "door" is a different name from "Door", so the same pointer can be added
    // twice.
    EXPECT_TRUE(set.Add("door", &a));
    EXPECT_EQ(set.Remove("door"), &a);
    set.Clear();
    EXPECT_EQ(set.Size(), 0u);
  }
  // Nothing was deleted: the set only borrowed a stack object, so Remove and Clear hand pointers
  // back without touching them.
  EXPECT_EQ(deaths, 0);
}

// A stored null counts as absent for Contains and may be overwritten by a later Add. Remove folds
// case ("X" finds "x") and returns ownership as a unique_ptr.
TEST(NamedSetTest, NullValuesCountAsMissingAndRemoveHandsTheValueOver) {
  int deaths = 0;
  num::NamedSet<Counted*> set;
  EXPECT_TRUE(set.Add("x", nullptr));
  EXPECT_FALSE(set.Contains("x"));
  EXPECT_TRUE(set.Add("x", std::make_unique<Counted>(&deaths)));  // a stored null is replaced
  int visits = 0;
  // ForEach passes each value plus the user pointer; only non-null values are counted here.
  set.ForEach([](Counted* c, void* user) { *static_cast<int*>(user) += c ? 1 : 0; }, &visits);
  EXPECT_EQ(visits, 1);
  std::unique_ptr<Counted> taken = set.Remove("X");
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(set.Find("x"), nullptr);
  EXPECT_EQ(set.Remove("x"), nullptr);
  taken.reset();
  EXPECT_EQ(deaths, 1);
  set.Add("y", std::make_unique<Counted>(&deaths));
  set.Remove("y");  // a value nobody keeps is deleted
  EXPECT_EQ(deaths, 2);
}

namespace {

// arg records what the creator was given and kind records which creator ran: 1 for MakeA, 2 for
// MakeB, 3 for MakeSum.
struct Product {
  int arg;
  int kind;
};
std::unique_ptr<Product> MakeA(int arg) { return std::make_unique<Product>(Product{arg, 1}); }
std::unique_ptr<Product> MakeB(int arg) { return std::make_unique<Product>(Product{arg, 2}); }
std::unique_ptr<Product> MakeSum(int a, int b) {
  return std::make_unique<Product>(Product{a + b, 3});
}

}  // namespace

// Factory names fold case, so "Sprite", "sprite" and "SPRITE" all name one creator.
TEST(MetaFactoryTest, RegisterReplaceAndCreate) {
  num::MetaFactory1<Product, int> factory;
  EXPECT_EQ(factory.CreateObject("sprite", 1), nullptr);
  factory.Register("Sprite", MakeA);
  factory.Register("sprite", MakeB);  // existing name without replace: first creator kept
  // MakeA stayed registered, so kind is 1 and the argument 7 is passed through.
  std::unique_ptr<Product> p = factory.CreateObject("SPRITE", 7);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, 1);
  EXPECT_EQ(p->arg, 7);
  factory.Register("sprite", MakeB, true);
  p = factory.CreateObject("sprite", 2);
  EXPECT_EQ(p->kind, 2);
  // A null creator still counts as registered, but creating from it returns null.
  factory.Register("none", nullptr);
  EXPECT_TRUE(factory.IsRegistered("none"));
  EXPECT_EQ(factory.CreateObject("none", 1), nullptr);

  num::MetaFactory2<Product, int, int> two;
  two.Register("sum", MakeSum);
  p = two.Create("sum", 2, 3);
  EXPECT_EQ(p->arg, 5);
  EXPECT_EQ(two.Create("other", 2, 3), nullptr);
}

// Order trace: AddBack b gives [b], AddFront a gives [a, b], AddBefore "b" inserts c to give [a,
// c, b]. Deaths trace: refused again reset makes 1, Remove c makes 2, the detached a reset makes
// 3, and Clear deleting b makes 4.
TEST(NamedListTest, OrderFindFromLastAndOwnership) {
  int deaths = 0;
  num::NamedList<Counted*> list;
  auto a = std::make_unique<Counted>(&deaths);
  Counted* rawA = a.get();
  auto c = std::make_unique<Counted>(&deaths);
  Counted* rawC = c.get();
  auto b = std::make_unique<Counted>(&deaths);
  Counted* rawB = b.get();
  EXPECT_TRUE(list.AddBack("b", std::move(b)));
  EXPECT_TRUE(list.AddFront("a", std::move(a)));
  EXPECT_TRUE(list.AddBefore("b", "c", std::move(c)));
  auto again = std::make_unique<Counted>(&deaths);
  EXPECT_FALSE(list.AddBack("A", std::move(again)));  // same folded name
  EXPECT_NE(again, nullptr);
  again.reset();
  EXPECT_EQ(deaths, 1);
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.At(0), rawA);
  EXPECT_EQ(list.At(1), rawC);
  EXPECT_EQ(list.At(2), rawB);
  EXPECT_EQ(list.Find("C"), rawC);
  EXPECT_TRUE(list.Remove("c"));  // handed back and dropped
  EXPECT_EQ(deaths, 2);
  // Detach hands ownership back without deleting; a second Detach of the same pointer finds
  // nothing.
  std::unique_ptr<Counted> detached = list.Detach(rawA);
  EXPECT_EQ(detached.get(), rawA);
  EXPECT_EQ(list.Detach(rawA), nullptr);
  EXPECT_EQ(deaths, 2);
  detached.reset();
  list.Clear();
  EXPECT_EQ(deaths, 4);
}

// Keys are typed ints, and iteration goes in key order, so key 1 comes first although it was added
// second. The refused duplicate for 3 is destroyed at once, since nobody else holds it.
TEST(NamedTSetTest, TypedKeysInOrder) {
  int deaths = 0;
  {
    num::NamedTSet<int, Counted*> set;
    EXPECT_TRUE(set.Add(3, std::make_unique<Counted>(&deaths)));
    EXPECT_TRUE(set.Add(1, std::make_unique<Counted>(&deaths)));
    EXPECT_FALSE(set.Add(3, std::make_unique<Counted>(&deaths)));  // the refused one goes
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(set.begin()->first, 1);
    EXPECT_EQ(set.Find(2), nullptr);
  }
  EXPECT_EQ(deaths, 3);
}

namespace {

// Holds the call log and the event, so callbacks can change the event they are fired from.
struct Recorder {
  std::vector<std::string> calls;
  num::NotifyEvent<int>* event = nullptr;
};

void First(int arg, void* user) {
  auto* r = static_cast<Recorder*>(user);
  r->calls.push_back("first " + std::to_string(arg));
  // Changes made while firing wait for the end of the pass.
  r->event->Register(uint64_t{3}, First, user);
  r->event->Unregister(uint64_t{2});
}

void Second(int arg, void* user) {
  static_cast<Recorder*>(user)->calls.push_back("second " + std::to_string(arg));
}

}  // namespace

// Trace: Fire(5) calls First, which queues adding id 3 and removing id 2; Second never runs.
TEST(NotifyEventTest, ChangesDuringFireApplyAfterThePass) {
  num::NotifyEvent<int> event;
  Recorder rec;
  rec.event = &event;
  event.Register(uint64_t{1}, First, &rec);
  event.Register(uint64_t{2}, Second, &rec);
  event.Fire(5);
  // 2 was removed by 1 before its turn: not called in this pass.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"first 5"}));
  EXPECT_EQ(event.Count(), 2u);  // 1 and 3; 2 removed after the pass
  EXPECT_FALSE(event.Contains(2));
  rec.calls.clear();
  // After removing 3, re-registering id 1 swaps its callback, so the next Fire logs only Second.
  event.Unregister(uint64_t{3});
  event.Register(uint64_t{1}, Second, &rec);  // replaces the callback
  event.Fire(6);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"second 6"}));
  event.Register(uint64_t{1}, nullptr);  // a null callback removes
  EXPECT_FALSE(event.HasListeners());
}

namespace {
// Global because ClearDuringFire is registered with a null user pointer and needs another way to
// reach the event.
num::NotifyEvent<int>* g_clearing = nullptr;
void ClearDuringFire(int, void*) { g_clearing->Clear(); }
}  // namespace

// The events of these two tests live on the heap: gcc 12 at -O2 takes the map swap of a local
// event's destructor for a dangling pointer.
TEST(NotifyEventTest, ClearDuringFireFinishesThePassFirst) {
  auto held = std::make_unique<num::NotifyEvent<int>>();
  num::NotifyEvent<int>& event = *held;
  g_clearing = &event;
  Recorder rec;
  event.Register(uint64_t{1}, ClearDuringFire, nullptr);
  event.Register(uint64_t{2}, Second, &rec);
  // ClearDuringFire runs first and clears, yet Second still runs in this pass; the clear takes
  // effect only after it.
  event.Fire(1);
  EXPECT_EQ(rec.calls.size(), 1u);
  EXPECT_FALSE(event.HasListeners());
}

namespace {
void OneValue(int a, void* user) { *static_cast<int*>(user) += a; }
void TwoValues(int a, int b, void* user) { *static_cast<int*>(user) += a * b; }
}  // namespace

// Key 5 holds a one-value callback that receives the first fired value; key 2 holds a two-value
// one. Fire(3, 4) adds 3 + 3*4 = 15; after removing key 2, only 3 more is added, giving 18.
TEST(NotifyEventExTest, OneAndTwoValueCallbacks) {
  auto held = std::make_unique<num::NotifyEventEx<int, int>>();
  num::NotifyEventEx<int, int>& event = *held;
  int total = 0;
  event.Register1(5, OneValue, &total);
  event.Register(2, TwoValues, &total);
  event.Fire(3, 4);
  EXPECT_EQ(total, 15);
  event.Unregister(2);
  event.Fire(3, 4);
  EXPECT_EQ(total, 18);
}

namespace {
struct Target {
  int base = 10;
  int Add(int v) { return base + v; }
};
int Twice(int v) { return v * 2; }
}  // namespace

// An empty delegate returns a default int (0) instead of failing.
TEST(DelegateTest, MemberPlainAndEmpty) {
  Delegate<int(int)> d;
  EXPECT_FALSE(d.IsSet());
  EXPECT_EQ(d(3), 0);
  Target t;
  // Binding Target::Add on t gives 10 + 3 = 13; BindFunction then replaces that binding, and
  // binding null empties it.
  d.Bind<&Target::Add>(&t);
  EXPECT_TRUE(d.IsBound());
  EXPECT_EQ(d(3), 13);
  d.BindFunction(Twice);
  EXPECT_EQ(d(3), 6);
  d.BindFunction(nullptr);
  EXPECT_FALSE(d.IsSet());
}
