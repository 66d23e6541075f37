/*
 * Keeps the player's item entries and shows them in a bar of slots, each slot tied to a frame, a
 * quantity and an icon widget found on a panel by numbered names. SetupPanel builds the slots and
 * listens for widget destruction. Refresh splits entries holding at least one piece into reserved
 * entries, which are matched to slots by reservedName, and shown entries, which are laid out from
 * firstShown_ across the free slots. Bind turns an entry's quantity, held and in-flight state into
 * a count text and an icon. Add, Remove, RemoveTemporarily and SetInFlight change entries and then
 * refresh either at once or, through dirty_, on the next Update. Save undoes temporary removals
 * before writing, and Load reads entries back and skips names that have no item record.
 */
#include "hom/core/hom_inventory.h"

#include <algorithm>
#include <cstdio>

#include "core/file.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "core/hash.h"
#include "core/log.h"
#include "hom/core/hom_content.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_records.h"
#include "hom/core/hom_save_io.h"
#include "hom/core/hom_sys_opt.h"
#include "ui/ui_biped_widget.h"
#include "ui/ui_manager.h"
#include "ui/ui_video_widget.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// A slot count shared by every inventory. -1 means not counted yet, so CountSlots searches a panel
// only until a count is cached here or set by SetCountedSlots.
int32_t g_homInventoryCountedSlots = -1;

// Used pieces cause a save only when SaveLevel is at least this, the "per inventory change" level.
constexpr int32_t kInventorySaveLevel = 4;

// The options object's widget names, or their defaults without one.
std::string InvSlotFormat() {
  HOMSysOpt* opt = HOMSysOpt::Instance();
  return opt ? opt->GetInvSlotName() : std::string("inv_slot%i");
}
std::string InvQuantityFormat() {
  HOMSysOpt* opt = HOMSysOpt::Instance();
  return opt ? opt->GetInvSlotQuantityName() : std::string("inv_slot%i_quantity");
}
std::string InvIconFormat() {
  HOMSysOpt* opt = HOMSysOpt::Instance();
  return opt ? opt->GetInvSlotIconName() : std::string("inv_slot%i_icon");
}

// A name format holding one %i, filled with the number.
std::string InvFormatName(const std::string& format, int32_t number) {
  // The format goes straight to snprintf with one int argument, and the result is cut to 255
  // characters.
  char text[256];
  std::snprintf(text, sizeof text, format.c_str(), number);
  return text;
}

// The options object's count format without one: both numbers within 0..99.
std::string InvFormatCount(int32_t pieces, int32_t total, bool withTotal) {
  // For example, 120 pieces of 150 with the total shown gives "99/99".
  pieces = std::clamp(pieces, 0, 99);
  total = std::clamp(total, 0, 99);
  return withTotal ? std::to_string(pieces) + "/" + std::to_string(total) : std::to_string(pieces);
}

ui::UIWidget* InvFindWidget(ui::UIWidget* panel, const std::string& name) {
  return panel ? panel->FindByName(name) : nullptr;
}

void InvSaveIfAsked() {
  if (SaveLevel < kInventorySaveLevel) return;
  if (GameRMS* rms = GameRMS::Instance()) rms->Save();
}

}  // namespace

InventoryItemTraits GetInventoryItemTraits(const ItemRecordView* record) {
  // With no record, or no content object, the default-constructed traits are returned.
  if (!record) return InventoryItemTraits{};
  HOMContent* content = HOMContent::Get();
  return content ? content->GetItemTraits(record) : InventoryItemTraits{};
}

const ItemRecordView* FindInventoryItemRecord(const std::string& name) {
  HOMContent* content = HOMContent::Get();
  return content ? content->FindItemRecord(name) : nullptr;
}

// ---- slots ----

HOMInventorySlot::~HOMInventorySlot() = default;

