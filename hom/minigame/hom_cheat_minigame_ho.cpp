/*
 * Implements the developer copy of a hidden-object minigame. IsCheatKey gates the key press.
 * OpenCheatCopy finds or makes the "CHEAT_" record, prepares a hidden list panel, registers the
 * "cheat_ho" UI kind, clears the copy's save record, asks the running game to close and listens
 * for closed minigames. OnMinigameClosed then opens the copy in an overlay when the original has
 * closed, and resets everything once the copy itself closes. GetCheatCopyState is the state these
 * steps share, and it allows one copy at a time.
 */
#include "hom/minigame/hom_cheat_minigame_ho.h"

#include <cstddef>
#include <memory>

#include "core/log.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_ho_ui.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_room.h"
#include "ui/keyboard_device.h"
#include "ui/ui_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

constexpr const char* kCheatPanelName = "__cheat_ho_panel_";
constexpr uint32_t kCheatKeyCode = 65;  // A

void ProgrammerAssert() {
  VLOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
}

uint64_t CheatListenerKey() {
  // The address of the static state is a fixed value, so the listener is added and removed under
  // the same key.
  return reinterpret_cast<uint64_t>(&GetCheatCopyState());
}

// The list panel over the copy's own panel, whatever panel the factory hands in.
class HOMCheatHOListUI : public HOMMinigameHOListUI {
 public:
  // The factory's panel is ignored. The UI always uses the shared cheat panel, which OpenCheatCopy
  // creates before the factory is registered.
  HOMCheatHOListUI(HOMRoom* room, ui::UIWidget*)
      : HOMMinigameHOListUI(room, static_cast<ui::UIWidget*>(GetCheatCopyState().panel)) {}

  void Open() override {
    // The panel is shown and raised before the base class opens the list, and hidden only after
    // the base class has closed it.
    if (panel) {
      panel->SetVisible(true);
      ui::UIManager::Instance().BringToFront(panel);
    }
    HOMMinigameHOListUI::Open();
  }
  void Close() override {
    HOMMinigameHOListUI::Close();
    if (panel) panel->SetVisible(false);
  }
};

HOMMinigameUIBase* MakeCheatPanel(HOMRoom* room, ui::UIWidget* panel) {
  return new HOMCheatHOListUI(room, panel);
}

ui::UIWidget* MakeCheatPanelWidget() {
  ui::UIManager& manager = ui::UIManager::Instance();
  // A panel already made under this name is reused, so repeated cheats do not create duplicates.
  if (ui::UIWidget* found = manager.FindPanel(kCheatPanelName)) return found;
  ui::UIWidget* made = manager.CreatePanel(kCheatPanelName);
  if (!made) {
    ProgrammerAssert();
    return nullptr;
  }
  made->position = Vec2(0.0f, 0.0f);
  made->SetSize(Vec2(1.0f, 1.0f));
  HOMSysOpt* options = HOMSysOpt::Instance();
  // Without system options, the list falls back to the name "ho_list".
  const std::string listName = options ? options->GetHOListName() : std::string("ho_list");
  auto* list = new ui::UIListWidget(made, listName, 0, 9);
  // The list covers the panel from 0.1 to 0.9 along each axis.
  list->Init(listName, Vec2(0.1f, 0.1f), Vec2(0.8f, 0.8f));
  list->SetDataFont("SmallFont");
  list->SetDataColor(0xFFFFFFFFu, false);
  made->AddChild(list);
  // The panel stays hidden until HOMCheatHOListUI::Open shows it.
  made->SetVisible(false);
  return made;
}

void OnMinigameClosed(void* first, uint64_t, uintptr_t) {
  CheatCopyState& state = GetCheatCopyState();
  auto* closed = static_cast<HOMMinigameBase*>(first);
  // On the first close after OpenCheatCopy, the copy has not opened yet and cheatRecord is set.
  // The copy then opens over the closed game's room. On success the copy's minigame is remembered
  // and cheatRecord cleared. After that, closes of other minigames return at the next branch, and
  // the copy's own close falls through to the reset below.
  if (closed != state.cheatMinigame && state.cheatRecord) {
    HOMRoom* parent = closed && closed->holder ? closed->holder->parent : nullptr;
    auto* overlay = new HOMMinigameOverlay(parent, true);
    if (overlay->OpenMinigame(state.cheatRecord->Name, false)) {
      state.cheatMinigame = overlay->holder ? overlay->holder->minigame : nullptr;
      state.cheatRecord = nullptr;
      HOMPopupManager::Instance().AddOverlay(overlay, true, std::string(), std::string(),
                                             std::string());
      return;
    }
    // If the copy fails to open, the overlay is freed and the code falls through to the reset, so
    // the state clears and the listener is removed.
    delete overlay;
  } else if (closed != state.cheatMinigame) {
    return;
  }
  state.cheatMinigame = nullptr;
  state.cheatRecord = nullptr;
  HOMOpenMinigames::Instance().onClosed.RemoveListener(CheatListenerKey());
}

}  // namespace

bool& CheatCopySwitch() {
  static bool on = false;
  return on;
}

CheatCopyState& GetCheatCopyState() {
  static CheatCopyState state;
  return state;
}

bool IsCheatKey(const input::KeyRecord& key) {
  if (!CheatCopySwitch()) return false;
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!options || !options->IsDeveloperMode()) return false;
  return input::IsCtrlDown() && key.code == kCheatKeyCode;
}

const MinigameInfo* CheatCopyRecord(const std::string& name) {
  MinigameData& table = MinigameData::Instance();
  const std::string copyName = "CHEAT_" + name;
  // The copy is made once and reused from the table on later cheats.
  if (const MinigameInfo* found = table.Find(copyName)) return found;
  const MinigameInfo* original = table.Find(name);
  if (!original) return nullptr;
  auto copy = std::make_unique<MinigameInfo>(*original);
  copy->Name = copyName;
  copy->ItemC = 999;
  copy->UIType = "cheat_ho";
  const MinigameInfo* made = copy.get();
  // If the table refuses the copy, the unique_ptr frees it and the caller gets no record.
  return table.Insert(std::move(copy)) ? made : nullptr;
}

void OpenCheatCopy(HOMMinigameBase* minigame) {
  if (!minigame || !minigame->data) {
    ProgrammerAssert();
    return;
  }
  CheatCopyState& state = GetCheatCopyState();
  // A copy that is pending or open blocks a second one.
  if (state.cheatMinigame || state.cheatRecord) return;
  const MinigameInfo* record = CheatCopyRecord(minigame->data->Name);
  if (!record) return;
  if (!state.panel) state.panel = MakeCheatPanelWidget();
  HOMMinigameUIFactory::Instance().Add("cheat_ho", &MakeCheatPanel, false);
  // The copy's save record is cleared so that each copy starts from nothing.
  HOMMinigameSaveRegistry::Instance().ClearRecord(record->Type, record->Name, true);
  // The original closes through its own close handling, and the listener below opens the copy
  // afterwards.
  minigame->closeRequested = true;
  state.cheatRecord = record;
  // cheatRecord is set before the listener is added, so the close event already finds it.
  HOMOpenMinigames::Instance().onClosed.AddListener(CheatListenerKey(), &OnMinigameClosed, 0);
}

}  // namespace hom
