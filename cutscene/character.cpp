/*
 * Loads character records from the Lua scripts of the "character" folder into a lazily created
 * global set and plays them on cutscene objects. Each record, keyed by its file's base name, holds
 * named animations made of layers of frames, or names of biped animations. Character::Init looks a
 * record up, SetAnimation builds one sprite per layer or starts the biped, and Update advances
 * frames; at an animation's end hook 0 fires, NextAnim follows, and otherwise a random idle
 * animation starts. Render places the layer sprites, mirrored when flipped, and HitTest checks
 * their pixel masks. Characters keep raw pointers into the set's records, which Shutdown destroys.
 */
#include "cutscene/character.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/directory.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/debug_draw.h"
#include "graphics/quad_builder.h"
#include "script/script_runtime.h"
#include "ui/biped_instance.h"
#include "ui/ui_sprite.h"

namespace cutscene {

namespace {

// Lists longer than this are cut: a table's length can be made huge with a few entries.
constexpr int kMaxCharacterListLength = 4096;

// Created and filled by the first Instance() call and dropped by Shutdown; a later Instance()
// loads every file again.
std::unique_ptr<CharacterInfoSet> g_characterInfoSet;

// An index below n (n > 0): the random number modulo n.
size_t CharacterPick(size_t n) {
  // A CharacterRandom source, when one is registered, replaces std::rand, so picks can be made
  // repeatable.
  CharacterRandom* source = CharacterRandom::Get();
  const int32_t r = source ? source->Next() : std::rand();
  // Going through uint32_t wraps a negative value to 32 bits before the modulo: -1 becomes
  // 4294967295, and with n = 3 the pick is 0.
  return static_cast<size_t>(static_cast<uint32_t>(r)) % n;
}

// Character files give pixels; everything else works in screen fractions.
Vec2 CharacterPixelsToScreen(const Vec2& pixels) {
  // For example, (512, 384) pixels on a 1024 by 768 screen gives (0.5, 0.5). Records are converted
  // once, when read, so the screen size at load time is the one that counts.
  return Vec2(pixels.x / static_cast<float>(ScreenMetrics.width),
              pixels.y / static_cast<float>(ScreenMetrics.height));
}

Vec2 ReadCharacterPoint(const LuaPlus::LuaObject& table, const char* key) {
  // A missing key reads as (0, 0).
  return CharacterPixelsToScreen(script::ReadVec2(table, key, Vec2(0.0f, 0.0f)));
}

// The length of a list field; 0 for anything that is not a table.
int CharacterListLength(const LuaPlus::LuaObject& list, const std::string& what) {
  if (!list.IsTable()) return 0;
  const int n = list.GetLength();
  if (n > kMaxCharacterListLength) {
    VLOG(MSG_BADDATA,
         "Character list " << what << " cut to " << kMaxCharacterListLength << " entries");
    return kMaxCharacterListLength;
  }
  // A negative length from the table counts as an empty list.
  return n < 0 ? 0 : n;
}

// The text elements of a list; others are skipped.
std::vector<std::string> ReadCharacterNames(const LuaPlus::LuaObject& list,
                                            const std::string& what) {
  std::vector<std::string> out;
  const int n = CharacterListLength(list, what);
  // Lua lists start at 1; the raw get reads the table without metamethods.
  for (int i = 1; i <= n; ++i) {
    const LuaPlus::LuaObject e = list.RawGetByIndex(i);
    // The length comes from Lua, so a string holding zero bytes is kept whole.
    if (e.IsString()) out.emplace_back(e.GetString(), e.GetStringLength());
  }
  return out;
}

void ReadCharacterFrame(const LuaPlus::LuaObject& e, CharacterFrame& frame) {
  // A frame is either a bare image name or a table; any other value leaves the frame at its
  // defaults. A table without Duration reads it as -1.
  if (e.IsString()) {
    frame.anim.assign(e.GetString(), e.GetStringLength());
  } else if (e.IsTable()) {
    frame.anim = script::ReadString(e, "Anim", "");
    frame.duration = script::ReadFloat(e, "Duration", -1.0f);
    frame.event = script::ReadString(e, "Event", "");
    frame.sfx = script::ReadString(e, "SFX", "");
  }
}

// Texture u ascending (as stored) or descending (mirrored).
void OrderCharacterU(ui::UISprite& sprite, bool descending) {
  // For example, uv1.x = 0.8 and uv2.x = 0.2 become 0.2 and 0.8 ascending, or stay 0.8 and 0.2
  // descending.
  const float lo = std::min(sprite.uv1.x, sprite.uv2.x);
  const float hi = std::max(sprite.uv1.x, sprite.uv2.x);
  sprite.uv1.x = descending ? hi : lo;
  sprite.uv2.x = descending ? lo : hi;
}

uint32_t CharacterColour(float alpha) {
  // Alpha is clamped first, so 1.3 draws as fully opaque and -0.2 as fully clear.
  return PackColorARGB(1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f));
}

}  // namespace

