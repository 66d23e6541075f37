/*
 * Manages the guide's page layouts. Fields are registered once, and a layout loaded into the
 * current page panel binds one widget per registered field, found by the name "<layout>_<field>".
 * SelectLayout shows one layout of the current panel at a time. ApplyField and ApplyBodyItems fill
 * the bound widgets according to each field's kind. Body lists remember which rows are links, so
 * OnListEvent can turn a click into a linkEvent_ with that row's GuideBodyItem. A widget-destroyed
 * listener removes layouts and link tables whose widgets go away, so no stale pointer is kept.
 */
#include "hom/story/guide_layout.h"

#include <algorithm>

#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/story/guide_data.h"
#include "ui/mouse_device.h"
#include "ui/ui_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace guide {

namespace {

constexpr int32_t kGlLmbRelease = ui::kEventLmbRelease;  // 14

std::unique_ptr<GuideLayoutManager>& GlSlot() {
  // Statics end in the reverse order of their making: the UI manager, made before the slot,
  // outlives the manager the slot holds, whose destructor unregisters from it.
  static ui::UIManager& interface = ui::UIManager::Instance();
  (void)interface;
  static std::unique_ptr<GuideLayoutManager> slot;
  return slot;
}

// The type check comes before the downcast, so any widget that is not a list gives null.
ui::UIListWidget* GlAsList(ui::UIWidget* widget) {
  if (!widget || widget->GetType() != ui::kTypeList) return nullptr;
  return static_cast<ui::UIListWidget*>(widget);
}

ui::UIWidget* GlLoadPanel(const std::string& name) {
  ui::UIManager& ui = ui::UIManager::Instance();
  // A panel that is already loaded under this name is reused and not loaded a second time.
  if (ui::UIWidget* found = ui.FindPanel(name)) return found;
  const std::string path = "ui/" + name + ".ui";
  vfs::FileData file;
  // LoadPanel receives the path in file.name even when Open fails.
  if (!vfs::FileSystem::Instance().Open(path, file)) file.name = path;
  return ui.LoadPanel(file);
}

void GlNotAList(ui::UIWidget* widget) {
  VLOG(MSG_WARNING,
       "Warning!! Expected widget " << widget->GetName() << " to be a list, but it is not!!");
}

// Rows are appended in order whatever the list's sort setting.
int32_t GlAppendRow(ui::UIListWidget* list, const std::string& text) {
  return list->AddRow(text, static_cast<int32_t>(list->rows.size()));
}

}  // namespace

void ApplyImageField(ui::UIWidget* widget, const std::string& text) {
  if (!widget) return;
  std::vector<std::string> pieces;
  // An empty text leaves pieces empty, so all three states are cleared.
  if (!text.empty()) pieces = util::Tokenize(text, ",", true);
  auto piece = [&pieces](size_t i) { return i < pieces.size() ? pieces[i] : std::string(); };
  // Missing pieces become empty names, for example "a,b" sets state 0 to "a", state 1 to "b" and
  // clears state 2.
  widget->SetStateImage(2, piece(2));
  widget->SetStateImage(1, piece(1));
  widget->SetStateImage(0, piece(0));
}

void ApplyListField(ui::UIWidget* widget, const std::string& text) {
  if (!widget) return;
  ui::UIListWidget* list = GlAsList(widget);
  // A widget that is not a list still shows the whole text as plain text after the warning.
  if (!list) {
    GlNotAList(widget);
    widget->SetText(text);
    return;
  }
  list->ClearRows();
  // For example, "one|two:three" gives three rows in that order.
  for (const std::string& piece : util::Tokenize(text, ",:|", true)) GlAppendRow(list, piece);
}

GuideLayoutManager& GuideLayoutManager::Instance() {
  std::unique_ptr<GuideLayoutManager>& slot = GlSlot();
  if (!slot) slot = std::make_unique<GuideLayoutManager>();
  return *slot;
}

// Resetting runs the destructor, which unregisters from the UI manager's widget-destroyed event.
void GuideLayoutManager::ResetInstance() {
  std::unique_ptr<GuideLayoutManager>& slot = GlSlot();
  if (slot) slot.reset();
}

// These four fields, in this order, are the ones each new layout tries to bind.
GuideLayoutManager::GuideLayoutManager() {
  RegisterField("title", kGuideFieldText, false);
  RegisterField("image", kGuideFieldImage, false);
  RegisterField("body", kGuideFieldList, false);
  RegisterField("caption", kGuideFieldText, false);
}

GuideLayoutManager::~GuideLayoutManager() {
  ui::UIManager::Instance().widgetDestroyed.Unregister(this);
}

