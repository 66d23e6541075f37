/*
 * Runs drawing minigames in which the player holds the primary button to draw strokes. Update
 * drives each stroke: it starts one when the cursor is in a free, accepted spot, adds points
 * spaced at least a minimum apart, and ends the stroke when the button is released or the game
 * turns busy. Each point in `points` carries its stroke number. After every stroke, JudgeStrokes
 * sets lastJudgement, which IsWon and AutoSolve work from. While a stroke is open the busy cursor
 * is held. DrawRibbon renders the points as textured quads under the optional draw, correct and
 * wrong particle effects.
 */
#include "hom/puzzles/hom_minigame_drawbase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "gameflow/popup_manager.h"
#include "graphics/graphics.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "particles/effect_store.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

constexpr const char* kDefaultLineTexture = "ui_img/cursor.png";

// Trampoline for the popup manager: `user` is the object registered in the constructor, which the
// destructor unregisters.
void DrawPopupShown(gameflow::UIPopup* popup, void* user) {
  static_cast<HOMMinigameDrawBase*>(user)->OnPopupEvent(popup);
}

Vec2 DrawMousePosition() {
  return input::MouseDevice::Instance().GetCursorPos();
}

// Gives the left-hand perpendicular of a to b at unit length. From (0,0) to (2,0) it is (0,1). A
// zero-length segment sets *ok to false and returns zero.
Vec2 UnitNormal(const Vec2& a, const Vec2& b, bool* ok) {
  const Vec2 d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  *ok = length > 0.0f;
  if (!*ok) return Vec2(0.0f, 0.0f);
  return Vec2(-d.y / length, d.x / length);
}

// The mean of two unit normals, made unit again; the first when they cancel out.
Vec2 MeanNormal(const Vec2& n, const Vec2& other) {
  const Vec2 m = (n + other) * 0.5f;
  const float length = std::sqrt(m.x * m.x + m.y * m.y);
  if (length <= 1e-6f) return n;
  return m * (1.0f / length);
}

// Nulls the caller's pointer after release, so a second call returns at once.
void ReleaseParticles(part2d::Part2DSystem*& system) {
  if (!system) return;
  part2d::Part2DCache::Instance().Release(system);
  system = nullptr;
}

}  // namespace

HOMMinigameDrawBase::HOMMinigameDrawBase(HOMRoom* room) : HOMMinigameBase(room) {
  familyCode = kFamilyDrawing;
  gameflow::UIPopupManager::Instance().OnShow.Register(this, &DrawPopupShown, this);
}

// If the object dies mid-stroke, the busy cursor is still popped, keeping the cursor manager's
// pushes and pops balanced.
HOMMinigameDrawBase::~HOMMinigameDrawBase() {
  gameflow::UIPopupManager::Instance().OnShow.Unregister(this);
  ReleaseBusy();
  for (DrawItemRecord* record : drawItems) delete record;
  drawItems.clear();
  ReleaseParticles(drawFX);
  ReleaseParticles(correctFX);
  ReleaseParticles(wrongFX);
  points.clear();
}

bool HOMMinigameDrawBase::CanSkip() {
  if (IsDrawing()) return false;
  return !IsEndDelayRunning();
}

void HOMMinigameDrawBase::LoadParams() {
  // All three effects load only when DrawFX is positive. Their files are named from the minigame's
  // name, for example "effects/<name>_draw.p2d".
  if (GetParam("DrawFX", -1.0f) <= 0.0f || !data) return;
  part2d::Part2DCache& cache = part2d::Part2DCache::Instance();
  const std::string stem = "effects/" + data->Name;
  drawFX = cache.Acquire(stem + "_draw.p2d", 1, false);
  correctFX = cache.Acquire(stem + "_draw_correct.p2d", 1, false);
  wrongFX = cache.Acquire(stem + "_draw_wrong.p2d", 1, false);
}

void HOMMinigameDrawBase::LoadData(const MinigameInfo* record) {
  // Order matters here. `data` must be set before LoadParams and LoadLineTexture, which read it. A
  // restored save sets freshStart to false, so Begin keeps the restored strokes.
  data = record;
  if (!record) return;
  LoadParams();
  FindItemList(record);
  itemListRecord = itemList;
  if (!record->Layout.empty()) LoadLayout(record->Layout);
  if (!record->ItemAnim.empty()) SetItemAnim(record->ItemAnim);
  StartEndDelay(false);
  LoadLineTexture();
  if (!RestoreSave(record)) {
    InitItems();
  } else {
    freshStart = false;
  }
}

