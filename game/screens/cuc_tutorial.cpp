#include "game/screens/cuc_tutorial.h"

#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "core/file_system.h"
#include "core/log.h"
#include "game/screens/cuc_game_state.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/state/hom_game_state.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"
#include "vfx/light_scene.h"

namespace {

constexpr float kScreenWidth = 1.0f;
constexpr float kDarkness = 0.75f;
constexpr float kPointZoom = 1.1f;

const char* const kMessages[CucTutorial::kStepCount] = {
    "diag_Tutorial001",       "diag_Tutorial002",           "diag_Tutorial003",
    "diag_Tutorial005b",      "diag_Tutorial006",           "diag_Tutorial_Hint001",
    "diag_Tutorial_Hint002",  "diag_Tutorial_Inventory001", "diag_Tutorial_Inventory002",
    "diag_Tutorial_Hint003",  "diag_Tutorial_GreenItem001", "diag_Tutorial_RedItem001",
    "diag_Tutorial_Shop001",  "diag_Tutorial_Pet001"};

CucTutorial* g_tutorial = nullptr;

std::unique_ptr<CucTutorial>& TutorialSlot() {
  static std::unique_ptr<CucTutorial> slot;
  return slot;
}

// A popup panel stands over the screen: what it says is for the player to read and answer.
bool PopupPanelShown() {
  const gameflow::UIPopup* top = gameflow::UIPopupManager::Instance().GetTopPopup();
  return top && top->IsVisible();
}

bool ValidStep(int step) {
  return step >= 0 && step < CucTutorial::kStepCount;
}

int32_t StepState(int step) {
  return ValidStep(step) ? GetGameVariable(kVarTutorialStepFirst + step) : 0;
}

// Keeps the scheduled widget's pointer honest: the UI manager clears it when the widget goes.
CucWidgetWatch& ScheduleWatch() {
  // Never destroyed: the tutorial object may outlive it at exit and still unwatch its slot.
  static CucWidgetWatch* watch = new CucWidgetWatch();
  return *watch;
}

}  // namespace

bool IsTutorialStepDue(int step) {
  return IsTutorialOn() && ValidStep(step) && StepState(step) < 1;
}

bool IsTutorialStepDueAfter(int step, int after) {
  return IsTutorialOn() && ValidStep(step) && ValidStep(after) && StepState(after) >= 2 &&
         StepState(step) < 1;
}

bool IsTutorialStepPending(int step) {
  return IsTutorialOn() && ValidStep(step) && StepState(step) == 1;
}

bool IsTutorialStepDone(int step) {
  return ValidStep(step) && StepState(step) == 2;
}

void ResetPendingTutorialSteps() {
  for (int step = 0; step < CucTutorial::kStepCount; ++step) {
    if (StepState(step) == 1) SetGameVariable(kVarTutorialStepFirst + step, 0);
  }
}

void ResetTutorialDisplay() {
  if (g_tutorial) g_tutorial->ResetDisplay();
}

// --- CucTutorial --------------------------------------------------------------------------------

CucTutorial& CucTutorial::Instance() {
  std::unique_ptr<CucTutorial>& slot = TutorialSlot();
  if (!slot) slot = std::make_unique<CucTutorial>();
  return *slot;
}

CucTutorial* CucTutorial::Existing() {
  return g_tutorial;
}

void CucTutorial::ResetInstance() {
  TutorialSlot().reset();
}

const char* CucTutorial::MessageKey(int step) {
  return ValidStep(step) ? kMessages[step] : "UNDEFINED_TUTORIAL_MSG";
}

