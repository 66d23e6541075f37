// Scene decoration by name: scroll layers (infos/scroll.lua), zoom views (infos/zoom.lua) and
// snow (infos/snow.lua).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data.h"

namespace hom {

// Actions run once the layer has run for Time seconds.
struct ScrollActionInfo {
  float Time = 0.0f;
  std::string Actions;
};

struct ScrollLayerInfo {
  std::string Name;
  std::string Image;
  Vec2 Speed{0.0f, 0.0f};
  float Duration = 0.0f;
  // In the order of the file, not sorted by time.
  std::vector<std::unique_ptr<ScrollActionInfo>> Actions;
  std::string EndActions;
};

class ScrollLayerData : public HOMDataTable<ScrollLayerInfo> {
 public:
  static constexpr const char* kFile = "infos/scroll.lua";
  static constexpr const char* kTable = "ScrollLayers";
  static ScrollLayerData& Instance();
  ScrollLayerData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

struct ZoomInfo {
  std::string Name;
  std::string Image;
  std::string Mask;
  float ScaleX = 0.0f;
  float ScaleY = 0.0f;
};

class ZoomData : public HOMDataTable<ZoomInfo> {
 public:
  static constexpr const char* kFile = "infos/zoom.lua";
  static constexpr const char* kTable = "Zoom";
  static ZoomData& Instance();
  ZoomData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

struct SnowInfo {
  std::string Name;
  std::vector<std::string> Sprites;
  Vec2 WindDirection{0.0f, 0.0f};
  int32_t Intensity = 0;
};

class SnowData : public HOMDataTable<SnowInfo> {
 public:
  static constexpr const char* kFile = "infos/snow.lua";
  static constexpr const char* kTable = "Snow";
  static SnowData& Instance();
  SnowData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

}  // namespace hom