// --- Record set --------------------------------------------------------------------------

CharacterInfoSet& CharacterInfoSet::Instance() {
  if (!g_characterInfoSet) {
    g_characterInfoSet = std::make_unique<CharacterInfoSet>();
    g_characterInfoSet->LoadAll();
  }
  return *g_characterInfoSet;
}

void CharacterInfoSet::Shutdown() {
  g_characterInfoSet.reset();
}

void CharacterInfoSet::LoadAll() {
  std::vector<std::string> names;
  // When the archive lists any character script, the folder on disk is not scanned at all.
  if (vfs::FileSystem::Instance().ListArchiveFiles("character", "lua", names) > 0) {
    for (const std::string& path : names) LoadFile(path);
    return;
  }
  DirectoryList list;
  list.Scan("character/*.lua");
  for (int32_t i = 0; i < list.GetCount(); ++i) LoadFile(list.GetEntry(i));
}

void CharacterInfoSet::LoadFile(const std::string& path) {
  // The sprite list of the folder is no character.
  if (util::EqualsNoCase(util::GetFileName(path), "sprites.lua")) return;
  const std::string key = util::GetFileBaseName(path);
  if (Find(key)) return;
  // Each file gets a fresh Lua state, so globals left by one file cannot reach another; the state
  // is destroyed on every path out.
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return;
  if (!script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load character data " << path << "!");
    LuaPlus::LuaState::Destroy(state);
    return;
  }
  ReadFromState(state, key);
  LuaPlus::LuaState::Destroy(state);
}

bool CharacterInfoSet::ReadFromState(LuaPlus::LuaState* state, const std::string& key) {
  // A file counts only if it sets a global table named Character. Each name in its Animations list
  // is read as another global table of the same state.
  const LuaPlus::LuaObject table = script::GetGlobal(state, "Character");
  if (!table.IsTable()) return false;
  auto info = std::make_unique<CharacterInfo>();
  info->isBiped = script::ReadBool(table, "IsBiped", false);
  info->name = key;
  info->shouldShow = script::ReadString(table, "ShouldShow", "");
  info->shouldHide = script::ReadString(table, "ShouldHide", "");
  info->timeout = script::ReadString(table, "Timeout", "");
  info->fadeIn = script::ReadFloat(table, "FadeIn", -1.0f);
  info->fadeOut = script::ReadFloat(table, "FadeOut", -1.0f);
  info->xFade = script::ReadFloat(table, "XFade", -1.0f);
  info->pos = ReadCharacterPoint(table, "Pos");
  info->idle = ReadCharacterNames(script::GetField(table, "Idle"), key + ".Idle");
  for (const std::string& animName :
       ReadCharacterNames(script::GetField(table, "Animations"), key + ".Animations")) {
    std::unique_ptr<CharacterAnim> anim = ReadAnimation(state, animName);
    // A second animation of one name is dropped; the first stays.
    if (anim) info->animations.Add(animName, std::move(anim));
  }
  // A file whose base name is empty gives no record.
  if (info->name.empty()) return false;
  return Add(info->name, std::move(info));
}