void HOMMinigameDrawBase::LoadLineTexture() {
  std::string name = data ? data->CustomData : std::string();
  // The line texture's name is the minigame's CustomData. When it is empty, the cursor image is
  // used and a warning is logged.
  if (name.empty()) {
    VLOG(MSG_BADDATA, "Warning! No line texture in custom data for minigame "
                          << (data ? data->Name : std::string())
                          << "; defaulting to cursor.png");
    name = kDefaultLineTexture;
  }
  lineSprite.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

void HOMMinigameDrawBase::AddItemRecord(HOMItem* item, const ItemListEntry* entry,
                                        uint32_t word) {
  // Records are owned and deleted in the destructor. IsWon reports their shown items to the UI.
  auto* record = new DrawItemRecord();
  record->item = item;
  record->entry = entry;
  record->word = word;
  drawItems.push_back(record);
  // The panels of this framework list items through their own records; nothing to tell.
}

void HOMMinigameDrawBase::Begin() {
  currentPoint = -1;
  StartEndDelay(false);
  ReleaseBusy();
  // A fresh start clears every stroke, since a negative stroke means all of them.
  if (freshStart) RemoveStroke(-1);
  HOMMinigameBase::Begin();
}

void HOMMinigameDrawBase::SetupItems() {
  if (itemAnim) itemAnim->Start();
}

void HOMMinigameDrawBase::AutoSolve() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  // A forced true judgement lets the next IsWon solve the game, as long as CanFinish allows it.
  // Nothing happens while a stroke is being drawn.
  if (!IsDrawing()) lastJudgement = true;
}

void HOMMinigameDrawBase::RequestClose() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  if (!IsDrawing() && !TutorialBlocksNavigation()) closeRequested = true;
}

void HOMMinigameDrawBase::OnTaskDone() {
  lastJudgement = JudgeStrokes();
}

void HOMMinigameDrawBase::OnItemCorrect(HOMItem* item, bool playSound) {
  EmitCorrectFX();
  HOMMinigameBase::OnItemCorrect(item, playSound);
}

void HOMMinigameDrawBase::OnItemWrong(HOMItem* item) {
  EmitWrongFX();
  HOMMinigameBase::OnItemWrong(item);
}

void HOMMinigameDrawBase::JudgeAfterStroke() {
  lastJudgement = JudgeStrokes();
  if (lastJudgement) {
    OnStrokesCorrect();
    // Passes no item, so the base correct feedback runs for the drawing as a whole.
    OnItemCorrect(nullptr, true);
  }
}

// busyHeld makes push and pop happen once each, however often strokes begin or end.
void HOMMinigameDrawBase::ReleaseBusy() {
  if (!busyHeld) return;
  HOMCursorManager::Instance().PopBusy(0);
  busyHeld = false;
}

void HOMMinigameDrawBase::Update(float dt) {
  const Vec2 mouse = DrawMousePosition();
  // Only one thing happens per frame: a stroke starts, ends and is judged, or gains a point.
  if (!IsDrawing()) {
    if (CanStartStroke() && HitTest(mouse)) BeginStroke(mouse);
  } else if (ShouldEndStroke()) {
    EndStroke(mouse);
    JudgeAfterStroke();
  } else {
    AddStrokePoint(mouse, dt);
  }
  for (part2d::Part2DSystem* system : {drawFX, correctFX, wrongFX}) {
    if (system) system->Tick(dt);
  }
  HOMMinigameBase::Update(dt);
}

bool HOMMinigameDrawBase::CanStartStroke() {
  if (IsBusy() || IsEndDelayRunning() || IsDrawing()) return false;
  // A stroke cannot start with the cursor over active UI, so clicks on UI never begin drawing.
  if (!IsPointFree(DrawMousePosition())) return false;
  return primaryButton.Held();
}

bool HOMMinigameDrawBase::IsPointFree(const Vec2& position) {
  return !ui::UIManager::Instance().IsPointOnActiveUI(position);
}

bool HOMMinigameDrawBase::ShouldEndStroke() {
  return IsBusy() || IsEndDelayRunning() || !primaryButton.Held();
}

void HOMMinigameDrawBase::BeginStroke(const Vec2& position) {
  if (!AcceptPoint(position)) return;
  // Stroke numbers rise from the highest one still present. After all strokes are cleared it is
  // -1, so the next stroke is 0.
  ++strokeNumber;
  points.push_back(DrawStrokePoint{position, strokeNumber, false});
  currentPoint = static_cast<int32_t>(points.size()) - 1;
  OnPointAdded(points.back());
  if (!busyHeld) {
    HOMCursorManager::Instance().PushBusy(0);
    busyHeld = true;
  }
}

