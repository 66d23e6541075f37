/*
 * Tests NotifyEvent, which keeps one listener record per ListenerKey and calls them in ascending
 * signed key order on Fire. During a pass, a removal stops any later listener from being called.
 * Additions are queued until the pass ends, and a Clear lets the pass finish but empties the event
 * afterwards. NotifyEventEx keeps a one-value callback and a pair callback per record. Fire uses
 * the pair callback when it is set and the one-value callback otherwise. The scripted listener
 * drives these cases from tables.
 */
#include "core/notify_event.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using num::ListenerKey;

// What a listener does when it is called during a pass.
struct PassOp {
  // key is used by kAdd and kRemove and ignored by kClear.
  enum Kind { kAdd, kRemove, kClear } kind;
  ListenerKey key = 0;
};

// Shared with every listener through the user pointer. ops holds what each key's listener does,
// and calls records the order in which listeners ran.
struct PassScript {
  num::NotifyEvent<int>* event = nullptr;
  std::map<ListenerKey, std::vector<PassOp>> ops;
  std::vector<ListenerKey> calls;
};

// Records its key and then runs that key's ops. Listeners it adds use the same function and user
// pointer, so they follow the same script. ops[key] creates an empty entry for a key that has no
// ops.
void ScriptedListener(int, ListenerKey key, void* user) {
  auto* script = static_cast<PassScript*>(user);
  script->calls.push_back(key);
  for (const PassOp& op : script->ops[key]) {
    switch (op.kind) {
      case PassOp::kAdd:
        script->event->Register(op.key, &ScriptedListener, user);
        break;
      case PassOp::kRemove:
        // Registering a null callback removes the key's record.
        script->event->Register(op.key, nullptr);
        break;
      case PassOp::kClear:
        script->event->Clear();
        break;
    }
  }
}

// Probes each candidate with Contains and keeps candidate order, so passing the ascending list all
// yields keys ascending.
std::vector<ListenerKey> KeysOf(const num::NotifyEvent<int>& event,
                                const std::vector<ListenerKey>& candidates) {
  std::vector<ListenerKey> keys;
  for (ListenerKey k : candidates) {
    if (event.Contains(k)) keys.push_back(k);
  }
  return keys;
}

constexpr ListenerKey kMin = std::numeric_limits<ListenerKey>::min();

}  // namespace