std::unique_ptr<CharacterAnim> CharacterInfoSet::ReadAnimation(LuaPlus::LuaState* state,
                                                               const std::string& animName) {
  const LuaPlus::LuaObject table = script::GetGlobal(state, animName);
  if (!table.IsTable()) return nullptr;
  auto anim = std::make_unique<CharacterAnim>();
  anim->name = animName;
  anim->nextAnim = script::ReadString(table, "NextAnim", "");
  anim->onClick = script::ReadString(table, "OnClick", "");
  anim->onClickAnim = script::ReadString(table, "OnClickAnim", "");
  anim->triggerEvent = script::ReadString(table, "TriggerEvent", "");
  anim->basePos = ReadCharacterPoint(table, "BasePos");

  // BipedAnim may be one name or a list of names; SetAnimation picks one of them at random.
  const LuaPlus::LuaObject biped = script::GetField(table, "BipedAnim");
  if (biped.IsString()) {
    anim->bipedAnims.emplace_back(biped.GetString(), biped.GetStringLength());
  } else {
    anim->bipedAnims = ReadCharacterNames(biped, animName + ".BipedAnim");
  }

  const LuaPlus::LuaObject layers = script::GetField(table, "Layers");
  const int layerCount = CharacterListLength(layers, animName + ".Layers");
  for (int i = 1; i <= layerCount; ++i) {
    const LuaPlus::LuaObject entry = layers.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    CharacterLayer layer;
    layer.sort = script::ReadFloat(entry, "Sort", 0.0f);
    layer.offset = ReadCharacterPoint(entry, "Offset");
    // Layers loop by default.
    layer.wrapAnim = script::ReadBool(entry, "WrapAnim", true);
    const LuaPlus::LuaObject frames = script::GetField(entry, "Frames");
    const int frameCount = CharacterListLength(frames, animName + ".Frames");
    // A bare string is checked first because CharacterListLength gives 0 for anything that is not
    // a table. A layer without frames is kept with frameCount 0, and ShowFrame then never sets its
    // picture.
    if (frames.IsString()) {
      layer.frames.resize(1);
      ReadCharacterFrame(frames, layer.frames[0]);
    } else if (frameCount > 0) {
      layer.frames.resize(static_cast<size_t>(frameCount));
      for (int f = 0; f < frameCount; ++f) {
        ReadCharacterFrame(frames.RawGetByIndex(f + 1), layer.frames[static_cast<size_t>(f)]);
      }
    } else {
      VLOG(MSG_ERROR, "No valid animation frames in animation " << animName);
    }
    layer.frameCount = static_cast<int32_t>(layer.frames.size());
    anim->layers.push_back(std::move(layer));
  }
  return anim;
}

// --- Character ---------------------------------------------------------------------------

Character::Character(void* holder) : CutsceneObject(holder) {
  kind = kObjectCharacter;
}

Character::~Character() = default;

void Character::Init(const std::string& dataName) {
  // All play state is reset before the lookup, so an unknown name leaves a character whose Update
  // and Render return at once.
  biped_.reset();
  current_ = nullptr;
  layers_.clear();
  animationName_.clear();
  name = dataName;
  info_ = CharacterInfoSet::Instance().Find(dataName);
  if (info_ && info_->isBiped) biped_ = std::make_unique<bones::BipedInstance>();
}

Character::EventHook& Character::GetEventHook(int index) {
  // Hook 0 fires at an animation's end and hook 1 on a click; any index other than 1 selects hook
  // 0.
  return hooks_[index == 1 ? 1 : 0];
}

ui::UISprite* Character::GetLayerSprite(size_t i) const {
  return i < layers_.size() ? layers_[i].sprite.get() : nullptr;
}

int32_t Character::GetLayerIndex(size_t i) const {
  return i < layers_.size() ? layers_[i].index : -1;
}

bool Character::IsLayerFinished(size_t i) const {
  return i < layers_.size() && layers_[i].finished;
}

