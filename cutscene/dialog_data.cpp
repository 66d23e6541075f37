/*
 * Reads the dialog data through shared sets that are created and loaded on first use.
 * DialogDataSet first takes the panel settings from a state of their own and then reads the scene
 * table through its state-data base. Each scene record reads only as many slots and options as the
 * settings allow. DialogAnimSet collects entries by character name into groups, with one default
 * entry and one entry per scene, and its getters fall back from the scene entry to the default
 * entry and then to fixed kind names.
 */
#include "cutscene/dialog_data.h"

#include <cstdio>
#include <utility>

#include "core/log.h"
#include "script/script_runtime.h"

namespace cutscene {

namespace {

// Function-local static slots hold the shared sets; Instance fills them lazily and ResetInstance
// empties them.
std::unique_ptr<DialogDataSet>& DialogDataSlot() {
  static std::unique_ptr<DialogDataSet> slot;
  return slot;
}

std::unique_ptr<DialogAnimSet>& DialogAnimSlot() {
  static std::unique_ptr<DialogAnimSet> slot;
  return slot;
}

// Builds keys such as "Slot1" or "OptionText3" from a base and a 1-based number; snprintf
// truncates anything longer than the 32-byte buffer.
std::string DialogKey(const char* base, int32_t number) {
  char key[32];
  std::snprintf(key, sizeof(key), "%s%i", base, static_cast<int>(number));
  return key;
}

// Scenes keep three slots and three options, so a count outside 1..3 is cut back into it.
int32_t ClampDialogCount(int32_t value, const char* key) {
  // e.g. 0 becomes 1, 5 becomes 3 and 2 stays 2; only a changed value is logged.
  int32_t cut = value < 1 ? 1 : (value > kDialogSlotCount ? kDialogSlotCount : value);
  if (cut != value) {
    VLOG(MSG_BADDATA, "Dialog data " << key << " " << value << " is outside 1.." << kDialogSlotCount
                                     << ", using " << cut);
  }
  return cut;
}

}  // namespace

// --- Panel settings and scenes ---------------------------------------------------------------

DialogDataSet& DialogDataSet::Instance() {
  std::unique_ptr<DialogDataSet>& slot = DialogDataSlot();
  if (!slot) {
    slot = std::make_unique<DialogDataSet>();
    // Loading inside the first Instance call means the files are read once, until ResetInstance.
    slot->Load();
  }
  return *slot;
}

void DialogDataSet::ResetInstance() {
  DialogDataSlot().reset();
}

DialogDataSet::DialogDataSet() {
  // Each set registers with the script data holder list for its lifetime and removes itself on
  // destruction.
  script::DataHolderList::Instance().Add(this);
}

DialogDataSet::~DialogDataSet() {
  script::DataHolderList::Instance().Remove(this);
}

void DialogDataSet::Load() {
  // The panel settings come first because ReadRecord uses SlotC and OptionC to decide how many
  // slots and options each scene reads.
  ReadPanelSettings(kDataFile);
  ReadScenes(kSceneFile);
}

void DialogDataSet::ReadPanelSettings(const std::string& path) {
  LuaPlus::LuaState* state = script::CreateState(false);
  // A failed load destroys any state that was made and returns, so the earlier settings stay.
  if (!state || !script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load dialog data " << path << "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return;
  }
  ReadPanelSettings(state);
  LuaPlus::LuaState::Destroy(state);
}

void DialogDataSet::ReadPanelSettings(LuaPlus::LuaState* state) {
  if (!state) return;
  LuaPlus::LuaObject table = script::GetGlobal(state, kDataTable);
  // Without the table every setting keeps its current value.
  if (!table.IsTable()) return;
  Panel = script::ReadString(table, "Panel", "");
  TextBubble = script::ReadString(table, "TextBubble", "");
  OptionBubble = script::ReadString(table, "OptionBubble", "");
  UIAnimation = script::ReadString(table, "UIAnimation", "");
  OptionType = script::ReadString(table, "OptionType", "widget");
  OptionWidget = script::ReadString(table, "OptionWidget", "");
  // The counts are clamped to 1..3 before the slot loop, so Slots[i] stays within its three
  // entries.
  OptionC = ClampDialogCount(script::ReadInt(table, "OptionC", 1), "OptionC");
  SlotC = ClampDialogCount(script::ReadInt(table, "SlotC", 1), "SlotC");
  for (int32_t i = 0; i < SlotC; ++i) {
    // Slot keys are 1-based: Slots[0] comes from "Slot1".
    Slots[i] = script::ReadVec2(table, DialogKey("Slot", i + 1), Vec2(0.0f, 0.0f));
  }
  HideOptions = script::ReadBool(table, "HideOptions", false);
  DisableUIHide = script::ReadBool(table, "DisableUIHide", false);
  ClickAnywhere = script::ReadBool(table, "ClickAnywhere", false);
  ResizeBubble = script::ReadBool(table, "ResizeBubble", false);
}

void DialogDataSet::ReadScenes(const std::string& path) {
  // Old scenes are dropped before the load, so a failed load leaves the set empty.
  records_.Clear();
  StateHolder::Load(path);
  if (!HasState()) return;
  ReadTable(kSceneTable);
}

void DialogDataSet::ReadScenes(LuaPlus::LuaState* state) {
  // Any state held before is closed before the given one is adopted.
  CloseState();
  records_.Clear();
  state_ = state;
  if (!HasState()) return;
  ReadTable(kSceneTable);
}

void DialogDataSet::ReadRecord(const LuaPlus::LuaObject& entry) {
  std::string name = script::ReadString(entry, "Name", "");
  // Entries without a Name are skipped.
  if (name.empty()) return;
  auto scene = std::make_unique<DialogScene>();
  scene->Name = name;
  scene->TextBubble = script::ReadString(entry, "TextBubble", "");
  // Reading stops at kDialogSlotCount even when SlotC holds a larger value.
  const int32_t slots = SlotC < kDialogSlotCount ? SlotC : kDialogSlotCount;
  for (int32_t j = 0; j < slots; ++j) {
    scene->SlotName[j] = script::ReadString(entry, DialogKey("Slot", j + 1), "");
    // A slot without a character name keeps an empty animation and type and priority 0, and the
    // later slots are still read.
    if (scene->SlotName[j].empty()) continue;
    scene->Animation[j] = script::ReadString(entry, DialogKey("Animation", j + 1), "");
    scene->Type[j] = script::ReadString(entry, DialogKey("Type", j + 1), "character");
    scene->Priority[j] = script::ReadInt(entry, DialogKey("Priority", j + 1), 0);
  }
  const int32_t options = OptionC < kDialogOptionCount ? OptionC : kDialogOptionCount;
  for (int32_t j = 0; j < options; ++j) {
    std::string text = script::ReadString(entry, DialogKey("OptionText", j + 1), "");
    // Options stop at the first empty text: with OptionText1 and OptionText3 set, only option 1 is
    // read and OptionCount is 1.
    if (text.empty()) break;
    scene->OptionText[j] = std::move(text);
    scene->OptionAction[j] = script::ReadString(entry, DialogKey("OptionAction", j + 1), "");
    ++scene->OptionCount;
  }
  AddRecord(name, std::move(scene));
}

Vec2 DialogDataSet::GetSlotPosition(int32_t index) const {
  // The index is 0-based while the keys are 1-based; e.g. with SlotC 2, index 1 gives "Slot2" and
  // index 2 gives (0,0).
  if (index < 0 || index >= SlotC || index >= kDialogSlotCount) return Vec2(0.0f, 0.0f);
  return Slots[index];
}

// --- Stage animation kinds -------------------------------------------------------------------

DialogAnimSet& DialogAnimSet::Instance() {
  std::unique_ptr<DialogAnimSet>& slot = DialogAnimSlot();
  if (!slot) {
    slot = std::make_unique<DialogAnimSet>();
    // Only the animation file is read here, with no panel settings.
    slot->LoadFile(kAnimFile);
  }
  return *slot;
}

void DialogAnimSet::ResetInstance() {
  DialogAnimSlot().reset();
}

DialogAnimSet::DialogAnimSet() {
  script::DataHolderList::Instance().Add(this);
}

DialogAnimSet::~DialogAnimSet() {
  script::DataHolderList::Instance().Remove(this);
}

bool DialogAnimSet::LoadFile(const std::string& path) {
  return LoadTable(path, kAnimTable);
}

bool DialogAnimSet::LoadFromState(LuaPlus::LuaState* state) {
  CloseState();
  records_.Clear();
  state_ = state;
  if (!HasState()) return false;
  return ReadTable(kAnimTable);
}

void DialogAnimSet::ReadRecord(const LuaPlus::LuaObject& entry) {
  const std::string name = script::ReadString(entry, "Name", "");
  if (name.empty()) return;
  // Several entries may share one Name: the first creates the group and later ones add to it.
  DialogAnimGroup* group = records_.Find(name);
  if (!group) {
    auto made = std::make_unique<DialogAnimGroup>();
    made->name = name;
    group = made.get();
    // If AddRecord rejects the new group, this entry is not read.
    if (!AddRecord(name, std::move(made))) return;
  }
  const std::string sceneName = script::ReadString(entry, "Scene", "");
  auto anim = std::make_unique<DialogAnimEntry>();
  anim->Enter = script::ReadString(entry, "Enter", "");
  anim->Leave = script::ReadString(entry, "Leave", "");
  anim->Slide = script::ReadString(entry, "Slide", "");
  if (!sceneName.empty()) {
    group->entries.Add(sceneName, std::move(anim));  // a scene read before keeps its entry
    return;
  }
  if (group->defaultEntry) return;  // the first default stays
  // The raw pointer is taken before ownership moves, so it stays valid wherever the entry ends up.
  group->defaultEntry = anim.get();
  // The default is normally also stored under the key "default", so a lookup for a scene named
  // "default" finds it.
  if (group->entries.Contains("default")) {
    // A scene called "default" holds that key; the group keeps its default itself.
    group->ownDefault = std::move(anim);
  } else {
    group->entries.Add("default", std::move(anim));
  }
}

const DialogAnimEntry* DialogAnimSet::FindEntry(const std::string& name,
                                                const std::string& sceneName) const {
  const DialogAnimGroup* group = Find(name);
  if (!group) return nullptr;
  // An empty scene name goes straight to the default, which may be null.
  if (sceneName.empty()) return group->defaultEntry;
  if (const DialogAnimEntry* entry = group->entries.Find(sceneName)) return entry;
  // An unknown scene falls back to the group's default entry.
  return group->defaultEntry;
}

std::string DialogAnimSet::GetEnter(const std::string& name, const std::string& sceneName) const {
  const DialogAnimEntry* entry = FindEntry(name, sceneName);
  // e.g. an entry whose Enter is empty yields "enter", just as a missing entry does.
  return entry && !entry->Enter.empty() ? entry->Enter : "enter";
}

std::string DialogAnimSet::GetLeave(const std::string& name, const std::string& sceneName) const {
  const DialogAnimEntry* entry = FindEntry(name, sceneName);
  return entry && !entry->Leave.empty() ? entry->Leave : "exit";
}

std::string DialogAnimSet::GetSlide(const std::string& name, const std::string& sceneName) const {
  const DialogAnimEntry* entry = FindEntry(name, sceneName);
  return entry && !entry->Slide.empty() ? entry->Slide : "slide";
}

}  // namespace cutscene
