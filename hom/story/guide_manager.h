// The frame of the strategy guide: the pages by name, the list of open pages (the last one
// on top), showing a page with a data text, ticking and closing the open pages, and the
// links clicked in entry bodies. The pages are panels made by type name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "core/notify_event.h"

namespace ui {
class UIWidget;
}

namespace guide {

struct GuideBodyItem;
class GuideManager;

class GuidePage {
 public:
  GuidePage(GuideManager* manager, ui::UIWidget* panel);
  virtual ~GuidePage() = default;
  GuidePage(const GuidePage&) = delete;
  GuidePage& operator=(const GuidePage&) = delete;

  virtual const char* GetType() const = 0;
  // Binds "exit_btn" to RequestClose.
  virtual void Init();
  // Resets, takes the data and asks the manager to show the page; false when refused.
  virtual bool Show(const std::string& data);
  virtual void Close();
  virtual void Tick(float dt);
  virtual void Refresh();
  virtual void StepBack(int32_t count);
  virtual void StepForward(int32_t count);
  virtual void RequestClose(int32_t eventId, ui::UIWidget* widget);
  virtual bool SetData(const std::string& data) = 0;
  virtual void Reset();

  GuideManager* GetManager() const { return manager_; }
  ui::UIWidget* GetPanel() const { return panel_; }
  ui::UIWidget* GetExitButton() const { return exitButton_; }
  bool IsClosing() const { return closing_; }
  void SetClosing(bool closing) { closing_ = closing; }

 protected:
  GuideManager* manager_;  // not owned
  ui::UIWidget* panel_;    // owned by the UI manager
  ui::UIWidget* exitButton_ = nullptr;
  bool closing_ = false;
};

// Pages by type name; creators take the manager and the panel. Built with "toc", "page" and
// "popup".
class GuidePageFactory : public num::MetaFactory2<GuidePage, GuideManager*, ui::UIWidget*> {
 public:
  static GuidePageFactory& Instance();
  // Back to the three built-in types (tests).
  static void ResetInstance();
  GuidePageFactory();
};

class GuideManager {
 public:
  GuideManager();
  virtual ~GuideManager();
  GuideManager(const GuideManager&) = delete;
  GuideManager& operator=(const GuideManager&) = delete;

  virtual std::string GetTocPageName() const { return "guide_toc"; }
  virtual std::string GetEntryPageName() const { return "guide_page"; }
  virtual std::string GetPopupPageName() const { return "guide_popup"; }
  virtual bool UseBodyList() const { return true; }
  virtual bool UseThumbnails() const { return true; }
  // Makes the three pages and listens for body links.
  virtual void Init();
  virtual void Shutdown();
  virtual void Tick(float dt);
  virtual void ShowPage(const std::string& name, const std::string& data);
  virtual void CloseAll();
  virtual void SetPageVisible(GuidePage* page, bool visible);
  // Greys a button; it stays clickable.
  virtual void SetButtonEnabled(GuidePage* page, ui::UIWidget* widget, bool enabled);
  virtual void OnLink(const std::string& type, const std::string& data);
  virtual void BeforeEntryChange(GuidePage* page);
  virtual void AfterEntryChange(GuidePage* page);
  // Null when the name holds a page already, the panel cannot be loaded or the type is
  // unknown.
  virtual GuidePage* CreatePage(const std::string& name, const std::string& typeName);

  bool IsOpen() const { return !open_.empty(); }
  // Moves the page to the top of the open list.
  void AddOpenPage(GuidePage* page);
  void RemoveOpenPage(GuidePage* page);
  bool IsPageOpen(const GuidePage* page) const;
  GuidePage* FindPage(const std::string& name) const { return pages_.Find(name); }
  const std::vector<GuidePage*>& GetOpenPages() const { return open_; }

  // The layout manager's link event: the clicked row's Type and Data to OnLink while a page
  // is open.
  static void OnLinkEvent(const GuideBodyItem* item, num::ListenerKey key, void* user);

 private:
  num::NamedSet<GuidePage*> pages_{true};
  std::vector<GuidePage*> open_;  // not owning; the last is on top
  bool listening_ = false;
};

}  // namespace guide
