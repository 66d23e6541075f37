// The minigame table (infos/minigames.lua): what plays each minigame, where, with which panel,
// items, tuning values and actions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/param_set.h"
#include "hom/data/hom_data.h"

namespace hom {

class MinigameInfo {
 public:
  MinigameInfo();
  ~MinigameInfo();
  // Every field, the tuning values included.
  MinigameInfo(const MinigameInfo& other);
  MinigameInfo& operator=(const MinigameInfo&) = delete;

  // Fills the tuning values from the "Parameters" text and the numbered "Param%i" and
  // "Value%i" pairs; a numbered value replaces one of the same name from the text.
  void SetParameters(const std::string& text,
                     const std::vector<std::pair<std::string, float>>& numbered);

  std::string Name;
  std::string Type;
  std::string Room;
  std::string Layout;
  std::string UIType;
  std::string UIPanel;
  std::string ItemList;
  int32_t ItemC = 0;
  int32_t Rounds = 1;
  std::string StartAnim;
  std::string CloseAnim;
  std::string ItemAnim;
  std::string ShadowFX;
  std::string RewardItem;
  std::string NextGame;
  std::string OnStart;
  std::string OnHint;
  std::string OnWinGame;
  std::string OnComplete;
  std::string OnClose;
  int32_t ClearTooltip = -9999;
  std::string CompletionKeyword;
  std::string CompletedMessage;
  std::string CompletedKeyword;
  std::string HintID;
  std::string BlackList;
  std::string CustomData;
  std::string AppData;
  std::string EndDelayFX = "default";
  std::string WinRoundFX;
  float WinDelay = -1.0f;
  bool ClickContinue = false;
  bool FastSkip = false;
  bool ClearMouseItem = false;
  std::string TriggerItem;
  std::string OnTriggerFailed;
  std::string ExitItem;
  std::string ExitCursor;
  std::string ForceCursor;
  std::string LockMouseItem;
  bool DisableGenericSound = false;
  num::ParamSet Parameters;

 private:
  // What the tuning values were made from, so that a copy can make them again.
  std::string paramText_;
  std::vector<std::pair<std::string, float>> paramPairs_;
};

class MinigameData : public HOMDataTable<MinigameInfo> {
 public:
  static constexpr const char* kFile = "infos/minigames.lua";
  static constexpr const char* kTable = "Minigames";
  static MinigameData& Instance();
  MinigameData();

  // Adds a record made at run time under its name; false (and the record dropped) when the
  // name is empty or taken.
  bool Insert(std::unique_ptr<MinigameInfo> record) {
    const std::string key = record ? record->Name : std::string();
    return AddRecord(key, std::move(record));
  }

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

}  // namespace hom
