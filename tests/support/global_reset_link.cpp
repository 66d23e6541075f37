// The link graphs' path-id counter.
#include "hom/puzzles/hom_link_graph.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterLinkGlobals() {
  RegisterGlobal(
      "link path ids", [] { return hom::HOMLinkGraphItem::NextPathId(); },
      [](uint32_t saved) { hom::HOMLinkGraphItem::NextPathId() = saved; });
}

}  // namespace testing_support
