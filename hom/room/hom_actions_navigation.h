// The action types that change room, open and close dialogs and stories, ask the engine's
// prompt and yes/no boxes, show framework popups and set the room's tooltip: GO_ROOM,
// START_DIALOG, START_DIALOG_HIDE, END_DIALOG, START_STORY, START_STORY_FADE, START_PROMPT,
// START_YESNO, START_GENPOPUP, SET_TOOLTIP, CLEAR_TOOLTIP.
#pragma once

#include <cstdint>
#include <string>

#include "hom/room/hom_action.h"

namespace hom {

// Gives the registry the creators of the types above where it holds none for them yet.
void RegisterNavigationActions();

// "fadestory[scene['X']]" or, with an action list, "fadestory[scene['X'],action['Y']]".
std::string FadeStoryEffectText(const std::string& scene, const std::string& actions);

class HOMActionGoRoom : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// START_DIALOG, and START_DIALOG_HIDE with the action's item as speaker.
class HOMActionStartDialog : public HOMAction {
 public:
  HOMActionStartDialog(HOMItem* item, ActionInfo* record, HOMRoom* room, bool hideItem)
      : HOMAction(item, record, room), hideItem_(hideItem) {}
  void Execute() override;

 private:
  bool hideItem_;
};

class HOMActionEndDialog : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// START_STORY opens a story overlay; START_STORY_FADE starts the room's fade-to-story
// effect.
class HOMActionStartStory : public HOMAction {
 public:
  HOMActionStartStory(HOMItem* item, ActionInfo* record, HOMRoom* room, bool fade)
      : HOMAction(item, record, room), fade_(fade) {}
  void Execute() override;

 private:
  bool fade_;
};

class HOMActionStartPrompt : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// Shows the engine's yes/no box and waits for the answer, which runs Var2 (Yes) or Var3
// (No) as a branch list. The box reaches the action only while it lives and has not ended.
class HOMActionStartYesNo : public HOMAction {
 public:
  using HOMAction::HOMAction;
  ~HOMActionStartYesNo() override;
  void Execute() override;
  void Finish() override;
  void Answer(bool yes);

  bool IsBoxShown() const { return boxShown_; }
  // The action the box's buttons reach now, or none.
  static HOMActionStartYesNo* CurrentAsker();
  // Unbinds whatever asks now (tests).
  static void ResetAsker();

 private:
  void Unbind();
  bool boxShown_ = false;
};

class HOMActionStartGenPopup : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

class HOMActionSetTooltip : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

class HOMActionClearTooltip : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

}  // namespace hom
