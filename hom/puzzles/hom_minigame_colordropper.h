// The colour drop: sources give a colour (or another property) and targets must each end
// with their own. Values show as a tint or as an image; the held source as a named cursor or
// as an icon under the mouse. The targets' values are kept in the profile's minigame saves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/math_vector.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/puzzles/hom_minigame_dropbase.h"

namespace ui {
class UISprite;
}

namespace hom {

class HOMMinigameColorDropper : public HOMMinigameDropBase {
 public:
  explicit HOMMinigameColorDropper(HOMRoom* room);
  ~HOMMinigameColorDropper() override;

  void LoadParams() override;
  void OnItemCorrect(HOMItem* item, bool playSound) override;
  void OnItemWrong(HOMItem* item) override;
  bool FindDropItem(DropItemRecord* record) override;
  void ApplyValue(DropItemRecord* record, const std::string& value) override;
  void DrawHeld(DropItemRecord* held, const Vec2& offset, float scale) override;

  // The tint of a colour name (any letter case); white for a name the table lacks.
  static math::Vec4 ColorOf(const std::string& name);

  std::string iconSource;  // the item whose icon was last loaded
  std::unique_ptr<ui::UISprite> icon;
  bool colorOnly = false;
  bool useCursor = false;
  bool colorCorrectOnly = false;
  bool propertyAsImage = false;
};

// The saved record: {item name, current value} per drop record, an empty value for sources.
class ColorDropSaveData : public AbstractMinigameSave {
 public:
  // Each text takes one field of this size with its NUL.
  static constexpr uint32_t kFieldBytes = 250;

  using AbstractMinigameSave::AbstractMinigameSave;

  void RestoreMinigame(HOMMinigameBase* minigame) override { ApplyTo(minigame); }
  bool StoreMinigame(HOMMinigameBase* minigame) override { return CaptureFrom(minigame); }
  virtual bool ApplyTo(HOMMinigameBase* minigame);
  virtual bool CaptureFrom(HOMMinigameBase* minigame);

  static AbstractMinigameSave* Create(const std::string& type, MinigameSaveReader reader,
                                      MinigameSaveWriter writer);
  static bool Read(vfs::FileData& data, AbstractMinigameSave* record);
  static bool Write(util::AbstractFile& file, AbstractMinigameSave* record);

  std::vector<std::pair<std::string, std::string>> pairs;
};

// "colordrop" in the minigame type registry.
void RegisterDropMinigames();
// "colordrop" in the minigame save registry.
void RegisterColorDropSaveRecord();

}  // namespace hom
