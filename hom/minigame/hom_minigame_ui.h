// A minigame's UI panel: the object around one top-level widget panel loaded from a ".ui"
// file, told by the minigame what happens and asked by the holder whether the minigame may go
// on; the generic panel with close and skip buttons and an active area; and the factory that
// makes panels by kind name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/math_vector.h"

namespace ui {
class UIWidget;
}

namespace hom {

class HOMItem;
class HOMMinigameBase;
class HOMMinigameHolder;
class HOMRoom;
struct MinigameListRecord;

class HOMMinigameUIBase {
 public:
  HOMMinigameUIBase(HOMRoom* room, ui::UIWidget* panel) : room(room), panel(panel) {}
  virtual ~HOMMinigameUIBase() = default;
  HOMMinigameUIBase(const HOMMinigameUIBase&) = delete;
  HOMMinigameUIBase& operator=(const HOMMinigameUIBase&) = delete;

  // Finds the kind's widgets in the panel; the factory calls it right after creation.
  virtual void Load() = 0;
  virtual void Open() = 0;
  // Gives every child panel back to the UI manager.
  virtual void Close();
  virtual void Update(float dt);
  virtual void Draw();
  virtual void DrawTopLayer() {}
  virtual bool ShowsItemList() { return false; }
  virtual bool ShowsMessages() { return false; }
  // Rebuilds the shown item list.
  virtual void RefreshItems() {}
  virtual void OnComplete() {}
  virtual void OnSkipPressed() {}
  virtual void OnClosePressed() {}
  // The holder's entry when the player clicks the minigame's exit item.
  virtual void RequestClose() { OnClosePressed(); }
  virtual void SetItemList(MinigameListRecord** /*records*/, int32_t /*count*/, bool /*flag*/) {}
  // An entry the panel does not accept can be neither found nor hinted.
  virtual bool AcceptsEntry(const void* /*record*/) { return true; }
  // The screen position of the list cell showing the name; false when none shows it.
  virtual bool GetEntryPosition(const std::string&, Vec2&) { return false; }
  virtual void ShowMessage(const std::u16string& /*title*/, const std::u16string& /*text*/) {}
  virtual void SetButtonsLocked(bool) {}
  virtual void OnItemCorrect(HOMItem*) {}
  virtual void OnItemWrong(HOMItem*) {}
  virtual void OnItemClick(HOMItem*) {}
  virtual void OnItemHinted(const std::string& /*entryName*/) {}
  // While true the minigame's completion is not checked and no input reaches it.
  virtual bool IsAnimating() { return false; }
  virtual bool IsBusyAfterUpdate() { return IsAnimating(); }
  // While true the minigame's completion is not checked this frame.
  virtual bool IsBusy() { return false; }
  // While true the panel holds the minigame: the holder updates the panel and pauses it.
  virtual bool IsModal() { return false; }
  // The rectangle the minigame is played in, screen fractions.
  virtual void GetBounds(Vec2& min, Vec2& max) {
    min = boundsMin;
    max = boundsMax;
  }
  virtual bool GetRect(Vec2& topLeft, Vec2& bottomRight) {
    GetBounds(topLeft, bottomRight);
    return true;
  }
  std::string GetKindName() const { return kindName; }

  // Hands a child panel back to the UI manager's top-level panels, hidden and inactive; a
  // widget that is not a child panel is left alone.
  void RemoveChildPanel(ui::UIWidget* widget);

  HOMRoom* room;
  HOMMinigameBase* minigame = nullptr;
  HOMMinigameHolder* holder = nullptr;
  ui::UIWidget* panel;  // the UI manager's
  std::vector<ui::UIWidget*> childPanels;
  Vec2 boundsMin{0.0f, 0.0f};
  Vec2 boundsMax{1.0f, 1.0f};
  std::string kindName;
};

// Close and skip buttons and the active area that bounds the minigame. The buttons are hooked
// while the panel is open; the widgets may be gone by the time the object is deleted, so only
// Close unhooks them.
class HOMGenUI : public HOMMinigameUIBase {
 public:
  HOMGenUI(HOMRoom* room, ui::UIWidget* panel) : HOMMinigameUIBase(room, panel) {}

  void Load() override;
  void Open() override;
  void Close() override;
  void SetButtonsLocked(bool locked) override;

  // The buttons' release handlers.
  void OnCloseReleased(int32_t event, ui::UIWidget* widget);
  void OnSkipReleased(int32_t event, ui::UIWidget* widget);

  ui::UIWidget* closeButton = nullptr;
  ui::UIWidget* skipButton = nullptr;
  ui::UIWidget* minigamePanel = nullptr;
  ui::UIWidget* activeArea = nullptr;

 private:
  void UnhookButtons();
};

class HOMMinigameUIFactory {
 public:
  using Creator = HOMMinigameUIBase* (*)(HOMRoom* room, ui::UIWidget* panel);
  // Built with "default" and "ui_generic".
  static HOMMinigameUIFactory& Instance();
  HOMMinigameUIFactory();

  // Names match without regard to case; a present name is kept unless replace is set.
  void Add(const std::string& kind, Creator creator, bool replace);
  // None for an unknown or empty kind or a failed creator; loaded otherwise.
  HOMMinigameUIBase* Create(const std::string& kind, HOMRoom* room, ui::UIWidget* panel) const;
  size_t Count() const { return creators_.size(); }
  void Clear() { creators_.clear(); }
  // Back to the built-in kinds.
  void Reset() {
    Clear();
    RegisterBuiltIns();
  }

 private:
  void RegisterBuiltIns();

  std::map<uint32_t, Creator> creators_;
};

}  // namespace hom
