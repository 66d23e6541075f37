/*
 * Implements the basic item kinds. A picture item loads an image file or a sprite-set frame, lays
 * it out in screen fractions and draws it with the item's colour, alpha and scale. A
 * background-scene item borrows a loaded scene from a shared cache, lists it among the room's
 * backgrounds and returns it to the cache when destroyed. A biped item draws a skeletal animation
 * standing on its rectangle's bottom centre. A character item hands drawing, hit testing and
 * clicks to its character and turns the character's click hook into item actions. Each Draw saves
 * the visual fields it changes and restores them afterwards.
 */
#include "hom/room/hom_item_kinds.h"

#include <cmath>

#include "background/bg_scene.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/quad_builder.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_cache.h"
#include "hom/room/hom_visual_fx.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

uint32_t KindPack(const math::Vec4& c, float alpha) {
  // The colour's own alpha is scaled: w 1.0 with alpha 0.5 packs at half opacity.
  return ::PackColorARGB(c.x, c.y, c.z, c.w * alpha);
}

// The glow overlay's colour: the effect's tint times the item colour per channel; the
// item colour alone without a tint.
uint32_t KindOverlayColour(HOMVisualFx* effect, const math::Vec4& c) {
  // Alpha is not applied, so the overlay ignores the item's current fade.
  const uint32_t item = KindPack(c, 1.0f);
  const uint32_t tint = effect ? effect->GetTint() : 0xFFFFFFFFu;
  // A white tint leaves every byte as it is, so the item colour is returned unchanged.
  if (tint == 0xFFFFFFFFu) return item;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t t = (tint >> shift) & 0xFF;
    const uint32_t i = (item >> shift) & 0xFF;
    // Bytes multiply as fractions of 255: tint 128 and item 200 give 128 * 200 / 255 = 100.
    out |= ((t * i / 255) & 0xFF) << shift;
  }
  return out;
}

bool KindAdditive(HOMVisualFx* effect) {
  // Without an effect the overlay draws additively.
  return effect ? effect->IsAdditive() : true;
}

std::string KindStripExtension(const std::string& text) {
  // Only the last dot counts: "a.b.png" gives "a.b"; text without a dot comes back whole.
  const size_t dot = text.rfind('.');
  return dot == std::string::npos ? text : text.substr(0, dot);
}

// The full texture range, from one corner to the other.
const Vec2 kKindUv0(0.0f, 0.0f);
const Vec2 kKindUv1(1.0f, 1.0f);

}  // namespace

// Sprite.

