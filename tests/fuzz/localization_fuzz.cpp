// libFuzzer target: the localisation file reader and the %PARAM% filling of
// the texts it loads. A damaged file must stop with a log line, never read out of bounds.
#include "fuzz/fuzz_target.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/str_man.h"
#include "platform/kernel/kernel.h"

namespace localization_fuzz {

VANTOR_FUZZ_INIT(localization_fuzz)(int*, char***) {
  platform::SetDebugOutputSink([](const char*) {});
  return 0;
}

VANTOR_FUZZ_TARGET(localization_fuzz)(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  vfs::FileData file;
  file.ownsData = false;
  file.data = const_cast<uint8_t*>(data);
  file.size = static_cast<uint32_t>(size);
  lang::StrMan& table = lang::StrMan::Instance();
  table.LoadFromData(file, "localization/fuzz.bin");
  for (const auto& kv : table) {
    if (kv.second) {
      volatile size_t n = kv.second->text.size();
      (void)n;
    }
  }
  // Keys are UTF-8 of what the file held; fill markers of a few likely keys.
  lang::GetStringWithParams("k", {"%PARAM%", "x"});
  lang::GetStringWithParams("", {"1"});
  table.Clear();
  return 0;
}

}  // namespace localization_fuzz
