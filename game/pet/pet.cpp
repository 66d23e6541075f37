/*
 * Runs a pet drawn as a biped skeleton, and loads and saves the pet's record. Each frame, Update
 * advances the biped's animation. When the animation ends, the pet chooses what comes next, runs
 * the current action and starts any action that was queued. Actions are replaced through
 * MakeAction, which parks the old action while it is still running. Clothing is tracked in a keyed
 * set (worn_) plus the order it was put on (wornOrder_), and RefreshLook paints both onto the
 * biped's bones. Pets are built through a lazily created factory, keyed by the class named in the
 * pet's record.
 */
#include "game/pet/pet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/audio.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/hash.h"
#include "core/log.h"
#include "core/save_io.h"
#include "core/string_util.h"
#include "game/pet/pet_actions.h"
#include "game/pet/pet_radial_panel.h"
#include "game/tables/cuc_rand.h"
#include "graphics/font.h"
#include "platform/kernel/byte_reader.h"
#include "ui/font_manager.h"

namespace pet {

namespace {

// A loaded stat: finite and within 0..1000.
float SanePetStat(float value) {
  // std::clamp would pass NaN through unchanged, so values that are not finite become 0 before
  // clamping.
  if (!std::isfinite(value)) return 0.0f;
  return std::clamp(value, 0.0f, kPetStatMax);
}

// A function-local slot, so PetFactory::Instance can create it lazily and ResetInstance can drop
// it.
std::unique_ptr<PetFactory>& PetFactorySlot() {
  static std::unique_ptr<PetFactory> slot;
  return slot;
}

}  // namespace

Pet::Pet(PetInfo* info) : info_(info) {}

Pet::~Pet() {
  panel_.reset();
  action_.reset();
  retired_.clear();
}

void Pet::Draw(uint32_t, float scale) {
  if (!info_) return;
  biped_.scale = scale;
  biped_.position = position;
  biped_.Render(Vec2(0.0f, 0.0f));
}

std::string Pet::BuildDebugText() const {
  std::string text;
  if (animation_) {
    text += animation_->Name + "(" + animation_->Anim + ")";
    if (!animation_->NextAnim.empty()) text += "->" + animation_->NextAnim;
    text += "\n";
    // Each stat is shown as an integer hundredth, so 2.5 prints as 250.
    for (float stat : stats_) text += std::to_string(static_cast<int>(stat * 100.0f)) + "\n";
  }
  for (const std::string& name : wornOrder_) text += name + "\n";
  return text;
}

void Pet::DrawDebug(const Vec2& origin, float scale) {
  if (!info_) return;
  Font* font = FontManager::Instance().Find("Default");
  if (!font) return;
  font->DrawText(BuildDebugText(), ((position + Vec2(0.0f, 0.4f)) - origin) * scale,
                 Vec2(1.0f, 1.0f), 64, 0xFFFFFFFFu);
}

void Pet::Update(float dt) {
  if (!info_) return;
  // The biped reports false once its animation has run out, and that is the signal to choose what
  // comes next.
  animationDone_ = !biped_.Update(dt);
  if (animationDone_ && callback_ && animation_) {
    const std::string actionName = action_ ? action_->GetName() : std::string();
    // A true return means the owner has already moved the pet on, so none of the fallbacks below
    // run.
    if (callback_(actionName, callbackUser_)) {
      // the owner moved the pet on
    } else if (!animation_->NextAnim.empty()) {
      PlayAnimation(animation_->NextAnim);
    } else if (PetAnimationInfo* next =
                   PetAnimationData::Instance().FindFollowUp(animation_->Name)) {
      SetAnimation(next);
    } else {
      // With no next animation and no follow-up, the action ends; its successor, or "default",
      // runs on this frame's pending step.
      std::string nextAction;
      if (action_) {
        action_->SetFinished();
        nextAction = action_->GetNextAction();
      }
      pendingAction_ = nextAction.empty() ? "default" : nextAction;
    }
  }
  if (action_) {
    // The action's callback may replace the action; the old one lives until this returns.
    updatingAction_ = true;
    action_->Update(dt);
    updatingAction_ = false;
    retired_.clear();
  }
  if (!pendingAction_.empty()) {
    // This is a copy because MakeAction clears pendingAction_, which would otherwise empty the
    // name it was given by reference.
    const std::string name = pendingAction_;
    MakeAction(name, nullptr, nullptr, false);
    pendingAction_.clear();
  }
  if (panel_) panel_->Tick(dt);
}

void Pet::MakeAction(const std::string& name, PetActionCallback callback, void* user, bool toggle) {
  if (!info_) return;
  std::unique_ptr<PetAction> made = PetActionFactory::Instance().Create(this, name);
  if (made) {
    // A replacement made from inside the running action's Update must not free that action, so it
    // is kept in retired_ until Update finishes.
    if (updatingAction_) {
      retired_.push_back(std::move(action_));
    } else {
      action_.reset();
    }
    if (callback) made->SetCallback(callback, user);
    // Undo is only turned on when the caller asks for a toggle and the action reports that it
    // works in place.
    if (toggle && made->IsInPlace()) made->SetUndo(true);
    action_ = std::move(made);
    action_->Start();
  } else {
    VLOG(MSG_ERROR, "Cannot create pet action " << name << "!");
  }
  // The pending name is cleared even when creation fails, so a bad name is not retried every
  // frame.
  pendingAction_.clear();
}

void Pet::SetAnimation(PetAnimationInfo* record) {
  if (!record) {
    VLOG(MSG_ERROR, "Trying to set invalid animation for pet!");
    return;
  }
  animation_ = record;
  biped_.Clear();
  biped_.SetAnimation(record->Anim, true);
  RefreshLook();
  if (!record->PlaySound.empty()) audio::Audio::Instance().PlaySample(record->PlaySound, 1.0f);
}

void Pet::PlayAnimation(const std::string& name) {
  PetAnimationData& table = PetAnimationData::Instance();
  PetAnimGroup* group = table.Find(name);
  // A missing or empty group falls back to "default"; if that is also unusable, the animation
  // stays as it is.
  if (!group || group->records.empty()) group = table.Find("default");
  if (!group || group->records.empty()) {
    VLOG(MSG_ERROR, "No valid default animations for pet!");
    return;
  }
  // One record is picked at random, for example CucRand() = 7 with 3 records picks index 1.
  SetAnimation(group->records[static_cast<size_t>(CucRand()) % group->records.size()].get());
}

void Pet::AddKeyword(const std::string&) {}

// This always answers true, so the keyword filter in CollectMenuActions never drops a record.
bool Pet::HasKeyword(const std::string&) {
  return true;
}

void Pet::ApplyParts() {
  // Parts go in the table's order, and each image is looked up by the part's PostCat; a part with
  // no image leaves its bone alone.
  for (PetPartInfo* part : PetPartData::Instance().Ordered()) {
    if (std::string* image = info_->partImages.Find(part->PostCat)) {
      biped_.SetBoneImageName(part->Name, *image);
    }
  }
}

void Pet::SetCallback(PetCallback callback, void* user) {
  callback_ = callback;
  callbackUser_ = user;
}

void Pet::Init() {
  if (!info_) return;
  panel_ = std::make_unique<PetHelperPanel>();
  panel_->SetPet(this);
  MakeAction("default", nullptr, nullptr, false);
  // Stats read from a save stay; a new pet starts from its record's.
  if (!statsLoaded_) std::copy(std::begin(info_->stats), std::end(info_->stats), stats_);
  initialised_ = true;
}

float Pet::GetStat(int index) const {
  return index >= 0 && index < kStatCount ? stats_[index] : 0.0f;
}

void Pet::AddStat(int index, float delta) {
  if (index < 0 || index >= kStatCount) return;
  float value = stats_[index] + delta;
  if (value < 0.0f) value = 0.0f;
  if (value > kPetStatMax) value = kPetStatMax;
  stats_[index] = value;
}

bool Pet::HitTest(const Vec2& point) {
  return biped_.HitTest(point, 0.0f) != nullptr;
}

void Pet::SetMode(int32_t mode) {
  mode_ = mode;
  if (mode == 0) {
    // Mode 0 initialises the pet on first use. Modes other than 0 and 1 are only stored.
    if (!initialised_) Init();
    PlayAnimation("default");
  } else if (mode == 1) {
    PlayAnimation("default");
  }
}

bool Pet::IsWearing(const std::string& name) const {
  return !name.empty() && worn_.Find(name) != nullptr;
}

void Pet::Wear(const std::string& name) {
  PetClothingInfo* item = PetClothingData::Instance().Find(name);
  if (!item) return;
  // Items with an empty category never push anything else off.
  if (!item->Category.empty()) {
    std::vector<std::string> displaced;
    // Names are gathered first because TakeOff erases from wornOrder_, which would break this
    // loop.
    for (const std::string& wornName : wornOrder_) {
      PetClothingInfo* other = worn_.Find(wornName);
      if (other && !other->Category.empty() &&
          util::EqualsNoCase(other->Category, item->Category)) {
        displaced.push_back(wornName);
      }
    }
    for (const std::string& wornName : displaced) TakeOff(wornName);
  }
  // The name joins the wear order only when Add succeeds.
  if (worn_.Add(name, item)) wornOrder_.push_back(name);
  RefreshLook();
}

void Pet::TakeOff(const std::string& name) {
  PetClothingInfo* item = worn_.Find(name);
  if (!item) return;
  biped_.ReleaseBoneImage(item->Bone);
  worn_.Remove(name);
  const uint32_t key = worn_.Key(name);
  // Entries are matched by key, not by text, so every order entry that maps to the removed key
  // goes.
  std::erase_if(wornOrder_, [&](const std::string& n) { return worn_.Key(n) == key; });
  RefreshLook();
}

void Pet::TakeOffAt(const Vec2& point) {
  bones::BipedBone* bone = biped_.HitTest(point, 0.0f);
  if (!bone) return;
  // The item worn on the bone under the point.
  for (const std::string& name : wornOrder_) {
    PetClothingInfo* item = worn_.Find(name);
    if (item && HashName(item->Bone, true) == bone->nameHash) {
      // The name is copied and the loop exits at once, because TakeOff erases the element that
      // name refers to.
      const std::string taken = name;
      TakeOff(taken);
      return;
    }
  }
}

void Pet::CollectMenuActions(const std::string& menu, std::vector<PetActionInfo*>& out) {
  for (PetActionInfo* record : PetActionData::Instance().Ordered()) {
    if (!util::EqualsNoCase(record->Menu, menu)) continue;
    if (!record->HasKeyword.empty() && !HasKeyword(record->HasKeyword)) continue;
    out.push_back(record);
  }
}

std::vector<std::string> Pet::GetWornNames() const {
  return wornOrder_;
}

void Pet::RefreshLook() {
  if (!info_) return;
  ApplyParts();
  // Part images are applied, then the biped is rewound and reloaded, and then each worn item's
  // sprite is set on its bone in the order it was put on.
  biped_.Rewind();
  biped_.LoadImages();
  for (const std::string& name : wornOrder_) {
    if (PetClothingInfo* item = worn_.Find(name)) biped_.SetBoneImage(item->Bone, item->Sprite, -1);
  }
}

bool Pet::Save(util::AbstractFile& file) {
  // The record is laid out as the magic, the stat count, the raw stats, the clothing count, and
  // then each name through WriteSaveText.
  const uint32_t magic = kPetRecordMagic;
  const uint32_t count = kPetStatCount;
  if (!file.Write(&magic, 4) || !file.Write(&count, 4) || !file.Write(stats_, sizeof(stats_))) {
    return false;
  }
  const uint32_t worn = static_cast<uint32_t>(wornOrder_.size());
  if (!file.Write(&worn, 4)) return false;
  for (const std::string& name : wornOrder_) {
    if (!util::WriteSaveText(file, name)) return false;
  }
  return true;
}

bool Pet::Load(vfs::FileData& data) {
  // The start is clamped so that data.size - start cannot wrap around when position lies past the
  // end.
  const size_t start = std::min(data.position, data.size);
  platform::ByteReader in(data.data ? data.data + start : nullptr, data.size - start);
  auto finish = [&](bool ok) {
    // After a failed read the position jumps to the end of the data; otherwise it advances by the
    // bytes consumed.
    data.position = static_cast<uint32_t>(in.Failed() ? data.size : start + in.Position());
    return ok;
  };
  if (in.Remaining() < 4) {
    VLOG(MSG_ERROR, "Pet record too short");
    return finish(false);
  }
  if (in.U32() != kPetRecordMagic) {
    VLOG(MSG_ERROR, "Pet record has a wrong magic");
    return finish(false);
  }
  const uint32_t statCount = in.U32();
  if (in.Failed() || statCount != kPetStatCount) {
    VLOG(MSG_ERROR, "Pet record has " << statCount << " stats instead of 4");
    return finish(false);
  }
  // What was read before the data ends stays in place: each stat, each name as it comes.
  for (int i = 0; i < kStatCount; ++i) {
    const float stat = in.F32();
    if (in.Failed()) {
      VLOG(MSG_ERROR, "Pet record ends inside its stats");
      return finish(false);
    }
    stats_[i] = SanePetStat(stat);
    // This is set as soon as one stat is read, so Init keeps partial stats rather than copying the
    // record's defaults.
    statsLoaded_ = true;
  }
  const uint32_t worn = in.U32();
  if (in.Failed()) {
    VLOG(MSG_ERROR, "Pet record ends before its clothing count");
    return finish(false);
  }
  for (uint32_t i = 0; i < worn; ++i) {
    // Each name takes a fixed field of kPetNameField bytes. A short tail stops the read, and any
    // items already worn stay on.
    if (in.Remaining() < kPetNameField) {
      VLOG(MSG_ERROR, "Pet record holds fewer clothing names than its count " << worn);
      in.Seek(in.Size());
      return finish(false);
    }
    char field[kPetNameField];
    in.Bytes(field, kPetNameField);
    // strnlen lets a field with no terminator use its full width.
    Wear(std::string(field, strnlen(field, kPetNameField)));
  }
  return finish(true);
}

// --- Factory ----------------------------------------------------------------------------

PetFactory& PetFactory::Instance() {
  std::unique_ptr<PetFactory>& slot = PetFactorySlot();
  if (!slot) slot = std::make_unique<PetFactory>();
  return *slot;
}

void PetFactory::ResetInstance() {
  PetFactorySlot().reset();
}

std::unique_ptr<Pet> CreatePet(const std::string& name) {
  PetInfo* info = PetData::Instance().Find(name);
  if (!info) {
    VLOG(MSG_ERROR, "Illegal pet type " << name);
    return nullptr;
  }
  // The class name in the pet's record selects which registered creator builds it.
  return PetFactory::Instance().CreateObject(info->Class, info);
}

void RegisterPetClass(const std::string& className, PetCreator creator) {
  PetFactory::Instance().Register(className, creator);
}

std::unique_ptr<Pet> CreatePlainPet(PetInfo* info) {
  return std::make_unique<Pet>(info);
}

}  // namespace pet
