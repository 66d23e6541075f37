// Room-change transitions: an outgoing part that ends the old room and an incoming part that
// brings in the new one, made as a pair by kind name from a Transitions record. They are
// screen transitions that a click can speed up; the framework game state holds them in its
// two transition slots, ticks them and draws them over the scene.
#pragma once

#include <memory>
#include <string>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "gameflow/game_transition.h"
#include "ui/mouse_device.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace vfx {
class VFXSwirlGrid;
}

namespace hom {

class HOMGameState;
class HOMRoom;
struct TransitionInfo;

class GameTransitionRoom : public gameflow::GameTransition, public input::MouseListener {
 public:
  GameTransitionRoom(const TransitionInfo* record, const std::string& roomName,
                     HOMGameState* state);
  // Deleting the finished outgoing part starts its incoming partner.
  ~GameTransitionRoom() override;

  // DrawOverScene: drawn over the scene and below the user interface.
  void RenderExtra() override {}
  // KeepsSceneUpdating: the new room gets the real frame time while this is true.
  bool KeepsStateUpdating() const override { return true; }
  // DrawsSceneBelow: false hides the room and the overlays under the transition.
  bool IsOverlay() const override { return true; }
  float GetSpeed() const override;

  // On the incoming part, when its outgoing partner has ended.
  virtual void OnFromCompleted();

  void OnButtonDown(const input::ButtonRecord& button, const Vec2& position) override;

  void SetOutLink(GameTransitionRoom* link) { outLink_ = link; }
  void SetInLink(GameTransitionRoom* link) { inLink_ = link; }
  GameTransitionRoom* GetOutLink() const { return outLink_; }
  GameTransitionRoom* GetInLink() const { return inLink_; }
  const std::string& GetRoomName() const { return roomName_; }
  const TransitionInfo* GetRecord() const { return record_; }
  HOMGameState* GetState() const { return state_; }

 protected:
  // Both countdowns below 0: the part ends at once.
  void EndNow();
  // A pooled target of the screen's power-of-two size holding the state's room drawn
  // alpha-true; null when none can be had (the part then ends) or with no room to draw.
  ImageCache* CaptureRoom(ImageCache* target, const char* tag);
  HOMRoom* GetStateRoom() const;

  HOMGameState* state_ = nullptr;
  std::string roomName_;
  GameTransitionRoom* outLink_ = nullptr;
  GameTransitionRoom* inLink_ = nullptr;
  const TransitionInfo* record_ = nullptr;
};

class GameTransitionCrossfade : public GameTransitionRoom {
 public:
  GameTransitionCrossfade(const TransitionInfo* record, const std::string& roomName,
                          HOMGameState* state);
  ~GameTransitionCrossfade() override;
  void RenderExtra() override;
  bool KeepsStateUpdating() const override { return false; }
  void OnFromCompleted() override;

  ImageCache* GetPicture() const { return picture_; }
  ui::UISprite* GetSprite() const { return sprite_.get(); }
  bool IsCaptured() const { return captured_; }

 private:
  ImageCache* picture_ = nullptr;
  std::unique_ptr<ui::UISprite> sprite_;
  bool captured_ = false;
};

class GameTransitionPan : public GameTransitionRoom {
 public:
  GameTransitionPan(const TransitionInfo* record, const std::string& roomName, HOMGameState* state,
                    const Vec2& direction);
  ~GameTransitionPan() override;
  void RenderExtra() override;
  void Tick(float dt) override;
  bool IsOverlay() const override { return false; }
  void OnFromCompleted() override;

  // Where the old page stands now; the intermediate picture stands at this minus the
  // direction, the new page a gap further.
  Vec2 GetOldPagePos() const;
  Vec2 GetNewPagePos() const;
  const Vec2& GetDirection() const { return direction_; }
  const Vec2& GetGap() const { return gap_; }
  ImageCache* GetOldPage() const { return oldPage_; }
  ImageCache* GetNewPage() const { return newPage_; }
  ui::UISprite& GetSprite() { return sprite_; }

 private:
  ImageCache* oldPage_ = nullptr;
  ImageCache* newPage_ = nullptr;
  Vec2 start_{0.0f, 0.0f};
  Vec2 direction_{0.0f, 0.0f};
  Vec2 gap_{0.0f, 0.0f};
  ui::UISprite sprite_;
};

class GameTransitionSweep : public GameTransitionRoom {
 public:
  GameTransitionSweep(const TransitionInfo* record, const std::string& roomName,
                      HOMGameState* state, bool sweepLeft);
  ~GameTransitionSweep() override;
  void RenderExtra() override;
  void Tick(float dt) override;
  void OnFromCompleted() override;

  ImageCache* GetPicture() const { return picture_; }
  bool SweepsLeft() const { return sweepLeft_; }

 private:
  ImageCache* picture_ = nullptr;
  bool sweepLeft_ = false;
};

class GameTransitionRoomSwirl : public GameTransitionRoom {
 public:
  GameTransitionRoomSwirl(const TransitionInfo* record, const std::string& roomName,
                          HOMGameState* state);
  ~GameTransitionRoomSwirl() override;
  void RenderExtra() override;
  void Tick(float dt) override;
  bool IsOverlay() const override { return false; }
  void OnFromCompleted() override;

  ImageCache* GetPicture() const { return picture_; }
  vfx::VFXSwirlGrid* GetGrid() const { return grid_.get(); }

 private:
  void ReleasePicture();

  ImageCache* picture_ = nullptr;
  std::unique_ptr<vfx::VFXSwirlGrid> grid_;
};

class HOMRoomTransitionFactory {
 public:
  using Creator = GameTransitionRoom* (*)(const TransitionInfo* record, const std::string& roomName,
                                          HOMGameState* state);
  struct Entry {
    std::string name;
    Creator create = nullptr;
  };

  static HOMRoomTransitionFactory& Instance();
  HOMRoomTransitionFactory();

  // Keeps an existing entry; the kind name's letter case is folded.
  void Register(const std::string& name, Creator create);
  const Entry* Find(const std::string& name) const { return kinds_.Find(name); }

  // The outgoing and the incoming part of the record's kind, linked and handed to the
  // game-flow transition manager; false (nothing made, the outs untouched) for a missing
  // record or an unregistered kind. The caller owns both parts; deleting the outgoing part
  // starts the incoming one.
  bool Create(const TransitionInfo* record, const std::string& leavingName,
              const std::string& enteringName, HOMGameState* state, gameflow::GameTransition** out,
              gameflow::GameTransition** in);

  // Back to the built-in kinds (for tests).
  void Reset();

 private:
  void RegisterBuiltIns();

  num::NamedSet<Entry*> kinds_;
};

}  // namespace hom
