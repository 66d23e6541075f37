// What the framework core asks of the content that the framework folders above it build:
// item records of the item table, the overlay-animation and background-effect kinds, the
// sound-event table, a game record's journal and its entries, and the say of the running
// tutorial. The framework's content (hom/state) implements it and the game registers that
// one object at start-up.
#pragma once

#include <memory>
#include <string>

#include "core/seam.h"
#include "hom/core/hom_inventory.h"

namespace hom {

class HOMBackgroundFx;
class HOMOverlay;
class HOMOverlayAnim;
class HOMRecordJournal;
class ItemRecordView;
class SoundEventTable;

class HOMContent {
  VANTOR_SEAM(HOMContent)

 public:
  virtual ~HOMContent() = default;

  // The item table's record of a name, or none.
  virtual const ItemRecordView* FindItemRecord(const std::string& name) = 0;
  // What the inventory reads of a record besides its name (never asked for null).
  virtual InventoryItemTraits GetItemTraits(const ItemRecordView* record) = 0;
  // "type" or "type[parameter]": a new, not started animation or effect, or none.
  virtual std::unique_ptr<HOMOverlayAnim> MakeOverlayAnim(const std::string& request,
                                                          HOMOverlay* overlay) = 0;
  virtual std::unique_ptr<HOMBackgroundFx> MakeBackgroundFx(const std::string& request,
                                                            HOMOverlay* overlay) = 0;
  // The sound events of infos/sounds.lua.
  virtual SoundEventTable* GetSoundEventTable() = 0;
  // A new, empty journal for a game record (asked while the journal switch is on).
  virtual HOMRecordJournal* CreateRecordJournal() = 0;
  // Adds the journal entry of the name (all its pages, selected) to the current profile's
  // journal; nothing when that has none.
  virtual void AddJournalEntry(const std::string& name) = 0;
  // The running tutorial, when there is one: whether a click on the named thing goes
  // through, whether leaving the room or closing a minigame is blocked, and whether the
  // game stands still.
  virtual bool IsClickAllowed(const std::string& name) = 0;
  virtual bool IsNavigationBlocked() = 0;
  virtual bool IsGamePaused() = 0;
};

}  // namespace hom
