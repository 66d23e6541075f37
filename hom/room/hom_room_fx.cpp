/*
 * Provides the room's visual effects, each built by name through the factory that
 * RegisterRoomFxKinds fills in. Every effect parses its Params string in Start and builds its vfx
 * object there. It sets Finished when it cannot run or has played out; until then Update advances
 * it and Render draws it. The light effects follow the mouse and, when a holder item is named,
 * shine only while that item is held. The fade effect opens a story overlay and learns of its
 * closing through the popup manager's callback.
 */
#include "hom/room/hom_room_fx.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/param_set.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/graphics.h"
#include "graphics/quad_builder.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/room/hom_story_overlay.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_scenery.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room_water.h"
#include "ui/mouse_device.h"
#include "vfx/blur_capture.h"
#include "vfx/light_scene.h"
#include "vfx/lighting_scene.h"
#include "vfx/page_flip_book.h"
#include "vfx/snow.h"
#include "vfx/vert_grid.h"

namespace hom {

namespace {

// Used by both light effects when Params is empty.
constexpr const char* kDefaultLightSprite = "decals/spr_glow_007.png";

// One creation function per registered kind, each passing the room to that effect's constructor.
template <typename T>
std::unique_ptr<HOMRoomFx> MakeRoomFx(HOMRoom* room) {
  return std::make_unique<T>(room);
}

Vec2 MousePosition() {
  return input::MouseDevice::Instance().position;
}

// The smallest power of two (2^1..2^31) not below the value; 0 when none fits.
int32_t NextPowerOfTwo(uint32_t value) {
  for (int32_t e = 1; e < 31; ++e) {
    const uint32_t p = 1u << e;
    if (p >= value) return static_cast<int32_t>(p);
  }
  return 0;
}

// With no holder named the light is always on; otherwise it is on only while the mouse holds that
// exact item record.
bool HolderIsHeld(const ItemInfo* holder) {
  if (!holder) return true;
  HOMMouseItem* held = HOMMouseItem::Existing();
  return held && held->Held == holder;
}

// A page object standing for one item and everything drawn above it.
class PageFlipItemPage : public vfx::VFXBookObj {
 public:
  explicit PageFlipItemPage(HOMItem* item) : item_(item) {}
  // Draws this item and every shown item after it in room order, so whatever lies over the item is
  // captured on the page with it. Without a room only the item itself is drawn.
  void Render(const Vec2& offset) override {
    HOMRoom* room = item_->GetRoom();
    if (!room) {
      if (item_->IsShown()) item_->Draw(item_->GetPosition(true) - offset, Vec2(0, 0), 1.0f);
      return;
    }
    bool reached = false;
    room->Items.BeginIteration();
    for (HOMItem* item : room->Items.Items()) {
      if (item == item_) reached = true;
      if (!reached || !item->IsShown()) continue;
      item->Draw(item->GetPosition(true) - offset, Vec2(0.0f, 0.0f), 1.0f);
    }
    room->Items.EndIteration();
  }
  Vec2 GetPosition() const override { return item_->GetPosition(true); }
  Vec2 GetSize() const override { return item_->GetSize(); }