TEST(NotifyEventTest, SequencesInAPass) {
  struct Case {
    const char* what;
    std::vector<ListenerKey> registered;  // in registration order
    std::map<ListenerKey, std::vector<PassOp>> ops;
    std::vector<ListenerKey> calls;
    std::vector<ListenerKey> after;  // ascending
  };
  const std::vector<ListenerKey> all = {kMin, -3, 0, 1, 2, 3, 5, 9};
  const Case cases[] = {
      {"ascending signed keys, not registration order",
       {5, -3, 2, kMin},
       {},
       {kMin, -3, 2, 5},
       {kMin, -3, 2, 5}},
      {"a listener removes itself and a later one",
       {1, 2, 3},
       {{1, {{PassOp::kRemove, 1}, {PassOp::kRemove, 3}}}},
       {1, 2},
       {2}},
      {"an earlier listener removed from a later one was called already",
       {1, 2},
       {{2, {{PassOp::kRemove, 1}}}},
       {1, 2},
       {2}},
      {"an addition waits for the next pass",
       {1, 5},
       {{1, {{PassOp::kAdd, 2}}}},
       {1, 5},
       {1, 2, 5}},
      {"removed then added again ends removed",
       {1, 2},
       {{1, {{PassOp::kRemove, 2}, {PassOp::kAdd, 2}}}},
       {1},
       {1}},
      {"added then removed ends removed",
       {1},
       {{1, {{PassOp::kAdd, 9}, {PassOp::kRemove, 9}}}},
       {1},
       {1}},
      {"re-registering an existing key keeps its place",
       {1, 3},
       {{1, {{PassOp::kAdd, 3}}}},
       {1, 3},
       {1, 3}},
      {"a clear drops what the pass queued",
       {1, 2, 3},
       {{1, {{PassOp::kAdd, 9}, {PassOp::kClear, 0}}}, {2, {{PassOp::kAdd, 0}}}},
       {1, 2, 3},
       {}},
      {"removing an absent key changes nothing", {2}, {{2, {{PassOp::kRemove, 7}}}}, {2}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    num::NotifyEvent<int> event;
    PassScript script;
    script.event = &event;
    script.ops = c.ops;
    // Registration order deliberately differs from the expected call order.
    for (ListenerKey k : c.registered) event.Register(k, &ScriptedListener, &script);
    event.Fire(1);
    EXPECT_EQ(script.calls, c.calls);
    EXPECT_FALSE(event.IsFiring());
    EXPECT_EQ(KeysOf(event, all), c.after);
    // Matching Count against the probes shows there are no records beyond the keys in all.
    EXPECT_EQ(event.Count(), c.after.size());
  }
}

namespace {

struct Heard {
  std::vector<std::string> calls;
};

void HeardA(int v, ListenerKey key, void* user) {
  static_cast<Heard*>(user)->calls.push_back("A" + std::to_string(v) + "@" + std::to_string(key));
}
void HeardB(int v, ListenerKey key, void* user) {
  static_cast<Heard*>(user)->calls.push_back("B" + std::to_string(v) + "@" + std::to_string(key));
}
// Records the product of the two values, so Fire(2, 5) on key 3 gives "P10@3".
void HeardPair(int a, int b, ListenerKey key, void* user) {
  static_cast<Heard*>(user)->calls.push_back("P" + std::to_string(a * b) + "@" +
                                             std::to_string(key));
}

}  // namespace

TEST(NotifyEventTest, OneRecordPerKeyAndPointerKeys) {
  num::NotifyEvent<int> event;
  Heard first;
  Heard second;
  event.Register(4, &HeardA, &first);
  // A record per key: this replaces both the callback and the user pointer of key 4.
  event.Register(4, &HeardB, &second);  // overwrites callback and user word
  event.Register(8, nullptr);           // absent: nothing
  EXPECT_EQ(event.Count(), 1u);
  event.Fire(7);
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(second.calls, (std::vector<std::string>{"B7@4"}));

  // An address whose top bit is set is a negative key and comes first.
  const void* high = reinterpret_cast<const void*>(uintptr_t{1} << 63);
  // IdOf reads the address bits as a signed key, so an address with only the top bit set is the
  // minimum key.
  EXPECT_EQ(num::NotifyEvent<int>::IdOf(high), kMin);
  event.Register(high, &HeardA, &second);
  second.calls.clear();
  event.Fire(1);
  // The pointer key is the minimum, so its listener runs before key 4.
  EXPECT_EQ(second.calls, (std::vector<std::string>{"A1@" + std::to_string(kMin), "B1@4"}));
}

namespace {
num::NotifyEventEx<int, int>* g_exEvent = nullptr;
// Called as a pair callback. It clears its own pair callback, and during the pass that change is
// queued.
void ExReregister(int, int, ListenerKey key, void* user) {
  // Queued: applied after the pass, and then through the two-value registration only.
  g_exEvent->Register(key, nullptr, user);
}
}  // namespace

TEST(NotifyEventExTest, EachRegistrationSetsOnlyItsOwnCallback) {
  num::NotifyEventEx<int, int> event;
  Heard heard;
  event.Register1(3, &HeardA, &heard);
  // Register sets only the pair callback, and while that is set Fire skips the one-value callback.
  event.Register(3, &HeardPair, &heard);  // the first-value callback stays
  event.Fire(2, 5);
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"P10@3"}));
  event.Register(3, nullptr, &heard);  // clears the pair callback only
  EXPECT_TRUE(event.Contains(3));
  event.Fire(2, 5);
  EXPECT_EQ(heard.calls.back(), "A2@3");
  // With both callbacks null the record remains, so Contains still finds it.
  event.Register1(3, nullptr, &heard);  // both null: the record stays and calls nothing
  heard.calls.clear();
  event.Fire(2, 5);
  EXPECT_TRUE(heard.calls.empty());
  event.Register(6, nullptr);  // no callback: no record
  EXPECT_FALSE(event.Contains(6));

  // During a pass the registration is queued and applied the same way.
  g_exEvent = &event;
  event.Unregister(3);
  event.Register(1, &ExReregister, nullptr);
  event.Register1(1, &HeardA, &heard);
  // The first Fire runs ExReregister instead of HeardA, and the queued change then clears the pair
  // callback. The second Fire therefore reaches HeardA with the first value, 4.
  event.Fire(1, 1);
  event.Fire(4, 1);
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"A4@1"}));
  event.Unregister(1);
  EXPECT_FALSE(event.HasListeners());
  // Reset so no later code reaches an event that has gone out of scope.
  g_exEvent = nullptr;
}
