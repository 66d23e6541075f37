/*
 * Room items built from placed grid shapes. A set keeps each element's offset from its centre, and
 * PlaceElements derives element positions from that centre and the set's turn, so SetRotation and
 * SetPosition both end by re-placing. UpdateBounds works the other way: it fits the item's box
 * around the element positions and rebases the offsets on the new centre. Pieces save offsets and
 * rebuild positions on load. The layout's slots record in their links which piece elements sit in
 * them; TryLink fills the links, Detach clears them, and IsComplete asks that every slot hold
 * exactly one.
 */
#include "hom/puzzles/hom_tanagram_element_set.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "hom/room/hom_room.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/font_manager.h"
#include "ui/ui_text_block.h"

namespace hom {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

void WriteSetKeys(WriteLua& writer, const TanagramElementSet& set) {
  writer.WriteString("Image", set.GetImageName());
  writer.WriteVec2("Pos", set.GetCentre());
  writer.WriteVec2("SpriteOffset", set.SpriteOffset);
}

}  // namespace

TanagramElementSet::TanagramElementSet(HOMRoom* itemRoom, TanagramGrid* owner)
    : HOMItem(itemRoom), grid(owner) {
  if (!grid) VLOG(MSG_ERROR, "--- PROGRAMMER ASSERT!!! ---");
  if (room_) room_->Items.AddToItemList(this);
}

TanagramElementSet::~TanagramElementSet() {
  Clear();
  if (room_) room_->Items.Remove(this, false);
}

int32_t TanagramElementSet::GetStepCount() const {
  return grid && grid->RotationCount > 0 ? grid->RotationCount : 1;
}

void TanagramElementSet::PlaceElements() {
  const float angle = GetRotation() * kDegToRad;
  for (const auto& e : elements) {
    // HOMItem's rotation is in degrees and is converted to radians above; offsets are turned by
    // minus that angle.
    e->position = centre + ui::UITextBlock::RotateScreenVector(e->offset, -angle);
  }
}

void TanagramElementSet::SetRotation(int32_t r) {
  const int32_t n = GetStepCount();
  // Rotation is kept as a step index in 0..n-1, and HOMItem receives degrees. With 8 grid steps, r
  // = -1 becomes 7 and the item angle is 7 / 8 x 360 = 315.
  rotation = ((r % n) + n) % n;
  HOMItem::SetRotation(static_cast<float>(rotation) / static_cast<float>(n) * 360.0f);
  PlaceElements();
}

void TanagramElementSet::SetPosition(const Vec2& p, bool absolute) {
  HOMItem::SetPosition(p, absolute);
  // The centre is the middle of the item's box, so moving the item carries every element with it.
  centre = GetPosition(true) + GetSize() * 0.5f;
  PlaceElements();
}

TanagramPosition* TanagramElementSet::FindElement(const TanagramPosition& record) const {
  if (!record.base) return nullptr;
  const int32_t n = GetStepCount();
  for (const auto& e : elements) {
    if (!e->base || e->base->index != record.base->index) continue;
    // The record's rotation is compared in world terms: the element's own rotation plus the set's,
    // folded by the shape's symmetry.
    if (!e->base->IsSameOrientation((e->rotation + rotation) % n, record.rotation)) continue;
    // Positions must agree to within 1e-6, so only a record at the same place counts as already
    // present.
    if (std::fabs(e->position.x - record.position.x) > 1e-6f ||
        std::fabs(e->position.y - record.position.y) > 1e-6f)
      continue;
    return e.get();
  }
  return nullptr;
}

TanagramPosition* TanagramElementSet::AddElement(const TanagramPosition& record) {
  // A duplicate is refused with nullptr. The copy comes from NewElementRecord, so in a layout it
  // is a slot.
  if (FindElement(record)) return nullptr;
  std::unique_ptr<TanagramPosition> copy = NewElementRecord();
  copy->base = record.base;
  copy->position = record.position;
  copy->rotation = record.rotation;
  elements.push_back(std::move(copy));
  return elements.back().get();
}

