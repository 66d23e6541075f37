/*
 * Implements the two dialog panel presenters and the factory that builds them by kind name. The
 * base presenter keeps the widgets given to Init and shows or hides them directly. The slide_down
 * kind parks the panel off screen at Init and holds back the text. It slides the panel in when
 * Refresh has set a slide and a later SetReady finds no mover on the panel, and slides it out when
 * an option is chosen.
 */
#include "cutscene/dialog_presenter.h"

#include "core/math_vector.h"
#include "cutscene/dialog_data.h"
#include "ui/ui_mover.h"
#include "ui/ui_widget.h"

namespace cutscene {

namespace {

// One creator function per presenter type, registered under a kind name in the factory
// constructor.
template <typename T>
std::unique_ptr<DialogPresenter> MakeDialogPresenterOf(DialogScenePlayer* owner) {
  return std::make_unique<T>(owner);
}

}  // namespace

// --- "default" -------------------------------------------------------------------------------

void DialogPresenter::Init(ui::UIWidget* panelWidget, ui::UIWidget* textBubbleWidget,
                           ui::UIWidget* optionBubbleWidget) {
  panel = panelWidget;
  textBubble = textBubbleWidget;
  optionBubble = optionBubbleWidget;
}

void DialogPresenter::SetReady(bool ready) {
  // KeepPanelShown keeps the panel visible even while not ready; slide_down always returns true.
  const bool shown = ready || KeepPanelShown();
  // With DisableUIHide the panel itself never hides and only the two bubbles follow the shown
  // state; otherwise the bubbles go with the panel.
  if (DialogDataSet::Instance().DisableUIHide) {
    if (panel) panel->SetVisible(true);
    if (textBubble) textBubble->SetVisible(shown);
    if (optionBubble) optionBubble->SetVisible(shown);
  } else if (panel) {
    panel->SetVisible(shown);
  }
}

void DialogPresenter::OnDialogEnd() {
  if (panel) panel->SetVisible(false);
}

void DialogPresenter::SetText(const std::string& text, ui::UIWidget* textWidget) {
  ui::UIWidget* target = textWidget ? textWidget : textBubble;
  if (target) target->SetText(text);
}

void DialogPresenter::SetOption(ui::UIWidget* optionWidget, bool show, ui::UIWidget* labelWidget,
                                const std::string& text) {
  if (!optionWidget) return;
  if (show) {
    optionWidget->SetVisible(true);
    (labelWidget ? labelWidget : optionWidget)->SetText(text);
  } else if (DialogDataSet::Instance().HideOptions) {
    optionWidget->SetVisible(false);
  }
}

// --- "slide_down" ----------------------------------------------------------------------------

void DialogPresenterSlideDown::Init(ui::UIWidget* panelWidget, ui::UIWidget* textBubbleWidget,
                                    ui::UIWidget* optionBubbleWidget) {
  DialogPresenter::Init(panelWidget, textBubbleWidget, optionBubbleWidget);
  // The panel starts at y = kOffScreen (1.0), where the first slide in begins.
  PlaceOffScreen();
}

void DialogPresenterSlideDown::PlaceOffScreen() {
  if (panel) panel->SetPos(Vec2(0.0f, kOffScreen));
}

void DialogPresenterSlideDown::SetText(const std::string& text, ui::UIWidget* textWidget) {
  pendingTextWidget = textWidget ? textWidget : textBubble;
  pendingText = text;
}

void DialogPresenterSlideDown::SetReady(bool ready) {
  DialogPresenter::SetReady(ready);
  // Slides in only after Refresh has set slidePending and only while no mover runs on the panel,
  // so a slide still in progress finishes first.
  if (!slidePending || !panel || panel->HasMovers()) return;
  Slide(true);
  slidePending = 0;
  if (pendingTextWidget) {
    pendingTextWidget->SetText(pendingText);
    pendingTextWidget = nullptr;
  }
}

void DialogPresenterSlideDown::OnOptionChosen(ui::UIWidget* /*optionWidget*/,
                                              ui::UIWidget* /*labelWidget*/) {
  Slide(false);
  // Clears any waiting slide so that a SetReady before the next Refresh does not bring the panel
  // back in.
  slidePending = 0;
}

void DialogPresenterSlideDown::Slide(bool in) {
  if (!panel) return;
  // Running movers are stopped first so that only the two moves added here act on the panel.
  panel->StopMovers();
  const Vec2 rest(0.0f, 0.0f);
  const Vec2 over(0.0f, kOvershoot);
  const Vec2 away(0.0f, kOffScreen);
  // In goes from y 1.0 to the overshoot at -0.01 over kSlideTime (0.3), then to rest at 0 over
  // kSettleTime (0.05); out uses the same points in reverse.
  if (in) {
    ui::UIMover::AddMove(panel, 0.0f, kSlideTime, away, over);
    ui::UIMover::AddMove(panel, 0.0f, kSettleTime, over, rest);
  } else {
    ui::UIMover::AddMove(panel, 0.0f, kSettleTime, rest, over);
    ui::UIMover::AddMove(panel, 0.0f, kSlideTime, over, away);
  }
}

// --- The factory -----------------------------------------------------------------------------

DialogPresenterFactory::DialogPresenterFactory() {
  Register("default", &MakeDialogPresenterOf<DialogPresenter>);
  Register("slide_down", &MakeDialogPresenterOf<DialogPresenterSlideDown>);
}

DialogPresenterFactory& DialogPresenterFactory::Instance() {
  static DialogPresenterFactory factory;
  return factory;
}

std::unique_ptr<DialogPresenter> DialogPresenterFactory::Create(const std::string& kindName,
                                                                DialogScenePlayer* owner) {
  std::unique_ptr<DialogPresenter> presenter =
      num::MetaFactory1<DialogPresenter, DialogScenePlayer*>::Create(kindName, owner);
  // An unregistered kind name falls back to the default presenter, so the player always gets one.
  if (!presenter) presenter = std::make_unique<DialogPresenter>(owner);
  presenter->Start();
  return presenter;
}

}  // namespace cutscene
