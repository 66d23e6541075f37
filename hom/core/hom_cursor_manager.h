// Picks the mouse cursor once a frame: parts of the framework and the game request cursors
// by index during the frame, the update shows the winner (an animated cursor from
// "cursors/", or the system cursor of the same kind when the player prefers it). It also
// keeps the busy counters; counter 0 switches the user interface's input off.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/named_set.h"

namespace hom {

class HOMCursorManager {
 public:
  struct CursorRecord {
    std::string name;
    std::string fileName;  // the animated cursor's name in the window cursor set
    int32_t index = 0;
  };

  static constexpr int kMaxCursors = 18;
  static constexpr int kBusyCounters = 8;
  static constexpr int32_t kNoCursor = 19;
  // Request states.
  static constexpr int32_t kNotRequested = 0;
  static constexpr int32_t kRequested = 1;
  static constexpr int32_t kPriority = 2;

  static HOMCursorManager& Instance();
  // Back to the state of first use: no cursors, no requests, counters 0. For tests.
  static void ResetInstance();

  HOMCursorManager() = default;
  HOMCursorManager(const HOMCursorManager&) = delete;
  HOMCursorManager& operator=(const HOMCursorManager&) = delete;

  // The framework's eight cursors.
  void InitCursors();
  // The record of the name or else of the index when either is known; none for an empty
  // text or an index the request table cannot hold.
  CursorRecord* AddCursor(const std::string& name, const std::string& fileName, int32_t index);
  CursorRecord* FindCursor(int32_t index) const;

  void SetCursor(int32_t index, bool priority, bool apply);
  void SetCursorByName(const std::string& name, bool priority, bool apply);
  void SetDefaultCursor(int32_t index);
  void SetDefaultCursorByName(const std::string& name);
  void Update(bool force);

  void ApplySystemCursor(int32_t index);
  void ShowSystemCursor(bool show);

  void PushBusy(int32_t counter);
  void PopBusy(int32_t counter);

  int32_t GetCurrentIndex() const { return current_; }
  int32_t GetDefaultIndex() const { return default_; }
  int32_t GetCursorCount() const { return count_; }
  int32_t GetBusy(int32_t counter) const;
  int32_t GetRequest(int32_t index) const;
  bool IsDirty() const { return dirty_; }

  // The system cursor id (32512 arrow ...) of a cursor index.
  static uintptr_t SystemCursorIdFor(int32_t index);

 private:
  int32_t IndexOfName(const std::string& name) const;
  int32_t Pick() const;
  void MakeCurrent(int32_t picked);
  void Show(int32_t index);
  void RefreshInput();

  int32_t busy_[kBusyCounters] = {};
  int32_t requests_[kMaxCursors] = {};
  int32_t current_ = kNoCursor;
  int32_t default_ = 0;
  bool dirty_ = true;
  num::NamedSet<CursorRecord*> byName_{true};
  std::map<int32_t, CursorRecord*> byIndex_;
  int32_t count_ = 0;
};

}  // namespace hom
