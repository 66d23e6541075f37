/*
 * Ink-blot drawing games, in which painted ink reveals one picture over another. InitItems finds a
 * "from" and a "to" sprite and wraps them in a splash item that joins the room's items and renders
 * both pictures. LoadLineTexture lays a grid of test points over the scroll bounds. Each accepted
 * stroke point adds a growing blot, and each judgement removes the grid points ink now covers. The
 * H and V kinds keep a stroke on its starting row or column.
 */
#include "hom/puzzles/hom_minigame_inkblot.h"

#include <algorithm>
#include <cmath>

#include "shell/game_app.h"
#include "app/window_handler.h"
#include "core/log.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/debug_draw.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/room/hom_room.h"
#include "ui/ui_sprite.h"
#include "vfx/splash_reveal.h"

namespace hom {

namespace {

ui::UISprite* PictureOf(HOMItem* item) {
  return item ? static_cast<ui::UISprite*>(item->GetVisual()) : nullptr;
}

// Rounds a screen fraction to pixels: 0.25 of 1024 gives 256.
int32_t ToPixels(float fraction, uint32_t screen) {
  return static_cast<int32_t>(std::lround(fraction * static_cast<float>(screen)));
}

// Places an item's picture for this frame's view, as the picture item itself would.
void PlacePicture(HOMItem* item, const Vec2& viewOrigin, float zoom) {
  ui::UISprite* sprite = PictureOf(item);
  if (!sprite) return;
  sprite->position = (item->GetPosition(true) - viewOrigin) * zoom;
  sprite->size = item->GetSize() * (item->GetScale() * zoom);
}

}  // namespace

// ---- the splash item -------------------------------------------------------------------------

HOMInkBlotSplash::~HOMInkBlotSplash() {
  // The sprites belong to the two items, so the effect is unhooked before it is deleted.
  if (effect) effect->SetSprites(nullptr, nullptr);
  delete effect;
}

// The corner takes the smaller x and y of the two positions, and the size the larger width and
// height. Example: from at (0.2, 0.3) sized (0.4, 0.2) and to at (0.25, 0.1) sized (0.3, 0.5) give
// corner (0.2, 0.1) and size (0.4, 0.5): on 1000 by 800, x 200, y 80, 400 by 400.
void HOMInkBlotSplash::Setup(HOMItem* from, HOMItem* to) {
  fromItem = from;
  toItem = to;
  const Vec2 a = from->GetPosition(true);
  const Vec2 b = to->GetPosition(true);
  const Vec2 corner(std::min(a.x, b.x), std::min(a.y, b.y));
  const Vec2 size(std::max(from->GetSize().x, to->GetSize().x),
                  std::max(from->GetSize().y, to->GetSize().y));
  delete effect;
  effect = new vfx::VFXSplash(static_cast<int32_t>(ScreenMetrics.width),
                              static_cast<int32_t>(ScreenMetrics.height));
  effect->SetSprites(PictureOf(from), PictureOf(to));
  Init(from->GetName() + "_splashfx", "", ToPixels(corner.x, ScreenMetrics.width),
       ToPixels(corner.y, ScreenMetrics.height), ToPixels(size.x, ScreenMetrics.width),
       ToPixels(size.y, ScreenMetrics.height), from->GetLayer(), "");
  // The splash takes the "from" item's layer and draws its picture, so the item itself is marked
  // removed.
  from->SetRemoved(true);
  from->OnVisibilityChanged();
}

void HOMInkBlotSplash::Update(float dt) {
  if (effect) effect->Update(dt);
  HOMItem::Update(dt);
}

void HOMInkBlotSplash::Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  if (!effect) return;
  // Both pictures are placed for this frame's view, since the effect draws them rather than their
  // items.
  PlacePicture(fromItem, viewOrigin, zoom);
  PlacePicture(toItem, viewOrigin, zoom);
  // Blots sit relative to this item: the view origin seen from its place.
  effect->Render(viewOrigin - position, zoom);
}

bool HOMInkBlotSplash::HitTest(const Vec2& point) {
  return effect && effect->HitTest(point);
}

// ---- the ink blot ----------------------------------------------------------------------------

float InkBlotDisplayFactor(bool nativeWide, bool wideWindow, bool fullScreenPreferred,
                           bool hasVolumes) {
  // Gives 0.75 only for a natively wide display in a window that is not wide while full screen is
  // preferred. JudgeStrokes divides the grid count by this, letting 4/3 as many points stay bare.
  if (hasVolumes) return 1.0f;
  return nativeWide && !wideWindow && fullScreenPreferred ? 0.75f : 1.0f;
}

HOMMinigameBase* CreateInkBlotMinigame(HOMRoom* room) { return new HOMMinigameInkBlot(room); }
HOMMinigameBase* CreateInkBlotHMinigame(HOMRoom* room) {
  return new HOMMinigameInkBlotHV(room, false);
}
HOMMinigameBase* CreateInkBlotVMinigame(HOMRoom* room) {
  return new HOMMinigameInkBlotHV(room, true);
}

