// The developer console's framework commands and END_SURVEY.
#include "hom/state/hom_console_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "gameflow/game_flow_manager.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_console.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_framework_content.h"
#include "hom/state/hom_game_state.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/console.h"

namespace {

using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

// Stays null outside the tests that record, so CcRecord does nothing if a command fires at another
// time.
std::vector<std::string>* g_ccCalls = nullptr;

// Appends " 7" only when the user word is 7, so a test can tell which registration ran: ":ROOM
// demo two" records "demo two 7".
void CcRecord(const std::string& argument, uintptr_t word) {
  if (g_ccCalls) g_ccCalls->push_back(argument + (word == 7 ? " 7" : ""));
}

// Developer mode can be switched per case and starts on.
struct CcOptions : hom::HOMSysOpt {
  bool IsDeveloperMode() override { return developer; }
  bool developer = true;
};

// Takes its room from the shared pool on Load and returns it on destruction, so the pool is left
// without this state's room.
class CcState : public hom::HOMGameState {
 public:
  CcState() : hom::HOMGameState(nullptr, "", "", "") {}
  ~CcState() override {
    if (room_) hom::HOMRoomPool::Instance().Free(room_);
    room_ = nullptr;
  }
  void Load(const std::string& name) override {
    room_ = hom::HOMRoomPool::Instance().Allocate(this);
    room_->Load(name);
  }
  void OnUpdate(float, bool) override {}
};

std::vector<std::string>* g_ccFlights = nullptr;
// Starts true; a test sets it false to make the factory refuse the flight.
bool g_ccFlightTaken = true;

// The item's flight kind "cc_flight": notes the count it starts with; refuses when told to.
class CcFlight : public hom::HOMItemTransition {
 public:
  using hom::HOMItemTransition::HOMItemTransition;
  // Notes only the count the flight was started with; it never adds the item to the inventory.
  void Start() override {
    if (g_ccFlights) g_ccFlights->push_back("start " + std::to_string(TargetCount));
  }
  void Update(float) override {}
};
// A refusal is noted and yields null, which sends the item command on to adding the item directly.
std::unique_ptr<hom::HOMItemTransition> CcMakeFlight(const hom::ItemInfo* record,
                                                     hom::HOMRoom* room) {
  if (!g_ccFlightTaken) {
    if (g_ccFlights) g_ccFlights->push_back("refused");
    return nullptr;
  }
  return std::make_unique<CcFlight>(nullptr, room, record);
}

// A line is taken only in the form ":name argument" with both parts non-empty and a known name;
// names match without regard to case, and a gated command outside developer mode is taken without
// running.
TEST(HOMConsoleTest, ExecuteSplitsTheLineAndHonoursTheGate) {
  CcOptions options;
  std::vector<std::string> calls;
  g_ccCalls = &calls;
  // The options object is also the console the commands are registered with.
  hom::HOMConsole& console = options;
  console.RegisterCommand("Room", &CcRecord, 7, true);
  console.RegisterCommand("free", &CcRecord, 0, false);
  struct Case {
    const char* line;
    bool developer;
    bool taken;
    const char* call;  // null: the command did not run
  };
  const Case cases[] = {
      {"", true, false, nullptr},
      {"room demo", true, false, nullptr},  // no colon
      {":room", true, false, nullptr},      // no blank
      {":room ", true, false, nullptr},     // empty argument
      {": demo", true, false, nullptr},     // empty command
      {":unknown demo", true, false, nullptr},
      {":ROOM demo two", true, true, "demo two 7"},  // the argument runs to the end
      {":room demo", false, true, nullptr},          // gated: taken, nothing runs
      {":free x", false, true, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    calls.clear();
    options.developer = c.developer;
    // The returned value says whether the console took the line, not whether the command ran.
    EXPECT_EQ(console.Execute(c.line), c.taken);
    EXPECT_EQ(calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
  }
  // A null callback removes the command.
  console.RegisterCommand("room", nullptr, 0, true);
  EXPECT_EQ(console.FindCommand("ROOM"), nullptr);
  EXPECT_FALSE(console.Execute(":room demo"));
  // Cleared so that a later command fire cannot write into this test's finished vector.
  g_ccCalls = nullptr;
}

// Only while installed do lines given to the global console reach these commands; after Uninstall
// the second line records nothing.
TEST(HOMConsoleTest, InstalledConsoleTakesLinesBeforeLua) {
  CcOptions options;
  std::vector<std::string> calls;
  g_ccCalls = &calls;
  options.RegisterCommand("note", &CcRecord, 0, true);
  options.Install();
  console::Console::Instance().Execute(":note hello");
  EXPECT_EQ(calls, (std::vector<std::string>{"hello"}));
  options.Uninstall();
  console::Console::Instance().Execute(":note again");
  EXPECT_EQ(calls.size(), 1u);
  g_ccCalls = nullptr;
}

// A count of zero or less, or no bracket at all, gives a count of 1.
TEST(ConsoleItemArgumentTest, CountsInBrackets) {
  struct Case {
    const char* argument;
    const char* name;
    int32_t count;
  };
  const Case cases[] = {
      {"key", "key", 1}, {"key[0]", "key", 1}, {"key[3]", "key", 3}, {"key[-2]", "key", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    std::string name;
    int32_t count = 0;
    hom::ParseConsoleItemArgument(c.argument, &name, &count);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(count, c.count);
  }
}

// The item file makes "key" an inventory item whose fly-in is "cc_flight", and the room file lists
// r1 and r2; the working folder is switched only after the files are written.
class ConsoleCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenMetrics(1024, 768);
    for (const char* folder : {"infos", "rooms"}) {
      std::filesystem::create_directories(dir_.File(folder));
    }
    dir_.Write(
        "infos/items.lua",
        "Items = {{ Name = 'key', IsInventory = true, IsMultiItem = true, MaxQuantity = 9,"
        " FlyInFX = 'cc_flight' }}");
    dir_.Write("infos/room.lua",
               "Room = {{ Name = 'r1', File = 'rooms/r1.lua' },"
               " { Name = 'r2', File = 'rooms/r2.lua' }}");
    dir_.Write("rooms/r1.lua", "Layers = {}");
    dir_.Write("rooms/r2.lua", "Layers = {}");
    folder_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
    hom::RegisterFrameworkConsoleCommands(options_);
    // The factory's entries are saved before "cc_flight" is added, so TearDown can put back
    // exactly the earlier set.
    savedFlights_ = hom::HOMTransitionFactory::Instance().Entries();
    hom::HOMTransitionFactory::Instance().Register("cc_flight", nullptr, &CcMakeFlight, true);
    g_ccFlights = &flights_;
    g_ccFlightTaken = true;
  }
  void TearDown() override {
    // Exit runs only for an entered state; the state is destroyed before the pool's rooms are
    // deleted, because its destructor hands its room back to the pool.
    if (entered_) state_->Exit();
    state_.reset();
    hom::HOMRoomPool::Instance().DeleteAll();
    hom::HOMTransitionManager::Clear();
    hom::HOMTransitionFactory::Instance().SetEntries(savedFlights_);
    g_ccFlights = nullptr;
  }
  // Entering through the flow manager makes this state the flow's current state, which the room,
  // item and action commands require.
  void EnterState() {
    state_->SetNextRoom("r1", -1.0f, false);
    gameflow::GameFlowManager::Instance().Enter(state_.get());
    entered_ = true;
  }

  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> folder_;
  CcOptions options_;
  std::unique_ptr<CcState> state_ = std::make_unique<CcState>();
  bool entered_ = false;
  std::vector<std::string> flights_;
  std::map<uint32_t, hom::HOMTransitionFactory::Entry> savedFlights_;
};

// All eight commands are gated, and each carries the options object's address as its user word.
TEST_F(ConsoleCommandsTest, RegistersTheEightGatedCommands) {
  EXPECT_EQ(options_.CommandCount(), 8u);
  for (const char* name :
       {"action", "game", "room", "item", "story", "video", "dialog", "chapter"}) {
    SCOPED_TRACE(name);
    const hom::HOMConsole::CommandRecord* record = options_.FindCommand(name);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->gated);
    EXPECT_EQ(record->userWord, reinterpret_cast<uintptr_t>(&options_));
  }
}

// Before the state is the flow's current one a known room is ignored; afterwards an unknown room
// is ignored, and a known one is queued with a delay of -1.
TEST_F(ConsoleCommandsTest, RoomQueuesAKnownRoomOnTheFlowsCurrentState) {
  // Not the flow's current state: nothing happens.
  state_->SetNextRoom("", -1.0f, false);
  EXPECT_TRUE(options_.Execute(":room r2"));
  EXPECT_TRUE(state_->GetNextRoomName().empty());
  EnterState();
  EXPECT_TRUE(options_.Execute(":room nowhere"));
  EXPECT_TRUE(state_->GetNextRoomName().empty());
  EXPECT_TRUE(options_.Execute(":room r2"));
  EXPECT_EQ(state_->GetNextRoomName(), "r2");
  EXPECT_FLOAT_EQ(state_->GetChangeDelay(), -1.0f);
}

// Registering the framework content gives a current inventory to check against.
TEST_F(ConsoleCommandsTest, ItemFliesWithItsCountOrIsAddedDirectly) {
  hom::HOMContent::Register(&hom::FrameworkContent());
  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  ASSERT_NE(inventory, nullptr);
  auto quantity = [&] {
    const hom::HOMInventoryEntry* entry = inventory->Find("key");
    return entry ? entry->quantity : 0;
  };
  // No current room: straight into the inventory; an unknown item is ignored.
  EXPECT_TRUE(options_.Execute(":item key[0]"));
  EXPECT_EQ(quantity(), 1);
  // An unknown item is ignored, but the line still counts as taken.
  EXPECT_TRUE(options_.Execute(":item nothing[2]"));
  EnterState();
  // The room takes the flight with the count; when it cannot, the item is added directly.
  EXPECT_TRUE(options_.Execute(":item key[3]"));
  EXPECT_EQ(flights_, (std::vector<std::string>{"start 3"}));
  EXPECT_EQ(quantity(), 1);
  g_ccFlightTaken = false;
  // A refused flight means the item is added directly, raising the quantity from 1 to 2.
  EXPECT_TRUE(options_.Execute(":item key"));
  EXPECT_EQ(flights_, (std::vector<std::string>{"start 3", "refused"}));
  EXPECT_EQ(quantity(), 2);
  // The inventory is shared with later tests and is emptied here.
  inventory->Clear(false);
}

std::vector<std::string>* g_ccActions = nullptr;

// Each instantiation notes its own tag and the record's Var1 before building a plain action, so a
// test sees which registered name was made.
template <const char* kName>
std::unique_ptr<hom::HOMAction> CcMakeAction(hom::HOMItem* item, hom::ActionInfo* record,
                                             hom::HOMRoom* room) {
  if (g_ccActions) g_ccActions->push_back(std::string(kName) + " " + record->Var1);
  return std::make_unique<hom::HOMAction>(item, record, room);
}

constexpr char kCcRec[] = "REC";
constexpr char kCcStory[] = "STORY";
constexpr char kCcDialog[] = "DIALOG";

// Entering the state directly does not make it the flow's current state, so actions do not run
// until EnterState.
TEST_F(ConsoleCommandsTest, ActionListsRunOnlyInTheFlowsCurrentState) {
  std::vector<std::string> actions;
  g_ccActions = &actions;
  hom::HOMActionRegistry& registry = hom::HOMActionRegistry::Instance();
  registry.Register("CCREC", &CcMakeAction<kCcRec>, true);
  registry.Register("START_STORY", &CcMakeAction<kCcStory>, true);
  registry.Register("START_DIALOG", &CcMakeAction<kCcDialog>, true);
  // Entered but not the flow's current state: nothing runs.
  state_->SetNextRoom("r1", -1.0f, false);
  state_->Enter();
  EXPECT_TRUE(options_.Execute(":action CCREC[a]"));
  EXPECT_TRUE(actions.empty());
  state_->Exit();
  EnterState();
  struct Case {
    const char* line;
    const char* made;
  };
  // The video command builds a START_STORY action with "[video]" added to the story name.
  const Case cases[] = {
      {":action CCREC[a]", "REC a"},
      {":story Intro", "STORY Intro"},
      {":video Intro", "STORY Intro[video]"},
      {":dialog Outro", "DIALOG Outro"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    actions.clear();
    EXPECT_TRUE(options_.Execute(c.line));
    EXPECT_EQ(actions, std::vector<std::string>{c.made});
  }
  g_ccActions = nullptr;
}

// One END_SURVEY action is created, and it is done after a single Run.
TEST(EndSurveyTest, CompletesAtOnce) {
  hom::RegisterEndSurveyAction();
  std::vector<std::unique_ptr<hom::HOMAction>> actions =
      hom::HOMActionRegistry::Instance().CreateAction("END_SURVEY", nullptr, nullptr);
  ASSERT_EQ(actions.size(), 1u);
  actions[0]->Run();
  EXPECT_TRUE(actions[0]->IsDone());
}

}  // namespace
