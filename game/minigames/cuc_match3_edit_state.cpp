/*
 * Runs the match-3 level editor as a UI state. On entry it looks up the "welleditor" minigame
 * record, builds a room and a match-3 minigame from it, begins the minigame and switches its board
 * into editing, keeping a raw pointer to the editor the board owns. Each frame it updates the room
 * and that editor and passes every key and mouse event on to it. Once the board no longer has an
 * editor, the pointer is dropped and the program is asked to quit once. Teardown ends and frees
 * the minigame before the room it was built over.
 */
#include "game/minigames/cuc_match3_edit_state.h"

#include "shell/game_app.h"
#include "game/screens/cuc_game_room.h"
#include "game/minigames/cuc_match3_editor.h"
#include "game/minigames/cuc_match3_minigame.h"
#include "game/minigames/cuc_match3_well.h"
#include "hom/data/hom_data_minigames.h"
#include "ui/console.h"

CucMatch3EditState::CucMatch3EditState(camera::AbstractCamera* camera)
    : UIState(camera, "", "", "") {}

CucMatch3EditState::~CucMatch3EditState() {
  // The minigame goes first: it was constructed with room.get(), so it ends and is freed while its
  // room still exists.
  DropMinigame();
  room.reset();
}

void CucMatch3EditState::DropMinigame() {
  // The editor belongs to the board inside the minigame, so the pointer is cleared before the
  // minigame is freed and never outlives it.
  editor = nullptr;
  if (!minigame) return;
  // Ends what the minigame's start put up (panel, developer menu) before it goes.
  minigame->End();
  minigame.reset();
}

bool CucMatch3EditState::Enter() {
  UIState::Enter();
  const hom::MinigameInfo* record = hom::MinigameData::Instance().Find(kRecordName);
  // Without the record nothing is built: room, minigame and editor stay as they were, and the
  // state still reports a successful entry.
  if (!record) return true;
  // Entering again discards the previous minigame and room in the same order as the destructor
  // before building new ones.
  DropMinigame();
  room.reset();
  room = std::make_unique<CucRoom>();
  room->Load(record->Room);
  // The minigame's data is loaded before Begin, which runs its start; End in DropMinigame later
  // undoes that start.
  minigame = std::make_unique<CucMinigameMatch3>(room.get());
  minigame->LoadData(record);
  minigame->Begin();
  // SetEditing(true) clears the board's blocks and creates its editor; the dynamic_cast leaves
  // editor null if the board's editor is of another type.
  if (CucMatch3Well* board = minigame->GetWell()) {
    board->SetEditing(true);
    editor = dynamic_cast<CucMatch3Editor*>(board->GetEditor());
  }
  return true;
}

bool CucMatch3EditState::Update(float dt) {
  if (room) room->Update(dt);
  CucMatch3Well* board = minigame ? minigame->GetWell() : nullptr;
  // A minigame whose board has no editor left means the editor was closed, for example by its
  // shutdown key, which leaves editing. Input stops reaching it and Update returns false from then
  // on.
  if (minigame && (!board || !board->GetEditor())) {
    editor = nullptr;
    // Update keeps being called after the quit request, so quitAsked keeps Quit to a single call.
    if (!quitAsked) {
      quitAsked = true;
      if (g_app) g_app->Quit();
    }
    return false;
  }
  if (editor) editor->Update(dt);
  return UIState::Update(dt);
}

bool CucMatch3EditState::RenderBeforeUI() {
  // The room is drawn first so the editor's brush box lies over it.
  if (room) room->Draw(Vec2(0.0f, 0.0f), 1.0f);
  if (editor) editor->Draw();
  return true;
}

void CucMatch3EditState::OnKeyDown(const input::KeyRecord& key) {
  // Keys typed into an open console are not taken as editor shortcuts.
  if (console::Console::Instance().open) return;
  if (!editor) return;
  editor->OnKeyDown(key);
  // F9 closes the editor from inside its key handler: later events must not reach it.
  CucMatch3Well* board = minigame ? minigame->GetWell() : nullptr;
  if (!board || !board->GetEditor()) editor = nullptr;
}

void CucMatch3EditState::OnButtonDown(const input::ButtonRecord& button, const Vec2& position) {
  if (editor) editor->OnMouseDown(static_cast<int32_t>(button.button), position);
}

void CucMatch3EditState::OnButtonUp(const input::ButtonRecord& button, const Vec2& position) {
  if (editor) editor->OnMouseUp(static_cast<int32_t>(button.button), position);
}

void CucMatch3EditState::OnButtonHeld(const input::ButtonRecord& button, const Vec2& position) {
  if (editor) editor->OnMouseDrag(static_cast<int32_t>(button.button), position);
}

void CucMatch3EditState::OnWheel(int step, const Vec2& position) {
  if (editor) editor->OnMouseWheel(step, position);
}

void CucMatch3EditState::OnMove(const Vec2& /*from*/, const Vec2& to) {
  // Plain moves are reported to the editor with button 0; the starting point is not used.
  if (editor) editor->OnMouseMove(0, to);
}
