/*
 * Keeps the developer menu's entries as heap records in one vector, so an Item pointer from
 * FindItem survives later appends. Adding and removing only set a flag; Show and the next Render
 * of an open menu sort by group and order and select the first entry. Render lists every group but
 * opens out only the selected entry's group. Keyboard listening is switched on in Show and off
 * again when a closing entry runs.
 */
#include "ui/debug_menu.h"

#include <algorithm>

#include "graphics/debug_draw.h"
#include "core/string_util.h"
#include "core/screen_metrics.h"
#include "ui/font_manager.h"

namespace dd {

namespace {

bool SameText(const std::string& a, const std::string& b) { return util::EqualsNoCase(a, b); }

}  // namespace

DebugMenu& DebugMenu::Instance() {
  static DebugMenu menu;
  return menu;
}

DebugMenu::DebugMenu() {
  Reset();
}

void DebugMenu::Reset() {
  items_.clear();
  selected_ = -1;
  open_ = false;
  fontName_ = "smallfont";
  SetEnabled(false);  // keys reach the menu only while it is open
  // Exit has no action, so running it just closes the menu; order 9999 sorts it after System
  // entries of smaller order.
  AddItem("Exit", "System", kExitOrder, true);
}

DebugMenu::~DebugMenu() = default;

void DebugMenu::AddItem(const std::string& label, const std::string& group, int32_t order,
                        bool close, Action action, uintptr_t actionArg1, uintptr_t actionArg2,
                        ValueFn value, uintptr_t valueArg) {
  // With an empty group, FindItem matches the label in any group, and that entry is overwritten
  // including its group, which becomes empty.
  Item* item = FindItem(label, group);
  if (!item) {
    items_.push_back(std::make_unique<Item>());
    item = items_.back().get();
  }
  *item = Item{label, group, order, action, actionArg1, actionArg2, value, valueArg, close};
  changed_ = true;
}

DebugMenu::Item* DebugMenu::FindItem(const std::string& label, const std::string& group) {
  for (auto& item : items_) {
    if (SameText(item->label, label) && (group.empty() || SameText(item->group, group))) {
      return item.get();
    }
  }
  return nullptr;
}

void DebugMenu::RemoveItem(const std::string& label, const std::string& group) {
  // Walks backwards, so an erase never shifts entries still to be checked. With a group, only the
  // first match met (the last of that group) is removed; without one, every entry with the label
  // goes.
  for (size_t i = items_.size(); i-- > 0;) {
    const Item& item = *items_[i];
    if (!SameText(item.label, label) || (!group.empty() && !SameText(item.group, group))) {
      continue;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    if (!group.empty()) break;
  }
  // Set even when nothing matched, so the next Render of an open menu sorts again and selects the
  // first entry.
  changed_ = true;
}

void DebugMenu::RemoveItems(const std::string& group) {
  for (size_t i = items_.size(); i-- > 0;) {
    if (SameText(items_[i]->group, group))
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  changed_ = true;
}

void DebugMenu::Show() {
  if (open_) return;
  open_ = true;
  SortItems();
  selected_ = items_.empty() ? -1 : 0;
  SetEnabled(true);
}

bool DebugMenu::ItemLess(const Item& a, const Item& b) {
  // Example: an ungrouped entry of order 5 sorts before System/9999 by order alone; Cheats/9 sorts
  // before System/1 because groups are compared first.
  if (a.group.empty() || b.group.empty()) return a.order < b.order;
  if (a.group != b.group) return a.group < b.group;
  return a.order < b.order;
}

void DebugMenu::SortItems() {
  selected_ = -1;
  changed_ = false;
  if (items_.empty()) return;
  // Stable, so entries of equal group and order keep the order they were added in. Entries
  // without a group compare by order alone, which is no strict ordering against grouped
  // entries; a merge sort stays inside the array whatever the comparisons say.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const std::unique_ptr<Item>& a, const std::unique_ptr<Item>& b) {
                     return ItemLess(*a, *b);
                   });
  selected_ = 0;
}

std::pair<int, int> DebugMenu::GetSelectedGroupRange() const {
  int count = GetItemCount();
  if (selected_ < 0 || selected_ >= count) return {0, 0};
  const std::string& group = items_[selected_]->group;
  // Example: with groups A, A, B, B, B and entry 3 selected, this gives first 2 and last 5.
  int first = selected_;
  while (first > 0 && SameText(items_[first - 1]->group, group)) --first;
  int last = selected_ + 1;
  while (last < count && SameText(items_[last]->group, group)) ++last;
  return {first, last};
}

const DebugMenu::Item* DebugMenu::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? items_[index].get() : nullptr;
}

