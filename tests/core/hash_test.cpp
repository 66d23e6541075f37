#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/delegate.h"
#include "core/hash.h"
#include "core/named_set.h"
#include "core/notify_event.h"

TEST(HashTest, KnownValues) {
  EXPECT_EQ(HashName(""), 17u);
  EXPECT_EQ(HashName("", true), 17u);
  EXPECT_EQ(HashName("abc"), 0x2655C4D3u);
  EXPECT_EQ(HashName("abc", true), 0x3637BCF3u);
  EXPECT_EQ(HashName("ABC"), 0x3637BCF3u);
  EXPECT_EQ(HashName("ABC", true), 0x3637BCF3u);
  EXPECT_EQ(HashBytes("abc", 3), 0x2655C4D3u);
}

TEST(HashTest, HighBytesAreSignWidenedForNamesOnly) {
  const char e9[] = {static_cast<char>(0xE9), 0};
  EXPECT_EQ(HashName(e9), 0xFFEEFBC6u);
  EXPECT_EQ(HashName(e9, true), 0xFFEEFBC6u);  // only a..z fold
  EXPECT_EQ(HashBytes(e9, 1), 0x001104C6u);
}

TEST(HashTest, NameStopsAtZeroBytesDoNot) {
  const char withZero[] = {'a', 'b', 'c', 0, 'd'};
  EXPECT_EQ(HashName(std::string(withZero, 5)), HashName("abc"));
  EXPECT_NE(HashBytes(withZero, 5), HashBytes("abc", 3));
}

namespace {

struct Counted {
  explicit Counted(int* d) : deaths(d) {}
  virtual ~Counted() { ++*deaths; }
  int* deaths;
};

}  // namespace

TEST(NamedSetTest, CaseFoldingSetKeepsTheFirstOfEqualNames) {
  int deaths = 0;
  {
    num::NamedSet<Counted*> set(true, true);
    auto* first = new Counted(&deaths);
    auto* second = new Counted(&deaths);
    EXPECT_TRUE(set.Add("DOOR", first));
    EXPECT_FALSE(set.Add("Door", second));  // the value stays the caller's
    EXPECT_EQ(set.Find("door"), first);
    EXPECT_TRUE(set.Contains("dOoR"));
    delete second;
    EXPECT_EQ(deaths, 1);
  }
  EXPECT_EQ(deaths, 2);  // the owning set deleted the first
}

TEST(NamedSetTest, NonFoldingNonOwningSet) {
  int deaths = 0;
  Counted a(&deaths);
  {
    num::NamedSet<Counted*> set(false, false);
    EXPECT_TRUE(set.Add("Door", &a));
    EXPECT_EQ(set.Find("door"), nullptr);
    EXPECT_EQ(set.Find("Door"), &a);
    EXPECT_TRUE(set.Add("door", &a));
    set.Clear();
    EXPECT_EQ(set.Size(), 0u);
  }
  EXPECT_EQ(deaths, 0);
}

TEST(NamedSetTest, NullValuesCountAsMissingAndRemoveDeletesOwned) {
  int deaths = 0;
  num::NamedSet<Counted*> set(true, true);
  EXPECT_TRUE(set.Add("x", nullptr));
  EXPECT_FALSE(set.Contains("x"));
  EXPECT_TRUE(set.Add("x", new Counted(&deaths)));  // a stored null can be replaced
  int visits = 0;
  set.ForEach([](Counted* c, void* user) { *static_cast<int*>(user) += c ? 1 : 0; }, &visits);
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(set.Remove("X"), nullptr);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(set.Find("x"), nullptr);
}

namespace {

struct Product {
  int arg;
  int kind;
};
Product* MakeA(int arg) { return new Product{arg, 1}; }
Product* MakeB(int arg) { return new Product{arg, 2}; }
Product* MakeSum(int a, int b) { return new Product{a + b, 3}; }

}  // namespace

TEST(MetaFactoryTest, RegisterReplaceAndCreate) {
  num::MetaFactory1<Product, int> factory;
  EXPECT_EQ(factory.CreateObject("sprite", 1), nullptr);
  factory.Register("Sprite", MakeA);
  factory.Register("sprite", MakeB);  // existing name without replace: first creator kept
  std::unique_ptr<Product> p(factory.CreateObject("SPRITE", 7));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, 1);
  EXPECT_EQ(p->arg, 7);
  factory.Register("sprite", MakeB, true);
  p.reset(factory.CreateObject("sprite", 2));
  EXPECT_EQ(p->kind, 2);
  factory.Register("none", nullptr);
  EXPECT_EQ(factory.CreateObject("none", 1), nullptr);

  num::MetaFactory2<Product, int, int> two;
  two.Register("sum", MakeSum);
  p.reset(two.Create("sum", 2, 3));
  EXPECT_EQ(p->arg, 5);
  EXPECT_EQ(two.Create("other", 2, 3), nullptr);
}