CucTutorial::CucTutorial() {
  ui::UIManager& manager = ui::UIManager::Instance();
  vfs::FileData file;
  if (vfs::FileSystem::Instance().Open(kPanelFile, file)) {
    // The bubble is drawn by the tutorial itself, so the panel leaves the manager's list.
    panel_ = manager.LoadPanel(file);
    if (panel_) manager.RemovePanel(panel_, false);
  }
  if (panel_) {
    frame_ = panel_->FindByName("main_panel");
    text_ = panel_->FindByName("TextBubble");
  }
  if (frame_ && text_) {
    framePos_ = frame_->position;
    frameSize_ = frame_->size;
    textPos_ = text_->position;
    textSize_ = text_->size;
    frame_->SetScreenPos(framePos_ + Vec2(kScreenWidth, 0.0f));
  } else {
    frame_ = text_ = nullptr;
  }
  if (panel_) panel_->SetVisible(false);
  spotlight_ = vfx::VFXLightSceneFactory::Instance().Create(vfx::VFXLightSceneFactory::kPreferred);
  if (spotlight_) {
    spotlight_->Init(std::string());
    light_ = spotlight_->AddLight(kGlowImage, spotPos_, 0xffffffffu);
    spotlight_->darkness = 0.0f;
  }
  ScheduleWatch().Listen();
  ScheduleWatch().Watch(&scheduledWidget_);
  SetEnabled(false);
  g_tutorial = this;
}

CucTutorial::~CucTutorial() {
  ScheduleWatch().Unwatch(&scheduledWidget_);
  DropPointer();
  delete panel_;
  panel_ = nullptr;
  if (g_tutorial == this) g_tutorial = nullptr;
}

bool CucTutorial::IsPanelShown() const {
  return panel_ && panel_->Visible;
}

void CucTutorial::SetState(hom::HOMGameState* state) {
  state_ = state;
}

void CucTutorial::OnStateLeave(hom::HOMGameState* state) {
  if (!state || state != state_) return;
  state_->position = Vec2(0.0f, 0.0f);
  state_->scale = 1.0f;
  state_ = nullptr;
  Close();
}

void CucTutorial::ResetDisplay() {
  state_ = nullptr;
  ClearSchedule();
  rearm_.duration = rearm_.remaining = kRearmSeconds;
}

void CucTutorial::ClearSchedule() {
  scheduledStep_ = kNoStep;
  scheduledItem_ = nullptr;
  scheduledWidget_ = nullptr;
  scheduledHadWidget_ = false;
  scheduledDelay_ = -1.0f;
}

void CucTutorial::Schedule(int step, hom::HOMItem* item, ui::UIWidget* widget, float delay) {
  // Steps outside the table never become a schedule.
  if (!ValidStep(step)) return;
  scheduledStep_ = step;
  scheduledItem_ = item;
  scheduledWidget_ = widget;
  scheduledHadWidget_ = widget != nullptr;
  scheduledDelay_ = delay;
  SetGameVariable(kVarTutorialStepFirst + step, (step == 9 || step == 10) ? 2 : 1);
}

void CucTutorial::ShowStep(int step, float delay) {
  if (delay > 0.0f) {
    Schedule(step, nullptr, nullptr, delay);
    return;
  }
  ShowNow(step, nullptr, nullptr);
  FadeSpotlight();
}

void CucTutorial::ShowStepAtItem(int step, hom::HOMItem* item, float delay) {
  if (delay > 0.0f) {
    Schedule(step, item, nullptr, delay);
    return;
  }
  ShowNow(step, item, nullptr);
}

void CucTutorial::ShowStepAtWidget(int step, ui::UIWidget* widget, float delay) {
  if (delay > 0.0f) {
    Schedule(step, nullptr, widget, delay);
    return;
  }
  ShowNow(step, nullptr, widget);
}

void CucTutorial::ShowNow(int step, hom::HOMItem* item, ui::UIWidget* widget) {
  // Numbers outside the table would write beyond the step variables.
  if (!ValidStep(step)) {
    VLOG(MSG_WARNING, "Tutorial step " << step << " does not exist");
    return;
  }
  ClearSchedule();
  ShowBubble(step);
  // No veil without its words: without a bubble to show, nothing points either.
  if (!frame_ || !text_) return;
  if (item) {
    PointAt(item->GetPosition(true), item->GetSize(), true);
  } else if (widget) {
    PointAt(widget->position, widget->size, false);
  }
}

