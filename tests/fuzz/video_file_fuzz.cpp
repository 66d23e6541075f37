// Random bytes as a video file: run under a budget, read into a video, played past its end
// and back, queried, drawn without a device and written out again.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cutscene/video.h"
#include "cutscene/video_objects.h"
#include "graphics/debug_draw.h"
#include "lua_fuzz_budget.h"
#include "ui/font_manager.h"

namespace video_file_fuzz {

VANTOR_FUZZ_TARGET(video_file_fuzz)(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "cutscenes/fuzz.lua");
  if (!state) return 0;
  {
    cutscene::Video video;
    video.ReadFromState(state, "cutscenes/fuzz.lua");
    for (int i = 0; i < 4; ++i) video.Tick(0.4f);
    video.looping = false;
    video.Tick(40.0f);
    video.Render(Vec2(0.0f, 0.0f), 1.0f);
    video.RenderDebug(Vec2(0.0f, 0.0f), 1.0f);
    video.ComputeBounds();
    video.IsClickableAt(Vec2(0.5f, 0.5f));
    std::vector<cutscene::VideoObject*> under;
    video.GetObjectsAt(Vec2(0.5f, 0.5f), under);
    if (!video.Objects().Items().empty()) {
      cutscene::VideoObject* first = video.Objects().Items().front();
      first->SetKeyframe(3);
      first->RenderDebug(Vec2(0.0f, 0.0f), 1.0f);
      video.MoveObjectForward(first);
    }
    video.Rewind();
    video.RestoreSettings();
    video.Save("/dev/null");
    video.ReleaseResources();
    dd::DebugDraw::Instance().Clear();
    FontManager::Instance().ClearQueue();
  }
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace video_file_fuzz
