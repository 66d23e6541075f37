/*
 * Forces that change an emitter's particles each tick, and death actions that spawn a particle in
 * another emitter. Each force kind reads its parameters from a Lua table, writes them back as a
 * table whose Type holds KindName, copies them in Clone, and in Apply walks the pool skipping dead
 * particles. Particles keep velocity as a scalar speed plus a unit direction: forces either add a
 * velocity through SetVelocity or rewrite direction and speed directly. Death actions roll their
 * Probability, look up the emitter of their Group in the owning system and ask it to spawn at the
 * dying particle's position.
 */
#include "particles/drift_rules.h"

#include <cmath>
#include <cstdlib>

#include "core/random_gen.h"
#include "core/string_util.h"
#include "graphics/debug_draw.h"
#include "particles/emitter.h"
#include "particles/emitter_group.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"

namespace part2d {

namespace {

// Normalises a copy, leaving the caller's vector as it was.
Vec2 P2DForceNormalised(const Vec2& v) {
  Vec2 n = v;
  n.Normalize();
  return n;
}

}  // namespace

// --- Particle ------------------------------------------------------------------------------

float Particle::LifeFraction() const {
  // A zero, negative or NaN duration counts as fully elapsed. Otherwise, duration 2 with 0.5
  // remaining gives 0.75; a NaN result falls to 0 and anything over 1 is clamped.
  if (!(life.duration > 0.0f)) return 1.0f;
  float t = 1.0f - life.remaining / life.duration;
  if (!(t >= 0.0f)) return 0.0f;
  return t > 1.0f ? 1.0f : t;
}

// Splits a velocity into speed and unit direction: (3, 4) gives speed 5 and direction (0.6, 0.8).
// A zero or non-finite length zeroes the speed but keeps the old direction.
void Particle::SetVelocity(const Vec2& v) {
  float s = v.Length();
  if (s > 0.0f && std::isfinite(s)) {
    speed = s;
    direction = v * (1.0f / s);
  } else {
    speed = 0.0f;
  }
}

// --- Force base and factory ------------------------------------------------------------------

const char* P2DForce::KindName(int32_t kind) {
  // These are the exact names KindFromName compares against, so name and kind round-trip.
  switch (kind) {
    case kForceLinear:
      return "linear";
    case kForceAttractor:
      return "attractor";
    case kForcePath:
      return "path";
    case kForceKillPlane:
      return "killplane";
    case kForceSphere:
      return "sphereex";
    case kForceSteer:
      return "steer";
    default:
      return "";
  }
}

int32_t P2DForce::KindFromName(const std::string& name) {
  // Relies on the kinds being contiguous from linear to steer; the comparison is case-sensitive,
  // which is why Create lower-cases first.
  for (int32_t k = kForceLinear; k <= kForceSteer; ++k) {
    if (name == KindName(k)) return k;
  }
  return -1;
}

std::unique_ptr<P2DForce> P2DForce::Create(const std::string& name) {
  switch (KindFromName(util::ToLower(name))) {
    case kForceLinear:
      return std::make_unique<P2DForceLinear>();
    case kForceAttractor:
      return std::make_unique<P2DForceAttractor>();
    case kForcePath:
      return std::make_unique<P2DForcePath>();
    case kForceKillPlane:
      return std::make_unique<P2DForceKillPlane>();
    case kForceSphere:
      return std::make_unique<P2DForceSphereEx>();
    case kForceSteer:
      return std::make_unique<P2DForceSteer>();
    default:
      return nullptr;
  }
}

// --- Linear ----------------------------------------------------------------------------------

bool P2DForceLinear::Read(const LuaPlus::LuaObject& table) {
  // The default here applies to a table without Force; a force built by Create keeps its
  // constructor value until Read runs.
  Force = script::ReadVec2(table, "Force", Vec2(0.0f, -0.98f));
  return true;
}

bool P2DForceLinear::Write(WriteLua& writer) const {
  writer.BeginTable("");
  writer.WriteString("Type", KindName(GetKind()));
  writer.WriteVec2("Force", Force);
  writer.EndTable(true);
  return true;
}

bool P2DForceLinear::DrawDebug(const Vec2& p) const {
  dd::DebugDraw::Instance().AddLine2D(p, p + Force * 0.1f, 0xFFFF0000, true);
  return true;
}

// Adds Force times dt to each velocity: Force (0, -0.98) with dt 0.5 adds (0, -0.49).
bool P2DForceLinear::Apply(const Vec2&, Particle* pool, int32_t count, float dt) {
  const Vec2 g = Force * dt;
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = pool[i];
    if (p.alive) p.SetVelocity(p.Velocity() + g);
  }
  return true;
}

