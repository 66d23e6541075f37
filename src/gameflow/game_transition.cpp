/*
 * Draws the overlays that cover the change from one game state to the next. The base class counts
 * down two timers, main and then hold, scaled by speed, and runs its console command and callback
 * on the tick that ends hold. The cell kinds split the screen into a kColumns by kRows grid and
 * draw one quad per covered cell, each kind deciding coverage from main's progress. Roll, iris and
 * fades draw solid shapes, and reversed flips their coverage. The swirl captures the current state
 * into a render target on its first tick with a positive dt, bends it through a swirl grid, and
 * releases the target once finished.
 */
#include "gameflow/game_transition.h"

#include <cmath>

#include "core/screen_metrics.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_state.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "ui/console.h"
#include "vfx/vert_grid.h"

namespace gameflow {

namespace {


// The grid kinds restart the shared array before it overflows.
constexpr uint32_t kTransitionCellFlushAt = 19994;
// The at lambda halves the radius, so 1.7 reaches 0.85 from the centre. That is past the screen
// corners at about 0.71, so a fully closed iris covers the whole screen.
constexpr float kIrisOuterRadius = 1.7f;
constexpr float kIrisSegmentAngle = 0.20258064f;  // 6.28 / 31: the last segment overlaps
constexpr int kSwirlGridCells = 30;
constexpr float kSwirlAngle = 540.0f;

// Only alpha's low byte is kept, so 300 becomes 44 (0x2C).
uint32_t TransitionARGB(const TransitionColor& c, uint32_t alpha) {
  return (alpha & 0xFF) << 24 | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

// One quad in the colour, no texture.
void DrawTransitionQuad(const Vec2& position, const Vec2& size, uint32_t color) {
  Graphics* g = Graphics::Instance();
  if (!g) return;
  ScreenVertex* v = GetScratchVertices();
  int n = BuildQuad(position, size, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), color, v);
  g->SetTexture(0, nullptr);
  g->DrawArray(v, static_cast<uint32_t>(n), GPT_TRIANGLELIST);
}

}  // namespace

// --- Base ------------------------------------------------------------------------------------

GameTransition::GameTransition(const std::string& requestedName) : name(requestedName) {}

GameTransition::~GameTransition() = default;

void GameTransition::Render() {}

void GameTransition::RenderExtra() {}

void GameTransition::Tick(float dt) {
  // Returning once hold is negative makes the command and callback fire only on the tick that ends
  // hold. Hold does not advance until main has run out.
  if (hold.remaining < 0.0f) return;
  main.Advance(dt * speed);
  if (main.remaining >= 0.0f) return;
  // The frame that ends main already counts towards hold.
  hold.Advance(dt * speed);
  if (hold.remaining >= 0.0f) return;
  if (!command.empty()) console::Console::Instance().Execute(command);
  if (callback.IsBound()) callback(this);
}

bool GameTransition::KeepsStateUpdating() const {
  return true;
}

bool GameTransition::IsOverlay() const {
  return true;
}

float GameTransition::GetSpeed() const {
  return -1.0f;
}

float GameTransition::GetProgress() const {
  float p = main.GetProgress();
  // A reversed transition counts down from 1 to 0, so the shape uncovers instead of covering.
  return reversed ? 1.0f - p : p;
}

bool GameTransition::IsFinished() const {
  // Both timers must be negative: running out main alone still leaves the hold period.
  return main.remaining < 0.0f && hold.remaining < 0.0f;
}

// --- Cells -----------------------------------------------------------------------------------

void GameTransitionCells::Render() {
  Graphics* g = Graphics::Instance();
  if (!g) return;
  g->SetTexture(0, nullptr);
  ScreenVertex* v = GetScratchVertices();
  // One pixel larger than a cell, so neighbours leave no gaps.
  const Vec2 size(1.0f / kColumns + ScreenMetrics.invWidth, 1.0f / kRows + ScreenMetrics.invHeight);
  const uint32_t color = TransitionARGB(this->color, 255);
  uint32_t n = 0;
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      if (!IsCellCovered(x, y)) continue;
      const Vec2 at(static_cast<float>(x) / kColumns, static_cast<float>(y) / kRows);
      n += static_cast<uint32_t>(
          BuildQuad(at, size, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), color, v + n));
      // The check runs after each quad, so a batch can pass the threshold by up to one quad's
      // vertices before it is drawn and the count restarts at 0.
      if (n >= kTransitionCellFlushAt) {
        g->DrawArray(v, n, GPT_TRIANGLELIST);
        n = 0;
      }
    }
  }
  if (n > 0) g->DrawArray(v, n, GPT_TRIANGLELIST);
}

