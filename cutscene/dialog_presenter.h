// Presenters of the dialog panel: they show and hide the panel and its bubbles while the
// characters move, put the bubble text and the option texts into their widgets, and may
// animate the panel. "default" shows and hides at once; "slide_down" keeps the panel on
// screen and slides it in when a scene's text is ready and out when an option is chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/named_set.h"

namespace ui {
class UIWidget;
}

namespace cutscene {

class DialogScenePlayer;

// The "default" presenter and the base of the others.
class DialogPresenter {
 public:
  explicit DialogPresenter(DialogScenePlayer* owner) : player(owner) {}
  virtual ~DialogPresenter() = default;
  DialogPresenter(const DialogPresenter&) = delete;
  DialogPresenter& operator=(const DialogPresenter&) = delete;

  virtual void Start() {}
  virtual void Update(float /*dt*/) {}
  virtual void Init(ui::UIWidget* panelWidget, ui::UIWidget* textBubbleWidget,
                    ui::UIWidget* optionBubbleWidget);
  // Ready: the characters stand still and the texts may show.
  virtual void SetReady(bool ready);
  virtual void OnDialogEnd();
  // Into the text widget, or the text bubble when there is none.
  virtual void SetText(const std::string& text, ui::UIWidget* textWidget);
  // Shows the option with its text in the label (or the option widget itself); an unused
  // option is hidden only with HideOptions, otherwise it keeps what it showed.
  virtual void SetOption(ui::UIWidget* optionWidget, bool show, ui::UIWidget* labelWidget,
                         const std::string& text);
  virtual void Refresh() {}
  virtual void OnOptionChosen(ui::UIWidget* /*optionWidget*/, ui::UIWidget* /*labelWidget*/) {}
  // While busy the player holds its characters still and ignores option clicks.
  virtual bool IsBusy() { return false; }
  virtual bool KeepPanelShown() { return false; }

  DialogScenePlayer* player = nullptr;  // not used further
  ui::UIWidget* panel = nullptr;
  ui::UIWidget* textBubble = nullptr;
  ui::UIWidget* optionBubble = nullptr;
};

// "slide_down": the panel stays on screen, travels in from below the bottom edge with a
// small overshoot once the text is ready, and out again when an option is chosen.
class DialogPresenterSlideDown : public DialogPresenter {
 public:
  static constexpr float kSlideTime = 0.3f;
  static constexpr float kSettleTime = 0.05f;
  static constexpr float kOvershoot = -0.01f;
  static constexpr float kOffScreen = 1.0f;

  using DialogPresenter::DialogPresenter;

  void Init(ui::UIWidget* panelWidget, ui::UIWidget* textBubbleWidget,
            ui::UIWidget* optionBubbleWidget) override;
  void SetReady(bool ready) override;
  // Held back until the panel starts to slide in.
  void SetText(const std::string& text, ui::UIWidget* textWidget) override;
  void Refresh() override { slidePending = 1; }
  void OnOptionChosen(ui::UIWidget* optionWidget, ui::UIWidget* labelWidget) override;
  bool KeepPanelShown() override { return true; }

  virtual void Slide(bool in);
  virtual void PlaceOffScreen();

  ui::UIWidget* pendingTextWidget = nullptr;
  std::string pendingText;
  uint8_t slidePending = 0;
};

class DialogPresenterFactory : public num::MetaFactory1<DialogPresenter, DialogScenePlayer*> {
 public:
  // "default" and "slide_down"; built on first use.
  static DialogPresenterFactory& Instance();

  // The kind of that name, or a "default" presenter for a name nobody registered; started.
  std::unique_ptr<DialogPresenter> Create(const std::string& kindName, DialogScenePlayer* owner);

 private:
  DialogPresenterFactory();
};

}  // namespace cutscene