std::unique_ptr<P2DForce> P2DForceLinear::Clone() const {
  auto f = std::make_unique<P2DForceLinear>();
  f->Force = Force;
  return f;
}

// --- Attractor -------------------------------------------------------------------------------

namespace {

// Written names differ in case from the read names; Read lower-cases its input, so both spellings
// parse.
const char* const kAttractorWriteNames[] = {"constant", "Linear", "InvLinear", "InvSqr"};
const char* const kAttractorReadNames[] = {"constant", "linear", "invlinear", "invsqr"};

}  // namespace

bool P2DForceAttractor::Read(const LuaPlus::LuaObject& table) {
  Offset = script::ReadVec2(table, "Offset", Vec2(0.0f, 0.0f));
  Magnitude = script::ReadFloat(table, "Magnitude", 1.0f);
  const std::string type = util::ToLower(script::ReadString(table, "AttractorType", "Constant"));
  AttractorType = kConstant;
  for (int32_t k = kConstant; k <= kInvSqr; ++k) {
    // A name that matches nothing leaves the constant falloff.
    if (type == kAttractorReadNames[k]) AttractorType = k;
  }
  return true;
}

bool P2DForceAttractor::Write(WriteLua& writer) const {
  writer.BeginTable("");
  writer.WriteString("Type", KindName(GetKind()));
  writer.WriteVec2("Offset", Offset);
  writer.WriteFloat("Magnitude", Magnitude);
  // An out-of-range type is written as an empty string, which reads back as constant.
  const bool known = AttractorType >= kConstant && AttractorType <= kInvSqr;
  writer.WriteString("AttractorType", known ? kAttractorWriteNames[AttractorType] : "");
  writer.EndTable(true);
  return true;
}

bool P2DForceAttractor::DrawDebug(const Vec2& p) const {
  dd::DebugDraw::Instance().AddCircle2D(p + Offset, 0.1f * Magnitude, 0xFFFFFFFF);
  return true;
}

// Constant pulls by k toward the centre at any distance, and linear grows with distance. The
// inverse kinds divide d by length squared or cubed, so the pull is k over distance or distance
// squared: at distance 2 with k 1, 0.5 or 0.25.
bool P2DForceAttractor::Apply(const Vec2& P, Particle* pool, int32_t count, float dt) {
  const Vec2 c = P + Offset;
  const float k = Magnitude * dt;
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = pool[i];
    if (!p.alive) continue;
    const Vec2 d = c - p.position;
    Vec2 pull;
    switch (AttractorType) {
      case kConstant:
        pull = P2DForceNormalised(d) * k;
        break;
      case kLinear:
        pull = d * k;
        break;
      case kInvLinear:
      case kInvSqr: {
        // At the centre the pull has no direction: the particle is left as it is.
        const float len = d.Length();
        if (!(len > 0.0f)) continue;
        const float inv = 1.0f / len;
        const float scale = AttractorType == kInvLinear ? inv * inv : inv * inv * inv;
        pull = d * scale * k;
        break;
      }
      // An unknown falloff applies no pull.
      default:
        continue;
    }
    p.SetVelocity(p.Velocity() + pull);
  }
  return true;
}

std::unique_ptr<P2DForce> P2DForceAttractor::Clone() const {
  auto f = std::make_unique<P2DForceAttractor>();
  f->Offset = Offset;
  f->AttractorType = AttractorType;
  f->Magnitude = Magnitude;
  return f;
}

