// The developer menu: entries (a label in a named group, with an action and optionally a live
// value) that any code adds and removes, drawn as text over the game screen and driven by
// the arrow keys and Enter while it is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/keyboard_device.h"

namespace dd {

class DebugMenu : public input::KeyboardListener {
 public:
  struct Item;
  // Arguments are pointer-sized so that callers can hand objects to their actions.
  using Action = void (*)(uintptr_t arg1, uintptr_t arg2);
  using ValueFn = std::string (*)(const Item& item, uintptr_t arg);

  struct Item {
    std::string label;
    std::string group;  // may be empty
    int32_t order = 0;  // position within the group, smaller first
    Action action = nullptr;
    uintptr_t actionArg1 = 0;
    uintptr_t actionArg2 = 0;
    ValueFn value = nullptr;
    uintptr_t valueArg = 0;
    bool close = false;  // running the entry closes the menu
  };

  static constexpr uint32_t kKeyUp = 38;
  static constexpr uint32_t kKeyDown = 40;
  static constexpr uint32_t kKeyEnter = 13;
  static constexpr uint32_t kSelectionColour = 0x8000FF00;
  static constexpr int32_t kExitOrder = 9999;

  static DebugMenu& Instance();
  ~DebugMenu() override;

  // Overwrites the entry FindItem finds, or appends a new one.
  void AddItem(const std::string& label, const std::string& group, int32_t order, bool close,
               Action action = nullptr, uintptr_t actionArg1 = 0, uintptr_t actionArg2 = 0,
               ValueFn value = nullptr, uintptr_t valueArg = 0);
  // The first entry with the label and, when the group is not empty, the group; both
  // compared without regard to letter case.
  Item* FindItem(const std::string& label, const std::string& group);
  // Every entry with the label, or with a group given only the last one of that group.
  void RemoveItem(const std::string& label, const std::string& group);
  void RemoveItems(const std::string& group);

  void Show();
  // The font the menu is drawn with; the game's states choose their own.
  void SetFont(const std::string& name) { fontName_ = name; }
  const std::string& GetFont() const { return fontName_; }
  // Back to the state the menu is made in: closed, only the Exit entry, the small font.
  void Reset();
  bool IsOpen() const { return open_; }
  void OnKeyDown(const input::KeyRecord& key) override;
  // While open, the keys it answers are its alone (not the screen's under it).
  bool TakesKey(const input::KeyRecord& key) const override;
  // Queues the menu's texts and the selection box for this frame.
  void Render();

  void SortItems();
  static bool ItemLess(const Item& a, const Item& b);
  // The run of entries [first, last) that shares the selected entry's group; empty when none
  // is selected.
  std::pair<int, int> GetSelectedGroupRange() const;

  int GetItemCount() const { return static_cast<int>(items_.size()); }
  const Item* GetItem(int index) const;
  int GetSelected() const { return selected_; }

 private:
  DebugMenu();

  std::vector<std::unique_ptr<Item>> items_;
  int32_t selected_ = -1;
  std::string fontName_ = "smallfont";
  float x_ = 0.05f;
  float y_ = 0.05f;
  float labelColumn_ = 1.0f;   // in indents of 30 pixels
  float valueColumn_ = 12.0f;  // in indents of 30 pixels
  bool open_ = false;
  bool changed_ = false;
};

}  // namespace dd
