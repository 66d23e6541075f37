/*
 * Runs the trace-line minigame. InitItems collects the item-list entries that have CustomData and
 * a room item. ShowPath makes one entry current, loads the layout named by its CustomData and
 * samples each spline path into evenly spaced points. Stroke points are checked against those
 * samples twice: OnPointAdded flags each point as on or off the path, and JudgeStrokes marks the
 * samples some point has reached. A correct judgement either arms nextPathTimer, whose expiry in
 * Update shows the next entry, or, on the last entry, moves pathIndex past the end, which
 * IsLastRound and CanFinish read as done.
 */
#include "hom/puzzles/hom_minigame_traceline.h"

#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/debug_draw.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// The test is strict on squared distance, so a point exactly r away counts as outside and no
// square root is taken.
bool WithinRadius(const Vec2& a, const Vec2& b, float r) {
  const Vec2 d = a - b;
  return d.x * d.x + d.y * d.y < r * r;
}

// Does nothing for a null item or one already in the requested state, so OnVisibilityChanged fires
// only on a real change.
void SetItemRemoved(HOMItem* item, bool removed) {
  if (!item || item->IsRemoved() == removed) return;
  item->SetRemoved(removed);
  item->OnVisibilityChanged();
}

}  // namespace

HOMMinigameBase* CreateTraceLineMinigame(HOMRoom* room) {
  return new HOMMinigameTraceLine(room);
}

HOMMinigameTraceLine::HOMMinigameTraceLine(HOMRoom* room) : HOMMinigameDrawBase(room) {}

HOMMinigameTraceLine::~HOMMinigameTraceLine() { samples.clear(); }

// These calls overwrite the member defaults, with 0.9 passed as the default for CorrectRatio. The
// stroke limit applies only when DrawCount is above zero (see JudgeStrokes), and UseSpriteSize
// needs a positive value.
void HOMMinigameTraceLine::LoadParams() {
  HOMMinigameDrawBase::LoadParams();
  correctRatio = GetParam("CorrectRatio", 0.9f);
  wrongRatio = GetParam("WrongRatio", 0.0f);
  drawCount = static_cast<int32_t>(GetParam("DrawCount", -1.0f));
  useSpriteSize = GetParam("UseSpriteSize", -1.0f) > 0.0f;
}

void HOMMinigameTraceLine::InitItems() {
  // Without an item list or a room no items are added. ShowPath still runs with the current index;
  // a negative index skips the item handling and only samples a layout that is already loaded.
  if (!itemListRecord || !room) {
    ShowPath(pathIndex);
    return;
  }
  const std::string name = data ? data->Name : std::string();
  for (const auto& owned : itemListRecord->Entries) {
    const ItemListEntry* entry = owned.get();
    if (entry->CustomData.empty()) {
      VLOG(MSG_BADDATA, "Item " << entry->Item << " requires layout in itemlist CustomData for "
                                << "minigame " << name << " !!");
      continue;
    }
    HOMItem* item = room->FindItem(entry->Item);
    if (!item) {
      VLOG(MSG_BADDATA, "Warning: Could not find item " << entry->Item
                                                        << " in room for minigame " << name
                                                        << " !!");
      continue;
    }
    AddItemRecord(item, entry, 0);
  }
  // The first entry becomes current, or -1 when none was added, which makes both IsLastRound and
  // NextRound true.
  pathIndex = drawItems.empty() ? -1 : 0;
  ShowPath(pathIndex);
}

