/*
 * Per panel name, keeps a base and a text widget with their home positions and sizes; Resize sets
 * new text, fits the text widget and grows both parts by how far it outgrew its home size along
 * one axis. Calls go Add, SetParts, then Resize, which does nothing until both parts are set.
 */
#include "ui/ui_auto_resize.h"

#include <algorithm>
#include <memory>

#include "core/log.h"
#include "core/string_util.h"
#include "ui/ui_widget.h"

namespace ui {

namespace {

// Home values are read now, so SetParts must run while the widgets sit at their home layout; a
// null widget gives a part that Resize treats as unset.
UIAutoResize::Part ResizeRecordPart(UIWidget* w) {
  UIAutoResize::Part part;
  part.widget = w;
  if (w) {
    part.homePos = w->GetRelativePos();
    part.homeSize = w->size;
  }
  return part;
}

}  // namespace

UIAutoResize::Set& UIAutoResize::Instance() {
  static Set records(true);
  return records;
}

bool UIAutoResize::Add(UIWidget* panel, int32_t mode) {
  if (!panel) return false;
  auto info = std::make_unique<UIResizeInfo>();
  info->mode = mode;
  info->panel = panel;
  return Instance().Add(panel->name, std::move(info));
}

void UIAutoResize::SetParts(UIWidget* panel, UIWidget* baseWidget, UIWidget* textWidget) {
  if (!panel) return;
  UIResizeInfo* info = Instance().Find(panel->name);
  if (!info) return;
  info->base = ResizeRecordPart(baseWidget);
  info->text = ResizeRecordPart(textWidget);
  if (baseWidget && baseWidget->GetSkinElementName().empty()) {
    VLOG(MSG_COMMENT, "Base for panel " << panel->name
                                        << " isn't using a UISkin; autoresize may not look "
                                           "good without a UISkin...");
  }
}

void UIAutoResize::Resize(UIWidget* panel, const std::string& utf8Text) {
  if (!panel) return;
  UIResizeInfo* info = Instance().Find(panel->name);
  if (!info || !info->base.widget || !info->text.widget) return;
  UIWidget* textWidget = info->text.widget;
  const bool horizontal = info->mode == kRight || info->mode == kLeft;
  textWidget->SetTextW(util::Utf8ToWide(utf8Text));
  textWidget->FitToText(!horizontal);
  // Example, mode kUp: text home 100x20 fitted to 100x48 gives d (0, 28), so base and text move up
  // 28 and grow 28, keeping their bottom edge; fitting to 10 high clamps d to zero.
  const Vec2 grown = textWidget->size - info->text.homeSize;
  const Vec2 d =
      horizontal ? Vec2(std::max(grown.x, 0.0f), 0.0f) : Vec2(0.0f, std::max(grown.y, 0.0f));
  Vec2 offset(0.0f, 0.0f);
  if (info->mode == kUp) offset = Vec2(0.0f, -d.y);
  if (info->mode == kLeft) offset = Vec2(-d.x, 0.0f);
  info->base.widget->SetPos(info->base.homePos + offset);
  info->base.widget->SetSize(info->base.homeSize + d);
  textWidget->SetPos(info->text.homePos + offset);
  textWidget->SetSize(info->text.homeSize + d);
  // Further parts only shift by d from their home, without the up or left offset.
  for (const Part& part : info->further) {
    if (part.widget) part.widget->SetPos(part.homePos + d);
  }
}

}  // namespace ui