// --- Path ------------------------------------------------------------------------------------

bool P2DForcePath::Read(const LuaPlus::LuaObject& table) {
  Speed = script::ReadFloat(table, "Speed", 1.0f);
  Amplitude = script::ReadFloat(table, "Amplitude", 1.0f);
  ClosePath = script::ReadBool(table, "ClosePath", false);
  MinSpeed = script::ReadFloat(table, "MinSpeed", 0.0f);
  return true;
}

bool P2DForcePath::Write(WriteLua& writer) const {
  writer.BeginTable("");
  writer.WriteString("Type", KindName(GetKind()));
  writer.WriteFloat("Speed", Speed);
  writer.WriteFloat("Amplitude", Amplitude);
  writer.WriteInt("ClosePath", ClosePath ? 1 : 0);
  writer.WriteFloat("MinSpeed", MinSpeed);
  writer.EndTable(true);
  return true;
}

// w is a sideways weave that follows life fraction, and adding speed times w along the
// quarter-turned side tilts the direction by atan(w): w of 1 tilts it 45 degrees. Speed only
// scales the sum, so it does not change the angle.
bool P2DForcePath::Apply(const Vec2&, Particle* pool, int32_t count, float) {
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = pool[i];
    if (!p.alive) continue;
    const float t = p.LifeFraction();
    float w = std::sin(t * Speed);
    // Near-zero at both ends of life, so the weave fades in and out.
    if (ClosePath) w *= std::sin(t * 3.14f);
    w *= Amplitude;
    // Raising the speed to MinSpeed first lets a stopped particle be turned.
    if (MinSpeed > p.speed) p.speed = MinSpeed;
    p.direction.Normalize();
    const Vec2 side(p.direction.y, -p.direction.x);
    const Vec2 turned = P2DForceNormalised(p.direction * p.speed + side * (p.speed * w));
    // A zero speed leaves nothing to turn: the direction stays.
    if (turned.x != 0.0f || turned.y != 0.0f) p.direction = turned;
  }
  return true;
}

std::unique_ptr<P2DForce> P2DForcePath::Clone() const {
  auto f = std::make_unique<P2DForcePath>();
  f->Speed = Speed;
  f->Amplitude = Amplitude;
  f->ClosePath = ClosePath;
  f->MinSpeed = MinSpeed;
  return f;
}

// --- Kill plane ------------------------------------------------------------------------------

bool P2DForceKillPlane::Read(const LuaPlus::LuaObject& table) {
  Height = script::ReadFloat(table, "Height", 0.0f);
  return true;
}

bool P2DForceKillPlane::Write(WriteLua& writer) const {
  writer.BeginTable("");
  writer.WriteString("Type", KindName(GetKind()));
  writer.WriteFloat("Height", Height);
  writer.EndTable(true);
  return true;
}

bool P2DForceKillPlane::DrawDebug(const Vec2& p) const {
  dd::DebugDraw::Instance().AddLine2D(Vec2(-1.0f, Height), p + Vec2(1.0f, Height), 0xFFFFFFFF,
                                      true);
  return true;
}

bool P2DForceKillPlane::Apply(const Vec2&, Particle* pool, int32_t count, float) {
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = pool[i];
    // Only marks the particle; Apply removes nothing itself.
    if (p.alive && p.position.y > Height) p.dying = true;
  }
  return true;
}

std::unique_ptr<P2DForce> P2DForceKillPlane::Clone() const {
  auto f = std::make_unique<P2DForceKillPlane>();
  f->Height = Height;
  return f;
}

// --- Sphere ----------------------------------------------------------------------------------

namespace {

const char* const kSphereActionNames[] = {"move", "bounce", "kill"};

}  // namespace

// Unknown or empty text parses as move.
int32_t P2DForceSphereEx::ParseAction(const std::string& text) {
  const std::string lower = util::ToLower(text);
  for (int32_t a = kMove; a <= kKill; ++a) {
    if (lower == kSphereActionNames[a]) return a;
  }
  return kMove;
}

