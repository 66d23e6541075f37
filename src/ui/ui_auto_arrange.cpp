/*
 * Keeps named groups of widgets and lays out their visible members along one axis. Each member
 * remembers its widget's home position, and the vertical or horizontal subclass picks which
 * coordinate is read and written. Measure records the group's span and each member's home gaps;
 * Arrange places visible members inside that span, so without a Measure the span stays 0 to 0.
 */
#include "ui/ui_auto_arrange.h"

#include <algorithm>

#include "ui/ui_widget.h"

namespace ui {

UIAutoArrangeObj::UIAutoArrangeObj(UIWidget* member)
    : widget(member), home(member->GetRelativePos()) {}

void UIAutoArrangeObj::Restore() {
  widget->SetPos(home);
}

// Only the arranged coordinate moves; the other stays at its home value.
void UIAutoArrangeObjVert::SetCoord(float v) {
  widget->SetPos(Vec2(home.x, v));
}
float UIAutoArrangeObjVert::GetScreenCoord() const {
  return widget->position.y;
}
float UIAutoArrangeObjVert::GetExtent() const {
  return widget->size.y;
}
float UIAutoArrangeObjVert::GetHomeCoord() const {
  return home.y;
}

void UIAutoArrangeObjHorz::SetCoord(float v) {
  widget->SetPos(Vec2(v, home.y));
}
float UIAutoArrangeObjHorz::GetScreenCoord() const {
  return widget->position.x;
}
float UIAutoArrangeObjHorz::GetExtent() const {
  return widget->size.x;
}
float UIAutoArrangeObjHorz::GetHomeCoord() const {
  return home.x;
}

UIAutoArrange::Set& UIAutoArrange::Instance() {
  static Set groups(true);
  return groups;
}

bool UIAutoArrange::Add(const std::string& name, int32_t mode, int32_t axis) {
  return Instance().Add(name, std::make_unique<ArrangeInfo>(mode, axis));
}

// A null widget, an unknown group, a widget already in the group or an unknown axis adds nothing
// and skips measuring.
void UIAutoArrange::AddWidget(const std::string& name, UIWidget* widget, bool measure) {
  if (!widget) return;
  ArrangeInfo* group = Instance().Find(name);
  if (!group) return;
  for (const auto& obj : group->objects) {
    if (obj->widget == widget) return;
  }
  if (group->axis == kVertical) {
    group->objects.push_back(std::make_unique<UIAutoArrangeObjVert>(widget));
  } else if (group->axis == kHorizontal) {
    group->objects.push_back(std::make_unique<UIAutoArrangeObjHorz>(widget));
  } else {
    return;
  }
  if (measure) Measure(*group);
}

void UIAutoArrange::AddWidgets(const std::string& name, const std::vector<UIWidget*>& widgets,
                               bool measure) {
  // Only the last call measures, so a list of three widgets sorts and measures the group once.
  for (size_t i = 0; i < widgets.size(); ++i) {
    AddWidget(name, widgets[i], measure && i + 1 == widgets.size());
  }
}

void UIAutoArrange::Measure(ArrangeInfo& group) {
  auto& objs = group.objects;
  if (objs.empty()) return;
  // Sorting reorders objects itself, so Arrange visits members in home order. Example: homes 10,
  // 40, 80 with extents 20, 20, 10 give start 10, end 90, and the middle member gapBefore 10,
  // gapAfter 20.
  if (objs.size() > 1) {
    std::sort(objs.begin(), objs.end(),
              [](const auto& a, const auto& b) { return a->GetHomeCoord() < b->GetHomeCoord(); });
  }
  group.start = objs.front()->GetHomeCoord();
  group.end = objs.back()->GetHomeCoord() + objs.back()->GetExtent();
  for (size_t i = 0; i < objs.size(); ++i) {
    UIAutoArrangeObj& o = *objs[i];
    o.gapBefore = 0.0f;
    o.gapAfter = 0.0f;
    if (i > 0) {
      const UIAutoArrangeObj& prev = *objs[i - 1];
      o.gapBefore = o.GetHomeCoord() - (prev.GetHomeCoord() + prev.GetExtent());
    }
    if (i + 1 < objs.size()) {
      o.gapAfter = objs[i + 1]->GetHomeCoord() - (o.GetHomeCoord() + o.GetExtent());
    }
  }
}

void UIAutoArrange::Arrange(const std::string& name) {
  ArrangeInfo* group = Instance().Find(name);
  if (!group || group->objects.empty()) return;
  // Hidden members are left where they are.
  std::vector<UIAutoArrangeObj*> shown;
  for (const auto& obj : group->objects) {
    if (obj->widget->Visible) shown.push_back(obj.get());
  }
  const float start = group->start;
  const float end = group->end;
  const size_t k = shown.size();
  switch (group->mode) {
    case kSpread: {
      if (k == 0) return;
      float total = 0.0f;
      for (auto* o : shown) total += o->GetExtent();
      if (k == 1) {
        shown[0]->SetCoord((start + end - shown[0]->GetExtent()) * 0.5f);
        return;
      }
      // With the example and all shown, total 50 and gap 15 place them at 10, 45, 80; with the
      // middle hidden, gap 50 places them at 10 and 80.
      const float gap = (end - start - total) / static_cast<float>(k - 1);
      float pos = start;
      for (auto* o : shown) {
        o->SetCoord(pos);
        pos += o->GetExtent() + gap;
      }
      return;
    }
    case kStart: {
      float pos = start;
      for (auto* o : shown) {
        o->SetCoord(pos);
        // Each member keeps its own home gap after it, even when its home neighbour is hidden:
        // middle hidden puts the last at 10 + 20 + 10 = 40.
        pos += o->GetExtent() + o->gapAfter;
      }
      return;
    }
    case kCentre: {
      if (k == 0) return;
      if (k == 1) {
        shown[0]->SetCoord((start + end - shown[0]->GetExtent()) * 0.5f);
        return;
      }
      float used = 0.0f;
      // The last shown member's gapAfter counts too. Middle hidden: used is 30 + 10 = 40, so pos
      // starts at 30 and the last lands at 60.
      for (auto* o : shown) used += o->GetExtent() + o->gapAfter;
      float pos = start + ((end - start) - used) * 0.5f;
      for (auto* o : shown) {
        o->SetCoord(pos);
        pos += o->GetExtent() + o->gapAfter;
      }
      return;
    }
    case kEnd: {
      float pos = end;
      // Walks backward from the end; middle hidden puts the last at 80, pos falls to 60, and the
      // first lands at 40.
      for (size_t i = k; i-- > 0;) {
        UIAutoArrangeObj* o = shown[i];
        o->SetCoord(pos - o->GetExtent());
        pos -= o->GetExtent() + o->gapBefore;
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace ui
