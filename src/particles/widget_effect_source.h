// Hands particle systems down to the interface layer, which sits below this one: particle
// widgets get systems loaded from their ".p2d" files through it.
#pragma once

namespace part2d {

// Installs the particle widget's source (ui::SetWidgetParticleSource).
void InstallWidgetParticleSource();

}  // namespace part2d
