/*
 * Holds the single options object in a function-local slot that the constructor fills and the
 * destructor empties. It also gives the base answer to every option: fixed names, colours, numbers
 * and switches; factories that make only a sound bank and an inventory; icon names built from
 * record names; numbered and counted texts; and a survey link read from a script file. The
 * start-up and shut-down hooks forward to the console's Install and Uninstall and, when the cache
 * switch is on, to the script state cache. Two free helpers pack colours and format numbered names
 * without an instance.
 */
#include "hom/core/hom_sys_opt.h"

#include <algorithm>
#include <cstdio>

#include "shell/game_app.h"
#include "app/window_cursor.h"
#include "core/game_rms.h"
#include "core/hook.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_records.h"
#include "hom/core/hom_sound_bank.h"
#include "hom/core/hom_sound_event_manager.h"
#include "script/script_runtime.h"
#include "script/state_cache.h"

namespace hom {

namespace {

HOMSysOpt*& SysOptSlot() {
  static HOMSysOpt* instance = nullptr;
  return instance;
}

// Scales a 0..1 channel to 0..255 by truncation, then keeps the low 8 bits, so 0.5 gives 127 and
// 1.0 gives 255. Out-of-range values wrap rather than clamp: 1.5 becomes 382 and then 126.
uint32_t SysOptChannel(float value) {
  return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu;
}

// False whenever g_app is null, so the editor and developer switches are off without an
// application.
bool SysOptCheatMode() {
  return g_app && g_app->IsCheatProfile();
}

}  // namespace

// Alpha goes to the top byte, then red, green and blue from x, y and z: the highlight colour
// (0.75, 0.75, 0, 1) packs to 0xFFBFBF00.
uint32_t PackColorARGB(const math::Vec4& colour) {
  return SysOptChannel(colour.w) << 24 | SysOptChannel(colour.x) << 16 |
         SysOptChannel(colour.y) << 8 | SysOptChannel(colour.z);
}

HOMSysOpt::HOMSysOpt() {
  SysOptSlot() = this;
}

// Clears the slot only if it still points here, so destroying an older object after a newer one
// took the slot leaves the newer one reachable.
HOMSysOpt::~HOMSysOpt() {
  if (SysOptSlot() == this) SysOptSlot() = nullptr;
}

HOMSysOpt* HOMSysOpt::Instance() {
  return SysOptSlot();
}

// A null record gives an empty name; otherwise the virtual small-icon rule is applied to the
// record's name, so a derived class that changes GetSmallIconName changes this result too.
std::string HOMSysOpt::GetItemSmallIcon(const ItemRecordView* record) {
  return record ? GetSmallIconName(record->GetName()) : std::string();
}

std::string HOMSysOpt::GetEntrySmallIcon(const HOMInventoryEntry* entry) {
  return entry ? GetItemSmallIcon(entry->record) : std::string();
}

void HOMSysOpt::ResetItemHighlights(HighlightItemView* item) {
  if (!item) return;
  item->SetActive(false);
  item->SetHintFlag(false);
  item->RecordState();
  item->SetSparkleFlag(false);
  item->RecordState();
  item->SetGlowOnHover(false);
  item->RecordState();
  item->StopGlow();
}

void HOMSysOpt::TintItem(HighlightItemView* item, bool dimmed) {
  if (!item) return;
  const float shade = dimmed ? 0.5f : 1.0f;
  item->SetColor(math::Vec4(shade, shade, shade, 1.0f));
}

std::string HOMSysOpt::GetInfoLargeIcon(const ItemRecordView* record) {
  return record ? GetLargeIconName(record->GetName()) : std::string();
}

std::string HOMSysOpt::GetNameLargeIcon(const std::string& name) {
  return GetLargeIconName(name);
}

// UseScriptStateCache answers false in this class, so the cache is enabled only when a derived
// class turns the switch on.
void HOMSysOpt::Init() {
  if (UseScriptStateCache()) script::StateCache::Instance().SetEnabled(true);
}

// The audio manager is set up before the cursors, and the window-cursor flag is set before the
// forced cursor update. Without a GameRMS, or with systemCursor zero, the window cursor is
// enabled; a non-zero systemCursor disables it.
void HOMSysOpt::InitAudio() {
  HOMAudioManager::Instance().Init(HOMSoundBank::kDefaultSoundMap, true);
  HOMCursorManager& cursors = HOMCursorManager::Instance();
  cursors.InitCursors();
  const GameRMS* rms = GameRMS::Instance();
  WindowCursor::Instance().enabled = !(rms && rms->GetRecord().systemCursor != 0);
  cursors.Update(true);
}

void HOMSysOpt::RegisterTypes() {
  Install();
}

// Undoes RegisterTypes first, then the cache part of Init; the cache clear is skipped unless the
// cache switch is on.
void HOMSysOpt::Shutdown() {
  Uninstall();
  if (UseScriptStateCache()) script::StateCache::Instance().ClearAll(true);
}

HOMRoom* HOMSysOpt::CreateRoom() {
  return nullptr;
}
HOMMinigameHolder* HOMSysOpt::CreateMinigameHolder(HOMRoom* /*parentRoom*/) {
  return nullptr;
}

// Returns a new bank that nothing here keeps, so the caller owns it; CreateInventory below works
// the same way.
HOMSoundBank* HOMSysOpt::CreateSoundBank(const std::string& soundMapFile) {
  return new HOMSoundBank(soundMapFile);
}

HOMJournalPopup* HOMSysOpt::CreateJournalPopup() {
  vantor::ReportNotConnected("HOMSysOpt::CreateJournalPopup");
  return nullptr;
}
HOMHelpPopup* HOMSysOpt::CreateHelpPopup() {
  vantor::ReportNotConnected("HOMSysOpt::CreateHelpPopup");
  return nullptr;
}
HOMGoalTracker* HOMSysOpt::CreateGoalTracker() {
  return nullptr;
}
HOMInventorySlot* HOMSysOpt::CreateInventorySlots(int32_t /*count*/) {
  return nullptr;
}
HOMInventory* HOMSysOpt::CreateInventory() {
  return new HOMInventory();
}
HOMMouseItem* HOMSysOpt::CreateMouseItem() {
  return nullptr;
}
HOMDialog* HOMSysOpt::CreateDialog(HOMRoom* /*room*/, const std::string& /*closeActions*/) {
  return nullptr;
}
HOMTutorial* HOMSysOpt::CreateTutorial(HOMGameState* /*state*/) {
  vantor::ReportNotConnected("HOMSysOpt::CreateTutorial");
  return nullptr;
}
HOMTouchScroll* HOMSysOpt::CreateTouchScroll() {
  vantor::ReportNotConnected("HOMSysOpt::CreateTouchScroll");
  return nullptr;
}
void HOMSysOpt::ResetChapters() {
  vantor::ReportNotConnected("HOMSysOpt::ResetChapters");
}

// The name "key" gives "icon_key_sm" here and "icon_key_lg" from GetLargeIconName; every icon
// getter above goes through these two virtuals.
std::string HOMSysOpt::GetSmallIconName(const std::string& name) {
  return "icon_" + name + "_sm";
}

std::string HOMSysOpt::GetLargeIconName(const std::string& name) {
  return "icon_" + name + "_lg";
}

// Forwards to the free function, so IndexedName gives the same text with or without an options
// object unless a derived class overrides this.
std::string HOMSysOpt::FormatIndexedName(const std::string& base, int32_t i, int32_t j) {
  return FormatIndexedNameText(base, i, j);
}

// A negative index counts as absent, and %.3i pads to at least three digits. With base "hint": i 2
// and j -1 give "hint002", i -1 and j 5 give "hint_005", and i 1 and j 12 give "hint001_012". An
// index of 1234 keeps all four digits.
std::string FormatIndexedNameText(const std::string& base, int32_t i, int32_t j) {
  char text[64];
  if (i < 0 && j < 0) return base;
  if (i < 0) {
    std::snprintf(text, sizeof text, "_%.3i", j);
  } else if (j < 0) {
    std::snprintf(text, sizeof text, "%.3i", i);
  } else {
    std::snprintf(text, sizeof text, "%.3i_%.3i", i, j);
  }
  return base + text;
}

std::string HOMSysOpt::FormatCount(int32_t a, int32_t b, bool total) {
  // Both values are clamped to 0..99 before printing, so a of 150 and b of 7 with total set give
  // "99/7", and the 16-byte buffer always holds the result.
  a = std::clamp(a, 0, 99);
  b = std::clamp(b, 0, 99);
  char text[16];
  if (total) {
    std::snprintf(text, sizeof text, "%i/%i", a, b);
  } else {
    std::snprintf(text, sizeof text, "%i", a);
  }
  return text;
}

std::string HOMSysOpt::GetDefaultSubgameName() {
  return "main";
}
bool HOMSysOpt::UseItemManipulator() {
  return false;
}
bool HOMSysOpt::UseLeftButton() {
  return true;
}

bool HOMSysOpt::GetRotateIconNames(std::string* off, std::string* over, std::string* click) {
  if (off) *off = "icon_rotate_off";
  if (over) *over = "icon_rotate_over";
  if (click) *click = "icon_rotate_click";
  return true;
}

std::string HOMSysOpt::GetInvLeftArrowName() {
  return "inv_left_arrow";
}
std::string HOMSysOpt::GetInvRightArrowName() {
  return "inv_right_arrow";
}
// A printf-style pattern with one %i left for the caller to fill; the two getters after it follow
// the same form.
std::string HOMSysOpt::GetInvSlotName() {
  return "inv_slot%i";
}
std::string HOMSysOpt::GetInvSlotQuantityName() {
  return "inv_slot%i_quantity";
}
std::string HOMSysOpt::GetInvSlotIconName() {
  return "inv_slot%i_icon";
}
std::string HOMSysOpt::GetHOListName() {
  return "ho_list";
}
std::string HOMSysOpt::GetHOLeaveName() {
  return "ho_leave";
}
std::string HOMSysOpt::GetHOList2Name() {
  return "ho_list2";
}
std::string HOMSysOpt::GetHOLeave2Name() {
  return "ho_leave2";
}
std::string HOMSysOpt::GetHintButtonName() {
  return "hintbtn";
}
std::string HOMSysOpt::GetMinigameCloseName() {
  return "minigame_close";
}
std::string HOMSysOpt::GetMinigameSkipName() {
  return "minigame_skip";
}
std::string HOMSysOpt::GetMinigamePanelName() {
  return "panel_minigame";
}
std::string HOMSysOpt::GetActiveAreaName() {
  return "active_area";
}
math::Vec4 HOMSysOpt::GetNormalColor() {
  return math::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
}
math::Vec4 HOMSysOpt::GetDimColor() {
  return math::Vec4(0.5f, 0.5f, 0.5f, 1.0f);
}
math::Vec4 HOMSysOpt::GetHighlightColor() {
  return math::Vec4(0.75f, 0.75f, 0.0f, 1.0f);
}
bool HOMSysOpt::HeldItemSkipsRoomImage() {
  return true;
}
bool HOMSysOpt::HeldItemUsesLargeIcon() {
  return true;
}
bool HOMSysOpt::GetTransitionFlag() {
  return false;
}
bool HOMSysOpt::ShowMinigameHintWidget() {
  return false;
}
int32_t HOMSysOpt::GetHintPriorityPickup() {
  return 3;
}
int32_t HOMSysOpt::GetHintPriorityUseTarget() {
  return 2;
}
int32_t HOMSysOpt::GetHintPriorityOther() {
  return 1;
}
bool HOMSysOpt::ShowHeldItemRejectText() {
  return true;
}
float HOMSysOpt::GetEndDelayTime() {
  return 2.0f;
}
float HOMSysOpt::GetPieceTolerance() {
  return 10.0f;
}

// Only levels 1 and 2 have their own factors; 0, 3, negatives and any other level get 0.5.
float HOMSysOpt::GetDifficultyFactor(int32_t difficulty) {
  switch (difficulty) {
    case 1:
      return 0.33f;
    case 2:
      return 0.25f;
    default:
      return 0.5f;
  }
}

std::string HOMSysOpt::GetPickupActionName() {
  return "HIDE_ITEM";
}
bool HOMSysOpt::ShowHintPriorityInfo() {
  return false;
}
bool HOMSysOpt::HasGoalsPage() {
  return false;
}

std::string HOMSysOpt::GetItemInfoName(const ItemRecordView* record) {
  return record ? record->GetName() : std::string();
}

bool HOMSysOpt::UseScriptStateCache() {
  return false;
}
bool HOMSysOpt::UseRoomScale() {
  return true;
}
bool HOMSysOpt::CorrectRoomScale() {
  return true;
}
bool HOMSysOpt::DrawDialogOnTop() {
  return false;
}
std::string HOMSysOpt::GetDialogStateAnimation() {
  return "";
}
bool HOMSysOpt::AllowCombineItems() {
  return false;
}
bool HOMSysOpt::AreMinigamesTimed() {
  return false;
}
std::string HOMSysOpt::GetFoundItemTransition() {
  return "found_item";
}
std::string HOMSysOpt::GetFoundGlowEffect() {
  return "colorize_y";
}
bool HOMSysOpt::UseSpriteSetForItems() {
  return true;
}
bool HOMSysOpt::CheckSpriteSetItemFlag() {
  return true;
}
bool HOMSysOpt::UseGenericSounds() {
  return true;
}
bool HOMSysOpt::CanHintUnownedItems() {
  return true;
}
bool HOMSysOpt::UseTouchScroll() {
  return false;
}
int32_t HOMSysOpt::GetLayoutEditorKey() {
  return 112;
}
int32_t HOMSysOpt::GetMinigameEditorKey() {
  return 112;
}
int32_t HOMSysOpt::GetMinigameEditorAltKey() {
  return 32;
}
int32_t HOMSysOpt::GetDebugViewKey() {
  return 68;
}

// ctrlRequired may be null; when given, it is always set to true, and the key is the same code
// that GetDebugViewKey returns.
int32_t HOMSysOpt::GetDebugMenuKey(bool* ctrlRequired) {
  if (ctrlRequired) *ctrlRequired = true;
  return 68;
}

// Editor mode and developer mode both follow the application's cheat profile, while
// IsDebugMenuEnabled stays false either way.
bool HOMSysOpt::IsEditorEnabled() {
  return SysOptCheatMode();
}
bool HOMSysOpt::IsDeveloperMode() {
  return SysOptCheatMode();
}
bool HOMSysOpt::IsDebugMenuEnabled() {
  return false;
}
std::string HOMSysOpt::GetSurveyFileName() {
  return "distro/survey.lua";
}
std::string HOMSysOpt::GetSurveyTableName() {
  return "SurveyURL";
}
std::string HOMSysOpt::GetSurveyFieldName() {
  return "URL";
}
std::string HOMSysOpt::GetDefaultSurveyURL() {
  return "https://quillet.example/survey";
}

// A cached non-empty link is returned without touching the script. Otherwise the file's state
// comes from the cache and entries 1 to the table's count are walked until one table entry has a
// non-empty field. The state is then released whether or not a link was found.
std::string HOMSysOpt::GetSurveyURL() {
  if (m_surveyURL.empty()) {
    script::StateCache& cache = script::StateCache::Instance();
    if (LuaPlus::LuaState* state = cache.Get(GetSurveyFileName())) {
      LuaPlus::LuaObject table = script::GetGlobal(state, GetSurveyTableName().c_str());
      if (table.IsTable()) {
        const std::string field = GetSurveyFieldName();
        const int count = table.GetTableCount();
        for (int i = 1; i <= count && m_surveyURL.empty(); ++i) {
          LuaPlus::LuaObject entry = table.RawGetByIndex(i);
          if (entry.IsTable()) m_surveyURL = script::ReadString(entry, field.c_str(), "");
        }
      }
      cache.Release(state);
    }
  }
  return m_surveyURL.empty() ? GetDefaultSurveyURL() : m_surveyURL;
}

bool HOMSysOpt::ReservedSwitch() {
  return false;
}

}  // namespace hom
