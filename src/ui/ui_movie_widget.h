// A widget that plays an AVI clip stretched over its rectangle instead of its state
// pictures.
#pragma once

#include <string>

#include "ui/ui_widget.h"

class AVI;

namespace ui {

class UIMovieWidget : public UIWidget {
 public:
  UIMovieWidget(UIWidget* parentWidget, const std::string& widgetName);
  // The clip goes back to the graphics device.
  ~UIMovieWidget() override;

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  void OnRestore() override;
  UIWidget* Clone() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  // The same file again only rewinds (with a warning); another one replaces the clip, and
  // an empty name leaves none.
  void SetClip(const std::string& fileName);
  AVI* GetMovie() const { return movie_; }

 private:
  void DestroyMovie();

  AVI* movie_ = nullptr;  // made and destroyed by the graphics device
};

}  // namespace ui
