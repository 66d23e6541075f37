// The action language: inline strings, list splitting, the type registry, building actions
// from table sets and inline strings, and the running list's frame contract.
#include "hom/room/hom_action.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data.h"
#include "hom/room/hom_room.h"
#include "item_fixture.h"

namespace hom_action_test {

using hom::ActionInfo;
using hom::HOMAction;
using hom::HOMActionList;
using hom::HOMActionRegistry;

// Each row gives the input text and the expected Action and Var1 to Var3. For example "X[a|b|c|d]"
// gives the name X and the pieces a, b, c, d, and only the first three pieces are kept. When
// trimming leaves no piece, as in "X[ | ]", Var1 holds the raw bracket text. A leading '[' or a
// ']' before the '[' means there is no parameter list, so the whole text becomes the action.
TEST(ParseInlineActionTest, SplitsNameAndParameters) {
  const struct {
    const char* text;
    const char* action;
    const char* var1;
    const char* var2;
    const char* var3;
  } cases[] = {
      {"SET_TOOLTIP[HINT_DOOR|6]", "SET_TOOLTIP", "HINT_DOOR", "6", ""},
      {"X[a|b|c|d]", "X", "a", "b", "c"},
      {"X[ a ]", "X", "a", "", ""},
      {"X[|a]", "X", "a", "", ""},  // empty pieces are dropped
      {"X[]", "X", "", "", ""},
      {"X[ | ]", "X", " | ", "", ""},  // no piece left: the raw text
      {"[a]", "[a]", "", "", ""},      // a bracket at the start is no parameter list
      {"X]a[", "X]a[", "", "", ""},
      {"SHOW_ITEM", "SHOW_ITEM", "", "", ""},
      {"X[a[b]c]", "X", "a[b]c", "", ""},  // first '[' to last ']'
  };
  for (const auto& c : cases) {
    std::unique_ptr<ActionInfo> r = hom::ParseInlineAction(c.text);
    SCOPED_TRACE(c.text);
    // Name always keeps the whole input, brackets included, whatever Action became.
    EXPECT_EQ(r->Name, c.text);
    EXPECT_EQ(r->Action, c.action);
    EXPECT_EQ(r->Var1, c.var1);
    EXPECT_EQ(r->Var2, c.var2);
    EXPECT_EQ(r->Var3, c.var3);
    // Inline strings carry no delay, so every parsed record reads -1.
    EXPECT_FLOAT_EQ(r->Delay, -1.0f);
  }
}

// With true, '-' and '.' also separate entries, even inside brackets, as the tooltip case shows.
// With false, only ',' and ';' separate and a '.' stays inside its entry. Entries are trimmed
// either way, and an empty string yields no entries.
TEST(SplitActionListTest, RoomAndItemSeparatorsIgnoreBrackets) {
  using V = std::vector<std::string>;
  EXPECT_EQ(hom::SplitActionList("A-B", true), (V{"A", "B"}));
  EXPECT_EQ(hom::SplitActionList("A-B", false), (V{"A-B"}));
  EXPECT_EQ(hom::SplitActionList("SET_TOOLTIP[A.B]", true), (V{"SET_TOOLTIP[A", "B]"}));
  EXPECT_EQ(hom::SplitActionList(" A, B;C.D ", false), (V{"A", "B", "C.D"}));
  EXPECT_TRUE(hom::SplitActionList("", true).empty());
}

// An action type that records what happens to it.
struct Journal {
  // Each entry reads "<Var2>:<event>", so tests can tell which record's action ran, finished or
  // was deleted.
  std::vector<std::string> events;
};
// Null outside the fixture, so actions destroyed after the fixture is gone log nothing.
Journal* g_actionJournal = nullptr;

class ProbeAction : public HOMAction {
 public:
  ProbeAction(hom::HOMItem* item, ActionInfo* record, hom::HOMRoom* room)
      : HOMAction(item, record, room) {}
  ~ProbeAction() override { Log("delete"); }
  // Var1 "done" marks the action finished during its first run; the last test shows that such an
  // action is deleted without Finish.
  void Execute() override {
    Log("run");
    if (record_->Var1 == "done") done_ = true;
  }
  void Finish() override { Log("finish"); }

