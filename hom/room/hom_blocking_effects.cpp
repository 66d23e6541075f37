/*
 * Keeps the process-wide set of objects that block play and drives the cinema-bar fade from it.
 * Add registers an object and, for the first one, pushes the busy counters. While any blocker is
 * registered, Update ramps Fade up and hides the interface once Fade passes 0.99, unless a popup
 * is open. After the last Remove, Update ramps Fade down at double speed, pops the busy counters
 * at zero and shows the interface again below 0.9. Render draws two bars whose alpha follows Fade,
 * and Clear drops all blockers, optionally undoing the interface and busy state at once.
 */
#include "hom/room/hom_blocking_effects.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/log.h"
#include "gameflow/popup_manager.h"
#include "graphics/graphics.h"
#include "graphics/quad_builder.h"
#include "hom/core/hom_cursor_manager.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

// The busy counters a blocking scene holds: room mouse, room keys and the held item.
constexpr int32_t kBlockingBusyCounters[] = {1, 2, 3};

// Function-local statics, so each instance is made on first use and ResetInstance can drop it; the
// unique_ptr owns the object until then.
std::unique_ptr<HOMBlockingEffects>& BlockingEffectsSlot() {
  static std::unique_ptr<HOMBlockingEffects> slot;
  return slot;
}

std::unique_ptr<HOMNonInteractiveScenes>& NonInteractiveScenesSlot() {
  static std::unique_ptr<HOMNonInteractiveScenes> slot;
  return slot;
}

}  // namespace

HOMBlockingEffects& HOMBlockingEffects::Instance() {
  std::unique_ptr<HOMBlockingEffects>& slot = BlockingEffectsSlot();
  if (!slot) slot = std::make_unique<HOMBlockingEffects>();
  return *slot;
}

void HOMBlockingEffects::ResetInstance() {
  BlockingEffectsSlot().reset();
}

void HOMBlockingEffects::Add(const void* object) {
  // Duplicates are ignored, so a single Remove always takes an object fully out of the list.
  if (std::find(Blockers.begin(), Blockers.end(), object) != Blockers.end()) return;
  Blockers.push_back(object);
  // Only the step from empty to one blocker raises busy. The Busy check avoids a second push when
  // a new scene starts while the previous bars are still fading out and busy has not been released
  // yet.
  if (Blockers.size() == 1 && !Busy) SetBusy(true);
}

void HOMBlockingEffects::Remove(const void* object) {
  auto it = std::find(Blockers.begin(), Blockers.end(), object);
  // Busy is not released here; Update releases it once the bars have faded to zero.
  if (it != Blockers.end()) Blockers.erase(it);
}

void HOMBlockingEffects::SetBusy(bool busy) {
  // Returning on no change keeps pushes and pops paired: each of counters 1, 2 and 3 is raised
  // once per busy period.
  if (busy == Busy) return;
  HOMCursorManager& cursors = HOMCursorManager::Instance();
  for (int32_t counter : kBlockingBusyCounters) {
    if (busy) {
      cursors.PushBusy(counter);
    } else {
      cursors.PopBusy(counter);
    }
  }
  Busy = busy;
}

void HOMBlockingEffects::Update(float dt) {
  ui::UIManager& ui = ui::UIManager::Instance();
  if (!Blockers.empty()) {
    // With Speed 1 and dt 0.25, Fade goes 0.25, 0.5, 0.75, 1.0 and is then held at 1.0 by the min.
    if (Fade < 1.0f) Fade = std::min(1.0f, Fade + dt * Speed);
    // A popup opened during a scene gets the interface back.
    if (gameflow::UIPopupManager::Instance().CountActivePopups(true) > 0) {
      if (UIHiddenByUs) {
        ui.visible = true;
        UIHiddenByUs = false;
      }
      return;
    }
    // UIHiddenByUs records that this object hid the interface, so it never shows an interface that
    // something else hid.
    if (Fade > 0.99f && ui.visible) {
      ui.visible = false;
      UIHiddenByUs = true;
    }
    return;
  }
  // The bars leave twice as fast as they came.
  if (Fade > 0.0f) Fade -= 2.0f * dt * Speed;
  if (Fade <= 0.0f) {
    Fade = 0.0f;
    // SetBusy returns at once if busy was already released, so later frames with Fade at zero do
    // nothing more.
    SetBusy(false);
  }
  // The interface returns as soon as the bars drop below 0.9, before they have fully left.
  if (UIHiddenByUs && Fade < 0.9f) {
    ui.visible = true;
    UIHiddenByUs = false;
  }
}

