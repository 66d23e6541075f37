// The overlay that shows a tutorial step's message on a loaded panel: the step's picture in
// "portrait", its text in "TextBubble", the "main_panel" moved to the step's place. The room
// runs on under it. Without a white list any click marks the message done; with one only a
// click on a listed room item or inventory entry does. Opening and closing restore the
// panel's layout, so one panel serves many steps.
#pragma once

#include <string>

#include "core/math_vector.h"
#include "hom/core/hom_overlay.h"

namespace tutorial {
struct TutorialInfo;
}

namespace hom {

class HOMTutorialMessageOverlay : public HOMOverlay {
 public:
  // Over the loaded panel of that name (none when it is not loaded); type "Tutorial".
  HOMTutorialMessageOverlay(const tutorial::TutorialInfo* step, const std::string& panelName);
  ~HOMTutorialMessageOverlay() override;

  bool PausesPlay() override { return false; }
  bool LetsBelowRun() override { return true; }
  bool ReservedFlag() override { return true; }
  void Open(const std::string& openTransition, const std::string& stateAnimation) override;
  void Close(const std::string& closeTransition) override;
  // The panel is drawn by the user interface.
  void Render(const Vec2& scroll, float zoom) override;
  bool OnMouseUp(const Vec2& mouse, bool notLeft) override;
  bool OnMouseUpOverUI(const Vec2& mouse, bool notLeft) override;

  // A click that reached the room: answers whether the overlay takes it.
  virtual bool TakeRoomClick(const Vec2& point);
  // A click over the user interface: answers whether the overlay takes it.
  virtual bool TakePanelClick(const Vec2& point);
  // Escape, answered as the answering click: the "main_panel"'s release where a step ends by
  // it, else the done flag where any click answers. A message that waits for a listed name
  // stays. True: the key is the message's either way.
  virtual bool AnswerEscape();

  const tutorial::TutorialInfo* step;  // the step data's
  ui::UIWidget* mainPanel = nullptr;   // the panel's, while open
  ui::UIWidget* portrait = nullptr;
  ui::UIWidget* bubble = nullptr;
  Vec2 savedPosition{0.0f, 0.0f};
  Vec2 savedSize{0.0f, 0.0f};
  Vec2 savedBubbleSize{0.0f, 0.0f};
  bool skinned = false;

 private:
  static void OnWidgetDestroyed(ui::UIWidget* widget, void* self);
  void ForgetWidgets();
};

}  // namespace hom
