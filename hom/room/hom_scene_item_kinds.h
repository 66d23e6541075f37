// Room items that host a media or puzzle object: an in-room cutscene, a keyframed video, a
// text block, a puzzle and a magnifying lens. Each is placed, drawn in layer order, shown,
// hidden, paused and clicked like any item.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/named_set.h"
#include "core/notify_event.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room_cutscene.h"
#include "hom/room/hom_visual_fx.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_sprite.h"
#include "ui/ui_text_block.h"

class PuzzleSystem;
class PuzObjectBase;

namespace cutscene {
class CutsceneObject;
class Video;
struct VideoKeyframe;
class VideoObject;
}  // namespace cutscene
namespace vfx {
class VFXZoom;
}

namespace hom {

class HOMItemTypeFactory;
struct ZoomInfo;

// The actor types an in-room cutscene makes by name ("character", "biped", "decal", and the
// room item); the creator takes the owner word.
class HOMCutsceneActorTypes {
 public:
  using Creator = cutscene::CutsceneObject* (*)(void* owner);
  static HOMCutsceneActorTypes& Instance();
  // Keeps an existing creator unless replace is set.
  void Register(const std::string& name, Creator creator, bool replace);
  // None for an unknown name.
  cutscene::CutsceneObject* CreateObject(const std::string& name, void* owner) const;
  bool IsRegistered(const std::string& name) const { return creators_.Contains(name); }
  // Every type with its creator, for the test listener that restores globals.
  std::vector<std::pair<std::string, Creator>> List() const;
  void Clear() { creators_.Clear(); }

 private:
  HOMCutsceneActorTypes();
  struct Entry {
    std::string name;
    Creator creator = nullptr;
  };
  num::NamedSet<Entry*> creators_{true};
};

class HOMItemCutscene : public HOMItem {
 public:
  explicit HOMItemCutscene(HOMRoom* room);
  ~HOMItemCutscene() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  void DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  // Loads "cutscenes/" + name + ".lua".
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "cutscene"; }
  void* GetVisual() override { return &cutscene_; }

  HOMRoomCutscene& GetCutscene() { return cutscene_; }
  static void OnCutsceneEvent(const std::string& action, const std::string& target,
                              CutsceneActor* actor, void* item);

 private:
  HOMRoomCutscene cutscene_;
};

// The video events come first among the bases so that they outlive the item's effects, which
// leave them when the item deletes them.
class HOMItemVideo : public HOMVideoEvents, public HOMItem {
 public:
  explicit HOMItemVideo(HOMRoom* room);
  ~HOMItemVideo() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void OnVisibilityChanged() override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& point) override;
  void GetInfoText(const Vec2& screenPos, float lineScale, bool verbose) override;
  // Only notes the name: the video changes at the next update.
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "video"; }
  void* GetVisual() override;
  bool UsesRectHitTest() const override { return false; }
  virtual int32_t GetFrame() const;

  void UpdateVideo(float dt);
  void LoadPending();
  // The room's keys while the editors are on: an open keyframe editor takes every key; F4
  // opens it while the mouse points at the video.
  bool OnEditorKey(const input::KeyRecord& key, const Vec2& mouse);
  // A key held this frame: an open keyframe editor takes it. False without one.
  bool OnEditorKeyHeld(const input::KeyRecord& key);

  cutscene::Video* GetVideo() const { return video_; }
  const std::string& GetPendingName() const { return pendingName_; }
  bool IsNonInteractive() const { return nonInteractive_; }
  bool IsBlocking() const { return blocking_; }
  // Re-fires every event of the video with its argument; the same events also reach the
  // item's video event (GetVideoEvent) with the item, where the "video" effect listens.
  num::NotifyEvent<cutscene::Video*>& GetFrameEvents() { return frameEvents_; }

  static bool OnVideoAction(cutscene::Video* video, const std::string& action, void* item);

 private:
  void LeaveBlocking();
  // Unbinds the action hook and the relay, then gives the video back to the cache.
  void ReleaseVideo();
  static void RelayVideoEvent(cutscene::Video* video, void* item);
  static void VideoKeyframeEvent(cutscene::VideoObject* object, cutscene::VideoKeyframe* key,
                                 void* item);

  cutscene::Video* video_ = nullptr;
  std::string pendingName_;
  bool nonInteractive_ = false;
  bool blocking_ = false;
  num::NotifyEvent<cutscene::Video*> frameEvents_;
};

