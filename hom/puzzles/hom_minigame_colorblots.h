// The colour-blot minigame ("colorblot"): the painting ink blot. The player picks a paint pot
// and paints; ink falls only inside the layout volumes of the picked colour's type, and the
// game is won when enough of the volumes' grid is inked.
#pragma once

#include <cstdint>
#include <vector>

#include "hom/puzzles/hom_minigame_inkblot.h"
#include "ui/ui_sprite.h"

namespace hom {

struct ColorBlotPaint {
  HOMItem* item = nullptr;  // the room's
  const ItemListEntry* entry = nullptr;
  int32_t volumeType = 0;
};

class HOMMinigameColorBlots : public HOMMinigameInkBlot {
 public:
  explicit HOMMinigameColorBlots(HOMRoom* room);
  ~HOMMinigameColorBlots() override;

  void DrawTop(const Vec2& offset, float scale) override;
  void DrawItemAnim(const Vec2& offset, float scale) override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  void InitItems() override;
  bool AcceptPoint(const Vec2& position) override;

  // One visited item-list name.
  void VisitEntry(const std::string& name, const ItemListEntry* entry);

  std::vector<ColorBlotPaint*> palette;  // owned
  ColorBlotPaint* selected = nullptr;
  ui::UISprite cursorSprite;
  HOMItem* fromPicture = nullptr;
  HOMItem* toPicture = nullptr;
};

HOMMinigameBase* CreateColorBlotMinigame(HOMRoom* room);

}  // namespace hom
