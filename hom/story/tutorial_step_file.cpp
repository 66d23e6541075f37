/*
 * Loads the tutorial steps from a script table into named records and answers name-list tests for
 * each step. The data is built on first use: it loads the step file, reads the steps, calls
 * CloseState and adds itself to the script data holder list. LoadFromState reads from a script
 * state that is handed in instead. Every load clears the records, the first step and the UI-level
 * flag before reading, so a reload never mixes old and new steps.
 */
#include "hom/story/tutorial_step_file.h"

#include <memory>
#include <utility>

#include "core/string_util.h"
#include "script/script_runtime.h"

namespace tutorial {

bool TutorialInfo::IsWhiteListed(const std::string& name) const {
  // An empty white list allows every name; matching ignores letter case.
  if (WhiteList.empty()) return true;
  for (const std::string& entry : WhiteList) {
    if (util::EqualsNoCase(entry, name)) return true;
  }
  return false;
}

bool TutorialInfo::IsBlackListed(const std::string& name) const {
  for (const std::string& entry : BlackList) {
    if (util::EqualsNoCase(entry, name)) return true;
  }
  return false;
}

std::vector<std::string> SplitTutorialNameList(const std::string& text) {
  // Names may be split by a comma, semicolon, slash or bar: "a;b/c" gives a, b and c.
  return util::Tokenize(text, ",;/|", true);
}

TutorialData& TutorialData::Instance() {
  static TutorialData data;
  return data;
}

TutorialData::TutorialData() {
  Load();
  CloseState();
  script::DataHolderList::Instance().Add(this);
}

TutorialData::~TutorialData() {
  script::DataHolderList::Instance().Remove(this);
}

void TutorialData::Load() {
  records_.Clear();
  FirstStep = nullptr;
  UsesUILevels = false;
  StateHolder::Load(kFile);
  ReadSteps();
}

void TutorialData::Clear() {
  CloseState();
  records_.Clear();
  FirstStep = nullptr;
  UsesUILevels = false;
}

void TutorialData::LoadFromState(LuaPlus::LuaState* state) {
  CloseState();
  records_.Clear();
  FirstStep = nullptr;
  UsesUILevels = false;
  state_ = state;
  ReadSteps();
}

void TutorialData::ReadSteps() {
  if (!HasState()) return;
  LuaPlus::LuaObject table = GetObject(kTable);
  if (!table.IsTable()) return;
  int count = table.GetTableCount();
  // The count is read again after each step, so the loop follows a table whose length changes
  // while it is read. Indexes start at 1, as script arrays do, and entries that are not tables or
  // have no Name are skipped.
  for (int i = 1; i <= count; count = table.GetTableCount(), ++i) {
    LuaPlus::LuaObject step = table.GetByIndex(i);
    if (!step.IsTable()) continue;
    auto info = std::make_unique<TutorialInfo>();
    info->Name = script::ReadString(step, "Name", "");
    if (info->Name.empty()) continue;
    info->Type = script::ReadString(step, "Type", "");
    info->Next = script::ReadString(step, "Next", "");
    info->Message = script::ReadString(step, "Message", "");
    info->Image = script::ReadString(step, "Image", "");
    // -1 marks a step without its own message place; the message overlay then leaves its panel
    // where it is.
    info->MessageX = script::ReadFloat(step, "MessageX", -1.0f);
    info->MessageY = script::ReadFloat(step, "MessageY", -1.0f);
    info->CustomData = script::ReadString(step, "CustomData", "");
    info->ConditionData = script::ReadString(step, "ConditionData", "");
    info->ConditionType = script::ReadString(step, "ConditionType", "");
    info->EndConditionData = script::ReadString(step, "EndConditionData", "");
    info->EndConditionType = script::ReadString(step, "EndConditionType", "");
    info->PollInterval = script::ReadFloat(step, "PollInterval", 0.0f);
    info->Repeat = script::ReadString(step, "Repeat", "");
    info->RepeatInterval = script::ReadFloat(step, "RepeatInterval", 0.0f);
    info->ActionData = script::ReadString(step, "ActionData", "");
    info->ActionType = script::ReadString(step, "ActionType", "");
    info->ActionTarget = script::ReadString(step, "ActionTarget", "");
    info->WhiteList = SplitTutorialNameList(script::ReadString(step, "WhiteList", ""));
    info->BlackList = SplitTutorialNameList(script::ReadString(step, "BlackList", ""));
    // -1 means the step sets no UI level; any step with a level of 0 or above turns UsesUILevels
    // on.
    info->UILevel = script::ReadInt(step, "UILevel", -1);
    info->PauseGame = script::ReadBool(step, "PauseGame", false) ? 1 : 0;
    info->DisableGame = script::ReadBool(step, "DisableGame", false) ? 1 : 0;
    info->DisableUI = script::ReadBool(step, "DisableUI", false) ? 1 : 0;
    info->BlockNavigation = script::ReadBool(step, "BlockNavigation", false) ? 1 : 0;
    if (info->UILevel >= 0) UsesUILevels = true;
    const std::string name = info->Name;
    // FirstStep is the first record that Add accepts, so a skipped or duplicate first entry passes
    // the role to the next accepted step.
    TutorialInfo* raw = info.get();
    // A name taken already (letter case aside) keeps its first step.
    if (records_.Add(name, std::move(info)) && !FirstStep) FirstStep = raw;
  }
}

}  // namespace tutorial
