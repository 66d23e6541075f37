/*
 * Runs the single help popup. GetHelpPopup has the options object make it; Init then registers the
 * panel with the popup manager and hooks the arrows and close button to Next, Prev and Hide, and
 * LoadEntries copies the page list. Showing a page opens the popup, then Refresh writes the page
 * at index into the widgets.
 */
#include "hom/story/hom_help_popup.h"

#include "gameflow/popup_manager.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_misc.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

HOMHelpPopup*& HelpPopupSlot() {
  static HOMHelpPopup* popup = nullptr;
  return popup;
}

// The open callback handed to RegisterPopup does nothing.
void HelpPopupOnOpen(gameflow::UIPopup*, uintptr_t) {}

}  // namespace

HOMHelpPopup::~HOMHelpPopup() = default;

void HOMHelpPopup::Show(const HelpInfo* record) {
  for (int32_t i = 0; i < PageCount(); ++i) {
    // Matched by pointer against the copied pages; a null record falls through to the current
    // page.
    if (record && pages[static_cast<size_t>(i)] == record) {
      ShowPage(i);
      return;
    }
  }
  ShowCurrent();
}

void HOMHelpPopup::ShowByName(const std::string& title) {
  if (const HelpInfo* record = HelpData::Instance().Find(title)) {
    Show(record);
  } else {
    ShowCurrent();
  }
}

void HOMHelpPopup::ShowPage(int32_t n) {
  // Example: with four pages, n of 9 becomes 3 and n of -2 becomes 0; with no pages n ends at -1
  // and Refresh shows nothing.
  if (n < 0) n = 0;
  if (n > PageCount() - 1) n = PageCount() - 1;
  HOMPopupManager::Instance().OpenPopup(GetPanelName(), false, false);
  index = n;
  Refresh();
}

void HOMHelpPopup::ShowFirst() {
  ShowPage(0);
}

void HOMHelpPopup::ShowCurrent() {
  ShowPage(index);
}

void HOMHelpPopup::SetLooping(bool flag) {
  looping = flag;
}

void HOMHelpPopup::Hide() {
  HOMPopupManager::Instance().ClosePopup(GetPanelName(), false);
}

void HOMHelpPopup::Next() {
  if (index < PageCount() - 1) {
    ++index;
    Refresh();
  } else if (looping) {
    index = 0;
    Refresh();
  }
}

void HOMHelpPopup::Prev() {
  if (index > 0) {
    --index;
    Refresh();
  }
}

void HOMHelpPopup::Refresh() {
  // Covers an empty page list and an index from before LoadEntries.
  if (index < 0 || index > PageCount() - 1) return;
  const HelpInfo* record = pages[static_cast<size_t>(index)];
  if (!record) return;
  if (text) text->SetText(record->Text);
  if (image) image->SetStateImage(0, record->Image);
  // With looping on, both arrows stay visible on every page.
  if (rightArrow) rightArrow->SetVisible(looping || index < PageCount() - 1);
  if (leftArrow) leftArrow->SetVisible(looping || index > 0);
}

void HOMHelpPopup::Init() {
  gameflow::UIPopup* popup = HOMPopupManager::Instance().RegisterPopup(
      "ui/" + GetPanelName() + ".ui", nullptr, &HelpPopupOnOpen, nullptr,
      reinterpret_cast<uintptr_t>(this));
  if (!popup || !popup->panel) return;
  panel = popup->panel;
  rightArrow = panel->FindByName(GetRightArrowName());
  leftArrow = panel->FindByName(GetLeftArrowName());
  closeButton = panel->FindByName(GetCloseButtonName());
  text = panel->FindByName(GetTextName());
  image = panel->FindByName(GetImageName());
  if (rightArrow) {
    rightArrow->SetEventDelegate(ui::kEventLmbRelease,
                                 ui::EventDelegate::Make<&HOMHelpPopup::OnRightPressed>(this));
  }
  if (leftArrow) {
    leftArrow->SetEventDelegate(ui::kEventLmbRelease,
                                ui::EventDelegate::Make<&HOMHelpPopup::OnLeftPressed>(this));
  }
  if (closeButton) {
    closeButton->SetEventDelegate(ui::kEventLmbRelease,
                                  ui::EventDelegate::Make<&HOMHelpPopup::OnClosePressed>(this));
  }
}

void HOMHelpPopup::LoadEntries() {
  const std::vector<HelpInfo*>& all = HelpData::Instance().Pages();
  pages.assign(all.begin(), all.end());
}

void HOMHelpPopup::OnClosePressed(int32_t, ui::UIWidget*) {
  Hide();
}

void HOMHelpPopup::OnRightPressed(int32_t, ui::UIWidget*) {
  Next();
}

void HOMHelpPopup::OnLeftPressed(int32_t, ui::UIWidget*) {
  Prev();
}

HOMHelpPopup* GetHelpPopup() {
  HOMHelpPopup*& slot = HelpPopupSlot();
  if (slot) return slot;
  HOMSysOpt* options = HOMSysOpt::Instance();
  HOMHelpPopup* made = options ? options->CreateHelpPopup() : nullptr;
  if (!made) return nullptr;
  // The slot is filled before Init and LoadEntries, which run only for a newly made popup; a null
  // from the options object leaves the slot empty, so the next call asks again.
  slot = made;
  made->Init();
  made->LoadEntries();
  return made;
}

void ResetHelpPopup() {
  // The popup is not closed first; a later GetHelpPopup makes and registers a new one.
  delete HelpPopupSlot();
  HelpPopupSlot() = nullptr;
}

}  // namespace hom