void TanagramElementSet::RemoveElement(const TanagramPosition& record) {
  TanagramPosition* found = FindElement(record);
  if (!found) return;
  elements.erase(std::find_if(elements.begin(), elements.end(),
                              [found](const auto& e) { return e.get() == found; }));
  // Removing an element also drops the set's picture and its name.
  image.Release();
  image.name.clear();
}

bool TanagramElementSet::SetPicture(const std::string& name) {
  // The old picture goes first, so an empty or failing name leaves the set with no picture.
  image.Release();
  image.name.clear();
  if (name.empty()) return false;
  if (!image.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false) || !image.HasImage()) {
    image.Release();
    VLOG(MSG_ERROR, "Cannot load image " << name);
    return false;
  }
  image.name = name;
  image.BuildHitMask();
  return true;
}

void TanagramElementSet::Save(WriteLua& writer) const { WriteSetKeys(writer, *this); }

void TanagramElementSet::Load(const LuaPlus::LuaObject& table) {
  SetPicture(script::ReadString(table, "Image", ""));
  // The centre is read directly; a piece's elements are placed from it after this returns.
  centre = script::ReadVec2(table, "Pos", Vec2(0.0f, 0.0f));
  SpriteOffset = script::ReadVec2(table, "SpriteOffset", Vec2(0.0f, 0.0f));
}

void TanagramElementSet::UpdateBounds() {
  if (!grid) return;
  // Starts from lo (1,1) and hi (0,0). Corners are turned with the screen aspect ratios so a shape
  // keeps its proportions on a non-square screen. Example: one element at (0.5,0.5) with half size
  // (0.1,0.05) and rotation 0 gives lo (0.4,0.45), hi (0.6,0.55), size (0.2,0.1) and centre
  // (0.5,0.5).
  Vec2 lo(1.0f, 1.0f);
  Vec2 hi(0.0f, 0.0f);
  const float hw = ScreenMetrics.heightOverWidth;
  const float wh = ScreenMetrics.widthOverHeight;
  for (const auto& e : elements) {
    if (!e->base) continue;
    const Vec2 half = e->base->GetImageSize() * 0.5f;
    const float a = static_cast<float>(e->rotation) / static_cast<float>(GetStepCount()) * 2.0f *
                    3.14159265358979f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const Vec2 corners[4] = {Vec2(-half.x, -half.y), Vec2(half.x, -half.y), Vec2(half.x, half.y),
                             Vec2(-half.x, half.y)};
    for (const Vec2& k : corners) {
      const Vec2 p = e->position + Vec2(k.x * c - k.y * s * hw, k.y * c + k.x * s * wh);
      lo = Vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
      hi = Vec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
  }
  // With no elements, or a box of zero width or height, the set is left unchanged.
  if (!(hi.x > lo.x) || !(hi.y > lo.y)) return;
  const Vec2 box = (lo + hi) * 0.5f;
  // Keeps the picture still on screen while the box moves. If the centre goes from (0.5,0.5) to
  // (0.52,0.5), SpriteOffset drops by 0.02 in x and centre + offset stays the same.
  if (keepPicture) SpriteOffset = SpriteOffset - (box - centre);
  SetSize(hi - lo);
  centre = box;
  // This is SetPositionField rather than SetPosition, whose override re-places elements from the
  // old offsets before the next line rebases them.
  SetPositionField(centre - GetSize() * 0.5f);
  for (const auto& e : elements) e->offset = e->position - centre;
}

void TanagramElementSet::Clear() {
  elements.clear();
  SpriteOffset = Vec2(0.0f, 0.0f);
  image.Release();
  image.name.clear();
  // An emptied set returns to a default box of 0.1 by 0.1 at (0.4,0.4).
  SetSize(Vec2(0.1f, 0.1f));
  SetPositionField(Vec2(0.4f, 0.4f));
}

void TanagramElementSet::DrawShapes(int32_t tint, const Vec2& shift) {
  for (const auto& e : elements) {
    if (e->base) e->base->Draw(e->position + shift, tint, e->rotation, GetRotation());
  }
}

void TanagramElementSet::Draw(const Vec2&, const Vec2& viewOrigin, float) {
  const Vec2 shift = Vec2(0.0f, 0.0f) - viewOrigin;
  // Shapes are drawn when there is no picture or the set is selected. When selected, the picture
  // is drawn over them with a different colour value.
  if (!image.HasImage() || selected) DrawShapes(colorIndex, shift);
  if (image.HasImage()) {
    const float angle = GetRotation();
    Vec2 size(0.0f, 0.0f);
    image.GetSize(size, 1.0f);
    const Vec2 at =
        centre + ui::UITextBlock::RotateScreenVector(SpriteOffset, -angle * kDegToRad) + shift;
    image.SetRect(at, size, angle, selected ? 0x80ffffffu : 0xffffffffu);
    image.RenderRotated();
  }
}

void TanagramElementSet::DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  HOMItem::DrawOverlay(position, viewOrigin, zoom);
}