void HOMMinigameDrawBase::AddStrokePoint(const Vec2& position, float dt) {
  if (currentPoint < 0 || currentPoint >= static_cast<int32_t>(points.size())) return;
  if (!AcceptPoint(position)) return;
  // Positions are fractions of the screen, so the minimum length in pixels is scaled by invWidth.
  // At 800 px wide, an 8-pixel minimum is 0.01. Comparing squared lengths avoids a square root.
  const float spacing = GetMinSegmentLength() * ScreenMetrics.invWidth;
  Vec2 p = position;
  ClampToPlayArea(p);
  const Vec2 d = p - points[static_cast<size_t>(currentPoint)].position;
  if (d.x * d.x + d.y * d.y > spacing * spacing) {
    const DrawStrokePoint point{p, strokeNumber, false};
    const int32_t limit = GetMaxPoints();
    // With a nonzero limit reached, points are dropped from the front. Points of the stroke being
    // drawn go one at a time, while older strokes go whole. strokeNumber is then set back so the
    // current stroke keeps its number.
    if (limit != 0 && strokeNumber >= 0 && static_cast<int32_t>(points.size()) >= limit) {
      while (static_cast<int32_t>(points.size()) > limit) {
        if (points.front().stroke == strokeNumber) {
          points.erase(points.begin());
        } else {
          // RemoveStroke forgets the stroke being drawn: it carries on.
          const int32_t drawing = strokeNumber;
          RemoveStroke(points.front().stroke);
          strokeNumber = std::max(strokeNumber, drawing);
        }
      }
    }
    points.push_back(point);
    currentPoint = static_cast<int32_t>(points.size()) - 1;
    OnPointAdded(points.back());
  }
  // The draw effect follows the clamped cursor every frame, even when no point is added.
  if (drawFX) drawFX->EmitAlong(dt, p, Vec2(0.0f, 0.0f));
}

void HOMMinigameDrawBase::EndStroke(const Vec2& position) {
  AddStrokePoint(position, 0.0f);
  if (!points.empty()) {
    const int32_t s = points.back().stroke;
    // The final stroke is removed if it ends with a single point: either its previous point
    // belongs to another stroke, or it is the only point. Longer strokes stay.
    if (!AllowShortStrokes() && points.size() < 2) {
      RemoveStroke(s);
    } else if (points.size() < 2 || points[points.size() - 2].stroke != s) {
      RemoveStroke(s);
    }
  }
  currentPoint = -1;
  ReleaseBusy();
}

// Erasing backwards keeps the indices still to visit valid. strokeNumber becomes the highest
// stroke left, or -1 if none remain. For strokes [0,0,1,2], removing 1 leaves [0,0,2] and 2.
void HOMMinigameDrawBase::RemoveStroke(int32_t stroke) {
  if (!points.empty()) {
    strokeNumber = -1;
    for (size_t i = points.size(); i-- > 0;) {
      if (stroke < 0 || points[i].stroke == stroke) {
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        strokeNumber = std::max(strokeNumber, points[i].stroke);
      }
    }
  }
  currentPoint = -1;
}

// A popup shown mid-stroke ends the stroke and judges it at once, rather than leaving it open
// behind the popup.
void HOMMinigameDrawBase::OnPopupEvent(void*) {
  if (!IsDrawing()) return;
  EndStroke(DrawMousePosition());
  JudgeAfterStroke();
}

void HOMMinigameDrawBase::ClampToPlayArea(Vec2& p) {
  // Points stay at least half a line width inside the play bounds, so the ribbon does not cross
  // them. If the bounds are narrower than a line, the max side wins.
  const float w = GetLineHalfWidth() * ScreenMetrics.invWidth;
  Vec2 min;
  Vec2 max;
  GetPlayBounds(min, max);
  p.x = std::max(p.x, min.x + w);
  p.x = std::min(p.x, max.x - w);
  p.y = std::max(p.y, min.y + w);
  p.y = std::min(p.y, max.y - w);
}

void HOMMinigameDrawBase::SpawnOnPoints(part2d::Part2DSystem* system) {
  if (points.size() < 2 || !system) return;
  // Fills the system's particle count with particles, each placed at a randomly chosen stroke
  // point.
  const int32_t n = system->GetMaxCount(true);
  for (int32_t i = 0; i < n; ++i) {
    const size_t pick = static_cast<size_t>(std::rand()) % points.size();
    system->SpawnParticle(points[pick].position);
  }
}

void HOMMinigameDrawBase::EmitCorrectFX() { SpawnOnPoints(correctFX); }

void HOMMinigameDrawBase::EmitWrongFX() { SpawnOnPoints(wrongFX); }

