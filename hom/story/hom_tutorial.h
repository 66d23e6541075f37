// The data-driven tutorial: the runner that plays the steps of the step file one at a time,
// the step events and their registries (event kinds, condition tests, action handlers), and
// the framework's tutorial object with its message, dialog, world-condition and action kinds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/named_set.h"
#include "hom/room/hom_complex_light.h"
#include "hom/story/tutorial_step_file.h"
#include "ui/ui_widget.h"

namespace hom {
class HOMGameState;
class HOMRoom;
class HOMOverlay;
}  // namespace hom

namespace tutorial {

class Tutorial;

// One running step. A kind reacts to its trigger; the base ("wait") runs the step's action
// and ends when the end condition holds.
class TutorialEvent {
 public:
  TutorialEvent(Tutorial* owner, const TutorialInfo* info);
  virtual ~TutorialEvent();
  TutorialEvent(const TutorialEvent&) = delete;
  TutorialEvent& operator=(const TutorialEvent&) = delete;

  virtual bool TestCondition();
  virtual bool TestEndCondition();
  // While true the step neither starts nor tests its condition.
  virtual bool IsHeld() { return false; }
  virtual void Update(float dt);
  virtual void Start();
  virtual void End() {}
  virtual void Trigger();
  virtual void Receive(uint32_t, uint32_t) {}
  virtual void Receive2(uint32_t, uint32_t) {}

  Tutorial* owner;           // not owned
  const TutorialInfo* info;  // the step data's
  math::Counter pollTimer;
  math::Counter repeatTimer;
  bool ended = false;
  bool started = false;
  bool triggered = false;
};

// "default": ends as soon as it triggers.
class TutorialEventDefault : public TutorialEvent {
 public:
  using TutorialEvent::TutorialEvent;
  void Trigger() override;
};

// "prompt": the popup manager's Prompt box; ends on its OK button.
class TutorialPrompt : public TutorialEvent {
 public:
  using TutorialEvent::TutorialEvent;
  // A box still open no longer reaches this step.
  ~TutorialPrompt() override;
  void Trigger() override;
  void OnOk(int32_t eventId, ui::UIWidget* widget);

 private:
  bool boxShown_ = false;
};

// "starter": the popup manager's Yes/No box; Yes runs the step's action, No halts the tutorial.
class TutorialStarter : public TutorialEvent {
 public:
  using TutorialEvent::TutorialEvent;
  ~TutorialStarter() override;
  void Trigger() override;
  void OnYes(int32_t eventId, ui::UIWidget* widget);
  void OnNo(int32_t eventId, ui::UIWidget* widget);
};

class TutorialEventFactory
    : public num::MetaFactory<TutorialEvent, Tutorial*, const TutorialInfo*> {
 public:
  // Built on first use with "default", "prompt", "starter" and "wait"; then reads the
  // step file.
  static TutorialEventFactory& Instance();
  // Back to a fresh factory (tests).
  static void ResetInstance();

  TutorialEventFactory();
};

class TutorialConditionTester {
 public:
  using TestFn = bool (*)(const std::string& data, TutorialEvent* event);
  struct CONDITION_TEST {
    std::string name;
    TestFn test = nullptr;
  };

  // Built on first use with "popup_open", "popup_close", "panel_visible", "panel_hidden"
  // and "gamestate".
  static TutorialConditionTester& Instance();
  static void ResetInstance();

  TutorialConditionTester();
  void Add(const std::string& name, TestFn test, bool replace);
  // def for empty data, an empty type or a type without a test.
  bool Test(const std::string& data, const std::string& type, TutorialEvent* event, bool def);
  bool Has(const std::string& name) const { return tests_.Contains(name); }

 private:
  num::NamedSet<CONDITION_TEST*> tests_;
};

class TutorialActionHandler {
 public:
  using HandlerFn = void (*)(const std::string& data, const std::string& target,
                             TutorialEvent* event);
  struct TUTORIAL_ACTION {
    std::string name;
    HandlerFn handler = nullptr;
  };

  static TutorialActionHandler& Instance();
  static void ResetInstance();

  void Add(const std::string& name, HandlerFn handler, bool replace);
  void Run(const std::string& type, const std::string& data, const std::string& target,
           TutorialEvent* event);
  bool Has(const std::string& name) const { return handlers_.Contains(name); }

 private:
  num::NamedSet<TUTORIAL_ACTION*> handlers_;
};

// Plays the steps one at a time.
class Tutorial {
 public:
  Tutorial() = default;
  // Drops the running step without its end hook.
  virtual ~Tutorial();
  Tutorial(const Tutorial&) = delete;
  Tutorial& operator=(const Tutorial&) = delete;

