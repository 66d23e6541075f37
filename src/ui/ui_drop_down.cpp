/*
 * A drop-down list. When closed, the widget shows the selected option's text and a button. A click
 * on the button opens a list of text-block options below it, each one row as high as the widget.
 * While the list is open the widget holds the manager's capture and its hit area grows to cover
 * the list; choosing an option closes the list, selects it and fires the selection event. Options
 * are loaded from and saved to a Lua array of strings.
 */
#include "ui/ui_drop_down.h"

#include <cstdio>

#include "core/string_util.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_manager.h"
#include "ui/ui_text_block.h"
#include "ui/ui_widget_clone.h"

namespace ui {

namespace {

bool DropDownInRect(const Vec2& p, const Vec2& pos, const Vec2& sz) {
  // Points on the edges count as inside.
  return p.x >= pos.x && p.x <= pos.x + sz.x && p.y >= pos.y && p.y <= pos.y + sz.y;
}

// A Lua string body: quotes, backslashes and control characters escaped, so the text
// reads back as it was.
std::string DropDownEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      // Other control characters become three-digit decimal escapes, so a digit that follows in
      // the text is not read into the escape; a tab gives \009.
      std::snprintf(buf, sizeof(buf), "\\%03u", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

UIDropDown::UIDropDown(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeDropDown;
}

UIDropDown::~UIDropDown() {
  // A drop-down destroyed while open releases the capture, so the manager keeps no pointer to it.
  if (manager && manager->GetCaptureWidget() == this) manager->SetCaptureWidget(nullptr);
}

bool UIDropDown::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

void UIDropDown::AddOption(const std::string& utf8) {
  auto option = std::make_unique<UITextBlock>();
  option->textColor = text.textColor;
  option->SetFont(text.fontName);
  option->hJust = UITextBlock::kJustLeft;
  option->editable = false;
  option->owner = this;
  option->SetRect(position, size);
  option->SetText(util::Utf8ToWide(utf8));
  option->Relayout();
  // The first option added becomes the selection and the shown text.
  if (selected < 0) {
    selected = 0;
    SetTextW(option->displayText);
  }
  options.push_back(std::move(option));
}

void UIDropDown::Select(int32_t index, bool fire) {
  // An out-of-range index is stored but leaves the text as it is. The capture is released even
  // when the list is already closed.
  selected = index;
  if (index >= 0 && index < GetOptionCount()) {
    SetTextW(CoversCompletely ? std::u16string()
                              : options[static_cast<size_t>(index)]->displayText);
  }
  if (manager && manager->GetCaptureWidget() == this) manager->SetCaptureWidget(nullptr);
  if (fire) FireEvent(kEventSelected);
}

void UIDropDown::SetText(const std::string& utf8) {
  if (CoversCompletely) return;
  UIWidget::SetText(utf8);
}

void UIDropDown::SetTextW(const std::u16string& wide) {
  if (CoversCompletely) return;
  UIWidget::SetTextW(wide);
}

bool UIDropDown::IsClickable() {
  return sprites[kListSprite].HasImage();
}

bool UIDropDown::HitTest(const Vec2& point) {
  if (!open) return UIWidget::HitTest(point);
  // When open, the hit area is the widget's box plus one row per option; 3 options at a height of
  // 0.05 give an area 0.2 high.
  const Vec2 extent(size.x, size.y * static_cast<float>(GetOptionCount() + 1));
  return DropDownInRect(point, position, extent);
}

void UIDropDown::SetPos(const Vec2& relativePos) {
  // The button rectangle is absolute, so it is moved by the change in relative position before the
  // base call updates the widget.
  buttonPos += relativePos - GetRelativePos();
  UIWidget::SetPos(relativePos);
}

void UIDropDown::RefreshText() {
  UIWidget::RefreshText();
  // The options are laid out again after the shared text refresh.
  for (auto& option : options) option->Relayout();
}

void UIDropDown::ReloadFonts() {
  UIWidget::ReloadFonts();
  for (auto& option : options) {
    const std::string fontName = option->fontName;
    option->SetFont(fontName);
  }
}

bool UIDropDown::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  const LuaPlus::LuaObject list = script::GetField(table, "Options");
  if (list.IsTable()) {
    for (int i = 1; i <= list.GetLength(); ++i) {
      const LuaPlus::LuaObject entry = list.RawGetByIndex(i);
      // Only the string entries of the array part are taken, in order; other entries are skipped.
      if (entry.IsString()) AddOption(std::string(entry.GetString(), entry.GetStringLength()));
    }
  }
  CoversCompletely = script::ReadBool(table, "CoversCompletely", false);
  const std::string buttonImage = script::ReadString(table, "DropButton", std::string());
  const std::string listImage = script::ReadString(table, "DropBG", std::string());
  if (!buttonImage.empty()) {
    sprites[kButtonSprite].SetImage(buttonImage, uv1, uv2, false);
    sprites[kButtonSprite].Animate(0.0f);
  }
  if (sprites[kButtonSprite].HasImage()) {
    // The button is a square as tall as the widget, placed at its right end. Without a button
    // picture the whole widget acts as the button.
    buttonSize = Vec2(size.y, size.y);
    buttonPos = Vec2(position.x + size.x - size.y, position.y);
  } else {
    buttonPos = position;
    buttonSize = size;
  }
  if (!listImage.empty()) {
    sprites[kListSprite].SetImage(listImage, uv1, uv2, false);
    sprites[kListSprite].Animate(0.0f);
  }
  return true;
}

bool UIDropDown::Tick(float dt) {
  sprites[kButtonSprite].Animate(dt);
  sprites[kListSprite].Animate(dt);
  UIWidget::Tick(dt);
  return true;
}

bool UIDropDown::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  UISprite& button = sprites[kButtonSprite];
  if (button.HasImage()) {
    button.SetRect(buttonPos, buttonSize, rotation, color);
    button.Render();
  }
  if (open) {
    const float n = static_cast<float>(GetOptionCount());
    UISprite& back = sprites[kListSprite];
    if (back.HasImage()) {
      back.SetRect(Vec2(position.x, position.y + size.y), Vec2(size.x, n * size.y), rotation,
                   color);
      back.Render();
    }
    for (size_t i = 0; i < options.size(); ++i) {
      // Option i sits at row i + 1 below the top of the widget, indented by 5% of the width.
      const Vec2 at(position.x + 0.05f * size.x, position.y + static_cast<float>(i + 1) * size.y);
      options[i]->SetRect(at, size);
      options[i]->Render();
    }
  }
  return true;
}

bool UIDropDown::OnButtonHeld(const Vec2& point, int32_t /*button*/) {
  if (!Active || !Visible) return false;
  return HitTest(point);
}

bool UIDropDown::OnButtonUp(const Vec2& point, int32_t button) {
  if (!Active || !Visible || !HitTest(point)) return false;
  // A click on an option row closes the list and selects that option before the button is tested.
  if (open) {
    for (size_t i = 0; i < options.size(); ++i) {
      // Each option is tested over a box the size of the widget, placed at the option's textPos.
      if (DropDownInRect(point, options[i]->textPos, size)) {
        open = false;
        PlayClickSound();
        Select(static_cast<int32_t>(i), true);
        return true;
      }
    }
  }
  const bool onButton = DropDownInRect(point, buttonPos, buttonSize);
  const bool onCover = CoversCompletely &&
                       DropDownInRect(point, position, Vec2(size.x + buttonSize.x, buttonSize.y));
  if (onButton || onCover) {
    // Opening and closing the list are clicks, and sound as a button's click does.
    PlayClickSound();
    if (open) {
      open = false;
    } else {
      // Opening the list takes the capture and brings the widget to the front; Select and the
      // destructor release the capture.
      if (manager) {
        manager->SetCaptureWidget(this);
        manager->BringToFront(this);
      }
      open = true;
    }
    return true;
  }
  // A click inside the widget but not on an option or the button is passed to the children.
  for (size_t i = 0; i < Size(); ++i) {
    if (At(i)->OnButtonHeld(point, button)) return true;
  }
  return false;
}

void UIDropDown::PlayClickSound() {
  if (PlaySoundEvent && !DisableClickSound) PlayUISound("button_press", 1.0f);
}

UIWidget* UIDropDown::Clone() {
  auto* copy = new UIDropDown(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  copy->selected = selected;
  copy->open = open;
  copy->buttonPos = buttonPos;
  copy->buttonSize = buttonSize;
  // The options are rebuilt from their source text with the copy's own font settings. selected is
  // copied first, so AddOption only changes it when it is negative.
  for (const auto& option : options) copy->AddOption(util::WideToUtf8(option->sourceText));
  return copy;
}

bool UIDropDown::SaveTypeKeys(WriteLua& writer) {
  if (sprites[kButtonSprite].HasImage()) {
    writer.WriteString("DropButton", sprites[kButtonSprite].name);
  }
  if (sprites[kListSprite].HasImage()) writer.WriteString("DropBG", sprites[kListSprite].name);
  writer.WriteInt("CoversCompletely", CoversCompletely ? 1 : 0);
  writer.BeginTable("Options");
  // The options are written by hand as quoted Lua strings, one per line at the writer's indent.
  const std::string indent = writer.GetIndent();
  for (const auto& option : options) {
    writer.Printf("%s\"%s\",\n", indent.c_str(),
                  DropDownEscape(util::WideToUtf8(option->sourceText)).c_str());
  }
  writer.EndTable(true);
  return true;
}

}  // namespace ui
