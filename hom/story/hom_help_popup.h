// The help popup: the pages of infos/help.lua one at a time (text and picture), leafed with
// a right and a left arrow and closed with a close button. The options object makes it, so
// a game may use other widget names or another panel; GetHelpPopup keeps the one instance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {
class UIWidget;
}

namespace hom {

struct HelpInfo;

class HOMHelpPopup {
 public:
  HOMHelpPopup() = default;
  HOMHelpPopup(const HOMHelpPopup&) = delete;
  HOMHelpPopup& operator=(const HOMHelpPopup&) = delete;

  // The page of that record; a record that is not among the pages shows the current page.
  virtual void Show(const HelpInfo* record);
  // The help table's page of that title, else the current page.
  virtual void ShowByName(const std::string& title);
  // Opens the popup on page n, clamped into the pages.
  virtual void ShowPage(int32_t n);
  virtual void ShowFirst();
  virtual void ShowCurrent();
  // Takes effect at the next refresh.
  virtual void SetLooping(bool flag);
  virtual void Hide();
  // Wraps to the first page only when looping.
  virtual void Next();
  // Never wraps.
  virtual void Prev();
  virtual void OnEventA(uint32_t /*a*/) {}
  virtual void OnEventB(uint32_t /*a*/, uint32_t /*b*/) {}
  // Puts the current page into the widgets and shows the arrows that lead somewhere.
  virtual void Refresh();
  virtual ~HOMHelpPopup();
  virtual std::string GetPanelName() { return "help"; }
  virtual std::string GetRightArrowName() { return "rightarrow"; }
  virtual std::string GetLeftArrowName() { return "leftarrow"; }
  virtual std::string GetCloseButtonName() { return "close_button"; }
  virtual std::string GetTextName() { return "text"; }
  virtual std::string GetImageName() { return "image"; }
  virtual bool IsAvailable() { return true; }
  // Registers the panel with the popup manager and hooks the buttons.
  virtual void Init();
  // Copies the help table's page list (file order); the table is not read again after.
  virtual void LoadEntries();
  virtual void OnClosePressed(int32_t eventId, ui::UIWidget* widget);
  virtual void OnRightPressed(int32_t eventId, ui::UIWidget* widget);
  virtual void OnLeftPressed(int32_t eventId, ui::UIWidget* widget);

  int32_t GetIndex() const { return index; }
  bool IsLooping() const { return looping; }
  const std::vector<const HelpInfo*>& GetPages() const { return pages; }
  ui::UIWidget* GetPanel() const { return panel; }

 protected:
  int32_t PageCount() const { return static_cast<int32_t>(pages.size()); }

  ui::UIWidget* panel = nullptr;  // the popup manager's
  ui::UIWidget* rightArrow = nullptr;
  ui::UIWidget* leftArrow = nullptr;
  ui::UIWidget* closeButton = nullptr;
  ui::UIWidget* text = nullptr;
  ui::UIWidget* image = nullptr;
  int32_t index = 0;
  bool looping = false;
  std::vector<const HelpInfo*> pages;  // the help table's
};

// The one help popup, made through the options object on the first call that gets one,
// then registered and filled. Null while the options object makes none.
HOMHelpPopup* GetHelpPopup();
// Deletes the kept popup (for tests; the program keeps it to the end).
void ResetHelpPopup();

}  // namespace hom
