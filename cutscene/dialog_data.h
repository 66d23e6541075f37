// The dialog data of "dialog/": the panel settings every dialog shares ("dialog_data.lua"),
// the dialog scenes ("dialog_scene.lua") and, per character and scene, the kinds of stage
// animation a character enters, leaves and slides with ("dialog_anim.lua").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "platform/luaplus/luaplus.h"
#include "script/state_data.h"

namespace cutscene {

// A scene has room for this many character slots and options; the counts of the panel
// settings never exceed them.
constexpr int32_t kDialogSlotCount = 3;
constexpr int32_t kDialogOptionCount = 3;

struct DialogScene {
  std::string Name;
  // Per slot; a slot with an empty character name is empty.
  std::string SlotName[kDialogSlotCount];
  std::string Animation[kDialogSlotCount];
  std::string Type[kDialogSlotCount];
  int32_t Priority[kDialogSlotCount] = {0, 0, 0};
  std::string TextBubble;
  std::string OptionText[kDialogOptionCount];
  std::string OptionAction[kDialogOptionCount];
  // How many options were read: the list ends at the first empty text.
  int32_t OptionCount = 0;
};

// The panel settings shared by every dialog.
struct DialogData {
  std::string Panel;
  std::string TextBubble;
  std::string OptionBubble;
  std::string UIAnimation;
  std::string OptionType;
  std::string OptionWidget;
  int32_t OptionC = 1;  // 1..3
  int32_t SlotC = 1;    // 1..3
  // Bottom centre of a character standing in slot 1..3, screen units.
  Vec2 Slots[kDialogSlotCount] = {Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f)};
  bool HideOptions = false;
  bool DisableUIHide = false;
  bool ClickAnywhere = false;
  bool ResizeBubble = false;
};

// The panel settings and the scenes, keyed by scene name (case ignored).
class DialogDataSet : public script::StateDataAbstract<DialogScene>, public DialogData {
 public:
  static constexpr const char* kDataFile = "dialog/dialog_data.lua";
  static constexpr const char* kSceneFile = "dialog/dialog_scene.lua";
  static constexpr const char* kDataTable = "DialogData";
  static constexpr const char* kSceneTable = "DialogScene";

  // Built and loaded on first use.
  static DialogDataSet& Instance();
  // Drops the shared set; the next Instance reads the files again (tests).
  static void ResetInstance();

  // A set with the default settings and no scenes; it reads nothing unless asked.
  DialogDataSet();
  ~DialogDataSet() override;

  // Reads the panel settings, then the scenes.
  void Load() override;
  // Runs the file in a state of its own and takes the settings from it; a file that does not
  // run leaves the settings as they were.
  void ReadPanelSettings(const std::string& path);
  // The settings of a state that has run a panel settings file.
  void ReadPanelSettings(LuaPlus::LuaState* state);
  // Empties the scene set and reads the file's scenes with the current counts.
  void ReadScenes(const std::string& path);
  // The same with a state that has run a scene file; the set takes the state.
  void ReadScenes(LuaPlus::LuaState* state);

  void ReadRecord(const LuaPlus::LuaObject& entry) override;

  // Slot index + 1 for 0 <= index < SlotC, else (0, 0).
  Vec2 GetSlotPosition(int32_t index) const;
};

struct DialogAnimEntry {
  std::string Enter;
  std::string Leave;
  std::string Slide;
};

// The entries of one character: a default one and one per scene (case ignored).
struct DialogAnimGroup {
  std::string name;
  DialogAnimEntry* defaultEntry = nullptr;  // held by entries or by ownDefault
  num::NamedSet<DialogAnimEntry*> entries;
  // The default when a scene named "default" took that key first.
  std::unique_ptr<DialogAnimEntry> ownDefault;
};

// The stage animation kinds per character, keyed by character name (case ignored).
class DialogAnimSet : public script::StateDataAbstract<DialogAnimGroup> {
 public:
  static constexpr const char* kAnimFile = "dialog/dialog_anim.lua";
  static constexpr const char* kAnimTable = "DialogAnim";

  // Built on first use, when it reads the file once.
  static DialogAnimSet& Instance();
  static void ResetInstance();

  DialogAnimSet();
  ~DialogAnimSet() override;

  // True when at least one character was read.
  bool LoadFile(const std::string& path);
  // The same with a state that has run an animation file; the set takes the state.
  bool LoadFromState(LuaPlus::LuaState* state);

  void ReadRecord(const LuaPlus::LuaObject& entry) override;

  // The kind names for (character, scene); an empty scene name asks for the default entry.
  // Without an entry, or with an empty text in it: "enter", "exit", "slide".
  std::string GetEnter(const std::string& name, const std::string& sceneName) const;
  std::string GetLeave(const std::string& name, const std::string& sceneName) const;
  std::string GetSlide(const std::string& name, const std::string& sceneName) const;

  // The entry the getters use; none when the character has no group or no fitting entry.
  const DialogAnimEntry* FindEntry(const std::string& name, const std::string& sceneName) const;
};

}  // namespace cutscene
