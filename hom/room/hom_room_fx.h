// The room effect kinds: water, blur, lighting, alpha grid, light scene, page flip, snow and
// fade to story. Each binds one engine effect to a room; the room starts, updates, draws and
// deletes them (HOMRoom::StartRoomEffect and its update and draw walks).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "hom/room/hom_room.h"
#include "ui/ui_sprite.h"

namespace vfx {
class VFXBlur;
class LightingScene;
struct SceneLight;
class VFXLightScene;
class VFXLightObj;
class VFXAlphaGrid;
struct AlphaZone;
class VFXBook;
class VFXSnow;
}  // namespace vfx

namespace hom {

class HOMItem;
class HOMWater;
class HOMOverlay;
class HOMStoryOverlay;
class ItemInfo;
struct SnowInfo;

// Registers the eight kinds (without replacing) in the registry's order.
void RegisterRoomFxKinds(HOMRoomFxFactory& factory);

class HOMRoomFxWater : public HOMRoomFx {
 public:
  explicit HOMRoomFxWater(HOMRoom* room);
  ~HOMRoomFxWater() override;
  void Start() override;
  void Update(float dt) override;
  void Render(const Vec2& offset, float zoom) override;
  bool NeedsRoomDrawn() override { return false; }
  void* GetEffectObject() override { return Surface.get(); }

  std::unique_ptr<HOMWater> Surface;
  bool Captured = false;
};

class HOMRoomFxBlur : public HOMRoomFx {
 public:
  explicit HOMRoomFxBlur(HOMRoom* room);
  ~HOMRoomFxBlur() override;
  void Start() override;
  void Stop() override { FadingOut = true; }
  void Update(float dt) override;
  void Render(const Vec2& offset, float zoom) override;
  bool NeedsRoomDrawn() override;
  bool FreezesRoom() override { return true; }
  void* GetEffectObject() override { return Blur.get(); }

  std::unique_ptr<vfx::VFXBlur> Blur;
  Vec2 RectPos{0.0f, 0.0f};
  Vec2 RectSize{0.0f, 0.0f};
  float Downsample = 0.25f;
  float Alpha = 0.0f;
  float TargetAlpha = 0.67f;
  int32_t Passes = 5;
  bool FadingOut = false;

 private:
  void Capture();
};

class HOMRoomFxLighting : public HOMRoomFx {
 public:
  explicit HOMRoomFxLighting(HOMRoom* room);
  ~HOMRoomFxLighting() override;
  void Start() override;
  void Update(float dt) override;
  void Render(const Vec2& offset, float zoom) override;
  void* GetEffectObject() override { return Scene.get(); }

  std::unique_ptr<vfx::LightingScene> Scene;
  vfx::SceneLight* Light = nullptr;
  const ItemInfo* Holder = nullptr;
};

class HOMRoomFxAlphaGrid : public HOMRoomFx {
 public:
  explicit HOMRoomFxAlphaGrid(HOMRoom* room);
  ~HOMRoomFxAlphaGrid() override;
  void Start() override;
  void Update(float dt) override;
  void Render(const Vec2& offset, float zoom) override;
  void* GetEffectObject() override { return Grid.get(); }

  std::unique_ptr<vfx::VFXAlphaGrid> Grid;
  vfx::AlphaZone* Light = nullptr;
  ui::UISprite Picture;
  Vec2 StartMouse{0.0f, 0.0f};
  float Radius = 0.2f;
  int32_t Columns = 50;
  int32_t Rows = 50;
};

class HOMRoomFxLightScene : public HOMRoomFx {
 public:
  explicit HOMRoomFxLightScene(HOMRoom* room);
  ~HOMRoomFxLightScene() override;
  void Start() override;
  void Update(float dt) override;
  void Render(const Vec2& offset, float zoom) override;
  void* GetEffectObject() override { return Scene.get(); }

  std::unique_ptr<vfx::VFXLightScene> Scene;
  vfx::VFXLightObj* Light = nullptr;
  const ItemInfo* Holder = nullptr;
};

// One page turn over a room item: the item as it looks now, then with new custom data.
class PageFlipHandle {
 public:
  PageFlipHandle(HOMItem* item, const std::string& customData, float duration, bool reverse);
  ~PageFlipHandle();
  PageFlipHandle(const PageFlipHandle&) = delete;
  PageFlipHandle& operator=(const PageFlipHandle&) = delete;

  void Update(float dt);
  void Render(const Vec2& offset, float zoom);
  bool IsFinished() const;
  vfx::VFXBook* GetBook() const { return book_.get(); }

 private:
  std::unique_ptr<vfx::VFXBook> book_;
};

class HOMRoomFxPageFlip : public HOMRoomFx {
 public:
  explicit HOMRoomFxPageFlip(HOMRoom* room);
  ~HOMRoomFxPageFlip() override;
  void Start() override;
  void Update(float dt) override;
  void Render(const Vec2& offset, float zoom) override;
  void* GetEffectObject() override { return Book.get(); }

  std::unique_ptr<PageFlipHandle> Book;
};

class HOMRoomFxSnow : public HOMRoomFx {
 public:
  explicit HOMRoomFxSnow(HOMRoom* room);
  ~HOMRoomFxSnow() override;
  void Start() override;
  void Stop() override;
  void Update(float dt) override;
  void Render(const Vec2& offset, float zoom) override;
  void* GetEffectObject() override { return Snow.get(); }

  const SnowInfo* Record = nullptr;
  std::unique_ptr<vfx::VFXSnow> Snow;
};

class HOMRoomFxFadeStory : public HOMRoomFx {
 public:
  explicit HOMRoomFxFadeStory(HOMRoom* room);
  ~HOMRoomFxFadeStory() override;
  void Start() override;
  void Update(float dt) override;
  void Render(const Vec2& offset, float zoom) override;
  bool ShowsOlderEffects() override { return false; }
  bool NeedsRoomDrawn() override { return Alpha < 0.99f; }
  bool FreezesRoom() override { return true; }
  void* GetEffectObject() override { return Overlay; }

  // The popup manager closed an overlay: ours brings the screen back.
  static void OnOverlayClosed(HOMOverlay* overlay, void* user);

  HOMStoryOverlay* Overlay = nullptr;  // the popup manager's
  std::string Scene;
  std::string Action;
  float Alpha = 0.0f;
  float Speed = 1.0f;
  bool FadingIn = true;

 private:
  bool listening_ = false;
};

// The "[item]" tail of a light request: the items-table record, or none.
const ItemInfo* FindLightHolder(const std::string& params, std::string& sprite);

}  // namespace hom