void HOMItemSprite::Init(const std::string& name, const std::string& customData, int32_t x,
                         int32_t y, int32_t width, int32_t height, int32_t layer,
                         const std::string& extra) {
  // A scan-only pass loads no picture, but the base Init still runs.
  if (!ItemScanOnly) {
    name_ = name;  // the log lines below name the item
    bool loaded = false;
    if (extra.empty()) {
      HOMSysOpt* options = HOMSysOpt::Instance();
      // Without options both switches count as on.
      const bool prefer = options ? options->UseSpriteSetForItems() : true;
      const bool onlyLocalized = options ? options->CheckSpriteSetItemFlag() : true;
      if (prefer && customData.find('.') != std::string::npos) {
        const std::string spriteName = KindStripExtension(customData);
        if (ui::SpriteInstance* entry = ui::SpriteSet::Instance().Peek(spriteName)) {
          // With the localized-only switch, an unlocalized sprite-set frame is skipped and the
          // image file loads instead.
          if (!onlyLocalized || entry->IsLocalized()) {
            sprite_.SetImage(spriteName, kKindUv0, kKindUv1, false);
            loaded = true;
            VLOG(MSG_COMMENT, "   - " << name << " : Preferring sprite '" << spriteName
                                      << "' over image '" << customData << "'...");
          }
          // The mismatch is logged whether or not the sprite was used.
          if (!entry->IsLocalized() && localized_) {
            VLOG(MSG_ERROR, "ERROR!! Item '" << name << "' is localized, but sprite '" << spriteName
                                             << "' isn't localized!!");
          }
        }
      }
      if (!loaded) {
        std::string folder;
        if (localized_) {
          folder = ui::UIManager::Instance().GetLanguageName();
        } else if (room_) {
          folder = room_->BasePath;
        }
        // A localized path is lower-cased whole, folder included: language "German" and "Door.PNG"
        // give "german/door.png".
        std::string path = folder.empty() ? customData : folder + "/" + customData;
        if (localized_) path = util::ToLower(path);
        sprite_.SetImage(path, kKindUv0, kKindUv1, false);
      }
    } else {
      sprite_.SetImage(LocalizePath(extra), kKindUv0, kKindUv1, false);
    }
    if (sprite_.HasImage()) {
      const Vec2 picture = sprite_.size;  // the natural size right after loading
      // Pixels become screen fractions: x 512 on a 1024-wide screen gives 0.5.
      sprite_.position = Vec2(static_cast<float>(x) * ScreenMetrics.invWidth,
                              static_cast<float>(y) * ScreenMetrics.invHeight);
      if (width > 0 && height > 0) {
        sprite_.size = Vec2(static_cast<float>(width) * ScreenMetrics.invWidth,
                            static_cast<float>(height) * ScreenMetrics.invHeight);
      } else {
        // Without a laid-out size, the picture's own size in pixels feeds the warnings below.
        width = static_cast<int32_t>(std::lround(picture.x * ScreenMetrics.width));
        height = static_cast<int32_t>(std::lround(picture.y * ScreenMetrics.height));
      }
      sprite_.uv1 = kKindUv0;
      // The ratio of laid-out to natural size: 0.2 laid out against a 0.1 picture gives 2; a zero
      // natural size gives 1.
      sprite_.uv2 = Vec2(picture.x > 0.0f ? sprite_.size.x / picture.x : 1.0f,
                         picture.y > 0.0f ? sprite_.size.y / picture.y : 1.0f);
      // The warnings apply to image files only, not to sprite-set frames.
      if (sprite_.image && !sprite_.spriteEntry) {
        if (sprite_.image->GetWidth() < width) {
          VLOG(MSG_WARNING, sprite_.name << ": Image width(" << sprite_.image->GetWidth()
                                         << ") is less than Width(" << width
                                         << ") defined in the lua file");
        }
        if (sprite_.image->GetHeight() < height) {
          VLOG(MSG_WARNING, sprite_.name << ": Image height(" << sprite_.image->GetHeight()
                                         << ") is less than Height(" << height
                                         << ") defined in the lua file");
        }
      }
      sprite_.animationTime = 0.0f;
      // The room cache frees the picture once the room has been left long enough.
      HOMRoomAssets::Instance().AddAsset(sprite_.name, room_, 0);
    }
  }
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  // The hit mask is built after the base Init and only for an item that has a record.
  if (sprite_.HasImage() && record_) sprite_.BuildHitMask();
}

void HOMItemSprite::RefreshLocalized() {
  const bool roomLocalized = room_ && room_->Info && room_->Info->Localized;
  // Only an item in a localized room, or localized itself, reloads; an unchanged path skips the
  // reload.
  if (!localized_ && !roomLocalized) return;
  const std::string path = LocalizePath(customData_);
  if (path == customData_) return;
  sprite_.SetImage(path, sprite_.uv1, sprite_.uv2, sprite_.additive);
}

void HOMItemSprite::Update(float dt) {
  // A paused item keeps its animation frame, but the base Update still runs.
  if (!paused_) sprite_.Animate(dt);
  HOMItem::Update(dt);
}

void HOMItemSprite::PrepareDraw(const Vec2& viewOrigin, float zoom) {
  sprite_.position = (position_ - viewOrigin) * zoom;
}

void HOMItemSprite::PlaceSprite(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  // size_ is the unscaled layout size; scale_ comes from the alpha/scale actions.
  sprite_.size = size_ * scale_ * zoom;
  sprite_.rotation = rotation_;
  if (sprite_.IsRotated()) {
    // A rotated sprite is placed by its centre, using the unscaled half size.
    sprite_.position = (position - viewOrigin + size_ * 0.5f) * zoom;
  } else {
    // The offset keeps the centre fixed under scaling: size 100 at scale 0.5 is offset 25 and
    // drawn 50 wide, centred at 50.
    sprite_.position = (position - viewOrigin + size_ * ((1.0f - scale_) * 0.5f)) * zoom;
    sprite_.rotation = 0.0f;
  }
}

