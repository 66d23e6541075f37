// A one-cell roller, like a slot-machine reel: shows one picture of a list and, told to
// show another, rolls vertically through the ones between, faster the more steps remain.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "ui/ui_widget.h"

namespace ui {

class UIRollerWidget : public UIWidget {
 public:
  struct Entry {
    std::string imageName;
    UISprite sprite;
  };

  UIRollerWidget(UIWidget* parentWidget, const std::string& widgetName);

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool PaintsAt(const Vec2& point) override;
  UIWidget* Clone() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  // Appends a picture; loaded over the whole image, not additive.
  void AddEntry(const std::string& imageName);
  // Rolls to the index (clamped), or jumps there at once when immediate.
  void SetCurrent(int32_t index, bool immediate);

  // Steps from current to target; direction 0 picks the shorter way (and reports it).
  int32_t StepsTo(int32_t target, int32_t dir, int32_t* chosenDir = nullptr) const;
  bool IsRolling() const { return current >= 0 && target >= 0; }
  int32_t EntryCount() const { return static_cast<int32_t>(entries.size()); }

  std::vector<std::unique_ptr<Entry>> entries;
  int32_t current = -1;
  int32_t target = -1;
  int32_t Dir = 1;
  int32_t direction = 0;
  math::Counter stepTimer{1.0f, 1.0f};

 private:
  void ChooseDirection();
  void StopRoll();
  void DrawEntry(int32_t index, const Vec2& pos, bool clipped);
};

}  // namespace ui
