/*
 * Loads, saves, draws and hit-tests one tangram shape. SetImage fills one of the sprite slots and
 * builds its hit mask. Draw picks the slot named by the tint; when that slot is empty, it falls
 * back to the main picture drawn in that tint's colour from the table. The rotation step comes
 * from the owning grid's count, and Draw and HitTest both turn the sprite by the same TurnDegrees
 * value, so the shape that is drawn is the shape that is hit.
 */
#include "hom/puzzles/hom_tanagram_element_base.h"

#include "core/log.h"
#include "hom/puzzles/hom_tanagram_grid.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"

namespace hom {

namespace {

// One colour per image slot, used only when that slot has no picture of its own and the main
// picture stands in for it. The entry count equals kImageSlots.
constexpr uint32_t kTints[TanagramElementBase::kImageSlots] = {
    0xffff80ff, 0xffff00ff, 0xffff0080, 0xff8000ff, 0xff400080, 0xff80ffff,
    0xff004080, 0xff0000ff, 0xff800040, 0xff800080, 0xff800080, 0xff0080c0,
    0xffff8000, 0xff404080, 0xff646464, 0xffffffff, 0x00000000};

}  // namespace

TanagramElementBase::TanagramElementBase(TanagramGrid* owner) : grid(owner) {
  if (!grid) VLOG(MSG_ERROR, "--- PROGRAMMER ASSERT!!! ---");
}

void TanagramElementBase::Load(const LuaPlus::LuaObject& table) {
  SetImage(kMainSlot, script::ReadString(table, "Image", ""));
  RotationCount = script::ReadInt(table, "RotationCount", 0);
}

void TanagramElementBase::Save(WriteLua& writer) const {
  writer.WriteString("Image", GetImageName());
  writer.WriteInt("RotationCount", RotationCount);
}

bool TanagramElementBase::SetImage(int32_t slot, const std::string& name) {
  if (slot < 0 || slot >= kImageSlots || name.empty()) return false;
  ui::UISprite& sprite = images[static_cast<size_t>(slot)];
  // A failed load leaves the slot released, so HasImage stays false for it and Draw falls back to
  // the main picture.
  if (!sprite.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false) || !sprite.HasImage()) {
    sprite.Release();
    VLOG(MSG_ERROR, "Tangram cannot load image " << name);
    return false;
  }
  sprite.name = name;
  sprite.BuildHitMask();
  sprite.position = Vec2(0.0f, 0.0f);
  return true;
}

bool TanagramElementBase::SetRotationCount(int32_t n) {
  // The shape's symmetry period must divide the grid's step count. With 12 grid steps, 1, 2, 3, 4,
  // 6 and 12 pass and 5 fails.
  if (n < 1 || n > TanagramGrid::kMaxRotationCount || GetStepCount() % n != 0) return false;
  RotationCount = n;
  return true;
}

bool TanagramElementBase::IsSameOrientation(int32_t r1, int32_t r2) const {
  // The loaders keep the count in 1..12; guard anyway so no modulo is taken by zero.
  const int32_t n = RotationCount > 0 ? RotationCount : 1;
  // Both sides are brought into 0..n-1 before comparing. With RotationCount 4, r1 = -1 gives ((-1
  // % 4) + 4) % 4 = 3 and r2 = 7 gives 3, so they count as one orientation.
  return ((r1 % n) + n) % n == ((r2 % n) + n) % n;
}

int32_t TanagramElementBase::GetStepCount() const {
  return grid && grid->RotationCount > 0 ? grid->RotationCount : 1;
}

Vec2 TanagramElementBase::GetImageSize() const {
  Vec2 size(0.0f, 0.0f);
  if (HasMainImage()) images[kMainSlot].GetSize(size, 1.0f);
  return size;
}

void TanagramElementBase::Draw(const Vec2& position, int32_t tint, int32_t rotation, float angle) {
  if (tint < 0 || tint >= kImageSlots) return;
  ui::UISprite* sprite = &images[static_cast<size_t>(tint)];
  uint32_t color = 0xffffffff;
  if (!sprite->HasImage()) {
    if (!HasMainImage()) return;
    sprite = &images[kMainSlot];
    color = kTints[tint];
  }
  Vec2 size(0.0f, 0.0f);
  sprite->GetSize(size, 1.0f);
  sprite->SetRect(position, size, TurnDegrees(rotation, angle), color);
  sprite->RenderRotated();
  // Leaves the sprite at the origin again, the same state HitTest sets before it tests.
  sprite->position = Vec2(0.0f, 0.0f);
}

bool TanagramElementBase::HitTest(const Vec2& point, int32_t rotation, float angle) {
  if (!HasMainImage()) return false;
  ui::UISprite& sprite = images[kMainSlot];
  // Callers pass the point relative to the shape's centre, so the sprite is set at the origin with
  // the turn Draw uses.
  sprite.GetSize(sprite.size, 1.0f);
  sprite.position = Vec2(0.0f, 0.0f);
  sprite.rotation = TurnDegrees(rotation, angle);
  if (sprite.hitMask) return sprite.HitTestPixelSpan(point, true, 0, 0);
  return sprite.HitTest(point, true);
}

}  // namespace hom
