// Popups: user-interface panels shown over the current game state and hidden again, with
// start and end animations. The one manager owns them by name and applies show and hide
// requests once a frame in the order they were made (all shows, then all hides), keeps a
// fade panel beneath them, an optional popup on top, buttons that open popups, and the
// built-in Yes/No and Prompt boxes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/delegate.h"
#include "core/notify_event.h"
#include "gameflow/game_transition.h"
#include "gameflow/ui_state.h"
#include "ui/ui_widget.h"

namespace gameflow {

class GameTransition;
class UIPopup;

// The completion callback carried with show and hide requests (a popup button's show
// callback); nothing calls it.
using PopupDoneCallback = PopupCallback;

class UIPopup {
 public:
  // Registers nothing: the manager's AddPopup makes popups.
  UIPopup(const std::string& file, const std::string& closeWidgetName);
  virtual ~UIPopup();
  UIPopup(const UIPopup&) = delete;
  UIPopup& operator=(const UIPopup&) = delete;

  virtual void Show(const PopupDoneCallback& callback, bool instant);
  virtual void Hide(const PopupDoneCallback& callback, bool instant);
  // Hidden at once: no animation, no event.
  virtual void HideNow();
  virtual void Navigate(int32_t horizontal, int32_t vertical, int32_t press);

  ui::UIWidget* FindWidget(const std::string& widgetName) const;
  std::string GetName() const { return name; }
  std::string GetPanelFile() const { return panelFile; }
  bool IsVisible() const { return panel && panel->Visible; }
  void SetWidgetCallback(const std::string& widgetName, const ui::EventDelegate& callback,
                         int32_t eventId);
  // The widget closes the popup and changes the game state when released.
  void BindStateButton(const std::string& widgetName, const std::string& stateName,
                       const std::string& transitionName, const TransitionCallback& callback);
  // Split at ",", ";" and "|"; without append the list is emptied first.
  void SetStartAnimations(const std::string& names, bool append);
  void SetEndAnimations(const std::string& names, bool append);
  void AddNavigationWidget(const std::string& widgetName);
  // Through the manager's queue when there is a fade panel, else hidden directly.
  void CloseFromWidget();

  std::string name;
  std::string panelFile;
  std::string closeWidget;
  // The widget whose click Escape gives (the box's Cancel, Close or OK) when the close
  // widget is not the one; empty: the close widget.
  std::string escapeWidget;
  ui::UIWidget* panel = nullptr;  // the UI manager's
  bool blockAll = true;
  // Playing its end animation: still drawn, no longer the popup that takes input.
  bool hiding = false;
  std::vector<ui::UIWidget*> navigationWidgets;
  int32_t navigationIndex = 0;
  std::vector<std::string> startAnimations;
  std::vector<std::string> endAnimations;

  // Event-14 delegate of the close widget.
  void OnCloseWidget(int32_t eventId, ui::UIWidget* widget);
  // First callback of a state button.
  void OnStateButton(GameTransition* transition);
};

class UIPopupManager {
 public:
  struct PopupData {
    std::string name;
    PopupDoneCallback callback;
    bool instant = false;
    bool keepOnTop = false;
    int32_t sequence = 0;
  };
  struct PopupButton {
    std::string popupName;
    ui::UIWidget* widget = nullptr;
    PopupCallback beforeShow;
    PopupCallback onShow;
  };

  static constexpr float kFadeSeconds = 0.5f;
  // The panel that keeps input from the popups under the top one: the whole screen, drawn as
  // nothing, shown while more than one popup is up.
  static constexpr const char* kShieldName = "popup_input_shield";

  static UIPopupManager& Instance();
  virtual ~UIPopupManager();
  UIPopupManager(const UIPopupManager&) = delete;
  UIPopupManager& operator=(const UIPopupManager&) = delete;

  UIPopup* AddPopup(const std::string& file, const std::string& closeWidget);
  UIPopup* GetPopup(const std::string& name, bool bringForward);
  UIPopup* ShowPopup(const std::string& name, const PopupDoneCallback& callback, bool instant,
                     bool keepOnTop);
  void HidePopup(const std::string& name, const PopupDoneCallback& callback, bool instant);
  void HideAll(bool animated, const PopupDoneCallback& callback);
  int32_t CountActivePopups(bool includePending) const;
  UIPopup* GetTopPopup() const;
  void SetFadePanel(const std::string& file);
  void BindPopupButton(ui::UIWidget* widget, const std::string& popupName,
                       const PopupCallback& beforeShow, const PopupCallback& onShow);
  UIPopup* ShowYesNo(const std::u16string& message, const ui::EventDelegate& onYes,
                     const ui::EventDelegate& onNo, bool instant, const std::u16string& yesLabel,
                     const std::u16string& noLabel, bool keepOnTop);
  UIPopup* ShowPrompt(const std::u16string& nameText, const std::u16string& message,
                      const std::u16string& buttonLabel, const ui::EventDelegate& onOk,
                      bool instant, bool keepOnTop);
  void Tick(float dt);
  virtual void Navigate(int32_t horizontal, int32_t vertical, int32_t press);

  ui::UIWidget* GetFadePanel() const { return fadePanel_; }
  UIPopup* GetKeepOnTop() const { return keepOnTop_; }
  const std::vector<std::unique_ptr<UIPopup>>& GetPopups() const { return popups_; }
  const std::vector<PopupData>& GetPendingShows() const { return pendingShows_; }
  const std::vector<PopupData>& GetPendingHides() const { return pendingHides_; }
  void ClearKeepOnTop(const UIPopup* popup) {
    if (keepOnTop_ == popup) keepOnTop_ = nullptr;
  }

  // Back to the state after construction (for tests): no popups, requests, buttons, fade
  // panel or listeners. Panels stay with the UI manager.
  void Reset();
  // Before the UI manager deletes every panel (the application's shut-down): the popups,
  // their requests and buttons, the Yes/No widgets and the fade panel are forgotten, so
  // that nothing here points into a deleted panel. The show and hide listeners stay.
  void ForgetPanels();

  num::NotifyEvent<UIPopup*> OnShow;
  num::NotifyEvent<UIPopup*> OnHide;

 private:
  UIPopupManager() = default;

  void ApplyShow(const PopupData& request);
  void ApplyHide(const PopupData& request);
  void FadeOutFadePanel();
  // Shows the input shield directly beneath the top popup while another popup lies under it,
  // so that only the top one takes a click; hides it otherwise.
  void PlaceInputShield();
  // The visible popup drawn directly below the given one when that is the top popup, else
  // null.
  UIPopup* PopupUnder(const UIPopup* popup) const;
  static bool HasPending(const std::vector<PopupData>& pending, const std::string& name);
  void OnYesNoButton(int32_t eventId, ui::UIWidget* widget);
  void OnPromptButton(int32_t eventId, ui::UIWidget* widget);
  void OnPopupButton(int32_t eventId, ui::UIWidget* widget);

  std::vector<PopupData> pendingShows_;
  std::vector<PopupData> pendingHides_;
  std::vector<PopupButton> buttons_;
  std::vector<std::unique_ptr<UIPopup>> popups_;
  ui::UIWidget* yesWidget_ = nullptr;
  ui::UIWidget* noWidget_ = nullptr;
  ui::EventDelegate yesCallback_;
  ui::EventDelegate noCallback_;
  ui::EventDelegate promptCallback_;
  ui::UIWidget* fadePanel_ = nullptr;
  UIPopup* keepOnTop_ = nullptr;
};

}  // namespace gameflow
