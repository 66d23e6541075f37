// The overlay that shows a tutorial step's message on a panel: the step's picture in
// "portrait", its text in "TextBubble", the "main_panel" moved to the step's place. A click
// closes it unless the step names what may be clicked; then only a click on a listed room
// item or inventory entry does.
#pragma once

#include <string>

#include "hom/core/hom_overlay.h"

namespace tutorial {
struct TutorialInfo;
}

namespace hom {

class HOMTutorialMessageOverlay : public HOMOverlay {
 public:
  // Named after the step, over the loaded panel of that name (none when it is not loaded).
  HOMTutorialMessageOverlay(const tutorial::TutorialInfo* step, const std::string& panelName);
  ~HOMTutorialMessageOverlay() override;

  void Open(const std::string& openTransition, const std::string& stateAnimation) override;
  void Close(const std::string& closeTransition) override;
  // The panel is drawn by the user interface.
  void Render(const Vec2& scroll, float zoom) override;
  bool OnMouseUp(const Vec2& mouse, bool notLeft) override;
  bool OnMouseUpOverUI(const Vec2& mouse, bool notLeft) override;

  // Whether a click at the point closes the message.
  virtual bool ClickCloses(const Vec2& mouse);

  const tutorial::TutorialInfo* step;  // the step data's
};

}  // namespace hom
