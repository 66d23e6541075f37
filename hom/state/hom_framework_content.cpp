/*
 * Answers the framework core's content questions by passing each one on to a shared registry or
 * helper. Item records come from ItemData, and item traits are derived from those records. Overlay
 * animations and background effects are built by their kinds' factories from a request string.
 * Journal calls go to the profile journal, and click, navigation and pause questions go to the
 * current tutorial. The only state the object holds is the sound-event table, which it owns and
 * creates in its constructor; FrameworkContent hands out one function-local static instance.
 */
#include "hom/state/hom_framework_content.h"

#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_sound_choice.h"
#include "hom/room/hom_background_fx.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_overlay_anim.h"
#include "hom/story/hom_journal.h"
#include "hom/story/hom_tutorial.h"

namespace hom {

namespace {

// The audio manager reads infos/sounds.lua through the data table.
class DataSoundEventTable : public SoundEventTable {
 public:
  // Choose fills a local Choice first, so out is written only when ChooseTableSound finds a sound;
  // a null out still gets the true or false answer.
  bool Choose(const std::string& name, int32_t kind, int32_t event, Choice* out) override {
    Choice chosen;
    if (!ChooseTableSound(name, kind, event, &chosen.sound, &chosen.type)) return false;
    if (out) *out = chosen;
    return true;
  }
  bool HasGroupRecords() const override { return TableHasGroupSounds(); }
};

}  // namespace

// sounds_ is set only here, so GetSoundEventTable returns the same non-null table for the object's
// whole life.
HOMFrameworkContent::HOMFrameworkContent() : sounds_(std::make_unique<DataSoundEventTable>()) {}

HOMFrameworkContent::~HOMFrameworkContent() = default;

const ItemRecordView* HOMFrameworkContent::FindItemRecord(const std::string& name) {
  return ItemData::Instance().Find(name);
}

InventoryItemTraits HOMFrameworkContent::GetItemTraits(const ItemRecordView* record) {
  return InventoryTraitsOfItemInfo(record);
}

std::unique_ptr<HOMOverlayAnim> HOMFrameworkContent::MakeOverlayAnim(const std::string& request,
                                                                     HOMOverlay* overlay) {
  return HOMOverlayAnimKinds::Instance().Create(request, overlay);
}

std::unique_ptr<HOMBackgroundFx> HOMFrameworkContent::MakeBackgroundFx(const std::string& request,
                                                                       HOMOverlay* overlay) {
  return HOMBackgroundFxKinds::Instance().Create(request, overlay);
}

SoundEventTable* HOMFrameworkContent::GetSoundEventTable() {
  return sounds_.get();
}

HOMRecordJournal* HOMFrameworkContent::CreateRecordJournal() {
  return CreateProfileJournal();
}

void HOMFrameworkContent::AddJournalEntry(const std::string& name) {
  // Without a profile journal the entry is dropped and nothing is reported.
  if (HOMJournal* journal = GetProfileJournal()) journal->AddEntry(name, std::string(), true);
}

bool HOMFrameworkContent::IsClickAllowed(const std::string& name) {
  HOMTutorial* tutorial = CurrentTutorial();
  // With no current tutorial every click is allowed, while navigation blocking and game pausing
  // below both answer false.
  return !tutorial || tutorial->IsClickAllowed(name);
}

bool HOMFrameworkContent::IsNavigationBlocked() {
  HOMTutorial* tutorial = CurrentTutorial();
  return tutorial && tutorial->IsNavigationBlocked();
}

bool HOMFrameworkContent::IsGamePaused() {
  HOMTutorial* tutorial = CurrentTutorial();
  return tutorial && tutorial->IsGamePaused();
}

HOMFrameworkContent& FrameworkContent() {
  // Built on the first call and destroyed at program exit; C++11 makes the first-call
  // initialisation thread-safe.
  static HOMFrameworkContent content;
  return content;
}

}  // namespace hom