void HOMMinigameTraceLine::ShowPath(int32_t index) {
  const std::string name = data ? data->Name : std::string();
  if (index >= 0) {
    RemoveStroke(-1);
    samples.clear();
    if (index < static_cast<int32_t>(drawItems.size())) {
      const DrawItemRecord* shown = drawItems[static_cast<size_t>(index)];
      if (shown->entry) LoadLayout(shown->entry->CustomData);
    }
    for (size_t i = 0; i < drawItems.size(); ++i) {
      HOMItem* item = drawItems[i]->item;
      if (!item) continue;
      const bool current = static_cast<int32_t>(i) == index;
      // Entry 0 is the start of play: every other item is removed and the first is shown at once,
      // with no animation.
      if (index == 0) {
        SetItemRemoved(item, !current);
      } else if (!current && item->IsShown()) {
        // The item animation may take the change; otherwise the item simply goes.
        if (!itemAnim || !itemAnim->HideItem(item, 0, 0)) SetItemRemoved(item, true);
      } else if (current && !item->IsShown()) {
        if (!itemAnim || !itemAnim->ShowItem(item, 0, 0)) SetItemRemoved(item, false);
      }
    }
  }
  if (!layout) {
    VLOG(MSG_BADDATA, "Error!! No layout loaded for minigame " << name << " !!");
    return;
  }
  layout->RebuildPaths(nullptr);
  std::vector<HOMPath*> paths;
  layout->GetPaths(nullptr, paths);
  if (paths.empty()) {
    VLOG(MSG_BADDATA, "Error!! No spline paths found in layout "
                          << (data ? data->Layout : std::string()) << " !!");
    return;
  }
  // Spacing is in game-area fractions: twice the minimum segment length in pixels times invWidth,
  // e.g. 2 × 4 / 1024 ≈ 0.0078 on a 1024-pixel-wide screen. Samples start at distance 0 and stop
  // before the spline's length, so a zero-length spline gives none.
  const float step = 2.0f * GetMinSegmentLength() * ScreenMetrics.invWidth;
  for (HOMPath* path : paths) {
    if (!path->spline || step <= 0.0f) continue;
    const float length = path->spline->GetLength();
    for (float d = 0.0f; d < length; d += step) {
      TracePathSample sample;
      path->spline->GetPointAt(sample.position, d, math::kSplineDistance);
      samples.push_back(sample);
    }
  }
}

bool HOMMinigameTraceLine::NextRound(int32_t) { return pathIndex < 0; }

bool HOMMinigameTraceLine::IsLastRound() {
  return pathIndex < 0 || pathIndex >= static_cast<int32_t>(drawItems.size());
}

// A running end delay is skipped first, and a stroke in progress blocks the solve. Otherwise
// pathIndex is set to the entry count, so IsLastRound, and with it CanFinish, turns true without
// showing another path.
void HOMMinigameTraceLine::AutoSolve() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  if (IsDrawing()) return;
  lastJudgement = true;
  pathIndex = static_cast<int32_t>(drawItems.size());
}

// The sprite's image size is a screen fraction, turned into pixels by width here and by height in
// GetLineHalfWidth; both fall back to 4 pixels.
float HOMMinigameTraceLine::GetMinSegmentLength() {
  if (useSpriteSize && lineSprite.HasImage()) {
    Vec2 size;
    lineSprite.GetImageSize(size);
    return ScreenMetrics.width * size.x;
  }
  return 4.0f;
}

float HOMMinigameTraceLine::GetLineHalfWidth() {
  if (useSpriteSize && lineSprite.HasImage()) {
    Vec2 size;
    lineSprite.GetImageSize(size);
    return ScreenMetrics.height * size.y * 0.5f;
  }
  return 4.0f;
}

// With the defaults this is 15 + 4 × 0.25 = 16 pixels, i.e. 16/1024 ≈ 0.0156 on a 1024-pixel-wide
// screen.
float HOMMinigameTraceLine::ToleranceRadius() {
  return (GetPathTolerance() + GetLineHalfWidth() * 0.25f) * ScreenMetrics.invWidth;
}

int32_t HOMMinigameTraceLine::CountReached() const {
  int32_t n = 0;
  for (const TracePathSample& s : samples) n += s.reached ? 1 : 0;
  return n;
}

// A point is on the path if any sample lies inside the tolerance radius; with no samples every
// point is off the path.
void HOMMinigameTraceLine::OnPointAdded(DrawStrokePoint& point) {
  const float r = ToleranceRadius();
  point.onPath = false;
  for (const TracePathSample& s : samples) {
    if (WithinRadius(s.position, point.position, r)) {
      point.onPath = true;
      return;
    }
  }
}

