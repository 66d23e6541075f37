// Copies the base part of a widget into a derived widget's clone, as UIWidget::Clone does
// for a plain widget, so derived classes can make a copy of their own type.
#pragma once

#include <string>

namespace ui {

class UIWidget;

// The "Clone_" name for the next clone (the counter grows by one).
std::string NextCloneName();
// The base fields of from go into to (not the name, parent or children).
void CopyWidgetBase(const UIWidget& from, UIWidget& to);

}  // namespace ui