void HOMItemSprite::Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  // Multiply draws additively; other modes are not drawn.
  if (blendMode_ > kItemBlendMultiply) return;
  // The saved fields are restored after rendering, so hit tests and SetCustomData see the sprite's
  // own layout and colour.
  const Vec2 savedPosition = sprite_.position;
  const uint32_t savedColour = sprite_.color;
  const bool savedAdditive = sprite_.additive;
  sprite_.color = KindPack(color_, alpha_);
  PlaceSprite(position, viewOrigin, zoom);
  if (blendMode_ == kItemBlendMultiply) sprite_.additive = true;
  if (sprite_.IsRotated()) {
    sprite_.RenderRotated();
  } else {
    sprite_.Render();
  }
  sprite_.position = savedPosition;
  sprite_.color = savedColour;
  sprite_.additive = savedAdditive;
}

void HOMItemSprite::DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  const Vec2 savedPosition = sprite_.position;
  const uint32_t savedColour = sprite_.color;
  const bool savedAdditive = sprite_.additive;
  // The overlay's blend and colour follow the current effect, not the item's blend mode.
  sprite_.additive = KindAdditive(currentEffect_);
  sprite_.color = KindOverlayColour(currentEffect_, color_);
  PlaceSprite(position, viewOrigin, zoom);
  if (sprite_.IsRotated()) {
    sprite_.RenderRotated();
  } else {
    sprite_.Render();
  }
  sprite_.position = savedPosition;
  sprite_.color = savedColour;
  sprite_.additive = savedAdditive;
}

bool HOMItemSprite::HitTest(const Vec2& point) {
  // The base test must pass first; the picture's pixel mask or its rectangle decides next.
  if (!HOMItem::HitTest(point)) return false;
  const float tolerance = GetClickTolerance();
  if (!IsRotated()) {
    return sprite_.hitMask ? sprite_.HitTestPixel(point, false, tolerance)
                           : sprite_.HitTest(point, false);
  }
  const Vec2 saved = sprite_.position;
  // The rotated test is made about the centre, so the position is moved there and then put back.
  sprite_.position = sprite_.position + sprite_.size * 0.5f;
  const bool hit =
      sprite_.hitMask ? sprite_.HitTestPixel(point, true, tolerance) : sprite_.HitTest(point, true);
  sprite_.position = saved;
  return hit;
}

void HOMItemSprite::SetActive(bool on) {
  // Activating an item without a hit mask builds one, so pixel tests work from then on.
  if (on && !sprite_.hitMask) sprite_.BuildHitMask();
  HOMItem::SetActive(on);
}

void HOMItemSprite::SetCustomData(const std::string& text) {
  HOMItem::SetCustomData(text);
  // Text without a dot is passed to SetImage unchanged and the sprite takes the item's rectangle
  // if it has a picture afterwards.
  if (text.find('.') == std::string::npos) {
    if (sprite_.SetImage(text, kKindUv0, kKindUv1, false) || sprite_.HasImage()) {
      sprite_.position = position_;
      sprite_.size = size_;
    }
  } else {
    // A file path keeps the current texture range; if loading leaves no picture, the previous size
    // is put back.
    const Vec2 uv1 = sprite_.uv1;
    const Vec2 uv2 = sprite_.uv2;
    const Vec2 size = sprite_.size;
    sprite_.SetImage(LocalizePath(text), uv1, uv2, false);
    if (sprite_.HasImage()) {
      sprite_.position = position_;
      sprite_.size = size_;
      sprite_.uv1 = uv1;
      sprite_.uv2 = uv2;
    } else {
      sprite_.size = size;
    }
  }
  // The picture is registered with the room cache so it can be freed when the room is left.
  if (sprite_.HasImage()) HOMRoomAssets::Instance().AddAsset(sprite_.name, room_, 0);
}

void HOMItemSprite::GetImageName(std::string& name, bool& noExtension) const {
  if (sprite_.HasImage()) {
    name = sprite_.name;
  } else if (record_) {
    name = record_->Name;
  } else {
    name = name_;
  }
  noExtension = !name.empty() && name.find('.') == std::string::npos;
}

// Background-scene cache.

HOMBGSceneCache::Entry::~Entry() {
  // Only scenes waiting in the pool are deleted; scenes lent out are not tracked here.
  for (background::BGScene* scene : freeScenes) delete scene;
}

HOMBGSceneCache& HOMBGSceneCache::Instance() {
  static HOMBGSceneCache cache;
  return cache;
}

