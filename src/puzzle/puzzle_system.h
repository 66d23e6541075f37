// One physical puzzle on screen: rectangular target areas (volumes), spline paths and the
// movable objects the player turns, drags and slides until each one sits where it belongs.
// The puzzle reads and writes its own Lua file and opens its editor on F4.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/math_vector.h"
#include "editor/editor_main.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"

namespace LuaPlus {
class LuaState;
}

class PuzObjectBase;
class PuzVolume;
class PuzPath;
class PuzzleEditor;

// An element list that may be changed from inside a walk over it: while a pass runs,
// additions and removals wait for EndPass.
template <typename T>
class PuzList {
 public:
  explicit PuzList(bool owning = true) : owning_(owning) { items_.reserve(100); }
  ~PuzList() { Clear(); }
  PuzList(const PuzList&) = delete;
  PuzList& operator=(const PuzList&) = delete;

  void Add(T* element) {
    if (!element) return;
    if (inPass_) {
      pendingAdds_.push_back(element);
    } else {
      items_.push_back(element);
    }
  }

  bool Remove(T* element, bool destroy) {
    auto found = std::find(items_.rbegin(), items_.rend(), element);
    if (found == items_.rend()) return false;
    if (inPass_) {
      pendingRemovals_.emplace_back(element, destroy);
      return true;
    }
    items_.erase(std::next(found).base());
    if (owning_ && destroy) delete element;
    return true;
  }

  // Not deferred. Elements still waiting to be added go too.
  void Clear() {
    std::vector<T*> gone;
    gone.swap(items_);
    std::vector<T*> waiting;
    waiting.swap(pendingAdds_);
    pendingRemovals_.clear();
    if (!owning_) return;
    for (T* e : gone) delete e;
    for (T* e : waiting) delete e;
  }

  // direction >= 0 tests from the first element, < 0 from the last (topmost).
  T* FindAt(const Vec2& point, int direction) const {
    if (!enabled_) return nullptr;
    if (direction >= 0) {
      for (T* e : items_) {
        if (e->HitTest(point)) return e;
      }
    } else {
      for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if ((*it)->HitTest(point)) return *it;
      }
    }
    return nullptr;
  }

  void BeginPass() { inPass_ = true; }
  void EndPass() {
    if (!inPass_) return;
    inPass_ = false;
    std::vector<T*> adds;
    adds.swap(pendingAdds_);
    for (T* e : adds) items_.push_back(e);
    std::vector<std::pair<T*, bool>> removals;
    removals.swap(pendingRemovals_);
    for (const auto& r : removals) Remove(r.first, r.second);
  }

  bool Contains(const T* element) const {
    return std::find(items_.begin(), items_.end(), element) != items_.end();
  }
  size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  T* operator[](size_t i) const { return items_[i]; }
  const std::vector<T*>& Items() const { return items_; }
  // Erases the element at the index without the pass rules (the tick's sweep).
  void EraseAt(size_t i, bool destroy) {
    T* e = items_[i];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    if (owning_ && destroy) delete e;
  }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool IsInPass() const { return inPass_; }
  bool IsOwning() const { return owning_; }

 private:
  std::vector<T*> items_;
  std::vector<T*> pendingAdds_;
  std::vector<std::pair<T*, bool>> pendingRemovals_;
  bool owning_ = true;
  bool enabled_ = true;
  bool inPass_ = false;
};

class PuzzleSystem : public editor::GameBase {
 public:
  static constexpr uint32_t kEditorKey = 0x73;  // F4

  PuzzleSystem();
  ~PuzzleSystem() override;
  PuzzleSystem(const PuzzleSystem&) = delete;
  PuzzleSystem& operator=(const PuzzleSystem&) = delete;

  // The editor interface. Save answers false when the file cannot be opened or a write
  // fails; Load appends to what the puzzle holds.
  bool Save(const std::string& fileName) override;
  bool Load(const std::string& fileName) override;
  // Clears Volumes, Objects and Paths, in that order.
  bool Reset() override { return Clear(); }
  const char* GetTypeName() const override { return "puzzle"; }

  bool Clear();
  // Reads the three global tables of a state that has run a puzzle file.
  void ReadFromState(LuaPlus::LuaState* state);

  virtual void Tick(float dt);
  virtual void Render(const Vec2& offset, float scale);
  virtual void RenderDebug(const Vec2& offset, float scale);
  virtual void OnInput(int /*a*/, int /*b*/) {}
  virtual void PickObject(const input::ButtonRecord& buttons, const Vec2& point);
  virtual void OnMouseUp(const input::ButtonRecord& buttons, const Vec2& point);
  // Moves and held keys matter only to an open editor, which gets them here.
  virtual void OnMouseMove(const Vec2& from, const Vec2& to);
  virtual void OnMouseHeld(const input::ButtonRecord& /*buttons*/, const Vec2& /*point*/) {}
  virtual void OnKeyDown(const input::KeyRecord& key);
  virtual void OnKeyHeld(const input::KeyRecord& key);

  // True when every object is correct (an empty puzzle is solved).
  bool IsSolved() const;
  // Solves the first object that is not correct; false when all are.
  bool SolveNext();
  // Solves every object that is not correct until one Solve answers false.
  bool SolveAll();

  // The puzzle owns the editor it opens: opening replaces (and deletes) an open one;
  // closing deletes it. An owner that keeps a pointer to it must drop it on close.
  void OpenEditor();
  void CloseEditor();
  // An editor another editor shows as its dialog and owns; the puzzle keeps a pointer to it
  // (and leaves play and input to the host) until ForgetEditor.
  std::unique_ptr<PuzzleEditor> OpenHostedEditor();
  void ForgetEditor() { hosted_ = nullptr; }
  PuzzleEditor* GetEditor() const { return editor_ ? editor_.get() : hosted_; }
  bool HasEditor() const { return editor_ != nullptr || hosted_ != nullptr; }

  // Every object drops the volume / lets go of the path.
  void RemoveVolumeRefs(PuzVolume* volume);
  void RemovePathRefs(PuzPath* path);

  // Screen fractions to puzzle space with the last view (a view scale of 0, before the
  // first render, counts as 1).
  Vec2 ToPuzzleSpace(const Vec2& point) const;
  Vec2 ToScreen(const Vec2& position) const;
  bool IsInView(const PuzObjectBase& object, const Vec2& offset, float scale) const;

  PuzList<PuzObjectBase>& Objects() { return objects_; }
  PuzList<PuzVolume>& Volumes() { return volumes_; }
  PuzList<PuzPath>& Paths() { return paths_; }
  const PuzList<PuzObjectBase>& Objects() const { return objects_; }
  const PuzList<PuzVolume>& Volumes() const { return volumes_; }
  const PuzList<PuzPath>& Paths() const { return paths_; }

  PuzObjectBase* GetHeld() const { return held_; }
  bool IsHolding() const { return held_ != nullptr; }
  const Vec2& GetViewOffset() const { return viewOffset_; }
  float GetViewScale() const { return viewScale_; }
  void SetView(const Vec2& offset, float scale) {
    viewOffset_ = offset;
    viewScale_ = scale;
  }

 private:
  template <typename T>
  void SweepDead(PuzList<T>& list);

  PuzList<PuzObjectBase> objects_;
  PuzList<PuzVolume> volumes_;
  PuzList<PuzPath> paths_;
  PuzObjectBase* held_ = nullptr;
  Vec2 viewOffset_{0.0f, 0.0f};
  float viewScale_ = 0.0f;
  std::unique_ptr<PuzzleEditor> editor_;
  PuzzleEditor* hosted_ = nullptr;  // the host's
};
