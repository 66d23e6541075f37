/*
 * Plays an item's switch to a new image. SetItemImage stores the new name on the item at once and,
 * while the animation is active, records a HOMItemImageChange holding both pictures, hides the
 * item and lets OnChangeStarted adjust the change. Update ends each change when its timer runs
 * out, shows the item again, may play the named effect and calls OnChangeEnded. DrawTop hands
 * every running change to the subclass's DrawChange, which draws through DrawSprite; the
 * subclasses differ in how they blend the two sprites, and the scale kind adds a per-call mode.
 */
#include "hom/minigame/hom_item_anim_image.h"

#include <algorithm>
#include <cmath>

#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "hom/core/hom_records.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

constexpr float kImageChangePi = 3.14159265f;

void SetChangeItemRemoved(HOMItem* item, bool on) {
  // Acts only on a real change, so the visibility hook fires once per switch.
  if (!item || item->IsRemoved() == on) return;
  item->SetRemoved(on);
  item->OnVisibilityChanged();
}

uint32_t ImageChangeWhite(float alpha) {
  // The clamped alpha fills the top byte over white: 127.5 truncates to 127 and gives 0x7FFFFFFF.
  const auto a = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 255.0f));
  return (a << 24) | 0x00FFFFFFu;
}

}  // namespace

bool LoadItemImageSprite(ui::UISprite& sprite, const HOMItem& item, const std::string& image) {
  // The item's own rule for its picture (HOMItem::GetImagePath) applied to the name.
  std::string path;
  bool bare = true;
  // An empty name means the item's record name, or its own name without a record; a name without a
  // dot is used as is. Both are passed as bare.
  if (image.empty()) {
    path = item.GetRecord() ? item.GetRecord()->Name : item.GetName();
  } else if (image.find('.') == std::string::npos) {
    path = image;
  } else {
    // A name with a dot is a file: without a slash it is taken relative to the room's base path,
    // and without a room it becomes "/" followed by the name.
    bare = false;
    if (image.find('/') == std::string::npos) {
      path = (item.GetRoom() ? item.GetRoom()->BasePath : std::string()) + "/" + image;
    } else {
      path = image;
    }
  }
  // Nothing is loaded for an empty result.
  if (path.empty()) return false;
  return LoadItemSpriteFrom(sprite, item, path, bare);
}

HOMItemAnimImage::~HOMItemAnimImage() = default;

void HOMItemAnimImage::Stop() {
  // The changes are kept, so DrawTop still draws them if it is called.
  for (const auto& change : changes) SetChangeItemRemoved(change->item, false);
}

HOMItemImageChange* HOMItemAnimImage::FindChange(HOMItem* item) const {
  if (!item) return nullptr;
  for (const auto& change : changes) {
    if (change->item == item) return change.get();
  }
  return nullptr;
}

bool HOMItemAnimImage::IsItemBusy(HOMItem* item, int32_t) {
  return FindChange(item) != nullptr;
}

bool HOMItemAnimImage::SetItemImage(HOMItem* item, const std::string& image, int32_t playEffect,
                                    int32_t) {
  // A null item or an unchanged name, ignoring case, is accepted without any transition.
  if (!item) return true;
  const std::string old = item->GetCustomData();
  if (util::EqualsNoCase(old, image)) return true;
  // The new name is stored even when no transition follows, so the item shows it as soon as it is
  // drawn again.
  item->SetCustomData(image);
  // A second change during a running one does not restart it: the running change keeps its sprites
  // to the end, and then the item shows the latest name.
  if (!active || FindChange(item)) return true;
  auto change = std::make_unique<HOMItemImageChange>();
  // Load results are not checked; the change runs with whatever the sprites hold.
  LoadItemImageSprite(change->oldSprite, *item, old);
  LoadItemImageSprite(change->newSprite, *item, image);
  const float time = GetChangeTime();
  change->timer = math::Counter(time, time);
  change->item = item;
  change->position = item->GetPosition(true);
  change->playEffect = playEffect != 0;
  change->mode = false;
  // The reference stays valid after the move because the change lives on the heap behind the
  // unique_ptr.
  HOMItemImageChange& made = *change;
  changes.push_back(std::move(change));
  // Kept out of the room's drawing while DrawChange draws both pictures in its place.
  SetChangeItemRemoved(item, true);
  OnChangeStarted(made);
  return true;
}

void HOMItemAnimImage::DrawTop(const Vec2& offset, float scale) {
  for (const auto& change : changes) DrawChange(*change, offset, scale);
}

void HOMItemAnimImage::Update(float seconds) {
  // Backwards, so erasing a finished change does not skip the next.
  for (size_t i = changes.size(); i-- > 0;) {
    HOMItemImageChange& change = *changes[i];
    change.timer.Advance(seconds);
    if (change.timer.remaining >= 0.0f) continue;
    SetChangeItemRemoved(change.item, false);
    // The effect named by the parameter plays only when asked for, when a name is set and when the
    // item is in a room.
    if (change.playEffect && !param.empty() && change.item->GetRoom()) {
      change.item->GetRoom()->CreateEffectOnItem(param, change.item, nullptr, 0);
    }
    OnChangeEnded(change, true);
    changes.erase(changes.begin() + i);
  }
}

void HOMItemAnimImage::ReleaseItem(HOMItem* item, int32_t) {
  if (!item) return;
  for (size_t i = changes.size(); i-- > 0;) {
    if (changes[i]->item != item) continue;
    OnChangeEnded(*changes[i], false);
    changes.erase(changes.begin() + i);
  }
}

