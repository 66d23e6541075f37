/*
 * Implements the base block of a well and the match-3 block built on it. A block keeps a current
 * cell and a target cell: MoveTo sets the target, Update glides the block there at the well's
 * blockSpeed, and on arrival SetCell commits the cell, reports it through OnBlockMoved, and
 * OnArrived tries the next fall and notifies the block below. Colours are indices into a fixed
 * name table used by the level files. The hom block adds a bounce that climbs a stack of blocks
 * and a random shake, both drawn as offsets.
 */
#include "hom/puzzles/hom_well_block.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/screen_metrics.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/puzzles/hom_well.h"
#include "ui/ui_draw_queue.h"

namespace well {

namespace {

// Indexed by colour number; the null slot reads back as "none" through ColorName.
const char* const kWellColorNames[kColorCount] = {
    "blue",     "green",    "red",      "yellow",   "purple",    "black",     "turqoise",
    "orange",   "pink",     "violet",   "cyan",     "white",     "aqua",      "beige",
    "coral",    "indigo",   "ivory",    "lime",     "generic1",  "generic2",  "generic3",
    "generic4", "generic5", "generic6", "generic7", "generic8",  "generic9",  "generic10",
    "generic11", "generic12", nullptr,  "empty",    "filled",    "none",      "any"};

}  // namespace

BaseBlock::BaseBlock(BaseWell* owner) : well(owner) {
  // The pixel size is one cell at construction time and zero without a well; SetSize recomputes
  // it.
  pixelSize = owner ? owner->CellsToSize(1, 1) : Vec2(0.0f, 0.0f);
}

BaseBlock::~BaseBlock() { sprite.Release(); }

const char* BaseBlock::ColorName(int32_t index) {
  // An index out of range or on the null slot gives "none".
  if (index < 0 || index >= kColorCount || !kWellColorNames[index]) return "none";
  return kWellColorNames[index];
}

int32_t BaseBlock::ColorIndex(const std::string& name) {
  for (int32_t i = 0; i < kColorCount; ++i) {
    if (name == ColorName(i)) return i;
  }
  // An unknown name gives red, the same as the level reader's default colour.
  return kColorRed;
}

Vec2 BaseBlock::GetDrawPosition() const {
  return well->CellToPosition(cellX, cellY) + moveOffset + drawOffset;
}

BaseBlock* BaseBlock::MoveTo(int32_t x, int32_t y) {
  // Only the top-left target cell is checked; an occupying block is returned and the target stays
  // unchanged, otherwise the block moves only if the target differs from its cell.
  BaseBlock* there = well->GetBlockAt(x, y);
  if (there && there != this) return there;
  targetX = x;
  targetY = y;
  moving = targetX != cellX || targetY != cellY;
  return nullptr;
}

void BaseBlock::SetCell(int32_t x, int32_t y) {
  const int32_t oldX = cellX;
  const int32_t oldY = cellY;
  cellX = targetX = x;
  cellY = targetY = y;
  // A negative previous column skips OnBlockMoved; the glide offset is dropped because the block
  // now stands on its cell.
  if (oldX >= 0) well->OnBlockMoved(this, oldX, oldY, x, y);
  moveOffset = Vec2(0.0f, 0.0f);
  moving = false;
}

void BaseBlock::SetPosition(const Vec2& point) {
  int32_t x = 0;
  int32_t y = 0;
  well->PositionToCell(point, x, y);
  // No OnBlockMoved is sent and the block does not glide; the remainder is kept in moveOffset so
  // it draws at the point.
  cellX = targetX = x;
  cellY = targetY = y;
  moveOffset = point - well->CellToPosition(x, y);
}

void BaseBlock::DrawAt(const Vec2& position) {
  if (!sprite.HasImage()) return;
  sprite.SetRect(position, pixelSize, 0.0f, tint);
  sprite.Render();
}

void BaseBlock::QueueDraw(ui::UIDrawQueue& queue, int32_t /*word*/) {
  if (!sprite.HasImage()) return;
  sprite.SetRect(GetDrawPosition(), pixelSize, 0.0f, tint);
  queue.Push(&sprite, 0.0f);
}

bool BaseBlock::IsInsideClip(const Vec2& position, const Vec2& size, const Vec2& clipMin,
                             const Vec2& clipMax) {
  const Vec2 end = position + size;
  // The far edges are strict, so a block ending exactly on clipMax counts as crossing the clip.
  return position.x >= clipMin.x && position.y >= clipMin.y && end.x < clipMax.x &&
         end.y < clipMax.y;
}

void BaseBlock::DrawClipped(const Vec2& position, const Vec2& clipMin, const Vec2& clipMax) {
  if (IsInsideClip(position, pixelSize, clipMin, clipMax)) {
    DrawAt(position);
    return;
  }
  sprite.SetRect(position, pixelSize, 0.0f, tint);
  sprite.RenderClipped(clipMin, clipMax);
}

void BaseBlock::QueueDrawClipped(ui::UIDrawQueue& first, ui::UIDrawQueue& /*second*/,
                                 const Vec2& clipMin, const Vec2& clipMax) {
  const Vec2 position = GetDrawPosition();
  // A block not wholly inside the clip is dropped from the queue rather than clipped; the second
  // queue is not used.
  if (!IsInsideClip(position, pixelSize, clipMin, clipMax)) return;
  sprite.SetRect(position, pixelSize, 0.0f, tint);
  first.Push(&sprite, 0.0f);
}

void BaseBlock::Glide(float dt) {
  // The scroll cancels out of the difference. Each axis moves by dt * blockSpeed until it is
  // within one step; with speed 1, dt 0.016 and a gap of 0.02 the first frame leaves 0.004, and
  // the next frame arrives and SetCell snaps the rest.
  const Vec2 target = well->CellToPosition(targetX, targetY);
  const Vec2 current = well->CellToPosition(cellX, cellY) + moveOffset;
  const float dx = target.x - current.x;
  const float dy = target.y - current.y;
  const float step = dt * well->blockSpeed;
  bool arrivedX = std::fabs(dx) < step;
  bool arrivedY = std::fabs(dy) < step;
  if (!arrivedX) {
    if (dx > 0.0f) moveOffset.x += step;
    if (dx < 0.0f) moveOffset.x -= step;
  }
  if (!arrivedY) {
    if (dy > 0.0f) moveOffset.y += step;
    if (dy < 0.0f) moveOffset.y -= step;
  }
  if (arrivedX && arrivedY) {
    SetCell(targetX, targetY);
    OnArrived();
  }
}

bool BaseBlock::Update(float dt) {
  // The result is read after the glide, so a block that arrived this frame returns false; the
  // repeat timer runs only with a positive duration and refills after OnTimer.
  if (!sprite.Animate(dt)) OnAnimationEnd();
  if (moving) Glide(dt);
  if (repeatTimer.duration > 0.0f) {
    repeatTimer.Advance(dt);
    if (repeatTimer.remaining < 0.0f) {
      OnTimer();
      repeatTimer.remaining = repeatTimer.duration;
    }
  }
  return moving;
}

void BaseBlock::SetSize(int32_t w, int32_t h) {
  width = w;
  height = h;
  pixelSize = well->CellsToSize(w, h);
}

void BaseBlock::NotifyBlockBelow() {
  // Only the left column under the block is looked at; since the base OnBlockAboveSettled passes
  // the call on, the notice walks down the column until a cell is empty.
  BaseBlock* below = well->GetBlockAt(cellX, cellY + height);
  if (below && below != this) below->OnBlockAboveSettled();
}

void BaseBlock::OnBlockAboveSettled() { NotifyBlockBelow(); }

void BaseBlock::OnArrived() {
  TryFall();
  NotifyBlockBelow();
}

void BaseBlock::Select() { state = kBlockSelected; }

void BaseBlock::Deselect() { state = kBlockIdle; }

bool BaseBlock::MatchesColor(int32_t index) const {
  return index == kColorAny || colour == kColorAny || index == colour;
}

void BaseBlock::TryFall() {
  // A moving block or one off the grid does not fall; a block whose bottom is on the last row
  // stays, and every cell under its width must be empty.
  if (moving || cellX < 0) return;
  const int32_t x = cellX;
  const int32_t y = cellY;
  if (x + width > well->width || y < 0 || y + height >= well->height) return;
  for (int32_t cx = x; cx < x + width; ++cx) {
    if (well->GetBlockAt(cx, y + height)) return;
  }
  MoveTo(x, y + 1);
}

void BaseBlock::Kill() {
  // OnDying runs before the state turns to dying, so it still sees the old state; a second Kill
  // does nothing.
  if (state == kBlockDying || state == kBlockCleared) return;
  OnDying();
  state = kBlockDying;
}

}  // namespace well