// The reached flags are cleared whichever stroke is removed, because JudgeStrokes rebuilds them
// from the points that remain.
void HOMMinigameTraceLine::RemoveStroke(int32_t stroke) {
  HOMMinigameDrawBase::RemoveStroke(stroke);
  for (TracePathSample& s : samples) s.reached = false;
}

// Reached flags build up over successive judgements until a stroke is removed.
bool HOMMinigameTraceLine::JudgeStrokes() {
  const float r = ToleranceRadius();
  for (TracePathSample& s : samples) {
    if (s.reached) continue;
    for (const DrawStrokePoint& p : points) {
      if (WithinRadius(s.position, p.position, r)) {
        s.reached = true;
        break;
      }
    }
  }
  const int32_t reached = CountReached();
  // The off-path share is checked before coverage. With WrongRatio 0.2, 3 off-path points out of
  // 10 (0.3) fail the attempt and clear every stroke, even if coverage was already enough.
  if (wrongRatio > 0.0f) {
    int32_t off = 0;
    for (const DrawStrokePoint& p : points) off += p.onPath ? 0 : 1;
    const float ratio =
        points.empty() ? 0.0f : static_cast<float>(off) / static_cast<float>(points.size());
    if (ratio > wrongRatio) {
      OnItemWrong(nullptr);
      RemoveStroke(-1);
      return false;
    }
  }
  // No samples count as full coverage. For example, 40 samples with 36 reached give 0.9, which
  // meets a CorrectRatio of 0.9.
  const float coverage = samples.empty() ? 1.0f
                                         : static_cast<float>(reached) /
                                               static_cast<float>(samples.size());
  if (coverage >= correctRatio) return true;
  // With a stroke limit set, the attempt fails once strokeNumber reaches DrawCount − 1, e.g. 2 for
  // DrawCount 3; without a limit the player may keep drawing.
  if (drawCount > 0 && strokeNumber >= drawCount - 1) {
    OnItemWrong(nullptr);
    RemoveStroke(-1);
    // The round sound of a failed attempt.
    HOMAudioManager::Instance().FireMinigameEvent(this, kEventOnWrong);
    return false;
  }
  return false;
}

void HOMMinigameTraceLine::OnStrokesCorrect() {
  // On the last entry pathIndex moves past the end with no delay, so IsLastRound holds; with 3
  // entries, index 2 becomes 3.
  if (drawItems.empty() || pathIndex < 0) return;
  if (pathIndex >= static_cast<int32_t>(drawItems.size()) - 1) {
    ++pathIndex;
    return;
  }
  lastJudgement = false;
  // Arming the timer makes remaining non-negative, which blocks new strokes in CanStartStroke
  // until Update sees it drop below zero.
  nextPathTimer.duration = nextPathTimer.remaining = GetNextPathDelay();
  HOMAudioManager::Instance().FireMinigameEvent(this, kEventOnEndRound);
}

void HOMMinigameTraceLine::Update(float dt) {
  HOMMinigameDrawBase::Update(dt);
  // A negative remaining means no switch is pending; the next path is shown on the frame remaining
  // first drops below zero.
  if (nextPathTimer.remaining >= 0.0f) {
    nextPathTimer.Advance(dt);
    if (nextPathTimer.remaining < 0.0f) {
      ++pathIndex;
      ShowPath(pathIndex);
    }
  }
}

bool HOMMinigameTraceLine::CanStartStroke() {
  if (nextPathTimer.remaining >= 0.0f) return false;
  return HOMMinigameDrawBase::CanStartStroke();
}

void HOMMinigameTraceLine::DrawItemAnim(const Vec2& offset, float scale) {
  HOMMinigameBase::DrawItemAnim(offset, scale);
  // The samples are a developer's view.
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!options || !options->IsDeveloperMode()) return;
  dd::DebugDraw& debug = dd::DebugDraw::Instance();
  // Samples are drawn as circles of 5 pixels, in one colour when reached and another when not,
  // offset and scaled like the items.
  const float radius = 5.0f * ScreenMetrics.invWidth * scale;
  for (const TracePathSample& s : samples) {
    debug.AddCircle2D((s.position - offset) * scale, radius,
                      s.reached ? 0xFFFFFF00u : 0xFFFF0000u);
  }
}

}  // namespace hom