void TanagramElementSet::GetInfoText(const Vec2& screenPos, float lineScale, bool verbose) {
  HOMItem::GetInfoText(screenPos, lineScale, verbose);
}

bool TanagramElementSet::HitTest(const Vec2& point) {
  // When a picture is loaded, only the picture is tested. Elements are tested only when there is
  // none, each with the point taken relative to that element's position.
  if (image.HasImage()) {
    Vec2 size(0.0f, 0.0f);
    image.GetSize(size, 1.0f);
    const float angle = GetRotation();
    image.SetRect(centre + ui::UITextBlock::RotateScreenVector(SpriteOffset, -angle * kDegToRad),
                  size, angle, image.color);
    return image.hitMask ? image.HitTestPixelSpan(point, true, 0, 0) : image.HitTest(point, true);
  }
  for (const auto& e : elements) {
    if (e->base && e->base->HitTest(point - e->position, e->rotation, GetRotation())) return true;
  }
  return false;
}

// ---- piece ---------------------------------------------------------------------------------

TanagramPiece::TanagramPiece(HOMRoom* itemRoom, TanagramGrid* owner)
    : TanagramElementSet(itemRoom, owner) {
  // The centre starts outside 0..1 until Load or UpdateBounds sets it.
  centre = Vec2(-1.0f, -1.0f);
}

void TanagramPiece::Save(WriteLua& writer) const {
  WriteSetKeys(writer, *this);
  writer.BeginTable("Elements");
  for (const auto& e : elements) {
    writer.BeginTable("");
    // Offsets, not positions, are written, so a loaded piece rebuilds its positions from the saved
    // centre.
    writer.WriteVec2("Pos", e->offset);
    writer.WriteInt("Rotation", e->rotation);
    writer.WriteInt("Idx", e->base ? e->base->index : -1);
    writer.EndTable(true);
  }
  writer.EndTable(true);
}

void TanagramPiece::Load(const LuaPlus::LuaObject& table) {
  TanagramElementSet::Load(table);
  LuaPlus::LuaObject list = script::GetField(table, "Elements");
  if (list.IsTable()) {
    const int count = list.GetLength();
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject entry = list.RawGetByIndex(i);
      if (!entry.IsTable()) continue;
      const int32_t idx = script::ReadInt(entry, "Idx", 0);
      TanagramElementBase* base = grid ? grid->GetBase(idx) : nullptr;
      if (!base) {
        // Matching and drawing need a base: an element without one is dropped.
        VLOG(MSG_BADDATA, "Tangram piece element " << i << " names no element base " << idx
                                                   << ", dropped");
        continue;
      }
      std::unique_ptr<TanagramPosition> e = NewElementRecord();
      e->base = base;
      e->offset = script::ReadVec2(entry, "Pos", Vec2(0.0f, 0.0f));
      e->rotation = script::ReadInt(entry, "Rotation", 0);
      // The position comes from the centre read by the base Load. UpdateBounds below then refits
      // the box and rebases the offsets.
      e->position = e->offset + centre;
      elements.push_back(std::move(e));
    }
  }
  UpdateBounds();
}

// ---- layout --------------------------------------------------------------------------------

TanagramLayout::TanagramLayout(HOMRoom* itemRoom, TanagramGrid* owner)
    : TanagramElementSet(itemRoom, owner) {
  centre = Vec2(-1.0f, -1.0f);
  // The layout's picture stays in place when UpdateBounds moves its box.
  keepPicture = true;
}

