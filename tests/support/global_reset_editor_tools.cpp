// The globals of the layout and video editors and of the asset list.
#include "cutscene/vid_editor.h"
#include "hom/room/hom_asset_list.h"
#include "hom/room/hom_layout_editor.h"
#include "support/global_reset.h"

namespace testing_support {

// Saves and restores the layout preview image, the asset check switch and one last image per video
// editor kind by assigning through the references their accessors return, and empties the asset
// list between tests.
void RegisterEditorToolGlobals() {
  RegisterGlobal(
      "layout editor preview image", [] { return hom::LayoutPreviewImage(); },
      [](const std::string& saved) { hom::LayoutPreviewImage() = saved; });
  RegisterGlobal(
      "asset check switch", [] { return hom::AssetCheckSwitch(); },
      [](bool saved) { hom::AssetCheckSwitch() = saved; });
  RegisterReset("asset list", [] { hom::HOMAssetList::Instance().Clear(); });
  // Each lambda captures its kind, so reading and restoring reach the same slot; the kinds are
  // string literals, which live for the whole program.
  for (const char* kind : {"sprite", "biped", "p2d", "softbody"}) {
    RegisterGlobal(
        std::string("video editor last image ") + kind,
        [kind] { return cutscene::VidLastImage(kind); },
        [kind](const std::string& saved) { cutscene::VidLastImage(kind) = saved; });
  }
}

}  // namespace testing_support