// Default brush of 32 pixels as a width fraction; LoadLineTexture resets it from the texture.
HOMMinigameInkBlot::HOMMinigameInkBlot(HOMRoom* room)
    : HOMMinigameDrawBase(room), brushSize(32.0f * ScreenMetrics.invWidth) {}

HOMMinigameInkBlot::~HOMMinigameInkBlot() = default;

void HOMMinigameInkBlot::LoadParams() {
  HOMMinigameDrawBase::LoadParams();
  // Each maximum is raised to its minimum, so no range inverts. Variance within 0 to 0.9 keeps
  // blot scales positive. CorrectRatio is not clamped.
  minTime = std::max(GetParam("MinTime", 0.5f), 0.01f);
  maxTime = std::max(GetParam("MaxTime", 1.0f), minTime);
  minScale = std::max(GetParam("MinScale", 1.0f), 0.01f);
  maxScale = std::max(GetParam("MaxScale", 2.0f), minScale);
  scaleVariance = std::clamp(GetParam("ScaleVariance", 0.1f), 0.0f, 0.9f);
  correctRatio = GetParam("CorrectRatio", 0.8f);
  proximityFactor = std::clamp(GetParam("ProximityFactor", 1.0f), 0.1f, 1.0f);
}

void HOMMinigameInkBlot::CreateSplash(HOMItem* from, HOMItem* to) {
  if (!room) return;
  splash = new HOMInkBlotSplash(room);
  splash->Setup(from, to);
  room->Items.AddToItemList(splash);
  room->SortItems(true);
}

void HOMMinigameInkBlot::InitItems() {
  const std::string name = data ? data->Name : std::string();
  if (!itemListRecord || itemListRecord->Entries.size() < 2) {
    VLOG(MSG_BADDATA, "Error: Inkblot minigame "
                          << name << " requires valid ItemList with at least 2 items to specify "
                          << "sprites!!");
    return;
  }
  HOMItem* from = nullptr;
  HOMItem* to = nullptr;
  // Each entry needs CustomData exactly "from" or "to", a room sprite item and a loaded picture.
  // The loop stops once both are found; until then, a later valid entry of the same kind replaces
  // the earlier one.
  for (const auto& owned : itemListRecord->Entries) {
    if (from && to) break;
    const ItemListEntry* entry = owned.get();
    if (entry->CustomData.empty()) {
      VLOG(MSG_BADDATA,
           "Item in list " << entry->Item << " does not have any CustomData for inkblot!!");
      continue;
    }
    HOMItem* item = room ? room->FindItem(entry->Item) : nullptr;
    if (!item) {
      VLOG(MSG_BADDATA, "Could not find item " << entry->Item << " in room!!");
      continue;
    }
    if (item->GetTypeName() != "sprite") {
      VLOG(MSG_BADDATA, "Invalid item specified, expecting item " << entry->Item
                                                                  << " to be a sprite!!");
      continue;
    }
    const bool isFrom = entry->CustomData == "from";
    if (!isFrom && entry->CustomData != "to") {
      VLOG(MSG_BADDATA, "Unrecognized CustomData " << entry->CustomData
                                                   << ", expecting either 'from' or 'to' !!");
      continue;
    }
    ui::UISprite* picture = PictureOf(item);
    if (!picture || !picture->HasImage()) {
      VLOG(MSG_BADDATA, "Item " << entry->Item << " does not have a valid sprite loaded!!");
      continue;
    }
    (isFrom ? from : to) = item;
  }
  if (from && to) {
    CreateSplash(from, to);
  } else {
    VLOG(MSG_BADDATA, "Error: Could not find a complete FROM and/or TO image to use for inkblot "
                      "game!!");
  }
}

void HOMMinigameInkBlot::LoadLineTexture() {
  HOMMinigameDrawBase::LoadLineTexture();
  grid.clear();
  initialGridCount = 0;
  // Without a texture the grid stays empty and every judgement passes.
  if (!lineSprite.HasImage()) return;
  Vec2 image;
  lineSprite.GetImageSize(image);
  const float width = static_cast<float>(ScreenMetrics.width);
  // The step is half the brush as a width fraction, and no less than 32 pixels. Example: width
  // 1024 and image sides summing 0.4 give brushSize 102.4 and step 0.05.
  brushSize = width * (image.x + image.y) * 0.25f;
  float step = brushSize / width * 0.5f;
  if (step < 32.0f / width) {
    VLOG(MSG_BADDATA, "Warning!! Grid size too small -- please use a larger inkblot texture!!");
    step = 32.0f / width;
    brushSize = 64.0f;
  }
  Vec2 min(0.0f, 0.0f);
  Vec2 max(1.0f, 1.0f);
  if (room) {
    room->ComputeScrollBounds();
    room->GetScrollBounds(min, max);
  }
  // Example: bounds 0 to 1 with step 0.05 give 20 columns. With volumes, only points inside one
  // are kept.
  const int32_t columns = static_cast<int32_t>(std::ceil((max.x - min.x) / step));
  const int32_t rows = static_cast<int32_t>(std::ceil((max.y - min.y) / step));
  const bool volumes = HasVolumes();
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const Vec2 p = min + Vec2(static_cast<float>(c) * step, static_cast<float>(r) * step);
      if (volumes && !layout->IsInVolume(p, -1)) continue;
      grid.push_back(p);
    }
  }
  initialGridCount = static_cast<int32_t>(grid.size());
}