TEST(NamedListTest, OrderFindFromLastAndOwnership) {
  int deaths = 0;
  num::NamedList<Counted*> list(true, true);
  auto* a = new Counted(&deaths);
  auto* b = new Counted(&deaths);
  auto* c = new Counted(&deaths);
  EXPECT_TRUE(list.AddBack("b", b));
  EXPECT_TRUE(list.AddFront("a", a));
  EXPECT_TRUE(list.AddBefore("b", "c", c));
  EXPECT_FALSE(list.AddBack("A", a));  // same folded name
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.At(0), a);
  EXPECT_EQ(list.At(1), c);
  EXPECT_EQ(list.At(2), b);
  EXPECT_EQ(list.Find("C"), c);
  EXPECT_TRUE(list.Remove("c"));
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(list.Detach(a));
  EXPECT_EQ(deaths, 1);
  delete a;
  list.Clear();
  EXPECT_EQ(deaths, 3);
}

TEST(NamedTSetTest, TypedKeysInOrder) {
  int deaths = 0;
  {
    num::NamedTSet<int, Counted*> set(true);
    EXPECT_TRUE(set.Add(3, new Counted(&deaths)));
    EXPECT_TRUE(set.Add(1, new Counted(&deaths)));
    auto* dup = new Counted(&deaths);
    EXPECT_FALSE(set.Add(3, dup));
    delete dup;
    EXPECT_EQ(set.begin()->first, 1);
    EXPECT_EQ(set.Find(2), nullptr);
  }
  EXPECT_EQ(deaths, 3);
}

namespace {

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

TEST(NotifyEventTest, ChangesDuringFireApplyAfterThePass) {
  num::NotifyEvent<int> event;
  Recorder rec;
  rec.event = &event;
  event.Register(uint64_t{1}, First, &rec);
  event.Register(uint64_t{2}, Second, &rec);
  event.Fire(5);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"first 5", "second 5"}));
  EXPECT_EQ(event.Count(), 2u);  // 1 and 3; 2 removed after the pass
  EXPECT_FALSE(event.Contains(2));
  rec.calls.clear();
  event.Unregister(uint64_t{3});
  event.Register(uint64_t{1}, Second, &rec);  // replaces the callback
  event.Fire(6);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"second 6"}));
  event.Register(uint64_t{1}, nullptr);  // a null callback removes
  EXPECT_FALSE(event.HasListeners());
}

namespace {
num::NotifyEvent<int>* g_clearing = nullptr;
void ClearDuringFire(int, void*) { g_clearing->Clear(); }
}  // namespace

TEST(NotifyEventTest, ClearDuringFireFinishesThePassFirst) {
  num::NotifyEvent<int> event;
  g_clearing = &event;
  Recorder rec;
  event.Register(uint64_t{1}, ClearDuringFire, nullptr);
  event.Register(uint64_t{2}, Second, &rec);
  event.Fire(1);
  EXPECT_EQ(rec.calls.size(), 1u);
  EXPECT_FALSE(event.HasListeners());
}

namespace {
void OneValue(int a, void* user) { *static_cast<int*>(user) += a; }
void TwoValues(int a, int b, void* user) { *static_cast<int*>(user) += a * b; }
}  // namespace

TEST(NotifyEventExTest, OneAndTwoValueCallbacks) {
  num::NotifyEventEx<int, int> event;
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

TEST(DelegateTest, MemberPlainAndEmpty) {
  Delegate<int(int)> d;
  EXPECT_FALSE(d.IsSet());
  EXPECT_EQ(d(3), 0);
  Target t;
  d.Bind<&Target::Add>(&t);
  EXPECT_TRUE(d.IsBound());
  EXPECT_EQ(d(3), 13);
  d.BindFunction(Twice);
  EXPECT_EQ(d(3), 6);
  d.BindFunction(nullptr);
  EXPECT_FALSE(d.IsSet());
}
