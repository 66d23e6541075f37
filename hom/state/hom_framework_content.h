// The framework's content: the item table, the overlay-animation and background-effect
// kinds, the sound-event table of infos/sounds.lua, the story layer's journal of a game
// record and its current tutorial, as the framework core asks for them. The
// game registers the one object (FrameworkContent) at start-up.
#pragma once

#include <memory>

#include "hom/core/hom_content.h"

namespace hom {

class HOMFrameworkContent : public HOMContent {
 public:
  HOMFrameworkContent();
  ~HOMFrameworkContent() override;

  const ItemRecordView* FindItemRecord(const std::string& name) override;
  InventoryItemTraits GetItemTraits(const ItemRecordView* record) override;
  std::unique_ptr<HOMOverlayAnim> MakeOverlayAnim(const std::string& request,
                                                  HOMOverlay* overlay) override;
  std::unique_ptr<HOMBackgroundFx> MakeBackgroundFx(const std::string& request,
                                                    HOMOverlay* overlay) override;
  SoundEventTable* GetSoundEventTable() override;
  HOMRecordJournal* CreateRecordJournal() override;
  void AddJournalEntry(const std::string& name) override;
  bool IsClickAllowed(const std::string& name) override;
  bool IsNavigationBlocked() override;
  bool IsGamePaused() override;

 private:
  std::unique_ptr<SoundEventTable> sounds_;
};

// The one framework content, made on first use and kept to the end.
HOMFrameworkContent& FrameworkContent();

}  // namespace hom
