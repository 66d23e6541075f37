// Random bytes as the framework's data scripts: each table reads its own global from a state
// that ran the input, then every record is looked up and walked.
#include "fuzz/fuzz_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/log.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_effects.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_hints.h"
#include "hom/data/hom_data_item_states.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/data/hom_data_misc.h"
#include "hom/data/hom_data_prerequisites.h"
#include "hom/data/hom_data_recipes.h"
#include "hom/data/hom_data_scenery.h"
#include "hom/data/hom_data_sounds.h"
#include "hom/room/hom_blocking_effects.h"
#include "hom/room/hom_item_book.h"
#include "hom/room/hom_item_critter.h"
#include "hom/room/hom_lightning.h"
#include "hom/room/hom_smoke.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace data_tables_fuzz {

namespace {

// These hold the current input for the helpers below; they are set at the start of each run and
// point into the fuzzer's buffer only for that run.
const uint8_t* g_data = nullptr;
size_t g_size = 0;

// Builds the table (its file is absent here), then feeds it a state that ran the input.
template <typename Table>
Table& FeedTable(Table& table) {
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return table;
  // The script runs under the table's file name, so the table reads its global from a state that
  // ran the input.
  fuzz_support::RunBudgetedScript(state, g_data, g_size, Table::kFile);
  table.LoadFromState(state);
  return table;
}

template <typename Table>
void FindAll(const Table& table) {
  // Each record is looked up again by its key written as decimal text.
  for (const auto& kv : table.Records()) (void)table.Find(std::to_string(kv.first));
}

// The non-interactive scene list reads its file itself: an input that ran to its end under the
// budget (no libraries, so a second run does the same) is written as that file and loaded.
void FeedNonInteractiveScenes() {
  // Made once per process: mkdtemp fills in the XXXXXX, the process then works in that folder for
  // all later runs, and an "infos" folder is made inside it; if any step fails, the scene list is
  // never fed.
  static const bool inFolder = [] {
    char folder[] = "/tmp/scenes_fuzz_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) return false;
    return mkdir("infos", 0700) == 0;
  }();
  if (!inFolder) return;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return;
  lua_State* L = state->GetCState();
  fuzz_support::LuaBudget& budget = fuzz_support::CurrentBudget();
  // The budget starts fresh and counts the memory the new state already holds: LUA_GCCOUNT in KiB
  // times 1024 plus LUA_GCCOUNTB's remaining bytes, so 23 KiB and 512 bytes start it at 24064.
  budget = fuzz_support::LuaBudget();
  budget.used = static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 +
                static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
  // Every allocation goes through the budget, and the hook fires once per 1000 VM instructions.
  lua_setallocf(L, &fuzz_support::BudgetedAlloc, &budget);
  lua_sethook(L, &fuzz_support::BudgetedStepHook, LUA_MASKCOUNT, 1000);
  vfs::FileData file;
  file.name = hom::HOMNonInteractiveScenes::kFile;
  file.data = const_cast<uint8_t*>(g_data);
  file.size = static_cast<uint32_t>(g_size);
  file.ownsData = false;
  const bool ran = script::RunScriptBuffer(state, file);
  file.data = nullptr;
  // The hook is removed before hookCalls is read, and an input that ran past kMaxHookCalls is not
  // written, since Load would run it again without a budget.
  lua_sethook(L, nullptr, 0, 0);
  const bool withinBudget = budget.hookCalls <= fuzz_support::kMaxHookCalls;
  LuaPlus::LuaState::Destroy(state);
  if (!ran || !withinBudget) return;
  // The name is relative, so the file lands in the temporary working folder made above.
  FILE* out = std::fopen(hom::HOMNonInteractiveScenes::kFile, "wb");
  if (!out) return;
  const size_t written = std::fwrite(g_data, 1, g_size, out);
  std::fclose(out);
  // A short write leaves a partial script, so nothing is loaded.
  if (written != g_size) return;
  hom::HOMNonInteractiveScenes& scenes = hom::HOMNonInteractiveScenes::Instance();
  scenes.Load();
  // Each loaded entry is dereferenced, so every stored pointer is touched.
  for (const auto& kv : scenes) (void)*kv.second;
  (void)scenes.Contains("demo_tv");
}

// The smoke and lightning files: their global table read from a state that ran the input.
void FeedEffectFiles() {
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return;
  fuzz_support::RunBudgetedScript(state, g_data, g_size, "effects/fuzz.lua");
  LuaPlus::LuaObject smokeTable = state->GetGlobal("Smoke");
  if (smokeTable.IsTable()) {
    hom::HOMSmoke smoke;
    smoke.LoadFromTable(smokeTable, "effects/fuzz.lua");
    // The smoke is put into its default state, then updated once by half a second.
    smoke.SetState(smoke.DefaultState());
    smoke.Update(0.5f);
  }
  LuaPlus::LuaObject lightningTable = state->GetGlobal("Lightning");
  if (lightningTable.IsTable()) {
    hom::HOMLightning lightning(nullptr);
    // Not struck: the bolt's recursion depth is the file's to choose.
    lightning.LoadFromTable(lightningTable);
  }
  // Both objects are released before the state they refer to is destroyed.
  smokeTable.Reset();
  lightningTable.Reset();
  LuaPlus::LuaState::Destroy(state);
}

}  // namespace

