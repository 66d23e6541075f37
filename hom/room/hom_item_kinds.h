// The basic item kinds: a picture, a background scene, a biped and a character; and the
// cache that lends background scenes to scene items.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "cutscene/character.h"
#include "hom/room/hom_item.h"
#include "ui/biped_instance.h"
#include "ui/ui_sprite.h"

namespace background {
class BGScene;
}

namespace hom {

// A picture: an image file or a sprite-set frame.
class HOMItemSprite : public HOMItem {
 public:
  using HOMItem::HOMItem;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void RefreshLocalized() override;
  void Update(float dt) override;
  void PrepareDraw(const Vec2& viewOrigin, float zoom) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  void DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& point) override;
  void SetActive(bool on) override;
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "sprite"; }
  void* GetVisual() override { return &sprite_; }
  // The picture's name, else the record's Name, else the item's; noExtension when that name
  // is not empty and holds no ".".
  virtual void GetImageName(std::string& name, bool& noExtension) const;

  ui::UISprite& GetSprite() { return sprite_; }

 private:
  // Places the sprite as the item is drawn; the half size is unscaled.
  void PlaceSprite(const Vec2& position, const Vec2& viewOrigin, float zoom);

  ui::UISprite sprite_;
};

// Lends loaded background scenes by path and takes them back for reuse. A path that failed
// to load is never tried again.
class HOMBGSceneCache {
 public:
  struct Entry {
    std::string path;
    std::vector<background::BGScene*> freeScenes;  // owned
    bool loadedWell = true;
    ~Entry();
  };

  static HOMBGSceneCache& Instance();

  // A scene of the path, or none (empty path, or the path failed to load).
  background::BGScene* Acquire(const std::string& path);
  // Reset and kept for the next Acquire of its path, or deleted.
  void Release(background::BGScene* scene);
  // Deletes every entry with its free scenes.
  void Clear() { entries_.Clear(); }
  const Entry* Find(const std::string& path) const { return entries_.Find(path); }

 private:
  HOMBGSceneCache() = default;

  num::NamedSet<Entry*> entries_{true};
};

// A background scene drawn as one of the room's layers.
class HOMItemBGScene : public HOMItem {
 public:
  // Makes the item a background-scene item (class 2).
  explicit HOMItemBGScene(HOMRoom* room);
  // The room drops the scene and the cache takes it back.
  ~HOMItemBGScene() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2&) override { return false; }
  bool HasBounds() const override { return false; }
  std::string GetTypeName() const override { return "bgscene"; }
  void* GetVisual() override { return scene_; }

  background::BGScene* GetScene() const { return scene_; }
  // Frees the shared backdrop drawn behind an edited scene.
  static void ReleaseBackdrop();

 private:
  background::BGScene* scene_ = nullptr;
  bool shownByScene_ = false;
};

// A skeletal animation standing on the bottom centre of the item's rectangle.
class HOMItemBiped : public HOMItem {
 public:
  using HOMItem::HOMItem;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  void DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& point) override;
  // Plays the animation of that name.
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "biped"; }
  void* GetVisual() override { return &biped_; }
  bool UsesRectHitTest() const override { return false; }

  bones::BipedInstance& GetBiped() { return biped_; }

 private:
  void PlaceBiped(const Vec2& position, const Vec2& viewOrigin, float zoom);

  bones::BipedInstance biped_;
};

// A character; its second event hook runs action texts on the item.
class HOMItemCharacter : public HOMItem {
 public:
  using HOMItem::HOMItem;
  ~HOMItemCharacter() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  void DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& point) override;
  void OnClick(const Vec2& point) override;
  // Plays the character's animation of that name.
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "character"; }
  void* GetVisual() override { return &character_; }

  cutscene::Character& GetCharacter() { return character_; }

 private:
  static void OnHook(const cutscene::CharacterAnim* clicked, void* user);

  cutscene::Character character_;
};

}  // namespace hom
