// The two data tables of the tripeaks card game: the layouts ("infos/tripeaks.lua", table
// `Tripeaks`), one record per layout name and round, and the card flights
// ("tripeaks/anim.lua", table `Anim`). Both are read once, at the first use; lookups ignore
// letter case.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "script/state_holder.h"

struct TripeaksInfo {
  std::string Name;
  int32_t Round = 1;
  std::string File;
  std::string BGScene;
  int32_t Layer = -1;
  int32_t DeckC = 1;
  int32_t PileC = 1;
  std::string CardBack;
  std::string CardFace;
  std::string CardShadow;
  std::string CardSelection;
  float ShadowX = 5.0f;
  float ShadowY = 5.0f;
  int32_t DeckOffsetX = 0;
  int32_t DeckOffsetY = 0;
  int32_t PileOffsetX = 0;
  int32_t PileOffsetY = 0;
  int32_t PileSpacing = 1;

  // How many times each face may come up before the bag starts over (at least 1).
  int32_t DeckRepeats() const { return DeckC < 1 ? 1 : DeckC; }
};

struct TripeaksAnim {
  std::string Name;
  float Duration = 1.0f;
  float Delay = 0.0f;  // per delay index
  int32_t RotateC = 0;
  bool RenderDelay = false;
};

class TripeaksData : public script::StateHolder {
 public:
  static constexpr const char* kFile = "infos/tripeaks.lua";

  // Built on first use; reads the file then (and registers the card tile kinds first).
  static TripeaksData& Instance();
  TripeaksData();  // made by Instance() through the shared table slot
  ~TripeaksData() override;
  // The next use reads the file again.
  static void ResetInstance();

  // "<name>_<round>", case-folded.
  static std::string Key(const std::string& name, int32_t round);
  const TripeaksInfo* Find(const std::string& name, int32_t round) const;
  // Empties the table and reads the global `Tripeaks` of a state that ran the file.
  void LoadFromState(LuaPlus::LuaState* state);
  size_t Count() const { return records_.size(); }

 private:
  std::unordered_map<std::string, std::unique_ptr<TripeaksInfo>> records_;
};

class TripeaksAnimData : public script::StateHolder {
 public:
  static constexpr const char* kFile = "tripeaks/anim.lua";

  static TripeaksAnimData& Instance();
  TripeaksAnimData();  // made by Instance() through the shared table slot
  ~TripeaksAnimData() override;
  static void ResetInstance();

  const TripeaksAnim* Find(const std::string& name) const;
  // Empties the table and reads the global `Anim` of a state that ran the file.
  void LoadFromState(LuaPlus::LuaState* state);
  size_t Count() const { return records_.size(); }

 private:
  std::unordered_map<std::string, std::unique_ptr<TripeaksAnim>> records_;
};
