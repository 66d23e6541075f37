// The effect table (infos/effects.lua), room transitions (infos/transitions.lua), minigame item
// animation speeds (infos/itemanim.lua) and video item animations (infos/videoanim.lua).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/data/hom_data.h"

namespace hom {

struct EffectInfo {
  std::string Name;
  std::string Type;
  std::string File;
  std::vector<std::string> Items;
  float Duration = -1.0f;
  float OffsetX = 0.0f;
  float OffsetY = 0.0f;
  std::string DefaultParams;
};

class EffectData : public HOMDataTable<EffectInfo> {
 public:
  static constexpr const char* kFile = "infos/effects.lua";
  static constexpr const char* kTable = "Effects";
  static EffectData& Instance();
  EffectData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

// Keyed by the room left followed directly by the room entered.
struct TransitionInfo {
  std::string Name;
  std::string CustomTransitionName;
  std::string Sound;
  std::string IntermediateSprite;
  float Duration = -1.0f;
  float SpeedUp = -1.0f;
};

class TransitionData : public HOMDataTable<TransitionInfo> {
 public:
  static constexpr const char* kFile = "infos/transitions.lua";
  static constexpr const char* kTable = "Transitions";
  static TransitionData& Instance();
  TransitionData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

struct ItemAnimInfo {
  std::string Name;
  float RandomMoveSpeed = 0.0f;
  float MoveToFoundSlotSpeed = 0.0f;
  float RotationSpeed = 0.0f;
};

class ItemAnimData : public HOMDataTable<ItemAnimInfo> {
 public:
  static constexpr const char* kFile = "infos/itemanim.lua";
  static constexpr const char* kTable = "ItemAnim";
  static ItemAnimData& Instance();
  ItemAnimData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

struct VideoAnimInfo {
  std::string Name;
  std::string Video;
  std::vector<int32_t> Frames;  // ascending
  bool Start = false;
  bool IsBlocking = false;
};

class VideoAnimData : public HOMDataTable<VideoAnimInfo> {
 public:
  static constexpr const char* kFile = "infos/videoanim.lua";
  static constexpr const char* kTable = "VideoAnim";
  static VideoAnimData& Instance();
  VideoAnimData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

}  // namespace hom
