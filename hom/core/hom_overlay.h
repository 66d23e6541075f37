// Layers the popup manager lists over a framework game state (minigames, stories, dialogs,
// tutorials): a name and a type, an opening and closing transition animation, a state
// animation drawn behind the content, flags telling the manager how the layer behaves, and
// input and drawing hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"

namespace background {
class BGScene;
}
namespace input {
struct KeyRecord;
}
namespace ui {
class UIWidget;
}

namespace hom {

class HOMOverlay;
class HOMRoom;

// A transition animation of an overlay, made by name.
class HOMOverlayAnim {
 public:
  virtual ~HOMOverlayAnim() = default;
  virtual void Start() = 0;
  virtual void Update(float dt) = 0;
  virtual float GetRemaining() const = 0;
  // While true the animation draws the overlay in its place (DrawOverlay) instead of the
  // overlay drawing itself.
  virtual bool IsDrawnInPlace() const { return false; }
  virtual void DrawOverlay(const Vec2& /*scroll*/, float /*zoom*/) {}
  bool finishNow = false;
};

// A state animation drawn behind an overlay's content, made by name.
class HOMBackgroundFx {
 public:
  virtual ~HOMBackgroundFx() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Update(float dt) = 0;
  virtual bool IsFinished() const = 0;
  virtual bool LetsBelowShow() const = 0;
  virtual bool DrawsInTransition() const = 0;
  virtual void Render(const Vec2& scroll, float zoom) = 0;
};

// The factories hand the requests to the content's kinds (HOMContent); none without it.
class HOMOverlayAnimFactory {
 public:
  static HOMOverlayAnimFactory& Instance();
  std::unique_ptr<HOMOverlayAnim> Create(const std::string& name, HOMOverlay* overlay);
};

class HOMBackgroundFxFactory {
 public:
  static HOMBackgroundFxFactory& Instance();
  std::unique_ptr<HOMBackgroundFx> Create(const std::string& name, HOMOverlay* overlay);
};

class HOMOverlay {
 public:
  enum Type : int32_t { kUnknown = 0, kMinigame = 1, kDialog = 2, kStory = 3, kTutorial = 4 };

  HOMOverlay(const std::string& name, ui::UIWidget* panel);
  virtual ~HOMOverlay();
  HOMOverlay(const HOMOverlay&) = delete;
  HOMOverlay& operator=(const HOMOverlay&) = delete;

  virtual bool CoversBelow();
  virtual bool ShowsBelow();
  virtual bool ReplacesAll();
  virtual bool ReplacesSameType();
  virtual bool PausesPlay();
  virtual bool LetsBelowRun();
  // Whether the overlay is played inside that room itself (a search in the level's room).
  virtual bool PlaysInRoom(const HOMRoom* room);
  virtual bool CanDelete();
  virtual bool ReservedFlag();
  virtual background::BGScene* GetInputReceiver();
  virtual void Open(const std::string& openTransition, const std::string& stateAnimation);
  virtual void Close(const std::string& closeTransition);
  virtual void CloseNow();
  virtual void UpdateAnims(float dt);
  virtual void Render(const Vec2& scroll, float zoom) = 0;
  virtual void RenderBackground(const Vec2& scroll, float zoom);
  virtual void RenderTop(const Vec2& scroll, float zoom);
  virtual void RenderDebug(const Vec2& scroll, float zoom);
  virtual bool OnKey(const input::KeyRecord& key);
  virtual bool OnMouseUp(const Vec2& mouse, bool notLeft);
  virtual bool OnMouseUpOverUI(const Vec2& mouse, bool notLeft);
  virtual bool OnMouseMove(const Vec2& from, const Vec2& to);
  virtual bool OnHint(int32_t mode);
  virtual bool OnSparkle();
  virtual void FinishTransition();
  virtual void DebugDump();
  // A key held this frame: an overlay whose room has an editor open passes it there.
  virtual bool OnKeyHeld(const input::KeyRecord& /*key*/) { return false; }

  void StartTransitionAnim(const std::string& name);
  std::string GetName() const { return name; }
  static const char* TypeName(int32_t type);

  std::string name;
  int32_t type = kUnknown;
  ui::UIWidget* panel = nullptr;  // not owned
  std::unique_ptr<HOMOverlayAnim> transitionAnim;
  std::unique_ptr<HOMBackgroundFx> stateAnim;
  Vec2 position{0.0f, 0.0f};
  Vec2 scale{1.0f, 1.0f};
  bool opened = false;
  bool inTransition = false;
  bool done = false;
  bool closed = false;
  // Close ran while an animation still played: the last one to end closes the overlay.
  bool closing = false;
  bool visible = true;
};

}  // namespace hom