background::BGScene* HOMBGSceneCache::Acquire(const std::string& path) {
  if (path.empty()) return nullptr;
  Entry* entry = entries_.Find(path);
  // The entry is made on the first request; loadedWell starts true, so the first request always
  // tries a load.
  if (!entry) {
    auto made = std::make_unique<Entry>();
    made->path = path;
    entry = made.get();
    entries_.Add(path, std::move(made));
  }
  // After one failed load the path returns null at once, with no further load.
  if (!entry->loadedWell) return nullptr;
  if (!entry->freeScenes.empty()) {
    // Pooled scenes are lent out oldest first.
    background::BGScene* scene = entry->freeScenes.front();
    entry->freeScenes.erase(entry->freeScenes.begin());
    return scene;
  }
  auto scene = std::make_unique<background::BGScene>();
  entry->loadedWell = scene->Load(path);
  return entry->loadedWell ? scene.release() : nullptr;
}

void HOMBGSceneCache::Release(background::BGScene* scene) {
  if (!scene) return;
  // The scene's file name must match the key it was acquired under; otherwise the scene is
  // deleted, not pooled.
  Entry* entry = entries_.Find(scene->GetFileName());
  if (entry && entry->loadedWell) {
    // Resetting before pooling means the next borrower starts from a fresh scene state.
    scene->Reset();
    entry->freeScenes.push_back(scene);
  } else {
    delete scene;
  }
}

// Background-scene item.

namespace {

ui::UISprite*& KindBackdrop() {
  // One backdrop is shared by all scene items; Draw creates it lazily and ReleaseBackdrop frees
  // it.
  static ui::UISprite* backdrop = nullptr;
  return backdrop;
}

}  // namespace

HOMItemBGScene::HOMItemBGScene(HOMRoom* room) : HOMItem(room) {
  itemClass_ = kItemClassBGScene;
}

HOMItemBGScene::~HOMItemBGScene() {
  if (!scene_) return;
  // The room drops the scene before it returns to the pool, so no room still draws a scene that
  // may be lent again.
  if (room_) room_->RemoveBackground(scene_);
  HOMBGSceneCache::Instance().Release(scene_);
}

void HOMItemBGScene::ReleaseBackdrop() {
  delete KindBackdrop();
  KindBackdrop() = nullptr;
}

void HOMItemBGScene::Init(const std::string& name, const std::string& customData, int32_t x,
                          int32_t y, int32_t width, int32_t height, int32_t layer,
                          const std::string& extra) {
  if (!ItemScanOnly) {
    // The extra text names the scene file, or the item name when extra is empty: name "hall" gives
    // "backgrounds/hall.lua".
    const std::string path = "backgrounds/" + (extra.empty() ? name : extra) + ".lua";
    scene_ = HOMBGSceneCache::Instance().Acquire(path);
    if (scene_ && room_) room_->Backgrounds.push_back(scene_);
  }
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
}

void HOMItemBGScene::Update(float dt) {
  if (scene_) {
    if (!paused_) scene_->Tick(dt);
    // A hidden layer shows while it is edited.
    if (scene_->HasEditor() && !visible_) {
      // shownByScene_ records that this item made the layer visible, so only such a layer is
      // hidden again when editing stops.
      shownByScene_ = true;
      SetVisible(true);
    } else if (!scene_->HasEditor() && shownByScene_) {
      shownByScene_ = false;
      SetVisible(false);
    }
  }
  HOMItem::Update(dt);
}

void HOMItemBGScene::Draw(const Vec2&, const Vec2& viewOrigin, float zoom) {
  if (!scene_) return;
  if (scene_->HasEditor()) {
    ui::UISprite*& backdrop = KindBackdrop();
    if (!backdrop) backdrop = new ui::UISprite();
    // While editing, a darkened full-screen backdrop is drawn under the scene.
    backdrop->SetImage("ui_img/black_bg.png", kKindUv0, kKindUv1, false);
    backdrop->position = Vec2(0.0f, 0.0f);
    backdrop->size = Vec2(1.0f, 1.0f);
    backdrop->rotation = 0.0f;
    backdrop->color = 0x96141414u;
    backdrop->Render();
  }
  // The item's own position is ignored; the scene follows the view origin.
  scene_->SetCameraPosition(viewOrigin);
  scene_->RenderBackground(zoom);
  scene_->RenderForeground(zoom);
}

// Biped item.

