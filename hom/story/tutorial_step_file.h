// The tutorial's steps, read once from "infos/tutorial.lua" (global table "Tutorial") into
// records keyed by step name, letter case aside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/state_data.h"

namespace tutorial {

struct TutorialInfo {
  std::string Name;
  std::string Type;
  std::string Next;
  std::string Message;
  std::string Image;
  float MessageX = -1.0f;
  float MessageY = -1.0f;
  std::string CustomData;
  std::string ConditionData;
  std::string ConditionType;
  std::string EndConditionData;
  std::string EndConditionType;
  float PollInterval = 0.0f;
  std::string Repeat;
  float RepeatInterval = 0.0f;
  std::string ActionData;
  std::string ActionType;
  std::string ActionTarget;
  std::vector<std::string> WhiteList;
  std::vector<std::string> BlackList;
  int32_t UILevel = -1;
  uint8_t PauseGame = 0;
  uint8_t DisableGame = 0;
  uint8_t DisableUI = 0;
  uint8_t BlockNavigation = 0;

  // True for an empty white list.
  bool IsWhiteListed(const std::string& name) const;
  bool IsBlackListed(const std::string& name) const;
};

// Splits a white or black list text at ",;/|", trimmed, empty pieces dropped.
std::vector<std::string> SplitTutorialNameList(const std::string& text);

class TutorialData : public script::StateDataAbstract<TutorialInfo> {
 public:
  static constexpr const char* kFile = "infos/tutorial.lua";
  static constexpr const char* kTable = "Tutorial";

  // Built on first use: loaded, its Lua state closed again.
  static TutorialData& Instance();

  TutorialData();
  ~TutorialData() override;

  // (Re)reads the step file.
  void Load() override;
  // No steps (tests).
  void Clear();
  // Reads the steps from a state that already ran a step script (the fuzz target's way in);
  // the state is taken over.
  void LoadFromState(LuaPlus::LuaState* state);

  const TutorialInfo* FirstStep = nullptr;
  bool UsesUILevels = false;

 private:
  void ReadSteps();
};

}  // namespace tutorial
