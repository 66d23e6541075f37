// The globals of dialog data and the dialog player.
#include "cutscene/dialog_data.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterDialogGlobals() {
  RegisterReset("dialog data sets", [] {
    cutscene::DialogDataSet::ResetInstance();
    cutscene::DialogAnimSet::ResetInstance();
  });
}

}  // namespace testing_support
