/*
 * Gives puzzle objects their look by mapping each state number to an image name and loading that
 * name into a sprite, a biped animation or a room item when the state is shown, then writing the
 * resulting size back onto the owning object. Sprite and biped visuals draw themselves at the
 * owner's position. The item visual draws nothing itself: it binds to an item in the host's
 * current room, creating one when the room has none of that name, and deletes only items it
 * created. A factory singleton maps kind names to constructors, and CreatePuzzleVisual stamps the
 * kind name on each visual it makes.
 */
#include "puzzle/puzzle_visual.h"

#include "core/log.h"
#include "puzzle/puzzle_object.h"

namespace {

template <typename T>
std::unique_ptr<PuzVisual> PuzMakeVisual(PuzObjectBase* owner) {
  return std::make_unique<T>(owner);
}

bool PuzValidState(int32_t state) {
  // Valid states are 0 to kStateCount - 1, that is 0..5; every index into images_ passes this
  // check first.
  return state >= 0 && state < PuzVisual::kStateCount;
}

}  // namespace

VANTOR_SEAM_DEFINE(PuzItemHost, "PuzItemHost")

// --- PuzVisual --------------------------------------------------------------------------

void PuzVisual::SetStateImage(int32_t state, const std::string& name) {
  if (!PuzValidState(state)) return;
  images_[static_cast<size_t>(state)] = name;
  // Shows the state when it is the one on screen, or when the shown state has no own image: with
  // shown_ 0 and images_[0] empty, naming state 2 switches the display to state 2.
  if (state == shown_ || images_[static_cast<size_t>(shown_)].empty()) SetState(state);
}

const std::string& PuzVisual::GetStateImage(int32_t state) const {
  // The fallback is state 0's name, which may itself be empty.
  if (!PuzValidState(state) || images_[static_cast<size_t>(state)].empty()) return images_[0];
  return images_[static_cast<size_t>(state)];
}

const std::string& PuzVisual::GetOwnImage(int32_t state) const {
  // A static empty string keeps the returned reference valid for out-of-range states.
  static const std::string none;
  return PuzValidState(state) ? images_[static_cast<size_t>(state)] : none;
}

// --- PuzSpriteVisual --------------------------------------------------------------------

void PuzSpriteVisual::PlaceOnOwner() {
  sprite.position = owner_->GetPosition();
  sprite.rotation = owner_->GetRotation();
}

// Offset and scale are unused: the sprite is placed in the owner's coordinates, not mapped to the
// screen.
void PuzSpriteVisual::Render(const Vec2& /*offset*/, float /*scale*/) {
  if (!sprite.HasImage()) return;
  PlaceOnOwner();
  sprite.RenderRotated();
}

bool PuzSpriteVisual::HitTest(const Vec2& point) {
  // Where Render would place it, also before the first frame is drawn.
  PlaceOnOwner();
  return sprite.HitTestPixel(point, true, 0.0f);
}

