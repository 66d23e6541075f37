// A handle that lets the user drag its parent panel (or itself) around the screen with the
// left button, with optional scripts at the start and the end of a drag. One drag runs at a
// time across all handles.
#pragma once

#include <string>

#include "ui/ui_widget.h"

namespace ui {

class UIDragWidget : public UIWidget {
 public:
  UIDragWidget(UIWidget* parentWidget, const std::string& widgetName);
  // Ends the drag of this handle's target, so no dragged pointer outlives it.
  ~UIDragWidget() override;

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnButtonDown(const Vec2& point, int32_t button) override;
  UIWidget* Clone() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  // The widget being dragged by some handle, or null; the cursor minus its position when
  // the drag began.
  static UIWidget* GetDragged();
  static const Vec2& GetGrabOffset();
  // No drag (tests restore the shared state with it).
  static void ResetDragState();

  UIWidget* root = nullptr;
  // The parent, or this handle when it has none or its parent is the root.
  UIWidget* target = nullptr;
  std::string StartDragScript;
  std::string EndDragScript;
  bool DoNotPushToFront = false;
  bool resolvePending = true;
};

}  // namespace ui