void HOMInventorySlot::Init(ui::UIWidget* panel, int32_t index) {
  // Widget numbers start at 1, so with the default formats slot index 0 looks for inv_slot1,
  // inv_slot1_quantity and inv_slot1_icon. A widget that is not found stays null, and the slot's
  // other methods skip it.
  const int32_t number = index + 1;
  slotWidget = InvFindWidget(panel, InvFormatName(InvSlotFormat(), number));
  quantityWidget = InvFindWidget(panel, InvFormatName(InvQuantityFormat(), number));
  iconWidget = InvFindWidget(panel, InvFormatName(InvIconFormat(), number));
}

void HOMInventorySlot::Unbind() {
  Bind(nullptr);
}

void HOMInventorySlot::GetPosition(Vec2& position, bool centred, Vec2* size) {
  // Without a frame widget, position and size are left as the caller passed them.
  if (!slotWidget) return;
  position = slotWidget->position;
  if (centred) position += slotWidget->size * 0.5f;
  if (size) *size = slotWidget->size;
}

void HOMInventorySlot::Bind(HOMInventoryEntry* shownEntry) {
  entry = shownEntry;
  const ItemRecordView* record = entry ? entry->record : nullptr;
  const InventoryItemTraits traits = GetInventoryItemTraits(record);
  int32_t pieces = 0;
  if (entry) {
    pieces = entry->quantity;
    // A held piece is not counted: a held single item shows nothing, and a multi item shows one
    // piece fewer. Pieces in flight are taken off only while some remain. For example, quantity 3,
    // held, multi item, with 1 in flight gives 3-1-1 = 1.
    if (entry->held) pieces = traits.isMultiItem ? pieces - 1 : 0;
    if (entry->inFlight > 0 && pieces > 0) pieces -= entry->inFlight;
  }
  if (record && pieces > 0) {
    HOMSysOpt* opt = HOMSysOpt::Instance();
    if (quantityWidget) {
      std::string count;
      // Items whose maximum is below 2 get an empty count. Single items show pieces out of the
      // total, while multi items show only the piece count.
      if (traits.maxQuantity >= 2) {
        count = opt ? opt->FormatCount(pieces, traits.maxQuantity, !traits.isMultiItem)
                    : InvFormatCount(pieces, traits.maxQuantity, !traits.isMultiItem);
      }
      quantityWidget->SetText(count);
    }
    // The default small icon is "icon_<name>_sm". An indexed icon appends the piece count, so two
    // pieces give "icon_<name>_sm_2".
    std::string icon = opt ? opt->GetEntrySmallIcon(entry) : "icon_" + record->GetName() + "_sm";
    if (traits.useIndexedIcon) icon += "_" + std::to_string(pieces);
    SetInventoryIcon(iconWidget, entry, icon);
  } else {
    // With no entry or no pieces left to show, the count and the icon are both cleared.
    if (quantityWidget) quantityWidget->SetText("");
    SetInventoryIcon(iconWidget, entry, "");
  }
}