// Bindings are made only in AddLayout, so a field registered after a layout exists is not bound in
// that layout.
void GuideLayoutManager::RegisterField(const std::string& name, int32_t kind, bool replace) {
  if (name.empty()) return;
  if (GuideLayoutField* known = fields_.Find(name)) {
    if (replace) known->kind = kind;
    return;
  }
  auto field = std::make_unique<GuideLayoutField>();
  field->name = name;
  field->kind = kind;
  GuideLayoutField* raw = field.get();
  // Only a newly added name joins fieldOrder_, which keeps the list free of duplicates.
  if (fields_.Add(name, std::move(field))) fieldOrder_.push_back(raw);
}

// For example, panel "guide_page" and layout "map" give the key "guide_pagemap"; a null panel
// gives "map" alone.
std::string GuideLayoutManager::LayoutKey(const ui::UIWidget* panel, const std::string& name) {
  return (panel ? panel->GetName() : std::string()) + name;
}

void GuideLayoutManager::AddLayouts(const std::vector<std::string>& names) {
  for (const std::string& name : names) AddLayoutPanel(name);
}

void GuideLayoutManager::AddLayoutPanel(const std::string& name) {
  // SetPanel must have been called first, because layouts are always hung under the current panel.
  if (!panel_) {
    PROGRAMMER_ASSERT();
    return;
  }
  // A widget of that name already in the panel means the layout was loaded there before, which
  // keeps it to one copy per panel.
  if (panel_->FindByName(name)) {
    VLOG(MSG_COMMENT, "Not adding layout " << name << ", already exists in panel "
                                           << panel_->GetName() << " !!");
    return;
  }
  ui::UIWidget* root = GlLoadPanel(name);
  if (!root) return;
  // Layouts go into the panel's "layouts" widget if it has one, and straight into the panel if it
  // does not.
  ui::UIWidget* container = panel_->FindByName("layouts");
  if (!container) container = panel_;
  ui::UIManager& ui = ui::UIManager::Instance();
  // The loaded root is taken off the top-level panel list before it becomes a child, so it is not
  // listed in both places.
  ui.RemovePanel(root, false);
  if (!container->AddChild(root)) {
    // A child of that name is there already: the panel stays a panel.
    ui.AddPanel(root);
    return;
  }
  // Each layout starts hidden; only SelectLayout shows one.
  root->SetVisible(false);
  AddLayout(name, root);
}

GuideLayout* GuideLayoutManager::AddLayout(const std::string& name, ui::UIWidget* root) {
  auto layout = std::make_unique<GuideLayout>();
  layout->name = name;
  layout->panel = panel_;
  layout->root = root;
  GuideLayout* raw = layout.get();
  // A layout already known under this panel and name is returned instead, and nothing new is
  // bound.
  if (!layouts_.Add(LayoutKey(panel_, name), std::move(layout))) {
    return layouts_.Find(LayoutKey(panel_, name));
  }
  layoutOrder_.push_back(raw);
  // A layout whose panel goes is forgotten with it.
  ui::UIManager::Instance().widgetDestroyed.Register(this, &GuideLayoutManager::OnWidgetGone, this);
  for (const GuideLayoutField* field : fieldOrder_) {
    // For example, layout "map" and field "body" look for the widget "map_body".
    const std::string widgetName = name + "_" + field->name;
    ui::UIWidget* widget = root ? root->FindByName(widgetName) : nullptr;
    // A missing widget leaves that field unbound, and later ApplyField and ApplyBodyItems calls
    // for it do nothing.
    if (!widget) {
      VLOG(MSG_ERROR,
           "Error!! Layout UI " << name << " does not contain widget " << widgetName << " !!");
      continue;
    }
    auto binding = std::make_unique<GuideFieldBinding>();
    binding->widget = widget;
    binding->kind = field->kind;
    raw->bindings.Add(field->name, std::move(binding));
    // Only list widgets get the click handler, since only body lists can carry links.
    if (GlAsList(widget)) {
      widget->SetEventDelegate(kGlLmbRelease,
                               ui::EventDelegate::Make<&GuideLayoutManager::OnListEvent>(this));
    }
  }
  return raw;
}