  // Drops the running step without its end hook.
  virtual void DeleteEvent();
  // An empty name starts at the file's first step.
  virtual void Start(const std::string& name);
  virtual void Advance();
  virtual void Stop();
  virtual void Tick(float dt);
  virtual void ApplyUILevel();
  virtual void OnStepAccepted() {}
  virtual void Halt() { stopped_ = true; }
  virtual void SendToStep(uint32_t a, uint32_t b);
  virtual void SendToStep2(uint32_t a, uint32_t b);
  virtual void OnStepStarted(TutorialEvent*) {}
  virtual void OnStepEnded(TutorialEvent*) {}

  void QueueStep(const std::string& name) { queued_ = name; }
  bool IsGamePaused() const;
  bool IsNavigationBlocked() const;
  bool IsClickAllowed(const std::string& name) const;

  TutorialEvent* GetEvent() const { return event_.get(); }
  const std::string& GetQueuedStep() const { return queued_; }
  bool IsStopped() const { return stopped_; }

 protected:
  // Makes the event of a record; false when the record or its kind gives none.
  bool MakeEvent(const TutorialInfo* info);
  void StartEvent();

  std::unique_ptr<TutorialEvent> event_;
  std::string queued_;
  bool stopped_ = false;
};

}  // namespace tutorial

namespace hom {

// Something that follows the tutorial's steps beside it; no class of this framework makes
// one.
class HOMTutorialCompanion {
 public:
  virtual ~HOMTutorialCompanion() = default;
  virtual void Activate() {}
  virtual void Update(float) {}
  // True when the words were taken.
  virtual bool Receive(uint32_t, uint32_t) { return false; }
  virtual void OnStepEnded(tutorial::TutorialEvent*) {}
};

class HOMTutorial : public tutorial::Tutorial {
 public:
  explicit HOMTutorial(HOMGameState* state);
  ~HOMTutorial() override;

  void Start(const std::string& name) override;
  // Records the step reached in the saved step (cleared when the tutorial runs out).
  void Advance() override;
  // Waits while the state is busy, a popup or overlay animates, or items fly.
  void Tick(float dt) override;
  void SendToStep(uint32_t a, uint32_t b) override;
  void OnStepEnded(tutorial::TutorialEvent* event) override;
  virtual HOMTutorialCompanion* CreateCompanion() { return nullptr; }
  // Asked once when the tutorial starts: the pointer that the tutorial hints move, kept until
  // the tutorial ends. The framework's own tutorial makes none.
  virtual HOMTutorialPointer* CreatePointer();
  // The tutorial's own drawing below and above the interface, with the state's scroll
  // position and zoom. The framework's steps show panels, which the interface draws; the
  // pointer is drawn above it.
  virtual void RenderBelowUI(const Vec2& /*scroll*/, float /*zoom*/) {}
  virtual void RenderAboveUI(const Vec2& scroll, float zoom);

  HOMGameState* state = nullptr;  // not owned
  std::unique_ptr<HOMTutorialCompanion> companion;
  std::unique_ptr<HOMTutorialPointer> pointer;
};

// The framework tutorial made last; none when none exists.
HOMTutorial* CurrentTutorial();

// The framework kinds: a step that shows a message and ends once it is no longer open.
class HOMTutorialEvent : public tutorial::TutorialEvent {
 public:
  using TutorialEvent::TutorialEvent;
  void Update(float dt) override;
  void Trigger() override;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual bool IsMessageOpen() = 0;
};

class HOMTutorialMessage : public HOMTutorialEvent {
 public:
  using HOMTutorialEvent::HOMTutorialEvent;
  void ShowMessage(const std::string& text) override;
  bool IsMessageOpen() override;
};

class HOMTutorialMessageOver : public HOMTutorialEvent {
 public:
  using HOMTutorialEvent::HOMTutorialEvent;
  ~HOMTutorialMessageOver() override;
  void ShowMessage(const std::string& text) override;
  bool IsMessageOpen() override;
  virtual void OnPanelReleased(int32_t eventId, ui::UIWidget* widget);
  void End() override;

  ui::UIWidget* panelWidget = nullptr;  // not owned
  HOMOverlay* overlay = nullptr;        // the popup manager's

 private:
  // The user interface may delete the widget before the step goes: it is used only while
  // the panel still holds it.
  bool WidgetAlive() const;
};

class HOMTutorialDialog : public HOMTutorialEvent {
 public:
  using HOMTutorialEvent::HOMTutorialEvent;
  void ShowMessage(const std::string& text) override;
  bool IsMessageOpen() override;
};

// "message", "message_over" and "dialog"; then loads and hides the panels "tutorial" and
// "tutorial_over".
void RegisterTutorialEvents();
// "keyword", "inventory", "roomitem", "room", "minigame", "minigame_type" and "action".
void RegisterTutorialConditions();

// Fills the owner of the tutorial pointer and the goal refresh that framework code below
// this layer asks for. Called once at start-up.
void InstallStoryHooks();

}  // namespace hom
