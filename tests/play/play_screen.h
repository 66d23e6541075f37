// What a player can read on the screen: the widgets whose text is drawn, lies on the screen
// and is not hidden under an opaque picture drawn after it. The text checks of the play
// runner look only at these; a widget's text as set, shown or not, is a separate step.
#pragma once

#include <string>
#include <vector>

namespace ui {
class UIWidget;
}

namespace play {

struct PlayPicture;

// Why a widget's text cannot be read now; empty when it can. Shown: the widget and every
// widget above it are active and visible and its panel is drawn. On the screen: nine
// tenths of the text's rectangle lie inside the game area. Covered: at least half of the
// points of a grid over the text lie under opaque pixels of a picture drawn after it.
std::string WhyNotReadable(const ui::UIWidget* widget);

// Why the widget's text cannot be seen in a frame (the back buffer's picture); empty when
// it can: the rectangle of its text holds pixels of the text's colour, and that colour
// stands against the rectangle's background (its most frequent colour) with a contrast of
// at least kFrameTextContrast. A fade, a picture or an overlay drawn over the text, a text
// drawn transparent or in its background's colour, all fail it.
constexpr double kFrameTextContrast = 1.5;
std::string WhyNotInFrame(const ui::UIWidget* widget, const PlayPicture& frame);

// Every widget of that name in the user interface's panels (the tips panel included), in
// drawing order, shown or not.
std::vector<const ui::UIWidget*> WidgetsNamed(const std::string& name);

}  // namespace play
