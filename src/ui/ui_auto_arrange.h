// Lines up a named group of widgets along one axis again after some were hidden or shown,
// so the visible ones close up: spread over the group's span, packed from its start,
// centred, or packed toward its end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"

namespace ui {

class UIWidget;

class UIAutoArrangeObj {
 public:
  UIAutoArrangeObj(UIWidget* member);
  virtual ~UIAutoArrangeObj() = default;
  UIAutoArrangeObj(const UIAutoArrangeObj&) = delete;
  UIAutoArrangeObj& operator=(const UIAutoArrangeObj&) = delete;

  virtual void SetCoord(float v) = 0;
  virtual float GetScreenCoord() const = 0;
  virtual float GetExtent() const = 0;
  virtual float GetHomeCoord() const = 0;
  virtual void Restore();

  float gapBefore = 0.0f;
  float gapAfter = 0.0f;
  UIWidget* widget;  // not owned
  Vec2 home;
};

class UIAutoArrangeObjVert : public UIAutoArrangeObj {
 public:
  using UIAutoArrangeObj::UIAutoArrangeObj;
  void SetCoord(float v) override;
  float GetScreenCoord() const override;
  float GetExtent() const override;
  float GetHomeCoord() const override;
};

class UIAutoArrangeObjHorz : public UIAutoArrangeObj {
 public:
  using UIAutoArrangeObj::UIAutoArrangeObj;
  void SetCoord(float v) override;
  float GetScreenCoord() const override;
  float GetExtent() const override;
  float GetHomeCoord() const override;
};

class UIAutoArrange {
 public:
  enum Mode : int32_t { kSpread = 0, kStart = 1, kCentre = 2, kEnd = 3 };
  enum Axis : int32_t { kVertical = 0, kHorizontal = 1 };

  struct ArrangeInfo {
    ArrangeInfo(int32_t m, int32_t a) : mode(m), axis(a) {}
    int32_t mode;
    int32_t axis;
    float start = 0.0f;
    float end = 0.0f;
    std::vector<std::unique_ptr<UIAutoArrangeObj>> objects;
  };

  using Set = num::NamedSet<ArrangeInfo*>;

  static Set& Instance();
  static bool Add(const std::string& name, int32_t mode, int32_t axis);
  static void AddWidget(const std::string& name, UIWidget* widget, bool measure);
  static void AddWidgets(const std::string& name, const std::vector<UIWidget*>& widgets,
                         bool measure);
  static void Arrange(const std::string& name);
  static void Measure(ArrangeInfo& group);
};

}  // namespace ui