const char* P2DForceSphereEx::ActionName(int32_t action) {
  return action >= kMove && action <= kKill ? kSphereActionNames[action] : "";
}

// Read goes through here, so RadiusSq follows Magnitude; assigning Magnitude directly leaves
// RadiusSq stale.
void P2DForceSphereEx::SetMagnitude(float radius) {
  Magnitude = radius;
  RadiusSq = radius * radius;
}

bool P2DForceSphereEx::Read(const LuaPlus::LuaObject& table) {
  Offset = script::ReadVec2(table, "Offset", Vec2(0.0f, 0.0f));
  SetMagnitude(script::ReadFloat(table, "Magnitude", 0.1f));
  BounceForce = script::ReadFloat(table, "BounceForce", 0.9f);
  ActionType = ParseAction(script::ReadString(table, "Action", "Move"));
  return true;
}

bool P2DForceSphereEx::Write(WriteLua& writer) const {
  writer.BeginTable("");
  writer.WriteString("Type", KindName(GetKind()));
  writer.WriteVec2("Offset", Offset);
  writer.WriteFloat("Magnitude", Magnitude);
  writer.WriteFloat("BounceForce", BounceForce);
  writer.WriteString("Action", ActionName(ActionType));
  writer.EndTable(true);
  return true;
}

bool P2DForceSphereEx::DrawDebug(const Vec2& p) const {
  dd::DebugDraw::Instance().AddCircle2D(p + Offset, Magnitude, 0x0050FF00);
  return true;
}

bool P2DForceSphereEx::Apply(const Vec2& P, Particle* pool, int32_t count, float) {
  const Vec2 c = P + Offset;
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = pool[i];
    if (!p.alive) continue;
    const Vec2 d = c - p.position;
    // Strictly inside only: a particle exactly on the circle, or one whose distance is NaN, is
    // skipped.
    if (!(RadiusSq > d.LengthSq())) continue;
    switch (ActionType) {
      case kMove:
        // Pushes the particle out onto the circle on its own side: centre (0, 0), Magnitude 0.1
        // and a particle at (0.05, 0) end up at (0.1, 0).
        p.position = c - P2DForceNormalised(d) * Magnitude;
        break;
      case kBounce: {
        const Vec2 n = P2DForceNormalised(d);
        p.position = c - n * Magnitude;
        const float s0 = p.speed;
        // Reflects the direction about the centre-to-particle line, using the usual mirror formula
        // on the reversed direction.
        const Vec2 r = -p.direction + n * (2.0f * p.direction.Dot(n));
        const float len = r.Length();
        p.speed = -(len * BounceForce * s0);
        if (len > 0.0f) p.direction = r * (1.0f / len);
        break;
      }
      case kKill:
        p.dying = true;
        break;
      default:
        break;
    }
  }
  return true;
}

std::unique_ptr<P2DForce> P2DForceSphereEx::Clone() const {
  auto f = std::make_unique<P2DForceSphereEx>();
  f->Offset = Offset;
  f->Magnitude = Magnitude;
  f->RadiusSq = RadiusSq;
  f->BounceForce = BounceForce;
  f->ActionType = ActionType;
  return f;
}

// --- Steer -----------------------------------------------------------------------------------

bool P2DForceSteer::Read(const LuaPlus::LuaObject& table) {
  SteeringForce = script::ReadFloat(table, "SteeringForce", 1.0f);
  MaxSpeed = script::ReadFloat(table, "MaxSpeed", 1.0f);
  Destination = script::ReadVec2(table, "Destination", Vec2(0.0f, 0.0f));
  return true;
}

bool P2DForceSteer::Write(WriteLua& writer) const {
  writer.BeginTable("");
  writer.WriteString("Type", KindName(GetKind()));
  writer.WriteFloat("SteeringForce", SteeringForce);
  writer.WriteFloat("MaxSpeed", MaxSpeed);
  writer.WriteVec2("Destination", Destination);
  writer.EndTable(true);
  return true;
}

