/*
 * Runs one emitter's particles in a fixed pool. SpawnParticle draws a new particle's position,
 * size, life and velocity from the emitter's ranges, Tick applies forces and then ages, moves and
 * retires particles, and Render turns each live particle into a stretched, coloured quad drawn in
 * batches. Colour over life comes from a ramp that BuildColorRamp bakes from the colour keys and
 * the system tint, so the ramp must be rebuilt whenever either changes. Read and Write use the
 * same table keys, and CopyTo gives a clone the same settings with a fresh empty pool.
 */
#include "particles/emitter.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/random_gen.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"
#include "graphics/quad_builder.h"
#include "particles/emitter_group.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/sprite_set.h"

namespace part2d {

namespace {

// A file may ask for any pool size; beyond this a pool is a mistake that would only
// exhaust memory.
constexpr int32_t kEmitterMaxPool = 50000;

// The texture corners keep a little inside the picture so neighbours never bleed in.
const Vec2 kEmitterUV1(0.01f, 0.01f);
const Vec2 kEmitterUV2(0.99f, 0.99f);

}  // namespace

Part2DEmitter::Part2DEmitter(Part2DSystem* system) : system_(system) {
  std::fill(ramp_, ramp_ + kRampSize, 0xFFFFFFFFu);
}

Part2DEmitter::~Part2DEmitter() = default;

Particle* Part2DEmitter::FindFreeParticle() {
  // A full count fails at once without scanning. Otherwise the search starts at the slot last
  // handed out and wraps to the start; for example, MaxC 4, cursor 2 and slots 2 and 3 alive gives
  // slot 0.
  if (!pool_ || liveCount_ >= MaxC) return nullptr;
  for (int32_t i = cursor_; i < MaxC; ++i) {
    if (!pool_[i].alive) {
      cursor_ = i;
      return &pool_[i];
    }
  }
  for (int32_t i = 0; i < cursor_; ++i) {
    if (!pool_[i].alive) {
      cursor_ = i;
      return &pool_[i];
    }
  }
  return nullptr;
}

Particle* Part2DEmitter::SpawnParticle(const Vec2& position) {
  Particle* p = FindFreeParticle();
  if (!p) return nullptr;
  RandomGen& random = RandomGen::Instance();
  const Vec2 fuzz = random.RandomVec2Between(-FuzzyBirth, FuzzyBirth);
  // The birth point is the given position plus Offset plus a random jitter within plus or minus
  // FuzzyBirth on each axis.
  p->position = position + Offset + fuzz;
  p->startSize = random.RandomVec2Between(SizeFromMin, SizeFromMax);
  if (LockSize) {
    p->sizeChange = Vec2(0.0f, 0.0f);
  } else {
    // Stored as the change from the start size, so Render can take the start size plus the change
    // times the life fraction.
    p->sizeChange = random.RandomVec2Between(SizeToMin, SizeToMax) - p->startSize;
  }
  p->alive = true;
  p->dying = false;
  p->animationTime = 0.0f;
  const float life = random.RangeFloat(Lifespan.x, Lifespan.y);
  p->life.duration = life;
  p->life.remaining = life;
  const Vec2 v = random.RandomVec2Between(MinSpeed, MaxSpeed);
  const float len = v.Length();
  p->direction = v;
  p->speed = len;
  // Raises the speed to at least MinSpeedMag; Read's default of -1 turns this off.
  if (MinSpeedMag > 0.0f) p->speed = len > MinSpeedMag ? len : MinSpeedMag;
  // A near-zero vector gets a fixed heading so that Normalize has something to work with; a
  // positive MinSpeedMag still moves such a particle.
  if (len <= 0.001f) p->direction = Vec2(1.0f, 1.3333334f);
  p->direction.Normalize();
  if (LockRect) {
    p->startSize.y = p->startSize.x;
    p->sizeChange.y = p->sizeChange.x;
  }
  ++liveCount_;
  if (callback_) callback_(p, callbackUser_);
  return p;
}

Particle* Part2DEmitter::SpawnWithVelocity(const Vec2& position, const Vec2& velocity) {
  Particle* p = SpawnParticle(position);
  if (!p) return nullptr;
  p->direction = velocity;
  // Speed and heading come from the given velocity, replacing the random ones. A zero velocity
  // keeps speed 0 with a fixed heading.
  p->speed = velocity.Length();
  if (p->speed == 0.0f) p->direction = Vec2(1.0f, 1.0f);
  p->direction.Normalize();
  return p;
}

bool Part2DEmitter::EmitTimed(float dt, const Vec2& corner, const Vec2& size) {
  if (IsInert() || !(GenRate > 0.0f)) return false;
  birthClock += dt;
  // At most one birth happens per call. With GenRate 1/60 and dt 0.05, the clock reaches 0.05, one
  // particle is born, and about 0.033 carries over to the next call.
  if (!(birthClock > GenRate)) return false;
  birthClock -= GenRate;
  SpawnParticle(RandomGen::Instance().RandomVec2Between(corner, corner + size));
  // True means a birth was due, even if a full pool meant nothing spawned.
  return true;
}

bool Part2DEmitter::Tick(float dt) {
  if (IsInert() || liveCount_ == 0) return false;
  const Vec2 systemPos = system_ ? system_->position : Vec2(0.0f, 0.0f);
  // Forces act on the whole pool before any particle moves this tick.
  for (auto& force : forces_) force->Apply(systemPos, pool_.get(), MaxC, dt);
  const ui::SpriteInstance* entry = sprite.spriteEntry;
  for (int32_t i = 0; i < MaxC; ++i) {
    Particle& p = pool_[i];
    if (!p.alive) continue;
    p.life.Advance(dt);
    // A particle dies on the first tick its remaining life goes below zero, after it has made that
    // tick's move.
    if (p.life.remaining < 0.0f) p.dying = true;
    p.position += p.direction * (p.speed * dt);
    if (entry) {
      int32_t cycles = 0;
      entry->Advance(cycles, p.animationTime, dt, true);
    }
    if (!p.dying) continue;
    p.alive = false;
    --liveCount_;
    if (partDie_) partDie_->OnDeath(p);
    // A valid TriggerIndex naming another emitter spawns one child there, at the death point and
    // along the dead particle's heading. An emitter never triggers itself.
    if (system_ && TriggerIndex >= 0 && TriggerIndex < system_->GetEmitterCount()) {
      Part2DEmitter* target = system_->GetEmitter(TriggerIndex);
      if (target && target != this) target->SpawnWithVelocity(p.position, p.direction);
    }
  }
  return true;
}

void Part2DEmitter::DrawBatch(int32_t vertexCount) {
  Graphics* g = Graphics::Instance();
  if (!g) return;
  // The texture is bound again for every batch before the scratch vertices are drawn as a triangle
  // list.
  sprite.BindTexture();
  g->DrawArray(GetScratchVertices(), static_cast<uint32_t>(vertexCount), GPT_TRIANGLELIST);
}

bool Part2DEmitter::Render(const Vec2& origin, float scale) {
  if (IsInert() || liveCount_ == 0) return false;
  Graphics* g = Graphics::Instance();
  if (RenderDebug) DrawDebug(origin, scale);
  // Additive blending is switched on only for this emitter's draws and switched off again at the
  // end.
  if (Additive && g) g->SetAdditiveBlend(true);
  ScreenVertex* vertices = GetScratchVertices();
  const ui::SpriteInstance* entry = sprite.spriteEntry;
  constexpr int32_t kBatchLimit = static_cast<int32_t>(kScratchVertexCapacity);
  int32_t n = 0;
  for (int32_t i = 0; i < MaxC; ++i) {
    const Particle& p = pool_[i];
    if (!p.alive) continue;
    const float t = p.LifeFraction();
    const Vec2 size = (p.startSize + p.sizeChange * t) * scale;
    const Vec2 c = (p.position - origin) * scale;
    // H is half the quad's long axis along the heading. For size.y 10, StretchSpeed 2 and speed 5
    // the axis is 20 long, so H reaches 10 each way from the centre.
    const Vec2 H = (p.direction * size.y + p.direction * (StretchSpeed * p.speed)) * 0.5f;
    // The life fraction picks a ramp entry, clamped to 0..255; t 0.5 gives entry 128.
    const uint32_t colour = ramp_[std::min(255, std::max(0, static_cast<int32_t>(t * 256.0f)))];
    Vec2 uv1 = kEmitterUV1;
    Vec2 uv2 = kEmitterUV2;
    if (entry) entry->GetFrameUV(p.animationTime, uv1, uv2);
    n += BuildLineQuadUV(c - H, c + H, size.x * 0.5f, colour, colour, uv1, uv2, vertices + n);
    // Flushes once six or fewer vertex slots remain, then starts filling the scratch buffer again
    // from its beginning.
    if (n + 6 >= kBatchLimit) {
      DrawBatch(n);
      n = 0;
    }
  }
  if (n > 0) DrawBatch(n);
  if (Additive && g) g->SetAdditiveBlend(false);
  return true;
}

void Part2DEmitter::DrawDebug(const Vec2& origin, float scale) {
  if (!system_ || liveCount_ == 0) return;
  // The debug box marks the birth zone: the system position plus Offset, relative to the view
  // origin, extended by FuzzyBirth each way.
  const Vec2 b = system_->position + Offset - origin;
  for (auto& force : forces_) force->DrawDebug(b * scale);
  dd::DebugDraw::Instance().AddBox2D((b - FuzzyBirth) * scale, (b + FuzzyBirth) * scale,
                                     0xFFFF0000);
}

void Part2DEmitter::Reset() {
  for (int32_t i = 0; pool_ && i < MaxC; ++i) {
    pool_[i].alive = false;
    pool_[i].dying = false;
  }
  liveCount_ = 0;
  cursor_ = 0;
}

void Part2DEmitter::SetMaxC(int32_t n) {
  // The old pool and every particle in it are dropped, even when the size is unchanged.
  pool_.reset();
  if (n > kEmitterMaxPool) {
    VLOG(MSG_WARNING, "Particle pool of " << n << " cut to " << kEmitterMaxPool);
    n = kEmitterMaxPool;
  }
  MaxC = n;
  // A size of zero or less leaves no pool, which makes the emitter inert.
  if (n > 0) pool_ = std::make_unique<Particle[]>(static_cast<size_t>(n));
  liveCount_ = 0;
  cursor_ = 0;
}

void Part2DEmitter::SetImage(const std::string& name) {
  if (name.empty()) return;
  Image = name;
  sprite.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

void Part2DEmitter::Setup(int32_t n, const std::string& imageName) {
  BuildColorRamp();
  SetMaxC(n);
  SetImage(imageName);
}

void Part2DEmitter::BuildColorRamp() {
  // The system tint multiplies every key; an emitter without a system uses white.
  const math::Vec4 tint = system_ ? system_->color : math::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
  auto pack = [](const math::Vec4& c) { return PackColorARGB(c.x, c.y, c.z, c.w); };
  auto times = [](const math::Vec4& a, const math::Vec4& b) {
    return math::Vec4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
  };
  const int n = static_cast<int>(colorKeys.size());
  if (n == 0) {
    std::fill(ramp_, ramp_ + kRampSize, pack(tint));
    return;
  }
  // More keys than entries would give blocks of no entries: the ramp keeps what fits.
  const int keys = std::min(n, kRampSize);
  // Each key owns step entries that fade towards the next key, and the last key's block is flat.
  // For example, 3 keys give step 85 and fill entries 0..254, and the leftover entry 255 takes the
  // last key.
  const int step = kRampSize / keys;
  int at = 0;
  for (int k = 0; k < keys; ++k) {
    const math::Vec4 start = times(tint, colorKeys[k]);
    const math::Vec4 end = k + 1 < keys ? times(tint, colorKeys[k + 1]) : start;
    for (int j = 0; j < step; ++j) {
      const float f = static_cast<float>(j) / static_cast<float>(step);
      ramp_[at++] =
          pack(math::Vec4(start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f,
                          start.z + (end.z - start.z) * f, start.w + (end.w - start.w) * f));
    }
  }
  const uint32_t last = pack(times(tint, colorKeys[keys - 1]));
  std::fill(ramp_ + at, ramp_ + kRampSize, last);
}

void Part2DEmitter::CopyTo(Part2DEmitter& e) const {
  e.MaxC = MaxC;
  e.Additive = Additive;
  e.LockRect = LockRect;
  e.LockSize = LockSize;
  e.FuzzyBirth = FuzzyBirth;
  e.SizeFromMin = SizeFromMin;
  e.SizeFromMax = SizeFromMax;
  e.SizeToMin = SizeToMin;
  e.SizeToMax = SizeToMax;
  e.Lifespan = Lifespan;
  e.MinSpeed = MinSpeed;
  e.MaxSpeed = MaxSpeed;
  e.MinSpeedMag = MinSpeedMag;
  e.StretchSpeed = StretchSpeed;
  e.GenRate = GenRate;
  e.IsSecondary = IsSecondary;
  e.TriggerIndex = TriggerIndex;
  e.Offset = Offset;
  // SetImage binds the picture for the target; an empty Image leaves the target's own picture in
  // place.
  e.SetImage(Image);
  e.colorKeys = colorKeys;
  e.partDie_ = partDie_ ? partDie_->Clone(e.system_) : nullptr;
  // The ramp is rebuilt from the copied keys and the target system's tint, and SetMaxC then gives
  // the target a fresh empty pool.
  e.BuildColorRamp();
  e.SetMaxC(MaxC);
  e.forces_.clear();
  for (const auto& f : forces_) e.forces_.push_back(f->Clone());
}

P2DForce* Part2DEmitter::CreateForce(const std::string& kindName) {
  // An unknown kind yields no force and leaves the list unchanged. The returned pointer stays
  // owned by the emitter until RemoveForce or destruction.
  std::unique_ptr<P2DForce> force = P2DForce::Create(kindName);
  if (!force) return nullptr;
  forces_.push_back(std::move(force));
  return forces_.back().get();
}

P2DForce* Part2DEmitter::ReadForce(const LuaPlus::LuaObject& table) {
  if (!table.IsTable()) return nullptr;
  P2DForce* force = CreateForce(script::ReadString(table, "Type", "Linear"));
  if (force) force->Read(table);
  return force;
}

void Part2DEmitter::RemoveForce(P2DForce* force) {
  auto it = std::find_if(forces_.begin(), forces_.end(),
                         [force](const auto& f) { return f.get() == force; });
  if (it != forces_.end()) forces_.erase(it);
}

void Part2DEmitter::SetSizeRanges(const Vec2& fromMin, const Vec2& fromMax, const Vec2& toMin,
                                  const Vec2& toMax) {
  SizeFromMin = fromMin;
  SizeFromMax = fromMax;
  SizeToMin = toMin;
  SizeToMax = toMax;
}

void Part2DEmitter::SetSpeedRange(const Vec2& minSpeed, const Vec2& maxSpeed, float leastSpeed) {
  MinSpeed = minSpeed;
  MaxSpeed = maxSpeed;
  MinSpeedMag = leastSpeed;
}

void Part2DEmitter::Read(const LuaPlus::LuaObject& t) {
  // Missing keys take these file defaults, some of which differ from the member initialisers, for
  // example LockRect false and MinSpeedMag -1.
  MaxC = script::ReadInt(t, "MaxC", 100);
  Additive = script::ReadBool(t, "Additive", false);
  LockRect = script::ReadBool(t, "LockRect", false);
  LockSize = script::ReadBool(t, "LockSize", false);
  RenderDebug = script::ReadBool(t, "RenderDebug", false);
  FuzzyBirth = script::ReadVec2(t, "FuzzyBirth", Vec2(0.0f, 0.0f));
  SizeFromMin = script::ReadVec2(t, "SizeFromMin", Vec2(0.0f, 0.0f));
  SizeFromMax = script::ReadVec2(t, "SizeFromMax", Vec2(0.0f, 0.0f));
  SizeToMin = script::ReadVec2(t, "SizeToMin", Vec2(0.1f, 0.01f));
  SizeToMax = script::ReadVec2(t, "SizeToMax", Vec2(0.1f, 0.01f));
  Lifespan = script::ReadVec2(t, "Lifespan", Vec2(0.4f, 1.0f));
  MinSpeed = script::ReadVec2(t, "MinSpeed", Vec2(0.0f, 0.0f));
  MaxSpeed = script::ReadVec2(t, "MaxSpeed", Vec2(0.1f, 0.01f));
  Offset = script::ReadVec2(t, "Offset", Vec2(0.0f, 0.0f));
  MinSpeedMag = script::ReadFloat(t, "MinSpeedMag", -1.0f);
  StretchSpeed = script::ReadFloat(t, "StretchSpeed", 0.0f);
  GenRate = script::ReadFloat(t, "GenRate", 1.0f / 60.0f);
  IsSecondary = script::ReadBool(t, "IsSecondary", false);
  TriggerIndex = script::ReadInt(t, "TriggerIndex", -1);

  SetImage(script::ReadString(t, "Image", ""));

  LuaPlus::LuaObject forces = script::GetField(t, "Forces");
  if (forces.IsTable()) {
    const int n = forces.GetLength();
    // Lua arrays are read from index 1. Forces and colour keys are appended, so reading into an
    // emitter that already has some keeps them.
    for (int i = 1; i <= n; ++i) ReadForce(forces.RawGetByIndex(i));
  }

  LuaPlus::LuaObject colours = script::GetField(t, "Color");
  if (colours.IsTable()) {
    const int n = colours.GetLength();
    colorKeys.reserve(colorKeys.size() + static_cast<size_t>(std::max(0, n)));
    for (int i = 1; i <= n; ++i) {
      colorKeys.push_back(
          script::ObjectToColor(colours.RawGetByIndex(i), math::Vec4(1.0f, 1.0f, 1.0f, 1.0f)));
    }
  }

  partDie_ = ReadPartDie(script::GetField(t, "PartDie"), system_);

  BuildColorRamp();
  // The ramp is baked only after all colour keys are read, and SetMaxC turns the read MaxC into a
  // pool clamped to the cap.
  SetMaxC(MaxC);
}

void Part2DEmitter::Write(WriteLua& w) const {
  w.BeginTable("");
  w.WriteString("Image", Image);
  w.WriteInt("MaxC", MaxC);
  // Flags are written as 0 or 1, and RenderDebug is not written.
  w.WriteInt("Additive", Additive ? 1 : 0);
  w.WriteInt("LockRect", LockRect ? 1 : 0);
  w.WriteInt("LockSize", LockSize ? 1 : 0);
  w.WriteVec2("FuzzyBirth", FuzzyBirth);
  w.WriteVec2("SizeFromMin", SizeFromMin);
  w.WriteVec2("SizeFromMax", SizeFromMax);
  w.WriteVec2("SizeToMin", SizeToMin);
  w.WriteVec2("SizeToMax", SizeToMax);
  w.WriteVec2("Lifespan", Lifespan);
  w.WriteVec2("MinSpeed", MinSpeed);
  w.WriteVec2("MaxSpeed", MaxSpeed);
  w.WriteVec2("Offset", Offset);
  w.WriteFloat("StretchSpeed", StretchSpeed);
  w.WriteFloat("MinSpeedMag", MinSpeedMag);
  w.WriteFloat("GenRate", GenRate);
  w.WriteInt("IsSecondary", IsSecondary ? 1 : 0);
  w.WriteInt("TriggerIndex", TriggerIndex);
  if (!colorKeys.empty()) {
    w.BeginTable("Color");
    for (const math::Vec4& c : colorKeys) {
      w.PrintLine("{ %f, %f, %f, %f }, ", static_cast<double>(c.x), static_cast<double>(c.y),
                  static_cast<double>(c.z), static_cast<double>(c.w));
    }
    w.EndTable(true);
  }
  if (partDie_) {
    w.BeginTable("PartDie");
    w.WriteString("Type", partDie_->GetTypeName());
    w.WriteInt("Group", partDie_->Group);
    w.WriteFloat("Probability", static_cast<float>(partDie_->Probability) * 0.01f);
    w.EndTable(true);
  }
  if (!forces_.empty()) {
    w.BeginTable("Forces");
    for (const auto& f : forces_) f->Write(w);
    w.EndTable(true);
  }
  w.EndTable(true);
}

}  // namespace part2d