void CucTutorial::ShowBubble(int step) {
  SetGameVariable(kVarTutorialCursor, step);
  SetGameVariable(kVarTutorialStepFirst + step, (step == 9 || step == 10) ? 2 : 1);
  if (!frame_ || !text_) return;
  text_->SetSize(Vec2(frameSize_.x, textSize_.y));
  text_->SetText(MessageKey(step));
  text_->text.SetRect(text_->position, Vec2(frameSize_.x, 1.0f));
  text_->text.Relayout();
  const float height = text_->text.textSize.y;
  if (height < textSize_.y) {
    text_->SetSize(textSize_);
    frame_->SetSize(frameSize_);
  } else {
    text_->SetSize(Vec2(textSize_.x, height));
    frame_->SetSize(Vec2(frameSize_.x, frameSize_.y + height - textSize_.y));
  }
  if (!panel_->Visible) {
    slideStart_ = framePos_ + Vec2(kScreenWidth, 0.0f);
    slideEnd_ = framePos_;
    slide_.duration = slide_.remaining = kSlideIn;
    slidingOut_ = false;
    frame_->SetScreenPos(slideStart_);
    panel_->SetVisible(true);
    SetEnabled(false);
  } else if (slidingOut_) {
    // The last bubble is still leaving: its end would hide the panel and leave this step's
    // spotlight without words. It turns back from where it is, and takes clicks only once
    // in, as a bubble sliding in from the edge does.
    slideStart_ = frame_->position;
    slideEnd_ = framePos_;
    slide_.duration = slide_.remaining = kSlideIn;
    slidingOut_ = false;
    SetEnabled(false);
  }
  showing_ = true;
}

void CucTutorial::PointAt(const Vec2& position, const Vec2& size, bool atItem) {
  spotPos_ = position + size * 0.5f;
  if (light_) light_->SetPosition(spotPos_);
  if (!spotlightOn_) {
    spotlightOn_ = true;
    spotTimer_.duration = spotTimer_.remaining = kSpotlightFade;
  }
  showing_ = true;
  DropPointer();
  pointer_ = hom::HOMEffectFactory::Instance().Create(kPointerEffect, position, size, false, 0,
                                                      nullptr);
  if (pointer_) pointer_->OnActivate();
  if (atItem) {
    viewStart_ = Vec2(0.0f, 0.0f);
    viewEnd_ = spotPos_ * 0.1f;
    zoomStart_ = 1.0f;
    zoomEnd_ = kPointZoom;
  } else {
    viewStart_ = viewEnd_;
    viewEnd_ = Vec2(0.0f, 0.0f);
    zoomStart_ = zoomEnd_;
    zoomEnd_ = 1.0f;
  }
}

void CucTutorial::DropPointer() {
  delete pointer_;
  pointer_ = nullptr;
}

void CucTutorial::SlideOut() {
  if (!IsPanelShown() || slidingOut_ || !frame_) return;
  slideStart_ = frame_->position;
  slideEnd_ = framePos_ + Vec2(kScreenWidth, 0.0f);
  slide_.duration = slide_.remaining = kSlideOut;
  slidingOut_ = true;
}

void CucTutorial::FadeSpotlight() {
  if (!spotlightOn_) return;
  spotlightOn_ = false;
  spotTimer_.duration = spotTimer_.remaining = kSpotlightFade;
  viewStart_ = viewEnd_;
  viewEnd_ = Vec2(0.0f, 0.0f);
  zoomStart_ = zoomEnd_;
  zoomEnd_ = 1.0f;
}

