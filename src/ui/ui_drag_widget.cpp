/*
 * Drags a target widget with the left mouse button. The dragged widget and the grab offset live in
 * two file-level variables shared by every handle, so only one drag runs at a time. OnButtonDown
 * starts a drag on a hit. Each Tick then moves the target after the cursor while the button is
 * held, and the release ends the drag and runs the end script.
 */
#include "ui/ui_drag_widget.h"

#include <algorithm>

#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/console.h"
#include "ui/input_latch.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget_clone.h"

namespace ui {

namespace {

UIWidget* g_dragWidgetDragged = nullptr;
Vec2 g_dragWidgetGrab{0.0f, 0.0f};

void DragWidgetRunScript(const std::string& script) {
  // Empty scripts are skipped; any other script runs through the console.
  if (!script.empty()) console::Console::Instance().Execute(script);
}

}  // namespace

UIWidget* UIDragWidget::GetDragged() {
  return g_dragWidgetDragged;
}
const Vec2& UIDragWidget::GetGrabOffset() {
  return g_dragWidgetGrab;
}
void UIDragWidget::ResetDragState() {
  g_dragWidgetDragged = nullptr;
  g_dragWidgetGrab = Vec2(0.0f, 0.0f);
}

UIDragWidget::UIDragWidget(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeDrag;
}

UIDragWidget::~UIDragWidget() {
  // The target is this handle or its parent, whose destruction deletes this handle too.
  if (g_dragWidgetDragged && (g_dragWidgetDragged == this || g_dragWidgetDragged == target)) {
    g_dragWidgetDragged = nullptr;
  }
}

bool UIDragWidget::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  StartDragScript = script::ReadString(table, "StartDragScript", std::string());
  EndDragScript = script::ReadString(table, "EndDragScript", std::string());
  DoNotPushToFront = script::ReadBool(table, "DoNotPushToFront", false);
  CanDrag = false;  // the handle moves its target itself
  return true;
}

bool UIDragWidget::Tick(float dt) {
  if (resolvePending) {
    // This is resolved once, on the first Tick. root is the top of the parent chain, and a handle
    // sitting directly under the root moves itself instead of the root.
    root = this;
    while (root->parent) root = root->parent;
    target = (!parent || parent == root) ? this : parent;
    resolvePending = false;
  }
  if (!UIWidget::Tick(dt)) return false;
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  const Vec2 cursor = mouse.GetCursorPos();
  const bool leftDown = input::IsButtonHeld(0);
  if (g_dragWidgetDragged && g_dragWidgetDragged == target) {
    if (leftDown) {
      Vec2 to = cursor - g_dragWidgetGrab;
      // Keeps the target on a screen 1 wide and 1 high. A target 0.3 wide is held to x in [0,
      // 0.7], and a target wider than 1 is pinned to 0.
      to.x = std::clamp(to.x, 0.0f, std::max(0.0f, 1.0f - target->size.x));
      to.y = std::clamp(to.y, 0.0f, std::max(0.0f, 1.0f - target->size.y));
      target->SetScreenPos(to);
    } else {
      g_dragWidgetDragged = nullptr;
      DragWidgetRunScript(EndDragScript);
    }
  } else if (!leftDown && g_dragWidgetDragged) {
    g_dragWidgetDragged = nullptr;
  }
  return true;
}

bool UIDragWidget::Render(bool force) {
  return UIWidget::Render(force);
}

bool UIDragWidget::OnButtonDown(const Vec2& point, int32_t button) {
  const bool consumed = UIWidget::OnButtonDown(point, button);
  // A drag starts only when the target is resolved, no drag is running, the button is the left one
  // and the point hits. The base handler's result is returned either way.
  if (!resolvePending && target && !g_dragWidgetDragged && button == 0 && HitTest(point)) {
    g_dragWidgetDragged = target;
    // Example: the cursor at (0.5, 0.4) on a target at (0.3, 0.3) gives a grab offset of (0.2,
    // 0.1), and the target keeps that distance from the cursor.
    g_dragWidgetGrab = point - target->position;
    if (!DoNotPushToFront && manager) manager->BringToFront(root);
    DragWidgetRunScript(StartDragScript);
  }
  return consumed;
}

UIWidget* UIDragWidget::Clone() {
  // root and target are not copied; the copy resolves its own on its first Tick.
  auto* copy = new UIDragWidget(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  copy->StartDragScript = StartDragScript;
  copy->EndDragScript = EndDragScript;
  copy->DoNotPushToFront = DoNotPushToFront;
  return copy;
}

bool UIDragWidget::SaveTypeKeys(WriteLua& writer) {
  if (!StartDragScript.empty()) writer.WriteString("StartDragScript", StartDragScript);
  if (!EndDragScript.empty()) writer.WriteString("EndDragScript", EndDragScript);
  if (DoNotPushToFront) writer.WriteInt("DoNotPushToFront", 1);
  return true;
}

}  // namespace ui
