#include "ui/sound_output.h"

#include "core/log.h"

namespace ui {

namespace {

SoundOutput* g_soundOutput = nullptr;

}  // namespace

SoundOutput* SetSoundOutput(SoundOutput* output) {
  SoundOutput* previous = g_soundOutput;
  g_soundOutput = output;
  return previous;
}

SoundOutput* GetSoundOutput() {
  if (!g_soundOutput) VLOG(MSG_ERROR, "No sound output is registered");
  return g_soundOutput;
}

}  // namespace ui