VANTOR_FUZZ_TARGET(data_tables_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  // Inputs larger than the script limit are skipped before anything is built.
  if (size > fuzz_support::kMaxScriptInput) return 0;
  g_data = data;
  g_size = size;

  // Each table below is built and fed in turn, then its records are looked up or walked in a way
  // that suits that table.
  hom::ItemData items;
  FeedTable(items);
  for (const auto& kv : items.Records()) {
    const hom::ItemInfo* item = kv.second.get();
    (void)items.Find(item->Name);
    (void)hom::ItemInfo::IsInGroup(item, item->Name);
  }
  hom::RoomData rooms;
  FindAll(FeedTable(rooms));
  hom::GroupData groups;
  FindAll(FeedTable(groups));
  hom::CombinationData combos;
  FeedTable(combos);
  // Each combination is looked up with its two items swapped, B before A.
  for (const auto& kv : combos.ItemIndex()) {
    for (const hom::CombinationInfo* c : kv.second->Entries) {
      (void)combos.FindCombination(c->ItemB, c->ItemA);
    }
  }
  hom::ActionData actions;
  FindAll(FeedTable(actions));
  hom::JournalData journal;
  FeedTable(journal);
  for (const std::string& layout : journal.Layouts()) (void)journal.Find(layout);
  hom::ItemListData lists;
  FeedTable(lists);
  for (const auto& kv : lists.Records()) {
    for (const auto& entry : kv.second->Entries) {
      // Group entries would read the item table from disk: only names here.
      if (!entry->IsGroup) (void)entry->Matches(entry->Item + "_001");
      (void)entry->Clone();
    }
  }
  hom::HelpData help;
  FeedTable(help);
  for (const hom::HelpInfo* page : help.Pages()) (void)help.Find(page->Title);
  hom::StorySummaryData summaries;
  FindAll(FeedTable(summaries));
  hom::MinigameTransitionData transitions;
  FindAll(FeedTable(transitions));
  hom::PrerequisiteData prerequisites;
  FeedTable(prerequisites);
  for (const auto& kv : prerequisites.Records()) (void)prerequisites.Find(kv.second->Item);
  hom::AmbientSFXData ambience;
  FindAll(FeedTable(ambience));
  hom::SoundData sounds;
  FeedTable(sounds);
  for (const auto& kv : sounds.Records()) {
    const hom::SoundInfo* sound = kv.second.get();
    (void)sounds.FindSound(sound->Name, sound->Kind);
    // The event index runs from -1 through kSoundEventCount inclusive, covering both ends beyond
    // the values in between.
    for (int32_t e = -1; e <= hom::kSoundEventCount; ++e) (void)sound->ChooseVariant(e);
  }
  hom::MinigameData minigames;
  FeedTable(minigames);
  // Each minigame record is copied, which runs the copy constructor on whatever the script filled
  // in.
  for (const auto& kv : minigames.Records()) (void)hom::MinigameInfo(*kv.second);
  hom::EffectData effects;
  FindAll(FeedTable(effects));
  hom::TransitionData roomTransitions;
  FindAll(FeedTable(roomTransitions));
  hom::ItemAnimData itemAnims;
  FindAll(FeedTable(itemAnims));
  hom::VideoAnimData videoAnims;
  FindAll(FeedTable(videoAnims));
  hom::HintData hints;
  FeedTable(hints);
  // Each hint is described by name, with nullptr as the second argument.
  for (const auto& kv : hints.Records()) (void)hints.Describe(kv.second->Name, nullptr);
  hom::GlobalHintData globalHints;
  FindAll(FeedTable(globalHints));
  hom::ItemStateData states;
  FindAll(FeedTable(states));
  hom::ScrollLayerData scrolls;
  FindAll(FeedTable(scrolls));
  hom::ZoomData zooms;
  FindAll(FeedTable(zooms));
  hom::SnowData snow;
  FindAll(FeedTable(snow));
  hom::RecipeData recipes;
  FeedTable(recipes);
  for (const auto& kv : recipes.Records()) (void)recipes.Find(kv.second->Name);
  hom::GoalData goals;
  FeedTable(goals);
  for (const auto& kv : goals.Records()) (void)goals.Find(kv.second->Name);
  hom::ChapterData chapters;
  FeedTable(chapters);
  for (const hom::ChapterInfo* chapter : chapters.Chapters()) (void)chapters.Find(chapter->Name);
  hom::BookData books;
  FeedTable(books);
  for (const auto& kv : books.Records()) {
    for (const hom::BookPageEntry& page : kv.second->ItemList) {
      (void)hom::BookPageName(page.baseName, kv.second->StartPage);
    }
  }
  hom::CritterData critters;
  FindAll(FeedTable(critters));
  // The effect files and the scene list come after all tables; the scene list also writes the
  // input to disk and loads it from there.
  FeedEffectFiles();
  FeedNonInteractiveScenes();
  // Values of any text.
  const std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  (void)hom::StringToInt(text, 1);
  (void)hom::StringToFloat(text, 1.0f);
  (void)hom::ParseIconType(text);
  (void)hom::ParseSoundTarget(text);
  (void)hom::ParseSoundType(text);
  (void)hom::LevelIndex(text);
  return 0;
}

}  // namespace data_tables_fuzz