 private:
  void Log(const std::string& what) {
    if (g_actionJournal) g_actionJournal->events.push_back(record_->Var2 + ":" + what);
  }
};

std::unique_ptr<HOMAction> CreateProbe(hom::HOMItem* item, ActionInfo* record, hom::HOMRoom* room) {
  return std::make_unique<ProbeAction>(item, record, room);
}
// A second creator at a different address, so the registry test can tell which creator a lookup
// returns.
std::unique_ptr<HOMAction> CreateOtherProbe(hom::HOMItem* item, ActionInfo* record,
                                            hom::HOMRoom* room) {
  auto a = std::make_unique<ProbeAction>(item, record, room);
  a->Timer().remaining = 99.0f;
  return a;
}
// A creator that makes nothing; the inline test expects CreateAction to yield an empty list for
// it.
std::unique_ptr<HOMAction> CreateNothing(hom::HOMItem*, ActionInfo*, hom::HOMRoom*) {
  return nullptr;
}

// Builds on a bare room holding one item, "door", over an action table written into a fresh
// working folder.
class ActionBuildTest : public item_test::ItemTest {
 protected:
  // The registry is a singleton that outlives each test. Register without replace adds "PROBE"
  // again here only if an earlier test unregistered it, as the registry test does at its end.
  ActionBuildTest() {
    g_actionJournal = &journal_;
    HOMActionRegistry::Instance().Register("PROBE", &CreateProbe, false);
    // Make hands back ownership; released, the item is held by the room's list and cleared in the
    // destructor.
    door_ = Make("door", &room_).release();
    room_.Items.AddToItemList(door_);
  }
  ~ActionBuildTest() override {
    g_actionJournal = nullptr;
    room_.Items.Clear();
  }
  // Appends one Lua row and rewrites the whole file, so the table holds every record added so far
  // in order. For example ("OPEN", "", "a", -1) writes Delay = -1.000000 and ItemID = ''.
  // ResetDataTables makes the next lookup read the file again.
  void AddRecord(const std::string& set, const std::string& var1, const std::string& var2,
                 float delay, const std::string& item = "") {
    table_ += "{ Name = '" + set + "', Action = 'PROBE', Var1 = '" + var1 + "', Var2 = '" +
              var2 + "', Delay = " + std::to_string(delay) + ", ItemID = '" + item + "' },\n";
    dir_.Write("infos/actions.lua", "Actions = {\n" + table_ + "}\n");
    hom::ResetDataTables();
  }

  Journal journal_;
  std::string table_;
  hom::HOMRoom room_;
  hom::HOMItem* door_ = nullptr;
};

// Names fold case. Register without replace keeps the first creator, and with replace it
// overrides. Unregister takes the name in any case.
TEST_F(ActionBuildTest, RegistryFirstWinsReplaceOverridesNamesFoldCase) {
  HOMActionRegistry& reg = HOMActionRegistry::Instance();
  EXPECT_TRUE(reg.IsRegistered("show_item"));  // the framework's names are there
  EXPECT_EQ(reg.FindCreator("probe"), &CreateProbe);
  reg.Register("Probe", &CreateOtherProbe, false);
  EXPECT_EQ(reg.FindCreator("PROBE"), &CreateProbe);
  reg.Register("Probe", &CreateOtherProbe, true);
  EXPECT_EQ(reg.FindCreator("PROBE"), &CreateOtherProbe);
  reg.Unregister("pRoBe");
  EXPECT_FALSE(reg.IsRegistered("PROBE"));
}

// Records sharing a Name form one list in table order. ItemID is looked up in the room, and an
// unknown name gives no item. A delay of -1 or 0 leaves remaining negative, while 1 sets remaining
// and duration. Each action gets a 4-second timer and the list name, and leaves the record to the
// table.
TEST_F(ActionBuildTest, SetRecordsBecomeActionsInOrderWithDelaysAndItems) {
  AddRecord("OPEN", "", "a", -1.0f);
  AddRecord("OPEN", "", "b", 1.0f, "door");
  AddRecord("OPEN", "", "c", 0.0f, "missing");
  std::vector<std::unique_ptr<HOMAction>> made =
      HOMActionRegistry::Instance().CreateAction("OPEN", &room_, nullptr);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[0]->GetRecord()->Var2, "a");
  EXPECT_EQ(made[0]->GetItem(), nullptr);
  EXPECT_EQ(made[1]->GetItem(), door_);
  EXPECT_EQ(made[2]->GetItem(), nullptr);
  EXPECT_LT(made[0]->Delay().remaining, 0.0f);
  EXPECT_FLOAT_EQ(made[1]->Delay().remaining, 1.0f);
  EXPECT_FLOAT_EQ(made[1]->Delay().duration, 1.0f);
  EXPECT_LT(made[2]->Delay().remaining, 0.0f);  // a delay of 0 does not delay
  for (const std::unique_ptr<HOMAction>& a : made) {
    EXPECT_EQ(a->GetListName(), "OPEN");
    EXPECT_FALSE(a->OwnsRecord());
    EXPECT_FLOAT_EQ(a->Timer().remaining, 4.0f);
  }
}

