// The water surface of a room: the engine's rippling water grid set up from a record of
// "infos/water.lua". The room's water effect captures the room into it and draws the rippled
// picture; the water item and animated sprites make waves in it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/random_gen.h"
#include "hom/data/hom_data.h"

namespace vfx {
class VFXWater;
}

namespace hom {

class HOMRoom;

struct WaterInfo {
  std::string Name;
  std::string Surface;
  // 0..255 each.
  float ColorR = 127.5f;
  float ColorG = 127.5f;
  float ColorB = 127.5f;
  float WaveTime = 0.25f;
  float WavePowerPressed = 100.0f;
  float WavePowerIdle = 10.0f;
  int32_t Width = 60;
  int32_t Height = 60;
  float IntervalMin = -1.0f;
  float IntervalMax = -1.0f;
  bool RandomWave = false;
};

class WaterData : public HOMDataTable<WaterInfo> {
 public:
  static constexpr const char* kFile = "infos/water.lua";
  static constexpr const char* kTable = "Water";
  static WaterData& Instance();
  WaterData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

class HOMWater {
 public:
  // Made from the named record, else "old_style"; without either, or when the grid cannot be
  // built, the object has no water and does nothing.
  HOMWater(HOMRoom* room, const std::string& name);
  virtual ~HOMWater();
  HOMWater(const HOMWater&) = delete;
  HOMWater& operator=(const HOMWater&) = delete;

  virtual bool BeginCapture();
  virtual void EndCapture();
  virtual void Render();
  virtual void Update(float dt);

  bool IsReady() const;
  // A wave at a point; with checkItems none where a room item in front of the water lies.
  void MakeWave(bool pressed, const Vec2& point, bool checkItems);

  HOMRoom* GetRoom() const { return room_; }
  vfx::VFXWater* GetWater() const { return water_.get(); }
  const WaterInfo* GetRecord() const { return record_; }
  const std::string& GetName() const { return name_; }
  const math::Counter& GetWaveTimer() const { return waveTimer_; }
  bool IsCapturing() const { return capturing_; }

  // Items whose layer is below this lie in front of the water.
  int32_t LayerLimit = 0;

 private:
  void RestartWaveTimer();

  HOMRoom* room_;
  std::unique_ptr<vfx::VFXWater> water_;
  const WaterInfo* record_ = nullptr;
  std::string name_;
  math::Counter waveTimer_{0.0f, 0.0f};
  bool capturing_ = false;
  // The random waves draw from a generator of their own, seeded once from the shared one when
  // the water is made: how often the waves come never shifts the shared sequence that the
  // rooms' particles and the minigames draw from.
  RandomGen random_;
};

}  // namespace hom