TanagramPosition* TanagramLayout::AddElement(const TanagramPosition& record) {
  TanagramPosition* added = TanagramElementSet::AddElement(record);
  // A slot's offset starts as its absolute position; UpdateBounds rebases it on the centre.
  if (added) added->offset = record.position;
  return added;
}

void TanagramLayout::GetInfoText(const Vec2& screenPos, float lineScale, bool verbose) {
  TanagramElementSet::GetInfoText(screenPos, lineScale, verbose);
  for (size_t i = 0; i < elements.size(); ++i) {
    FontManager::Instance().DrawTextF(GetSlot(i)->position, "%i",
                                          static_cast<int>(GetSlot(i)->links.size()));
  }
}

void TanagramLayout::Draw(const Vec2&, const Vec2& viewOrigin, float) {
  const Vec2 shift = Vec2(0.0f, 0.0f) - viewOrigin;
  if (showGrid && grid) grid->DrawPositions(shift, 0.0f);
  if (image.HasImage()) {
    Vec2 size(0.0f, 0.0f);
    image.GetSize(size, 1.0f);
    // The layout's picture is never turned. It sits at centre + SpriteOffset, and when it exists
    // the slots are not drawn.
    image.SetRect(centre + SpriteOffset + shift, size, 0.0f, 0xffffffffu);
    image.RenderRotated();
    return;
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    TanagramLayoutSlot* s = GetSlot(i);
    if (!s->base) continue;
    // Marked or linked slots use tint slot 14 and the others slot 15, the same pair DrawPositions
    // uses for selected and plain places.
    const int32_t tint = s->marked || !s->links.empty() ? 14 : 15;
    s->base->Draw(s->position + shift, tint, s->rotation, 0.0f);
  }
}

void TanagramLayout::DrawOverlaps() {
  for (size_t i = 0; i < elements.size(); ++i) {
    TanagramLayoutSlot* s = GetSlot(i);
    if (s->base && s->links.size() > 1) {
      // Drawn without the view shift that Draw applies.
      s->base->Draw(s->position, TanagramElementBase::kOverlaySlot, s->rotation, 0.0f);
    }
  }
}

// Every piece element must match some slot within half its base's image size, with the piece's
// rotation added. The first match moves the piece so that element lands on its slot; a later miss
// moves the piece back and links nothing. Example: the first element at (0.30,0.40) and its slot
// at (0.32,0.40) move the piece by (0.02,0). Links are added only after all elements have matched.
bool TanagramLayout::TryLink(TanagramPiece* piece) {
  if (!piece || !grid) return false;
  Vec2 offset(0.0f, 0.0f);
  std::vector<std::pair<TanagramLayoutSlot*, TanagramPosition*>> pairs;
  for (size_t k = 0; k < piece->GetElementCount(); ++k) {
    TanagramPosition* e = piece->GetElement(k);
    TanagramLayoutSlot* found = nullptr;
    for (size_t i = 0; i < elements.size() && !found; ++i) {
      if (grid->PositionMatches(*GetSlot(i), *e, piece->rotation, 0.5f)) found = GetSlot(i);
    }
    if (!found) {
      if (k > 0) piece->SetPosition(piece->GetPosition(true) - offset, true);
      return false;
    }
    pairs.emplace_back(found, e);
    if (k == 0) {
      offset = found->position - e->position;
      // SetPosition re-places the piece's elements, so later elements are matched at their moved
      // positions.
      piece->SetPosition(piece->GetPosition(true) + offset, true);
    }
  }
  for (auto& [slot, e] : pairs) slot->links.push_back(e);
  return true;
}

// Removes every pointer to this piece's elements from all slots; links do not own them.
void TanagramLayout::Detach(TanagramPiece* piece) {
  if (!piece) return;
  for (size_t i = 0; i < elements.size(); ++i) {
    auto& links = GetSlot(i)->links;
    for (const auto& e : piece->elements) {
      links.erase(std::remove(links.begin(), links.end(), e.get()), links.end());
    }
  }
}

// A layout with no slots counts as complete. A slot with no link, or with two overlapping links,
// fails.
bool TanagramLayout::IsComplete() const {
  for (size_t i = 0; i < elements.size(); ++i) {
    if (GetSlot(i)->links.size() != 1) return false;
  }
  return true;
}

}  // namespace hom
