// Random bytes as the guide's three data scripts: each table reads its own global from a state
// that ran the input, then the entries are paged and their links built, the chapters listed
// and every image set walked.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/log.h"
#include "hom/story/guide_data.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace guide_files_fuzz {

namespace {

template <typename Table>
Table& FeedGuideTable(Table& table, const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return table;
  fuzz_support::RunBudgetedScript(state, data, size, Table::kFile);
  table.LoadFromState(state);
  return table;
}

}  // namespace

VANTOR_FUZZ_TARGET(guide_files_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > fuzz_support::kMaxScriptInput) return 0;

  guide::GuideEntryData entries;
  FeedGuideTable(entries, data, size);
  for (guide::GuideEntryInfo* entry : entries.GetEntries()) {
    (void)entries.Find(entry->Name);
    (void)entries.NextEntry(entry, false);
    (void)entries.PrevEntry(entry, true);
    (void)entries.FirstEntryOfChapter(entry->Chapter);
    for (const guide::GuideBodyItem& item : entry->BodyItems) (void)item.IsLink();
  }
  (void)entries.GetLayoutNames();

  guide::GuideChapterData chapters;
  FeedGuideTable(chapters, data, size);
  for (guide::GuideChapterInfo* chapter : chapters.GetChapters())
    (void)chapters.Find(chapter->Name);

  guide::GuideImageData images;
  FeedGuideTable(images, data, size);
  for (const auto& kv : images.Sets()) {
    const guide::GuideImageSet* set = kv.second.get();
    for (int32_t i = -1; i <= set->Count(); ++i) (void)guide::BuildImageLink(set, i);
    for (const guide::GuideImageInfo* image : set->images) {
      (void)set->IndexOfImage(image, -1);
      (void)set->IndexOfImageName(image->Image, -1);
      (void)images.Find(image->Image);
    }
  }
  return 0;
}

}  // namespace guide_files_fuzz
