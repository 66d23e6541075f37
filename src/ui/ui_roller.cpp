/*
 * Keeps a list of pictures and an index into it. SetCurrent either jumps or sets a target, and
 * Tick then steps current one entry at a time in direction. The step timer advances faster the
 * more steps remain. While a step runs, Render and PaintsAt slide the current picture out and its
 * neighbour in by the timer's progress times the height, cut to the widget's rectangle. Dir fixes
 * the direction, or 0 takes the shorter way round; current -1 means no entries.
 */
#include "ui/ui_roller.h"

#include <algorithm>

#include "core/screen_metrics.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget_clone.h"

namespace ui {

namespace {

// Turns PixelSnap off for the scope of a sliding draw and restores it on exit, so partial offsets
// are not rounded.
class RollerSnapOff {
 public:
  RollerSnapOff() : saved_(PixelSnap) { PixelSnap = false; }
  ~RollerSnapOff() { PixelSnap = saved_; }
  RollerSnapOff(const RollerSnapOff&) = delete;
  RollerSnapOff& operator=(const RollerSnapOff&) = delete;

 private:
  bool saved_;
};

}  // namespace

UIRollerWidget::UIRollerWidget(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeRoller;
}

void UIRollerWidget::AddEntry(const std::string& imageName) {
  auto entry = std::make_unique<Entry>();
  entry->imageName = imageName;
  entry->sprite.SetImage(imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  entries.push_back(std::move(entry));
}

bool UIRollerWidget::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  // Current is read before the entries exist and is clamped once they are loaded.
  current = script::ReadInt(table, "Current", 0);
  Dir = script::ReadInt(table, "Dir", 1);
  const float duration = script::ReadFloat(table, "Duration", 1.0f);
  // A non-positive Duration keeps the previous timer.
  if (duration > 0.0f) {
    stepTimer.duration = duration;
    stepTimer.remaining = duration;
  }
  LuaPlus::LuaObject list = script::GetField(table, "Entries");
  if (list.IsTable()) {
    const int count = list.GetLength();
    for (int i = 1; i <= count; ++i) {
      LuaPlus::LuaObject item = list.RawGetByIndex(i);
      // Non-string items are skipped.
      if (item.IsString()) AddEntry(item.GetString());
    }
  }
  if (entries.empty()) {
    current = -1;
  } else {
    current = std::clamp(current, 0, EntryCount() - 1);
  }
  // A loaded widget starts at rest.
  target = -1;
  direction = 0;
  return true;
}

bool UIRollerWidget::SaveTypeKeys(WriteLua& writer) {
  writer.WriteInt("Current", current);
  writer.WriteInt("Dir", Dir);
  writer.WriteFloat("Duration", stepTimer.duration);
  writer.BeginTable("Entries");
  for (const auto& entry : entries) {
    // Each image name is written as an escaped, quoted string.
    writer.PrintLine("\"%s\",", WriteLua::Escape(entry->imageName).c_str());
  }
  writer.EndTable(true);
  return true;
}

int32_t UIRollerWidget::StepsTo(int32_t to, int32_t dir, int32_t* chosenDir) const {
  const int32_t n = EntryCount();
  if (to == current) {
    if (chosenDir) *chosenDir = 0;
    return 0;
  }
  // Forward counts upward with wrap-around, backward downward. Example: 5 entries, current 4, to 1
  // give forward 5 + 1 - 4 = 2 and backward 3. Direction 0 then reports 1 and returns 2.
  const int32_t forward = to > current ? to - current : n + to - current;
  const int32_t backward = to < current ? current - to : n + current - to;
  if (dir > 0) return forward;
  if (dir < 0) return backward;
  if (chosenDir) *chosenDir = forward <= backward ? 1 : -1;
  return std::min(forward, backward);
}

void UIRollerWidget::ChooseDirection() {
  // A roll already under way keeps its direction.
  if (direction != 0) return;
  if (Dir != 0) {
    direction = Dir;
    return;
  }
  int32_t chosen = 0;
  (void)StepsTo(target, 0, &chosen);
  // chosen is 0 only when the target equals current.
  if (chosen != 0) direction = chosen;
}

void UIRollerWidget::StopRoll() {
  target = -1;
  direction = 0;
  stepTimer.remaining = -1.0f;
}

void UIRollerWidget::SetCurrent(int32_t index, bool immediate) {
  if (entries.empty()) return;
  // Example: 7 with 5 entries becomes 4.
  index = std::clamp(index, 0, EntryCount() - 1);
  if (immediate) {
    StopRoll();
    current = index;
    return;
  }
  // At rest on the requested index, nothing changes.
  if ((current < 0 || target < 0) && current == index) return;
  if (IsRolling() && current == index) {
    // No steps left to go: the timer would never run, so the roll ends here.
    StopRoll();
    return;
  }
  // During a roll a new target only retargets: the direction and the running step are kept, even
  // when the other way round would now be shorter.
  target = index;
  if (direction == 0) {
    ChooseDirection();
    stepTimer.remaining = stepTimer.duration;
  }
}

bool UIRollerWidget::Tick(float dt) {
  for (auto& entry : entries) entry->sprite.Animate(dt);
  const int32_t n = EntryCount();
  if (IsRolling() && n > 0 && current < n && direction != 0) {
    // Steps are counted along the roll's own direction.
    const int32_t steps = StepsTo(target, direction);
    if (steps <= 0) {
      StopRoll();
    } else {
      // The timer advances steps times dt, so a step with four to go runs four times as fast as
      // the last one.
      stepTimer.Advance(static_cast<float>(steps) * dt);
      if (stepTimer.IsFinished()) {
        // Wraps at both ends: forward from 4 of 5 goes to 0, backward from 0 goes to 4.
        current = direction > 0 ? (current + 1) % n : (current + n - 1) % n;
        if (current == target) {
          direction = 0;
          target = -1;
        } else {
          // The timer restarts for the next step.
          stepTimer.remaining = stepTimer.duration;
        }
      }
    }
  } else if (IsRolling()) {
    // A clone has no entries to step through.
    StopRoll();
  }
  // The base Tick runs last, and its result is returned.
  return UIWidget::Tick(dt);
}

void UIRollerWidget::DrawEntry(int32_t index, const Vec2& pos, bool clipped) {
  UISprite& sprite = entries[static_cast<size_t>(index)]->sprite;
  sprite.SetRect(pos, size, rotation, color);
  if (clipped) {
    // Sliding pictures are cut to the widget's own rectangle.
    sprite.RenderClipped(position, position + size);
  } else {
    sprite.Render();
  }
}

bool UIRollerWidget::Render(bool force) {
  if (!force) {
    if (!Visible) return false;
    if (manager && manager->GetDragWidget() == this) return false;
  }
  const int32_t n = EntryCount();
  if (current < 0 || current >= n) return false;
  if (direction != 0 && !stepTimer.IsFinished()) {
    // Example: height 0.2 and progress 0.25 give d 0.05. Going forward, current is drawn 0.05
    // lower and the next entry at -0.15, so its bottom 0.05 shows at the top.
    const float d = stepTimer.GetProgress() * size.y;
    RollerSnapOff noSnap;
    if (direction > 0) {
      DrawEntry(current, position + Vec2(0.0f, d), true);
      DrawEntry((current + 1) % n, position + Vec2(0.0f, d - size.y), true);
    } else {
      DrawEntry(current, position + Vec2(0.0f, -d), true);
      DrawEntry((current + n - 1) % n, position + Vec2(0.0f, size.y - d), true);
    }
  } else {
    DrawEntry(current, position, false);
  }
  return true;
}

bool UIRollerWidget::PaintsAt(const Vec2& point) {
  if (!Visible || (color >> 24) == 0) return false;
  const int32_t n = EntryCount();
  // A point outside the rectangle misses even where a sliding picture reaches.
  if (current < 0 || current >= n) return false;
  // The reel's pictures where Render puts them, cut to the widget.
  if (point.x < position.x || point.y < position.y || point.x > position.x + size.x ||
      point.y > position.y + size.y) {
    return false;
  }
  auto shows = [&](int32_t index, const Vec2& at) {
    return entries[static_cast<size_t>(index)]->sprite.OpaqueAt(point, at, size);
  };
  if (direction != 0 && !stepTimer.IsFinished()) {
    const float d = stepTimer.GetProgress() * size.y;
    if (direction > 0) {
      return shows(current, position + Vec2(0.0f, d)) ||
             shows((current + 1) % n, position + Vec2(0.0f, d - size.y));
    }
    return shows(current, position + Vec2(0.0f, -d)) ||
           shows((current + n - 1) % n, position + Vec2(0.0f, size.y - d));
  }
  return shows(current, position);
}

UIWidget* UIRollerWidget::Clone() {
  auto* copy = new UIRollerWidget(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  // The roll state and timer are copied but no entries are added here, so Render shows nothing and
  // Tick's other branch stops a copied roll.
  copy->current = current;
  copy->target = target;
  copy->Dir = Dir;
  copy->direction = direction;
  copy->stepTimer.duration = stepTimer.duration;
  copy->stepTimer.remaining = stepTimer.remaining;
  return copy;
}

}  // namespace ui