bool HOMMinigameInkBlot::HasVolumes() const { return layout && !layout->volumes.empty(); }

// Without volumes, a point needs a splash and bare paper; with volumes it must lie inside one, and
// a missing splash does not block it.
bool HOMMinigameInkBlot::AcceptPoint(const Vec2& position) {
  if (HasVolumes()) {
    if (!layout->IsInVolume(position, -1)) return false;
    // Ink only on bare paper: painting over ink would add points and blots for ever.
    return !splash || !splash->HitTest(position);
  }
  return splash && !splash->HitTest(position);
}

// Blots sit relative to the splash item. With MinScale 1, MaxScale 2 and variance 0.1, a blot
// starts between 0.9 and 1.1 and ends between 1.8 and 2.2.
void HOMMinigameInkBlot::OnPointAdded(DrawStrokePoint& point) {
  if (!splash || !lineSprite.HasImage() || !splash->effect) return;
  vfx::VFXSplashPrimitive* blot = splash->effect->AddPrimitive(GetInkPrimitiveType());
  if (!blot) return;
  blot->SetImage(lineSprite.name);
  blot->SetPosition(point.position - splash->GetPosition(true));
  RandomGen& random = RandomGen::Instance();
  const float v = scaleVariance;
  const float time = random.RangeFloat(minTime, maxTime);
  const float endScale = random.RangeFloat((1.0f - v) * maxScale, (1.0f + v) * maxScale);
  const float startScale = random.RangeFloat((1.0f - v) * minScale, (1.0f + v) * minScale);
  blot->Setup(startScale, endScale, time);
}

float HOMMinigameInkBlot::GetDisplayFactor() const {
  bool nativeWide = false;
  bool wideWindow = false;
  bool fullScreen = false;
  if (g_app) {
    fullScreen = g_app->IsFullScreen();
    if (WindowHandler* handler = g_app->GetWindowHandler()) {
      nativeWide = handler->exclusiveFullscreenAllowed;
      wideWindow = handler->gameAreaWide;
    }
  }
  return InkBlotDisplayFactor(nativeWide, wideWindow, fullScreen, HasVolumes());
}

bool HOMMinigameInkBlot::JudgeStrokes() {
  const float f = GetDisplayFactor();
  // Covered points are erased for good, walking backwards so unvisited indices stay valid.
  if (splash && !grid.empty()) {
    for (size_t i = grid.size(); i-- > 0;) {
      if (splash->HitTest(grid[i])) grid.erase(grid.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  const float remaining = static_cast<float>(grid.size());
  // Example: 1000 starting points with ratio 0.8 allow 200 bare, or 266 with a factor of 0.75.
  return (1.0f - correctRatio) * (static_cast<float>(initialGridCount) / f) >= remaining;
}

void HOMMinigameInkBlot::DrawItemAnim(const Vec2& offset, float scale) {
  HOMMinigameBase::DrawItemAnim(offset, scale);
  // The grid is a developer's view.
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!options || !options->IsDeveloperMode()) return;
  dd::DebugDraw& debug = dd::DebugDraw::Instance();
  const Vec2 pixel(ScreenMetrics.invWidth, ScreenMetrics.invHeight);
  for (const Vec2& p : grid) debug.AddBox2D(p, p + pixel, 0x7FFF0000u);
}

// ---- horizontal and vertical strokes -----------------------------------------------------------

HOMMinigameInkBlotHV::HOMMinigameInkBlotHV(HOMRoom* room, bool isVertical)
    : HOMMinigameInkBlot(room), vertical(isVertical) {}

// The starting point is kept so ClampToPlayArea holds later points on its line.
void HOMMinigameInkBlotHV::BeginStroke(const Vec2& position) {
  HOMMinigameInkBlot::BeginStroke(position);
  start = position;
}

// A vertical stroke keeps its starting x and a horizontal one its starting y, then the base clamp
// applies.
void HOMMinigameInkBlotHV::ClampToPlayArea(Vec2& position) {
  if (vertical) {
    position.x = start.x;
  } else {
    position.y = start.y;
  }
  HOMMinigameInkBlot::ClampToPlayArea(position);
}

}  // namespace hom
