#include "hom/minigame/hom_minigame_ho_ui.h"

#include "core/string_util.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/minigame/hom_minigame.h"
#include "ui/ui_list.h"
#include "ui/ui_widget.h"

namespace hom {

HOMMinigameUIBase* CreateHOListPanel(HOMRoom* room, ui::UIWidget* panel) {
  return new HOMMinigameHOListUI(room, panel);
}

void HOMMinigameHOListUI::Load() {
  HOMGenUI::Load();
  list = nullptr;
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!panel) return;
  list = dynamic_cast<ui::UIListWidget*>(
      panel->FindList(options ? options->GetHOListName() : std::string("ho_list")));
}

void HOMMinigameHOListUI::Open() {
  HOMGenUI::Open();
  if (panel) panel->SetVisible(true);
}

void HOMMinigameHOListUI::Close() {
  HOMGenUI::Close();
  if (panel) panel->SetVisible(false);
}

void HOMMinigameHOListUI::SetItemList(MinigameListRecord** records, int32_t count, bool sort) {
  rowKeys.clear();
  if (!list || list->GetColumnCount() < 1) return;
  list->ClearRows();
  for (int32_t i = 0; i < count; ++i) {
    const MinigameListRecord* record = records[i];
    if (!record || record->done) continue;
    const int32_t row = list->AddRow(record->text, static_cast<int32_t>(rowKeys.size()));
    if (row < 0) continue;
    // Opaque white stands for the list's own text colour.
    const uint32_t colour = PackColorARGB(record->colour);
    if (colour != 0xFFFFFFFFu) list->SetCellTextColor(colour, row, 0, false);
    rowKeys.push_back(record->key);
  }
  if (sort) list->Sort(true);
}

bool HOMMinigameHOListUI::HasItem(const std::string& name) const {
  if (!list) return true;
  for (const std::string& key : rowKeys) {
    if (util::EqualsNoCase(key, name)) return true;
  }
  return false;
}

bool HOMMinigameHOListUI::GetEntryPosition(const std::string& name, Vec2& position) {
  if (!list || list->size.x <= 0.0f || list->size.y <= 0.0f) return false;
  float y = 0.0f;
  for (size_t row = 0; row < rowKeys.size(); ++row) {
    const float height = list->GetRowHeight(static_cast<int32_t>(row), false);
    if (util::EqualsNoCase(rowKeys[row], name)) {
      position = list->position + Vec2(list->size.x * 0.5f, y + height * 0.5f);
      return true;
    }
    y += height;
  }
  return false;
}

}  // namespace hom
