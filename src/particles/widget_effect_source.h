// The particle systems the interface layer below runs, as the application hands them down
// (ui::AppServices): particle widgets' systems loaded from their ".p2d" files, and running
// copies from the particle cache for the particle actions of timed widget actions.
#pragma once

#include <memory>
#include <string>

namespace ui {
class MoverParticles;
class UIWidgetParticles;
}  // namespace ui

namespace part2d {

// A new system loaded from the file, or null when it cannot be loaded (the loader reports
// why).
std::unique_ptr<ui::UIWidgetParticles> LoadWidgetParticles(const std::string& file);
// A running copy from the particle cache, given back when deleted; null when the file gives
// none.
std::unique_ptr<ui::MoverParticles> TakeMoverParticles(const std::string& file);

}  // namespace part2d
