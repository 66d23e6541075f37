// What blocks play while a non-interactive scene runs: objects register here, and while any is
// registered cinema bars fade in at the top and bottom of the screen, the user interface is
// hidden once they are fully in and the cursor manager is held busy. The list of scene names
// that count as non-interactive is read once from "infos/noninteractive_scenes.lua".
#pragma once

#include <cstdint>
#include <vector>

#include "core/named_set.h"

namespace hom {

class HOMBlockingEffects {
 public:
  static HOMBlockingEffects& Instance();
  // Drops the object; the next Instance makes a fresh one. For tests.
  static void ResetInstance();
  HOMBlockingEffects() = default;
  HOMBlockingEffects(const HOMBlockingEffects&) = delete;
  HOMBlockingEffects& operator=(const HOMBlockingEffects&) = delete;

  // Appends unless registered already; the first blocker raises busy counters 1, 2 and 3.
  void Add(const void* object);
  // Takes the first occurrence out; the bars leave in Update.
  void Remove(const void* object);
  void SetBusy(bool busy);
  void Update(float dt);
  void Render();
  // Empties the list; with restore also gives the interface back, releases busy and drops
  // the bars at once.
  void Clear(bool restore);

  bool IsEmpty() const { return Blockers.empty(); }
  bool IsRunning() const { return !Blockers.empty(); }

  std::vector<const void*> Blockers;
  float BarHeight = 0.15f;
  float Speed = 1.0f;
  float Fade = 0.0f;
  bool UIHiddenByUs = false;
  bool Busy = false;
};

// Scene name to its position in "infos/noninteractive_scenes.lua" (letter case folded).
class HOMNonInteractiveScenes : public num::NamedSet<int32_t*> {
 public:
  static constexpr const char* kFile = "infos/noninteractive_scenes.lua";
  static HOMNonInteractiveScenes& Instance();
  static void ResetInstance();
  // Reads the file; a missing or broken one leaves the set empty (logged).
  HOMNonInteractiveScenes();
  void Load();
};

}  // namespace hom
