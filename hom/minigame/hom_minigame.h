// The common base of every minigame: its room, holder, record, layout, panel, item
// animation, end and round delays, editor, task queue, play rectangle and state flags, and
// the virtual operations through which the holder drives it and a family plugs in its rules.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "editor/editor_main.h"
#include "hom/core/hom_records.h"
#include "ui/debug_menu.h"

namespace input {
struct KeyRecord;
}

namespace hom {

class HOMItem;
class HOMLayout;
class HOMMinigameEndDelay;
class HOMMinigameHolder;
class HOMMinigameItemAnim;
class HOMMinigameUIBase;
class HOMRoom;
class ItemInfo;
class ItemListEntry;
class MinigameInfo;
struct ItemListInfo;

// One line of a minigame's list as its panel shows it.
struct MinigameListRecord {
  std::string text;
  std::string key;
  math::Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  bool done = false;
  bool extra = false;  // listed even when done (one-column lists)
  int32_t left = 0;
  int32_t wanted = 0;
  int32_t kind = 0;
  const void* record = nullptr;
};

// The family codes the constructors of the minigame families set.
enum HOMMinigameFamily : int32_t {
  kFamilyNone = 0,
  kFamilyHiddenObject = 1,
  kFamilyCloseup = 2,
  kFamilyCombination = 3,
  kFamilyCollection = 4,
  kFamilySwap = 5,
  kFamilyJigsaw = 6,
  kFamilyDrop = 7,
  kFamilySelection = 8,
  kFamilyTabletop = 9,
  kFamilySlider = 10,
  kFamilyLayer = 11,
  kFamilyWell = 12,
  kFamilyTangram = 13,
  kFamilyLinks = 14,
  kFamilyPuzzle = 15,
  kFamilyDrawing = 16,
  kFamilySequencer = 18,
};

// Answers of the click and hint operations.
enum HOMMinigameAnswer : int32_t {
  kClickNotTaken = 0,
  kClickTaken = 1,
  kClickSwallowed = 3,
  kHintNone = 0,
  kHintGiven = 2,
};

class HOMMinigameBase;

// A queued task of a minigame: only the first of the queue runs.
class HOMMinigameTask {
 public:
  explicit HOMMinigameTask(HOMMinigameBase* owner = nullptr) : minigame(owner) {}
  virtual ~HOMMinigameTask() = default;
  HOMMinigameTask(const HOMMinigameTask&) = delete;
  HOMMinigameTask& operator=(const HOMMinigameTask&) = delete;
  virtual void Start() { started = true; }
  virtual void Stop() {}
  virtual void Update(float) {}
  virtual void Draw(const Vec2&, float) {}
  virtual void DrawTop(const Vec2&, float) {}
  virtual bool IsBusy() { return false; }
  virtual bool IsItemBusy(HOMItem*) { return false; }
  HOMMinigameBase* minigame;  // the owner
  bool started = false;
  bool finished = false;
};

// The clicked room item, built on the stack for one call.
struct HOMMinigameClick {
  HOMItem* item = nullptr;
  Vec2 point{0.0f, 0.0f};
};

class HOMMinigameBase : public editor::GameBase, public SoundMinigameView {
 public:
  explicit HOMMinigameBase(HOMRoom* room);
  ~HOMMinigameBase() override;
  HOMMinigameBase(const HOMMinigameBase&) = delete;
  HOMMinigameBase& operator=(const HOMMinigameBase&) = delete;

  // What an editor asks of anything it edits: nothing to save or load here.
  bool Save(const std::string&) override { return true; }
  bool Load(const std::string&) override { return true; }
  bool Reset() override { return true; }
  const char* GetTypeName() const override { return "gamebase"; }

  // What the sound events read.
  bool HasData() const override { return data != nullptr; }
  const std::string& GetDataName() const override;
  const std::string& GetGameType() const override;
  bool DisablesGenericSound() const override;

