// The journal with its switch on: entries added, unlocked, paged and numbered, the group
// filter, the stored block with its damaged and changed forms, the game record's journal in
// the profile block, and ADD_JOURNAL and SHOW_JOURNAL with the switch on and off.
#include "hom/story/hom_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/file_system.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_save_bytes.h"
#include "hom/data/hom_data_lists.h"
#include "hom/state/hom_framework_content.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

using hom::HOMJournal;
using hom::HOMJournalEntry;
using hom_test::Bytes;
using hom_test::FileOver;
using hom_test::ToBytes;
using testing_support::DebugCapture;

// Pages: a 2 (group g1), b 3 (groups g2 and g1), c 1 (g2), d 4 (no group).
constexpr const char* kJournalTable = R"(Journal = {
  { ID = 'a', Group = 'g1', Title = 'a1' }, { ID = 'a', Title = 'a2' },
  { ID = 'b', Group = 'g2|g1', Title = 'b1' }, { ID = 'b', Title = 'b2' },
  { ID = 'b', Title = 'b3' },
  { ID = 'c', Group = 'g2', Title = 'c1' },
  { ID = 'd', Title = 'd1' }, { ID = 'd', Title = 'd2' }, { ID = 'd', Title = 'd3' },
  { ID = 'd', Title = 'd4' } })";

// Collects the entry IDs the listener receives, in call order.
struct AddedLog {
  std::vector<std::string> ids;
};

// Listener callback; the user pointer is the AddedLog registered with it.
void RecordAdded(const hom::JournalInfo* record, void* user) {
  static_cast<AddedLog*>(user)->ids.push_back(record->ID);
}

class HOMJournalTest : public ::testing::Test {
 protected:
  HOMJournalTest() {
    std::filesystem::create_directories(dir_.File("infos"));
    dir_.Write("infos/journal.lua", kJournalTable);
    hom::JournalData::Instance().Load();
    hom::JournalEnabled = true;
    // Game records get their journal from the framework content.
    hom::HOMContent::Register(&hom::FrameworkContent());
    // A listener is a function and user pointer pair; AddEntry calls it when an entry gains newly
    // unlocked pages.
    hom::GetJournalEntryListeners().push_back({&RecordAdded, &added_});
  }