void HOMItemAnimImage::DrawSprite(ui::UISprite& sprite, const Vec2& at, const Vec2& size,
                                  uint32_t color) {
  // The sprite's own size is put back afterwards, because each DrawChange reads it as the
  // picture's natural size every frame.
  const Vec2 own = sprite.size;
  sprite.position = at;
  sprite.size = size;
  sprite.color = color;
  sprite.Render();
  sprite.size = own;
}

void HOMItemAnimSwapImage::DrawChange(HOMItemImageChange& change, const Vec2& offset,
                                      float scale) {
  const float t = change.timer.GetProgress();
  // s rises from 0 to 1 at halfway and falls back to 0, driving both the slide and the shadow.
  const float s = std::sin(t * kImageChangePi);
  // The shadow lies up to eight pixels to the lower right.
  const Vec2 shadow(8.0f * s * scale / static_cast<float>(ScreenMetrics.width),
                    8.0f * s * scale / static_cast<float>(ScreenMetrics.height));
  // Each sprite is drawn twice, first as a half-transparent black shadow and then itself; side +1
  // moves the new picture right and down by up to a quarter of its width and a tenth of its
  // height, side -1 moves the old one the other way.
  auto draw = [&](ui::UISprite& sprite, float side) {
    const Vec2 size = sprite.size * scale;
    const Vec2 shift(side * 0.25f * size.x * s, side * 0.1f * size.y * s);
    const Vec2 at = (change.position + shift - offset) * scale;
    DrawSprite(sprite, at + shadow, size, 0x80000000u);
    DrawSprite(sprite, at, size, 0xFFFFFFFFu);
  };
  // Whichever is drawn second lies on top: the old picture until halfway, then the new one.
  if (t < 0.5f) {
    draw(change.newSprite, 1.0f);
    draw(change.oldSprite, -1.0f);
  } else {
    draw(change.oldSprite, -1.0f);
    draw(change.newSprite, 1.0f);
  }
}

void HOMItemAnimFadeImage::DrawChange(HOMItemImageChange& change, const Vec2& offset,
                                      float scale) {
  const float t = change.timer.GetProgress();
  const Vec2 at = (change.position - offset) * scale;
  // At t = 0.5 both pictures are drawn at alpha 127.
  DrawSprite(change.oldSprite, at, change.oldSprite.size * scale, ImageChangeWhite((1.0f - t) * 255.0f));
  DrawSprite(change.newSprite, at, change.newSprite.size * scale, ImageChangeWhite(t * 255.0f));
}

void HOMItemAnimFlipImage::DrawChange(HOMItemImageChange& change, const Vec2& offset,
                                      float scale) {
  const float t = change.timer.GetProgress();
  const bool first = t < 0.5f;
  ui::UISprite& sprite = first ? change.oldSprite : change.newSprite;
  // k runs from 1 to 0 over the first half while the old picture shows, then from 0 to 1 while the
  // new one does; at t = 0.25 the old picture is half its full width (or height), shifted a
  // quarter of that full size to stay centred.
  const float k = first ? 1.0f - 2.0f * t : (t - 0.5f) * 2.0f;
  const Vec2 full = sprite.size * scale;
  Vec2 at = (change.position - offset) * scale;
  Vec2 size = full;
  // Squeezed along the flip axis and kept centred.
  if (mode) {
    size.y = full.y * k;
    at.y += (1.0f - k) * full.y * 0.5f;
  } else {
    size.x = full.x * k;
    at.x += (1.0f - k) * full.x * 0.5f;
  }
  DrawSprite(sprite, at, size, 0xFFFFFFFFu);
}

bool HOMItemAnimScaleImage::SetItemImageFlagged(HOMItem* item, const std::string& image,
                                                bool flag, int32_t a4, int32_t a5) {
  // Swaps the flag in for this call only, so that OnChangeStarted copies it into the change, then
  // puts the object's own mode back.
  const bool kept = mode;
  mode = flag;
  const bool answer = SetItemImage(item, image, a4, a5);
  mode = kept;
  return answer;
}

void HOMItemAnimScaleImage::DrawChange(HOMItemImageChange& change, const Vec2& offset,
                                       float scale) {
  const float t = change.timer.GetProgress();
  float k = 0.0f;
  if (!change.mode) {
    // Example: with mode false at t = 0.375, k = 0.5; with mode true at t = 0.625, k = 0.5 as
    // well.
    k = t < 0.75f ? t * 4.0f / 3.0f : 1.0f + (1.0f - t) * 0.4f;
  } else {
    k = t < 0.25f ? 1.1f - 4.0f * t : 1.0f - (t - 0.25f) * 4.0f / 3.0f;
  }
  // The whole picture is drawn at full size beneath and the other, scaled by k, over it: mode
  // false grows the new picture over the old, mode true shrinks the old one away over the new.
  ui::UISprite& whole = change.mode ? change.newSprite : change.oldSprite;
  ui::UISprite& scaled = change.mode ? change.oldSprite : change.newSprite;
  const Vec2 at = (change.position - offset) * scale;
  DrawSprite(whole, at, whole.size * scale, 0xFFFFFFFFu);
  const Vec2 full = scaled.size * scale;
  // Moving by (1 - k) / 2 of the full size keeps the scaled picture centred.
  DrawSprite(scaled, at + full * ((1.0f - k) * 0.5f), full * k, 0xFFFFFFFFu);
}

HOMMinigameItemAnim* CreateSwapImageAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimSwapImage(minigame);
}

HOMMinigameItemAnim* CreateFadeImageAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimFadeImage(minigame);
}

HOMMinigameItemAnim* CreateFlipImageVAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimFlipImage(minigame, true);
}

HOMMinigameItemAnim* CreateFlipImageHAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimFlipImage(minigame, false);
}

HOMMinigameItemAnim* CreateScaleImageAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimScaleImage(minigame);
}

}  // namespace hom
