// The named state of one room item: the record in force, the animated move and turn into it,
// the clicks and animation ends that lead to other states, and the drags (free, along a
// layout path, or turning about the centre) with their shake detection. The item makes the
// object on its first state and owns it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"

namespace math {
class ScrubDetector;
}

namespace hom {

class HOMItem;
struct HOMPath;
struct ItemStateInfo;

// The turn rules of a rotating drag, in degrees.
struct StateTurnRange {
  float min = 0.0f;
  float max = 360.0f;
  int32_t steps = 0;
  bool invert = false;
};

// Puts an angle (0..360) inside the allowed range, or on a limit; nothing for a full range.
float FitStateAngle(float angle, const StateTurnRange& range);
// Puts an angle on the nearest step of the range (steps above 1 only).
float StepStateAngle(float angle, const StateTurnRange& range);
// True when a turn from old to angle goes against the direction (above 0: only towards larger
// angles) by less than 180 degrees.
bool IsStateTurnRefused(float oldAngle, float angle, int32_t dir);

class HOMItemState {
 public:
  // Cursor-manager counters that end a drag while raised.
  static constexpr int32_t kBusyDragA = 6;
  static constexpr int32_t kBusyDragB = 1;
  // Pixels the cursor must leave the grab point by before a claimed item counts as dragged.
  static constexpr float kDragStartPixels = 5.0f;

  explicit HOMItemState(HOMItem* item);
  virtual ~HOMItemState();
  HOMItemState(const HOMItemState&) = delete;
  HOMItemState& operator=(const HOMItemState&) = delete;

  virtual void ApplyState(const ItemStateInfo* record);
  // Not immediate: noted, applied at the next update.
  virtual void SetState(const std::string& name, bool immediate);
  virtual void Update(float dt);
  // The layout's debug view while a drag runs.
  virtual void DrawDebug(const Vec2& offset, float scale);
  virtual void OnHover(const Vec2& point);
  virtual void OnClick(const Vec2& point, bool left);
  virtual void Reset();
  virtual void AttachChildren(const std::vector<std::string>& names, bool detachFirst);
  virtual void RotateChildren(float angle, bool absolute);
  // Moves or turns the dragged item towards a wanted top-left position.
  virtual void DragTo(const Vec2& position);
  virtual void UpdateDrag(float dt);
  // True when the item was being dragged (not only claimed).
  virtual bool EndDrag(bool runActions);

  // The state name, with "[" + previous + "]" while a change still animates: the stored text.
  std::string GetStateName() const;
  std::string GetCurrentStateName() const;
  // Restores a stored state text; a bracketed one replays its change from where it stood.
  void Restore(const std::string& text);
  bool IsPassive() const;
  bool IsCorrect() const;
  bool HasCorrectVolume() const;
  bool IsInCorrectVolume() const;
  // Some item is dragged (not only claimed).
  static bool IsDragInProgress();
  static HOMItem* GetDraggedItem();
  // For the test listener that restores globals.
  static void SetDraggedItem(HOMItem* item);

  void HookAnimEnd(bool on);
  void OnAnimEnd();
  // The item's keyword refresh asks for the keyword pass of the next update.
  void NoteKeywordsChanged() { keywordsChanged_ = true; }

  const ItemStateInfo* GetCurrent() const { return current_; }
  const ItemStateInfo* GetPrevious() const { return previous_; }
  const std::string& GetPendingName() const { return pendingName_; }
  bool IsChangePending() const { return changePending_; }
  bool IsDragging() const { return dragging_; }
  bool IsMoving() const { return !moveTimer_.IsFinished(); }
  bool IsDraggable() const { return draggable_; }
  const StateTurnRange& GetTurnRange() const { return range_; }
  const math::AngleFollower& GetTurn() const { return turn_; }
  const std::string& GetShakeSound() const { return shakeSound_; }
  const math::ScrubDetector* GetShakeDetector() const { return shake_.get(); }
  HOMItem* GetItem() const { return item_; }

 private:
  void RecordItem();
  float StepForDrag(float angle) const;
  void DragAlongPath(const Vec2& position);
  // False when the turn was refused.
  bool DragByTurning(const Vec2& position);
  void DragFreely(const Vec2& position);
  void FeedShake();
  bool IsDraggedItem() const;
  void UpdateDragLoop();

  HOMItem* item_;
  const ItemStateInfo* current_ = nullptr;
  const ItemStateInfo* previous_ = nullptr;
  std::string pendingName_;
  Vec2 moveFrom_{0.0f, 0.0f};
  Vec2 moveTo_{0.0f, 0.0f};
  math::Counter moveTimer_{0.0f, -1.0f};
  math::AngleFollower turn_{180.0f, 0.0f};
  bool changePending_ = false;
  bool keywordsChanged_ = false;
  HOMPath* dragPath_ = nullptr;
  Vec2 grabPoint_{0.0f, 0.0f};
  Vec2 grabOffset_{0.0f, 0.0f};
  float grabAngle_ = 0.0f;
  StateTurnRange range_;
  int32_t dir_ = 0;
  bool snap_ = false;
  bool dragging_ = false;
  bool alongPath_ = false;
  bool turning_ = false;
  bool shakeable_ = false;
  bool draggable_ = false;
  bool jump_ = false;
  std::unique_ptr<math::ScrubDetector> shake_;
  std::string shakeSound_;
  std::string dragLoop_;
  bool loopPlaying_ = false;
  int32_t volumeType_ = -1;
  bool hasVolume_ = false;
  bool keepInRoom_ = true;
  bool endHookSet_ = false;
};

// Stands in for the room's drop handler (HOMRoom::DropItemOnTarget) when set; returns the
// one in place before.
using StateDropHandler = void (*)(HOMItem* item);
StateDropHandler SetStateDropHandler(StateDropHandler handler);
StateDropHandler GetStateDropHandler();

// SET_STATE: Var1 names the state the action's item changes to at its next update.
void RegisterStateActions();

}  // namespace hom
