// Arbitrary bytes as the journal's block of a game record, over a small journal table. A
// load that succeeds must save, and what it saves must load again to the same bytes.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "hom/data/hom_data_lists.h"
#include "hom/story/hom_journal.h"
#include "script/script_runtime.h"

namespace journal_block_fuzz {

namespace {

// Lua text run once to fill the journal table: IDs repeat ('a' twice, 'c' three times) and one
// Group joins two names with '|', so every load runs against repeated IDs and a two-group entry.
constexpr const char kFuzzJournalTable[] =
    "Journal = { { ID = 'a', Group = 'g1' }, { ID = 'a' }, { ID = 'b', Group = 'g2|g1' },"
    " { ID = 'c' }, { ID = 'c' }, { ID = 'c' } }";

// Loads from a view of the bytes that it does not own, and reports through position where the read
// stopped, even when Load fails.
bool FuzzJournalLoad(hom::HOMJournal& journal, const uint8_t* data, size_t size,
                     uint32_t* position) {
  vfs::FileData file;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  file.ownsData = false;
  const bool ok = journal.Load(file);
  *position = file.position;
  return ok;
}

std::string FuzzJournalSave(hom::HOMJournal& journal) {
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  if (!journal.Save(out)) std::abort();
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

}  // namespace

VANTOR_FUZZ_TARGET(journal_block_fuzz)(const uint8_t* data, size_t size) {
  // Runs once per process: mutes the log, runs the table text in a fresh state and loads the
  // journal data from it, aborting if 'c' is missing so a broken setup cannot pass unnoticed.
  static bool ready = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    LuaPlus::LuaState* state = script::CreateState(false);
    if (!state) std::abort();
    // The length leaves out the array's terminating NUL.
    state->DoBuffer(kFuzzJournalTable, sizeof kFuzzJournalTable - 1, "journal");
    hom::JournalData::Instance().LoadFromState(state);
    if (!hom::JournalData::Instance().Find("c")) std::abort();
    return true;
  }();
  (void)ready;
  // Inputs over 1 MiB are skipped, which also keeps size within the uint32_t cast.
  if (size > (1u << 20)) return 0;
  hom::HOMJournal journal;
  uint32_t position = 0;
  const bool ok = FuzzJournalLoad(journal, data, size, &position);
  if (position > size) std::abort();
  if (!ok) {
    // A failed load must still stop exactly at the end of the data; any other position aborts.
    if (position != size) std::abort();
    return 0;
  }
  const std::string first = FuzzJournalSave(journal);
  hom::HOMJournal again;
  uint32_t againPosition = 0;
  // Saved bytes must load again and be read to their last byte; leftover bytes would mean Save
  // writes more than Load reads.
  if (!FuzzJournalLoad(again, reinterpret_cast<const uint8_t*>(first.data()), first.size(),
                       &againPosition) ||
      againPosition != first.size()) {
    std::abort();
  }
  // A second save must match the first byte for byte.
  if (FuzzJournalSave(again) != first) std::abort();
  return 0;
}

}  // namespace journal_block_fuzz
