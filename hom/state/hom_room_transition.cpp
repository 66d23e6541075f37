/*
 * Builds room-change transitions in linked pairs and plays them: an outgoing part that ends the
 * old room and an incoming part that brings in the new one. The factory looks up a creator by the
 * record's kind name, makes both parts from it, marks the incoming part reversed and links the two
 * parts to each other. Deleting the outgoing part calls the incoming part's OnFromCompleted, where
 * most kinds snapshot the scene into pooled render targets, play the record's sound and may enable
 * click speed-up. Each kind then draws its snapshots in RenderExtra from the base countdown's
 * progress, and releases its targets in its destructor at the latest.
 */
#include "hom/state/hom_room_transition.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "core/screen_metrics.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/transition_manager.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_effects.h"
#include "hom/room/hom_room.h"
#include "hom/state/hom_game_state.h"
#include "vfx/vert_grid.h"

namespace hom {

namespace {

// The crossfade's outgoing length; the incoming part's countdown switches to the 3-second fade-in
// once it has its snapshot.
constexpr float kCrossfadeOutTime = 0.1f;
constexpr float kCrossfadeInTime = 3.0f;
// Side of the square crossfade snapshot, fixed rather than taken from the screen; RenderExtra
// scales its quad so that one texel covers one pixel.
constexpr uint32_t kCrossfadeTargetSize = 1024;
// Cells per side of the swirl grid, and the value given to the grid's maxAngle.
constexpr int kRoomSwirlCells = 30;
constexpr float kRoomSwirlAngle = 540.0f;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

// Puts a 0-to-1 fraction into the top byte of an opaque-white colour. 1.0 gives 0xFFFFFFFF, and
// 0.5 gives 127, so 0x7FFFFFFF. The scaled value is truncated, not rounded, and only its low 8
// bits are kept.
uint32_t RoomTransitionWhite(float alpha) {
  const int a = static_cast<int>(alpha * 255.0f);
  return (static_cast<uint32_t>(a & 0xFF) << 24) | 0x00FFFFFFu;
}

// The screen's texture corner in a target of the screen's power-of-two size.
Vec2 ScreenCorner(const ImageCache* target) {
  // A missing or empty target falls back to the whole texture. Example: an 800x600 screen in a
  // 1024x1024 target gives (0.78125, 0.5859375), the UV at which the screen's pixels end.
  if (!target || target->width <= 0 || target->height <= 0) return Vec2(1.0f, 1.0f);
  return Vec2(static_cast<float>(ScreenMetrics.width) / static_cast<float>(target->width),
              static_cast<float>(ScreenMetrics.height) / static_cast<float>(target->height));
}

// Draws the target's texture on a quad from UV (0,0) to uv2, tinted by color, using the shared
// scratch vertex buffer. Nothing is drawn without a graphics instance or a target.
void DrawRoomTarget(ImageCache* target, const Vec2& position, const Vec2& size, const Vec2& uv2,
                    uint32_t color) {
  Graphics* g = Graphics::Instance();
  if (!g || !target) return;
  ScreenVertex* v = GetScratchVertices();
  const int n = BuildQuad(position, size, Vec2(0.0f, 0.0f), uv2, color, v);
  target->Bind(0);
  g->DrawArray(v, static_cast<uint32_t>(n), GPT_TRIANGLELIST);
}

// Rounds each screen side up to a power of two, so an 800x600 screen gets 1024x1024. This file's
// name, the tag and the line are passed through to the pool.
ImageCache* AcquireScreenTarget(const char* tag, int line) {
  return Graphics::AcquireRenderTarget(gameflow::NextPowerOfTwo(ScreenMetrics.width),
                                       gameflow::NextPowerOfTwo(ScreenMetrics.height), 32, __FILE__,
                                       tag, line);
}

// The creators are plain function templates, so each kind fits the factory's Creator pointer type;
// pan direction and sweep side are fixed as template arguments.
template <typename Kind>
GameTransitionRoom* MakeRoomTransition(const TransitionInfo* record, const std::string& room,
                                       HOMGameState* state) {
  return new Kind(record, room, state);
}

template <int DX, int DY>
GameTransitionRoom* MakeRoomPan(const TransitionInfo* record, const std::string& room,
                                HOMGameState* state) {
  return new GameTransitionPan(record, room, state,
                               Vec2(static_cast<float>(DX), static_cast<float>(DY)));
}

template <bool Left>
GameTransitionRoom* MakeRoomSweep(const TransitionInfo* record, const std::string& room,
                                  HOMGameState* state) {
  return new GameTransitionSweep(record, room, state, Left);
}

}  // namespace

// --- Base ------------------------------------------------------------------------------------

GameTransitionRoom::GameTransitionRoom(const TransitionInfo* record, const std::string& roomName,
                                       HOMGameState* state)
    : gameflow::GameTransition(record ? record->CustomTransitionName : std::string()),
      state_(state),
      roomName_(roomName),
      record_(record) {
  // Parts start disabled, so clicks are ignored. The factory may enable the outgoing part, and
  // only OnFromCompleted enables the incoming one. A record duration of zero or less keeps the
  // base class's countdown length.
  SetEnabled(false);
  if (record && record->Duration > 0.0f) main.duration = main.remaining = record->Duration;
}

GameTransitionRoom::~GameTransitionRoom() {
  // Only an outgoing part has inLink_. Its own link is cleared before the call, but the partner's
  // outLink_ still points here during OnFromCompleted, because the crossfade reads it as the sign
  // that a snapshot is due.
  if (inLink_) {
    GameTransitionRoom* incoming = inLink_;
    inLink_ = nullptr;
    incoming->OnFromCompleted();
    // Whatever the kind did, the partner must not reach back into this part.
    incoming->outLink_ = nullptr;
  }
  // An incoming part deleted first (a state left mid-change) leaves its partner unlinked.
  if (outLink_) outLink_->inLink_ = nullptr;
}

// A missing record yields -1, which keeps the part from ever being enabled by OnFromCompleted.
float GameTransitionRoom::GetSpeed() const {
  return record_ ? record_->SpeedUp : -1.0f;
}

// Drops the partner link and starts listening for a click when the record's SpeedUp is above 0.
void GameTransitionRoom::OnFromCompleted() {
  outLink_ = nullptr;
  if (GetSpeed() > 0.0f) SetEnabled(true);
}

void GameTransitionRoom::OnButtonDown(const input::ButtonRecord& /*button*/,
                                      const Vec2& /*position*/) {
  // Only one click counts, because the part disables itself after it. A SpeedUp of 1 or less uses
  // up the click without changing speed: 0.5 does nothing, while 3 sets speed to 3.
  if (!IsEnabled()) return;
  if (GetSpeed() > 1.0f) speed = GetSpeed();
  SetEnabled(false);
}

void GameTransitionRoom::EndNow() {
  main.remaining = -1.0f;
  hold.remaining = -1.0f;
}

HOMRoom* GameTransitionRoom::GetStateRoom() const {
  return state_ ? state_->GetRoom() : nullptr;
}

// Reuses the given target or takes one from the pool, and a failed acquire ends the part. Without
// a room, the target comes back neither cleared nor drawn.
ImageCache* GameTransitionRoom::CaptureRoom(ImageCache* target, const char* tag) {
  if (!target) {
    target = AcquireScreenTarget(tag, __LINE__);
    if (!target) {
      EndNow();
      return nullptr;
    }
  }
  HOMRoom* room = GetStateRoom();
  if (!room) return target;
  Vec2 offset(0.0f, 0.0f);
  float zoom = 1.0f;
  // state_ is non-null here, because GetStateRoom returned a room; the snapshot uses the state's
  // current position and scale.
  offset = state_->position;
  zoom = state_->scale;
  // Cleared before BeginRender, so if BeginRender fails the target is left opaque black.
  target->Clear(kOpaqueBlack);
  if (target->BeginRender()) {
    // CaptureAlpha is set only around this draw, so the room's ordinary drawing is not affected.
    room->CaptureAlpha = true;
    room->Draw(offset, zoom);
    room->CaptureAlpha = false;
    target->EndRender();
  }
  return target;
}

// --- Crossfade -------------------------------------------------------------------------------

GameTransitionCrossfade::GameTransitionCrossfade(const TransitionInfo* record,
                                                 const std::string& roomName, HOMGameState* state)
    : GameTransitionRoom(record, roomName, state) {
  // The record's duration is not used: the fade's length is its own.
  main.duration = main.remaining = kCrossfadeOutTime;
}

GameTransitionCrossfade::~GameTransitionCrossfade() {
  if (picture_) Graphics::ReleaseRenderTarget(picture_);
}

void GameTransitionCrossfade::OnFromCompleted() {
  // Runs once, on the incoming part while its outgoing link is still set; captured_ prevents a
  // second snapshot. The state is drawn into a 1024-square target, the optional sprite is loaded,
  // the sound plays and the countdown becomes the 3-second fade-in.
  if (outLink_ && !captured_) {
    picture_ =
        Graphics::AcquireRenderTarget(kCrossfadeTargetSize, kCrossfadeTargetSize, 32, __FILE__,
                                      "GameTransitionCrossfade::OnFromCompleted", __LINE__);
    // Without a target the part ends and the base step is skipped, so click speed-up stays off.
    if (!picture_) {
      EndNow();
      outLink_ = nullptr;
      return;
    }
    if (picture_->BeginRender()) {
      picture_->Clear(kOpaqueBlack);
      if (state_) state_->DrawWithFlags(false, false);
      picture_->EndRender();
    }
    if (record_ && !record_->IntermediateSprite.empty()) {
      sprite_ = std::make_unique<ui::UISprite>();
      sprite_->SetImage(record_->IntermediateSprite, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
      sprite_->size = Vec2(1.0f, 1.0f);
    }
    if (record_) audio::AudioManager::Instance().PlaySound(record_->Sound, false);
    main.duration = main.remaining = kCrossfadeInTime;
    captured_ = true;
  }
  GameTransitionRoom::OnFromCompleted();
}

void GameTransitionCrossfade::RenderExtra() {
  // Only the incoming part draws, and only after its snapshot. A zero screen size would divide by
  // zero below.
  if (!reversed || !captured_ || !picture_) return;
  if (ScreenMetrics.width == 0 || ScreenMetrics.height == 0) return;
  const float p = GetProgress();
  // One texel a pixel: the picture keeps the screen's pixels in its top-left corner.
  const Vec2 size(static_cast<float>(kCrossfadeTargetSize) / ScreenMetrics.width,
                  static_cast<float>(kCrossfadeTargetSize) / ScreenMetrics.height);
  // The picture's alpha follows p directly. Example: an 800x600 screen gives a quad size of (1.28,
  // about 1.707), so the picture's top-left 800x600 texels cover the screen.
  DrawRoomTarget(picture_, Vec2(0.0f, 0.0f), size, Vec2(1.0f, 1.0f), RoomTransitionWhite(p));
  if (sprite_) {
    // The sprite peaks half-way: p of 0.25 or 0.75 gives alpha 0.25, p of 0.5 gives 0.5, and it is
    // invisible at 0 and 1.
    sprite_->color = RoomTransitionWhite(0.5f - std::fabs(p - 0.5f));
    sprite_->Render();
  }
}

// --- Pan -------------------------------------------------------------------------------------

GameTransitionPan::GameTransitionPan(const TransitionInfo* record, const std::string& roomName,
                                     HOMGameState* state, const Vec2& direction)
    : GameTransitionRoom(record, roomName, state), direction_(direction) {}

GameTransitionPan::~GameTransitionPan() {
  if (oldPage_) Graphics::ReleaseRenderTarget(oldPage_);
  if (newPage_) Graphics::ReleaseRenderTarget(newPage_);
}

// The outgoing part ends on its first unfinished tick, so deleting it hands over to the incoming
// part at once. The incoming part takes its new-page target on its first tick and redraws the room
// into it on each later tick.
void GameTransitionPan::Tick(float dt) {
  GameTransition::Tick(dt);
  if (IsFinished()) return;
  if (!reversed) {
    EndNow();
    return;
  }
  if (!newPage_) {
    newPage_ = AcquireScreenTarget("GameTransitionPan::Tick", __LINE__);
    if (!newPage_) EndNow();
  } else {
    CaptureRoom(newPage_, "GameTransitionPan::Tick");
  }
}

void GameTransitionPan::OnFromCompleted() {
  // With a room, the room as it stands now becomes the old page and the sound plays. If the
  // capture fails the part has already ended, so the link is dropped and the base step skipped.
  if (GetStateRoom()) {
    oldPage_ = CaptureRoom(nullptr, "GameTransitionPan::OnFromCompleted");
    if (!oldPage_) {
      outLink_ = nullptr;
      return;
    }
    if (record_) HOMAudioManager::Instance().PlaySfx(record_->Sound, 1.0f);
  }
  // gap_ stays zero without an intermediate picture, so the two pages then touch.
  gap_ = Vec2(0.0f, 0.0f);
  if (record_ && !record_->IntermediateSprite.empty()) {
    sprite_.SetImage(record_->IntermediateSprite, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  }
  // The picture is scaled up to span the screen across the motion, and its extent along the motion
  // becomes the gap. Example: a horizontal pan with size (0.5, 0.8) is scaled by 1.25 to (0.625,
  // 1.0), giving a gap of (0.625, 0). Sizes of 0, or of 1 and more, are left as they are.
  if (sprite_.HasImage()) {
    Vec2& size = sprite_.size;
    if (direction_.x != 0.0f) {
      if (size.y > 0.0f && size.y < 1.0f) size = size * (1.0f / size.y);
      gap_ = Vec2(size.x, 0.0f);
    } else {
      if (size.x > 0.0f && size.x < 1.0f) size = size * (1.0f / size.x);
      gap_ = Vec2(0.0f, size.y);
    }
  }
  GameTransitionRoom::OnFromCompleted();
}

Vec2 GameTransitionPan::GetOldPagePos() const {
  // u is 1 minus progress, and the gap is signed to follow the motion: positive e components add
  // it, others subtract it. Example for pan_right with gap 0.625 and start_ at 0: u of 0 puts the
  // old page at 0, and u of 1 puts it at 1.625.
  const float u = 1.0f - GetProgress();
  const Vec2 e = direction_ - start_;
  const Vec2 g = (e.x > 0.0f || e.y > 0.0f) ? gap_ : gap_ * -1.0f;
  return start_ + (direction_ + g - start_) * u;
}

Vec2 GameTransitionPan::GetNewPagePos() const {
  // The new page trails the old page by e plus the signed gap. In the pan_right example it sits at
  // -1.625 when u is 0 and at 0 when u is 1.
  const Vec2 e = direction_ - start_;
  const Vec2 g = (e.x > 0.0f || e.y > 0.0f) ? gap_ : gap_ * -1.0f;
  return GetOldPagePos() - e - g;
}

void GameTransitionPan::RenderExtra() {
  // The drawing order is old page, picture, new page, so the new page lies on top wherever they
  // overlap.
  if (!oldPage_) return;
  const Vec2 p = GetOldPagePos();
  const Vec2 e = direction_ - start_;
  DrawRoomTarget(oldPage_, p, Vec2(1.0f, 1.0f), ScreenCorner(oldPage_), 0xFFFFFFFF);
  if (sprite_.HasImage()) {
    // The picture fills the gap between the pages: after the old page when the rooms move
    // left or up, before it when they move right or down (at P - E it would lie under the new
    // page, leaving the gap black).
    sprite_.position = (e.x > 0.0f || e.y > 0.0f) ? p - gap_ : p - e;
    sprite_.Render();
  }
  if (newPage_) {
    DrawRoomTarget(newPage_, GetNewPagePos(), Vec2(1.0f, 1.0f), ScreenCorner(newPage_), 0xFFFFFFFF);
  }
}

// --- Sweep -----------------------------------------------------------------------------------

GameTransitionSweep::GameTransitionSweep(const TransitionInfo* record, const std::string& roomName,
                                         HOMGameState* state, bool sweepLeft)
    : GameTransitionRoom(record, roomName, state), sweepLeft_(sweepLeft) {}

GameTransitionSweep::~GameTransitionSweep() {
  if (picture_) Graphics::ReleaseRenderTarget(picture_);
}

// As with the pan, the outgoing part ends on its first unfinished tick; the incoming part only
// runs its countdown.
void GameTransitionSweep::Tick(float dt) {
  GameTransition::Tick(dt);
  if (IsFinished()) return;
  if (!reversed) EndNow();
}

void GameTransitionSweep::OnFromCompleted() {
  // The current room becomes the picture that is swept away. If the capture fails the part has
  // already ended, so the link is dropped and the base step skipped.
  if (GetStateRoom()) {
    picture_ = CaptureRoom(nullptr, "GameTransitionSweep::OnFromCompleted");
    if (!picture_) {
      outLink_ = nullptr;
      return;
    }
    if (record_) HOMAudioManager::Instance().PlaySfx(record_->Sound, 1.0f);
  }
  GameTransitionRoom::OnFromCompleted();
}

void GameTransitionSweep::RenderExtra() {
  Graphics* g = Graphics::Instance();
  if (!picture_ || !g) return;
  // Two quads meet at a split of s times the screen width and share a middle column whose alpha is
  // the progress; alpha is interpolated across each quad. Example: sweeping left at progress 0.25
  // on an 800-wide screen gives s 0.25 and a split at x 200. Alpha then runs from 1 to 0.25 on the
  // left quad and from 0.25 to 0 on the right.
  const float q = 1.0f - GetProgress();
  const float s = sweepLeft_ ? 1.0f - q : q;
  const Vec2 uv = ScreenCorner(picture_);
  const int32_t w = static_cast<int32_t>(ScreenMetrics.width);
  const int32_t h = static_cast<int32_t>(ScreenMetrics.height);
  const int32_t xs[3] = {0, static_cast<int32_t>(static_cast<float>(w) * s), w};
  const float us[3] = {0.0f, uv.x * s, uv.x};
  const float alphas[3] = {sweepLeft_ ? 1.0f : 0.0f, 1.0f - q, sweepLeft_ ? 0.0f : 1.0f};
  ScreenVertex* v = GetScratchVertices();
  // Vertices 0 to 2 form the top row, at y 0 and V 0; vertices 3 to 5 form the bottom row, at y h
  // and V uv.y.
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      SetPretransformedVertex(&v[row * 3 + column], RoomTransitionWhite(alphas[column]), xs[column],
                              row == 0 ? 0 : h, us[column], row == 0 ? 0.0f : uv.y);
    }
  }
  // Triangles 0-1-4 and 0-4-3 fill the left quad; 1-2-5 and 1-5-4 fill the right one.
  static const uint16_t kSweepIndices[12] = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
  picture_->Bind(0);
  g->DrawIndexedArray(v, 6, kSweepIndices, 12, GPT_TRIANGLELIST);
}

// --- Swirl -----------------------------------------------------------------------------------

GameTransitionRoomSwirl::GameTransitionRoomSwirl(const TransitionInfo* record,
                                                 const std::string& roomName, HOMGameState* state)
    : GameTransitionRoom(record, roomName, state) {}

GameTransitionRoomSwirl::~GameTransitionRoomSwirl() {
  ReleasePicture();
  grid_.reset();
}

// Nulls the pointer, so the later call from the destructor after Tick's call does nothing.
void GameTransitionRoomSwirl::ReleasePicture() {
  if (!picture_) return;
  Graphics::ReleaseRenderTarget(picture_);
  picture_ = nullptr;
}

void GameTransitionRoomSwirl::Tick(float dt) {
  // Set-up happens on the first tick with a positive dt. The grid's countdown matches the part's
  // duration when that is positive, and the grid copies the part's reversed flag. The state is
  // then drawn once into a screen-sized target.
  if (!grid_ && dt > 0.0f) {
    grid_ = std::make_unique<vfx::VFXSwirlGrid>(nullptr);
    grid_->SetGridSize(kRoomSwirlCells, kRoomSwirlCells);
    grid_->maxAngle = kRoomSwirlAngle;
    if (main.duration > 0.0f) grid_->countdown = math::Counter(main.duration, main.duration);
    grid_->reversed = reversed;
    grid_->Update(0.0f);
    picture_ = AcquireScreenTarget("GameTransitionRoomSwirl::Tick", __LINE__);
    // On failure the grid is kept, but RenderExtra needs both grid and picture, so nothing is
    // drawn while the part ends.
    if (!picture_) {
      EndNow();
      return;
    }
    picture_->Clear(kOpaqueBlack);
    if (picture_->BeginRender()) {
      if (reversed && state_) state_->Update(0.0f);
      if (state_) state_->DrawWithFlags(false, false);
      picture_->EndRender();
    }
  }
  // The grid runs on every tick, and its RGB tint is 1 minus progress, e.g. 0.25 at progress 0.75.
  if (grid_) {
    grid_->Update(dt);
    const float c = 1.0f - GetProgress();
    grid_->color[0] = grid_->color[1] = grid_->color[2] = c;
  }
  GameTransition::Tick(dt);
  // The target goes back to the pool as soon as the countdown finishes, not at deletion.
  if (IsFinished()) ReleasePicture();
}

void GameTransitionRoomSwirl::OnFromCompleted() {
  // The swirl takes no snapshot here; its picture is drawn on its first tick.
  if (record_) HOMAudioManager::Instance().PlaySfx(record_->Sound, 1.0f);
  GameTransitionRoom::OnFromCompleted();
}

void GameTransitionRoomSwirl::RenderExtra() {
  if (!picture_ || !grid_) return;
  // The picture is mapped up to the UV corner of the screen's pixels, then the grid is rendered at
  // the origin with scale 1.
  grid_->Draw(picture_, Vec2(0.0f, 0.0f), ScreenCorner(picture_));
  grid_->Render(Vec2(0.0f, 0.0f), 1.0f);
}

// --- Registry --------------------------------------------------------------------------------

HOMRoomTransitionFactory& HOMRoomTransitionFactory::Instance() {
  // A function-local static built on first use; its constructor registers the built-in kinds.
  static HOMRoomTransitionFactory factory;
  return factory;
}

HOMRoomTransitionFactory::HOMRoomTransitionFactory() {
  RegisterBuiltIns();
}

void HOMRoomTransitionFactory::RegisterBuiltIns() {
  Register("crossfade", &MakeRoomTransition<GameTransitionCrossfade>);
  Register("pan_left", &MakeRoomPan<-1, 0>);
  Register("pan_right", &MakeRoomPan<1, 0>);
  Register("pan_up", &MakeRoomPan<0, -1>);
  Register("pan_down", &MakeRoomPan<0, 1>);
  Register("sweep_left", &MakeRoomSweep<true>);
  Register("sweep_right", &MakeRoomSweep<false>);
  Register("swirl", &MakeRoomTransition<GameTransitionRoomSwirl>);
}

void HOMRoomTransitionFactory::Register(const std::string& name, Creator create) {
  // A name already present keeps its first creator, and later calls for it are ignored.
  if (kinds_.Contains(name)) return;
  auto entry = std::make_unique<Entry>();
  entry->name = name;
  entry->create = create;
  kinds_.Add(name, std::move(entry));
}

bool HOMRoomTransitionFactory::Create(const TransitionInfo* record, const std::string& leavingName,
                                      const std::string& enteringName, HOMGameState* state,
                                      gameflow::GameTransition** out,
                                      gameflow::GameTransition** in) {
  // Both parts come from the same creator, with the leaving and entering room names, and they
  // share the record and the state.
  if (!record || !out || !in) return false;
  const Entry* entry = Find(record->CustomTransitionName);
  if (!entry || !entry->create) return false;
  GameTransitionRoom* outgoing = entry->create(record, leavingName, state);
  GameTransitionRoom* incoming = entry->create(record, enteringName, state);
  gameflow::TransitionManager* manager = &gameflow::GameFlowManager::Instance().GetTransitions();
  // The outgoing part runs forward and may take clicks at once. The incoming part runs reversed
  // and stays disabled until its partner's deletion calls OnFromCompleted.
  outgoing->owner = manager;
  outgoing->reversed = false;
  outgoing->color = gameflow::TransitionColor{0, 0, 0};
  outgoing->SetEnabled(outgoing->GetSpeed() > 0.0f);
  incoming->owner = manager;
  incoming->reversed = true;
  incoming->color = gameflow::TransitionColor{0, 0, 0};
  // The outgoing part's inLink_ is what its destructor uses to start the incoming part.
  incoming->SetOutLink(outgoing);
  outgoing->SetInLink(incoming);
  *out = outgoing;
  *in = incoming;
  return true;
}

void HOMRoomTransitionFactory::Reset() {
  // Kinds registered after start-up are dropped; only the built-ins come back.
  kinds_.Clear();
  RegisterBuiltIns();
}

}  // namespace hom
