// The framework's save blocks use the engine's save-field readers and writers.
#pragma once

#include "core/save_io.h"

namespace hom {

using util::FitSaveText;
using util::kSaveTextBytes;
using util::ReadSaveBytes;
using util::ReadSaveF32;
using util::ReadSaveI32;
using util::ReadSaveText;
using util::ReadSaveU32;
using util::ReadSaveU8;
using util::SaveBytesLeft;
using util::SaveCountFits;
using util::WriteSaveF32;
using util::WriteSaveI32;
using util::WriteSaveText;
using util::WriteSaveU32;
using util::WriteSaveU8;

}  // namespace hom
