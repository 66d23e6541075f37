/*
 * Emits the seam definition for ui::SoundOutput under its qualified name.
 */
#include "ui/sound_output.h"

VANTOR_SEAM_DEFINE(ui::SoundOutput, "ui::SoundOutput")