// The type name "probe" matches case-insensitively. The inline action owns its parsed record and
// takes the item passed in. A misspelt type and a creator returning null both give an empty
// result.
TEST_F(ActionBuildTest, InlineStringsOwnTheirRecordAndUnknownTypesMakeNothing) {
  std::vector<std::unique_ptr<HOMAction>> made =
      HOMActionRegistry::Instance().CreateAction("probe[x|y]", &room_, door_);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0]->OwnsRecord());
  EXPECT_EQ(made[0]->GetItem(), door_);
  EXPECT_EQ(made[0]->GetRecord()->Var1, "x");
  made.clear();  // deletes its record too (checked by the sanitizer runs)

  EXPECT_TRUE(HOMActionRegistry::Instance().CreateAction("PORBE[x]", &room_, nullptr).empty());
  EXPECT_TRUE(HOMActionRegistry::Instance().CreateAction("SHOW_ITEM", &room_, nullptr).empty());
  HOMActionRegistry::Instance().Register("NOTHING", &CreateNothing, false);
  EXPECT_TRUE(HOMActionRegistry::Instance().CreateAction("NOTHING", &room_, nullptr).empty());
}

// Placing the list runs "a" at once. "b" runs once 1.2 s have passed, past its 1 s delay, and "c"
// at 2.1 s, past its 2 s delay. At 4.1 s the 4-second timer of "a" runs out, so it finishes and is
// deleted in that same update. "b" and "c" remain.
TEST_F(ActionBuildTest, DelaysCountFromTheListStart) {
  AddRecord("SEQ", "", "a", -1.0f);
  AddRecord("SEQ", "", "b", 1.0f);
  AddRecord("SEQ", "", "c", 2.0f);
  HOMActionList list;
  for (std::unique_ptr<HOMAction>& a :
       HOMActionRegistry::Instance().CreateAction("SEQ", &room_, nullptr))
    list.Place(std::move(a));
  EXPECT_EQ(journal_.events, (std::vector<std::string>{"a:run"}));
  list.Update(0.6f);
  list.Update(0.6f);  // 1.2 s
  EXPECT_EQ(journal_.events, (std::vector<std::string>{"a:run", "b:run"}));
  list.Update(0.9f);  // 2.1 s
  EXPECT_EQ(journal_.events, (std::vector<std::string>{"a:run", "b:run", "c:run"}));
  // The first ends by its 4-second timer: finished, then deleted in the same frame.
  list.Update(2.0f);  // 4.1 s
  EXPECT_EQ(journal_.events.size(), 5u);
  EXPECT_EQ(journal_.events[3], "a:finish");
  EXPECT_EQ(journal_.events[4], "a:delete");
  EXPECT_EQ(list.Size(), 2u);
}

// Done during Place, the action is deleted straight away, with no Finish logged and nothing left
// in the list.
TEST_F(ActionBuildTest, ActionDoneAtOnceIsDeletedWithoutFinish) {
  AddRecord("QUICK", "done", "q", -1.0f);
  HOMActionList list;
  for (std::unique_ptr<HOMAction>& a :
       HOMActionRegistry::Instance().CreateAction("QUICK", &room_, nullptr))
    list.Place(std::move(a));
  EXPECT_EQ(journal_.events, (std::vector<std::string>{"q:run", "q:delete"}));
  EXPECT_TRUE(list.Empty());
}

}  // namespace hom_action_test
