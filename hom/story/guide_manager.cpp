/*
 * Runs the guide's pages. A factory maps the type names "toc", "page" and "popup" to page classes.
 * Init loads each page's panel hidden, creates the page and registers for the layout manager's
 * link event. open_ is a stack of shown pages in show order, with the newest at the back. Showing
 * and closing both go through SetPageVisible, which keeps that stack in line with panel
 * visibility. Tick drives the open pages from the top down and carries out a close that a page
 * asked for.
 */
#include "hom/story/guide_manager.h"

#include <algorithm>

#include "core/file_system.h"
#include "hom/story/guide_data.h"
#include "hom/story/guide_layout.h"
#include "hom/story/guide_ui_page.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace guide {

namespace {

std::unique_ptr<GuidePageFactory>& GmFactorySlot() {
  static std::unique_ptr<GuidePageFactory> slot;
  return slot;
}

// Every page class must be constructible from (manager, panel) to be registered with the factory.
template <typename Page>
std::unique_ptr<GuidePage> GmMakePage(GuideManager* manager, ui::UIWidget* panel) {
  return std::make_unique<Page>(manager, panel);
}

// This follows the same lookup as the layout loader: reuse a panel loaded under this name,
// otherwise load "ui/<name>.ui".
ui::UIWidget* GmLoadPanel(const std::string& name) {
  ui::UIManager& ui = ui::UIManager::Instance();
  if (ui::UIWidget* found = ui.FindPanel(name)) return found;
  const std::string path = "ui/" + name + ".ui";
  vfs::FileData file;
  // LoadPanel is handed the path even when Open fails.
  if (!vfs::FileSystem::Instance().Open(path, file)) file.name = path;
  return ui.LoadPanel(file);
}

}  // namespace

// --- Pages ----------------------------------------------------------------------------------

GuidePage::GuidePage(GuideManager* manager, ui::UIWidget* panel)
    : manager_(manager), panel_(panel) {}

// The exit button is optional; without one, a page only closes when it is told to.
void GuidePage::Init() {
  exitButton_ = panel_ ? panel_->FindByName("exit_btn") : nullptr;
  // A click only marks the page as closing, and GuideManager::Tick carries out the close on its
  // next pass.
  if (exitButton_) {
    exitButton_->SetEventDelegate(ui::kEventLmbRelease,
                                  ui::EventDelegate::Make<&GuidePage::RequestClose>(this));
  }
}

bool GuidePage::Show(const std::string& data) {
  Reset();
  // A page whose data is refused stays hidden and is not added to the open list.
  if (!SetData(data)) return false;
  if (manager_) manager_->SetPageVisible(this, true);
  return true;
}

void GuidePage::Close() {
  if (manager_) manager_->SetPageVisible(this, false);
}

void GuidePage::Tick(float) {}
void GuidePage::Refresh() {}
void GuidePage::StepBack(int32_t) {}
void GuidePage::StepForward(int32_t) {}

void GuidePage::RequestClose(int32_t, ui::UIWidget*) {
  closing_ = true;
}

void GuidePage::Reset() {
  closing_ = false;
}

// --- Factory --------------------------------------------------------------------------------

GuidePageFactory& GuidePageFactory::Instance() {
  std::unique_ptr<GuidePageFactory>& slot = GmFactorySlot();
  if (!slot) slot = std::make_unique<GuidePageFactory>();
  return *slot;
}

void GuidePageFactory::ResetInstance() {
  GmFactorySlot().reset();
}

// These three type names are the ones Init asks for, one for each page.
GuidePageFactory::GuidePageFactory() {
  Register("toc", &GmMakePage<GuideTocPage>);
  Register("page", &GmMakePage<GuideEntryPage>);
  Register("popup", &GmMakePage<GuidePopupPage>);
}

// --- Manager --------------------------------------------------------------------------------

GuideManager::GuideManager() {
  // Made first so that the layout manager outlives a guide that lives until exit.
  GuideLayoutManager::Instance();
}

GuideManager::~GuideManager() {
  // A manager that was never shut down must not stay a listener of the link event.
  if (listening_) GuideLayoutManager::Instance().GetLinkEvent().Unregister(this);
  // open_ holds raw pointers to pages owned by pages_, so it is emptied first.
  open_.clear();
  pages_.Clear();
}

// A page whose panel cannot be loaded, or whose type is unknown, is skipped without an error.
void GuideManager::Init() {
  CreatePage(GetTocPageName(), "toc");
  CreatePage(GetEntryPageName(), "page");
  CreatePage(GetPopupPageName(), "popup");
  // The manager itself is the listener key; OnLinkEvent turns the key back into the manager.
  GuideLayoutManager::Instance().GetLinkEvent().Register(this, &GuideManager::OnLinkEvent);
  listening_ = true;
}

