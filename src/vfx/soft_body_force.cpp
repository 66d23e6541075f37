/*
 * Creates soft-body forces by name and implements the two kinds. The wind alternates random gusts
 * and pauses and pushes every node's horizontal velocity. The wave shifts unpinned nodes
 * vertically by a sine of their rest x. Load reads a force's keys and then calls Start, Update
 * advances the wind's gust and pause cycle, and ApplyToNodes applies the push; both take the step
 * length h. Save writes back the same keys Load reads.
 */
#include "vfx/soft_body_force.h"

#include <cmath>

#include "core/random_gen.h"
#include "core/string_util.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "vfx/soft_body.h"

namespace vfx {

namespace {

constexpr float kSoftbodyWaveTurn = 6.28318f;

float SoftbodyRandomIn(const Vec2& range) {
  return RandomGen::Instance().RangeFloat(range.x, range.y);
}

}  // namespace

std::unique_ptr<SFXSoftbodyForce> SFXSoftbody::CreateForce(const std::string& typeName,
                                                           SFXSoftbody* owner) {
  // Names are compared without case, so "Wind" and "WIND" both make a wind; any other name gives
  // nullptr, which callers must check.
  if (util::EqualsNoCase(typeName, "wind")) return std::make_unique<SFXSoftbodyForceWind>(owner);
  if (util::EqualsNoCase(typeName, "wave")) return std::make_unique<SFXSoftbodyForceWave>(owner);
  return nullptr;
}

// Begins a gust: one random draw sets both the length of the gust and its timer, and another sets
// its acceleration.
void SFXSoftbodyForceWind::Start() {
  const float length = SoftbodyRandomIn(durationRange);
  timer.duration = length;
  timer.remaining = length;
  strength = SoftbodyRandomIn(accelerationRange);
  blowing = true;
}

void SFXSoftbodyForceWind::Update(float h) {
  timer.Advance(h);
  if (!timer.IsFinished()) return;
  // A finished gust becomes a random pause with zero strength, and a finished pause starts a fresh
  // gust, so the two phases alternate for as long as Update is called.
  if (blowing) {
    const float pause = SoftbodyRandomIn(delayRange);
    timer.duration = pause;
    timer.remaining = pause;
    strength = 0.0f;
    blowing = false;
  } else {
    Start();
  }
}

void SFXSoftbodyForceWind::ApplyToNodes(float h, SoftbodyNodeList& nodes) {
  if (!blowing) return;
  float k = 1.0f;
  // The push ramps up over the first smoothening share of the gust and down over the last. For
  // example, smoothening 0.25 and progress 0.1 give k = 0.4, and progress 0.9 also gives k = 0.4.
  if (smoothening > 0.0f) {
    const float p = timer.GetProgress();
    if (p < smoothening) {
      k = p / smoothening;
    } else if (p > 1.0f - smoothening) {
      k = (1.0f - p) / smoothening;
    }
  }
  for (auto& node : nodes) node->velocity.x += k * strength * h;
}

void SFXSoftbodyForceWind::Load(const LuaPlus::LuaObject& table) {
  durationRange = script::ReadVec2(table, "Duration", Vec2(0.1f, 1.0f));
  delayRange = script::ReadVec2(table, "Delay", Vec2(0.0f, 1.0f));
  accelerationRange = script::ReadVec2(table, "Acceleration", Vec2(0.01f, 0.1f));
  smoothening = script::ReadFloat(table, "Smoothening", -1.0f);
  // Capping at 0.5 keeps the ease-in and ease-out shares from overlapping.
  if (smoothening > 0.5f) smoothening = 0.5f;
  Start();
}

void SFXSoftbodyForceWind::Save(WriteLua& writer) const {
  writer.WriteString("Type", "wind");
  writer.WriteVec2("Duration", durationRange);
  writer.WriteVec2("Delay", delayRange);
  writer.WriteVec2("Acceleration", accelerationRange);
  // The default of -1 is left unwritten, and Load reads it back as that same default.
  if (smoothening > 0.0f) writer.WriteFloat("Smoothening", smoothening);
}

void SFXSoftbodyForceWave::Start() {
  phase = 0.0f;
  lastOffsets.clear();
}

void SFXSoftbodyForceWave::ApplyToNodes(float h, SoftbodyNodeList& nodes) {
  phase += h * timeScale;
  // A changed node count resets every remembered offset to zero.
  if (lastOffsets.size() != nodes.size()) lastOffsets.assign(nodes.size(), 0.0f);
  for (size_t i = 0; i < nodes.size(); ++i) {
    SoftbodyNode& node = *nodes[i];
    if (node.pinned) continue;
    const Vec2 rest = owner_->GetRestPosition(node.column, node.row);
    const float w = std::sin((rest.x * horizontalScale + phase) * kSoftbodyWaveTurn) * amplitude;
    // Only the change since the last step is added, so a node sits w above or below where the
    // springs put it, and the wave never builds up. For example, w = 0.03 after 0.01 moves the
    // node by 0.02.
    node.position.y += w - lastOffsets[i];
    lastOffsets[i] = w;
  }
}

void SFXSoftbodyForceWave::Load(const LuaPlus::LuaObject& table) {
  amplitude = script::ReadFloat(table, "Amplitude", 0.0f);
  horizontalScale = script::ReadFloat(table, "HorzScale", 0.0f);
  timeScale = script::ReadFloat(table, "TimeScale", 1.0f);
  Start();
}

void SFXSoftbodyForceWave::Save(WriteLua& writer) const {
  writer.WriteString("Type", "wave");
  writer.WriteFloat("Amplitude", amplitude);
  writer.WriteFloat("HorzScale", horizontalScale);
  writer.WriteFloat("TimeScale", timeScale);
}

}  // namespace vfx
