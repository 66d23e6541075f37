#include "ui/ui_movie_widget.h"

#include "core/log.h"
#include "graphics/avi_image.h"
#include "graphics/graphics.h"
#include "graphics/quad_builder.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget_clone.h"

namespace ui {

UIMovieWidget::UIMovieWidget(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeMovie;
}

UIMovieWidget::~UIMovieWidget() {
  DestroyMovie();
}

void UIMovieWidget::DestroyMovie() {
  if (!movie_) return;
  if (Graphics* g = Graphics::Instance()) g->DestroyAVI(movie_);
  movie_ = nullptr;
}

bool UIMovieWidget::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

bool UIMovieWidget::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  SetClip(script::ReadString(table, "Clip", std::string()));
  if (movie_) movie_->looping = script::ReadBool(table, "Looping", true);
  return true;
}

void UIMovieWidget::SetClip(const std::string& fileName) {
  if (movie_ && movie_->GetName() == fileName) {
    VLOG(MSG_WARNING, "Trying to re-set the file. Reset instead?");
    movie_->frameIndex = 0;
    return;
  }
  DestroyMovie();
  if (fileName.empty()) return;
  Graphics* g = Graphics::Instance();
  if (!g) return;
  movie_ = g->CreateAVI(fileName);
  // The device hands back a clip whose load failed (it logged why): only a loaded clip is
  // named. Kept, it would bind no texture and draw the widget's colour over its rectangle.
  if (movie_ && movie_->GetName() != fileName) DestroyMovie();
}

bool UIMovieWidget::Tick(float dt) {
  // A hidden clip keeps running, so it is where it should be when shown again.
  UIWidget::Tick(dt);
  if (movie_) movie_->Update();
  return true;
}

bool UIMovieWidget::Render(bool force) {
  if (!force) {
    if (!Visible) return false;
    if (manager && manager->GetDragWidget() == this) return false;
  }
  Graphics* g = Graphics::Instance();
  if (movie_ && g) {
    ScreenVertex quad[6];
    BuildQuad(position, size, uv1, uv2, color, quad);
    g->SetTexture(0, movie_);
    g->DrawArray(quad, 6, GPT_TRIANGLELIST);
  }
  for (size_t i = 0; i < Size(); ++i) At(i)->Render(false);
  return true;
}

void UIMovieWidget::OnRestore() {
  UIWidget::OnRestore();
}

UIWidget* UIMovieWidget::Clone() {
  auto* copy = new UIMovieWidget(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  return copy;
}

bool UIMovieWidget::SaveTypeKeys(WriteLua& writer) {
  if (movie_) {
    writer.WriteString("Clip", movie_->GetName());
    writer.WriteInt("Looping", movie_->looping ? 1 : 0);
  }
  return true;
}

}  // namespace ui
