/*
 * Implements the panel base, the generic close-and-skip panel and the panel factory. The base
 * ticks and renders its child panels and hands them back to the UI manager on Close. HOMGenUI
 * looks up its widgets by names taken from the system options in Load, hooks the buttons and reads
 * the active area in Open, and unhooks in Close; the button handlers act on the minigame through
 * its flags and skip calls. The factory maps hashed kind names to creator functions, and Create
 * stamps the kind name on each panel and loads it.
 */
#include "hom/minigame/hom_minigame_ui.h"

#include <algorithm>

#include "core/hash.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_simonsays_ui.h"
#include "hom/minigame/hom_minigame_ho_ui.h"
#include "hom/room/hom_reward_popup.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

HOMMinigameUIBase* MakeGenericPanel(HOMRoom* room, ui::UIWidget* panel) {
  return new HOMGenUI(room, panel);
}

// Whether the panel object shows and hides its widget panel itself; the framework leaves that
// to whoever loaded the panel.
constexpr bool kGenUIShowsPanel = false;

}  // namespace

// ---- base ----

void HOMMinigameUIBase::RemoveChildPanel(ui::UIWidget* widget) {
  // A widget that is not in the list is ignored; a null entry that is in it is erased but not
  // handed to the UI manager.
  auto it = std::find(childPanels.begin(), childPanels.end(), widget);
  if (it == childPanels.end()) return;
  childPanels.erase(it);
  if (!widget) return;
  // The widget becomes a top-level panel again before it is hidden and deactivated.
  ui::UIManager::Instance().AddPanel(widget);
  widget->SetVisible(false);
  widget->SetActive(false);
}

// RemoveChildPanel always finds the front entry and erases it, so each pass shrinks the list by
// one and the loop ends.
void HOMMinigameUIBase::Close() {
  while (!childPanels.empty()) RemoveChildPanel(childPanels.front());
}

void HOMMinigameUIBase::Update(float dt) {
  for (ui::UIWidget* child : childPanels) {
    // Null entries are skipped here and in Draw.
    if (child) child->Tick(dt);
  }
}

void HOMMinigameUIBase::Draw() {
  for (ui::UIWidget* child : childPanels) {
    if (child) child->Render(false);
  }
}

// ---- generic panel ----

void HOMGenUI::Load() {
  // Without a panel or the options, all four widget pointers stay null and Open, Close and
  // SetButtonsLocked leave them alone.
  if (!panel) return;
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!options) return;
  closeButton = panel->FindByName(options->GetMinigameCloseName());
  skipButton = panel->FindByName(options->GetMinigameSkipName());
  minigamePanel = panel->FindByName(options->GetMinigamePanelName());
  activeArea = panel->FindByName(options->GetActiveAreaName());
}

void HOMGenUI::Open() {
  if (closeButton) {
    closeButton->SetEventDelegate(ui::kEventLmbRelease,
                                  ui::EventDelegate::Make<&HOMGenUI::OnCloseReleased>(this));
  }
  if (skipButton) {
    skipButton->SetEventDelegate(ui::kEventLmbRelease,
                                 ui::EventDelegate::Make<&HOMGenUI::OnSkipReleased>(this));
  }
  // With kGenUIShowsPanel false the panel's visibility is left to whoever loaded it.
  if (panel && kGenUIShowsPanel) panel->SetVisible(true);
  if (activeArea) {
    // Position (0.1, 0.2) and size (0.5, 0.5) give bounds (0.1, 0.2) to (0.6, 0.7); without an
    // active area the base's 0 to 1 defaults stay.
    boundsMin = activeArea->position;
    boundsMax = activeArea->position + activeArea->size;
  }
}

void HOMGenUI::UnhookButtons() {
  // An empty delegate replaces the handler, so a later release no longer reaches this object.
  if (closeButton) closeButton->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
  if (skipButton) skipButton->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
}

void HOMGenUI::Close() {
  UnhookButtons();
  // Base Close runs last so the child panels go back to the UI manager after the buttons are
  // unhooked.
  if (panel && kGenUIShowsPanel) panel->SetVisible(false);
  HOMMinigameUIBase::Close();
}

void HOMGenUI::SetButtonsLocked(bool locked) {
  if (skipButton) skipButton->SetActive(!locked);
  if (closeButton) closeButton->SetActive(!locked);
}

void HOMGenUI::OnCloseReleased(int32_t, ui::UIWidget*) {
  // The close only goes through when the minigame accepts a click; the panel's own hook runs
  // before the minigame's close flag is set.
  if (!minigame || !minigame->CanClick(true)) return;
  OnClosePressed();
  minigame->closeRequested = true;
}

void HOMGenUI::OnSkipReleased(int32_t, ui::UIWidget*) {
  if (!minigame || minigame->invalid || !minigame->CanSkip()) return;
  // During the end delay the skip button cuts the delay short instead of skipping the game.
  if (minigame->IsEndDelayRunning()) {
    minigame->SkipEndDelay(true);
    return;
  }
  // A solved minigame or one already asked to close is not skipped.
  if (minigame->solved || minigame->closeRequested) return;
  OnSkipPressed();
  // The record's FastSkip flag chooses Skip over SkipNow; a minigame without data always takes
  // SkipNow.
  if (minigame->data && minigame->data->FastSkip) {
    minigame->Skip();
  } else {
    minigame->SkipNow();
  }
}

// ---- factory ----

HOMMinigameUIFactory& HOMMinigameUIFactory::Instance() {
  // A function-local static, built on first use; its constructor registers the built-in kinds.
  static HOMMinigameUIFactory factory;
  return factory;
}

HOMMinigameUIFactory::HOMMinigameUIFactory() {
  RegisterBuiltIns();
  // Panels queue reward popups; make sure the queue exists before the first panel.
  RewardPopup::Instance();
}

void HOMMinigameUIFactory::RegisterBuiltIns() {
  // "default" and "ui_generic" share one creator; with replace false a kind already registered
  // keeps its first creator.
  Add("default", &MakeGenericPanel, false);
  Add("ui_generic", &MakeGenericPanel, false);
  Add("ui_simonsays", &MakeSimonSaysPanel, false);
  Add("ui_ho", &CreateHOListPanel, false);
  Add("ui_hosprite", &CreateHOSpriteListPanel, false);
}

void HOMMinigameUIFactory::Add(const std::string& kind, Creator creator, bool replace) {
  if (kind.empty() || !creator) return;
  // Creators are keyed by the hash, so two names that hash alike share one slot.
  const uint32_t key = HashName(kind, true);
  auto it = creators_.find(key);
  if (it == creators_.end()) {
    creators_.emplace(key, creator);
  } else if (replace) {
    it->second = creator;
  }
}

HOMMinigameUIBase* HOMMinigameUIFactory::Create(const std::string& kind, HOMRoom* room,
                                                ui::UIWidget* panel) const {
  if (kind.empty()) return nullptr;
  auto it = creators_.find(HashName(kind, true));
  if (it == creators_.end()) return nullptr;
  HOMMinigameUIBase* made = it->second(room, panel);
  if (!made) return nullptr;
  // The name is stored as the caller spelled it, and Load runs before the panel is returned.
  made->kindName = kind;
  made->Load();
  return made;
}

}  // namespace hom
