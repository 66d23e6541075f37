/*
 * Groups emitters into one particle system. Load reads each table of the script's Part2D array
 * into an emitter, Save writes them back and checks the file on disk, and Clone builds the copies
 * the cache hands out. Birth calls skip emitters marked IsSecondary, except BurstInRect, which
 * fills every emitter. Emitters are ticked and drawn in list order.
 */
#include "particles/emitter_group.h"

#include <algorithm>

#include "core/file_system.h"
#include "core/log.h"
#include "core/random_gen.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"

namespace part2d {

namespace {

// Beyond this many emitters a system is almost surely a mistake worth a loud log line.
constexpr size_t kSystemEmitterWarning = 5;

}  // namespace

Part2DSystem::Part2DSystem() = default;

Part2DSystem::~Part2DSystem() = default;

bool Part2DSystem::Load(const std::string& fileName) {
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, fileName)) {
    if (state) LuaPlus::LuaState::Destroy(state);
    VLOG(MSG_ERROR, "\t Error loading Particle system object " << fileName);
    return false;
  }
  // The name is set only on success, and the cache later finds the entry for a returned copy by
  // it.
  name = fileName;
  ReadFromState(state);
  LuaPlus::LuaState::Destroy(state);
  return true;
}

void Part2DSystem::ReadFromState(LuaPlus::LuaState* state) {
  LuaPlus::LuaObject list = script::GetGlobal(state, "Part2D");
  if (!list.IsTable()) return;
  const int n = list.GetLength();
  for (int i = 1; i <= n; ++i) {
    LuaPlus::LuaObject entry = list.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    // Emitters are appended, not replacing any already present, and non-table entries are skipped.
    // Each emitter gets this system, so its ramp uses this system's colour.
    emitters_.push_back(std::make_unique<Part2DEmitter>(this));
    emitters_.back()->Read(entry);
  }
}

bool Part2DSystem::Save(const std::string& fileName) {
  name = fileName;
  WriteLua writer;
  if (!writer.Open(fileName)) return false;
  writer.BeginTable("Part2D");
  for (const auto& e : emitters_) e->Write(writer);
  writer.EndTable(false);
  writer.Close();
  // The writer reports only a failed open; a file that did not reach the disk whole (a
  // full disk, say) must not pass for saved.
  vfs::FileData written;
  if (!vfs::FileSystem::Instance().ReadDiskFile(fileName, written) || written.size == 0) {
    VLOG(MSG_ERROR, "Particle system not written to " << fileName);
    return false;
  }
  return true;
}

Part2DSystem* Part2DSystem::Clone(Part2DSystem* target) const {
  // With no target a new system is allocated, owned by the caller. Cloning onto itself changes
  // nothing.
  Part2DSystem* out = target ? target : new Part2DSystem();
  if (out == this) return out;
  // The target's old emitters are destroyed. Its colour and position stay its own, so the copies'
  // ramps use the target's tint.
  out->emitters_.clear();
  out->name = name;
  for (const auto& e : emitters_) {
    out->emitters_.push_back(std::make_unique<Part2DEmitter>(out));
    e->CopyTo(*out->emitters_.back());
  }
  return out;
}

Part2DEmitter* Part2DSystem::AddEmitter() {
  emitters_.push_back(std::make_unique<Part2DEmitter>(this));
  Part2DEmitter* e = emitters_.back().get();
  // A new emitter has a pool of 100 but no picture, so it stays inert until SetImage is called.
  e->SetMaxC(100);
  if (emitters_.size() > kSystemEmitterWarning) {
    VLOG(MSG_ERROR,
         "You're creating a VERY VERY big particle system. Are you sure you know what "
         "you're doing?");
  }
  return e;
}

void Part2DSystem::RemoveEmitter(Part2DEmitter* emitter) {
  auto it = std::find_if(emitters_.begin(), emitters_.end(),
                         [emitter](const auto& e) { return e.get() == emitter; });
  // Later emitters shift down one index, so a TriggerIndex past the removed one now names a
  // different emitter.
  if (it != emitters_.end()) emitters_.erase(it);
}

Part2DEmitter* Part2DSystem::GetEmitter(int32_t index) const {
  if (index < 0 || index >= GetEmitterCount()) return nullptr;
  return emitters_[static_cast<size_t>(index)].get();
}

void Part2DSystem::SetColor(const math::Vec4& colour) {
  color = colour;
  for (auto& e : emitters_) e->BuildColorRamp();
}

bool Part2DSystem::EmitAlong(float dt, const Vec2& corner, const Vec2& size) {
  bool any = false;
  for (auto& e : emitters_) {
    if (!e->IsSecondary && e->EmitTimed(dt, corner, size)) any = true;
  }
  return any;
}

void Part2DSystem::SpawnParticle(const Vec2& p) {
  for (auto& e : emitters_) {
    if (!e->IsSecondary) e->SpawnParticle(p);
  }
}

void Part2DSystem::EmitOnLine(const Vec2& a, const Vec2& b) {
  for (auto& e : emitters_) {
    if (e->IsSecondary) continue;
    // Each emitter gets its own point on segment a–b; f 0.25 lands a quarter of the way from a.
    const float f = RandomGen::Instance().RangeFloat(0.0f, 1.0f);
    e->SpawnParticle(a + (b - a) * f);
  }
}

void Part2DSystem::BurstInRect(const Vec2& a, const Vec2& b) {
  for (auto& e : emitters_) {
    // Secondary emitters are filled too. Once a pool is full, the remaining spawns return null and
    // do nothing.
    for (int32_t i = 0; i < e->MaxC; ++i) {
      e->SpawnParticle(RandomGen::Instance().RandomVec2Between(a, b));
    }
  }
}

bool Part2DSystem::Tick(float dt) {
  if (emitters_.empty()) return false;
  // By index: a death action may spawn into any emitter, never add or remove one.
  for (size_t i = 0; i < emitters_.size(); ++i) emitters_[i]->Tick(dt);
  return true;
}

bool Part2DSystem::Render(const Vec2& origin, float scale, const Vec2&, const Vec2&) {
  for (auto& e : emitters_) e->Render(origin, scale);
  return true;
}

void Part2DSystem::Reset() {
  for (auto& e : emitters_) e->Reset();
}

bool Part2DSystem::IsAlive() const {
  return std::any_of(emitters_.begin(), emitters_.end(),
                     [](const auto& e) { return e->GetLiveCount() > 0; });
}

int32_t Part2DSystem::GetMaxCount(bool largest) const {
  int32_t best = 0;
  for (const auto& e : emitters_) {
    if (largest) {
      best = std::max(best, e->MaxC);
    } else if (e->MaxC > 0 && (best == 0 || e->MaxC < best)) {
      best = e->MaxC;
    }
  }
  return best;
}

void Part2DSystem::SetEmitterCallback(SpawnCallback callback, uint32_t user) {
  for (auto& e : emitters_) e->SetCallback(callback, user);
}

}  // namespace part2d
