/*
 * Implements the guide's three pages and the entry page's thumbnail strip. Each Init looks up
 * named child widgets in the page's panel and binds their left-button release to member handlers.
 * SetData parses the page's data text, and Refresh writes the chosen record into the widgets. The
 * contents page and the thumbnails open other pages through the manager's ShowPage, passing an
 * entry name or an image link. The entry page shares the GuideLayoutManager singleton, pointing it
 * at its own panel before each use. Most close requests only set closing_, while the popup's
 * RequestClose also calls Close at once.
 */
#include "hom/story/guide_ui_page.h"

#include "core/log.h"
#include "core/string_util.h"
#include "hom/story/guide_data.h"
#include "hom/story/guide_layout.h"
#include "ui/mouse_device.h"
#include "ui/ui_list.h"
#include "ui/ui_widget.h"

namespace guide {

namespace {

// The single event every handler here is bound to; OnThumbnailEvent also checks it, so other
// events reaching a thumbnail are ignored.
constexpr int32_t kGuLmbRelease = ui::kEventLmbRelease;

// A null widget is skipped, so Init still runs when a panel lacks an optional button; that button
// then simply never calls back.
template <auto Method, typename Page>
void GuBind(ui::UIWidget* widget, Page* page) {
  if (widget) widget->SetEventDelegate(kGuLmbRelease, ui::EventDelegate::Make<Method>(page));
}

// Null-safe lookup: with a null panel_, every widget field stays null, and later code checks each
// one before use.
ui::UIWidget* GuFind(ui::UIWidget* root, const char* name) {
  return root ? root->FindByName(name) : nullptr;
}

}  // namespace

// --- Contents page --------------------------------------------------------------------------

void GuideTocPage::Init() {
  GuidePage::Init();
  if (!panel_) return;
  // Buttons are numbered from 1 and the search stops at the first gap. With chapter_1, chapter_2
  // and chapter_4 present, only two buttons are made. The text and image children may be missing.
  for (int n = 1;; ++n) {
    ui::UIWidget* button = panel_->FindByNameF("chapter_%d", n);
    if (!button) break;
    auto item = std::make_unique<ChapterButton>();
    item->button = button;
    item->text = button->FindByNameF("chapter_%d_text", n);
    item->image = button->FindByNameF("chapter_%d_image", n);
    GuBind<&GuideTocPage::OnChapterButton>(button, this);
    buttons_.push_back(std::move(item));
  }
}

bool GuideTocPage::SetData(const std::string&) {
  // Pairs the i-th button with the i-th chapter. With 5 buttons and 3 chapters, buttons 4 and 5
  // get a null chapter and are hidden. Chapters beyond the button count never appear. The data is
  // never refused.
  const std::vector<GuideChapterInfo*> chapters = GuideChapterData::Instance().GetChapters();
  for (size_t i = 0; i < buttons_.size(); ++i) {
    ChapterButton& item = *buttons_[i];
    item.chapter = i < chapters.size() ? chapters[i] : nullptr;
    if (!item.chapter) {
      item.button->SetVisible(false);
      continue;
    }
    item.button->SetVisible(true);
    if (item.text) item.text->SetText(item.chapter->Name);
    if (item.image) item.image->SetStateImage(0, item.chapter->Image);
  }
  return true;
}

// Buttons are matched by widget identity. A hidden button (null chapter) does nothing.
void GuideTocPage::OnChapterButton(int32_t, ui::UIWidget* widget) {
  for (const auto& item : buttons_) {
    if (item->button != widget) continue;
    if (item->chapter) OpenChapter(item->chapter->Name);
    return;
  }
}

void GuideTocPage::OpenChapter(const std::string& name) {
  GuideEntryInfo* entry = GuideEntryData::Instance().FirstEntryOfChapter(name);
  // With no first entry the call returns early, and this page stays open rather than being marked
  // closing.
  if (!entry) return;
  if (manager_) manager_->ShowPage(manager_->GetEntryPageName(), entry->Name);
  // Set after ShowPage, whatever ShowPage did with the entry page.
  closing_ = true;
}

// --- Image popup ----------------------------------------------------------------------------

void GuidePopupPage::Init() {
  GuidePage::Init();
  title_ = GuFind(panel_, "title");
  image_ = GuFind(panel_, "image");
  caption_ = GuFind(panel_, "caption");
  next_ = GuFind(panel_, "next_btn");
  prev_ = GuFind(panel_, "prev_btn");
  GuBind<&GuidePopupPage::OnNextButton>(next_, this);
  GuBind<&GuidePopupPage::OnPrevButton>(prev_, this);
}

void GuidePopupPage::Reset() {
  closing_ = false;
  set_ = nullptr;
  position_ = 0;
}

// Splits the data into the set name and the bracketed position text. The parsed position is not
// range-checked here; Refresh clamps it.
bool GuidePopupPage::SetData(const std::string& data) {
  std::string setName;
  std::string positionText;
  util::SplitEnclosed(data, '[', ']', setName, positionText);
  GuideImageSet* set = GuideImageData::Instance().FindSet(setName);
  // A refused link leaves set_ and position_ as they were.
  if (!set) return false;
  set_ = set;
  position_ = util::ParseInt(positionText);
  Refresh();
  return true;
}

// Clamps position_ into 0..n-1 and keeps the clamped value. With 4 images, 7 becomes 3 and -2
// becomes 0. With no set or an empty set, the widgets keep their old content. The title shows the
// image's Image string.
void GuidePopupPage::Refresh() {
  if (!set_ || set_->images.empty()) return;
  const int32_t n = set_->Count();
  if (position_ < 0) position_ = 0;
  if (position_ > n - 1) position_ = n - 1;
  const GuideImageInfo* shown = set_->images[static_cast<size_t>(position_)];
  if (title_) title_->SetText(shown->Image);
  if (image_) image_->SetStateImage(0, shown->Image);
  if (caption_) caption_->SetText(shown->Caption);
  if (manager_) {
    // Next is greyed on the last picture and Prev on the first. Greyed buttons still click, so
    // StepForward and StepBack carry their own bounds.
    manager_->SetButtonEnabled(this, next_, position_ < n - 1);
    manager_->SetButtonEnabled(this, prev_, position_ > 0);
  }
}

void GuidePopupPage::StepBack(int32_t) {
  // The count argument is ignored: each call moves one picture. At position 0 nothing changes.
  if (position_ < 1) return;
  --position_;
  Refresh();
}

void GuidePopupPage::StepForward(int32_t) {
  // Stops at the last picture; with no set there is nothing to step through.
  if (!set_ || position_ >= set_->Count() - 1) return;
  ++position_;
  Refresh();
}

void GuidePopupPage::RequestClose(int32_t, ui::UIWidget*) {
  closing_ = true;
  Close();
}

void GuidePopupPage::OnNextButton(int32_t, ui::UIWidget*) {
  StepForward(1);
}

void GuidePopupPage::OnPrevButton(int32_t, ui::UIWidget*) {
  StepBack(1);
}

// --- Thumbnails -----------------------------------------------------------------------------

void GuideThumbnails::Init() {
  // The strip lives in the owning entry page's panel and uses the same numbering rule as the
  // chapter buttons: thumbnail_1 upward, stopping at the first gap.
  ui::UIWidget* panel = owner_ ? owner_->GetPanel() : nullptr;
  if (!panel) return;
  for (int n = 1;; ++n) {
    ui::UIWidget* widget = panel->FindByNameF("thumbnail_%d", n);
    if (!widget) break;
    auto item = std::make_unique<Thumbnail>();
    item->widget = widget;
    item->image = widget->FindByNameF("thumbnail_%d_image", n);
    item->caption = widget->FindByNameF("thumbnail_%d_caption", n);
    GuBind<&GuideThumbnails::OnWidgetEvent>(widget, this);
    items_.push_back(std::move(item));
  }
}

void GuideThumbnails::SetThumbnails(const std::string& setName) {
  // An empty name skips the lookup. An unknown name also yields null. Both hide every slot.
  ShowImageSet(setName.empty() ? nullptr : GuideImageData::Instance().FindSet(setName));
}

// The first n slots show images 0..n-1. With 6 slots and 4 images, slots 5 and 6 are hidden. Their
// shown is cleared, so OnWidgetEvent ignores clicks on them.
void GuideThumbnails::ShowImageSet(GuideImageSet* set) {
  set_ = set;
  const size_t n = set ? set->images.size() : 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    Thumbnail& item = *items_[i];
    if (i >= n) {
      item.shown = nullptr;
      item.widget->SetVisible(false);
      continue;
    }
    item.shown = set->images[i];
    item.widget->SetVisible(true);
    if (item.image) item.image->SetStateImage(0, item.shown->Image);
    if (item.caption) item.caption->SetText(item.shown->Caption);
  }
}