void CucTutorial::CompleteStep(int step) {
  if (!ValidStep(step) || StepState(step) >= 2) return;
  SetGameVariable(kVarTutorialStepFirst + step, 2);
  if (!g_tutorial) return;
  // A step done before its delay ran out is not shown any more: showing it would make it
  // pending again, with words asking for what is done.
  if (g_tutorial->scheduledStep_ == step) g_tutorial->ClearSchedule();
  // Only the step on display leaves with it. Another step's bubble keeps its words and its
  // veil, and a dismissed one still comes back.
  if (GetGameVariable(kVarTutorialCursor) != step) return;
  g_tutorial->SlideOut();
  g_tutorial->FadeSpotlight();
  g_tutorial->rearm_.remaining = -1.0f;
}

bool CucTutorial::IsSuspended() {
  return g_tutorial && g_tutorial->showing_;
}

void CucTutorial::DismissPrompt() {
  SetEnabled(false);
  SlideOut();
  FadeSpotlight();
  ClearSchedule();
  ResetPendingTutorialSteps();
}

void CucTutorial::Close() {
  SetEnabled(false);
  if (panel_) panel_->SetVisible(false);
  if (frame_) frame_->SetScreenPos(framePos_ + Vec2(kScreenWidth, 0.0f));
  slide_.remaining = -1.0f;
  slidingOut_ = false;
  spotlightOn_ = false;
  spotTimer_.remaining = -1.0f;
  if (spotlight_) spotlight_->darkness = 0.0f;
  DropPointer();
  showing_ = false;
  ClearSchedule();
  ResetPendingTutorialSteps();
}

bool CucTutorial::AskToStart() {
  if (GetGameVariable(kVarTutorials) != 0) return false;
  ShowStartPrompt();
  return true;
}

void CucTutorial::OnYes(int32_t, ui::UIWidget*) {
  SetGameVariable(kVarTutorials, 1);
  SetGameVariable(kVarTutorialCursor, 0);
  Instance().SetState(hom::HOMGameState::Current());
}

void CucTutorial::OnNo(int32_t, ui::UIWidget*) {
  SetGameVariable(kVarTutorials, 2);
}

void CucTutorial::ShowStartPrompt() {
  ui::EventDelegate yes;
  ui::EventDelegate no;
  yes.BindFunction(&CucTutorial::OnYes);
  no.BindFunction(&CucTutorial::OnNo);
  gameflow::UIPopupManager::Instance().ShowYesNo(u"START_TUTORIAL", yes, no, false, u"YES_TXT",
                                                 u"NO_TXT", true);
}

void CucTutorial::ApplyView(float progress) {
  if (!state_) return;
  state_->position = viewStart_ + (viewEnd_ - viewStart_) * progress;
  state_->scale = zoomStart_ + (zoomEnd_ - zoomStart_) * progress;
}

