// One object standing in a room: a found object, a background layer, a piece of scenery, a
// character or a running effect. The base holds what every kind shares: the item-table
// record, the rectangle in screen fractions, colour, alpha, scale and rotation, the flags
// that keywords and actions switch, the glow effects, the running actions, the child items
// and a listener set. Kinds derive from it and draw themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/notify_event.h"
#include "hom/core/hom_records.h"

namespace num {
class StringSet;
}
namespace ui {
class UISprite;
}

namespace hom {

class HOMAction;
class HOMItemState;
class HOMRoom;
class HOMVisualFx;
class ItemInfo;
struct GroupInfo;

// Set while rooms are loaded only to list their items: kinds then skip their media and
// build only the base data. Whoever sets it puts the former value back.
extern bool ItemScanOnly;

// What the room's item search filters by.
enum HOMItemClass : int32_t {
  kItemClassRecord = 0,  // an item with a record (an inactive one counts as scenery)
  kItemClassScenery = 1,
  kItemClassBGScene = 2,
};

// Blend modes the room's loader sets. The multiply mode draws additively; others nothing.
enum HOMItemBlend : uint32_t {
  kItemBlendNormal = 0,
  kItemBlendMultiply = 1,
};

class HOMItem : public SoundItemView, public HighlightItemView {
 public:
  // Registers the item as live (the registry's constructed event fires).
  explicit HOMItem(HOMRoom* room);
  // Unlinks layout, parent, children and registry; deletes actions, effects and state.
  ~HOMItem() override;
  HOMItem(const HOMItem&) = delete;
  HOMItem& operator=(const HOMItem&) = delete;