void GuideThumbnails::OnWidgetEvent(int32_t eventId, ui::UIWidget* widget) {
  for (const auto& item : items_) {
    if (item->shown && item->widget == widget) {
      OnThumbnailEvent(item.get(), eventId);
      return;
    }
  }
}

void GuideThumbnails::OnThumbnailEvent(Thumbnail* item, int32_t eventId) {
  if (eventId != kGuLmbRelease || !set_ || !item || !owner_) return;
  GuideManager* manager = owner_->GetManager();
  if (!manager) return;
  // The popup's position is the image's index in the set, searched from 0. BuildImageLink turns
  // the set and that index into the data text the popup's SetData parses back.
  const int32_t position = set_->IndexOfImage(item->shown, 0);
  manager->ShowPage(manager->GetPopupPageName(), BuildImageLink(set_, position));
}

// --- Entry page -----------------------------------------------------------------------------

GuideEntryPage::GuideEntryPage(GuideManager* manager, ui::UIWidget* panel)
    : GuidePage(manager, panel) {}

GuideEntryPage::~GuideEntryPage() = default;

void GuideEntryPage::Init() {
  GuidePage::Init();
  scrollUp_ = GuFind(panel_, "scroll_up");
  scrollDown_ = GuFind(panel_, "scroll_down");
  next_ = GuFind(panel_, "next_btn");
  prev_ = GuFind(panel_, "prev_btn");
  GuBind<&GuideEntryPage::OnScrollUpButton>(scrollUp_, this);
  GuBind<&GuideEntryPage::OnScrollDownButton>(scrollDown_, this);
  GuBind<&GuideEntryPage::NextEntry>(next_, this);
  GuBind<&GuideEntryPage::PrevEntry>(prev_, this);
  GuideLayoutManager& layouts = GuideLayoutManager::Instance();
  // The layout manager is shared, so it must point at this panel before layouts are added. Layouts
  // are added only when there is a panel.
  layouts.SetPanel(panel_);
  if (panel_) layouts.AddLayouts(GuideEntryData::Instance().GetLayoutNames());
  // The strip exists only when the manager wants thumbnails, so thumbnails_ may stay null.
  if (manager_ && manager_->UseThumbnails()) {
    thumbnails_ = std::make_unique<GuideThumbnails>(this);
    thumbnails_->Init();
  }
}

