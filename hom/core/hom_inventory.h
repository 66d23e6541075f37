// The player's inventory of one sub-game: its entries in the order of first addition, the
// adding, using and temporary-removal rules, the bar of slot widgets that shows the entries
// (scrolled by two arrows), and the block the entries are saved in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/notify_event.h"

namespace util {
class AbstractFile;
}
namespace vfs {
struct FileData;
}
namespace ui {
class UIManager;
class UIWidget;
}

namespace hom {

class HOMInventory;
class ItemRecordView;

// What the inventory reads of an item record besides its name.
struct InventoryItemTraits {
  int32_t maxQuantity = 1;
  int32_t reuseQuantity = 1;
  bool isMultiItem = false;
  bool useIndexedIcon = false;
  int32_t iconType = 0;  // 0 picture, 1 biped, 2 video
};

// The traits of a record as the content (HOMContent) gives them. Without a record or
// content every record counts as a single piece used at once.
InventoryItemTraits GetInventoryItemTraits(const ItemRecordView* record);
// The item table's record of a name as the content gives it; none without content.
const ItemRecordView* FindInventoryItemRecord(const std::string& name);

// A removal that can still be undone: what it changed.
struct HOMInventoryRemoval {
  int32_t quantityDelta = 0;
  int32_t usesDelta = 0;
};

struct HOMInventoryEntry {
  const ItemRecordView* record = nullptr;
  int32_t quantity = 0;
  // Uses of the current piece (items reused several times).
  int32_t uses = 0;
  // Shown in a slot reserved for its item name.
  bool reserved = false;
  // Pieces added but still flying to the bar; not shown yet.
  int32_t inFlight = 0;
  // One piece is on the cursor.
  bool held = false;
  std::optional<HOMInventoryRemoval> removal = std::nullopt;
};

// One slot of the bar: its slot, quantity and icon widgets and the entry it shows.
class HOMInventorySlot {
 public:
  HOMInventorySlot() = default;
  virtual ~HOMInventorySlot();
  HOMInventorySlot(const HOMInventorySlot&) = delete;
  HOMInventorySlot& operator=(const HOMInventorySlot&) = delete;

  // Finds the three widgets by the options object's names formatted with index + 1.
  virtual void Init(ui::UIWidget* panel, int32_t index);
  virtual void Unbind();
  virtual void GetPosition(Vec2& position, bool centred, Vec2* size);
  virtual void Bind(HOMInventoryEntry* entry);
  // With requireShown, false for no entry, a held one or one with pieces in flight.
  virtual bool HitIcon(const Vec2& point, bool requireShown);
  virtual bool OwnsWidget(const ui::UIWidget* widget);

  HOMInventory* inventory = nullptr;
  HOMInventoryEntry* entry = nullptr;
  ui::UIWidget* slotWidget = nullptr;
  ui::UIWidget* quantityWidget = nullptr;
  ui::UIWidget* iconWidget = nullptr;
  // Empty for ordinary slots; a game's slot class sets it.
  std::string reservedName;
};

// Shows an icon (or nothing, for an empty name) on a widget: video and biped widgets play
// it when the entry's record is of their kind or there is no entry.
void SetInventoryIcon(ui::UIWidget* widget, const HOMInventoryEntry* entry,
                      const std::string& iconName);

class HOMInventory {
 public:
  static constexpr uint32_t kMagic = 0x494E5601;
  static constexpr uint32_t kEntryBytes = 262;

  // The inventory of the current profile's current sub-game, or the process-wide default.
  static HOMInventory* Current();
  static HOMInventory& Fallback();

  // The slot count of the first panel counted; later counts return it. -1 before any.
  static int32_t GetCountedSlots();
  static void SetCountedSlots(int32_t count);
  // Consecutive slot widgets of the panel from 1 up (the first count made stays).
  static int32_t CountSlots(ui::UIWidget* panel);

  HOMInventory() = default;
  virtual ~HOMInventory();
  HOMInventory(const HOMInventory&) = delete;
  HOMInventory& operator=(const HOMInventory&) = delete;

