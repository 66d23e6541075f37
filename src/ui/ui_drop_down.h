// A widget that shows its current choice as its text and, when its drop button is released
// on, opens a list of options below itself; releasing on an option selects it, makes it
// the widget's text and raises "selected". While open it is the manager's capture widget.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ui_text_block.h"
#include "ui/ui_widget.h"

namespace ui {

class UIDropDown : public UIWidget {
 public:
  static constexpr int32_t kButtonSprite = 5;
  static constexpr int32_t kListSprite = 6;

  UIDropDown(UIWidget* parentWidget, const std::string& widgetName);
  ~UIDropDown() override;

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnButtonUp(const Vec2& point, int32_t button) override;
  bool OnButtonHeld(const Vec2& point, int32_t button) override;
  bool HitTest(const Vec2& point) override;
  void SetPos(const Vec2& relativePos) override;
  bool IsClickable() override;
  void SetText(const std::string& utf8) override;
  void SetTextW(const std::u16string& wide) override;
  void RefreshText() override;
  UIWidget* Clone() override;
  void ReloadFonts() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  // The first option added becomes the selection and the widget's text.
  void AddOption(const std::string& utf8);
  // Any index is stored; one inside the options becomes the text. Ends the capture.
  void Select(int32_t index, bool fire);
  int32_t GetOptionCount() const { return static_cast<int32_t>(options.size()); }

  std::vector<std::unique_ptr<UITextBlock>> options;
  bool open = false;
  int32_t selected = -1;
  Vec2 buttonPos{0.0f, 0.0f};
  Vec2 buttonSize{0.0f, 0.0f};
  bool CoversCompletely = false;

 private:
  // "button_press", unless the widget's sounds are switched off.
  void PlayClickSound();
};

}  // namespace ui