// True is returned only when the end delay completes. Otherwise a good judgement, if CanFinish
// allows it, leads to OnSolved. Once nothing is busy, the win sequence starts and the shown items
// are reported to the UI.
bool HOMMinigameDrawBase::IsWon() {
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (IsDrawing()) return false;
  if (!solved) {
    if (!lastJudgement || !CanFinish()) return false;
    OnSolved();
  }
  if (!IsBusy()) {
    StartWinSequence(false);
    if (ui) {
      for (DrawItemRecord* record : drawItems) {
        if (record->item && record->item->IsShown()) ui->OnItemCorrect(record->item);
      }
    }
    if (data && data->ClickContinue && room) {
      room->ShowTooltip(room->GetContinueText(), 4.0f, 0);
    }
  }
  return false;
}

void HOMMinigameDrawBase::DrawRibbon(const Vec2& offset, float scale) {
  Graphics* g = Graphics::Instance();
  if (!g || !IsLineVisible() || !lineSprite.HasImage() || points.size() < 2) return;
  const float h = GetLineHalfWidth();
  int32_t ox = 0;
  int32_t oy = 0;
  g->GetViewportOffset(&ox, &oy);
  const Vec2 letterBox(static_cast<float>(ox), static_cast<float>(oy));
  // Points are scaled to pixels here; the half width h is already in pixels. The viewport offset
  // is added so the ribbon lines up inside a letterboxed view.
  const Vec2 pixels(ScreenMetrics.width, ScreenMetrics.height);
  ScreenVertex* batch = GetScratchVertices();
  uint32_t count = 0;
  // Six vertices are written before each flush check, so the scratch buffer must hold
  // kRibbonFlushAt plus five vertices.
  auto flush = [&]() {
    if (count == 0) return;
    lineSprite.BindTexture();
    g->DrawArray(batch, count, GPT_TRIANGLELIST);
    count = 0;
  };
  auto at = [&](size_t i) { return (points[i].position - offset) * scale; };
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const DrawStrokePoint& a = points[i];
    const DrawStrokePoint& b = points[i + 1];
    // Segments between two strokes are skipped unless JoinStrokes asks for them to be drawn.
    if (a.stroke != b.stroke && !JoinStrokes()) continue;
    const Vec2 p0 = at(i);
    const Vec2 p1 = at(i + 1);
    bool ok = false;
    const Vec2 n = UnitNormal(p0, p1, &ok);
    Vec2 n0 = n;
    Vec2 n1 = n;
    // At a joint inside one stroke, the end normal is averaged with the neighbouring segment's.
    // The quads of both segments then share their corner points, leaving no gap or overlap.
    if (ok && i > 0 && points[i - 1].stroke == a.stroke) {
      bool prevOk = false;
      const Vec2 prev = UnitNormal(at(i - 1), p0, &prevOk);
      if (prevOk) n0 = MeanNormal(n, prev);
    }
    if (ok && i + 2 < points.size() && points[i + 2].stroke == b.stroke) {
      bool nextOk = false;
      const Vec2 next = UnitNormal(p1, at(i + 2), &nextOk);
      if (nextOk) n1 = MeanNormal(n, next);
    }
    // A zero-length segment has a zero normal. Its quad then has no area and draws nothing.
    const Vec2 e0(p0.x * pixels.x, p0.y * pixels.y);
    const Vec2 e1(p1.x * pixels.x, p1.y * pixels.y);
    const Vec2 s0 = n0 * h;
    const Vec2 s1 = n1 * h;
    const Vec2 A = e0 - s0 + letterBox;
    const Vec2 B = e0 + s0 + letterBox;
    const Vec2 C = e1 - s1 + letterBox;
    const Vec2 D = e1 + s1 + letterBox;
    const uint32_t c0 = GetStrokeColour(a.stroke);
    const uint32_t c1 = GetStrokeColour(b.stroke);
    auto put = [&](const Vec2& p, uint32_t colour, float u) {
      ScreenVertex& v = batch[count++];
      v.x = p.x;
      v.y = p.y;
      v.z = 0.0f;
      v.rhw = 1.0f;
      v.color = colour;
      v.u = u;
      v.v = 0.5f;
    };
    // The quad is split into two triangles, A-D-B and A-C-D. u runs across the line from the
    // minus-normal side (0) to the plus side (1), and v stays at the texture's middle. Colours
    // follow each end's stroke.
    put(A, c0, 0.0f);
    put(D, c1, 1.0f);
    put(B, c0, 1.0f);
    put(A, c0, 0.0f);
    put(C, c1, 0.0f);
    put(D, c1, 1.0f);
    if (count >= kRibbonFlushAt) flush();
  }
  flush();
}

void HOMMinigameDrawBase::DrawTop(const Vec2& offset, float scale) {
  // The ribbon is drawn first, so the particle effects and the base's top layer show over it.
  DrawRibbon(offset, scale);
  for (part2d::Part2DSystem* system : {drawFX, correctFX, wrongFX}) {
    if (system) system->Render(offset, scale, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  }
  HOMMinigameBase::DrawTop(offset, scale);
}

}  // namespace hom