void HOMItemBiped::Init(const std::string& name, const std::string& customData, int32_t x,
                        int32_t y, int32_t width, int32_t height, int32_t layer,
                        const std::string& extra) {
  // The extra text names the first animation, which is set up before the base Init.
  if (!ItemScanOnly && !extra.empty()) SetCustomData(extra);
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
}

void HOMItemBiped::SetCustomData(const std::string& text) {
  HOMItem::SetCustomData(text);
  biped_.SetAnimation(text, true);
  // Images load right after the animation is chosen, so a new name draws with its own pictures.
  biped_.LoadImages();
}

void HOMItemBiped::Update(float dt) {
  if (!paused_) biped_.Update(dt);
  HOMItem::Update(dt);
}

void HOMItemBiped::PlaceBiped(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  // A rectangle at (x, y) of size (w, h) puts the biped's feet at (x + w/2, y + h).
  const Vec2 anchor = position + Vec2(size_.x * 0.5f, size_.y);
  biped_.position = (anchor - viewOrigin) * zoom;
}

void HOMItemBiped::Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  PlaceBiped(position, viewOrigin, zoom);
  const float savedScale = biped_.scale;
  // The zoom stands in as the biped's scale only while rendering; the previous scale is restored
  // afterwards.
  biped_.scale = zoom;
  biped_.additive = false;
  // Alpha is not applied, so alpha actions do not fade a biped.
  biped_.color = KindPack(color_, 1.0f);
  biped_.Render(Vec2(0.0f, 0.0f));
  biped_.scale = savedScale;
}

void HOMItemBiped::DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  PlaceBiped(position, viewOrigin, zoom);
  const float savedScale = biped_.scale;
  biped_.scale = zoom;
  biped_.additive = KindAdditive(currentEffect_);
  biped_.color = KindOverlayColour(currentEffect_, color_);
  biped_.Render(Vec2(0.0f, 0.0f));
  biped_.scale = savedScale;
  // The overlay's blend is set back to non-additive after rendering.
  biped_.additive = false;
}

bool HOMItemBiped::HitTest(const Vec2& point) {
  if (!HOMItem::HitTest(point)) return false;
  // The biped is hit-tested with its mask on and the item's click tolerance, after the base test.
  biped_.SetUseMask(true, false);
  return biped_.HitTest(point, GetClickTolerance()) != nullptr;
}

// Character item.

HOMItemCharacter::~HOMItemCharacter() {
  // Unregisters from the same hook Init registered with, so the hook keeps no pointer to a
  // destroyed item.
  character_.GetEventHook(1).Unregister(this);
}

// The click carries the animation that played; its OnClick is the action text.
void HOMItemCharacter::OnHook(const cutscene::CharacterAnim* clicked, void* user) {
  // user is the item this was registered with; a null animation means no action text.
  HOMItem::OnCharacterEvent(clicked ? &clicked->onClick : nullptr, static_cast<HOMItem*>(user));
}

void HOMItemCharacter::Init(const std::string& name, const std::string& customData, int32_t x,
                            int32_t y, int32_t width, int32_t height, int32_t layer,
                            const std::string& extra) {
  if (!ItemScanOnly && !extra.empty()) character_.Init(extra);
  // The hook is registered even in a scan-only pass.
  character_.GetEventHook(1).Register(this, &HOMItemCharacter::OnHook, this);
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  // The character stands in the laid-out rectangle until it moves itself.
  character_.SetPosition(position_);
  character_.size = size_;
}

void HOMItemCharacter::SetCustomData(const std::string& text) {
  HOMItem::SetCustomData(text);
  character_.SetAnimation(text);
}

void HOMItemCharacter::Update(float dt) {
  if (!paused_) {
    character_.Update(dt);
    // The item's size follows the character's while it animates.
    size_ = character_.size;
  }
  HOMItem::Update(dt);
}

void HOMItemCharacter::Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  character_.SetPosition(position);
  character_.Render(viewOrigin, zoom);
}

void HOMItemCharacter::DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  character_.SetPosition(position);
  character_.Render(viewOrigin, zoom);
}

bool HOMItemCharacter::HitTest(const Vec2& point) {
  // The base hit test is not consulted here.
  return character_.HitTest(point);
}

void HOMItemCharacter::OnClick(const Vec2& point) {
  // Replaces the base click entirely: no state, use sound or record actions run here; clicks come
  // back as actions through the hook.
  character_.OnClick(point);
}

}  // namespace hom
