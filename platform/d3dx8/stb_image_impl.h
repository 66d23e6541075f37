// The stb_image declarations, with the decoders this library uses.
#pragma once

#include "stb_image.h"
