// The framework's options object: the factory of every framework object a game may replace,
// the names, formats, colours and tuning numbers framework code asks for, and the switches
// that turn framework behaviours on or off. A game derives its own, makes exactly one
// before the application, and the framework reaches it through Instance().
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "hom/core/hom_console.h"

namespace hom {

class HOMRoom;
class HOMMinigameHolder;
class HOMSoundBank;
class HOMJournalPopup;
class HOMHelpPopup;
class HOMGoalTracker;
class HOMInventorySlot;
class HOMInventory;
class HOMMouseItem;
class HOMDialog;
class HOMTutorial;
class HOMGameState;
class HOMTouchScroll;
class ItemRecordView;
class HighlightItemView;
struct HOMInventoryEntry;

// a << 24 | r << 16 | g << 8 | b, each channel the float times 255 truncated to 8 bits.
uint32_t PackColorARGB(const math::Vec4& colour);

// The options object's numbered name without an options object: "%s%.3i_%.3i" with both
// indices, "%s%.3i" with i only, "%s_%.3i" with j only, the base with neither.
std::string FormatIndexedNameText(const std::string& base, int32_t i, int32_t j);

class HOMSysOpt : public HOMConsole {
 public:
  HOMSysOpt();
  virtual ~HOMSysOpt();
  HOMSysOpt(const HOMSysOpt&) = delete;
  HOMSysOpt& operator=(const HOMSysOpt&) = delete;

  // The one options object; none before it is made and after it is destroyed.
  static HOMSysOpt* Instance();

  // Icon names of item records (empty for none).
  std::string GetItemSmallIcon(const ItemRecordView* record);
  std::string GetEntrySmallIcon(const HOMInventoryEntry* entry);
  std::string GetInfoLargeIcon(const ItemRecordView* record);
  std::string GetNameLargeIcon(const std::string& name);

  // Init, RegisterTypes and Shutdown do the core's part here: the script-state cache and
  // the console commands. The framework's options object (hom/state) adds what the folders
  // above the core register and clean up.
  virtual void Init();
  // Called once the window exists: the sound map and bank, the cursors and the cursor kind.
  virtual void InitAudio();
  virtual void RegisterTypes();
  virtual void Shutdown();

  // Factories. Those of classes above this library report that nothing makes them and
  // answer none here; the framework's options object makes them.
  virtual HOMRoom* CreateRoom();
  virtual HOMMinigameHolder* CreateMinigameHolder(HOMRoom* parentRoom);
  virtual HOMSoundBank* CreateSoundBank(const std::string& soundMapFile);
  virtual HOMJournalPopup* CreateJournalPopup();
  virtual HOMHelpPopup* CreateHelpPopup();
  virtual HOMGoalTracker* CreateGoalTracker();
  virtual HOMInventorySlot* CreateInventorySlots(int32_t count);
  virtual HOMInventory* CreateInventory();
  virtual HOMMouseItem* CreateMouseItem();
  // The game's dialog overlay; none here: CreateRoomDialog (hom/room) makes the
  // framework's own then.
  virtual HOMDialog* CreateDialog(HOMRoom* room, const std::string& closeActions);
  virtual HOMTutorial* CreateTutorial(HOMGameState* state);
  virtual HOMTouchScroll* CreateTouchScroll();
  // A profile was added, selected or cleared: the current chapter and its flags go.
  virtual void ResetChapters();

  virtual std::string GetSmallIconName(const std::string& name);
  virtual std::string GetLargeIconName(const std::string& name);
  virtual std::string FormatIndexedName(const std::string& base, int32_t i, int32_t j);
  virtual std::string FormatCount(int32_t a, int32_t b, bool total);
  virtual std::string GetDefaultSubgameName();
  virtual bool UseItemManipulator();
  virtual bool UseLeftButton();
  virtual bool GetRotateIconNames(std::string* off, std::string* over, std::string* click);
  virtual std::string GetInvLeftArrowName();
  virtual std::string GetInvRightArrowName();
  virtual std::string GetInvSlotName();
  virtual std::string GetInvSlotQuantityName();
  virtual std::string GetInvSlotIconName();
  virtual std::string GetHOListName();
  virtual std::string GetHOLeaveName();
  virtual std::string GetHOList2Name();
  virtual std::string GetHOLeave2Name();
  virtual std::string GetHintButtonName();
  virtual std::string GetMinigameCloseName();
  virtual std::string GetMinigameSkipName();
  virtual std::string GetMinigamePanelName();
  virtual std::string GetActiveAreaName();
  virtual math::Vec4 GetNormalColor();
  virtual math::Vec4 GetDimColor();
  virtual math::Vec4 GetHighlightColor();
  // A finished item: inactive, no hint, sparkle or glow on hover (each change recorded),
  // its glow off.
  virtual void ResetItemHighlights(HighlightItemView* item);
  // Grey when dimmed, else white; alpha 1.
  virtual void TintItem(HighlightItemView* item, bool dimmed);
  virtual bool HeldItemSkipsRoomImage();
  virtual bool HeldItemUsesLargeIcon();
  virtual bool GetTransitionFlag();
  virtual bool ShowMinigameHintWidget();
  virtual int32_t GetHintPriorityPickup();
  virtual int32_t GetHintPriorityUseTarget();
  virtual int32_t GetHintPriorityOther();
  virtual bool ShowHeldItemRejectText();
  virtual float GetEndDelayTime();
  virtual float GetPieceTolerance();
  virtual float GetDifficultyFactor(int32_t difficulty);
  virtual std::string GetPickupActionName();
  virtual bool ShowHintPriorityInfo();
  virtual bool HasGoalsPage();
  virtual std::string GetItemInfoName(const ItemRecordView* record);
  virtual bool UseScriptStateCache();
  virtual bool UseRoomScale();
  virtual bool CorrectRoomScale();
  virtual bool DrawDialogOnTop();
  virtual std::string GetDialogStateAnimation();
  virtual bool AllowCombineItems();
  virtual bool AreMinigamesTimed();
  virtual std::string GetFoundItemTransition();
  virtual std::string GetFoundGlowEffect();
  virtual bool UseSpriteSetForItems();
  virtual bool CheckSpriteSetItemFlag();
  virtual bool UseGenericSounds();
  virtual bool CanHintUnownedItems();
  virtual bool UseTouchScroll();
  // Windows virtual-key codes.
  virtual int32_t GetLayoutEditorKey();
  virtual int32_t GetMinigameEditorKey();
  virtual int32_t GetMinigameEditorAltKey();
  virtual int32_t GetDebugViewKey();
  virtual int32_t GetDebugMenuKey(bool* ctrlRequired);
  virtual bool IsEditorEnabled();
  virtual bool IsDeveloperMode();
  virtual bool IsDebugMenuEnabled();
  virtual std::string GetSurveyFileName();
  virtual std::string GetSurveyTableName();
  virtual std::string GetSurveyFieldName();
  virtual std::string GetDefaultSurveyURL();
  // The first non-empty link of the survey file, else the default (read again next time).
  virtual std::string GetSurveyURL();
  virtual bool ReservedSwitch();

  const std::string& GetCachedSurveyURL() const { return m_surveyURL; }

  bool m_holdersAlwaysActive = false;
  bool m_slaveMinigames = false;
  bool m_halfRateHintParticles = false;

 protected:
  std::string m_surveyURL;
};

}  // namespace hom