void CucTutorial::Update(float dt) {
  // 1. The bubble's slide.
  if (!slide_.IsFinished()) {
    slide_.Advance(dt);
    if (frame_) {
      if (!slide_.IsFinished()) {
        frame_->SetScreenPos(slideStart_ + (slideEnd_ - slideStart_) * slide_.GetProgress());
      } else {
        frame_->SetScreenPos(slideEnd_);
      }
    }
    if (slide_.IsFinished()) {
      if (slidingOut_ && panel_) panel_->SetVisible(false);
      SetEnabled(!slidingOut_);
      // Only a bubble that arrives stops the re-arm: the one started by the dismissing
      // click has to outlive the slide out.
      if (!slidingOut_) rearm_.remaining = -1.0f;
      slidingOut_ = false;
    }
  }
  // 2. The spotlight and the state's view.
  if (spotTimer_.IsFinished()) {
    if (spotlight_) spotlight_->darkness = spotlightOn_ ? kDarkness : 0.0f;
    ApplyView(1.0f);
  } else {
    spotTimer_.Advance(dt);
    const float progress = spotTimer_.GetProgress();
    const float p = spotlightOn_ ? 1.0f - progress : progress;
    if (spotlight_) spotlight_->darkness = 1.0f - (0.25f + 0.75f * p);
    ApplyView(progress);
  }
  if (spotlight_) spotlight_->Update(dt);
  // 3. The pointer.
  if (pointer_) {
    pointer_->Update(dt);
    if (pointer_->Done) {
      DropPointer();
    } else if (!spotlightOn_ && spotTimer_.IsFinished()) {
      // Nothing points any more: a pointer shown last frame fades, an idle one goes.
      if (wasShowing_) {
        pointer_->Stop();
      } else {
        DropPointer();
      }
    }
  }
  showing_ = IsPanelShown() || spotlightOn_ || !spotTimer_.IsFinished();
  wasShowing_ = showing_;
  if (showing_) return;
  // 4. A dismissed step that was not finished comes back.
  if (!rearm_.IsFinished()) {
    rearm_.Advance(dt);
    if (rearm_.IsFinished()) ResetPendingTutorialSteps();
  }
  // 5. The scheduled step waits for transitions and dialogs.
  if (scheduledStep_ < kNoStep && scheduledDelay_ >= 0.0f) {
    const bool transition = gameflow::GameFlowManager::Instance().GetTransitions().IsRunning();
    const bool dialog = hom::HOMPopupManager::Instance().FindOverlay(
                            std::string(), hom::HOMOverlay::kDialog, nullptr) != nullptr;
    if (!transition && !dialog) {
      scheduledDelay_ -= dt;
      if (scheduledDelay_ <= 0.0f) {
        const int step = scheduledStep_;
        hom::HOMItem* item = scheduledItem_;
        ui::UIWidget* widget = scheduledWidget_;
        const bool itemGone = item && !hom::HOMItemRegistry::Instance().IsLive(item);
        // The watch clears a destroyed widget; a widget that was named and is gone drops it.
        const bool widgetGone = !item && !widget && scheduledHadWidget_;
        ClearSchedule();
        if (!itemGone && !widgetGone) ShowNow(step, item, widget);
      }
    }
  }
  // 6. The end of the tutorial.
  if (scheduledStep_ == kNoStep) {
    const int32_t cursor = GetGameVariable(kVarTutorialCursor);
    if (cursor != 0 && cursor != kNoStep) {
      bool allDone = true;
      for (int step = cursor + 1; step < kStepCount; ++step) allDone = allDone && IsTutorialStepDone(step);
      if (allDone) {
        SetGameVariable(kVarTutorials, 2);
        if (g_app && g_app->GetAchievements()) g_app->GetAchievements()->SetKeyword("BABYSTEPS_TRIG");
      }
    }
  }
}

void CucTutorial::RenderVeil(const Vec2& position, float scale) {
  if (!spotlightOn_ && spotTimer_.IsFinished()) return;
  if (spotlight_) {
    if (light_) light_->SetPosition((spotPos_ - position) * scale);
    spotlight_->Render(position, scale);
  }
  if (pointer_) pointer_->Render(position, scale);
}

void CucTutorial::Render(const Vec2& position, float scale) {
  if (!PopupPanelShown()) RenderVeil(position, scale);
  if (IsPanelShown()) panel_->Render(false);
}

void CucTutorial::RenderUnderPanels(const Vec2& position, float scale) {
  if (PopupPanelShown()) RenderVeil(position, scale);
}

void CucTutorial::OnButtonDown(const input::ButtonRecord&, const Vec2&) {
  if (GetGameVariable(kVarTutorialCursor) == 11) {
    DismissPrompt();
  } else {
    // The veil goes with the words it belongs to: a room left dark round a spot with nothing
    // saying why is a screen the player cannot read. The step stays pending and comes back
    // once nothing has been shown for a while.
    SlideOut();
    FadeSpotlight();
  }
  rearm_.duration = rearm_.remaining = kRearmSeconds;
}

bool CucTutorial::AnswerEscape() {
  if (!IsPanelShown()) return false;
  if (IsEnabled()) OnButtonDown(input::ButtonRecord(), Vec2(0.0f, 0.0f));
  return true;
}
