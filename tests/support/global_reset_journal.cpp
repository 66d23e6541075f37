// The globals of the help popup, the touch scroll and the journal.
#include "hom/core/hom_profile_data.h"
#include "hom/story/hom_help_popup.h"
#include "hom/story/hom_journal.h"
#include "hom/story/hom_journal_popup.h"
#include "hom/story/hom_touch_scroll.h"
#include "support/global_reset.h"

namespace testing_support {

// Restores the journal switch and the entry listener list to their saved values, and resets the
// help popup, touch scroll, journal popup and journal layouts after each test.
void RegisterJournalGlobals() {
  RegisterGlobal(
      "journal switch", [] { return hom::JournalEnabled; },
      [](bool value) { hom::JournalEnabled = value; });
  // The listener vector is copied whole on save and assigned back through the reference the getter
  // returns, so any listener a test appended is dropped.
  RegisterGlobal(
      "journal entry listeners", [] { return hom::GetJournalEntryListeners(); },
      [](const std::vector<hom::JournalEntryListener>& listeners) {
        hom::GetJournalEntryListeners() = listeners;
      });
  RegisterReset("help popup", [] { hom::ResetHelpPopup(); });
  RegisterReset("touch scroll", [] { hom::ResetTouchScroll(); });
  RegisterReset("journal popup", [] { hom::ResetJournalPopup(); });
  RegisterReset("journal layouts", [] { hom::HOMJournalLayouts::ResetInstance(); });
}

}  // namespace testing_support