bool DebugMenu::TakesKey(const input::KeyRecord& key) const {
  if (!open_ || items_.empty()) return false;
  return key.code == kKeyUp || key.code == kKeyDown || key.code == kKeyEnter;
}

void DebugMenu::OnKeyDown(const input::KeyRecord& key) {
  int count = GetItemCount();
  if (count == 0) return;
  switch (key.code) {
    case kKeyUp:
      // Up and Down wrap: with three entries, Up from 0 gives 2 and Down from 2 gives 0; from no
      // selection, Up goes to the last entry and Down to the first.
      selected_ = selected_ <= 0 || selected_ > count ? count - 1 : selected_ - 1;
      break;
    case kKeyDown:
      selected_ = selected_ + 1 >= count || selected_ < 0 ? 0 : selected_ + 1;
      break;
    case kKeyEnter: {
      if (selected_ < 0 || selected_ >= count) break;
      // Copied first: the action may remove or replace its own entry.
      Item item = *items_[selected_];
      // The entry's action runs before a closing entry shuts the menu and turns keyboard listening
      // off.
      if (item.action) item.action(item.actionArg1, item.actionArg2);
      if (item.close) {
        open_ = false;
        SetEnabled(false);
      }
      break;
    }
    default:
      break;
  }
}

void DebugMenu::Render() {
  if (!open_ || items_.empty()) return;
  // Sorting again also moves the selection back to the first entry.
  if (changed_) SortItems();

  FontManager& fonts = FontManager::Instance();
  Font* font = fonts.Find(fontName_);
  if (!font) return;
  float line = font->GetLineHeight();
  // Thirty pixels as a fraction of the screen width: labels sit one indent right of x and values
  // twelve indents, 360 pixels.
  float indent = 30.0f * ScreenMetrics.invWidth;
  float x = x_;
  float y = y_;
  auto [selectedFirst, selectedLast] = GetSelectedGroupRange();

  // Texts go out as "%s" arguments: a label is never a format.
  int count = GetItemCount();
  // Sorting keeps a group's entries adjacent; each run sharing a group (case ignored) gets a
  // header line, and only the run holding the selection lists its entries.
  for (int first = 0; first < count;) {
    const std::string& group = items_[first]->group;
    int last = first + 1;
    while (last < count && SameText(items_[last]->group, group)) ++last;

    fonts.DrawTextFontF(Vec2(x, y), font, "%s", group.c_str());
    y += line;
    if (first == selectedFirst && last == selectedLast) {
      for (int i = first; i < last; ++i) {
        const Item& item = *items_[i];
        bool selected = i == selected_;
        std::string text = selected ? "(" + item.label + ")" : item.label;
        if (item.value) text += " :";
        fonts.DrawTextFontF(Vec2(x + indent * labelColumn_, y), font, "%s", text.c_str());
        if (item.value) {
          std::string value = item.value(item, item.valueArg);
          fonts.DrawTextFontF(Vec2(x + indent * valueColumn_, y), font, "%s", value.c_str());
        }
        if (selected) {
          DebugDraw::Instance().AddBox2D(Vec2(x, y), Vec2(x + 0.5f, y + line), kSelectionColour,
                                         false);
        }
        y += line;
        // Past the bottom, item lines continue in a second column half a screen to the right,
        // starting from the top margin again; the selection box is one column wide.
        if (y > 0.999999f) {
          x += 0.5f;
          y = y_;
        }
      }
    }
    first = last;
  }
}

}  // namespace dd