void Character::SetAnimation(const std::string& animName) {
  // The argument may live in the animation being replaced; the records outlive both.
  animationName_ = animName;
  if (!info_) return;
  current_ = info_->animations.Find(animName);
  layers_.clear();
  if (!current_) return;

  // The biped path leaves layers_ empty. With loop off, the biped's Update returns false once its
  // animation has run, and that ends the animation.
  if (biped_ && !current_->bipedAnims.empty()) {
    const std::vector<std::string>& names = current_->bipedAnims;
    biped_->Clear();
    biped_->SetAnimation(names[CharacterPick(names.size())], false);
    biped_->LoadImages();
    biped_->loop = false;
    return;
  }

  layers_.resize(current_->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].sprite = std::make_unique<ui::UISprite>();
    // One sprite per layer, showing the frame at the layer's current index.
    ShowFrame(i);
  }
}

void Character::ShowFrame(size_t i) {
  const CharacterLayer& layer = current_->layers[i];
  const int32_t index = layers_[i].index;
  // An index out of range leaves the sprite's previous picture, or none.
  if (index < 0 || index >= layer.frameCount) return;
  layers_[i].sprite->SetImage(layer.frames[static_cast<size_t>(index)].anim, Vec2(0.0f, 0.0f),
                              Vec2(1.0f, 1.0f), false);
}

void Character::Update(float dt) {
  if (!info_) return;
  if (current_) {
    if (biped_) {
      // The biped runs at its own rate; speed is not applied to it.
      if (!biped_->Update(dt)) {
        frame = 0;
        OnAnimationEnd();
      } else {
        frame = 1;
      }
    } else {
      UpdateLayers(dt);
    }
  }
  // A hook listener may have taken the record away.
  if (info_ && !current_ && !info_->idle.empty()) {
    const std::vector<std::string>& idle = info_->idle;
    SetAnimation(idle[CharacterPick(idle.size())]);
  }
}

void Character::UpdateLayers(float dt) {
  // The size comes from the sprite sizes set by the last Render, so it trails one frame behind.
  size = Vec2(0.0f, 0.0f);
  size_t finished = 0;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const CharacterLayer& layer = current_->layers[i];
    LayerState& state = layers_[i];
    ui::UISprite& sprite = *state.sprite;
    size.x = std::max(size.x, layer.offset.x + sprite.size.x);
    size.y = std::max(size.y, layer.offset.y + sprite.size.y);
    // A still picture, or a sprite whose own animation has run once, moves to the next frame.
    if (!sprite.Animate(dt * speed)) {
      // With frameCount 3 and index 2, the index becomes 3 and the layer is finished: it wraps to
      // 0, or stays on 2 when WrapAnim is off. The flag never clears, so a wrapping layer keeps
      // counting as finished while it loops.
      ++state.index;
      if (state.index >= layer.frameCount) {
        state.finished = true;
        state.index = layer.wrapAnim ? 0 : layer.frameCount - 1;
      }
      ShowFrame(i);
    }
    if (state.finished) ++finished;
  }
  // The animation ends only when every layer has finished; an animation without layers ends on its
  // first Update.
  if (finished == layers_.size()) {
    frame = 0;
    OnAnimationEnd();
  } else {
    frame = 1;
  }
}

void Character::OnAnimationEnd() {
  // Listeners get the animation that ended, before any switch.
  hooks_[0].Fire(current_);
  // Listeners may have switched the animation already; its NextAnim decides.
  if (current_ && !current_->nextAnim.empty()) {
    SetAnimation(current_->nextAnim);
  } else {
    current_ = nullptr;
    layers_.clear();
    animationName_.clear();
  }
}

void Character::OnClick(const Vec2& /*point*/) {
  // Without an animation there is no OnClick to carry nor OnClickAnim to start.
  if (!current_) return;
  // Kept aside because the hook may change current_; the records outlive the call.
  const CharacterAnim* clicked = current_;
  hooks_[1].Fire(clicked);
  if (!clicked->onClickAnim.empty()) SetAnimation(clicked->onClickAnim);
}

