/*
 * Makes the pet a room item that draws, hit-tests and reacts through whatever pet the pet manager
 * currently holds. Alongside it are three item flights that share one bend rule: each flight
 * stores its bend at construction from the item's horizontal centre. The pet and fast shopper
 * flights also choose their picture and path in Start and then hide the item. The two register
 * functions add these classes to the item type factory and the transition factory.
 */
#include "game/shop/cuc_item_pet.h"

#include "game/screens/cuc_pet_manager.h"
#include "game/tables/cuc_tables_shop.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_room.h"

namespace {

// One factory body serves every flight type; a null item gives a null record.
template <typename T>
std::unique_ptr<hom::HOMItemTransition> MakeCucFlight(hom::HOMItem* item, hom::HOMRoom* room) {
  return std::make_unique<T>(item, room, item ? item->GetRecord() : nullptr);
}

// The item's own picture in its room's folder.
std::string FlightPicture(const hom::HOMItem* item) {
  return item ? item->LocalizePath(item->GetCustomData()) : std::string();
}

// The item leaves the room as the flight starts.
void HideFlownItem(hom::HOMItem* item) {
  if (item && item->IsVisible()) item->SetVisible(false);
}

}  // namespace

// --- CucItemPet -------------------------------------------------------------------------------

CucItemPet::CucItemPet(hom::HOMRoom* room) : hom::HOMItem(room) {}

CucItemPet::~CucItemPet() = default;

std::unique_ptr<hom::HOMItem> CucItemPet::Create(hom::HOMRoom* room) {
  return std::make_unique<CucItemPet>(room);
}

void CucItemPet::Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  pet::Pet* pet = CucPetManager::Instance().GetPet();
  // With no current pet, the item draws nothing.
  if (!pet) return;
  // The pet stands on the bottom middle of the item.
  const Vec2 foot(position.x + size_.x * 0.5f, position.y + size_.y);
  // The foot point is made view-relative and then zoomed: position (100,200), size (40,60), origin
  // (20,60) and zoom 2 give the foot (120,260) and the screen point (200,400).
  const Vec2 screen = (foot - viewOrigin) * zoom;
  // Both the pet and its biped get the point; the pet is then drawn at zoom times the item's scale
  // times petScale_.
  pet->position = screen;
  pet->GetBiped().position = screen;
  pet->Draw(0, zoom * scale_ * petScale_);
}

bool CucItemPet::HitTest(const Vec2& point) {
  // The item's own hit test is used only while there is no pet.
  if (pet::Pet* pet = CucPetManager::Instance().GetPet()) return pet->HitTest(point);
  return hom::HOMItem::HitTest(point);
}

void CucItemPet::OnHover(const Vec2&) {
  CucPetManager& manager = CucPetManager::Instance();
  // Only a change of state is sent, so hovering does not call SetPetState again while the pet is
  // already in the mouse-over state.
  if (manager.GetState() != CucPetManager::kMouseOver) {
    manager.SetPetState(CucPetManager::kMouseOver, true);
  }
}

void CucItemPet::OnClick(const Vec2&) {
  CucPetManager::Instance().OnPetClicked();
}

// Custom data is ignored for the pet.
void CucItemPet::SetCustomData(const std::string&) {}

// --- Flights ----------------------------------------------------------------------------------

float CucFlightBend(const hom::HOMItem* item) {
  if (!item) return -0.1f;
  // The centre is the item's left edge plus half its width: a left edge of 0.3 and a width of 0.3
  // give 0.45, which bends -0.1.
  const float centre = item->GetPosition(true).x + item->GetSize().x * 0.5f;
  return centre > 0.5f ? 0.1f : -0.1f;
}

std::string CucInventoryName(const hom::ItemInfo* record, bool keepName) {
  if (!record) return std::string();
  // AddInventory wins over Name; a record that is neither an inventory item nor kept by keepName
  // gives an empty name.
  if (!record->AddInventory.empty()) return record->AddInventory;
  if (record->IsInventory || keepName) return record->Name;
  return std::string();
}

CucItemTransitionPetAction::CucItemTransitionPetAction(hom::HOMItem* item, hom::HOMRoom* room,
                                                       const hom::ItemInfo* record)
    : hom::HOMItemTransitionGenSprite(item, room, record), bend_(CucFlightBend(item)) {}

void CucItemTransitionPetAction::Start() {
  if (!Item) return;
  const Vec2 from = Item->GetCenter(true);
  pet::Pet* pet = CucPetManager::Instance().GetPet();
  // Without a pet, the flight ends near the bottom-right corner at (0.95, 0.95).
  const Vec2 to = pet ? pet->position : Vec2(0.95f, 0.95f);
  SetPath(FlightPicture(Item), from, to, 0.0f, 0.33f);
  // The item is hidden only after its path is set.
  HideFlownItem(Item);
}

CucItemTransitionFastShopper::CucItemTransitionFastShopper(hom::HOMItem* item, hom::HOMRoom* room,
                                                           const hom::ItemInfo* record)
    : hom::HOMItemTransitionGenSprite(item, room, record), bend_(CucFlightBend(item)) {}

void CucItemTransitionFastShopper::Start() {
  if (!Item) return;
  std::string picture;
  // keepName makes the record's Name the lookup key when the record has no AddInventory.
  const std::string name = CucInventoryName(Item->GetRecord(), true);
  if (const CucSpecialItemInfo* special = CucSpecialItemData::Instance().Find(name)) {
    picture = special->TransitionImage;
  }
  // Pieces missing from the special table, or listed there without a transition image, fly with
  // their own picture.
  if (picture.empty()) picture = FlightPicture(Item);
  SetPath(picture, Item->GetCenter(true), To, 0.7f, 0.7f);
  HideFlownItem(Item);
}

CucItemTransitionFoundToUI::CucItemTransitionFoundToUI(hom::HOMItem* item, hom::HOMRoom* room,
                                                       const hom::ItemInfo* record)
    : hom::HOMItemTransitionFoundToUI(item, room, record), bend_(CucFlightBend(item)) {}

void RegisterCucItemTransitions() {
  hom::HOMTransitionFactory& factory = hom::HOMTransitionFactory::Instance();
  factory.Register("fs_found_item", &MakeCucFlight<CucItemTransitionFastShopper>, nullptr, true);
  factory.Register("pet_item", &MakeCucFlight<CucItemTransitionPetAction>, nullptr, true);
  factory.Register("found_item_ui", &MakeCucFlight<CucItemTransitionFoundToUI>, nullptr, true);
}

void RegisterCucItemPet() {
  hom::HOMItemTypeFactory::Instance().Register("pet", &CucItemPet::Create);
}