namespace {

// Whether something drawn after the slot's icon covers it at the point: a later sibling of
// the icon or of one of its ancestors (the picky customers' counter lies over the bar's
// slots). The slot's own widgets (its frame, its quantity) never hide its entry.
bool SlotCoveredAt(HOMInventorySlot& slot, const Vec2& point) {
  // Everything inside the slot's frame is the slot's.
  const ui::UIWidget* from = slot.iconWidget;
  // Walks up from the icon. When the slot's frame is one of its ancestors, the search starts from
  // the frame, so the frame's own children are never tested against each other.
  for (const ui::UIWidget* w = slot.iconWidget; w; w = w->parent) {
    if (w == slot.slotWidget) from = w;
  }
  // At each level, siblings listed after the current widget in the parent's order count as drawn
  // later. Any such sibling that covers the point, and is not one of this slot's widgets, hides
  // the icon.
  for (const ui::UIWidget* w = from; w && w->parent; w = w->parent) {
    ui::UIWidget* parent = w->parent;
    bool after = false;
    for (size_t i = 0; i < parent->Size(); ++i) {
      ui::UIWidget* sibling = parent->At(i);
      if (sibling == w) {
        after = true;
      } else if (after && !slot.OwnsWidget(sibling) && ui::CoversPoint(*sibling, point)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool HOMInventorySlot::HitIcon(const Vec2& point, bool requireShown) {
  if (!iconWidget) return false;
  if (requireShown) {
    // A held entry, or one still in flight, cannot be picked up or hovered.
    if (!entry || entry->held || entry->inFlight > 0) return false;
    // A bar that is not on screen (the shop, a closed panel) keeps its slots' places: a click
    // there must not take an item no one can see, nor a hover name it. Nor where another
    // panel is drawn over the slot.
    for (const ui::UIWidget* w = iconWidget; w; w = w->parent) {
      if (!w->Visible) return false;
    }
    if (iconWidget->HitTest(point) && SlotCoveredAt(*this, point)) return false;
  }
  return iconWidget->HitTest(point);
}

bool HOMInventorySlot::OwnsWidget(const ui::UIWidget* widget) {
  return widget && (widget == slotWidget || widget == quantityWidget || widget == iconWidget);
}

// A video icon plays iconName when there is no entry or the item's iconType is 2, and restarts
// only when the name differs. Otherwise it shows iconName as the off-state image and stops the
// video. A biped icon follows the same pattern with iconType 1. Any other widget only gets the
// off-state image.
void SetInventoryIcon(ui::UIWidget* widget, const HOMInventoryEntry* entry,
                      const std::string& iconName) {
  if (!widget) return;
  const InventoryItemTraits traits = GetInventoryItemTraits(entry ? entry->record : nullptr);
  if (widget->GetType() == ui::kTypeVideo) {
    auto* video = static_cast<ui::UIVideoWidget*>(widget);
    if (!entry || traits.iconType == 2) {
      if (video->GetVideoName() != iconName) video->Play(iconName);
      video->SetStateImage(ui::UIWidget::kStateOff, "");
    } else {
      video->SetStateImage(ui::UIWidget::kStateOff, iconName);
      video->Play("");
    }
    return;
  }
  if (widget->GetType() == ui::kTypeBiped) {
    auto* biped = static_cast<ui::UIBipedWidget*>(widget);
    if (!entry || traits.iconType == 1) {
      if (!biped->biped || biped->biped->GetAnimationName() != iconName) biped->SetBiped(iconName);
      biped->SetStateImage(ui::UIWidget::kStateOff, "");
    } else {
      biped->SetStateImage(ui::UIWidget::kStateOff, iconName);
      biped->SetBiped("");
    }
    return;
  }
  widget->SetStateImage(ui::UIWidget::kStateOff, iconName);
}

// ---- the inventory ----

HOMInventory* HOMInventory::Current() {
  // Returns the current profile's current subgame's inventory, or else one static fallback.
  // Callers therefore always get a non-null inventory.
  HOMProfile* profile = HOMProfileData::Instance().GetCurrent();
  HOMSubgame* subgame = profile ? profile->GetCurrentSubgame() : nullptr;
  if (subgame && subgame->GetInventory()) return subgame->GetInventory();
  return &Fallback();
}

HOMInventory& HOMInventory::Fallback() {
  static HOMInventory fallback;
  return fallback;
}

int32_t HOMInventory::GetCountedSlots() {
  return g_homInventoryCountedSlots;
}

void HOMInventory::SetCountedSlots(int32_t count) {
  g_homInventoryCountedSlots = count;
}

int32_t HOMInventory::CountSlots(ui::UIWidget* panel) {
  // Once a count is cached, later panels are not searched again.
  if (g_homInventoryCountedSlots >= 0) return g_homInventoryCountedSlots;
  if (!panel) {
    PROGRAMMER_ASSERT();
    return 0;
  }
  const std::string format = InvSlotFormat();
  int32_t count = 0;
  while (panel->FindByName(InvFormatName(format, count + 1))) ++count;
  g_homInventoryCountedSlots = count;
  return count;
}

HOMInventory::~HOMInventory() {
  // Destroying the slots here also unregisters from the widget manager, so no destruction callback
  // reaches a deleted inventory.
  Clear(true);
}

void HOMInventory::DestroySlots() {
  if (widgetManager_) widgetManager_->widgetDestroyed.Unregister(this);
  widgetManager_ = nullptr;
  delete[] slots_;
  slots_ = nullptr;
  slotCount_ = 0;
  // reservedSlots_ points into the freed array, so it has to be emptied along with it.
  reservedSlots_.clear();
}

void HOMInventory::SetupPanel(ui::UIWidget* panel, int32_t count) {
  DestroySlots();
  shown_.clear();
  reservedEntries_.clear();
  leftArrow_ = nullptr;
  rightArrow_ = nullptr;
  if (!panel) return;
  // A count of 0 means the panel is searched. A negative count, or a search that finds nothing,
  // leaves the inventory without slots.
  if (count == 0) count = CountSlots(panel);
  if (count <= 0) return;
  HOMSysOpt* opt = HOMSysOpt::Instance();
  slots_ = opt ? opt->CreateInventorySlots(count) : nullptr;
  if (!slots_) slots_ = new HOMInventorySlot[static_cast<size_t>(count)];
  slotCount_ = count;
  for (int32_t i = 0; i < slotCount_; ++i) {
    HOMInventorySlot& slot = slots_[i];
    slot.inventory = this;
    slot.Init(panel, i);
    // Only slots whose reservedName is non-empty after Init are kept for reserved entries. The
    // rest are filled by scrolling.
    if (!slot.reservedName.empty()) reservedSlots_.push_back(&slot);
  }
  // The bar's widgets belong to its screen, which may be deleted first (the program's end
  // deletes every panel before the last save reads the inventory back).
  widgetManager_ = panel->manager ? panel->manager : &ui::UIManager::Instance();
  // With this registration, OnWidgetGone can null every pointer to a destroyed widget before the
  // slots use it.
  widgetManager_->widgetDestroyed.Register(this, &HOMInventory::OnWidgetGone, this);
  leftArrow_ = panel->FindByName(opt ? opt->GetInvLeftArrowName() : "inv_left_arrow");
  rightArrow_ = panel->FindByName(opt ? opt->GetInvRightArrowName() : "inv_right_arrow");
  // Both arrows share one delegate, and OnArrowClick tells them apart by the widget passed in.
  const auto click = ui::EventDelegate::Make<&HOMInventory::OnArrowClick>(this);
  if (leftArrow_) leftArrow_->SetEventDelegate(ui::kEventLmbClick, click);
  if (rightArrow_) rightArrow_->SetEventDelegate(ui::kEventLmbClick, click);
  Refresh(false, true);
}

void HOMInventory::OnWidgetGone(ui::UIWidget* widget, void* user) {
  auto* self = static_cast<HOMInventory*>(user);
  bool ours = false;
  bool anyLeft = false;
  // Nulls every slot pointer to the destroyed widget. It also notes whether any slot widget
  // remains.
  for (int32_t i = 0; i < self->slotCount_; ++i) {
    HOMInventorySlot& slot = self->slots_[i];
    for (ui::UIWidget** w : {&slot.slotWidget, &slot.quantityWidget, &slot.iconWidget}) {
      if (*w == widget) {
        *w = nullptr;
        ours = true;
      }
      if (*w) anyLeft = true;
    }
  }
  if (self->leftArrow_ == widget) self->leftArrow_ = nullptr;
  if (self->rightArrow_ == widget) self->rightArrow_ = nullptr;
  // Only when the destroyed widget was a slot's, and no slot widget is left, are the slots
  // dropped. The entries themselves are kept.
  if (!ours || anyLeft) return;
  // The bar has gone: its arrows with it, as when it is unbound.
  self->DestroySlots();
  self->shown_.clear();
  self->reservedEntries_.clear();
  self->leftArrow_ = nullptr;
  self->rightArrow_ = nullptr;
}

void HOMInventory::OnArrowClick(int32_t, ui::UIWidget* widget) {
  if (widget && widget == leftArrow_) ScrollLeft();
  if (widget && widget == rightArrow_) ScrollRight();
}

void HOMInventory::Clear(bool destroySlots) {
  if (destroySlots) {
    DestroySlots();
  } else {
    // Slots are unbound before entries_ is cleared, so that no slot points at a freed entry.
    for (int32_t i = 0; i < slotCount_; ++i) slots_[i].Unbind();
    reservedSlots_.clear();
  }
  shown_.clear();
  reservedEntries_.clear();
  entries_.clear();
}

void HOMInventory::OnHook(uint32_t, uint32_t) {}

void HOMInventory::Update(float) {
  // Runs a refresh that was deferred by Refresh with now false.
  if (dirty_) Refresh(false, true);
}

HOMInventorySlot* HOMInventory::GetSlot(int32_t index) const {
  if (index < 0 || index >= slotCount_) return nullptr;
  return &slots_[index];
}

HOMInventoryEntry* HOMInventory::GetEntryAt(const Vec2& point) {
  for (int32_t i = 0; i < slotCount_; ++i) {
    // With requireShown, hidden, covered, held and in-flight entries are never returned. The first
    // slot hit wins.
    if (slots_[i].HitIcon(point, true)) return slots_[i].entry;
  }
  return nullptr;
}

bool HOMInventory::GetRecordSlotPosition(Vec2& position, const ItemRecordView* record, bool centred,
                                         Vec2* size) {
  if (!record) return false;
  for (int32_t i = 0; i < slotCount_; ++i) {
    if (slots_[i].entry && slots_[i].entry->record == record) {
      slots_[i].GetPosition(position, centred, size);
      return true;
    }
  }
  return false;
}

bool HOMInventory::GetEntrySlotPosition(Vec2& position, const HOMInventoryEntry* entry,
                                        bool centred, Vec2* size) {
  if (!entry) return false;
  for (int32_t i = 0; i < slotCount_; ++i) {
    if (slots_[i].entry == entry) {
      slots_[i].GetPosition(position, centred, size);
      return true;
    }
  }
  return false;
}

ui::UIWidget* HOMInventory::GetEntryWidget(const HOMInventoryEntry* entry) {
  if (!entry) return nullptr;
  for (int32_t i = 0; i < slotCount_; ++i) {
    if (slots_[i].entry == entry) return slots_[i].slotWidget;
  }
  return nullptr;
}

void HOMInventory::ScrollTo(const std::string& name) {
  // Looks up the entry's position in the shown list by exact name.
  int32_t p = -1;
  for (size_t i = 0; i < shown_.size(); ++i) {
    if (shown_[i]->record && shown_[i]->record->GetName() == name) {
      p = static_cast<int32_t>(i);
      break;
    }
  }
  if (p < 0) return;
  const int32_t reserved = static_cast<int32_t>(reservedSlots_.size());
  // The lower bound is p - free + 1, which puts p in the last free slot. With 6 slots, 1 reserved
  // and p = 7, firstShown_ becomes at least 3, showing entries 3 to 7. The second clamp keeps p
  // from lying left of the window.
  if (firstShown_ < reserved - slotCount_ + p + 1) firstShown_ = reserved - slotCount_ + p + 1;
  if (firstShown_ > p) firstShown_ = p;
  Refresh(true, true);
}

void HOMInventory::Refresh(bool fire, bool now) {
  if (!now) {
    // Deferred: Update performs the refresh later.
    dirty_ = true;
    return;
  }
  dirty_ = false;
  if (!slots_ || slotCount_ <= 0) return;
  shown_.clear();
  reservedEntries_.clear();
  for (const auto& e : entries_) {
    // Entries with no pieces stay in entries_ but take no slot.
    if (e->quantity < 1) continue;
    (e->reserved ? reservedEntries_ : shown_).push_back(e.get());
  }
  const int32_t shownCount = static_cast<int32_t>(shown_.size());
  const int32_t free = slotCount_ - static_cast<int32_t>(reservedSlots_.size());
  // Pulls the window back so that it does not end past the last entry. For example, 8 shown
  // entries, 5 free slots and firstShown_ 6 gives 3. With fewer entries than free slots, the
  // result goes negative and the next line makes it 0.
  if (shownCount <= firstShown_ + free) firstShown_ = shownCount - free;
  firstShown_ = std::max(firstShown_, 0);

  for (HOMInventorySlot* slot : reservedSlots_) {
    HOMInventoryEntry* match = nullptr;
    for (HOMInventoryEntry* e : reservedEntries_) {
      // Each reserved slot takes the first reserved entry with its name, or else shows nothing.
      if (e->record && e->record->GetName() == slot->reservedName) {
        match = e;
        break;
      }
    }
    slot->Bind(match);
  }
  int32_t next = firstShown_;
  for (int32_t i = 0; i < slotCount_; ++i) {
    HOMInventorySlot& slot = slots_[i];
    if (!slot.reservedName.empty()) continue;
    // Free slots are filled in slot order starting at firstShown_. Slots past the last entry are
    // unbound.
    slot.Bind(next < shownCount ? shown_[static_cast<size_t>(next)] : nullptr);
    ++next;
  }
  if (leftArrow_) leftArrow_->SetVisible(firstShown_ > 0);
  if (rightArrow_) rightArrow_->SetVisible(firstShown_ + free < shownCount);
  if (fire && shownEvent_.HasListeners()) {
    for (int32_t i = 0; i < slotCount_; ++i) {
      // Fires once for every slot, reserved slots included, with a null record for an empty slot.
      shownEvent_.Fire(slots_[i].entry ? slots_[i].entry->record : nullptr);
    }
  }
}

HOMInventoryEntry* HOMInventory::Find(const std::string& name) {
  // Names are matched through HashName with true as its second argument, not by string equality.
  // The first match in entry order wins.
  const uint32_t key = HashName(name, true);
  for (const auto& e : entries_) {
    if (e->record && HashName(e->record->GetName(), true) == key) return e.get();
  }
  return nullptr;
}

bool HOMInventory::HasItem(const std::string& name, bool needPiece, bool needComplete) {
  const HOMInventoryEntry* e = Find(name);
  if (!e) return false;
  if (needPiece && e->quantity < 1) return false;
  if (!needComplete || !e->record) return true;
  const InventoryItemTraits traits = GetInventoryItemTraits(e->record);
  if (traits.isMultiItem) return true;
  // A single item is complete when its maximum is below 2 or its quantity has reached the maximum.
  // With a maximum of 4, a quantity of 3 is not complete.
  return traits.maxQuantity < 2 || e->quantity >= traits.maxQuantity;
}

bool HOMInventory::HasRoomFor(const std::string& name) {
  const HOMInventoryEntry* e = Find(name);
  // An unknown name reports room, even though Add can still fail when the name has no record.
  if (!e || !e->record) return true;
  return e->quantity < GetInventoryItemTraits(e->record).maxQuantity;
}

bool HOMInventory::Add(const std::string& name, bool instant, int32_t count) {
  HOMInventoryEntry* e = Find(name);
  if (e && e->record) {
    // An entry already at its maximum is refused. Below the maximum, count is added as given.
    if (e->quantity >= GetInventoryItemTraits(e->record).maxQuantity) {
      VLOG(MSG_ERROR, "Unable to add new Item " << name << ". Already full!");
      return false;
    }
    e->quantity += count;
    // A non-instant add starts one more piece in flight. This is capped at the pieces that are not
    // held, so the bar hides the piece until SetInFlight lands it.
    if (!instant) e->inFlight = std::min(e->inFlight + 1, e->quantity - (e->held ? 1 : 0));
  } else {
    const ItemRecordView* record = FindInventoryItemRecord(name);
    if (!record) {
      VLOG(MSG_ERROR, "Unable to add new Item " << name << ". Does not exist in data!");
      return false;
    }
    auto made = std::make_unique<HOMInventoryEntry>();
    made->record = record;
    made->quantity = count;
    if (!instant) made->inFlight = 1;
    for (const HOMInventorySlot* slot : reservedSlots_) {
      // A new entry is reserved when any reserved slot carries its record's name.
      if (slot->reservedName == record->GetName()) made->reserved = true;
    }
    e = made.get();
    entries_.push_back(std::move(made));
  }
  Refresh(false, true);
  added_.Fire(e->record);
  ScrollTo(name);
  return true;
}

void HOMInventory::UseUpPiece(HOMInventoryEntry& e, const InventoryItemTraits& traits, bool all) {
  // A multi item loses one piece unless all is set. Any other item loses everything.
  e.quantity = (traits.isMultiItem && !all) ? e.quantity - 1 : 0;
  e.held = false;
  InvSaveIfAsked();
}

bool HOMInventory::Remove(const std::string& name, bool all) {
  HOMInventoryEntry* e = Find(name);
  if (!e || !e->record) return false;
  if (e->removal) {
    // The pending removal becomes final.
    e->removal.reset();
    return true;
  }
  if (e->quantity < 1) return true;
  const InventoryItemTraits traits = GetInventoryItemTraits(e->record);
  // An item with reuseQuantity 2 or more uses up a piece only on every nth call. With 3, the first
  // two calls return false, and the third uses a piece and resets uses to 0.
  if (traits.reuseQuantity >= 2) {
    ++e->uses;
    if (e->uses < traits.reuseQuantity) return false;
    e->uses = 0;
  }
  UseUpPiece(*e, traits, all);
  // Refreshes on the next Update. The return is true once no pieces remain.
  Refresh(false, false);
  used_.Fire(e->record);
  return e->quantity < 1;
}

bool HOMInventory::RemoveTemporarily(const std::string& name, bool all) {
  HOMInventoryEntry* e = Find(name);
  if (!e || !e->record) return false;
  // Any older pending removal is dropped first, so Remove performs a real removal here instead of
  // finalizing the old one.
  e->removal.reset();
  const int32_t quantity = e->quantity;
  const int32_t uses = e->uses;
  const bool result = Remove(name, all);
  // The deltas are stored as after minus before. A quantity going from 2 to 1 stores -1, which the
  // restore subtracts to get back 2.
  e->removal = HOMInventoryRemoval{e->quantity - quantity, e->uses - uses};
  return result;
}

// Called by Save, so temporary removals never reach the file. Both restored values are kept at 0
// or above.
void HOMInventory::RestoreTemporaryRemovals() {
  bool changed = false;
  for (const auto& e : entries_) {
    if (!e->removal) continue;
    e->quantity = std::max(0, e->quantity - e->removal->quantityDelta);
    e->uses = std::max(0, e->uses - e->removal->usesDelta);
    e->removal.reset();
    changed = true;
  }
  if (changed) Refresh(false, false);
}

void HOMInventory::SetInFlight(const std::string& name, bool landed, bool all) {
  HOMInventoryEntry* e = Find(name);
  if (!e) return;
  if (landed && e->inFlight == 0) return;
  if (!landed && e->inFlight > 0) return;
  if (landed) {
    // Landing ends one flight, or all of them when all is set.
    e->inFlight = all ? 0 : e->inFlight - 1;
  } else if (e->inFlight < e->quantity - (e->held ? 1 : 0)) {
    ++e->inFlight;
  }
  Refresh(false, true);
}

bool HOMInventory::ClearHeld(const std::string& name) {
  HOMInventoryEntry* e = Find(name);
  // Returns false only for an unknown name.
  if (!e) return false;
  e->held = false;
  Refresh(false, true);
  return true;
}

HOMInventoryEntry* HOMInventory::GetEntryOfWidget(const ui::UIWidget* widget) {
  for (int32_t i = 0; i < slotCount_; ++i) {
    if (slots_[i].OwnsWidget(widget)) return slots_[i].entry;
  }
  return nullptr;
}

bool HOMInventory::IsEntryReady(int index) {
  // The index counts entries_, not slots. An entry is ready when it is at its maximum quantity
  // with nothing in flight.
  const HOMInventoryEntry* e = GetEntry(index);
  if (!e || !e->record) return false;
  return e->quantity == GetInventoryItemTraits(e->record).maxQuantity && e->inFlight == 0;
}

void HOMInventory::ScrollLeft() {
  if (firstShown_ <= 0) return;
  --firstShown_;
  Refresh(true, true);
}

void HOMInventory::ScrollRight() {
  const int32_t free = slotCount_ - static_cast<int32_t>(reservedSlots_.size());
  // Stops once the last shown entry is already inside the window.
  if (free + firstShown_ >= static_cast<int32_t>(shown_.size())) return;
  ++firstShown_;
  Refresh(true, true);
}

void HOMInventory::AddEntry(const HOMInventoryEntry& entry) {
  // Copies the fields into a new owned entry, without any pending removal and without a refresh.
  auto made = std::make_unique<HOMInventoryEntry>();
  made->record = entry.record;
  made->quantity = entry.quantity;
  made->uses = entry.uses;
  made->reserved = entry.reserved;
  made->inFlight = entry.inFlight;
  made->held = entry.held;
  entries_.push_back(std::move(made));
}

HOMInventoryEntry* HOMInventory::GetEntry(int index) const {
  if (index < 0 || index >= GetEntryCount()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

bool HOMInventory::Save(util::AbstractFile& file) {
  RestoreTemporaryRemovals();
  if (!WriteSaveU32(file, kMagic)) return false;
  if (!WriteSaveU32(file, static_cast<uint32_t>(entries_.size()))) return false;
  for (const auto& e : entries_) {
    // Names longer than the field are cut at a character boundary (the writer logs it).
    const std::string name = e->record ? e->record->GetName() : std::string("_UNKNOWN_ITEM");
    // Only the name, quantity, uses and reserved flag are written, so held and in-flight state
    // does not survive a save. The first failed write ends the save with the block partly written.
    if (!WriteSaveText(file, name) || !WriteSaveI32(file, e->quantity) ||
        !WriteSaveI32(file, e->uses) || !WriteSaveU32(file, e->reserved ? 1u : 0u)) {
      return false;
    }
  }
  return true;
}

bool HOMInventory::Load(vfs::FileData& file) {
  uint32_t magic = 0;
  if (!ReadSaveU32(file, magic)) {
    VLOG(MSG_WARNING, "Inventory block cut short");
    return false;
  }
  if (magic != kMagic) {
    VLOG(MSG_WARNING, "Inventory block has a wrong magic");
    return false;
  }
  // Entries are cleared only after the magic word matches, so a wrong block leaves the current
  // entries untouched.
  Clear(false);
  int32_t count = 0;
  // A negative count reads no entries.
  if (!ReadSaveI32(file, count)) {
    VLOG(MSG_WARNING, "Inventory block has no entry count");
    return false;
  }
  // Entries are added one by one as they are read: a damaged count allocates nothing and
  // ends at the first entry that is not there.
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    int32_t quantity = 0;
    int32_t uses = 0;
    uint32_t reserved = 0;
    if (!ReadSaveText(file, name) || !ReadSaveI32(file, quantity) || !ReadSaveI32(file, uses) ||
        !ReadSaveU32(file, reserved)) {
      VLOG(MSG_WARNING, "Inventory block ends inside entry " << i << " of " << count);
      // Entries read before the failure stay in the inventory, and no refresh is scheduled.
      return false;
    }
    const ItemRecordView* record = FindInventoryItemRecord(name);
    if (!record) continue;
    HOMInventoryEntry entry;
    entry.record = record;
    entry.quantity = quantity;
    entry.uses = uses;
    // The flag is read as signed, so only values that are positive as int32 mark an entry
    // reserved.
    entry.reserved = static_cast<int32_t>(reserved) > 0;
    AddEntry(entry);
  }
  // Slots are rebound on the next Update.
  Refresh(false, false);
  return true;
}

}  // namespace hom
