/*
 * Copies a widget's base state into another widget for cloning. NextCloneName hands out "Clone_"
 * names from the shared counter. CopyWidgetBase copies fields, event chunks and delegates, and
 * rebuilds the skin instance and the sprite pictures from their names instead of pointing at the
 * source's.
 */
#include "ui/ui_widget_clone.h"

#include "ui/ui_skin.h"
#include "ui/ui_widget.h"

namespace ui {

std::string NextCloneName() {
  const int32_t n = GetCloneCounter();
  SetCloneCounter(n + 1);
  return "Clone_" + std::to_string(n);
}

void CopyWidgetBase(const UIWidget& from, UIWidget& to) {
  to.manager = from.manager;
  to.visualState = from.visualState;
  to.text.CopyFrom(from.text);
  // The copied text block must point back at the new widget, not at the source.
  to.text.owner = &to;
  to.typeId = from.typeId;
  to.tip = from.tip;
  to.typeName = from.typeName;
  to.hovered = from.hovered;
  to.Active = from.Active;
  to.CanDrag = from.CanDrag;
  to.position = from.position;
  to.size = from.size;
  to.uv1 = from.uv1;
  to.uv2 = from.uv2;
  to.rotation = from.rotation;
  to.color = from.color;
  to.entered = from.entered;
  to.left = from.left;
  to.BlockAll = from.BlockAll;
  to.text.underline = from.text.underline;
  to.Next = from.Next;
  // A multi-line source gives an editable copy even when its own editable flag is off.
  to.text.editable = from.text.editable || from.text.multiLine;
  to.text.multiLine = from.text.multiLine;
  to.text.maxInput = from.text.maxInput;
  to.IsPassword = from.IsPassword;
  to.text.password = from.IsPassword;
  to.UseMask = from.UseMask;
  for (int32_t i = 0; i < kEventCount; ++i) {
    to.eventChunks[i] = from.eventChunks[i];
    to.delegates[i] = from.delegates[i];
  }
  if (from.skinInstance) to.skinInstance = CreateSkinInstance(from.skinInstance->skinName);
  for (int32_t i = 0; i < UIWidget::kSpriteCount; ++i) {
    const UISprite& src = from.sprites[i];
    if (src.name.empty()) continue;
    UISprite& dst = to.sprites[i];
    dst.SetImage(src.name, src.uv1, src.uv2, src.additive);
    if (from.UseMask) dst.BuildHitMask();
  }
}

}  // namespace ui
