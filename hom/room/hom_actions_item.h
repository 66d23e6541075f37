// Actions that change how a room item looks or behaves: fading in and out, growing and
// shrinking, glowing, hinting, its hint text, a hint on a user-interface widget, and the
// item's attribute flags.
#pragma once

#include <cstdint>

#include "hom/room/hom_action.h"

namespace hom {

class HOMEffect;

// SHOW_ITEM, HIDE_ITEM, DELETE_ITEM.
class HOMActionFade : public HOMAction {
 public:
  HOMActionFade(HOMItem* item, ActionInfo* record, HOMRoom* room, float startAlpha, float endAlpha,
                bool del);
  void Execute() override;
  void Finish() override;
  void Update(float dt) override;
  bool ControlsAlpha() const override { return true; }

 private:
  float start_;
  float end_;
  float alphaAtCreation_;
  bool delete_;
};

// GROW_ITEM, SHRINK_ITEM.
class HOMActionScale : public HOMAction {
 public:
  HOMActionScale(HOMItem* item, ActionInfo* record, HOMRoom* room, float startScale,
                 float endScale);
  void Execute() override;
  void Finish() override;
  void Update(float dt) override;
  bool ControlsScale() const override { return true; }

 private:
  float start_;
  float end_;
};

// GLOW_ITEM, DEMO_GLOW.
class HOMActionGlow : public HOMAction {
 public:
  HOMActionGlow(HOMItem* item, ActionInfo* record, HOMRoom* room, bool demo);
  void Execute() override;
  void Finish() override;
  bool IsGlowAction() const override { return true; }
  bool IsBlocking() const override { return false; }
};

// HINT_ITEM, HINT_ITEM_TUTORIAL.
class HOMActionHintItem : public HOMAction {
 public:
  HOMActionHintItem(HOMItem* item, ActionInfo* record, HOMRoom* room, bool tutorial);
  void Execute() override;
  bool IsBlocking() const override { return false; }

 private:
  bool tutorial_;
};

// SHOW_HINT.
class HOMActionShowHint : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// HINT_WIDGET, HINT_WIDGET_TUTORIAL. The panel and widget are found by name at every
// update, so a panel unloaded meanwhile ends the hint instead of leaving a stale pointer.
class HOMActionHintWidget : public HOMAction {
 public:
  HOMActionHintWidget(HOMItem* item, ActionInfo* record, HOMRoom* room, bool tutorial);
  void Execute() override;
  void Finish() override;
  void Update(float dt) override;
  HOMEffect* GetEffect() const { return effect_; }

 private:
  HOMEffect* effect_ = nullptr;
  bool tutorial_;
};

// SET_ACTIVE, SET_VISIBLE, KILL_ITEM, ENABLE_HINTING, ENABLE_SPARKLING, ENABLE_GLOWING.
class HOMActionAttribute : public HOMAction {
 public:
  enum Kind : uint32_t {
    kActive = 0,
    kVisible = 1,
    kKill = 2,
    kHinting = 3,
    kSparkling = 4,
    kGlowing = 5,
  };
  HOMActionAttribute(HOMItem* item, ActionInfo* record, HOMRoom* room, uint32_t kind);
  void Execute() override;

 private:
  uint32_t kind_;
};

// Gives the registry the creators of these types where it has none yet.
void RegisterItemActions();

}  // namespace hom
