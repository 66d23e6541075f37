// The "story_summary" popup: a story summary record's title, picture and text entries.
#pragma once

#include <string>

#include "hom/core/hom_popup.h"

namespace hom {

struct StorySummaryInfo;

class HOMStorySummaryPopup : public HOMUIPopup {
 public:
  std::string GetPanelName() override { return "story_summary"; }
  void SetupPanel(ui::UIWidget* panel) override;
  // Fills from the story named by SetStory.
  bool Prepare(bool a, bool b) override;
  // Without a record the record of the name; false when there is none.
  bool Fill(const std::string& name, const StorySummaryInfo* record);

  // The story the next showing presents.
  void SetStory(const std::string& name) { story_ = name; }
  const std::string& GetStory() const { return story_; }
  const StorySummaryInfo* GetSummary() const { return summary_; }

  ui::UIWidget* title = nullptr;
  ui::UIWidget* image = nullptr;
  ui::UIWidget* text = nullptr;

 private:
  const StorySummaryInfo* summary_ = nullptr;
  std::string story_;
};

// Adds the popup to the popup container once, and shows the summary of a story there.
void InstallStorySummaryPopup();
bool ShowStorySummary(const std::string& storyName);

}  // namespace hom