// D points away from Destination, so taking V minus (D minus V) scaled by dt times SteeringForce
// bends the heading toward Destination. The speed is then set to MaxSpeed each tick.
bool P2DForceSteer::Apply(const Vec2&, Particle* pool, int32_t count, float dt) {
  for (int32_t i = 0; i < count; ++i) {
    Particle& p = pool[i];
    if (!p.alive) continue;
    const Vec2 D = P2DForceNormalised(p.position - Destination) * MaxSpeed;
    const Vec2 V = p.Velocity();
    const Vec2 A = (D - V) * (dt * SteeringForce);
    const Vec2 turned = P2DForceNormalised(V - A);
    if (turned.x != 0.0f || turned.y != 0.0f) p.direction = turned;
    p.speed = MaxSpeed;
  }
  return true;
}

std::unique_ptr<P2DForce> P2DForceSteer::Clone() const {
  auto f = std::make_unique<P2DForceSteer>();
  f->SteeringForce = SteeringForce;
  f->MaxSpeed = MaxSpeed;
  f->Destination = Destination;
  return f;
}

// --- Death actions ---------------------------------------------------------------------------

Part2DEmitter* PartDie::Target() const {
  // 100 or more skips the roll. Probability 30 fires when rand modulo 100 falls in 0..29.
  if (Probability < 100) {
    const int r = std::rand();
    if (!(Probability > r % 100)) return nullptr;
  }
  // Without a system there is no emitter to find, so nothing spawns.
  return system_ ? system_->GetEmitter(Group) : nullptr;
}

void PartDie::OnDeath(const Particle& particle) {
  if (Part2DEmitter* e = Target()) e->SpawnParticle(particle.position);
}

// Worked example: direction (0, 1), R (0.2, 0.5) and speed 2 give side (1, 0) and velocity (0.4,
// -1).
void PartDieDirection::OnDeath(const Particle& particle) {
  Part2DEmitter* e = Target();
  if (!e) return;
  const Vec2 R = RandomGen::Instance().RandomVec2Between(e->MinSpeed, e->MaxSpeed);
  const Vec2 side(particle.direction.y, -particle.direction.x);
  const Vec2 v = (particle.direction * -R.y + side * R.x) * particle.speed;
  e->SpawnWithVelocity(particle.position, v);
}

// Rebuilds from the type name, so a PartDieDirection stays one; the copy is attached to the given
// system.
std::unique_ptr<PartDie> PartDie::Clone(Part2DSystem* system) const {
  return MakePartDie(GetTypeName(), system, Group, Probability);
}

std::unique_ptr<PartDie> MakePartDie(const std::string& type, Part2DSystem* system, int32_t group,
                                     int32_t probability) {
  if (type == "part_rebirth") return std::make_unique<PartDie>(system, group, probability);
  if (type == "part_direction") {
    return std::make_unique<PartDieDirection>(system, group, probability);
  }
  return nullptr;
}

std::unique_ptr<PartDie> ReadPartDie(const LuaPlus::LuaObject& table, Part2DSystem* system) {
  if (!table.IsTable()) return nullptr;
  const std::string type = script::ReadString(table, "Type", "part_rebirth");
  const int32_t group = script::ReadInt(table, "Group", 0);
  // The file stores a fraction: 0.3 becomes 30, and the default 1.0 becomes 100, which always
  // fires.
  const float percent = script::ReadFloat(table, "Probability", 1.0f) * 100.0f;
  // Out-of-range or NaN percentages are clamped before the cast (the cast alone is undefined).
  int32_t probability = 0;
  // NaN fails all three tests and keeps probability 0, so it never fires.
  if (percent >= 2147483520.0f) {
    probability = INT32_MAX;
  } else if (percent > -2147483520.0f) {
    probability = static_cast<int32_t>(percent);
  } else if (percent <= -2147483520.0f) {
    probability = INT32_MIN;
  }
  return MakePartDie(type, system, group, probability);
}

}  // namespace part2d