bool GuideEntryPage::SetData(const std::string& data) {
  std::string name;
  std::string ignored;
  // Only the name before any brackets is used.
  util::SplitEnclosed(data, '[', ']', name, ignored);
  // entry_ is overwritten before the check, so a refused name leaves the page with no entry.
  entry_ = GuideEntryData::Instance().Find(name);
  if (!entry_) return false;
  Refresh();
  return true;
}

ui::UIWidget* GuideEntryPage::BodyList() const {
  if (!layout_) return nullptr;
  const GuideFieldBinding* body = layout_->Find("body");
  // Returns the body field's widget only when it is a list. The scroll methods rely on this check
  // when they cast it to UIListWidget.
  if (!body || !body->widget || body->widget->GetType() != ui::kTypeList) return nullptr;
  return body->widget;
}

void GuideEntryPage::Refresh() {
  // Cleared first, so a failed refresh leaves no stale hover target for Tick.
  hover_ = nullptr;
  if (!entry_) return;
  GuideLayoutManager& layouts = GuideLayoutManager::Instance();
  // Pointed at this panel again, because the shared layout manager may have been set to another
  // panel since Init.
  layouts.SetPanel(panel_);
  layout_ = layouts.SelectLayout(entry_->Layout);
  if (!layout_) {
    VLOG(MSG_ERROR, "Error setting guide layout to " << entry_->Layout << " !!");
  } else {
    layouts.ApplyField(layout_, "title", entry_->Title);
    layouts.ApplyField(layout_, "image", entry_->Image);
    layouts.ApplyField(layout_, "caption", entry_->Caption);
    // The row list is used only when the manager allows it and the entry has body items. Otherwise
    // the plain Text fills the body field.
    if (manager_ && manager_->UseBodyList() && !entry_->BodyItems.empty()) {
      layouts.ApplyBodyItems(layout_, "body", entry_->BodyItems);
    } else {
      layouts.ApplyField(layout_, "body", entry_->Text);
    }
    if (manager_) {
      const GuideEntryData& entries = GuideEntryData::Instance();
      manager_->SetButtonEnabled(this, prev_, entries.PrevEntry(entry_, false) != nullptr);
      manager_->SetButtonEnabled(this, next_, entries.NextEntry(entry_, false) != nullptr);
    }
    hover_ = BodyList();
  }
  // Runs even when no layout was found, so the strip still follows the entry.
  if (thumbnails_) thumbnails_->SetThumbnails(entry_->Thumbnails);
}

