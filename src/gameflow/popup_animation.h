// The scripted animations with which popups come in and go out: named tables of steps in
// "infos/popup_anim.lua", turned into timed actions queued on the panel, and the two lists
// of default animation names for showing and hiding.
#pragma once

#include <string>
#include <vector>

#include "script/state_holder.h"
#include "ui/ui_mover.h"

namespace ui {
class UIWidget;
}

namespace gameflow {

class UIPopupAnimations : public script::StateHolder {
 public:
  static constexpr const char* kFileName = "infos/popup_anim.lua";

  // Built, and the file read, on first use.
  static UIPopupAnimations& Instance();

  // Reads the file again into a fresh state and fills both lists.
  void Load() override;

  // Queues the named animation on the panel. False when nothing was queued: no panel, no
  // state, or the name is not a table of the file.
  bool Play(ui::UIWidget* panel, const std::string& name, float delay, bool endAnimation,
            const ui::MoverDelegate& callback);

  // A random entry, or the empty text for an empty list.
  std::string RandomStartAnimation() const;
  std::string RandomEndAnimation() const;

  // Back to before the first use (for tests): the next Instance reads the file again.
  static void Reset();

  std::vector<std::string> startAnimations;
  std::vector<std::string> endAnimations;

 private:
  UIPopupAnimations() = default;

  static UIPopupAnimations& Storage();
  static bool loaded_;
};

// The next number of the runtime library's generator modulo the list's length.
std::string PickRandomName(const std::vector<std::string>& names);

}  // namespace gameflow
