/*
 * Fills the "story_summary" popup from StorySummaryData records and adds it to the popup container
 * when it is first needed. SetupPanel caches the title, image and text widgets of the panel.
 * Prepare fills them from the story name set by SetStory. ShowStorySummary checks that a record
 * exists, installs the popup once, sets the name and asks the container to show it. Text entries
 * go into a list widget row by row; a plain text widget gets only the first entry.
 */
#include "hom/room/hom_story_summary.h"

#include <memory>

#include "core/log.h"
#include "hom/data/hom_data_misc.h"
#include "ui/ui_list.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// This is the widget type number that Fill compares with GetType() to tell a list widget from a
// plain one.
constexpr int32_t kListWidgetType = 16;

}  // namespace

void HOMStorySummaryPopup::SetupPanel(ui::UIWidget* p) {
  if (!p) return;
  title = p->FindByName("title");
  image = p->FindByName("image");
  text = p->FindByName("text");
}

bool HOMStorySummaryPopup::Prepare(bool /*a*/, bool /*b*/) {
  return Fill(story_, nullptr);
}

bool HOMStorySummaryPopup::Fill(const std::string& name, const StorySummaryInfo* record) {
  // A record handed in is used as it is; only a null record is looked up by name.
  if (!record) record = StorySummaryData::Instance().Find(name);
  if (!record) {
    VLOG(MSG_ERROR, "Could not open story summary '" << name << "', no data!!");
    return false;
  }
  // summary_ keeps the last record filled, for GetSummary.
  summary_ = record;
  if (title) title->SetText(record->Title);
  if (image) image->SetStateImage(0, record->Image);
  // Without a text widget the fill ends here, and no warning about missing text is logged.
  if (!text) return true;
  if (record->Texts.empty()) {
    VLOG(MSG_BADDATA, "Warning!! Story summary '" << record->Name
                                                   << "' does not contain any text!!");
  }
  if (text->GetType() == kListWidgetType) {
    auto* list = static_cast<ui::UIListWidget*>(text);
    // The old rows are cleared, so a previous summary's entries do not stay.
    list->ClearRows();
    // Rows go in at their index so that the list keeps the file's order.
    for (size_t i = 0; i < record->Texts.size(); ++i) {
      list->AddRow(record->Texts[i], static_cast<int32_t>(i));
    }
    return true;
  }
  // A plain widget can show only one entry, so the others are dropped with a warning.
  if (record->Texts.size() > 1) {
    VLOG(MSG_WARNING, "Warning!! Story summary's text widget is not a list!! Only displaying "
                      "first text entry...");
  }
  // Without an entry the widget is emptied rather than left with an older summary's text.
  text->SetText(record->Texts.empty() ? std::string() : record->Texts.front());
  return true;
}

void InstallStorySummaryPopup() {
  HOMPopupContainer& container = HOMPopupContainer::Instance();
  // The name check keeps repeated calls from adding a second popup.
  if (container.Find("story_summary")) return;
  std::unique_ptr<HOMUIPopup> popup = std::make_unique<HOMStorySummaryPopup>();
  container.Add(popup);
}

bool ShowStorySummary(const std::string& storyName) {
  // Without a record the popup is neither installed nor shown.
  if (!StorySummaryData::Instance().Find(storyName)) return false;
  InstallStorySummaryPopup();
  HOMPopupContainer& container = HOMPopupContainer::Instance();
  // The cast is null if another popup type holds that name; then the container still shows it,
  // without a story set.
  auto* popup = dynamic_cast<HOMStorySummaryPopup*>(container.Find("story_summary"));
  if (popup) popup->SetStory(storyName);
  container.Show("story_summary", false, false);
  return true;
}

}  // namespace hom