void GuideEntryPage::ChangeEntry(GuideEntryInfo* other) {
  // A null neighbour means the chapter's first or last entry: nothing changes and neither manager
  // hook fires.
  if (!other) return;
  if (manager_) manager_->BeforeEntryChange(this);
  entry_ = other;
  Refresh();
  if (manager_) manager_->AfterEntryChange(this);
}

void GuideEntryPage::NextEntry(int32_t, ui::UIWidget*) {
  if (!entry_) return;
  ChangeEntry(GuideEntryData::Instance().NextEntry(entry_, false));
}

void GuideEntryPage::PrevEntry(int32_t, ui::UIWidget*) {
  if (!entry_) return;
  ChangeEntry(GuideEntryData::Instance().PrevEntry(entry_, false));
}

void GuideEntryPage::StepBack(int32_t) {
  // The count argument is ignored; the list goes straight to row 0.
  if (auto* list = static_cast<ui::UIListWidget*>(BodyList())) list->ScrollRows(0, true);
}

void GuideEntryPage::StepForward(int32_t) {
  if (auto* list = static_cast<ui::UIListWidget*>(BodyList())) {
    // Scrolls to whatever row ScrollToEnd reports.
    list->ScrollRows(list->ScrollToEnd(), true);
  }
}

void GuideEntryPage::OnScrollUpButton(int32_t, ui::UIWidget*) {
  StepBack(1);
}

void GuideEntryPage::OnScrollDownButton(int32_t, ui::UIWidget*) {
  StepForward(1);
}

void GuideEntryPage::Close() {
  // The contents page is requested before the base Close runs.
  if (manager_) manager_->ShowPage(manager_->GetTocPageName(), std::string());
  GuidePage::Close();
}

// Dropping layout_ and hover_ stops Tick's hover polling at once. Close itself is not called here.
void GuideEntryPage::RequestClose(int32_t, ui::UIWidget*) {
  closing_ = true;
  layout_ = nullptr;
  hover_ = nullptr;
}

void GuideEntryPage::Reset() {
  closing_ = false;
  layout_ = nullptr;
  hover_ = nullptr;
}

void GuideEntryPage::Tick(float) {
  // Polls only for subclasses that want hover. OnHover or OnHoverOff is called on every tick, not
  // just when the mouse crosses the body list's edge.
  if (closing_ || !hover_ || !WantsHover()) return;
  const Vec2 mouse = input::MouseDevice::Instance().position;
  if (hover_->HitTest(mouse)) {
    OnHover(hover_, mouse);
  } else {
    OnHoverOff(hover_, mouse);
  }
}

// Empty hooks for subclasses that return true from WantsHover.
void GuideEntryPage::OnHover(ui::UIWidget*, const Vec2&) {}
void GuideEntryPage::OnHoverOff(ui::UIWidget*, const Vec2&) {}

}  // namespace guide
