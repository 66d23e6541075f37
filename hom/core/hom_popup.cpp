/*
 * Connects framework popups to the popup manager. Load registers the panel file with the popup's
 * own pointer as the callback word, and the forwarding functions turn that word back into the
 * popup to call its update, open and close hooks. Show and Hide go through the manager by panel
 * name. The container owns each popup, loads it once and shows it only while its panel is hidden.
 */
#include "hom/core/hom_popup.h"

#include "core/delegate.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_popup_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

constexpr int32_t kPopupCloseEvent = 14;

// The word is the HOMUIPopup pointer that Load passed to RegisterPopup.
HOMUIPopup* PopupOfWord(uintptr_t word) {
  return reinterpret_cast<HOMUIPopup*>(word);
}

void PopupForwardUpdate(gameflow::UIPopup* /*popup*/, uintptr_t word) {
  // Updates get the game clock's frame time, not a time from the manager.
  PopupOfWord(word)->OnUpdate(GameClock::Instance().frameTime);
}

void PopupForwardOpen(gameflow::UIPopup* /*popup*/, uintptr_t word) {
  PopupOfWord(word)->OnOpen();
}

void PopupForwardClose(gameflow::UIPopup* /*popup*/, uintptr_t word) {
  PopupOfWord(word)->OnClose();
}

}  // namespace

void HOMUIPopup::Show(bool a, bool b) {
  // Prepare runs first; false leaves the popup unopened.
  if (Prepare(a, b))
    HOMPopupManager::Instance().OpenPopup(GetPanelName(), GetShowFlagA(), GetShowFlagB());
}

void HOMUIPopup::Hide() {
  HOMPopupManager::Instance().ClosePopup(GetPanelName(), GetHideFlag());
}

void HOMUIPopup::OnCloseButton(int32_t eventId, ui::UIWidget* /*widget*/) {
  // Only the event bound in Load closes the popup.
  if (eventId == kPopupCloseEvent) Hide();
}

bool HOMUIPopup::IsPanelVisible() const {
  return panel && panel->Visible;
}

void HOMUIPopup::Load() {
  const std::string name = GetPanelName();
  // A panel name already registered gets back its first engine popup, and that popup keeps the
  // callbacks of the first registration.
  enginePopup = HOMPopupManager::Instance().RegisterPopup("ui/" + name + ".ui", &PopupForwardUpdate,
                                                          &PopupForwardOpen, &PopupForwardClose,
                                                          reinterpret_cast<uintptr_t>(this));
  if (!enginePopup) {
    VLOG(MSG_ERROR, "ERROR!! Unable to load popup " << name << " !!");
    return;
  }
  panel = enginePopup->panel;
  if (!panel) {
    VLOG(MSG_ERROR, "ERROR!! Popup " << name << " does not have a valid panel!!");
    return;
  }
  closeButton = panel->FindByName(GetCloseButtonName());
  if (closeButton) {
    // Escape closes the popup as its close button does.
    enginePopup->escapeWidget = closeButton->name;
    closeButton->SetEventDelegate(kPopupCloseEvent,
                                  ui::EventDelegate::Make<&HOMUIPopup::OnCloseButton>(this));
  }
  SetupPanel(panel);
}

namespace {

std::unique_ptr<HOMPopupContainer>& PopupContainerSlot() {
  static std::unique_ptr<HOMPopupContainer> instance;
  return instance;
}

}  // namespace

HOMPopupContainer& HOMPopupContainer::Instance() {
  std::unique_ptr<HOMPopupContainer>& slot = PopupContainerSlot();
  // The container is made on first use and deleted by ResetInstance, so the next call builds an
  // empty one.
  if (!slot) slot = std::make_unique<HOMPopupContainer>();
  return *slot;
}

void HOMPopupContainer::ResetInstance() {
  PopupContainerSlot().reset();
}

bool HOMPopupContainer::Add(std::unique_ptr<HOMUIPopup>& popup) {
  if (!popup) return false;
  HOMUIPopup* raw = popup.get();
  const std::string name = raw->GetPanelName();
  if (popups_.Contains(name)) return false;
  popups_.Add(name, std::move(popup));
  // Load runs after the popup is stored, and only for a name seen the first time.
  raw->Load();
  return true;
}

void HOMPopupContainer::Show(const std::string& name, bool a, bool b) {
  HOMUIPopup* popup = popups_.Find(name);
  if (!popup || popup->IsPanelVisible()) return;
  popup->Show(a, b);
}

}  // namespace hom