void GuideManager::Shutdown() {
  // Unregistering comes first, so no link click reaches pages while they are being closed.
  GuideLayoutManager::Instance().GetLinkEvent().Unregister(this);
  listening_ = false;
  // Pages are closed while they still exist, and only then is pages_ emptied.
  CloseAll();
  open_.clear();
  pages_.Clear();
}

GuidePage* GuideManager::CreatePage(const std::string& name, const std::string& typeName) {
  // A second page under the same name is refused, and null is returned.
  if (pages_.Find(name)) return nullptr;
  ui::UIWidget* panel = GmLoadPanel(name);
  if (!panel) return nullptr;
  // The panel is hidden before its page is made, so it appears only through Show.
  panel->SetVisible(false);
  std::unique_ptr<GuidePage> page = GuidePageFactory::Instance().Create(typeName, this, panel);
  if (!page) return nullptr;
  // A page joins pages_ only after Init, so every page reachable by name has already been set up.
  page->Init();
  GuidePage* raw = page.get();
  pages_.Add(name, std::move(page));
  return raw;
}

// An unknown page name is ignored.
void GuideManager::ShowPage(const std::string& name, const std::string& data) {
  if (GuidePage* page = pages_.Find(name)) page->Show(data);
}

bool GuideManager::IsPageOpen(const GuidePage* page) const {
  return std::find(open_.begin(), open_.end(), page) != open_.end();
}

void GuideManager::AddOpenPage(GuidePage* page) {
  if (!page) return;
  // Removing the page first moves a reopened page to the top instead of listing it twice.
  RemoveOpenPage(page);
  open_.push_back(page);
}

void GuideManager::RemoveOpenPage(GuidePage* page) {
  auto it = std::find(open_.begin(), open_.end(), page);
  if (it != open_.end()) open_.erase(it);
}

void GuideManager::Tick(float dt) {
  // A Close removes its page and may open another (the entry page returns to the contents
  // page), so each page of this pass is looked up again before it is ticked; pages opened
  // during the pass wait for the next one.
  const std::vector<GuidePage*> pass = open_;
  // The pass runs from the back, so the newest page is ticked first.
  for (size_t i = pass.size(); i-- > 0;) {
    GuidePage* page = pass[i];
    if (!IsPageOpen(page)) continue;
    page->Tick(dt);
    if (page->IsClosing() && IsPageOpen(page)) page->Close();
  }
}

void GuideManager::CloseAll() {
  // The top page each time: a closing page may open another, which is closed in turn. The
  // bound stops pages that keep reopening each other.
  size_t budget = 2 * (pages_.Size() + open_.size()) + 1;
  // For example, with 3 pages and 2 open, the budget is 2 * (3 + 2) + 1 = 11 passes.
  while (!open_.empty() && budget-- > 0) {
    GuidePage* page = open_.back();
    page->SetClosing(true);
    page->Close();
    // A page whose Close left it open is taken off all the same.
    if (IsPageOpen(page)) {
      SetPageVisible(page, false);
      RemoveOpenPage(page);
    }
  }
  // Pages left after the budget runs out are hidden and removed without calling Close.
  while (!open_.empty()) {
    GuidePage* rest = open_.back();
    SetPageVisible(rest, false);
    RemoveOpenPage(rest);
  }
}

void GuideManager::SetPageVisible(GuidePage* page, bool visible) {
  if (!page || !page->GetPanel()) return;
  ui::UIWidget* panel = page->GetPanel();
  // The panel is brought to the front before it is shown, so a newly opened page draws above the
  // others.
  if (visible) {
    ui::UIManager::Instance().BringToFront(panel);
    panel->SetVisible(true);
    AddOpenPage(page);
  } else {
    panel->SetVisible(false);
    RemoveOpenPage(page);
  }
}

void GuideManager::SetButtonEnabled(GuidePage*, ui::UIWidget* widget, bool enabled) {
  if (!widget) return;
  // A disabled widget is drawn at half brightness in both its colour and its text, and stays fully
  // opaque.
  const float c = enabled ? 1.0f : 0.5f;
  widget->SetColor(c, c, c, 1.0f);
  widget->SetTextColor(c, c, c, 1.0f);
}

void GuideManager::OnLink(const std::string&, const std::string&) {}
void GuideManager::BeforeEntryChange(GuidePage*) {}
void GuideManager::AfterEntryChange(GuidePage*) {}

void GuideManager::OnLinkEvent(const GuideBodyItem* item, num::ListenerKey key, void*) {
  // The key was the manager's address at Register, so casting it back gives the manager.
  auto* self = reinterpret_cast<GuideManager*>(static_cast<intptr_t>(key));
  if (!self || !item || !self->IsOpen()) return;
  // A row with neither type nor data is not a link, so it never reaches OnLink.
  if (item->Type.empty() && item->Data.empty()) return;
  self->OnLink(item->Type, item->Data);
}

}  // namespace guide