class HOMItemText : public HOMItem {
 public:
  explicit HOMItemText(HOMRoom* room);
  ~HOMItemText() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  // At the block's own rectangle: the room view does not move it.
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "text"; }
  void* GetVisual() override { return &text_; }
  virtual void SetWideText(const std::u16string& text);

  ui::UITextBlock& GetTextBlock() { return text_; }

 private:
  ui::UITextBlock text_;
};

class HOMItemPuzzle : public HOMItem {
 public:
  explicit HOMItemPuzzle(HOMRoom* room);
  ~HOMItemPuzzle() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  void GetInfoText(const Vec2& screenPos, float lineScale, bool verbose) override;
  bool HitTest(const Vec2& point) override;
  // The puzzle takes the mouse itself.
  void OnClick(const Vec2& point) override;
  // Loads "puzzle/" + name + ".lua".
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "puzzle"; }
  void* GetVisual() override;
  bool UsesRectHitTest() const override { return false; }
  virtual void ResetPuzzle();

  bool IsSolved() const;
  bool IsDragging() const;
  PuzObjectBase* ObjectAt(const Vec2& point) const;
  // The room's keys while the editors are on: an open editor takes every key; the editor key
  // (F4) opens it while the mouse points at one of the puzzle's objects. False when the
  // puzzle took no key.
  bool OnEditorKey(const input::KeyRecord& key, const Vec2& mouse);
  // A key held this frame (the editor's arrow steps): an open editor takes it. False without
  // one.
  bool OnEditorKeyHeld(const input::KeyRecord& key);
  bool HasEditor() const;
  PuzzleSystem* GetPuzzle() const { return puzzle_.get(); }
  bool IsButtonPassed() const { return buttonPassed_; }
  // A press of the left button that reached the room past the interface (the room offers
  // it): the puzzle's, while the item is shown and active. Its release is the puzzle's too,
  // wherever it lands; the item sounds right or wrong after it only when that click is a miss
  // of everything else (a find, an item, a button, a popup take theirs).
  void OnRoomPress(const Vec2& point);

 private:
  // Hears the release of the press the puzzle took, as it comes.
  class ReleaseListener : public input::MouseListener {
   public:
    explicit ReleaseListener(HOMItemPuzzle& owner) : owner_(owner) {}
    void OnButtonUp(const input::ButtonRecord& button, const Vec2& position) override;

   private:
    HOMItemPuzzle& owner_;
  };
  // Passes the puzzle the release of its press; with sound, the right or wrong sound follows.
  void PassRelease(const Vec2& at, bool sound);

  std::unique_ptr<PuzzleSystem> puzzle_;
  Vec2 lastMouse_{0.0f, 0.0f};
  bool buttonPassed_ = false;
  // The press of the passed click came down on something the room offers (a find, the key):
  // its release is no miss even when that thing has gone by then (a find taken on release).
  bool pressOnItem_ = false;
  ReleaseListener releases_{*this};
};

class HOMItemZoom : public HOMItem {
 public:
  explicit HOMItemZoom(HOMRoom* room);
  ~HOMItemZoom() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  std::string GetTypeName() const override { return "zoom"; }
  void* GetVisual() override;
  // The lens's position becomes the point minus half its size.
  virtual void CentreOn(const Vec2& point);

  vfx::VFXZoom* GetLens() const { return lens_.get(); }
  const ZoomInfo* GetZoomRecord() const { return zoomRecord_; }
  ui::UISprite& GetFrame() { return frame_; }
  bool IsCapturing() const { return capturing_; }

 private:
  std::unique_ptr<vfx::VFXZoom> lens_;
  bool capturing_ = false;
  ui::UISprite frame_;
  const ZoomInfo* zoomRecord_ = nullptr;
};

// The five kinds under "cutscene", "video", "font", "puzzle" and "zoom", and the room-item
// actor under "roomitem".
void RegisterSceneItemKinds(HOMItemTypeFactory& factory);

}  // namespace hom