void HOMBlockingEffects::Render() {
  if (Fade <= 0.0f) return;
  Graphics* g = Graphics::Instance();
  if (!g) return;
  // Fade 0.5 gives 127 (0x7F), which is shifted into the top byte: 0x7F000000, with all colour
  // channels zero.
  const uint32_t alpha = static_cast<uint32_t>(static_cast<int32_t>(Fade * 255.0f)) & 0xFF;
  const uint32_t colour = alpha << 24;
  // Two quads of six vertices each. The top bar spans 0 to BarHeight and the bottom bar spans 1 -
  // BarHeight to 1 in normalised screen units, so BarHeight 0.15 covers 15% at each edge.
  ScreenVertex quads[12];
  BuildQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, BarHeight), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), colour,
            quads);
  BuildQuad(Vec2(0.0f, 1.0f - BarHeight), Vec2(1.0f, 1.0f), Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f),
            colour, quads + 6);
  // No texture is bound, so only the vertex colour is drawn.
  g->SetTexture(0, nullptr);
  g->DrawArray(quads, 12, GPT_TRIANGLELIST);
}

void HOMBlockingEffects::Clear(bool restore) {
  const bool hadBlockers = !Blockers.empty();
  Blockers.clear();
  // Without restore, the bars and the busy state wind down through Update, as after a last Remove.
  if (!restore) return;
  if (UIHiddenByUs) {
    ui::UIManager::Instance().visible = true;
    UIHiddenByUs = false;
  }
  if (hadBlockers) SetBusy(false);
  Fade = 0.0f;
}

HOMNonInteractiveScenes& HOMNonInteractiveScenes::Instance() {
  std::unique_ptr<HOMNonInteractiveScenes>& slot = NonInteractiveScenesSlot();
  if (!slot) slot = std::make_unique<HOMNonInteractiveScenes>();
  return *slot;
}

void HOMNonInteractiveScenes::ResetInstance() {
  NonInteractiveScenesSlot().reset();
}

// The constructor loads at once, so Instance always hands out a set already filled from the file.
HOMNonInteractiveScenes::HOMNonInteractiveScenes() : num::NamedSet<int32_t*>(true) {
  Load();
}

void HOMNonInteractiveScenes::Load() {
  // Emptied first, so calling Load again does not mix in old entries.
  Clear();
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, kFile)) {
    VLOG(MSG_WARNING, "Error loading script " << kFile << "!!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return;
  }
  LuaPlus::LuaObject table = script::GetGlobal(state, "Cutscenes");
  if (table.IsTable()) {
    // Lua arrays start at 1, so the entry at i + 1 is stored under i and the first name maps to 0.
    // The loop ends at the first nil. Skipped entries still use up their index, so later names
    // keep their positions.
    for (int32_t i = 0;; ++i) {
      LuaPlus::LuaObject entry = table.RawGetByIndex(i + 1);
      if (entry.IsNil()) break;
      std::string name;
      if (!entry.IsString() || !entry.ToString(name) || name.empty() || Contains(name)) continue;
      Add(name, std::make_unique<int32_t>(i));
    }
  }
  // Destroyed only after every name has been copied into a std::string.
  LuaPlus::LuaState::Destroy(state);
}

}  // namespace hom
