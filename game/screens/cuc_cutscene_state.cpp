#include "game/screens/cuc_cutscene_state.h"

#include "core/log.h"
#include "core/string_util.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/game_variables.h"
#include "hom/core/hom_game_rms.h"
#include "hom/room/hom_story_player.h"

CucCutsceneState::CucCutsceneState(camera::AbstractCamera* camera)
    : CucGameState(camera, kPanelFile) {}

CucCutsceneState::~CucCutsceneState() = default;

bool CucCutsceneState::Enter() {
  finished_ = false;
  storyStarted_ = false;
  SetGameVariable(kVarMapVisitPending, 1);
  return CucGameState::Enter();
}

bool CucCutsceneState::Exit() {
  hom::HOMStoryPlayer::Instance().Stop();
  return CucGameState::Exit();
}

void CucCutsceneState::Load(const std::string& step) {
  LoadStep(step);
}

bool CucCutsceneState::LoadStep(const std::string& name) {
  step_ = CucStoryboardData::Instance().Find(name);
  if (!step_) {
    VLOG(MSG_WARNING, "Unable to find storyboard info " << name << " !!!");
    return false;
  }
  // A step with a keyword is marked as it starts. One without (the opening story) is marked
  // by its name once its story has ended: played through or skipped it is not played again,
  // but one left midway for the main menu is played again at the next Play.
  if (!step_->Keyword.empty()) MarkStepSeen();
  hom::HOMStoryPlayer::Instance().Start(step_->Storyboard);
  storyStarted_ = true;
  return true;
}

void CucCutsceneState::MarkStepSeen() {
  hom::HOMGameRMS* rms = hom::HOMGameRMS::Instance();
  if (!rms || !step_) return;
  rms->SetKeywords("SBDONE_" + (step_->Keyword.empty() ? step_->Name : step_->Keyword), false, 0,
                   true);
}

void CucCutsceneState::OnUpdate(float dt, bool) {
  if (finished_) return;
  if (step_) {
    hom::HOMStoryPlayer& player = hom::HOMStoryPlayer::Instance();
    player.Update(dt);
    // A step kept from an earlier visit is not played again: its story was stopped when
    // the state was left, and the framework state then deleted the player, so the player
    // made since has nothing to end and would be waited for for ever.
    if (storyStarted_ && !player.IsEnded()) return;
    if (storyStarted_ && step_->Keyword.empty()) MarkStepSeen();
  }
  const std::string next =
      step_ && !step_->NextState.empty() ? step_->NextState : std::string("gamemap");
  if (util::EqualsNoCase(next, "gamemap")) {
    GoToGameMapState(std::string(), this);
  } else if (util::EqualsNoCase(next, "shop")) {
    GoToShopState(std::string(), this);
  } else {
    VLOG(MSG_COMMENT, "Transitioning from cutscene to state " << next << " ...");
    SetNextState(next, -1.0f, false);
  }
  finished_ = true;
}

bool CucCutsceneState::RenderBelowUI() {
  CucGameState::RenderBelowUI();
  hom::HOMStoryPlayer::Instance().Render(false);
  return true;
}
