// Where the engine's sounds go. The audio layer sits above the user interface, the window
// layer and the boot pages that make sounds: it implements this class and registers its one
// output when the program is loaded.
#pragma once

#include <cstdint>
#include <string>

#include "core/seam.h"

namespace ui {

class SoundOutput {
  VANTOR_SEAM(SoundOutput)

 public:
  virtual ~SoundOutput() = default;
  // Plays a named sample once at a volume of 0..1; the channel, 0 when nothing plays.
  virtual uint32_t PlaySample(const std::string& name, float volume) = 0;
  virtual void StopChannel(uint32_t channel) = 0;
  // The output's own per-frame work (streams, finished channels).
  virtual void Update(float dt) = 0;
};

}  // namespace ui