  virtual int32_t PassesInputToRoom() { return 0; }
  virtual bool IsFullScreen() { return fullScreen; }
  virtual bool AllowsRoomInput() { return !IsEndDelayRunning(); }
  virtual bool CanSkip() { return !IsEndDelayRunning(); }
  virtual bool AcceptsClicks() { return true; }
  virtual std::string GetForcedUIType() { return std::string(); }
  virtual void LoadData(const MinigameInfo* record);
  // Sets itemList to the record's item list (none without one), warning when it is missing.
  void FindItemList(const MinigameInfo* record);
  virtual void LoadParams() {}
  virtual void Begin();
  virtual void End();
  virtual void Update(float dt);
  virtual void UpdatePaused() {}
  virtual bool IsWon() = 0;
  virtual bool IsAllFound() { return false; }
  virtual void SetupItems() = 0;
  virtual void AutoSolve() = 0;
  virtual void Skip();
  virtual void Draw(const Vec2& offset, float scale);
  virtual void DrawTop(const Vec2& offset, float scale);
  virtual void DrawOverlay(const Vec2& offset, float scale);
  virtual void DrawItemAnim(const Vec2& offset, float scale);
  virtual bool NextRound(int32_t round);
  virtual bool IsRoundInRange(int32_t from, int32_t to);
  virtual bool IsLastRound();
  virtual void Restart();
  virtual void OnSolved();
  virtual void MarkFinished();
  virtual bool RestoreSave(const MinigameInfo* record);
  virtual bool StoreSave(const MinigameInfo* record);
  virtual bool KeepItemInBounds(HOMItem* item);
  virtual bool GetItemAnimFlag() { return false; }
  virtual void StartWinSequence(bool onlyWhenNamed);
  virtual bool HitTest(const Vec2& point);
  virtual int32_t OnClick(const HOMMinigameClick&) { return kClickNotTaken; }
  virtual int32_t OnUseItem(const HOMMinigameClick&, const ItemInfo*) { return kClickNotTaken; }
  virtual int32_t OnHover(const HOMMinigameClick&, const ItemInfo*) { return kClickNotTaken; }
  virtual int32_t Hint(int32_t) { return kHintNone; }
  virtual int32_t GiveGlint(int32_t) { return 0; }
  virtual void OnClickRefused() {}
  virtual void RequestClose() {}
  // The press now down is not the board's (the second click of the double click that opened
  // it): a board that reads the held button itself waits for its release. The board's click
  // events never see that press.
  virtual void IgnoreHeldPress() {}
  virtual int32_t OnSecondaryClick(const HOMMinigameClick&) { return kClickNotTaken; }
  virtual void OnTaskDone() {}
  virtual void OnComplete();
  virtual void OnWinSequenceStart() {}
  virtual void OnItemCorrect(HOMItem* item, bool playSound);
  virtual void OnItemWrong(HOMItem* item);
  virtual void OnItemClick(HOMItem* item);
  virtual void OnResumed(HOMMinigameBase* closed);
  virtual void OnCovered(HOMMinigameBase*) {}
  virtual void OnRoundEnd(bool lastRound, bool won);
  virtual bool ContinueWith(const std::string&, const std::string&) { return false; }
  virtual bool OnKey(const input::KeyRecord&) { return false; }
  virtual void RunTriggerFailed(HOMItem* item);
  virtual bool CanClick(bool skipEndDelay);
  virtual bool IsBusy();
  virtual bool IsItemBusy(HOMItem* item, int32_t extra);
  virtual bool IsRoomExtension() { return false; }
  virtual bool PassesHintToState() { return false; }
  virtual bool IsTimed();
  virtual HOMMinigameUIBase* GetUI() { return ui; }
  virtual void ValidateData() {}
  virtual void OpenEditor(bool) {}
  virtual bool HasEditor() { return false; }
  virtual bool IsEditing() { return editor != nullptr; }
  virtual void OnEditorClosed() {}
  virtual void AddDeveloperMenu();
  virtual void RemoveDeveloperMenu();

  // Services for the families and the holder.
  void CheckFullScreen();
  void GetBounds(Vec2& topLeft, Vec2& bottomRight) const;
  void GetPlayBounds(Vec2& topLeft, Vec2& bottomRight);
  bool IsEndDelayRunning() const;
  bool IsEndDelayDone() const;
  bool SkipEndDelay(bool force);
  void SkipNow();
  float GetParam(const std::string& name, float def) const;
  std::string GetParamString(const std::string& name, const std::string& def) const;
  void LoadLayout(const std::string& name);
  void PlayItemEffect(const std::string& suffix, HOMItem* item, const Vec2& position);
  void SetItemAnim(const std::string& text);
  void StartEndDelay(bool onlyWhenNamed);
  void StartRoundDelay();
  // The queue owns the task.
  void QueueTask(HOMMinigameTask* task);
  void ClearTasks(bool stop);
  bool IsType(const std::string& type) const;
  bool FindInItemList(const std::string& name, const ItemListEntry** out) const;
  // Developer menu callbacks (the argument is the minigame).
  static void SkipFromMenu(uintptr_t minigame, uintptr_t);
  static std::string TimerText(const dd::DebugMenu::Item& item, uintptr_t minigame);

  HOMRoom* room;
  HOMLayout* layout = nullptr;      // owned
  HOMMinigameUIBase* ui = nullptr;  // the holder's
  HOMMinigameHolder* holder = nullptr;
  HOMMinigameItemAnim* itemAnim = nullptr;    // owned
  HOMMinigameEndDelay* endDelay = nullptr;    // owned
  HOMMinigameEndDelay* roundDelay = nullptr;  // owned
  editor::EditorMain* editor = nullptr;       // owned
  const MinigameInfo* data = nullptr;
  const ItemListInfo* itemList = nullptr;
  std::vector<std::unique_ptr<MinigameListRecord>> itemRecords;
  // The item-list panel's lines as SetupItems rebuilds them. StartItemList drops the old lines
  // and answers whether the panel shows a list (otherwise it only refreshes the panel);
  // AddItemListLine adds a line showing the item's name, keyed by its record (its name
  // without one); PublishItemList hands the lines to the panel.
  bool StartItemList();
  MinigameListRecord& AddItemListLine(HOMItem* item);
  void PublishItemList();
  int32_t familyCode = kFamilyNone;
  Vec2 drawOffset{0.0f, 0.0f};
  Vec2 playTopLeft{0.0f, 0.0f};
  Vec2 playBottomRight{0.0f, 0.0f};
  bool freshStart = true;
  bool skipPending = false;
  bool openEditorOnBegin = false;
  std::deque<HOMMinigameTask*> tasks;  // owned
  bool fullScreen = true;
  bool solved = false;
  bool won = false;
  bool closeRequested = false;
  // False for a search nothing in its room can open again (a level's own search, which its
  // game state opens and whose opener the level keeps out of the room): a panel's Leave would
  // strand the player in a level without it.
  bool leavable = true;
  bool invalid = false;
  bool skipped = false;
  bool drawingIntoImage = false;
  float elapsed = 0.0f;
};

}  // namespace hom