void PuzSpriteVisual::SetState(int32_t state) {
  if (!PuzValidState(state)) return;
  shown_ = state;
  sprite.SetImage(GetStateImage(state), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  // Without an image the owner keeps its old size and no hit mask is built.
  if (!sprite.HasImage()) return;
  Vec2 size = owner_->GetSize();
  // The owner's current size is passed in, and whatever GetSize leaves in it becomes the owner's
  // new size.
  sprite.GetSize(size, 1.0f);
  owner_->SetSize(size);
  sprite.BuildHitMask();
}

// --- PuzBipedVisual ---------------------------------------------------------------------

void PuzBipedVisual::Render(const Vec2& offset, float scale) {
  const Vec2& p = owner_->GetPosition();
  // Maps from board to screen: p (3,2), offset (1,1) and scale 2 give (4,2); the biped then
  // renders with no further offset.
  biped.position = Vec2((p.x - offset.x) * scale, (p.y - offset.y) * scale);
  biped.scale = scale;
  biped.color = owner_->colour;
  biped.Render(Vec2(0.0f, 0.0f));
}

bool PuzBipedVisual::HitTest(const Vec2& point) {
  return biped.HitTest(point, 0.0f) != nullptr;
}

void PuzBipedVisual::SetState(int32_t state) {
  if (!PuzValidState(state)) return;
  shown_ = state;
  biped.SetAnimation(GetStateImage(state), false);
  biped.LoadImages();
  Vec2 lo(0.0f, 0.0f);
  Vec2 hi(0.0f, 0.0f);
  biped.CalcBounds(lo, hi);
  // The owner's size becomes the extent of the animation's bounds.
  owner_->SetSize(hi - lo);
}

// --- PuzItemVisual ----------------------------------------------------------------------

PuzItemVisual::~PuzItemVisual() {
  PuzItemHost* host = PuzItemHost::Get();
  // Only an item this visual created, and that is still alive, is deleted; a found item belongs to
  // the room.
  if (host && ownsItem_ && GetItem()) host->DeleteItem(room_, item_);
}

void PuzItemVisual::Unbind() {
  item_ = nullptr;
  room_ = nullptr;
  ownsItem_ = false;
}

void* PuzItemVisual::GetItem() {
  if (!item_) return nullptr;
  PuzItemHost* host = PuzItemHost::Get();
  // Drops the binding when the host is gone or the room no longer holds the item, so this and
  // every later call return null.
  if (!host || !host->IsAlive(room_, item_)) Unbind();
  return item_;
}

void PuzItemVisual::SetItem(const std::string& name) {
  PuzItemHost* host = PuzItemHost::Get();
  if (!host) return;
  if (void* bound = GetItem()) {
    // Hashed names are compared, so asking again for the bound item's name keeps it as is.
    if (HashName(host->GetName(bound).c_str(), true) == HashName(name.c_str(), true)) return;
  }
  void* room = host->CurrentRoom();
  if (!room) return;
  // The old item is deleted only if this visual made it.
  if (ownsItem_ && GetItem()) host->DeleteItem(room_, item_);
  Unbind();
  if (void* found = host->FindItem(room, name)) {
    item_ = found;
    room_ = room;
    // A found item is not owned; its sort key is kept for restoring after state 1.
    savedSortKey_ = host->GetSortKey(found);
    return;
  }
  void* made = host->CreateItem(room, name);
  if (!made) return;
  item_ = made;
  room_ = room;
  ownsItem_ = true;
  // Centres the item on the owner: its position is the owner's minus half the item's size.
  host->SetPosition(made, owner_->GetPosition() - host->GetSize(made) * 0.5f);
  host->SetSortKey(made, 1);
  savedSortKey_ = 1;
}

void PuzItemVisual::Tick(float /*dt*/) {
  void* item = GetItem();
  if (!item) return;
  PuzItemHost* host = PuzItemHost::Get();
  host->SetRotation(item, owner_->GetRotation());
  // Each tick copies the owner's rotation onto the item and records it.
  host->Record(item);
}

bool PuzItemVisual::HitTest(const Vec2& point) {
  void* item = GetItem();
  return item && PuzItemHost::Get()->HitTest(item, point);
}

void PuzItemVisual::SetPosition(const Vec2& point) {
  void* item = GetItem();
  if (!item) return;
  PuzItemHost* host = PuzItemHost::Get();
  host->SetPosition(item, point - host->GetSize(item) * 0.5f);
}

void PuzItemVisual::SetState(int32_t state) {
  if (!PuzValidState(state)) return;
  shown_ = state;
  PuzItemHost* host = PuzItemHost::Get();
  if (!host) return;
  // Only state 0 can rebind the item, to the one named images_[0]; other states keep the bound
  // item and change its custom data.
  if (state == 0 && !images_[0].empty()) {
    void* bound = GetItem();
    if (!bound ||
        HashName(host->GetName(bound).c_str(), true) != HashName(images_[0].c_str(), true)) {
      SetItem(images_[0]);
    }
  }
  void* item = GetItem();
  if (!item) return;
  // The state's own name is used here, with no fallback to state 0, so it may be empty.
  host->SetCustomData(item, images_[static_cast<size_t>(state)]);
  owner_->SetSize(host->GetSize(item));
  // State 1 uses sort key 0, any other state the saved key; SortItems then has the room re-sort.
  host->SetSortKey(item, state == 1 ? 0 : savedSortKey_);
  host->SortItems(room_);
}

// --- Factory ----------------------------------------------------------------------------

PuzVisualFactory& PuzVisualFactory::Instance() {
  static PuzVisualFactory factory;
  return factory;
}

void PuzVisualFactory::RestoreDefaults() {
  // Replaces the whole table, dropping any kinds registered since.
  factory_ = std::make_unique<num::MetaFactory1<PuzVisual, PuzObjectBase*>>();
  Register("sprite", &PuzMakeVisual<PuzSpriteVisual>);
  Register("biped", &PuzMakeVisual<PuzBipedVisual>);
  Register("item", &PuzMakeVisual<PuzItemVisual>);
}

void PuzVisualFactory::Register(const std::string& name, Creator creator, bool replace) {
  factory_->Register(name, creator, replace);
}

std::unique_ptr<PuzVisual> PuzVisualFactory::Create(const std::string& name,
                                                    PuzObjectBase* owner) const {
  return factory_->Create(name, owner);
}

std::unique_ptr<PuzVisual> CreatePuzzleVisual(const std::string& kind, PuzObjectBase* owner) {
  std::unique_ptr<PuzVisual> visual = PuzVisualFactory::Instance().Create(kind, owner);
  if (!visual) {
    // An unknown or empty kind is logged and yields null.
    VLOG(MSG_ERROR, "unable to create visual object " << kind);
    return nullptr;
  }
  visual->SetKindName(kind);
  return visual;
}
