// Where the engine's sounds go. The audio layer sits above the user interface, the window
// layer and the boot pages that make sounds: it implements this class and registers its one
// output when the program is loaded. Asking for the output while none is registered logs an
// ERROR line and gives null.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Plays a named sample once at a volume of 0..1; the channel, 0 when nothing plays.
  virtual uint32_t PlaySample(const std::string& name, float volume) = 0;
  virtual void StopChannel(uint32_t channel) = 0;
  // The output's own per-frame work (streams, finished channels).
  virtual void Update(float dt) = 0;
};

// Registers the output (null: none); returns the previous one.
SoundOutput* SetSoundOutput(SoundOutput* output);
// The registered output; null, after one ERROR line per call, when none is.
SoundOutput* GetSoundOutput();

}  // namespace ui
