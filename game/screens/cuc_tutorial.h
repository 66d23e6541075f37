// The game's fixed tutorial of fourteen steps: a speech bubble sliding in from the right,
// optionally a spotlight and a pointer on an item or a widget. The screens, minigames and
// popups decide when a step is due and show it; this object draws it, takes the click that
// dismisses it, re-arms dismissed steps and ends the tutorial once every step is done. All
// progress lives in game variables 2, 999 and 1000..1013.
#pragma once

#include <cstdint>
#include <memory>

#include "core/counter.h"
#include "core/math_vector.h"
#include "ui/mouse_device.h"

namespace hom {
class HOMEffect;
class HOMItem;
class HOMGameState;
}  // namespace hom
namespace ui {
class UIWidget;
}
namespace vfx {
class VFXLightScene;
class VFXLightObj;
}  // namespace vfx

// Step tests over the game variables.
bool IsTutorialStepDue(int step);
bool IsTutorialStepDueAfter(int step, int after);
bool IsTutorialStepPending(int step);
bool IsTutorialStepDone(int step);
// Every pending step becomes not yet.
void ResetPendingTutorialSteps();
// Forgets the state and the scheduled step when the tutorial exists (profile change).
void ResetTutorialDisplay();

class CucTutorial : public input::MouseListener {
 public:
  static constexpr int kStepCount = 14;
  static constexpr int kNoStep = 14;
  static constexpr float kRearmSeconds = 15.0f;
  static constexpr float kSlideIn = 0.5f;
  static constexpr float kSlideOut = 0.25f;
  static constexpr float kSpotlightFade = 0.33f;
  static constexpr const char* kPanelFile = "ui/tutorial.ui";
  static constexpr const char* kGlowImage = "decals/spr_hint_glow.png";
  static constexpr const char* kPointerEffect = "vfx_tutorial";

  // Built on first use.
  static CucTutorial& Instance();
  // The object when it exists.
  static CucTutorial* Existing();
  // Deletes the object (tests); the next Instance builds it again.
  static void ResetInstance();
  // The message key of a step ("UNDEFINED_TUTORIAL_MSG" outside 0..13).
  static const char* MessageKey(int step);

  CucTutorial();
  ~CucTutorial() override;

  void SetState(hom::HOMGameState* state);
  void OnStateLeave(hom::HOMGameState* state);
  void ShowStep(int step, float delay);
  void ShowStepAtItem(int step, hom::HOMItem* item, float delay);
  void ShowStepAtWidget(int step, ui::UIWidget* widget, float delay);
  // Marks the step done; with a tutorial the bubble and spotlight leave.
  static void CompleteStep(int step);
  static bool IsSuspended();
  void DismissPrompt();
  void Close();
  // Opens the start prompt while tutorials were never asked about.
  bool AskToStart();
  void ShowStartPrompt();
  void Update(float dt);
  // Above the game's panels: the veil and its pointer, then the bubble. While a popup the
  // player must answer stands (a summary, the pause menu), the veil is drawn under the panels
  // instead (RenderUnderPanels), so that the popup stays bright above it.
  void Render(const Vec2& position, float scale);
  void RenderUnderPanels(const Vec2& position, float scale);
  void OnButtonDown(const input::ButtonRecord& button, const Vec2& position) override;
  // Escape on the bubble on screen: answered as a click answers it; while the bubble slides
  // the key is spent on it. False without a bubble on screen.
  bool AnswerEscape();
  // Forgets the state and the schedule, restarts the re-arm timer.
  void ResetDisplay();

  hom::HOMGameState* GetState() const { return state_; }
  int GetScheduledStep() const { return scheduledStep_; }
  float GetScheduledDelay() const { return scheduledDelay_; }
  bool IsShowing() const { return showing_; }
  bool IsSpotlightOn() const { return spotlightOn_; }
  bool IsPanelShown() const;
  ui::UIWidget* GetPanel() const { return panel_; }
  ui::UIWidget* GetTextWidget() const { return text_; }
  const math::Counter& GetRearmTimer() const { return rearm_; }
  const math::Counter& GetSlideTimer() const { return slide_; }
  hom::HOMEffect* GetPointer() const { return pointer_; }

 private:
  void ShowNow(int step, hom::HOMItem* item, ui::UIWidget* widget);
  void Schedule(int step, hom::HOMItem* item, ui::UIWidget* widget, float delay);
  void ClearSchedule();
  void ShowBubble(int step);
  void PointAt(const Vec2& position, const Vec2& size, bool atItem);
  void SlideOut();
  void FadeSpotlight();
  void DropPointer();
  void ApplyView(float progress);
  void RenderVeil(const Vec2& position, float scale);
  static void OnYes(int32_t eventId, ui::UIWidget* widget);
  static void OnNo(int32_t eventId, ui::UIWidget* widget);

  hom::HOMGameState* state_ = nullptr;
  ui::UIWidget* panel_ = nullptr;  // owned, out of the UI manager's list
  ui::UIWidget* frame_ = nullptr;
  ui::UIWidget* text_ = nullptr;
  Vec2 framePos_{0.0f, 0.0f};
  Vec2 frameSize_{0.0f, 0.0f};
  Vec2 textPos_{0.0f, 0.0f};
  Vec2 textSize_{0.0f, 0.0f};
  Vec2 slideStart_{0.0f, 0.0f};
  Vec2 slideEnd_{0.0f, 0.0f};
  math::Counter slide_{kSlideIn, -1.0f};
  bool slidingOut_ = false;
  bool showing_ = false;
  bool wasShowing_ = false;
  std::unique_ptr<vfx::VFXLightScene> spotlight_;
  vfx::VFXLightObj* light_ = nullptr;  // the scene's
  hom::HOMEffect* pointer_ = nullptr;  // owned
  math::Counter spotTimer_{kSpotlightFade, -1.0f};
  Vec2 spotPos_{0.0f, 0.0f};
  bool spotlightOn_ = false;
  Vec2 viewStart_{0.0f, 0.0f};
  Vec2 viewEnd_{0.0f, 0.0f};
  float zoomStart_ = 1.0f;
  float zoomEnd_ = 1.0f;
  int scheduledStep_ = kNoStep;
  hom::HOMItem* scheduledItem_ = nullptr;
  ui::UIWidget* scheduledWidget_ = nullptr;
  bool scheduledHadWidget_ = false;
  float scheduledDelay_ = -1.0f;
  math::Counter rearm_{kRearmSeconds, -1.0f};
};