  // Binds the bar's widgets; count 0 counts the panel's slots. A null panel unbinds.
  virtual void SetupPanel(ui::UIWidget* panel, int32_t count);
  virtual void Clear(bool destroySlots);
  virtual void OnHook(uint32_t a, uint32_t b);
  virtual void Update(float dt);
  // The entry of the first slot whose icon is hit, unless held or in flight.
  virtual HOMInventoryEntry* GetEntryAt(const Vec2& point);
  virtual bool GetRecordSlotPosition(Vec2& position, const ItemRecordView* record, bool centred,
                                     Vec2* size);
  virtual bool GetEntrySlotPosition(Vec2& position, const HOMInventoryEntry* entry, bool centred,
                                    Vec2* size);
  virtual ui::UIWidget* GetEntryWidget(const HOMInventoryEntry* entry);
  virtual void ScrollTo(const std::string& name);
  // With now false only marks the display dirty.
  virtual void Refresh(bool fire, bool now);
  // Undoes the pending temporary removals first.
  virtual bool Save(util::AbstractFile& file);
  // Entries whose item the item table no longer has are dropped; entries read before a
  // damage stay.
  virtual bool Load(vfs::FileData& file);

  HOMInventoryEntry* Find(const std::string& name);
  bool HasItem(const std::string& name, bool needPiece, bool needComplete);
  bool HasRoomFor(const std::string& name);
  bool Add(const std::string& name, bool instant, int32_t count);
  // True when the entry is used up.
  bool Remove(const std::string& name, bool all);
  bool RemoveTemporarily(const std::string& name, bool all);
  void RestoreTemporaryRemovals();
  void SetInFlight(const std::string& name, bool landed, bool all);
  bool ClearHeld(const std::string& name);
  HOMInventoryEntry* GetEntryOfWidget(const ui::UIWidget* widget);
  bool IsEntryReady(int index);
  void ScrollLeft();
  void ScrollRight();

  // The entry's record must outlive the inventory (item-table records do).
  void AddEntry(const HOMInventoryEntry& entry);
  int GetEntryCount() const { return static_cast<int>(entries_.size()); }
  HOMInventoryEntry* GetEntry(int index) const;

  int32_t GetSlotCount() const { return slotCount_; }
  HOMInventorySlot* GetSlot(int32_t index) const;
  int32_t GetFirstShown() const { return firstShown_; }
  const std::vector<HOMInventoryEntry*>& GetShownEntries() const { return shown_; }
  bool IsDisplayDirty() const { return dirty_; }
  ui::UIWidget* GetLeftArrow() const { return leftArrow_; }
  ui::UIWidget* GetRightArrow() const { return rightArrow_; }

  // Fired with the item record.
  num::NotifyEvent<const ItemRecordView*>& AddedEvent() { return added_; }
  num::NotifyEvent<const ItemRecordView*>& UsedEvent() { return used_; }
  num::NotifyEvent<const ItemRecordView*>& ShownEvent() { return shownEvent_; }

 private:
  void DestroySlots();
  void OnArrowClick(int32_t eventId, ui::UIWidget* widget);
  // A widget of the bar is deleted (its screen, or every panel as the program ends): the
  // slots forget it, and the bar's slots go once none has a widget left.
  static void OnWidgetGone(ui::UIWidget* widget, void* user);
  void UseUpPiece(HOMInventoryEntry& entry, const InventoryItemTraits& traits, bool all);

  int32_t slotCount_ = 0;
  HOMInventorySlot* slots_ = nullptr;  // an array of slotCount_
  std::vector<HOMInventorySlot*> reservedSlots_;
  std::vector<std::unique_ptr<HOMInventoryEntry>> entries_;
  std::vector<HOMInventoryEntry*> shown_;
  std::vector<HOMInventoryEntry*> reservedEntries_;
  int32_t firstShown_ = 0;
  ui::UIWidget* leftArrow_ = nullptr;
  ui::UIWidget* rightArrow_ = nullptr;
  // The manager whose widget deletions the slots hear of, while there are slots.
  ui::UIManager* widgetManager_ = nullptr;
  num::NotifyEvent<const ItemRecordView*> added_;
  num::NotifyEvent<const ItemRecordView*> used_;
  num::NotifyEvent<const ItemRecordView*> shownEvent_;
  bool dirty_ = false;
};

}  // namespace hom
