// The base of a minigame's UI panel and the factory that makes panels by kind name. The
// framework's panel kinds are added by their own modules; until then no kind is registered
// and a record naming a panel kind plays without one.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/math_vector.h"

namespace ui {
class UIWidget;
}

namespace hom {

class HOMItem;
class HOMMinigameBase;
class HOMMinigameHolder;
class HOMRoom;

class HOMMinigameUIBase {
 public:
  HOMMinigameUIBase(HOMRoom* room, ui::UIWidget* panel) : room(room), panel(panel) {}
  virtual ~HOMMinigameUIBase() = default;
  HOMMinigameUIBase(const HOMMinigameUIBase&) = delete;
  HOMMinigameUIBase& operator=(const HOMMinigameUIBase&) = delete;

  virtual void Open() {}
  virtual void Close() {}
  virtual void Update(float) {}
  virtual void Draw() {}
  virtual void DrawTopLayer() {}
  // Rebuilds the shown item list.
  virtual void RefreshItems() {}
  // While true the panel holds the minigame: the holder updates the panel and pauses it.
  virtual bool IsModal() { return false; }
  virtual bool IsBusy() { return false; }
  virtual bool IsBusyAfterUpdate() { return false; }
  // The panel's rectangle in screen fractions; false when it has none.
  virtual bool GetRect(Vec2& /*topLeft*/, Vec2& /*bottomRight*/) { return false; }
  // Asked by the exit item before the minigame closes.
  virtual void RequestClose() {}
  virtual void OnItemCorrect(HOMItem*) {}
  virtual void OnItemWrong(HOMItem*) {}
  virtual void OnItemClick(HOMItem*) {}
  virtual void OnComplete() {}
  // The screen position of the entry listing the name; false when none lists it.
  virtual bool GetEntryPosition(const std::string&, Vec2&) { return false; }
  virtual std::string GetKindName() const { return kind; }

  HOMRoom* room;
  ui::UIWidget* panel;  // the UI manager's
  HOMMinigameBase* minigame = nullptr;
  HOMMinigameHolder* holder = nullptr;
  std::string kind;
};

class HOMMinigameUIFactory {
 public:
  using Creator = HOMMinigameUIBase* (*)(HOMRoom* room, ui::UIWidget* panel);
  static HOMMinigameUIFactory& Instance();

  // Names match without regard to case; a present name is kept unless replace is set.
  void Add(const std::string& kind, Creator creator, bool replace);
  // None for an unknown or empty kind.
  HOMMinigameUIBase* Create(const std::string& kind, HOMRoom* room, ui::UIWidget* panel) const;
  size_t Count() const { return creators_.size(); }
  void Clear() { creators_.clear(); }

 private:
  std::map<uint32_t, Creator> creators_;
};

}  // namespace hom