  // Page states as the tests read them: 0 locked, 1 unlocked and new, 2 seen. An entry that is not
  // held gives an empty vector.
  std::vector<int32_t> States(const char* id) {
    HOMJournalEntry* e = journal_.FindEntry(id, nullptr);
    return e ? e->GetPageStates() : std::vector<int32_t>();
  }
  // Entry ID plus the 1-based current page; index 1 of entry a gives "a2".
  std::string Current() {
    HOMJournalEntry* e = journal_.GetCurrentEntry();
    return e ? e->GetID() + std::to_string(e->GetCurrentPage() + 1) : "none";
  }
  // Formats as "current/total"; the -1 starting values would show if GetPageNumbers wrote nothing.
  std::string Numbers() {
    int32_t current = -1;
    int32_t total = -1;
    journal_.GetPageNumbers(&current, &total);
    return std::to_string(current) + "/" + std::to_string(total);
  }
  std::string Saved() {
    util::MemoryFile out;
    out.Open("", util::FILE_WRITE | util::FILE_BINARY);
    EXPECT_TRUE(journal_.Save(out));
    return ToBytes(out);
  }
  // Reports the read position so tests can check that the loader consumed exactly the given bytes.
  bool LoadInto(HOMJournal& journal, std::string bytes, uint32_t* position = nullptr) {
    vfs::FileData file;
    FileOver(file, bytes);
    const bool ok = journal.Load(file);
    if (position) *position = file.position;
    return ok;
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  AddedLog added_;
  HOMJournal journal_;
};

TEST_F(HOMJournalTest, AddingEntriesUnlocksPagesAndTellsTheListeners) {
  DebugCapture log;
  // An unknown ID returns null and logs the message.
  EXPECT_EQ(journal_.AddEntry("nosuch", "", true), nullptr);
  EXPECT_NE(log.text().find("Could not find journal entry nosuch to add!!!"), std::string::npos);

  // A range written from 3 down to 1 unlocks pages 1 to 3; selecting makes page 1 current.
  journal_.AddEntry("d", "3-1", false);
  // d was added first, so the selected b sits at index 1. Its current page is index 0 and all
  // three pages count as new.
  HOMJournalEntry* b = journal_.AddEntry("b", "3-1", true);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(States("d"), (std::vector<int32_t>{1, 1, 1, 0}));
  EXPECT_EQ(journal_.GetCurrentEntryIndex(), 1);
  EXPECT_EQ(b->GetCurrentPage(), 0);
  EXPECT_EQ(b->CountNewPages(), 3);

  // An empty list on a held entry changes nothing and tells nobody; new pages do tell.
  added_.ids.clear();
  // A held entry with an empty list returns the same pointer.
  EXPECT_EQ(journal_.AddEntry("b", "", true), b);
  EXPECT_TRUE(added_.ids.empty());
  // d already has pages 1 to 3, so only page 4 is newly unlocked and the listener reports d once.
  journal_.AddEntry("d", "9, 4", true);  // 9 is past the pages
  EXPECT_EQ(States("d"), (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(added_.ids, std::vector<std::string>{"d"});
  EXPECT_EQ(Current(), "d4");  // the smallest page of the list

  // A new entry without a list gets every page.
  journal_.AddEntry("a", "", false);
  // MarkAllSeen turns each new state 1 into seen 2.
  EXPECT_EQ(States("a"), (std::vector<int32_t>{1, 1}));
  journal_.MarkAllSeen();
  EXPECT_EQ(States("a"), (std::vector<int32_t>{2, 2}));
}

TEST_F(HOMJournalTest, PagingWalksUnlockedPagesAcrossEntriesAndNumbersThem) {
  // Unlocked totals are a 2, b 2 and c 1, which makes 5.
  journal_.AddEntry("a", "1,2", false);
  journal_.AddEntry("b", "1,3", false);  // page 2 locked
  journal_.AddEntry("c", "", false);
  journal_.SetCurrentEntryIndex(0);
  journal_.GetEntry(0)->SetCurrentPage(0);
  EXPECT_EQ(Numbers(), "1/5");

  std::vector<std::string> walk;
  // b2 is locked and skipped; the fifth call stays on c1 because it is the last unlocked page.
  for (int i = 0; i < 5; ++i) {
    journal_.NextPage();
    walk.push_back(Current() + "@" + Numbers());
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"a2@2/5", "b1@3/5", "b3@4/5", "c1@5/5", "c1@5/5"}));
  EXPECT_EQ(States("b"), (std::vector<int32_t>{2, 0, 2}));  // shown pages are seen

  // From c1 the two steps land on b3 and then b1.
  journal_.PrevPage();
  journal_.PrevPage();
  EXPECT_EQ(Current(), "b1");
  journal_.PrevPage();
  EXPECT_EQ(Current(), "a2");  // the last unlocked page of the entry before

  // The group filter skips entries outside it, in paging and in numbering.
  journal_.SetGroupFilter("g2");
  // Under g2, b and c count: b's 2 unlocked pages plus c's 1 make 3. b3 is b's second unlocked
  // page, so it is number 2.
  journal_.SetCurrentEntryIndex(1);
  journal_.GetEntry(1)->SetCurrentPage(2);
  EXPECT_EQ(Numbers(), "2/3");
  // The first step reaches b1; the second finds no earlier page inside g2 and stays there.
  journal_.PrevPage();
  journal_.PrevPage();
  EXPECT_EQ(Current(), "b1");  // a is not in g2
}

TEST_F(HOMJournalTest, PageNumbersCountUnlockedPagesBeforeTheCurrentOne) {
  // a gives 2 unlocked pages, d gives 3 (1, 2, 4) and c gives 1, which makes 6. Current d2 is
  // preceded by a1, a2 and d1, so it is number 4.
  journal_.AddEntry("a", "1-2", false);
  journal_.AddEntry("d", "1,2,4", false);
  journal_.AddEntry("c", "", false);
  journal_.SetCurrentEntryIndex(1);
  journal_.GetEntry(1)->SetCurrentPage(1);
  EXPECT_EQ(Numbers(), "4/6");
  journal_.GetEntry(1)->SetCurrentPage(3);  // page 3 is locked and not counted
  // a's 2 pages plus d1, d2 and d4 make 5.
  EXPECT_EQ(Numbers(), "5/6");
}

TEST_F(HOMJournalTest, TheBlockRoundTripsInItsStoredForm) {
  // Page 2 of b is selected, so b's current page index is 1; c gets its one page without being
  // selected.
  journal_.AddEntry("b", "2", true);
  journal_.AddEntry("c", "", false);
  journal_.SetGroupFilter("g2");
  const std::string bytes = Saved();
  // Block tag, current entry index 0, filter field and entry count 2. Each entry then has its ID
  // field, entry tag, current page, state count and states: b is 1, 3, {0,1,0} and c is 0, 1, {1}.
  const std::string expected = Bytes()
                                   .U32(0x484A5200)
                                   .U32(0)
                                   .Text("g2")
                                   .U32(2)
                                   .Text("b")
                                   .U32(0x484A4500)
                                   .U32(1)
                                   .U32(3)
                                   .U32(0)
                                   .U32(1)
                                   .U32(0)
                                   .Text("c")
                                   .U32(0x484A4500)
                                   .U32(0)
                                   .U32(1)
                                   .U32(1)
                                   .str();
  EXPECT_EQ(bytes, expected);

  HOMJournal loaded;
  loaded.AddEntry("a", "", false);  // cleared by the load
  uint32_t position = 0;
  // The trailing bytes show that the reader stops exactly at the block's end.
  ASSERT_TRUE(LoadInto(loaded, bytes + "tail", &position));
  EXPECT_EQ(position, bytes.size());
  ASSERT_EQ(loaded.GetEntryCount(), 2);
  EXPECT_EQ(loaded.GetEntry(0)->GetID(), "b");
  EXPECT_EQ(loaded.GetEntry(0)->GetCurrentPage(), 1);
  EXPECT_EQ(loaded.GetEntry(0)->GetPageStates(), (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(loaded.GetGroupFilter(), "g2");
}

TEST_F(HOMJournalTest, AnIdPastItsFieldIsWrittenCutAtACharacterBoundary) {
  // 248 bytes plus a two-byte UTF-8 character fill all 250 bytes, leaving no room for a
  // terminator. The cut falls before the character, so 248 bytes remain.
  const std::string longId = std::string(248, 'x') + "\xC3\xA9";
  dir_.Write("infos/journal.lua", "Journal = { { ID = '" + longId + "' } }");
  hom::JournalData::Instance().Load();
  ASSERT_NE(journal_.AddEntry(longId, "", false), nullptr);
  DebugCapture log;
  const std::string bytes = Saved();
  // Skips the block tag (4), current index (4), filter field (250) and entry count (4) to reach
  // b's 250-byte ID field.
  const std::string field = bytes.substr(4 + 4 + 250 + 4, 250);
  EXPECT_EQ(field, std::string(248, 'x') + std::string(2, '\0'));
  EXPECT_NE(log.text().find("Save text cut to 248 bytes"), std::string::npos);
}

TEST_F(HOMJournalTest, ChangedPageCountsKeepTheLeadingStatesAndWarn) {
  struct Case {
    const char* what;
    std::vector<uint32_t> stored;
    std::vector<int32_t> kept;  // entry c has one page
  };
  // Entry c has one page. Three stored states keep only the first, 2; none stored leaves a single
  // locked 0.
  for (const Case& c : {Case{"more stored", {2, 1, 1}, {2}}, Case{"none stored", {}, {0}}}) {
    Bytes b;
    // An empty filter, one entry c, its entry tag and current page 0, followed by the case's state
    // count and states.
    b.U32(0x484A5200).U32(0).Text("").U32(1).Text("c").U32(0x484A4500).U32(0);
    b.U32(static_cast<uint32_t>(c.stored.size()));
    for (uint32_t s : c.stored) b.U32(s);
    DebugCapture log;
    HOMJournal loaded;
    uint32_t position = 0;
    ASSERT_TRUE(LoadInto(loaded, b.str(), &position)) << c.what;
    // Surplus stored states are still read past, so the position reaches the end.
    EXPECT_EQ(position, b.str().size()) << c.what;
    EXPECT_EQ(loaded.GetEntry(0)->GetPageStates(), c.kept) << c.what;
    EXPECT_NE(log.text().find("Warning: Number of journal entries for entry c has changed since "
                              "last load!"),
              std::string::npos)
        << c.what;
  }
}

TEST_F(HOMJournalTest, DamagedBlocksFailTheLoadWithALogLine) {
  // A valid entry body: the entry tag, current page 0, and one state of 1.
  const Bytes good = Bytes().U32(0x484A4500).U32(0).U32(1).U32(1);
  struct Case {
    const char* what;
    std::string bytes;
    const char* logged;
    int32_t entriesKept;
  };
  // Block tag, current index 0 and empty filter; each case appends its own count and entries.
  const std::string head = Bytes().U32(0x484A5200).U32(0).Text("").str();
  // A cut at 100 bytes falls inside the filter field. The 250 'c' bytes fill the ID field with no
  // terminating zero. In the entry tag case, 7 stands where the second entry's tag belongs.
  const Case cases[] = {
      {"bad tag", Bytes().U32(0x484A5201).U32(0).Text("").U32(0).str(), "bad tag", 0},
      {"cut in the header", head.substr(0, 100), "ends early", 0},
      {"count past the bytes", Bytes().Raw(head).U32(1000000).Text("c").Append(good).str(),
       "claims 1000000 entries", 0},
      {"unknown ID", Bytes().Raw(head).U32(1).Text("zz").Append(good).str(),
       "Loaded journal entry zz does not exist in data!!!", 0},
      {"ID without its zero",
       Bytes().Raw(head).U32(1).Raw(std::string(250, 'c')).Append(good).str(),
       "does not exist in data", 0},
      {"entry tag",
       Bytes().Raw(head).U32(2).Text("c").Append(good).Text("c").U32(7).U32(0).U32(0).str(),
       "bad tag", 2},
      {"state count past the bytes",
       Bytes().Raw(head).U32(1).Text("c").U32(0x484A4500).U32(0).U32(0x40000000).U32(1).str(),
       "claims 1073741824 page states", 1},
  };
  for (const Case& c : cases) {
    DebugCapture log;
    HOMJournal loaded;
    uint32_t position = 0;
    EXPECT_FALSE(LoadInto(loaded, c.bytes, &position)) << c.what;
    // A failed load still leaves the read position at the end of the given bytes.
    EXPECT_EQ(position, c.bytes.size()) << c.what;
    EXPECT_NE(log.text().find(c.logged), std::string::npos) << c.what << "\n" << log.text();
    // The kept count differs by case: 0 when the header or first entry fails, and more when a
    // later part fails.
    EXPECT_EQ(loaded.GetEntryCount(), c.entriesKept) << c.what;
  }
}

TEST_F(HOMJournalTest, ACurrentEntryPastTheEntriesIsPulledBackWithAWarning) {
  // The current entry index is 5, but only entry c is stored.
  const std::string bytes = Bytes()
                                .U32(0x484A5200)
                                .U32(5)
                                .Text("")
                                .U32(1)
                                .Text("c")
                                .U32(0x484A4500)
                                .U32(0)
                                .U32(1)
                                .U32(2)
                                .str();
  DebugCapture log;
  HOMJournal loaded;
  ASSERT_TRUE(LoadInto(loaded, bytes));
  // The index is pulled back to 0, the one entry that exists.
  EXPECT_EQ(loaded.GetCurrentEntryIndex(), 0);
  EXPECT_NE(log.text().find("Warning: Current and total page mismatch after loading Journal "
                            "data!!!"),
            std::string::npos);
}

TEST_F(HOMJournalTest, GameRecordsKeepAJournalOnlyWhileTheSwitchIsOn) {
  hom::JournalEnabled = false;
  {
    // A subgame made while the switch is off has no journal.
    hom::HOMSubgame off("main");
    EXPECT_EQ(off.GetJournal(), nullptr);
  }
  hom::JournalEnabled = true;
  hom::HOMProfileData& data = hom::HOMProfileData::Instance();
  data.Clear();
  data.SetProfile(new hom::HOMProfile("p"), -1);
  HOMJournal* journal = hom::GetProfileJournal();
  ASSERT_NE(journal, nullptr);
  // Selects d with page 2 unlocked, so the reload should give states {0,1,0,0}.
  journal->AddEntry("d", "2", true);

  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  ASSERT_TRUE(data.Save(out));
  std::string bytes = ToBytes(out);
  data.Clear();
  {
    vfs::FileData file;
    FileOver(file, bytes);
    ASSERT_TRUE(data.Load(file));
    EXPECT_EQ(file.position, bytes.size());
  }
  // Selects the loaded profile so that GetProfileJournal reads its journal.
  data.SelectProfile(0);
  ASSERT_NE(hom::GetProfileJournal(), nullptr);
  EXPECT_EQ(hom::GetProfileJournal()->FindEntry("d", nullptr)->GetPageStates(),
            (std::vector<int32_t>{0, 1, 0, 0}));

  // A journal that does not read fails the profile block.
  const size_t tag = bytes.find(std::string("\x00\x52\x4A\x48", 4));
  ASSERT_NE(tag, std::string::npos);
  // The altered tag fails the journal read, and with it the whole profile load.
  bytes[tag] = 1;
  vfs::FileData file;
  FileOver(file, bytes);
  EXPECT_FALSE(data.Load(file));

  hom::JournalEnabled = false;
  // With the switch off, no journal is returned even though a profile is loaded.
  EXPECT_EQ(hom::GetProfileJournal(), nullptr);
}

// The switch in config.ini never costs progress: records saved with it on load with it off
// (their journals carried through unread and written back unchanged), and with it on again
// the journals are there. Two players, each start a load and a save.
TEST_F(HOMJournalTest, TheSwitchOffAndOnAgainKeepsEveryRecordAndJournal) {
  hom::HOMProfileData& data = hom::HOMProfileData::Instance();
  data.Clear();
  // Ann holds d page 2 and Bob holds b page 2. Each player also has rooms in main and bonus.
  for (const char* name : {"Ann", "Bob"}) {
    auto* profile = new hom::HOMProfile(name);
    data.SetProfile(profile, -1);
    // Selects the newest profile so that the journal calls below reach it.
    data.SelectProfile(data.GetCount() - 1);
    profile->SetCurrentRoom(std::string("room_") + name, true);
    profile->SelectSubgame("bonus")->currentRoom = std::string("bonus_") + name;
    // Back on main, so the journal edited next is main's.
    profile->SelectSubgame("main");
    ASSERT_NE(hom::GetProfileJournal(), nullptr);
    hom::GetProfileJournal()->AddEntry(name == std::string("Ann") ? "d" : "b", "2", true);
  }
  auto save = [&data] {
    util::MemoryFile out;
    out.Open("", util::FILE_WRITE | util::FILE_BINARY);
    EXPECT_TRUE(data.Save(out));
    return ToBytes(out);
  };
  auto load = [&data](std::string bytes) {
    vfs::FileData file;
    FileOver(file, bytes);
    EXPECT_TRUE(data.Load(file));
    EXPECT_EQ(file.position, bytes.size());
  };
  // Summarises each profile's main and bonus rooms, with '-' for a missing bonus subgame.
  auto rooms = [&data] {
    std::string all;
    for (int i = 0; i < data.GetCount(); ++i) {
      hom::HOMProfile* p = data.GetProfile(i);
      all += p->GetName() + ":" + p->FindSubgame("main")->currentRoom + "," +
             (p->FindSubgame("bonus") ? p->FindSubgame("bonus")->currentRoom : "-") + ";";
    }
    return all;
  };
  const std::string on = save();
  const std::string expected = "Ann:room_Ann,bonus_Ann;Bob:room_Bob,bonus_Bob;";

  hom::JournalEnabled = false;
  load(on);
  EXPECT_EQ(rooms(), expected);
  // The off-switch load keeps the journal bytes unread and writes them back unchanged.
  EXPECT_EQ(save(), on);  // the journals written back as they were
  load(save());
  EXPECT_EQ(rooms(), expected);
  const std::string off = save();
  EXPECT_EQ(off, on);

  hom::JournalEnabled = true;
  load(off);
  EXPECT_EQ(rooms(), expected);
  // Bob is profile 1; his b page 2 comes back as {0,1,0}.
  data.SelectProfile(1);
  ASSERT_NE(hom::GetProfileJournal(), nullptr);
  ASSERT_NE(hom::GetProfileJournal()->FindEntry("b", nullptr), nullptr);
  EXPECT_EQ(hom::GetProfileJournal()->FindEntry("b", nullptr)->GetPageStates(),
            (std::vector<int32_t>{0, 1, 0}));

  // Saved with the switch off and no journal: loads with it on, each journal empty.
  hom::JournalEnabled = false;
  data.Clear();
  // A profile saved with the switch off has no journal bytes at all.
  data.SetProfile(new hom::HOMProfile("Cid"), -1);
  data.GetProfile(0)->SetCurrentRoom("room_Cid", true);
  const std::string plain = save();
  hom::JournalEnabled = true;
  load(plain);
  // The load succeeds with the switch on and keeps the room.
  EXPECT_EQ(data.GetProfile(0)->GetCurrentSubgame()->currentRoom, "room_Cid");
  // The switch is global; each fixture constructor turns it on again for the next test.
  hom::JournalEnabled = false;
}

TEST_F(HOMJournalTest, TheActionsAddWhileOnAndOnlyLogWhileOff) {
  hom::RegisterJournalActions();
  hom::HOMProfileData& data = hom::HOMProfileData::Instance();
  data.Clear();
  data.SetProfile(new hom::HOMProfile("p"), -1);
  // Entry b with page list "2", so the states become {0,1,0}.
  hom::ActionInfo add{"add_it", "ADD_JOURNAL", "", -1.0f, "b", "2", ""};
  std::unique_ptr<hom::HOMAction> action(
      hom::HOMActionRegistry::Instance().FindCreator("ADD_JOURNAL")(nullptr, &add, nullptr));
  action->Run();
  // The action finishes within a single Run.
  EXPECT_TRUE(action->IsDone());
  EXPECT_EQ(hom::GetProfileJournal()->FindEntry("b", nullptr)->GetPageStates(),
            (std::vector<int32_t>{0, 1, 0}));

  hom::JournalEnabled = false;
  DebugCapture log;
  // With the switch off, SHOW_JOURNAL logs the action's name and message and opens nothing.
  hom::ActionInfo show{"show_it", "SHOW_JOURNAL", "", -1.0f, "c", "", ""};
  std::unique_ptr<hom::HOMAction> off(
      hom::HOMActionRegistry::Instance().FindCreator("SHOW_JOURNAL")(nullptr, &show, nullptr));
  off->Run();
  EXPECT_NE(log.text().find("show_it Journal not enabled! If you want journals for this game, "
                            "please inform programmer to enable it."),
            std::string::npos);

  // Without an entry name ADD_JOURNAL says so; SHOW_JOURNAL adds nothing and says nothing.
  hom::ActionInfo bare{"bare_add", "ADD_JOURNAL", "", -1.0f, "", "", ""};
  std::unique_ptr<hom::HOMAction> bareAdd(
      hom::HOMActionRegistry::Instance().FindCreator("ADD_JOURNAL")(nullptr, &bare, nullptr));
  bareAdd->Run();
  // An empty entry field makes ADD_JOURNAL log this line with the action's name.
  EXPECT_NE(log.text().find("bare_add Add Journal needs at least Var1 to be set!"),
            std::string::npos);
  hom::ActionInfo bareShow{"bare_show", "SHOW_JOURNAL", "", -1.0f, "", "", ""};
  std::unique_ptr<hom::HOMAction> bareOpen(
      hom::HOMActionRegistry::Instance().FindCreator("SHOW_JOURNAL")(nullptr, &bareShow, nullptr));
  bareOpen->Run();
  EXPECT_TRUE(bareOpen->IsDone());
  // No line naming bare_show was logged.
  EXPECT_EQ(log.text().find("bare_show"), std::string::npos);
}

}  // namespace
