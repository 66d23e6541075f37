// Framework content a test makes up: item records, traits, overlay animations, background
// effects, the sound-event table, record journals and the tutorial's say come from what the
// test sets (unset: none, the traits of a single piece, and no tutorial). It registers itself
// while it lives and puts back the content before.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hom/core/hom_content.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_overlay.h"

namespace test_doubles {

class FakeContent : public hom::HOMContent {
 public:
  FakeContent() : previous_(hom::HOMContent::Register(this)) {}
  ~FakeContent() override { hom::HOMContent::Register(previous_); }
  FakeContent(const FakeContent&) = delete;
  FakeContent& operator=(const FakeContent&) = delete;

  const hom::ItemRecordView* FindItemRecord(const std::string& name) override {
    return findItem ? findItem(name) : nullptr;
  }
  hom::InventoryItemTraits GetItemTraits(const hom::ItemRecordView* record) override {
    return traits ? traits(record) : hom::InventoryItemTraits{};
  }
  std::unique_ptr<hom::HOMOverlayAnim> MakeOverlayAnim(const std::string& request,
                                                       hom::HOMOverlay* overlay) override {
    return std::unique_ptr<hom::HOMOverlayAnim>(overlayAnim ? overlayAnim(request, overlay)
                                                            : nullptr);
  }
  std::unique_ptr<hom::HOMBackgroundFx> MakeBackgroundFx(const std::string& request,
                                                         hom::HOMOverlay* overlay) override {
    return std::unique_ptr<hom::HOMBackgroundFx>(backgroundFx ? backgroundFx(request, overlay)
                                                              : nullptr);
  }
  hom::SoundEventTable* GetSoundEventTable() override { return sounds; }
  // Item records and their traits from other content (the framework's own, say).
  void UseItemsOf(hom::HOMContent& content) {
    findItem = [&content](const std::string& name) { return content.FindItemRecord(name); };
    traits = [&content](const hom::ItemRecordView* record) {
      return content.GetItemTraits(record);
    };
  }
  hom::HOMRecordJournal* CreateRecordJournal() override {
    return recordJournal ? recordJournal() : nullptr;
  }
  void AddJournalEntry(const std::string& name) override { journalEntries.push_back(name); }
  bool IsClickAllowed(const std::string& name) override {
    return !clickAllowed || clickAllowed(name);
  }
  bool IsNavigationBlocked() override { return navigationBlocked && navigationBlocked(); }
  bool IsGamePaused() override { return gamePaused && gamePaused(); }

  std::function<const hom::ItemRecordView*(const std::string&)> findItem;
  std::function<hom::InventoryItemTraits(const hom::ItemRecordView*)> traits;
  std::function<hom::HOMOverlayAnim*(const std::string&, hom::HOMOverlay*)> overlayAnim;
  std::function<hom::HOMBackgroundFx*(const std::string&, hom::HOMOverlay*)> backgroundFx;
  hom::SoundEventTable* sounds = nullptr;
  std::function<hom::HOMRecordJournal*()> recordJournal;
  std::vector<std::string> journalEntries;
  std::function<bool(const std::string&)> clickAllowed;
  std::function<bool()> navigationBlocked;
  std::function<bool()> gamePaused;

 private:
  hom::HOMContent* previous_;
};

}  // namespace test_doubles