 private:
  HOMItem* item_;
};

}  // namespace

void RegisterRoomFxKinds(HOMRoomFxFactory& factory) {
  factory.Register("water", &MakeRoomFx<HOMRoomFxWater>, false);
  factory.Register("blur", &MakeRoomFx<HOMRoomFxBlur>, false);
  factory.Register("lighting", &MakeRoomFx<HOMRoomFxLighting>, false);
  factory.Register("alphagrid", &MakeRoomFx<HOMRoomFxAlphaGrid>, false);
  factory.Register("lightscene", &MakeRoomFx<HOMRoomFxLightScene>, false);
  factory.Register("pageflip", &MakeRoomFx<HOMRoomFxPageFlip>, false);
  factory.Register("snow", &MakeRoomFx<HOMRoomFxSnow>, false);
  factory.Register("fadestory", &MakeRoomFx<HOMRoomFxFadeStory>, false);
}

// Splits Params around '[' and ']' into the sprite name and an inner part. An empty inner part
// means no holder; otherwise the inner part is looked up in the item data.
const ItemInfo* FindLightHolder(const std::string& params, std::string& sprite) {
  std::string inner;
  util::SplitEnclosed(params, '[', ']', sprite, inner);
  if (inner.empty()) return nullptr;
  return ItemData::Instance().Find(inner);
}

// ---- water

HOMRoomFxWater::HOMRoomFxWater(HOMRoom* room) : HOMRoomFx(room) {}
HOMRoomFxWater::~HOMRoomFxWater() = default;

// A surface that does not report ready marks the effect finished at once.
void HOMRoomFxWater::Start() {
  Surface = std::make_unique<HOMWater>(Room, Params);
  if (!Surface->IsReady()) Finished = true;
}

// Each update captures the items above the surface's layer limit into the surface. Render then
// draws only the items at or below the limit, and only after a capture succeeded.
void HOMRoomFxWater::Update(float dt) {
  Captured = false;
  if (Surface && Surface->IsReady() && Enabled && Room && Surface->BeginCapture()) {
    Room->Items.BeginIteration();
    for (HOMItem* item : Room->Items.Items()) {
      if (item->GetLayer() > Surface->LayerLimit) item->DrawInRoom(Vec2(0.0f, 0.0f), 1.0f);
    }
    Room->Items.EndIteration();
    Surface->EndCapture();
    Captured = true;
  }
  if (Captured) Surface->Update(dt);
}

void HOMRoomFxWater::Render(const Vec2& offset, float zoom) {
  if (!Captured || !Room) return;
  Room->Items.BeginIteration();
  for (HOMItem* item : Room->Items.Items()) {
    if (item->GetLayer() <= Surface->LayerLimit) item->DrawInRoom(offset, zoom);
  }
  Room->Items.EndIteration();
}

// ---- blur

HOMRoomFxBlur::HOMRoomFxBlur(HOMRoom* room) : HOMRoomFx(room) {}
HOMRoomFxBlur::~HOMRoomFxBlur() = default;

// The box spans every item's position plus its size, in screen fractions. Items spanning x from
// 0.1 to 0.6 give a width of 0.5, which is 512 pixels on a 1024-wide screen.
void HOMRoomFxBlur::Start() {
  Vec2 lo(99999.0f, 99999.0f);
  Vec2 hi(-99999.0f, -99999.0f);
  if (Room) {
    for (HOMItem* item : Room->Items.Items()) {
      const Vec2 p = item->GetPosition(true);
      const Vec2 far = p + item->GetSize();
      lo = Vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
      hi = Vec2(std::max(hi.x, far.x), std::max(hi.y, far.y));
    }
  }
  RectPos = lo;
  RectSize = hi - lo;
  // An empty room leaves the box inside out: nothing to blur either.
  if (!Room || RectSize.x < 0.000001f || RectSize.y < 0.000001f) {
    Finished = true;
    return;
  }
  // The first character picks the strength: '1' is lighter, '3' the strongest, and any other
  // character uses five passes at the lighter level. Empty Params keeps the defaults.
  if (!Params.empty()) {
    switch (Params[0]) {
      case '1':
        Downsample = 0.25f, TargetAlpha = 0.67f, Passes = 3;
        break;
      case '3':
        Downsample = 0.125f, TargetAlpha = 0.88f, Passes = 5;
        break;
      default:
        Downsample = 0.25f, TargetAlpha = 0.67f, Passes = 5;
        break;
    }
  }
  Blur = std::make_unique<vfx::VFXBlur>();
  Blur->Init(static_cast<int32_t>(static_cast<float>(ScreenMetrics.width) * RectSize.x),
             static_cast<int32_t>(static_cast<float>(ScreenMetrics.height) * RectSize.y), 32,
             Downsample, Passes);
  Blur->position = RectPos;
  Blur->size = RectSize;
  Capture();
}

void HOMRoomFxBlur::Capture() {
  if (!Blur || !Blur->BeginCapture(0)) return;
  if (Room) Room->Draw(RectPos, Blur->GetScale());
  Blur->EndCapture();
}

// Fades in at one alpha unit per second up to TargetAlpha. Once FadingOut is set it fades to zero
// and then finishes.
void HOMRoomFxBlur::Update(float dt) {
  if (!FadingOut && Alpha < TargetAlpha) Alpha = std::min(Alpha + dt, TargetAlpha);
  if (FadingOut) {
    if (Alpha > 0.0f) {
      Alpha -= dt;
      if (Alpha < 0.0f) {
        Alpha = 0.0f;
        Finished = true;
      }
    } else {
      Finished = true;
    }
  }
  if (!Blur) return;
  // The alpha goes into the top byte over white: 0.67 becomes 170, so the colour is 0xAAFFFFFF.
  const uint32_t a = static_cast<uint32_t>(std::clamp(Alpha, 0.0f, 1.0f) * 255.0f) & 0xFF;
  Blur->color = (a << 24) | 0x00FFFFFF;
  if (Blur->NeedsRefresh() && !Blur->IsCapturing() && Alpha > 0.0f) Capture();
}

void HOMRoomFxBlur::Render(const Vec2& offset, float zoom) {
  if (Blur && !Blur->IsCapturing() && !Blur->NeedsRefresh()) Blur->Render(offset, zoom);
}

// While the blur is capturing, stale, or below nearly full alpha, it does not fully cover the
// room, so the room beneath must still be drawn.
bool HOMRoomFxBlur::NeedsRoomDrawn() {
  if (Blur && (Blur->IsCapturing() || Blur->NeedsRefresh())) return true;
  return Alpha < 0.99f;
}

// ---- lighting

HOMRoomFxLighting::HOMRoomFxLighting(HOMRoom* room) : HOMRoomFx(room) {}
HOMRoomFxLighting::~HOMRoomFxLighting() = default;

// The light texture is sized to powers of two no smaller than the screen. Non-empty Params
// supplies both the sprite and the optional holder.
void HOMRoomFxLighting::Start() {
  Scene = std::make_unique<vfx::LightingScene>();
  Scene->Init(NextPowerOfTwo(ScreenMetrics.width), NextPowerOfTwo(ScreenMetrics.height), 16);
  std::string sprite;
  if (!Params.empty()) {
    Holder = FindLightHolder(Params, sprite);
  } else {
    VLOG(MSG_COMMENT, "No sprite specified for room lighting; defaulting to '"
                          << kDefaultLightSprite << "'!!");
    sprite = kDefaultLightSprite;
  }
  Light = Scene->AddLight(sprite, MousePosition(), 0xFFFFFFFF, true);
}

// Lights are rendered here and applied in Render, so Update must run before Render each frame.
void HOMRoomFxLighting::Update(float /*dt*/) {
  if (!Light) return;
  Light->position = MousePosition();
  Light->enabled = HolderIsHeld(Holder);
  if (Scene) Scene->RenderLights(Vec2(0.0f, 0.0f), 1.0f);
}

void HOMRoomFxLighting::Render(const Vec2& /*offset*/, float /*zoom*/) {
  if (Scene) Scene->Apply();
}

// ---- alpha grid

HOMRoomFxAlphaGrid::HOMRoomFxAlphaGrid(HOMRoom* room) : HOMRoomFx(room) {}
HOMRoomFxAlphaGrid::~HOMRoomFxAlphaGrid() = default;

// The radius is never below the grid's minimum.
void HOMRoomFxAlphaGrid::Start() {
  num::ParamSet params(Params);
  const std::string image = params.GetString("image", "ui_img/black_bg.png");
  Radius = std::max(params.GetFloat("rad", 0.2f), vfx::VFXAlphaGrid::kMinRadius);
  const float fallout = params.GetFloat("fallout", 0.0f);
  Columns = params.GetInt("width", 50);
  Rows = params.GetInt("height", 50);
  // A negative column count would wrap round to a huge grid.
  if (Columns < 1) Columns = 50;
  if (Rows < 1) Rows = 50;
  Grid = std::make_unique<vfx::VFXAlphaGrid>(this);
  Grid->SetGridSize(static_cast<uint32_t>(Columns), static_cast<uint32_t>(Rows));
  StartMouse = MousePosition();
  Light = Grid->AddZone(StartMouse, Radius, fallout);
  Picture.SetImage(image, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

// Nothing changes until the mouse leaves its position from Start. From then on the zone follows
// the mouse and the grid is redrawn every update.
void HOMRoomFxAlphaGrid::Update(float /*dt*/) {
  const Vec2 mouse = MousePosition();
  if (mouse.x == StartMouse.x && mouse.y == StartMouse.y) return;
  if (Light) Light->position = mouse;
  if (Grid) Grid->Invalidate();
}

// The grid always spans the whole screen and is refilled from the picture before each draw.
void HOMRoomFxAlphaGrid::Render(const Vec2& offset, float zoom) {
  if (!Grid) return;
  Grid->position = Vec2(0.0f, 0.0f);
  Grid->size = Vec2(1.0f, 1.0f);
  Grid->SetFromSprite(&Picture, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  Grid->Render(offset, zoom);
}

// ---- light scene

HOMRoomFxLightScene::HOMRoomFxLightScene(HOMRoom* room) : HOMRoomFx(room) {}
HOMRoomFxLightScene::~HOMRoomFxLightScene() = default;

// A factory that yields no scene finishes the effect at once; the sprite and holder logic matches
// the lighting effect.
void HOMRoomFxLightScene::Start() {
  Scene = vfx::VFXLightSceneFactory::Instance().Create(vfx::VFXLightSceneFactory::kPreferred);
  if (!Scene) {
    Finished = true;
    return;
  }
  Scene->Init(std::string());
  std::string sprite;
  if (!Params.empty()) {
    Holder = FindLightHolder(Params, sprite);
  } else {
    VLOG(MSG_COMMENT, "No sprite specified for room light scene; defaulting to '"
                          << kDefaultLightSprite << "'!!");
    sprite = kDefaultLightSprite;
  }
  Light = Scene->AddLight(sprite, MousePosition(), 0xFFFFFFFF);
}

void HOMRoomFxLightScene::Update(float dt) {
  if (!Light) return;
  Light->SetPosition(MousePosition());
  Light->SetEnabled(HolderIsHeld(Holder));
  if (Scene) Scene->Update(dt);
}

void HOMRoomFxLightScene::Render(const Vec2& offset, float zoom) {
  if (Scene) Scene->Render(offset, zoom);
}

// ---- page flip

PageFlipHandle::PageFlipHandle(HOMItem* item, const std::string& customData, float duration,
                               bool reverse)
    : book_(std::make_unique<vfx::VFXBook>()) {
  PageFlipItemPage page(item);
  book_->SetupFromObject(page);
  if (reverse) {
    book_->CaptureFront(page);
  } else {
    book_->CaptureBack(page);
  }
  item->SetCustomData(customData);
  if (reverse) {
    book_->CaptureBack(page);
  } else {
    book_->CaptureFront(page);
  }
  book_->StartTurn(duration, reverse);
}

PageFlipHandle::~PageFlipHandle() = default;

void PageFlipHandle::Update(float dt) {
  book_->Tick(dt);
}

void PageFlipHandle::Render(const Vec2& offset, float zoom) {
  book_->Render(offset, zoom);
}

bool PageFlipHandle::IsFinished() const {
  return !book_->IsTurning();
}

HOMRoomFxPageFlip::HOMRoomFxPageFlip(HOMRoom* room) : HOMRoomFx(room) {}
HOMRoomFxPageFlip::~HOMRoomFxPageFlip() = default;

void HOMRoomFxPageFlip::Start() {
  // Params holds the item name and its new custom data, split on any of , ; : |, as in
  // "door;open". The turn is forward and lasts one second.
  const std::vector<std::string> tokens = util::Tokenize(Params, ",;:|");
  if (tokens.size() >= 2 && Room) {
    HOMItem* item = Room->Items.FindByName(tokens[0]);
    if (item && !tokens[1].empty()) {
      Book = std::make_unique<PageFlipHandle>(item, tokens[1], 1.0f, false);
    }
  }
  Finished = !Book;
}

void HOMRoomFxPageFlip::Update(float dt) {
  if (!Book) return;
  Book->Update(dt);
  if (Book->IsFinished()) Finished = true;
}

void HOMRoomFxPageFlip::Render(const Vec2& offset, float zoom) {
  if (Book) Book->Render(offset, zoom);
}

// ---- snow

HOMRoomFxSnow::HOMRoomFxSnow(HOMRoom* room) : HOMRoomFx(room) {}
HOMRoomFxSnow::~HOMRoomFxSnow() = default;

// Params names a snow record; with no such record the effect finishes at once. Each sprite of the
// record becomes one layer.
void HOMRoomFxSnow::Start() {
  Record = SnowData::Instance().Find(Params);
  if (!Record) {
    Finished = true;
    return;
  }
  Snow = std::make_unique<vfx::VFXSnow>();
  Snow->SetWind(Record->WindDirection);
  Snow->flakesPerLayer = Record->Intensity;
  for (const std::string& sprite : Record->Sprites) Snow->AddLayer(sprite);
}

// Stops new flakes so the falling ones can clear. Finished follows once the snow reports it is
// done.
void HOMRoomFxSnow::Stop() {
  if (Snow) {
    Snow->emitting = false;
  } else {
    Finished = true;
  }
}

void HOMRoomFxSnow::Update(float dt) {
  if (!Snow) return;
  Snow->Update(dt);
  if (Snow->IsFinished()) Finished = true;
}

void HOMRoomFxSnow::Render(const Vec2& offset, float zoom) {
  if (Snow) Snow->Render(offset, zoom);
}

// ---- fade to story

HOMRoomFxFadeStory::HOMRoomFxFadeStory(HOMRoom* room) : HOMRoomFx(room) {}

// Unregisters only if Update registered the callback.
HOMRoomFxFadeStory::~HOMRoomFxFadeStory() {
  if (listening_) HOMPopupManager::Instance().closing.Unregister(this);
}

// Params needs a "scene" key; without Params or without a scene name the effect finishes at once.
// "action" is optional.
void HOMRoomFxFadeStory::Start() {
  Alpha = 0.0f;
  FadingIn = true;
  Overlay = nullptr;
  if (!Params.empty()) {
    num::ParamSet params(Params);
    Scene = params.GetString("scene", "");
    Action = params.GetString("action", "");
  } else {
    VLOG(MSG_WARNING, "Room effect 'fadestory' requires a valid parameters!!");
    Finished = true;
  }
  if (Scene.empty()) {
    VLOG(MSG_WARNING, "Room effect 'fadestory' requires a valid cutscene name!!");
    Finished = true;
  }
}

// The effect itself is passed as the user pointer. Closings of any other overlay are ignored;
// closing ours starts the fade out.
void HOMRoomFxFadeStory::OnOverlayClosed(HOMOverlay* overlay, void* user) {
  auto* fx = static_cast<HOMRoomFxFadeStory*>(user);
  if (!fx || !overlay || overlay != fx->Overlay) return;
  fx->Overlay = nullptr;
  fx->FadingIn = false;
}

// Fades in at Speed per second. On reaching 1 it builds the story overlay, or deletes it and fades
// out if setup fails. While the overlay is open neither branch runs, so alpha holds at 1. The fade
// out runs three times faster.
void HOMRoomFxFadeStory::Update(float dt) {
  if (FadingIn && !Overlay) {
    Alpha += dt * Speed;
    if (Alpha >= 1.0f) {
      auto* overlay = new HOMStoryOverlay(Room);
      if (Room) Room->ShowTooltip(std::string(), 0.1f, 9999);
      if (overlay->Setup(Scene, Action, std::string())) {
        Overlay = overlay;
        HOMPopupManager& popups = HOMPopupManager::Instance();
        popups.AddOverlay(overlay, true, std::string(), std::string(), std::string());
        popups.closing.Register(this, &HOMRoomFxFadeStory::OnOverlayClosed, this);
        listening_ = true;
      } else {
        delete overlay;
        FadingIn = false;
      }
    }
  } else if (!FadingIn) {
    Alpha -= dt * Speed * 3.0f;
    if (Alpha <= 0.0f) Finished = true;
  }
  Alpha = std::clamp(Alpha, 0.0f, 1.0f);
}

// Draws an untextured full-screen quad in black at the current alpha: 0.5 gives 127, so the colour
// is 0x7F000000.
void HOMRoomFxFadeStory::Render(const Vec2& /*offset*/, float /*zoom*/) {
  Graphics* g = Graphics::Instance();
  if (!g) return;
  const uint32_t a = static_cast<uint32_t>(static_cast<int32_t>(Alpha * 255.0f)) & 0xFF;
  ScreenVertex quad[6];
  BuildQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), a << 24,
            quad);
  g->SetTexture(0, nullptr);
  g->DrawArray(quad, 6, GPT_TRIANGLELIST);
}

}  // namespace hom