  // Binds the record, lays the rectangle out from pixels, applies the stored changes and
  // reports the item as initialised.
  virtual void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
                    int32_t width, int32_t height, int32_t layer, const std::string& extra);
  // Back to the laid-out rectangle and the record's flags; forgets the stored changes.
  virtual void Reset();
  virtual void RefreshLocalized() {}
  // Actions and state (unless paused), alpha clamp, glow effect hand-over.
  virtual void Update(float dt);
  virtual void GetInfoText(const Vec2& screenPos, float lineScale, bool verbose);
  // Kinds place their visuals here.
  virtual void PrepareDraw(const Vec2& viewOrigin, float zoom);
  virtual void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) = 0;
  // The glow pass of the kinds.
  virtual void DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom);
  // Unscaled rectangle (edges included), or the rotated rectangle.
  virtual bool HitTest(const Vec2& point);
  virtual void OnHover(const Vec2& point);
  virtual void OnClick(const Vec2& point);
  // Sound events, the inventory mark and the listener set.
  virtual void OnVisibilityChanged();
  // With absolute false the position is taken from the parent. Children move along.
  virtual void SetPosition(const Vec2& position, bool absolute);
  // Switching on also makes the item class 0. Recorded.
  void SetActive(bool on) override;
  virtual void SetCustomData(const std::string& text);
  virtual bool IsHintable(int32_t mode);
  virtual bool CanHint();
  virtual std::string GetTypeName() const;
  // The kind's embedded visual (sprite, background scene, water); none in the base.
  virtual void* GetVisual();
  // False leaves the item out of the room's content bounds.
  virtual bool HasBounds() const;
  // False: any point hits once the state tests pass (the kind tests for itself).
  virtual bool UsesRectHitTest() const;
  virtual void Dump();

  // Sound events of the item.
  const std::string& GetName() const override { return name_; }
  // Only stores the name (minigames rename the copies they lay out).
  void SetName(const std::string& name) { name_ = name; }
  int GetGroupCount() const override;
  // Empty when out of range or without a record.
  std::string GetGroupName(int index) const override;
  const ItemRecordView* GetItemRecord() const override;

  // Geometry. Positions and sizes are screen fractions.
  Vec2 GetPosition(bool absolute) const;
  Vec2 GetCenter(bool absolute) const;
  // Integer pixels to screen fractions; sets position, size and their start values.
  void SetRectFromPixels(int32_t x, int32_t y, int32_t width, int32_t height);
  bool IsRotated() const;
  Vec2 GetRotatedSize() const;
  // Stores the rotation. Recorded.
  void SetRotation(float degrees);
  // The item and every ancestor visible, not removed and not speaking in a dialog.
  bool IsShown() const;
  // The speaker of a dialog opened with START_DIALOG_HIDE: the dialog shows it while it
  // talks, so the room does not. A change refreshes the item's visibility; not recorded.
  bool IsTalking() const { return talking_; }
  void SetTalking(bool on);

  // Flags that are recorded in the item-state store.
  // Changed values call OnVisibilityChanged and record; an unchanged one does nothing.
  void SetVisible(bool on);
  // The deleted mark (KILL_ITEM): the room sets such items aside. Always recorded.
  void SetKilled(bool on);

  // Children are not owned. AddChild refuses the item itself and its ancestors.
  void AddChild(HOMItem* item);
  void RemoveChild(HOMItem* item);
  bool HasChild(const HOMItem* item) const;
  void RemoveAllChildren();
  HOMItem* GetParent() const { return parent_; }
  const std::vector<HOMItem*>& GetChildren() const { return children_; }

  // Keywords, state, glow.
  void RefreshFromKeywords();
  bool SetState(const std::string& name, bool immediate);
  HOMItemState* GetState() const { return state_; }
  void SetGlow(bool on, bool selected, bool keepActions, const std::string& effectName);
  bool IsUpdating() const;
  int32_t GetHintPriority();

  // Texts and lookups.
  std::string GetCursorName() const { return cursorName_; }
  void SetCursorName(const std::string& name) { cursorName_ = name; }
  void GetImagePath(std::string& path, bool& bare) const;
  // Room record name + "_" + item name, or the item name alone.
  std::string GetPersistentKey() const;
  // The set's text of the key becomes the custom data when it differs.
  bool SetCustomDataFromStrings(const num::StringSet& strings, const std::string& key, bool force);
  // A picture path as the item's media are resolved (language folder or room folder).
  std::string LocalizePath(const std::string& path) const;
  float GetClickTolerance() const;
  std::string GetDescription() const;
  bool HasGroups() const;
  bool HasGroupName(const std::string& name, bool firstOnly) const;
  bool IsInGroup(const GroupInfo* group, bool firstOnly) const;

  // Actions.
  // Runs the names of an action list (split at blank, comma, semicolon) in the item's room.
  void RunActions(const std::string& list);
  // Hands an action to its owner item (this one when it has none).
  void AddAction(std::unique_ptr<HOMAction> action, bool runNow, bool applyNow);
  void UpdateActions(float dt);
  bool HasBlockingAction() const;
  // Finish on every running action that is not done; they stay in the list.
  void FinishActions();
  const std::vector<std::unique_ptr<HOMAction>>& GetActions() const { return actions_; }
  // The character hook: runs the event's action text on the item.
  static void OnCharacterEvent(const std::string* actionText, HOMItem* item);

  // Drawing with the current visual effect; called by the room.
  void DrawInRoom(const Vec2& viewOrigin, float zoom);

  // Fields. The plain setters only store (the item-state store applies through them).
  HOMRoom* GetRoom() const { return room_; }
  void SetRoom(HOMRoom* room) { room_ = room; }
  const ItemInfo* GetRecord() const { return record_; }
  const std::string& GetCustomData() const { return customData_; }
  const std::string& GetExtra() const { return extra_; }
  int32_t GetLayer() const { return layer_; }
  void SetLayer(int32_t layer) { layer_ = layer; }

  const Vec2& GetStartPosition() const { return startPosition_; }
  void SetStartPosition(const Vec2& p) { startPosition_ = p; }
  const Vec2& GetSize() const { return size_; }
  void SetSize(const Vec2& s) { size_ = s; }
  const Vec2& GetStartSize() const { return startSize_; }
  void SetStartSize(const Vec2& s) { startSize_ = s; }
  // Stores the absolute position without moving children or recording.
  void SetPositionField(const Vec2& p) { position_ = p; }
  float GetRotation() const { return rotation_; }
  void SetRotationField(float degrees) { rotation_ = degrees; }
  const math::Vec4& GetColor() const { return color_; }
  void SetColor(const math::Vec4& c) override { color_ = c; }
  float GetAlpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  float GetScale() const { return scale_; }
  void SetScale(float s) { scale_ = s; }

  bool IsRemoved() const { return removed_; }
  void SetRemoved(bool on) { removed_ = on; }
  bool IsVisible() const { return visible_; }
  void SetVisibleFlag(bool on) { visible_ = on; }
  bool IsActive() const { return active_; }
  void SetActiveFlag(bool on) { active_ = on; }
  bool IsKilled() const { return deleted_; }
  void SetKilledFlag(bool on) { deleted_ = on; }
  bool IsHint() const { return hint_; }
  void SetHintFlag(bool on) override { hint_ = on; }
  bool IsSparkle() const { return sparkle_; }
  void SetSparkleFlag(bool on) override { sparkle_ = on; }
  bool IsGlowOnHover() const { return glowOnHover_; }
  void SetGlowOnHover(bool on) override { glowOnHover_ = on; }
  void RecordState() override;
  // The glow off, with no effect name.
  void StopGlow() override;
  bool GetRecordChanges() const { return recordChanges_; }
  void SetRecordChanges(bool on) { recordChanges_ = on; }
  bool GetRestoreChanges() const { return restoreChanges_; }
  void SetRestoreChanges(bool on) { restoreChanges_ = on; }
  bool IsMinigameOwned() const { return minigameOwned_; }
  void SetMinigameOwned(bool on) { minigameOwned_ = on; }
  bool IsPaused() const { return paused_; }
  void SetPaused(bool on) { paused_ = on; }
  bool IsLocalized() const { return localized_; }
  void SetLocalized(bool on) { localized_ = on; }
  uint32_t GetBlendMode() const { return blendMode_; }
  void SetBlendMode(uint32_t mode) { blendMode_ = mode; }
  int32_t GetItemClass() const { return itemClass_; }
  void SetItemClass(int32_t c) { itemClass_ = c; }
  bool IsGlowForced() const { return glowForced_; }

  HOMVisualFx* GetCurrentEffect() const { return currentEffect_; }
  HOMVisualFx* GetGlowEffect() const { return glowEffect_; }
  HOMVisualFx* GetSelectedEffect() const { return selectedEffect_; }
  HOMVisualFx* GetNamedEffect() const { return namedEffect_; }

  // Fired with the item when its visibility is refreshed.
  num::NotifyEvent<HOMItem*>& GetListeners() { return listeners_; }

 protected:
  // Whether the item should glow now: forced, or hovered with glow on hover.
  bool IsGlowingNow() const;
  // Room size in pixels, or the screen's without a room.
  int32_t RoomWidth() const;
  int32_t RoomHeight() const;

  HOMRoom* room_;
  const ItemInfo* record_ = nullptr;
  HOMItemState* state_ = nullptr;
  Vec2 startPosition_;
  Vec2 position_;
  Vec2 startSize_;
  Vec2 size_;
  math::Vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
  float rotation_ = 0.0f;
  bool removed_ = false;
  bool visible_ = true;
  bool talking_ = false;
  bool active_ = true;
  bool deleted_ = false;
  bool hint_ = false;
  bool sparkle_ = false;
  bool glowOnHover_ = false;
  bool recordChanges_ = true;
  bool restoreChanges_ = true;
  bool minigameOwned_ = false;
  bool paused_ = false;
  bool localized_ = false;
  int32_t layer_ = 0;
  std::string name_;
  std::string customData_;
  std::string extra_;
  std::string cursorName_;
  uint32_t blendMode_ = kItemBlendNormal;
  float alpha_ = 1.0f;
  float scale_ = 1.0f;
  int32_t itemClass_ = kItemClassScenery;
  int32_t hintPriority_ = -1;
  HOMVisualFx* currentEffect_ = nullptr;
  HOMVisualFx* glowEffect_ = nullptr;
  HOMVisualFx* selectedEffect_ = nullptr;
  HOMVisualFx* namedEffect_ = nullptr;
  bool glowForced_ = false;
  HOMItem* parent_ = nullptr;
  std::vector<HOMItem*> children_;
  std::vector<std::unique_ptr<HOMAction>> actions_;
  num::NotifyEvent<HOMItem*> listeners_;
  // Nested action passes (an action running a list on its own item) leave the deletion
  // sweep to the outermost pass.
  int32_t actionPassDepth_ = 0;

 private:
  void CopyRecordFlags();
  void DropNamedEffect();
};

// Loads the item's picture into a sprite for flights and effects; false when neither an
// image nor a sprite-set frame resulted.
bool LoadItemSprite(ui::UISprite& sprite, const HOMItem& item);
// As LoadItemSprite, from a path already resolved by the item's picture rule; a picture file
// (not bare) larger than the item shows its top-left part.
bool LoadItemSpriteFrom(ui::UISprite& sprite, const HOMItem& item, const std::string& path,
                        bool bare);

}  // namespace hom
