// Grows a small panel to fit a text: the text widget is fitted to the text, and the base
// widget behind it (normally a nine-part skin) grows by the same amount in one of four
// directions. Every resize starts from the recorded sizes, so a panel never shrinks below
// them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"

namespace ui {

class UIWidget;

class UIAutoResize {
 public:
  enum Mode : int32_t { kDown = 0, kUp = 1, kRight = 2, kLeft = 3 };

  struct Part {
    UIWidget* widget = nullptr;  // not owned
    Vec2 homePos{0.0f, 0.0f};
    Vec2 homeSize{0.0f, 0.0f};
  };

  struct UIResizeInfo {
    int32_t mode = kDown;
    UIWidget* panel = nullptr;  // not owned
    Part base;
    Part text;
    std::vector<Part> further;  // moved by the growth
  };

  using Set = num::NamedSet<UIResizeInfo*>;

  static Set& Instance();
  static bool Add(UIWidget* panel, int32_t mode);
  static void SetParts(UIWidget* panel, UIWidget* baseWidget, UIWidget* textWidget);
  static void Resize(UIWidget* panel, const std::string& utf8Text);
};

}  // namespace ui