void Character::Render(const Vec2& origin, float renderScale) {
  if (!info_ || !current_) return;
  if (biped_) {
    // A biped ignores the flipped flag and the object's own scale.
    biped_->position = (position + current_->basePos - origin) * renderScale;
    biped_->scale = renderScale;
    biped_->color = CharacterColour(alpha);
    biped_->trackBounds = true;
    biped_->Render(Vec2(0.0f, 0.0f));
    // Bounds of what the biped drew this frame, in its own units after scaling.
    const Vec2 extent = biped_->drawnMax - biped_->drawnMin;
    // Nothing drawn leaves the box inverted.
    size = Vec2(std::max(extent.x, 0.0f), std::max(extent.y, 0.0f));
    return;
  }
  size = Vec2(0.0f, 0.0f);
  for (size_t i = 0; i < layers_.size(); ++i) {
    ui::UISprite& sprite = *layers_[i].sprite;
    if (!sprite.HasImage()) continue;
    const Vec2 offset = current_->layers[i].offset;
    // The natural size comes from u in stored order: a mirrored pass left it reversed.
    OrderCharacterU(sprite, false);
    Vec2 natural(0.0f, 0.0f);
    sprite.GetSize(natural, 1.0f);
    const Vec2 drawn = natural * (renderScale * scale);
    sprite.size = drawn;
    sprite.color = CharacterColour(alpha);
    sprite.position = (position + info_->pos + offset - origin) * renderScale;
    size.x = std::max(size.x, drawn.x + offset.x);
    size.y = std::max(size.y, drawn.y + offset.y);
    if (flipped) {
      OrderCharacterU(sprite, true);
      // Mirrors the layer inside the width measured so far. With pos.x 0.1, position.x 0.2,
      // offset.x 0.05, drawn.x 0.3 and origin 0 at scale 1, size.x is 0.35; the layer starts at
      // 0.35 unflipped and at 0.3 flipped.
      sprite.position.x =
          (info_->pos.x + position.x + size.x - (drawn.x + offset.x + origin.x)) * renderScale;
    }
    sprite.Render();
  }
}

bool Character::HitTest(const Vec2& point) {
  if (!info_) return false;
  if (biped_) {
    // The biped tests its mask, not its bounds.
    biped_->SetUseMask(true, false);
    return biped_->HitTest(point, 0.0f) != nullptr;
  }
  if (!current_) return false;
  return HitLayers(point);
}

bool Character::HitLayers(const Vec2& point) {
  for (const LayerState& state : layers_) {
    ui::UISprite& sprite = *state.sprite;
    if (!sprite.HitTest(point, false)) continue;
    // The mask is built on the first hit inside the rectangle, not at load.
    if (!sprite.hitMask) sprite.BuildHitMask();
    bool hit = false;
    if (flipped) {
      // The mask is the picture as stored: mirror the point inside the drawn rectangle.
      const Vec2 u1 = sprite.uv1;
      const Vec2 u2 = sprite.uv2;
      OrderCharacterU(sprite, false);
      // With position.x 0.3, size.x 0.2 and a point at 0.35, the mask is read at 0.45. The u
      // values are restored afterwards, so the next Render still draws the sprite mirrored.
      const Vec2 mirrored(2.0f * sprite.position.x + sprite.size.x - point.x, point.y);
      hit = sprite.HitTestPixel(mirrored, false, 0.0f);
      sprite.uv1 = u1;
      sprite.uv2 = u2;
    } else {
      hit = sprite.HitTestPixel(point, false, 0.0f);
    }
    if (hit) {
      // Marks the hit sprite with a red box in the debug drawing.
      dd::DebugDraw::Instance().AddBox2D(sprite.position, sprite.position + sprite.size,
                                         0xFFFF0000u);
      return true;
    }
  }
  return false;
}

}  // namespace cutscene

VANTOR_SEAM_DEFINE(cutscene::CharacterRandom, "cutscene::CharacterRandom")
