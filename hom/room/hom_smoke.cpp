/*
 * Plays smoke effects in a room and cross-fades between their states. A smoke file's Lua table
 * Smoke is read into named, validated state records. HOMSmoke keeps a current generator and,
 * during a cross-fade, a next one. SetState starts the next generator and retires the current one,
 * which stops spawning and fades its puffs towards the new state. Update swaps them once the
 * retired generator has no puffs left, then applies any state requested in the meantime.
 * HOMItemSmoke loads the file from its first custom data, treats later custom data as state names,
 * and hides itself when the smoke is no longer alive.
 */
#include "hom/room/hom_smoke.h"

#include <algorithm>

#include "core/log.h"
#include "core/random_gen.h"
#include "hom/core/hom_item_state_store.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "script/state_cache.h"

namespace hom {

namespace {

// Spawning stops by pushing the next puff this far away.
constexpr float kNoMoreSpawns = 1000000.0f;

}  // namespace

// ---- state records

void HOMSmokeStateInfo::Read(const LuaPlus::LuaObject& entry) {
  // Missing fields take the same defaults as the struct's own initialisers.
  Name = script::ReadString(entry, "Name", "");
  TextureSet = script::ReadString(entry, "TextureSet", "");
  SetC = script::ReadInt(entry, "SetC", 1);
  RebirthC = script::ReadInt(entry, "RebirthC", 3);
  XFadeBirthC = script::ReadInt(entry, "XFadeBirthC", 3);
  GenTime = script::ReadFloat(entry, "GenTime", 1.0f);
  FadeMin = script::ReadFloat(entry, "FadeMin", 2.0f);
  FadeMax = script::ReadFloat(entry, "FadeMax", 4.0f);
  RotSpeed = script::ReadFloat(entry, "RotSpeed", 30.0f);
  Color = script::ReadColor(entry, "Color", math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  MinSpeed = script::ReadVec2(entry, "MinSpeed", Vec2(-0.05f, 0.0f));
  MaxSpeed = script::ReadVec2(entry, "MaxSpeed", Vec2(0.05f, 0.0f));
  IsRotating = script::ReadBool(entry, "IsRotating", false);
}

// Only the name, texture set, set count and fade range are checked; LoadFromTable skips records
// that fail.
bool HOMSmokeStateInfo::IsValid() const {
  return !Name.empty() && !TextureSet.empty() && SetC >= 1 && FadeMin > 0.0f &&
         FadeMax >= FadeMin;
}

// ---- generator

HOMSmokeGenerator::HOMSmokeGenerator(const HOMSmokeStateInfo* state)
    : state_(state), colour_(state->Color), speedMin_(state->MinSpeed), speedMax_(state->MaxSpeed) {
  // The colour and speed range are copied here so that Retire and MarkNext can change them without
  // touching the shared state record.
  Setup(state->GenTime, state->RebirthC, state->TextureSet, state->SetC);
}

// The fade time is drawn from [FadeMin, FadeMax]. The spawn timer is pushed out of reach so no new
// puffs appear, and mode -1 marks the generator as retired.
void HOMSmokeGenerator::Retire(const HOMSmokeStateInfo* next) {
  const float t = RandomGen::Instance().RangeFloat(state_->FadeMin, state_->FadeMax);
  fade_.duration = t;
  fade_.remaining = t;
  mode_ = -1;
  spawnTimer.duration = kNoMoreSpawns;
  spawnTimer.remaining = kNoMoreSpawns;
  framesPerPuff = state_->XFadeBirthC;
  // For example, XFadeBirthC 3 gives existing puffs 2 frames left; 0 or below gives 0.
  const int32_t left = std::max(state_->XFadeBirthC - 1, 0);
  for (const auto& puff : GetPuffs()) puff->framesLeft = left;
  // A next state also re-aims the live puffs into its drift range. Without one, the fade target is
  // fully transparent black.
  if (next) {
    colour_ = next->Color;
    speedMin_ = next->MinSpeed;
    speedMax_ = next->MaxSpeed;
    for (const auto& puff : GetPuffs()) {
      puff->velocity = RandomGen::Instance().RandomVec2Between(speedMin_, speedMax_);
    }
  } else {
    colour_ = math::Vec4(0.0f, 0.0f, 0.0f, 0.0f);
  }
}

// Mode 1 keeps IsAlive true even before this generator has any puffs.
void HOMSmokeGenerator::MarkNext(const HOMSmokeStateInfo* own) {
  colour_ = own->Color;
  speedMin_ = own->MinSpeed;
  speedMax_ = own->MaxSpeed;
  framesPerPuff = own->RebirthC;
  mode_ = 1;
}

// The fade clock only runs after Retire has set a non-negative remaining time. Until then, the
// initial remaining of -1 skips the colour blend.
void HOMSmokeGenerator::Update(float dt) {
  if (fade_.remaining >= 0.0f) {
    fade_.Advance(dt);
    if (fade_.remaining >= 0.0f) {
      // The elapsed fraction is used as the blend factor. For example, duration 3 with 1.5
      // remaining gives t 0.5, so every puff gets the colour halfway between the state's colour
      // and the target. The lower clamp keeps t at least 0.001.
      float t = fade_.duration > 0.0f ? 1.0f - fade_.remaining / fade_.duration : 1.0f;
      t = std::clamp(std::clamp(t, 0.0f, 1.0f), 0.001f, 1.0f);
      const math::Vec4& from = state_->Color;
      const math::Vec4 c(from.x + t * (colour_.x - from.x), from.y + t * (colour_.y - from.y),
                         from.z + t * (colour_.z - from.z), from.w + t * (colour_.w - from.w));
      for (const auto& puff : GetPuffs()) puff->colour = c;
    }
  }
  vfx::SmokeGenerator::Update(dt);
}

std::unique_ptr<vfx::Smoke> HOMSmokeGenerator::CreateSmoke() {
  auto puff = vfx::SmokeGenerator::CreateSmoke();
  puff->holdMin = state_->FadeMin;
  puff->holdMax = state_->FadeMax;
  puff->SetSpin(state_->IsRotating ? state_->RotSpeed : 0.0f);
  // A retired generator gives new puffs the target colour and drift; any other generator uses its
  // own state's values.
  if (mode_ < 0) {
    puff->colour = colour_;
    puff->velocity = RandomGen::Instance().RandomVec2Between(speedMin_, speedMax_);
  } else {
    puff->colour = state_->Color;
    puff->velocity = RandomGen::Instance().RandomVec2Between(state_->MinSpeed, state_->MaxSpeed);
  }
  return puff;
}

// ---- smoke

void HOMSmoke::Load(const std::string& path) {
  // The cached Lua state is released after reading. A file without a Smoke table leaves the states
  // unchanged.
  script::StateCache& cache = script::StateCache::Instance();
  LuaPlus::LuaState* state = cache.Get(path);
  if (state) {
    LuaPlus::LuaObject smoke = state->GetGlobal("Smoke");
    if (smoke.IsTable()) LoadFromTable(smoke, path);
    cache.Release(state);
  }
  // The default state is played straight away. Since no generator exists yet, it starts without a
  // cross-fade.
  if (!defaultState_.empty()) SetState(defaultState_);
}

void HOMSmoke::LoadFromTable(const LuaPlus::LuaObject& smoke, const std::string& path) {
  // A missing default only logs a warning; the states are still read.
  defaultState_ = script::ReadString(smoke, "DefaultState", "");
  if (defaultState_.empty()) {
    VLOG(MSG_WARNING, "Smoke file " << path << " does not contain any default state!!!");
  }
  LuaPlus::LuaObject states = script::GetField(smoke, "States");
  if (!states.IsTable()) {
    VLOG(MSG_WARNING, "Smoke file " << path << " does not contain any valid states!!!");
    return;
  }
  // Lua arrays are 1-based. Entries that are not tables are skipped without a warning.
  const int count = states.GetTableCount();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = states.GetByIndex(i);
    if (!entry.IsTable()) continue;
    auto info = std::make_unique<HOMSmokeStateInfo>();
    info->Read(entry);
    if (!info->IsValid()) {
      VLOG(MSG_WARNING, "State info " << info->Name << " contains invalid data!!!");
      continue;
    }
    // The name is copied first because info is moved into the set on the next line.
    const std::string name = info->Name;
    states_.Add(name, std::move(info));
  }
  // Both cases only log. An unknown default later finds no record in SetState, so no smoke starts.
  if (states_.Size() == 0) {
    VLOG(MSG_WARNING, "Smoke file " << path << " does not have any states!!!");
  } else if (!defaultState_.empty() && !states_.Contains(defaultState_)) {
    VLOG(MSG_WARNING, "Smoke file " << path << " default state not found among states!!!");
  }
}

void HOMSmoke::SetState(const std::string& name) {
  // During a cross-fade the request waits for Update's swap. Only the latest request is kept.
  if (next_) {
    pendingState_ = name;
    pending_ = true;
    return;
  }
  const HOMSmokeStateInfo* info = states_.Find(name);
  // An unknown name fades the current smoke out to transparent and starts nothing.
  if (!info) {
    if (current_) current_->Retire(nullptr);
    return;
  }
  auto generator = std::make_unique<HOMSmokeGenerator>(info);
  generator->position = Position;
  // The first state plays directly, with no fade.
  if (!current_) {
    current_ = std::move(generator);
    return;
  }
  // Order matters: the new generator becomes next, the current one fades towards its record, and
  // next is then marked as the incoming generator.
  next_ = std::move(generator);
  current_->Retire(info);
  next_->MarkNext(info);
}

void HOMSmoke::Update(float dt) {
  if (current_) current_->Update(dt);
  if (next_) next_->Update(dt);
  // The swap waits until the retired generator's last puff is gone. The move assignment destroys
  // that generator.
  if (current_ && next_ && current_->GetPuffs().empty()) {
    current_ = std::move(next_);
    if (pending_) {
      pending_ = false;
      // The queued request may start another cross-fade at once.
      SetState(pendingState_);
    }
  }
}

bool HOMSmoke::IsAlive() const {
  if (!current_) return false;
  // A generator that is not retired counts as alive even with no puffs. A retired one stays alive
  // only while its puffs last.
  if (current_->Mode() >= 0) return true;
  return !current_->GetPuffs().empty();
}

// ---- item

HOMItemSmoke::~HOMItemSmoke() = default;

void HOMItemSmoke::Init(const std::string& name, const std::string& customData, int32_t x,
                        int32_t y, int32_t width, int32_t height, int32_t layer,
                        const std::string& extra) {
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  // In scan-only mode no smoke is created.
  if (ItemScanOnly) return;
  // The extra text wins over custom data, and custom data over the item name. On the first call
  // this text names the file "effects/<text>.lua".
  if (!extra.empty()) {
    SetCustomData(extra);
  } else {
    SetCustomData(customData.empty() ? name : customData);
  }
}

void HOMItemSmoke::SetCustomData(const std::string& text) {
  customData_ = text;
  // The first call loads the file and plays its default state. Every later call names a state
  // inside that file.
  if (!smoke_) {
    smoke_ = std::make_unique<HOMSmoke>();
    smoke_->Load("effects/" + text + ".lua");
    return;
  }
  smoke_->SetState(text);
  // Setting a non-empty state shows a hidden item again and records the item in the current state
  // store.
  if (!visible_ && !text.empty()) {
    visible_ = true;
    OnVisibilityChanged();
    HOMItemStateStore::Current().Record(*this);
  }
}

void HOMItemSmoke::Update(float dt) {
  HOMItem::Update(dt);
  // An inactive item freezes its smoke. Once the smoke dies, the item hides itself.
  if (!smoke_ || !active_) return;
  smoke_->Update(dt);
  if (visible_ && !smoke_->IsAlive()) SetVisible(false);
}

void HOMItemSmoke::Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  if (!smoke_ || !active_ || !IsShown()) return;
  // The position is refreshed on every draw so that a generator created later by SetState starts
  // from Position.
  smoke_->Position = position;
  if (HOMSmokeGenerator* g = smoke_->Current()) g->position = position;
  if (HOMSmokeGenerator* g = smoke_->Next()) g->position = position;
  DrawInPlace(viewOrigin, zoom);
}

void HOMItemSmoke::DrawInPlace(const Vec2& viewOrigin, float zoom) {
  if (!smoke_ || !active_ || !IsShown()) return;
  // Next is rendered after current.
  if (HOMSmokeGenerator* g = smoke_->Current()) g->Render(viewOrigin, zoom);
  if (HOMSmokeGenerator* g = smoke_->Next()) g->Render(viewOrigin, zoom);
}

}  // namespace hom