namespace hom {

HOMMinigameWellBlock::HOMMinigameWellBlock(well::BaseWell* owner) : BaseBlock(owner) {}

HOMMinigameWellBlock* HOMMinigameWellBlock::BouncerAbove(int32_t x, int32_t y) const {
  // Row 0 has nothing above it, and only a block that can bounce is returned.
  if (y <= 0) return nullptr;
  auto* above = dynamic_cast<HOMMinigameWellBlock*>(well->GetBlockAt(x, y - 1));
  if (!above || above == this || !above->CanBounce()) return nullptr;
  return above;
}

void HOMMinigameWellBlock::DrawAt(const Vec2& position) {
  // The shake offset is applied only on this path; QueueDraw draws without it.
  BaseBlock::DrawAt(shaking ? position + shakeOffset : position);
}

void HOMMinigameWellBlock::Select() {
  BaseBlock::Select();
  UpdateLook();
}

void HOMMinigameWellBlock::Deselect() {
  BaseBlock::Deselect();
  UpdateLook();
}

void HOMMinigameWellBlock::OnDying() {
  // Called from Kill this check passes, since the state changes afterwards; the block above the
  // target cell starts bouncing.
  if (state == well::kBlockDying || state == well::kBlockCleared) return;
  if (HOMMinigameWellBlock* above = BouncerAbove(targetX, targetY)) above->StartBounce();
  OnKilled();
}

void HOMMinigameWellBlock::TryFall() {
  // A bouncing block waits for its bounce to end before it falls.
  if (bouncing || moving || !CanFall() || IsFixed()) return;
  BaseBlock::TryFall();
}

void HOMMinigameWellBlock::StartBounce() {
  // A running bounce is not restarted; a new one refills the timer.
  if (bouncing || !CanBounce()) return;
  bouncing = true;
  bounceTimer.remaining = bounceTimer.duration;
}

void HOMMinigameWellBlock::StartShake(bool strong, float seconds) {
  if (!CanShake()) return;
  if (!shaking) {
    const float speed = GetShakeSpeed();
    const float boost = strong ? 5.0f : 1.0f;
    // A strong shake is five times faster; each speed is scaled by MinigameRand() / 32767 + 0.5,
    // about 1.0 for a value of 16383.
    shakeSpeed.x = speed * (static_cast<float>(MinigameRand()) / 32767.0f + 0.5f) * boost;
    shakeSpeed.y = speed * (static_cast<float>(MinigameRand()) / 32767.0f + 0.5f) * boost;
    shakeOffset = Vec2(0.0f, 0.0f);
    shakePhase.x = 0.0f;
    shakePhase.y = static_cast<float>(MinigameRand()) / 32767.0f;
    shaking = true;
    shakeTimer.duration = seconds;
  } else if (seconds > shakeTimer.duration) {
    shakeTimer.duration = seconds;
  }
  shakeTimer.remaining = shakeTimer.duration;
}

bool HOMMinigameWellBlock::Update(float dt) {
  const bool alive = state != well::kBlockDying && state != well::kBlockCleared;
  if (bouncing && alive) {
    const float p0 = bounceTimer.GetProgress();
    bounceTimer.Advance(dt);
    const float p1 = bounceTimer.GetProgress();
    const float spread = GetBounceSpread();
    // The bounce is passed to the block above once the progress crosses the spread fraction, so it
    // climbs the stack in steps.
    if (p0 < spread && p1 > spread) {
      if (HOMMinigameWellBlock* above = BouncerAbove(cellX, cellY)) above->StartBounce();
    }
    // sin(p0 * pi) lifts from 0 to kBounceLift at half the progress and back to 0; the lift uses
    // the progress before this frame's advance.
    drawOffset.y = std::sin(p0 * 3.14159f) * kBounceLift;
    if (bounceTimer.remaining < 0.0f) bouncing = false;
  }
  // A dying block or one not bouncing draws with no lift.
  if (!bouncing || !alive) drawOffset.y = 0.0f;
  if (shaking) {
    if (moving) {
      // A moving block stops shaking at once.
      shaking = false;
    } else {
      shakeTimer.Advance(dt);
      if (shakeTimer.remaining < 0.0f) {
        shaking = false;
      } else {
        shakePhase.x += dt * shakeSpeed.x;
        shakePhase.y += dt * shakeSpeed.y;
        const float size = GetShakeSize();
        // The shake size is scaled by the inverse screen width and height before it becomes an
        // offset.
        shakeOffset = Vec2(size * ScreenMetrics.invWidth * std::sin(shakePhase.x * 3.14159f),
                           size * ScreenMetrics.invHeight * std::sin(shakePhase.y * 3.14159f));
      }
    }
  }
  // The base update runs last, so the glide follows this frame's bounce and shake.
  return BaseBlock::Update(dt);
}

}  // namespace hom
