/*
 * Gates the editor's keyboard and mouse hooks: while the console is open or the editor has closed
 * itself, input stops here; otherwise it passes to the base editor. The editor key closes the
 * editor and mutes both listeners. The swallow flag that activation sets drops key-downs until the
 * next key-up or tick.
 */
#include "hom/minigame/hom_minigame_editor.h"

#include "hom/core/hom_sys_opt.h"
#include "hom/minigame/hom_minigame.h"
#include "ui/console.h"

namespace editor {

namespace {

bool MinigameEditorConsoleOpen() {
  return console::Console::Instance().open;
}

}  // namespace

MinigameEditorBase::MinigameEditorBase(hom::HOMMinigameBase* minigame,
                                       const std::string& autosavePrefix)
    : EditorMain(minigame, autosavePrefix), owner(minigame) {
  // Both listeners start muted, so the editor hears nothing until Activate.
  SetListening(false);
}

MinigameEditorBase::~MinigameEditorBase() = default;

uint32_t MinigameEditorBase::EditorKey() {
  hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
  return options ? static_cast<uint32_t>(options->GetMinigameEditorKey()) : kDefaultEditorKey;
}

void MinigameEditorBase::SetListening(bool on) {
  keys_.SetEnabled(on);
  mouse_.SetEnabled(on);
}

void MinigameEditorBase::Tick(float dt) {
  EditorMain::Tick(dt);
  // Cleared once per tick, so the swallowing that Activate sets lasts at most until the next tick.
  swallowKeys = false;
}

void MinigameEditorBase::OnKeyDown(const input::KeyRecord& key) {
  if (MinigameEditorConsoleOpen() || closed || swallowKeys) return;
  // The key is checked before the base handler, so the editor key never reaches the base editor.
  // Nothing in this class sets closed back to false.
  if (key.code == EditorKey()) {
    closed = true;
    SetListening(false);
    return;
  }
  EditorMain::OnKeyDown(key);
}

void MinigameEditorBase::OnKeyHeld(const input::KeyRecord& key) {
  if (MinigameEditorConsoleOpen() || closed) return;
  EditorMain::OnKeyHeld(key);
}

void MinigameEditorBase::OnKeyUp(const input::KeyRecord& /*key*/) {
  if (MinigameEditorConsoleOpen() || closed) return;
  swallowKeys = false;
}

void MinigameEditorBase::OnMouseMove(const Vec2& from, const Vec2& to) {
  if (!closed) EditorMain::OnMouseMove(from, to);
}

void MinigameEditorBase::OnButtonDown(const input::ButtonRecord& button, const Vec2& position) {
  if (!closed) EditorMain::OnButtonDown(button, position);
}

void MinigameEditorBase::OnButtonHeld(const input::ButtonRecord& button, const Vec2& position) {
  if (!closed) EditorMain::OnButtonHeld(button, position);
}

void MinigameEditorBase::OnWheel(int step, const Vec2& position) {
  if (!closed) EditorMain::OnWheel(step, position);
}

void MinigameEditorBase::Activate() {
  SetListening(true);
  swallowKeys = true;
}

void MinigameEditorBase::Deactivate() {
  SetListening(false);
}

}  // namespace editor