// The callback is static, so the manager arrives through the user pointer given at Register.
void GuideLayoutManager::OnWidgetGone(ui::UIWidget* widget, void* user) {
  auto* self = static_cast<GuideLayoutManager*>(user);
  // The destroyed widget may itself be a body list, so its link table is removed first.
  self->bodyRows_.erase(widget);
  // Doomed layouts are collected first, so layoutOrder_ is not changed while it is being walked.
  std::vector<GuideLayout*> gone;
  for (GuideLayout* layout : self->layoutOrder_) {
    if (layout->root == widget || layout->panel == widget) gone.push_back(layout);
  }
  for (GuideLayout* layout : gone) {
    // The bound widgets' link tables go with the layout, so OnListEvent cannot look up a widget
    // that no longer exists.
    for (auto& kv : layout->bindings) self->bodyRows_.erase(kv.second->widget);
    self->layoutOrder_.erase(
        std::find(self->layoutOrder_.begin(), self->layoutOrder_.end(), layout));
    // The key is built from the layout's own panel and name, which are read before it leaves
    // layouts_.
    self->layouts_.Remove(LayoutKey(layout->panel, layout->name));
  }
  // Once its page panel is gone, AddLayoutPanel and SelectLayout stop working until SetPanel is
  // called again.
  if (widget == self->panel_) self->panel_ = nullptr;
}

GuideLayout* GuideLayoutManager::FindLayout(ui::UIWidget* panel, const std::string& name) const {
  return layouts_.Find(LayoutKey(panel, name));
}

GuideLayout* GuideLayoutManager::SelectLayout(const std::string& name) {
  if (!panel_) return nullptr;
  GuideLayout* selected = nullptr;
  if (!name.empty()) {
    selected = FindLayout(panel_, name);
    if (!selected) return nullptr;
  }
  // Layouts of other panels keep their visibility, and a layout with no root is skipped.
  for (GuideLayout* layout : layoutOrder_) {
    if (layout->panel != panel_ || !layout->root) continue;
    layout->root->SetVisible(layout == selected);
  }
  return selected;
}

void GuideLayoutManager::ApplyField(GuideLayout* layout, const std::string& field,
                                    const std::string& text) {
  if (!layout) return;
  GuideFieldBinding* binding = layout->Find(field);
  if (!binding || !binding->widget) return;
  switch (binding->kind) {
    case kGuideFieldText:
      binding->widget->SetText(text);
      break;
    case kGuideFieldImage:
      ApplyImageField(binding->widget, text);
      break;
    // Rows made from plain text carry no links, so the widget's old link table is removed and no
    // click on them can raise a link.
    case kGuideFieldList:
      bodyRows_.erase(binding->widget);
      ApplyListField(binding->widget, text);
      break;
    default:
      break;
  }
}

void GuideLayoutManager::ApplyBodyItems(GuideLayout* layout, const std::string& field,
                                        const std::vector<GuideBodyItem>& items) {
  if (!layout) return;
  GuideFieldBinding* binding = layout->Find(field);
  if (!binding || !binding->widget) return;
  // Body items need a list with link rows, so a binding of any other kind is refused with an
  // error.
  if (binding->kind != kGuideFieldList) {
    VLOG(MSG_ERROR, "Cannot apply body text data to widget " << field << ", must be a UIList!!");
    return;
  }
  FillBodyList(binding->widget, items);
}

void GuideLayoutManager::FillBodyList(ui::UIWidget* widget,
                                      const std::vector<GuideBodyItem>& items) {
  ui::UIListWidget* list = GlAsList(widget);
  if (!list) {
    GlNotAList(widget);
    return;
  }
  list->ClearRows();
  // The entry is created if it is missing, and the pointers are kept, so the items must stay alive
  // and in place while the list shows them, as an entry's BodyItems do once loaded.
  std::vector<const GuideBodyItem*>& links = bodyRows_[widget];
  links.clear();
  for (const GuideBodyItem& item : items) {
    const int32_t row = GlAppendRow(list, item.Key);
    // A row that failed to be added, or a row with no link, keeps no link word, so OnListEvent
    // ignores it.
    if (row < 0 || !item.IsLink()) continue;
    // For example, items A (plain), B and C (links) give rows 0, 1 and 2, with B's row word 1, C's
    // row word 2 and links {B, C}.
    links.push_back(&item);
    list->SetCellData(static_cast<uint32_t>(links.size()), row, 0);
  }
}

void GuideLayoutManager::OnListEvent(int32_t eventId, ui::UIWidget* widget) {
  if (eventId != kGlLmbRelease) return;
  ui::UIListWidget* list = GlAsList(widget);
  if (!list) return;
  // The row under the mouse is found at release time, not from the event's data.
  ui::UIListRow* row = list->HitTest(input::MouseDevice::Instance().position, false);
  if (!row || row->userData == 0) return;
  auto it = bodyRows_.find(widget);
  // Word 0 means no link, and a word past the table's end is refused, so a stale row cannot read
  // out of range.
  if (it == bodyRows_.end() || row->userData > it->second.size()) return;
  // The stored word is 1-based, so it is shifted back by one to index the table.
  linkEvent_.Fire(it->second[row->userData - 1]);
}

}  // namespace guide
