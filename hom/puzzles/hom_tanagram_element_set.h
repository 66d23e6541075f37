// Room items made of placed tangram shapes: a piece the player drags and turns, and the
// layout (the outline) whose slots the pieces link into.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "hom/puzzles/hom_tanagram_grid.h"
#include "hom/room/hom_item.h"
#include "platform/luaplus/luaplus.h"
#include "ui/ui_sprite.h"

class WriteLua;

namespace hom {

class HOMRoom;

// A layout place. Its links hold the piece elements sitting in it: one when solved, more when
// pieces overlap.
struct TanagramLayoutSlot : TanagramPosition {
  std::vector<TanagramPosition*> links;  // piece elements, not owned
};

class TanagramElementSet : public HOMItem {
 public:
  TanagramElementSet(HOMRoom* room, TanagramGrid* grid);
  ~TanagramElementSet() override;

  void GetInfoText(const Vec2& screenPos, float lineScale, bool verbose) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  void DrawOverlay(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& point) override;
  bool UsesRectHitTest() const override { return false; }
  void SetPosition(const Vec2& position, bool absolute) override;
  std::string GetTypeName() const override { return "tangramset"; }
  void* GetVisual() override { return &image; }

  // Returns the stored record, or nullptr when an equal one is already there.
  virtual TanagramPosition* AddElement(const TanagramPosition& record);
  virtual void RemoveElement(const TanagramPosition& record);
  TanagramPosition* GetElement(size_t i) const {
    return i < elements.size() ? elements[i].get() : nullptr;
  }
  // Equal means the same base index, the same orientation under the shape's symmetry, and a
  // position within 1e-6.
  TanagramPosition* FindElement(const TanagramPosition& record) const;
  size_t GetElementCount() const { return elements.size(); }
  const std::string& GetImageName() const { return image.name; }
  virtual void Save(WriteLua& writer) const;
  virtual void Load(const LuaPlus::LuaObject& table);
  void UpdateBounds();
  void Clear();
  // Makes the record for each added element. The layout overrides it so its records are slots,
  // which is what GetSlot's cast relies on.
  virtual std::unique_ptr<TanagramPosition> NewElementRecord() const {
    return std::make_unique<TanagramPosition>();
  }
  bool SetPicture(const std::string& name);

  // Takes a step index, not degrees, and wraps it into 0..GetStepCount()-1.
  void SetRotation(int32_t r);
  void RotateNext() { SetRotation(rotation + 1); }
  int32_t GetStepCount() const;
  // Does nothing while no picture is loaded.
  void MoveSpriteOffset(const Vec2& delta) {
    if (image.HasImage()) SpriteOffset = SpriteOffset + delta;
  }
  // Element positions from the centre, the offsets and the set's angle.
  void PlaceElements();
  const Vec2& GetCentre() const { return centre; }

  // Owned records. Each offset is measured from centre, and each position is derived by
  // PlaceElements or set on load.
  std::vector<std::unique_ptr<TanagramPosition>> elements;
  TanagramGrid* grid = nullptr;
  int32_t rotation = 0;
  ui::UISprite image;
  int32_t colorIndex = 0;
  bool selected = false;
  Vec2 centre{0.0f, 0.0f};
  // The picture's offset from centre. It turns with the set in the base Draw and HitTest but not
  // in the layout's Draw.
  Vec2 SpriteOffset{0.0f, 0.0f};
  // When set, UpdateBounds shifts SpriteOffset so the picture stays put as the box moves; the
  // layout sets it.
  bool keepPicture = false;

 protected:
  void DrawShapes(int32_t tint, const Vec2& shift);
};

class TanagramPiece : public TanagramElementSet {
 public:
  TanagramPiece(HOMRoom* room, TanagramGrid* grid);
  std::string GetTypeName() const override { return "tangrampiece"; }
  void Save(WriteLua& writer) const override;
  void Load(const LuaPlus::LuaObject& table) override;

  bool linked = false;
};

class TanagramLayout : public TanagramElementSet {
 public:
  TanagramLayout(HOMRoom* room, TanagramGrid* grid);
  std::string GetTypeName() const override { return "tangramlayout"; }
  void GetInfoText(const Vec2& screenPos, float lineScale, bool verbose) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  TanagramPosition* AddElement(const TanagramPosition& record) override;
  std::unique_ptr<TanagramPosition> NewElementRecord() const override {
    return std::make_unique<TanagramLayoutSlot>();
  }
  void SetShowGrid(bool on) { showGrid = on; }

  bool TryLink(TanagramPiece* piece);
  void Detach(TanagramPiece* piece);
  bool IsComplete() const;
  void DrawOverlaps();
  // Returns nullptr when out of range. The cast holds for records made by the layout's
  // NewElementRecord.
  TanagramLayoutSlot* GetSlot(size_t i) const {
    return static_cast<TanagramLayoutSlot*>(GetElement(i));
  }

  // When on, Draw paints the grid's places beneath the layout.
  bool showGrid = false;
};

}  // namespace hom
