// The input half of the widget: mouse handlers, hover passes and events.
#include <string>

#include "core/hook.h"
#include "ui/console.h"
#include "ui/ui_manager.h"
#include "ui/ui_text_block.h"
#include "ui/ui_widget.h"

namespace ui {

namespace {

// Indexed by WidgetEvent, so the order must match the enum: EventName and Load map ids to these
// Lua keys.
const char* const kWidgetEventNames[kEventCount] = {
    "on_load",       "gain_focus", "loose_focus", "drag",          "drop",          "mouse_over",
    "mouse_off",     "hoover",     "lmb_click",   "lmb_dbl_click", "lmb_repeat",    "rmb_click",
    "rmb_dbl_click", "rmb_repeat", "lmb_release", "rmb_release",   "slider_change", "clip_ended",
    "text_enter",    "text_input", "selected",    "up_key",        "down_key",      "left_key",
    "right_key",     "tab_key",    "graph_risen", "graph_dropped"};

constexpr const char* kOverSound = "BUTTON_OVER";
constexpr const char* kClickSound = "button_press";

}  // namespace

const char* EventName(int32_t eventId) {
  if (eventId < 0 || eventId >= kEventCount) return "unknown";
  return kWidgetEventNames[eventId];
}

// Runs the chunk through the console singleton. When Execute fails, a not-connected report for the
// console follows and the result is false.
bool RunChunk(const std::string& chunk, UIWidget*) {
  if (chunk.empty()) return false;
  if (console::Console::Instance().Execute(chunk)) return true;
  vantor::ReportNotConnected("console");
  return false;
}

// Children are offered an event from the last (drawn on top) to the first. The index is
// checked again on each step: a handler may take children out of the list.
#define WIDGET_OFFER_CHILDREN(call)     \
  for (size_t i_ = Size(); i_-- > 0;) { \
    if (i_ >= Size()) continue;         \
    if (At(i_)->call) return true;      \
  }

// Sets hover state from hit tests at both ends of the move: from outside to inside gives entered
// true and left false. Children are offered the move only after this widget's state is set, and
// the move is consumed only when the end point is inside and BlockAll is on.
bool UIWidget::OnMouseMove(const Vec2& from, const Vec2& to) {
  if (!Active || !Visible) return false;
  bool was = HitTest(from);
  bool is = HitTest(to);
  hovered = is;
  visualState = is ? kStateOver : kStateOff;
  entered = !was && is;
  left = was && !is;
  WIDGET_OFFER_CHILDREN(OnMouseMove(from, to));
  return is && BlockAll;
}

// A draggable widget that was hit at the drag's start, or is already the manager's drag widget,
// follows the point and becomes both focus and drag widget. Otherwise, with no drag under way, the
// widget takes focus and then offers the drag to its children.
bool UIWidget::OnDrag(const Vec2& start, const Vec2& point) {
  if (!Active || !Visible) return false;
  UIWidget* dragWidget = manager ? manager->GetDragWidget() : nullptr;
  if ((HitTest(start) || dragWidget == this) && CanDrag) {
    Vec2 parentPos = parent ? parent->position : Vec2(0.0f, 0.0f);
    // The cursor holds the widget a tenth of its size in from its top-left corner.
    SetPos(point - parentPos - size * 0.1f);
    if (manager) {
      if (manager->GetFocusWidget() != this) {
        manager->SetEditedTextBlock(nullptr);
        manager->SetFocusWidget(this);
      }
      if (manager->GetDragWidget() != this) {
        manager->SetDragWidget(this);
        // Recorded only when this widget first becomes the drag widget, so it holds the position
        // after the first drag step.
        manager->dragOrigin = position;
      }
    }
    return true;
  }
  if (manager && !dragWidget && manager->GetFocusWidget() != this) {
    manager->SetEditedTextBlock(nullptr);
    manager->SetFocusWidget(this);
  }
  WIDGET_OFFER_CHILDREN(OnDrag(start, point));
  return BlockAll && HitTest(point);
}

bool UIWidget::OnDrop(const Vec2& start, const Vec2& point, UIWidget* dragWidget) {
  if (!Active || !Visible || !HitTest(point)) return false;
  WIDGET_OFFER_CHILDREN(OnDrop(start, point, dragWidget));
  return BlockAll;
}

// Every child gets the rest with no early stop, so each can set its own hover; a non-empty tip
// consumes the rest.
bool UIWidget::OnMouseRest(const Vec2& point) {
  if (!Active || !Visible || !HitTest(point)) return false;
  for (size_t i = 0; i < Size(); ++i) At(i)->OnMouseRest(point);
  if (!tip.empty()) {
    hovered = true;
    return true;
  }
  return BlockAll;
}

bool UIWidget::OnButtonDown(const Vec2& point, int32_t button) {
  if (!Active || !Visible) return false;
  // While a blocking mover runs, children and events are skipped; only BlockAll with a hit can
  // still swallow the press.
  if (HasBlockingMover()) return BlockAll && HitTest(point);
  WIDGET_OFFER_CHILDREN(OnButtonDown(point, button));
  if (!HitTest(point)) return false;
  if (button == 0 && text.editable) text.OnClick(point);
  LifeWatch watch(this);
  // Button 0 raises the left-click event and any other button the right-click one. If the event
  // deleted this widget, the watch reports it and handling ends as consumed, before any member is
  // read again.
  if (FireEvent(button == 0 ? kEventLmbClick : kEventRmbClick) || watch.Gone()) return true;
  return BlockAll;
}

bool UIWidget::OnDoubleClick(const Vec2& point, int32_t button) {
  if (!Active || !Visible) return false;
  if (HasBlockingMover()) return BlockAll && HitTest(point);
  WIDGET_OFFER_CHILDREN(OnDoubleClick(point, button));
  if (!HitTest(point)) return false;
  LifeWatch watch(this);
  if (FireEvent(button == 0 ? kEventLmbDblClick : kEventRmbDblClick) || watch.Gone()) {
    return true;
  }
  visualState = kStateOver;
  return BlockAll;
}

bool UIWidget::OnButtonUp(const Vec2& point, int32_t button) {
  if (!Active || !Visible) return false;
  if (HasBlockingMover()) return BlockAll && HitTest(point);
  WIDGET_OFFER_CHILDREN(OnButtonUp(point, button));
  bool inside = HitTest(point);
  visualState = inside ? kStateOver : kStateOff;
  if (!inside) return false;
  // For any button other than 0, BlockAll consumes the release without raising the release event.
  if (button != 0) {
    if (BlockAll) return true;
    return FireEvent(kEventRmbRelease);
  }
  if (manager) {
    if (text.editable && manager->GetEditedTextBlock() != &text) manager->SetFocus(this);
    if (manager->GetFocusWidget() != this) {
      manager->SetEditedTextBlock(nullptr);
      manager->SetFocusWidget(this);
    }
  }
  // The click sound plays only when a release handler exists, and before that handler runs.
  bool hasRelease = !eventChunks[kEventLmbRelease].empty() || delegates[kEventLmbRelease].IsSet();
  if (hasRelease && PlaySoundEvent && !DisableClickSound) PlayUISound(kClickSound, 1.0f);
  LifeWatch watch(this);
  bool fired = FireEvent(kEventLmbRelease);
  // Editable text consumes the release even when no handler took it; failing all of these, a
  // draggable widget still claims it.
  if (watch.Gone() || BlockAll || fired || text.editable) return true;
  return CanDrag;
}

bool UIWidget::OnButtonHeld(const Vec2& point, int32_t button) {
  if (!Active || !Visible) return false;
  if (!HasBlockingMover()) {
    WIDGET_OFFER_CHILDREN(OnButtonHeld(point, button));
    // The held picture shows only when a click sprite exists; children are offered the event
    // first.
    if (sprites[kStateClick].HasImage() && HitTest(point)) {
      visualState = kStateClick;
      return true;
    }
  }
  return BlockAll && HitTest(point);
}

bool UIWidget::OnRepeat(const Vec2& point, int32_t button) {
  if (!Active || !Visible) return false;
  WIDGET_OFFER_CHILDREN(OnRepeat(point, button));
  if (!HitTest(point)) return false;
  return FireEvent(button == 0 ? kEventLmbRepeat : kEventRmbRepeat);
}

#undef WIDGET_OFFER_CHILDREN

// Fires mouse-over for a widget just entered, then walks the children from the top one down; the
// first child that reports a result stops the walk. A result comes from a handler taking the event
// or from an over picture, and either one plays the over sound.
bool UIWidget::DispatchEnter() {
  bool result = false;
  if (hovered && !tip.empty() && Visible && manager) manager->SetCurrentTipName(tip);
  LifeWatch watch(this);
  if (entered) {
    bool taken = FireEvent(kEventMouseOver);
    if (watch.Gone()) return true;
    if (taken || sprites[kStateOver].HasImage()) {
      result = true;
      if (PlaySoundEvent && !DisableOverSound) PlayUISound(kOverSound, 1.0f);
    }
  }
  for (size_t i = Size(); i-- > 0;) {
    if (i >= Size()) continue;
    if (At(i)->DispatchEnter()) return true;
  }
  return result;
}

// Works like DispatchEnter for widgets just left, with no sound and no tip.
bool UIWidget::DispatchLeave() {
  bool result = false;
  if (left) {
    LifeWatch watch(this);
    result = FireEvent(kEventMouseOff);
    if (watch.Gone()) return true;
  }
  for (size_t i = Size(); i-- > 0;) {
    if (i >= Size()) continue;
    if (At(i)->DispatchLeave()) return true;
  }
  return result;
}

bool UIWidget::SetEventDelegate(int32_t eventId, const EventDelegate& callback) {
  if (eventId < 0 || eventId >= kEventCount) return false;
  delegates[eventId] = callback;
  return true;
}

// The delegate runs first. Tab and the right arrow then move focus to the widget named in Next,
// the left arrow to the one named in previous. Enter becomes a left release at the centre, and
// other events run their chunk. With an empty link only the delegate counts; with a link the key
// is consumed even when no widget has that name.
bool UIWidget::FireEvent(int32_t eventId) {
  if (eventId < 0 || eventId >= kEventCount) return false;
  bool handled = false;
  if (delegates[eventId].IsSet()) {
    LifeWatch watch(this);
    delegates[eventId](eventId, this);
    if (watch.Gone()) return true;
    handled = true;
  }
  switch (eventId) {
    case kEventTabKey:
    case kEventRightKey:
    case kEventLeftKey: {
      const std::string& link = eventId == kEventLeftKey ? previous : Next;
      if (link.empty()) return handled;
      if (UIWidget* target = GetRoot()->FindByName(link)) MoveFocusTo(target);
      return true;
    }
    case kEventTextEnter:
      // Enter in a field clicks it.
      return OnButtonUp(position + size * 0.5f, 0);
    default:
      if (!eventChunks[eventId].empty()) {
        // A copy: the chunk may delete or reload this widget.
        std::string chunk = eventChunks[eventId];
        RunChunk(chunk, this);
        handled = true;
      }
      return handled;
  }
}

// The target becomes the tab chain head and, if editable, takes text focus. This widget's leave
// pass runs before the target's enter pass, and the target's text ends up fully selected.
void UIWidget::MoveFocusTo(UIWidget* target) {
  if (manager) {
    manager->SetTabChainHead(target);
    if (target->text.editable) manager->SetFocus(target);
  }
  DispatchLeave();
  target->DispatchEnter();
  target->text.SelectAll();
}

}  // namespace ui