bool GameTransitionXWipe::IsCellCovered(int column, int row) const {
  const float p = main.GetProgress();
  // Rows go in bands of four, and even bands measure from the right edge. With progress 0.5 and
  // not reversed, rows 0 to 3 cover the right half while rows 4 to 7 cover the left half.
  const int band = row / 4;
  const float x = static_cast<float>(band % 2 == 0 ? kColumns - column : column);
  return reversed ? x >= p * kColumns : x <= p * kColumns;
}

bool GameTransitionCircle::IsCellCovered(int column, int row) const {
  const float p = main.GetProgress();
  const float dx = static_cast<float>(column - kColumns / 2);
  const float dy = static_cast<float>(row - kRows / 2);
  const float d = std::sqrt(dx * dx + dy * dy);
  // At progress 1 the radius is about 36 cells from the centre cell.
  const float r = p * std::sqrt(1300.0f);
  return reversed ? d >= r : d <= r;
}

bool GameTransitionGrid::IsCellCovered(int column, int row) const {
  // The cut is truncated to an integer. At progress 0.1, k is 10, so cells with column plus row up
  // to 10 form a covered diagonal corner.
  const int k = static_cast<int>(main.GetProgress() * 100.0f);
  return reversed ? column + row >= k : column + row <= k;
}

// --- Roll, iris, fades -----------------------------------------------------------------------

void GameTransitionRoll::Render() {
  const float p = main.GetProgress();
  const uint32_t c = TransitionARGB(color, 255);
  if (reversed) {
    // The quad starts at p and is a full screen wide, so it covers everything right of p.
    DrawTransitionQuad(Vec2(p, 0.0f), Vec2(1.0f, 1.0f), c);
  } else {
    DrawTransitionQuad(Vec2(0.0f, 0.0f), Vec2(p, 1.0f), c);
  }
}

void GameTransitionIris::Render() {
  Graphics* g = Graphics::Instance();
  if (!g) return;
  // GetProgress already includes reversal. The hole shrinks from 1.7 to 0 as the iris closes.
  const float inner = (1.0f - GetProgress()) * kIrisOuterRadius;
  const uint32_t c = TransitionARGB(color, 255);
  const uint32_t colors[4] = {c, c, c, c};
  auto at = [](float angle, float radius) {
    return Vec2(0.5f + std::cos(angle) * radius * 0.5f, 0.5f + std::sin(angle) * radius * 0.5f);
  };
  ScreenVertex* v = GetScratchVertices();
  uint32_t n = 0;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = static_cast<float>(i) * kIrisSegmentAngle;
    const float a1 = static_cast<float>(i + 1) * kIrisSegmentAngle;
    const Vec2 corners[4] = {at(a0, inner), at(a0, kIrisOuterRadius), at(a1, inner),
                             at(a1, kIrisOuterRadius)};
    n += static_cast<uint32_t>(BuildCornerQuad(v + n, nullptr, corners, colors));
  }
  g->SetTexture(0, nullptr);
  g->DrawArray(v, n, GPT_TRIANGLELIST);
}

void GameTransitionFade::Render() {
  // Truncation gives progress 0.5 an alpha of 127.
  const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(GetProgress() * 255.0f));
  DrawTransitionQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), TransitionARGB(color, alpha));
}

GameTransitionFadeWhite::GameTransitionFadeWhite(const std::string& requestedName)
    : GameTransitionFade(requestedName) {
  // Setting remaining along with duration makes the fade start at progress 0.
  main.duration = main.remaining = 0.3f;
}

