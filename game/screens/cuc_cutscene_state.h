// The screen "cutscene": plays one story step of the story table through the framework's
// story player and, once the story has ended, goes on to the state the step names.
#pragma once

#include <string>

#include "game/screens/cuc_game_state.h"

struct CucStoryboardInfo;

class CucCutsceneState : public CucGameState {
 public:
  static constexpr const char* kPanelFile = "ui/story.ui";

  explicit CucCutsceneState(camera::AbstractCamera* camera);
  ~CucCutsceneState() override;

  bool Enter() override;
  bool Exit() override;
  bool RenderBelowUI() override;
  void Load(const std::string& step) override;
  bool TicksAchievements() override { return false; }
  void OnUpdate(float dt, bool flag) override;

  // False when the table has no such step.
  bool LoadStep(const std::string& step);
  const CucStoryboardInfo* GetStep() const { return step_; }
  bool IsFinished() const { return finished_; }

 private:
  void MarkStepSeen();

  const CucStoryboardInfo* step_ = nullptr;
  bool finished_ = false;
  bool storyStarted_ = false;  // this visit started its step's story
};
