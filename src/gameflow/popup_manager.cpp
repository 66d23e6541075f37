/*
 * Keeps the popups loaded from panel files, found case-insensitively by name or file, and queues
 * show and hide requests that Tick applies once a frame, shows before hides. Applying a show
 * raises an optional shared dimming panel and makes it block input, and hiding the last popup
 * fades it out. Tick also keeps a keep-on-top popup frontmost, places an input shield next to the
 * top popup when two or more are up, and moves the dimming to the lowest visible popup. The yes/no
 * and prompt boxes reuse two named popups whose buttons route through the manager's stored
 * callbacks. Keyboard navigation goes to the first visible popup in the manager's list.
 */
#include "gameflow/popup_manager.h"

#include <algorithm>

#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "audio/audio.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_state.h"
#include "gameflow/popup_animation.h"
#include "ui/console.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"

namespace gameflow {

namespace {

// Popup buttons act on the release of the left mouse button.
constexpr int32_t kPopupClickEvent = ui::kEventLmbRelease;

void PlayPopupSample(const char* sample) {
  audio::Audio::Instance().PlaySample(sample, 1.0f);
}

// A popup's own list wins. Only when it is empty does the choice fall back to the shared lists
// read from the animation file.
std::string PickPopupAnimation(const std::vector<std::string>& own, bool end) {
  if (!own.empty()) return PickRandomName(own);
  UIPopupAnimations& anims = UIPopupAnimations::Instance();
  return end ? anims.RandomEndAnimation() : anims.RandomStartAnimation();
}

// Any of ',', ';' or '|' separates names: "pop;slide" gives two entries. Without append, the list
// is replaced rather than extended.
void SetPopupAnimationList(std::vector<std::string>& list, const std::string& names, bool append) {
  if (!append) list.clear();
  for (const std::string& token : util::Tokenize(names, ",;|")) list.push_back(token);
}

ui::UIWidget* LoadPopupPanel(const std::string& path) {
  vfs::FileData file;
  // If the file does not open, the data carries only the path, and the UI manager still receives
  // it.
  if (!vfs::FileSystem::Instance().Open(path, file)) file.name = path;
  return ui::UIManager::Instance().LoadPanel(file);
}

// Depth-first, letter case ignored: data names such widgets as "YesWidget" in any case.
ui::UIWidget* FindPopupWidget(ui::UIWidget* root, const std::string& widgetName) {
  if (!root) return nullptr;
  if (util::EqualsNoCase(root->name, widgetName)) return root;
  for (size_t i = 0; i < root->Size(); ++i) {
    if (ui::UIWidget* found = FindPopupWidget(root->At(i), widgetName)) return found;
  }
  return nullptr;
}

}  // namespace

// --- UIPopup ------------------------------------------------------------------------------

UIPopup::UIPopup(const std::string& file, const std::string& closeWidgetName)
    : name(file), panelFile(file), closeWidget(closeWidgetName) {}

UIPopup::~UIPopup() = default;

ui::UIWidget* UIPopup::FindWidget(const std::string& widgetName) const {
  return FindPopupWidget(panel, widgetName);
}

// An animated show picks a start animation, while an instant one places the panel at (0, 0). The
// navigation index returns to 0, so the next navigation step starts from the first navigation
// widget.
void UIPopup::Show(const PopupDoneCallback&, bool instant) {
  if (!panel) return;
  panel->Visible = true;
  panel->BlockAll = blockAll;
  hiding = false;
  ui::UIManager::Instance().BringToFront(panel);
  if (!instant) {
    const std::string anim = PickPopupAnimation(startAnimations, false);
    UIPopupAnimations::Instance().Play(panel, anim, 0.0f, false, ui::MoverDelegate());
  } else {
    panel->SetPos(Vec2(0.0f, 0.0f));
  }
  navigationIndex = 0;
  UIPopupManager::Instance().OnShow.Fire(this);
}

void UIPopup::Hide(const PopupDoneCallback&, bool instant) {
  // A hidden popup is left alone and fires no OnHide.
  if (!panel || !panel->Visible) return;
  if (instant) {
    panel->Visible = false;
    UIPopupManager::Instance().OnHide.Fire(this);
    return;
  }
  const std::string anim = PickPopupAnimation(endAnimations, true);
  // An end animation that plays nothing would leave the panel up, taking all input.
  if (UIPopupAnimations::Instance().Play(panel, anim, 0.0f, true, ui::MoverDelegate())) {
    // The panel stays visible until the queued hide runs. The flag lets PlaceInputShield ignore a
    // popup that is on its way out.
    hiding = true;
  } else {
    panel->Visible = false;
  }
  UIPopupManager::Instance().OnHide.Fire(this);
}

// Fires no OnHide and clears the hiding flag whether or not a panel exists.
void UIPopup::HideNow() {
  if (panel) panel->Visible = false;
  hiding = false;
}

void UIPopup::SetWidgetCallback(const std::string& widgetName, const ui::EventDelegate& callback,
                                int32_t eventId) {
  if (ui::UIWidget* w = FindWidget(widgetName)) w->SetEventDelegate(eventId, callback);
}

void UIPopup::BindStateButton(const std::string& widgetName, const std::string& stateName,
                              const std::string& transitionName,
                              const TransitionCallback& callback) {
  ui::UIWidget* w = FindWidget(widgetName);
  if (!w) {
    VLOG(MSG_ERROR, "No ui Widget " << widgetName << " exists in the pupup " << name);
    return;
  }
  // The binding's first callback is this popup's OnStateButton, which closes the popup. The
  // caller's callback is passed second.
  GameFlowManager::Instance().GetTransitions().BindWidget(
      w, stateName, transitionName, TransitionCallback::Make<&UIPopup::OnStateButton>(this),
      callback);
}

void UIPopup::SetStartAnimations(const std::string& names, bool append) {
  SetPopupAnimationList(startAnimations, names, append);
}

void UIPopup::SetEndAnimations(const std::string& names, bool append) {
  SetPopupAnimationList(endAnimations, names, append);
}

void UIPopup::AddNavigationWidget(const std::string& widgetName) {
  if (ui::UIWidget* w = FindWidget(widgetName)) navigationWidgets.push_back(w);
}

void UIPopup::CloseFromWidget() {
  UIPopupManager& manager = UIPopupManager::Instance();
  // With a dimming panel, the close goes through the manager's queue, so the dimming is raised or
  // faded with it. Without one, the popup hides directly.
  if (manager.GetFadePanel()) {
    manager.HidePopup(name, PopupDoneCallback(), false);
  } else {
    Hide(PopupDoneCallback(), false);
  }
}

void UIPopup::OnCloseWidget(int32_t, ui::UIWidget*) {
  CloseFromWidget();
}

void UIPopup::OnStateButton(GameTransition*) {
  CloseFromWidget();
}

void UIPopup::Navigate(int32_t horizontal, int32_t vertical, int32_t press) {
  if (navigationWidgets.empty()) return;
  const auto count = static_cast<int32_t>(navigationWidgets.size());
  // Vertical steps wrap around only at the ends. With 3 widgets, index 0 plus -1 gives 2, and
  // index 2 plus 1 gives 0. A step of +2 from index 2 reaches 4, which also wraps to 0.
  if (vertical != 0) {
    navigationIndex += vertical;
    if (navigationIndex < 0) {
      navigationIndex = count - 1;
    } else if (navigationIndex >= count) {
      navigationIndex = 0;
    }
    PlayPopupSample(UIState::kRolloverSample);
  }
  // Guards the case with no vertical step, where the index may be out of range if the list was
  // cleared or refilled since.
  if (navigationIndex < 0 || navigationIndex >= count) return;
  ui::UIWidget* w = navigationWidgets[static_cast<size_t>(navigationIndex)];
  if (!w) return;
  // Every navigation widget is drawn off, and then only the selected one is drawn as hovered.
  for (ui::UIWidget* each : navigationWidgets) {
    if (each) each->visualState = ui::UIWidget::kStateOff;
  }
  w->visualState = ui::UIWidget::kStateOver;
  // A press of 1 acts as a click: the release delegate runs, then its console chunk. Both are
  // copied first, so a delegate that rebinds the widget does not change what this press runs.
  if (press == 1) {
    const ui::EventDelegate callback = w->delegates[kPopupClickEvent];
    const std::string chunk = w->eventChunks[kPopupClickEvent];
    if (callback) callback(kPopupClickEvent, w);
    if (!chunk.empty()) console::Console::Instance().Execute(chunk);
    PlayPopupSample(UIState::kPressSample);
  }
  // Only -1 and 1 send left and right key events; other horizontal values do nothing.
  if (horizontal == -1) {
    w->FireEvent(ui::kEventLeftKey);
    PlayPopupSample(UIState::kRolloverSample);
  } else if (horizontal == 1) {
    w->FireEvent(ui::kEventRightKey);
    PlayPopupSample(UIState::kRolloverSample);
  }
}

// --- UIPopupManager -----------------------------------------------------------------------

UIPopupManager& UIPopupManager::Instance() {
  static UIPopupManager instance;
  return instance;
}

UIPopupManager::~UIPopupManager() = default;

UIPopup* UIPopupManager::AddPopup(const std::string& file, const std::string& closeWidget) {
  // The file is matched against both the stored name and the resolved panel path, ignoring case. A
  // duplicate logs a warning and returns the existing popup.
  for (const auto& p : popups_) {
    if (util::EqualsNoCase(p->name, file) || util::EqualsNoCase(p->panelFile, file)) {
      VLOG(MSG_WARNING, "unable to double-add popup " << file);
      return p.get();
    }
  }
  auto popup = std::make_unique<UIPopup>(file, closeWidget);
  if (!file.empty()) {
    // A bare "menu" becomes "ui/menu.ui", and "ui/menu" gains ".ui". An empty file loads no panel
    // at all.
    if (popup->panelFile.find('/') == std::string::npos) popup->panelFile = "ui/" + file;
    if (popup->panelFile.find('.') == std::string::npos) popup->panelFile += ".ui";
    popup->panel = LoadPopupPanel(popup->panelFile);
  }
  if (popup->panel && !closeWidget.empty()) {
    if (ui::UIWidget* w = FindPopupWidget(popup->panel, closeWidget)) {
      w->SetEventDelegate(kPopupClickEvent,
                          ui::EventDelegate::Make<&UIPopup::OnCloseWidget>(popup.get()));
    }
  }
  // Every popup starts hidden, whatever the panel file's own visibility.
  popup->HideNow();
  // Afterwards, lookups match either the panel's own name or its resolved file path.
  if (popup->panel) popup->name = popup->panel->name;
  popups_.push_back(std::move(popup));
  return popups_.back().get();
}

UIPopup* UIPopupManager::GetPopup(const std::string& name, bool bringForward) {
  // Bringing forward keeps the list ordered by last request: rotating [A, B, C] at C gives [C, A,
  // B].
  for (size_t i = 0; i < popups_.size(); ++i) {
    UIPopup* p = popups_[i].get();
    if (util::EqualsNoCase(p->name, name) || util::EqualsNoCase(p->panelFile, name)) {
      // Moved to the front with the others kept in their order: the list stays the order
      // the popups were last asked for, newest first. A swap would send the first one behind
      // popups asked for before it.
      if (bringForward && i > 0) {
        std::rotate(popups_.begin(), popups_.begin() + static_cast<std::ptrdiff_t>(i),
                    popups_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      }
      return p;
    }
  }
  // An unknown name loads "ui/<name>.ui". When brought forward, the new popup is shown at once, so
  // a ShowPopup that made it then finds it visible and queues nothing.
  UIPopup* made = AddPopup("ui/" + name + ".ui", "");
  if (bringForward && made) made->Show(PopupDoneCallback(), false);
  return made;
}

bool UIPopupManager::HasPending(const std::vector<PopupData>& pending, const std::string& name) {
  for (const PopupData& d : pending) {
    if (util::EqualsNoCase(d.name, name)) return true;
  }
  return false;
}

// Returns the popup even when nothing is queued, which happens when it is already visible or a
// show for that name is pending. The sequence is the request's position in the queue.
UIPopup* UIPopupManager::ShowPopup(const std::string& name, const PopupDoneCallback& callback,
                                   bool instant, bool keepOnTop) {
  UIPopup* popup = GetPopup(name, true);
  if (!popup) return nullptr;
  if (popup->IsVisible()) return popup;
  if (HasPending(pendingShows_, name)) return popup;
  pendingShows_.push_back(
      PopupData{name, callback, instant, keepOnTop, static_cast<int32_t>(pendingShows_.size())});
  return popup;
}

void UIPopupManager::HidePopup(const std::string& name, const PopupDoneCallback& callback,
                               bool instant) {
  UIPopup* popup = GetPopup(name, false);
  // Nothing is queued while a blocking mover runs on the panel, such as a show animation still
  // playing, or while a hide for that name is already pending. The keep-on-top popup is still
  // cleared either way.
  if (popup && popup->IsVisible() && !popup->panel->HasBlockingMover() &&
      !HasPending(pendingHides_, name)) {
    pendingHides_.push_back(
        PopupData{name, callback, instant, false, static_cast<int32_t>(pendingHides_.size())});
  }
  ClearKeepOnTop(popup);
}

void UIPopupManager::HideAll(bool animated, const PopupDoneCallback& callback) {
  if (animated) {
    for (const auto& p : popups_) {
      // Animated hiding skips popups whose panels have movers, so those stay as they are. The
      // pending queues are left untouched in both branches.
      if (p->IsVisible() && !p->panel->HasMovers()) p->Hide(callback, false);
    }
    if (fadePanel_ && fadePanel_->Visible) FadeOutFadePanel();
  } else {
    for (const auto& p : popups_) p->HideNow();
    if (fadePanel_) {
      fadePanel_->ClearMovers();
      fadePanel_->Visible = false;
      fadePanel_->BlockAll = false;
    }
  }
  keepOnTop_ = nullptr;
}

// Hiding popups still count, since their panels stay visible until their hide mover runs.
int32_t UIPopupManager::CountActivePopups(bool includePending) const {
  int32_t n = 0;
  for (const auto& p : popups_) {
    if (p->IsVisible()) ++n;
  }
  if (includePending) n += static_cast<int32_t>(pendingShows_.size());
  return n;
}

UIPopup* UIPopupManager::GetTopPopup() const {
  // The keep-on-top popup counts as top even if other panels are in front of it.
  if (keepOnTop_) return keepOnTop_;
  const ui::UIManager& ui = ui::UIManager::Instance();
  UIPopup* top = nullptr;
  int32_t topIndex = -1;
  for (const auto& p : popups_) {
    if (!p->IsVisible()) continue;
    const int32_t index = ui.IndexOfPanel(p->panel);
    if (index > topIndex) {
      topIndex = index;
      top = p.get();
    }
  }
  return top;
}

void UIPopupManager::SetFadePanel(const std::string& file) {
  // Only the first call loads a panel; later calls keep the first one.
  if (fadePanel_) return;
  fadePanel_ = LoadPopupPanel(file);
  if (fadePanel_) {
    fadePanel_->Visible = false;
    fadePanel_->BlockAll = false;
  }
}

void UIPopupManager::BindPopupButton(ui::UIWidget* widget, const std::string& popupName,
                                     const PopupCallback& beforeShow, const PopupCallback& onShow) {
  if (!widget) return;
  // A widget can hold only one popup binding; a second one logs an error and changes nothing.
  for (const PopupButton& b : buttons_) {
    if (b.widget == widget) {
      VLOG(MSG_ERROR, "There's already a popup registered for " << widget->name);
      return;
    }
  }
  buttons_.push_back(PopupButton{popupName, widget, beforeShow, onShow});
  widget->SetEventDelegate(kPopupClickEvent,
                           ui::EventDelegate::Make<&UIPopupManager::OnPopupButton>(this));
}

void UIPopupManager::OnPopupButton(int32_t, ui::UIWidget* widget) {
  for (const PopupButton& b : buttons_) {
    if (b.widget != widget) continue;
    const PopupButton binding = b;  // the callback may bind more buttons
    // beforeShow receives 0.
    if (binding.beforeShow) binding.beforeShow(0);
    ShowPopup(binding.popupName, binding.onShow, false, false);
    return;
  }
}

UIPopup* UIPopupManager::ShowYesNo(const std::u16string& message, const ui::EventDelegate& onYes,
                                   const ui::EventDelegate& onNo, bool instant,
                                   const std::u16string& yesLabel, const std::u16string& noLabel,
                                   bool keepOnTop) {
  // "Yesno" and "YesNo" below name the same popup, because matching ignores case.
  UIPopup* popup = GetPopup("Yesno", false);
  if (!popup || !popup->panel) {
    VLOG(MSG_ERROR, "No valid yes/no box created!");
    return nullptr;
  }
  ui::UIWidget* no = popup->FindWidget("NoWidget");
  ui::UIWidget* yes = popup->FindWidget("YesWidget");
  ui::UIWidget* text = popup->FindWidget("YesNoText");
  if (!no || !yes || !text) {
    VLOG(MSG_ERROR, "The Yes/No box is missing required widgets!");
    return nullptr;
  }
  noWidget_ = no;
  yesWidget_ = yes;
  no->SetTextW(noLabel);
  yes->SetTextW(yesLabel);
  text->SetTextW(message);
  // One delegate serves both buttons. OnYesNoButton tells them apart by the widget pointers stored
  // above.
  const auto answer = ui::EventDelegate::Make<&UIPopupManager::OnYesNoButton>(this);
  yes->SetEventDelegate(kPopupClickEvent, answer);
  no->SetEventDelegate(kPopupClickEvent, answer);
  // Each call replaces the previous answer callbacks, so only the most recent box's answers run.
  yesCallback_ = onYes;
  noCallback_ = onNo;
  popup->navigationWidgets.clear();
  popup->AddNavigationWidget("YesWidget");
  popup->AddNavigationWidget("NoWidget");
  ShowPopup("YesNo", PopupDoneCallback(), instant, keepOnTop);
  return popup;
}

void UIPopupManager::OnYesNoButton(int32_t, ui::UIWidget* widget) {
  // The answer callback runs before the hide is queued, so it may still read the box's widgets.
  if (widget == yesWidget_ && yesCallback_) {
    yesCallback_(kPopupClickEvent, widget);
  } else if (widget == noWidget_ && noCallback_) {
    noCallback_(kPopupClickEvent, widget);
  }
  HidePopup("YesNo", PopupDoneCallback(), false);
}

UIPopup* UIPopupManager::ShowPrompt(const std::u16string& nameText, const std::u16string& message,
                                    const std::u16string& buttonLabel,
                                    const ui::EventDelegate& onOk, bool instant, bool keepOnTop) {
  UIPopup* popup = GetPopup("Prompt", false);
  if (!popup || !popup->panel) {
    VLOG(MSG_ERROR, "No valid prompt box created!");
    return nullptr;
  }
  // The name and message boxes are optional. Without btn_ok, nothing in the popup closes it
  // through the manager.
  if (ui::UIWidget* w = popup->FindWidget("namebox")) w->SetTextW(nameText);
  if (ui::UIWidget* w = popup->FindWidget("messagebox")) w->SetTextW(message);
  ui::UIWidget* ok = popup->FindWidget("btn_ok");
  if (ok) {
    ok->SetTextW(buttonLabel);
    ok->SetEventDelegate(kPopupClickEvent,
                         ui::EventDelegate::Make<&UIPopupManager::OnPromptButton>(this));
  }
  popup->navigationWidgets.clear();
  popup->AddNavigationWidget("btn_ok");
  ShowPopup("Prompt", PopupDoneCallback(), instant, keepOnTop);
  // Storing the callback after ShowPopup is enough, because the show only takes effect in the next
  // Tick.
  promptCallback_ = onOk;
  return popup;
}

void UIPopupManager::OnPromptButton(int32_t, ui::UIWidget* widget) {
  if (promptCallback_) promptCallback_(kPopupClickEvent, widget);
  HidePopup("Prompt", PopupDoneCallback(), false);
}

void UIPopupManager::PlaceInputShield() {
  ui::UIManager& ui = ui::UIManager::Instance();
  // Looked up each time: the UI manager owns it and may delete every panel.
  ui::UIWidget* shield = ui.FindPanel(kShieldName);
  UIPopup* top = nullptr;
  int32_t topIndex = -1;
  int32_t up = 0;
  for (const auto& p : popups_) {
    // Popups on their way out are neither counted nor chosen as the top.
    if (!p->IsVisible() || p->hiding) continue;
    ++up;
    const int32_t index = ui.IndexOfPanel(p->panel);
    if (index > topIndex) {
      topIndex = index;
      top = p.get();
    }
  }
  if (keepOnTop_ && keepOnTop_->IsVisible() && !keepOnTop_->hiding) top = keepOnTop_;
  // The shield is hidden when fewer than two popups are up. For example, one message box alone
  // never gets a shield, even if it blocks all input.
  if (up < 2 || !top || !top->blockAll) {
    if (shield) shield->Visible = false;
    return;
  }
  if (!shield) {
    shield = ui.CreatePanel(kShieldName);
    shield->SetPos(Vec2(0.0f, 0.0f));
    shield->SetSize(Vec2(1.0f, 1.0f));
  }
  shield->Visible = true;
  shield->BlockAll = true;
  // MovePanel places the shield relative to the top popup's panel in the UI manager's order.
  ui.MovePanel(shield, top->panel);
}

void UIPopupManager::FadeOutFadePanel() {
  // No popup stays up: what it uncovers takes clicks again while the dimming fades.
  fadePanel_->BlockAll = false;
  fadePanel_->ClearMovers();
  fadePanel_->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  // Fades alpha from 1 to 0 over kFadeSeconds, and the hide queued after the fade takes the panel
  // down.
  ui::UIMover::AddXFade(fadePanel_, 0.0f, kFadeSeconds, Vec2(1.0f, 0.0f));
  ui::UIMover::AddHide(fadePanel_);
}

void UIPopupManager::ApplyShow(const PopupData& request) {
  UIPopup* popup = GetPopup(request.name, false);
  if (!popup) return;
  ui::UIManager& ui = ui::UIManager::Instance();
  if (fadePanel_) {
    // A dimming panel that is already up and still is only raised. Otherwise its running fade is
    // replaced with a new one.
    if (fadePanel_->Visible && !fadePanel_->HasMovers()) {
      ui.BringToFront(fadePanel_);
    } else {
      const float start =
          fadePanel_->Visible ? static_cast<float>(fadePanel_->color >> 24) / 255.0f : 0.0f;
      fadePanel_->ClearMovers();
      fadePanel_->Visible = true;
      if (request.instant) {
        fadePanel_->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
      } else {
        fadePanel_->SetColor(1.0f, 1.0f, 1.0f, start);
        ui::UIMover::AddXFade(fadePanel_, 0.0f, kFadeSeconds, Vec2(start, 1.0f));
      }
      ui.BringToFront(fadePanel_);
    }
    // Whatever the dimming covers, outside the popups' own rectangles too, takes no input
    // while a popup is up: a click beside a message box must not reach the screen under it.
    fadePanel_->BlockAll = true;
  }
  popup->Show(request.callback, request.instant);
  // Set only after the show, and replaced by each later keep-on-top show.
  if (request.keepOnTop) keepOnTop_ = popup;
}

void UIPopupManager::ApplyHide(const PopupData& request) {
  UIPopup* popup = GetPopup(request.name, false);
  if (!popup || !popup->IsVisible() || popup->panel->HasBlockingMover()) return;
  if (fadePanel_ && fadePanel_->Visible) {
    // The count includes the closing popup, so more than 1 means another popup stays up.
    if (CountActivePopups(false) > 1) {
      // The popup under the closing one takes the top back, drawn and clicked above every
      // other popup; the closing one animates out above it.
      if (UIPopup* under = PopupUnder(popup)) {
        ui::UIManager& ui = ui::UIManager::Instance();
        ui.BringToFront(fadePanel_);
        ui.BringToFront(under->panel);
        // Each raise goes to the front, which leaves the order from the top: closing popup, the
        // one under it, dimming.
        ui.BringToFront(popup->panel);
      }
    } else {
      // The last popup is closing, so the dimming fades out as it animates away.
      FadeOutFadePanel();
    }
  }
  popup->Hide(request.callback, request.instant);
  ClearKeepOnTop(popup);
}

// The stack is the UI manager's panel order, which decides both drawing and input: the one
// under a popup is the visible popup drawn next below it. Only the top popup has one; a popup
// closed from under another leaves the order as it is.
UIPopup* UIPopupManager::PopupUnder(const UIPopup* popup) const {
  const ui::UIManager& ui = ui::UIManager::Instance();
  const int32_t index = ui.IndexOfPanel(popup->panel);
  UIPopup* under = nullptr;
  int32_t underIndex = -1;
  for (const auto& p : popups_) {
    if (p.get() == popup || !p->IsVisible()) continue;
    const int32_t at = ui.IndexOfPanel(p->panel);
    // Any visible popup above this one means it is not the top, and then there is no popup under
    // it.
    if (at > index) return nullptr;
    if (at > underIndex) {
      underIndex = at;
      under = p.get();
    }
  }
  return under;
}

void UIPopupManager::Tick(float) {
  // Taken out first: a show requested while shows are applied waits for the next tick.
  std::vector<PopupData> shows;
  // Swapping empties the queue before any show is applied.
  shows.swap(pendingShows_);
  // Sorted by request order. Because hides are applied after shows, a hide requested in the same
  // frame as a show sees the popup already shown.
  std::stable_sort(shows.begin(), shows.end(),
                   [](const PopupData& a, const PopupData& b) { return a.sequence < b.sequence; });
  for (const PopupData& d : shows) ApplyShow(d);
  std::vector<PopupData> hides;
  hides.swap(pendingHides_);
  std::stable_sort(hides.begin(), hides.end(),
                   [](const PopupData& a, const PopupData& b) { return a.sequence < b.sequence; });
  for (const PopupData& d : hides) ApplyHide(d);

  ui::UIManager& ui = ui::UIManager::Instance();
  if (keepOnTop_ && keepOnTop_->panel) {
    ui::UIWidget* topmost = nullptr;
    const auto& panels = ui.GetPanels();
    // Scans from the end of the panel list for the frontmost visible panel, and raises the
    // keep-on-top panel only if another one is in front.
    for (size_t i = panels.size(); i-- > 0;) {
      if (panels[i]->Visible) {
        topmost = panels[i];
        break;
      }
    }
    if (topmost != keepOnTop_->panel) ui.BringToFront(keepOnTop_->panel);
  }
  PlaceInputShield();
  // Counted after this tick's shows and hides, so a popup animating out still counts.
  const int32_t n = CountActivePopups(false);
  if (!fadePanel_ || !fadePanel_->Visible) return;
  if (n > 0) {
    // The dimming goes to the keep-on-top popup, otherwise to the lowest visible popup. Its start
    // value of 10000 lets any smaller panel index win.
    ui::UIWidget* target = keepOnTop_ ? keepOnTop_->panel : nullptr;
    if (!target) {
      int32_t lowest = 10000;
      for (const auto& p : popups_) {
        if (!p->IsVisible()) continue;
        const int32_t index = ui.IndexOfPanel(p->panel);
        if (index < lowest) {
          lowest = index;
          target = p->panel;
        }
      }
    }
    if (target) ui.MovePanel(fadePanel_, target);
  } else if (!fadePanel_->HasMovers()) {
    FadeOutFadePanel();
  }
}

void UIPopupManager::Navigate(int32_t horizontal, int32_t vertical, int32_t press) {
  // The first visible popup in list order, which GetPopup keeps as most recently requested first.
  for (const auto& p : popups_) {
    if (p->IsVisible()) {
      p->Navigate(horizontal, vertical, press);
      return;
    }
  }
}

void UIPopupManager::Reset() {
  // Unlike ForgetPanels alone, Reset also clears the OnShow and OnHide listeners.
  ForgetPanels();
  OnShow.Clear();
  OnHide.Clear();
}

void UIPopupManager::ForgetPanels() {
  // Clears every queue, list, pointer and answer callback the manager holds. The listeners stay.
  pendingShows_.clear();
  pendingHides_.clear();
  buttons_.clear();
  popups_.clear();
  yesWidget_ = nullptr;
  noWidget_ = nullptr;
  yesCallback_.Clear();
  noCallback_.Clear();
  promptCallback_.Clear();
  fadePanel_ = nullptr;
  keepOnTop_ = nullptr;
}

}  // namespace gameflow
