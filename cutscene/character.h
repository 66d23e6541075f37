// Characters defined by the files "character/*.lua": a stack of sprite layers, each stepping
// through frames, or a skeletal biped. A character plays named animations, falls back to a
// random idle animation, chains animations (NextAnim), reacts to clicks (OnClick,
// OnClickAnim) and tells listeners through two hooks: 0 when an animation has ended, 1 when
// it was clicked. All character files are read once, on first use, into one record set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "core/notify_event.h"
#include "core/seam.h"
#include "cutscene/cutscene_object.h"
#include "platform/luaplus/luaplus.h"

namespace bones {
class BipedInstance;
}
namespace ui {
class UISprite;
}

namespace cutscene {

struct CharacterFrame {
  std::string anim;  // the sprite-set entry or image file shown
  float duration = -1.0f;
  std::string event;
  std::string sfx;
};

// One sprite layer of an animation as read from the file; what plays lives in the character.
struct CharacterLayer {
  int32_t frameCount = 0;
  std::vector<CharacterFrame> frames;
  Vec2 offset{0.0f, 0.0f};  // screen fractions
  float sort = 0.0f;
  // After the last frame: back to the first, or hold the last.
  bool wrapAnim = true;
};

struct CharacterAnim {
  std::string name;
  Vec2 basePos{0.0f, 0.0f};  // where a biped stands while this plays, screen fractions
  std::vector<CharacterLayer> layers;
  std::string nextAnim;
  std::string triggerEvent;
  std::string onClick;  // the action list the holder runs on a click
  std::string onClickAnim;
  std::vector<std::string> bipedAnims;
};

// Animations by name, case ignored.
class CharacterAnimSet : public num::NamedSet<CharacterAnim*> {};

struct CharacterInfo {
  std::string name;
  Vec2 pos{0.0f, 0.0f};  // offset of a layer character's layers, screen fractions
  float fadeIn = -1.0f;
  float fadeOut = -1.0f;
  float xFade = -1.0f;
  std::string shouldShow;
  std::string shouldHide;
  std::string timeout;
  CharacterAnimSet animations;
  std::vector<std::string> idle;
  bool isBiped = false;
};

// Every character record by name, case ignored.
class CharacterInfoSet : public num::NamedSet<CharacterInfo*> {
 public:
  // Built, and filled from the character files, on first use.
  static CharacterInfoSet& Instance();
  // Destroys the shared set; the next Instance reads the files again.
  static void Shutdown();

  // An empty set; it reads nothing unless asked.
  CharacterInfoSet() = default;

  // The archives' "character/*.lua" when they hold any, else those on disk.
  void LoadAll();
  // Skips "sprites.lua" and names already held.
  void LoadFile(const std::string& path);
  // Reads the record of a state that has run a character file; false when it defines none.
  bool ReadFromState(LuaPlus::LuaState* state, const std::string& key);
  // The animation table of that name; none when the global is not a table.
  static std::unique_ptr<CharacterAnim> ReadAnimation(LuaPlus::LuaState* state,
                                                      const std::string& name);
};

// The pseudo-random source of idle and biped picks: numbers from 0 up, used modulo the
// count. The game registers its seedable generator; with none registered the C library's
// rand serves (after the seam's ERROR line).
class CharacterRandom {
  VANTOR_SEAM(CharacterRandom)

 public:
  virtual ~CharacterRandom() = default;
  virtual int32_t Next() = 0;
};

class Character : public CutsceneObject {
 public:
  // Fired with the animation concerned: hook 0 the one that ended, hook 1 the one that
  // played when the click came.
  using EventHook = num::NotifyEvent<const CharacterAnim*>;

  explicit Character(void* holder = nullptr);
  ~Character() override;

  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  // Takes the record of that name; without one the character stays inert.
  void Init(const std::string& dataName) override;
  bool HitTest(const Vec2& point) override;
  void SetAnimation(const std::string& animName) override;
  void OnAnimationEnd() override;
  // Fires hook 1 and may switch to the animation's OnClickAnim. The point is the holder's
  // and is not used.
  virtual void OnClick(const Vec2& point);

  // Hook 0 or 1; any other index gives hook 0.
  EventHook& GetEventHook(int index);

  const std::string& GetName() const { return name; }
  // The animation last asked for (by the holder, NextAnim, OnClickAnim or an idle pick),
  // whether or not the record has it; empty after an end without a follow-up.
  const std::string& GetAnimation() const { return animationName_; }
  const CharacterInfo* GetInfo() const { return info_; }
  const CharacterAnim* GetCurrentAnimation() const { return current_; }
  bones::BipedInstance* GetBiped() const { return biped_.get(); }
  // The sprite of layer i of the current animation; none outside the layers.
  ui::UISprite* GetLayerSprite(size_t i) const;
  int32_t GetLayerIndex(size_t i) const;
  bool IsLayerFinished(size_t i) const;

 private:
  // What a layer of the current animation is showing. Kept per character so that two
  // characters made from one record play independently.
  struct LayerState {
    int32_t index = 0;
    bool finished = false;  // passed its last frame since the animation started
    std::unique_ptr<ui::UISprite> sprite;
  };

  void ShowFrame(size_t layer);
  void UpdateLayers(float dt);
  bool HitLayers(const Vec2& point);

  const CharacterInfo* info_ = nullptr;     // the set's
  const CharacterAnim* current_ = nullptr;  // the record's
  std::unique_ptr<bones::BipedInstance> biped_;
  std::vector<LayerState> layers_;
  std::string animationName_;
  EventHook hooks_[2];
};

}  // namespace cutscene