// --- Swirl -----------------------------------------------------------------------------------

GameTransitionSwirl::GameTransitionSwirl(const std::string& requestedName, bool all)
    : GameTransition(requestedName), all_(all) {}

GameTransitionSwirl::~GameTransitionSwirl() {
  ReleasePicture();
}

bool GameTransitionSwirl::KeepsStateUpdating() const {
  return false;
}

bool GameTransitionSwirl::IsOverlay() const {
  return false;
}

float GameTransitionSwirl::GetSpeed() const {
  return 2.0f;
}

void GameTransitionSwirl::InitTexture() {
  grid_ = std::make_unique<vfx::VFXSwirlGrid>(nullptr);
  grid_->SetGridSize(kSwirlGridCells, kSwirlGridCells);
  grid_->maxAngle = kSwirlAngle;
  // Without a positive duration, the grid keeps its own countdown.
  if (main.duration > 0.0f) grid_->countdown = math::Counter(main.duration, main.duration);
  grid_->reversed = reversed;
  // A zero-length update sets the grid's starting shape before anything is drawn.
  grid_->Update(0.0f);

  GameState* state = GameFlowManager::Instance().GetCurrentState();
  if (!state) return;
  picture_ = Graphics::AcquireRenderTarget(NextPowerOfTwo(ScreenMetrics.width),
                                           NextPowerOfTwo(ScreenMetrics.height), 32, __FILE__,
                                           "GameTransitionSwirl::InitTexture", __LINE__);
  if (!picture_) {
    // Nothing to swirl: the transition ends at once, without its command or callback.
    main.remaining = -1.0f;
    hold.remaining = -1.0f;
    return;
  }
  picture_->Clear(0xFF000000);
  // If rendering cannot begin, the picture stays cleared to black and is still swirled.
  if (!picture_->BeginRender()) return;
  // A reversed swirl first updates the state once with zero dt, so the capture shows it after that
  // update.
  if (reversed) state->Update(0.0f);
  state->DrawWithFlags(all_, all_);
  picture_->EndRender();
}

void GameTransitionSwirl::Tick(float dt) {
  // Only a positive dt triggers the capture, so zero-length ticks never allocate the target.
  if (dt > 0.0f && !grid_) InitTexture();
  if (grid_) {
    grid_->Update(dt);
    // The grid's colour runs from 1 down to 0, darkening the picture as progress rises.
    const float c = 1.0f - GetProgress();
    grid_->color[0] = grid_->color[1] = grid_->color[2] = c;
  }
  GameTransition::Tick(dt);
  // Once finished, the target is freed and Render falls back to the black quad alone.
  if (IsFinished()) ReleasePicture();
}

void GameTransitionSwirl::Render() {
  // The black quad fills whatever the bent grid leaves uncovered.
  DrawTransitionQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), 0xFF000000);
  if (!picture_ || !grid_ || picture_->width <= 0 || picture_->height <= 0) return;
  // The screen fills only part of the power-of-two target. An 800-wide screen in a 1024-wide
  // target gives u 0.78125.
  const Vec2 uv2(static_cast<float>(ScreenMetrics.width) / static_cast<float>(picture_->width),
                 static_cast<float>(ScreenMetrics.height) / static_cast<float>(picture_->height));
  grid_->Draw(picture_, Vec2(0.0f, 0.0f), uv2);
  grid_->Render(Vec2(0.0f, 0.0f), 1.0f);
}

void GameTransitionSwirl::ReleasePicture() {
  if (!picture_) return;
  Graphics::ReleaseRenderTarget(picture_);
  picture_ = nullptr;
}

uint32_t NextPowerOfTwo(uint32_t value) {
  // The search starts at 2, so 0 and 1 give 2 and 600 gives 1024. Anything above 2^31 returns 0.
  for (uint64_t p = 2; p <= (uint64_t{1} << 31); p <<= 1) {
    if (p >= value) return static_cast<uint32_t>(p);
  }
  return 0;
}

}  // namespace gameflow
