/*
 * Reads water records from a script table keyed by name, and wraps one engine water surface per
 * room. HOMWater takes its record, falling back to "old_style", and builds the surface from the
 * record's size, surface and colour. If there is no record or the surface cannot be created, every
 * call does nothing. The room draws into the surface between BeginCapture and EndCapture. Update
 * then moves the ripples and, for random-wave records, makes a wave at a random point each time
 * the timer runs out.
 */
#include "hom/room/hom_room_water.h"

#include <algorithm>

#include "core/random_gen.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "script/script_runtime.h"
#include "vfx/water_surface.h"

namespace hom {

namespace {

// Turns a 0 to 1 fraction into a 0 to 255 channel: the default 0.5 gives 127.5, and 1.2 gives 306,
// which is clamped to 255.
float WaterChannel(const LuaPlus::LuaObject& entry, const char* key) {
  const float v = script::ReadFloat(entry, key, 0.5f) * 255.0f;
  return std::clamp(v, 0.0f, 255.0f);
}

}  // namespace

WaterData& WaterData::Instance() {
  return DataTableInstance<WaterData>();
}

WaterData::WaterData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void WaterData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<WaterInfo>();
  r->Name = script::ReadString(entry, "Name", "");
  r->Surface = script::ReadString(entry, "Surface", "");
  r->ColorR = WaterChannel(entry, "ColorR");
  r->ColorG = WaterChannel(entry, "ColorG");
  r->ColorB = WaterChannel(entry, "ColorB");
  r->WaveTime = script::ReadFloat(entry, "WaveTime", 0.25f);
  r->WavePowerPressed = script::ReadFloat(entry, "WavePowerPressed", 100.0f);
  r->WavePowerIdle = script::ReadFloat(entry, "WavePowerIdle", 10.0f);
  r->Width = script::ReadInt(entry, "Width", 60);
  r->Height = script::ReadInt(entry, "Height", 60);
  r->IntervalMin = script::ReadFloat(entry, "IntervalMin", -1.0f);
  r->IntervalMax = script::ReadFloat(entry, "IntervalMax", -1.0f);
  r->RandomWave = script::ReadBool(entry, "RandomWave", false);
  // The flag is turned off only when IntervalMin is negative and IntervalMax lies below it, for
  // example -1 and -2. The defaults -1 and -1 keep the flag as read.
  if (r->IntervalMin < 0.0f && r->IntervalMax < r->IntervalMin) r->RandomWave = false;
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

HOMWater::HOMWater(HOMRoom* room, const std::string& name) : room_(room), name_(name) {
  // One shared draw whatever the record says.
  random_.Seed(RandomGen::Instance().Next());
  WaterData& table = WaterData::Instance();
  record_ = table.Find(name);
  if (!record_) record_ = table.Find("old_style");
  if (!record_) return;
  water_ = std::make_unique<vfx::VFXWater>(Vec2(0.0f, 0.0f), Vec2(1.1f, 1.1f));
  // On failure the surface is dropped, so IsReady stays false and the draw and wave calls do
  // nothing.
  if (!water_->Create(record_->Width, record_->Height, record_->Surface)) {
    water_.reset();
    return;
  }
  water_->baseColour[0] = record_->ColorR;
  water_->baseColour[1] = record_->ColorG;
  water_->baseColour[2] = record_->ColorB;
  if (record_->RandomWave) RestartWaveTimer();
}

HOMWater::~HOMWater() = default;

void HOMWater::RestartWaveTimer() {
  // Both duration and remaining get the same random value between the record's interval bounds.
  const float t = random_.RangeFloat(record_->IntervalMin, record_->IntervalMax);
  waveTimer_.duration = t;
  waveTimer_.remaining = t;
}

bool HOMWater::IsReady() const {
  return water_ && water_->GetTarget() && water_->GetColumns() > 0 && water_->GetIndices() &&
         water_->GetIndexCount() > 0;
}

bool HOMWater::BeginCapture() {
  if (!water_) return false;
  if (water_->BeginBackground(Vec2(0.0f, 0.0f), 1.0f)) capturing_ = true;
  return capturing_;
}

void HOMWater::EndCapture() {
  if (!capturing_ || !water_) return;
  water_->EndBackground();
  capturing_ = false;
}

void HOMWater::Render() {
  if (water_) water_->Render(Vec2(0.0f, 0.0f), 1.0f);
}

void HOMWater::Update(float dt) {
  if (!water_) return;
  water_->Update(dt, Vec2(0.0f, 0.0f));
  if (!record_ || !record_->RandomWave || !room_) return;
  waveTimer_.Update(dt);
  // A wave fires only after remaining drops below zero. Its point lies within the room's scroll
  // range, and the timer then restarts with a new random interval.
  if (waveTimer_.remaining >= 0.0f) return;
  const Vec2 point = random_.RandomVec2Between(room_->ScrollMin, room_->ScrollMax);
  MakeWave(false, point, true);
  RestartWaveTimer();
}

void HOMWater::MakeWave(bool pressed, const Vec2& point, bool checkItems) {
  if (!water_ || !record_) return;
  if (checkItems && room_) {
    // An item under the point whose layer is below LayerLimit stops the wave, so items drawn below
    // that limit do not ripple.
    HOMItem* item = room_->Items.FindAtPoint(point, -1);
    if (item && item->GetLayer() < LayerLimit) return;
  }
  // Waves from a press use the pressed power (default 100); all other waves use the idle power
  // (default 10).
  water_->Disturb(point, pressed ? record_->WavePowerPressed : record_->WavePowerIdle);
}

}  // namespace hom
