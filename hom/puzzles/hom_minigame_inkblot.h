// The ink-blot minigames ("inkblot", "inkblot_h", "inkblot_v"): every stroke point drops a
// growing blot of ink that reveals the "to" picture over the "from" picture through the
// splash effect; the game is won once enough of a coverage grid over the room is inked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/puzzles/hom_minigame_drawbase.h"
#include "hom/room/hom_item.h"

namespace vfx {
class VFXSplash;
}

namespace hom {

// The room item that shows the splash effect in the place of the "from" picture.
class HOMInkBlotSplash : public HOMItem {
 public:
  using HOMItem::HOMItem;
  ~HOMInkBlotSplash() override;

  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  // Inked: some ink primitive covers the point.
  bool HitTest(const Vec2& point) override;
  std::string GetTypeName() const override { return "mg_inkblot_vx"; }
  void* GetVisual() override { return effect; }

  // Both must be picture items with an image.
  void Setup(HOMItem* from, HOMItem* to);

  vfx::VFXSplash* effect = nullptr;  // owned
  HOMItem* fromItem = nullptr;
  HOMItem* toItem = nullptr;
};

// The display factor of the coverage test: 0.75 on a native wide-screen full-screen mode
// with a narrow window asked for and full screen preferred; 1 with layout volumes.
float InkBlotDisplayFactor(bool nativeWide, bool wideWindow, bool fullScreenPreferred,
                           bool hasVolumes);

class HOMMinigameInkBlot : public HOMMinigameDrawBase {
 public:
  explicit HOMMinigameInkBlot(HOMRoom* room);
  ~HOMMinigameInkBlot() override;

  void LoadParams() override;
  void DrawItemAnim(const Vec2& offset, float scale) override;
  void InitItems() override;
  void LoadLineTexture() override;
  int32_t GetMaxPoints() override { return 0; }
  float GetMinSegmentLength() override { return brushSize * proximityFactor; }
  bool IsLineVisible() override { return false; }
  bool AllowShortStrokes() override { return true; }
  bool AcceptPoint(const Vec2& position) override;
  bool JudgeStrokes() override;
  void OnPointAdded(DrawStrokePoint& point) override;

  virtual std::string GetInkPrimitiveType() { return "inkblot"; }

  bool HasVolumes() const;
  // The window handler's and the application's display state, as the factor reads it.
  float GetDisplayFactor() const;
  // Makes the splash item over the two pictures and hands it to the room.
  void CreateSplash(HOMItem* from, HOMItem* to);

  float minTime = 0.5f;
  float maxTime = 1.0f;
  float minScale = 1.0f;
  float maxScale = 2.0f;
  float scaleVariance = 0.1f;
  float correctRatio = 0.8f;
  float proximityFactor = 1.0f;
  float brushSize;  // pixels
  HOMInkBlotSplash* splash = nullptr;  // the room's
  std::vector<Vec2> grid;              // positions still to ink
  int32_t initialGridCount = 0;
};

// Each stroke is a horizontal ("inkblot_h") or vertical ("inkblot_v") line through its
// first point.
class HOMMinigameInkBlotHV : public HOMMinigameInkBlot {
 public:
  HOMMinigameInkBlotHV(HOMRoom* room, bool vertical);

  void BeginStroke(const Vec2& position) override;
  void ClampToPlayArea(Vec2& position) override;
  std::string GetInkPrimitiveType() override { return "sprite"; }

  Vec2 start{0.0f, 0.0f};
  bool vertical;
};

HOMMinigameBase* CreateInkBlotMinigame(HOMRoom* room);
HOMMinigameBase* CreateInkBlotHMinigame(HOMRoom* room);
HOMMinigameBase* CreateInkBlotVMinigame(HOMRoom* room);

}  // namespace hom
