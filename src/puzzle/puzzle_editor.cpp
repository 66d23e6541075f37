/*
 * Runs the editor of one puzzle as a child editor whose input goes to one active brush at a time.
 * Seven brushes are registered to the keys 1 to 7. While no brush is active, a left press on an
 * object or a volume starts a move or volume brush. Every brush reaches the puzzle through
 * PuzBrushBase, which maps the editor's mouse into puzzle space. Brushes keep raw pointers to
 * objects and volumes and check them again with PuzEdHolds on every call, so deleting, undoing or
 * loading never leaves a brush working on an element that is gone. The image brushes all share one
 * edited state.
 */
#include "puzzle/puzzle_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/directory.h"
#include "core/game_clock.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "editor/editor_side_panel.h"
#include "graphics/debug_draw.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_system.h"
#include "puzzle/puzzle_visual.h"
#include "puzzle/puzzle_volume.h"

namespace {

constexpr uint32_t kPuzEdYellow = 0xFFFFFF00u;
constexpr uint32_t kPuzEdRed = 0xFFFF0000u;
constexpr float kPuzEdCursorPixels = 5.0f;
constexpr float kPuzEdPivotRate = 0.4f;
constexpr float kPuzEdTurnRate = 10.0f;
constexpr const char* kPuzEdDefaultImage = "default_puzzle_image";

// Step handlers multiply by the frame time, so a held arrow key moves a value at a fixed rate per
// second whatever the frame rate.
float PuzEdFrameTime() {
  return GameClock::Instance().frameTime;
}

// Subtracts the view offset, then scales: p (3, 4) with offset (1, 1) and scale 0.5 gives (1,
// 1.5).
Vec2 PuzEdToScreen(const Vec2& p, const Vec2& offset, float scale) {
  return Vec2((p.x - offset.x) * scale, (p.y - offset.y) * scale);
}

// A pointer a brush kept is used only while the puzzle still holds the element: the
// editor's delete request, undo and loading replace them.
bool PuzEdHolds(PuzzleSystem* puzzle, const PuzObjectBase* object) {
  return puzzle && object && puzzle->Objects().Contains(object) && !object->IsDeleted();
}

// Same check for volumes, which are marked dead rather than deleted.
bool PuzEdHolds(PuzzleSystem* puzzle, const PuzVolume* volume) {
  return puzzle && volume && puzzle->Volumes().Contains(volume) && !volume->IsDead();
}

template <typename T>
std::unique_ptr<editor::EditorBrush> PuzEdMakeBrush(editor::EditorMain* owner) {
  return std::make_unique<T>(owner);
}

// Yields null when the owner is not a PuzzleEditor; a brush built that way has no puzzle, and its
// handlers then do nothing.
PuzzleSystem* PuzEdPuzzleOf(editor::EditorMain* owner) {
  auto* ed = dynamic_cast<PuzzleEditor*>(owner);
  return ed ? ed->GetPuzzle() : nullptr;
}

// Binds an object that takes a path to the path under the point.
void PuzEdBindToPathAt(PuzzleSystem* puzzle, PuzObjectBase* object, const Vec2& point) {
  // Objects that take no path are left unbound; otherwise the first live path in list order that
  // the point hits is the one used.
  if (!puzzle || !object || !object->TakesPath()) return;
  for (PuzPath* path : puzzle->Paths().Items()) {
    if (!path->IsDead() && path->HitTest(point)) {
      object->SetPath(path, point);
      return;
    }
  }
}

}  // namespace

// --- PuzzleEditor -----------------------------------------------------------------------

PuzzleEditor::PuzzleEditor(editor::EditorMain* owner, PuzzleSystem* puzzle)
    : editor::ChildEditor(owner, puzzle, "puzzle"), puzzle_(puzzle) {
  helpText = kPuzzleHelp;
  // The name, key and maker of each brush; a number key builds a fresh brush through its maker.
  RegisterBrush("PuzCreateObjectBrush", '1', &PuzEdMakeBrush<PuzCreateObjectBrush>);
  RegisterBrush("CreatePath", '2', &PuzEdMakeBrush<PuzCreatePathBrush>);
  RegisterBrush("PuzzleVolumeBrush", '3', &PuzEdMakeBrush<PuzzleVolumeBrush>);
  RegisterBrush("PuzAssignVolumesBrush", '4', &PuzEdMakeBrush<PuzAssignVolumesBrush>);
  RegisterBrush("PuzObjectPivot", '5', &PuzEdMakeBrush<PuzObjectPivotBrush>);
  RegisterBrush("PuzSetRotationBrush", '6', &PuzEdMakeBrush<PuzSetRotationBrush>);
  RegisterBrush("PuzSetImageBrush", '7', &PuzEdMakeBrush<PuzSetImageBrush>);
}

PuzzleEditor::~PuzzleEditor() {
  // A path brush hands its spline over while the editor is still whole.
  sidePanel_.reset();
  // The side panel goes first, then the brush.
  brush_.reset();
}

PuzObjectBase* PuzzleEditor::ObjectAt(const Vec2& point) const {
  return puzzle_ ? puzzle_->Objects().FindAt(point, 0) : nullptr;
}

PuzVolume* PuzzleEditor::VolumeAt(const Vec2& point) const {
  if (!puzzle_) return nullptr;
  for (PuzVolume* v : puzzle_->Volumes().Items()) {
    if (!v->IsDead() && v->ContainsPoint(point)) return v;
  }
  return nullptr;
}

void PuzzleEditor::OnButtonDown(const input::ButtonRecord& button, const Vec2& position) {
  editor::ChildEditor::OnButtonDown(button, position);
  // Acts only on the left button (0) and only while no brush is active, so a click inside a
  // brush's own work never starts another brush.
  if (brush_ || button.button != 0 || !puzzle_) return;
  const Vec2 p = puzzle_->ToPuzzleSpace(position);
  // Objects are tested before volumes, so an object standing in a volume gets the move brush.
  if (PuzObjectBase* o = ObjectAt(p)) {
    auto brush = std::make_unique<PuzMoveBrush>(this, o);
    brush->name = "PuzMoveBrush";
    SetBrush(std::move(brush));
  } else if (PuzVolume* v = VolumeAt(p)) {
    // Built with the volume, so the constructor starts a drag from this press.
    auto brush = std::make_unique<PuzzleVolumeBrush>(this, v);
    brush->name = "PuzzleVolumeBrush";
    SetBrush(std::move(brush));
  }
}

void PuzzleEditor::AddSpline(const math::SplineCache2D& spline) {
  if (!puzzle_) return;
  // The path gets a fresh id before the spline is copied in, then joins the puzzle's path list.
  auto* path = new PuzPath(puzzle_);
  path->NewId();
  path->CopySpline(spline);
  puzzle_->Paths().Add(path);
}

bool PuzzleEditor::OnRightClick(const Vec2& position) {
  // Returning false passes the click on while a brush is active or nothing is hit.
  if (brush_ || !puzzle_) return false;
  PuzObjectBase* o = ObjectAt(puzzle_->ToPuzzleSpace(position));
  if (!o) return false;
  // Only marked; PuzEdHolds then reports the object gone to any brush that still points at it.
  o->MarkDeleted();
  return true;
}

void PuzzleEditor::SetPuzzle(PuzzleSystem* puzzle) {
  puzzle_ = puzzle;
  // Both the local pointer and the base editor's edited_ must follow the new puzzle.
  edited_ = puzzle;
}

bool PuzzleEditor::OnKeyHook(const input::KeyRecord& key) {
  // Only the close key is consumed; every other key reaches the rest of the editor.
  if (key.code != kCloseKey) return false;
  MarkClosed();
  return true;
}

// --- Brush base -------------------------------------------------------------------------

PuzBrushBase::PuzBrushBase(editor::EditorMain* owner)
    : editor::EditorBrush(owner), puzzle_(PuzEdPuzzleOf(owner)) {}

Vec2 PuzBrushBase::Cursor() const {
  // Without an editor the cursor is the origin; without a puzzle it stays in screen space.
  const Vec2 m = editor ? editor->GetMouse() : Vec2(0.0f, 0.0f);
  return puzzle_ ? puzzle_->ToPuzzleSpace(m) : m;
}

PuzObjectBase* PuzBrushBase::ObjectUnderCursor() const {
  return puzzle_ ? puzzle_->Objects().FindAt(Cursor(), 0) : nullptr;
}

PuzVolume* PuzBrushBase::VolumeUnderCursor() const {
  if (!puzzle_) return nullptr;
  const Vec2 c = Cursor();
  for (PuzVolume* v : puzzle_->Volumes().Items()) {
    if (!v->IsDead() && v->ContainsPoint(c)) return v;
  }
  return nullptr;
}

void PuzBrushBase::DrawVolumes(const Vec2& offset, float scale) const {
  if (!puzzle_) return;
  for (PuzVolume* v : puzzle_->Volumes().Items()) v->RenderDebug(offset, scale);
}

void PuzBrushBase::DrawPaths(const Vec2& offset, float scale) const {
  if (!puzzle_) return;
  for (PuzPath* p : puzzle_->Paths().Items()) p->RenderDebug(offset, scale);
}

// --- Move brush -------------------------------------------------------------------------

PuzMoveBrush::PuzMoveBrush(editor::EditorMain* owner, PuzObjectBase* object)
    : PuzBrushBase(owner), selected(object) {
  infoText = kHelp;
}

void PuzMoveBrush::Tick(float /*dt*/) {
  // An object that is gone ends the brush on the next tick instead of moving a stale pointer.
  if (!PuzEdHolds(Puzzle(), selected)) {
    finished = true;
    return;
  }
  selected->SetPosition(Cursor());
}

void PuzMoveBrush::Render(const Vec2& origin, float scale) {
  if (!PuzEdHolds(Puzzle(), selected)) return;
  selected->RenderDebug(origin, scale);
  if (selected->TakesPath()) DrawPaths(origin, scale);
}

void PuzMoveBrush::OnLeftDown() {
  // Dropping the object on a path binds it there; the press ends the move either way.
  if (PuzEdHolds(Puzzle(), selected)) PuzEdBindToPathAt(Puzzle(), selected, Cursor());
  finished = true;
}

// --- Create object brush ----------------------------------------------------------------

PuzCreateObjectBrush::PuzCreateObjectBrush(editor::EditorMain* owner) : PuzBrushBase(owner) {
  std::vector<std::string> kinds;
  PuzObjectFactory::Instance().ListKinds(kinds);
  // Lists every kind the factory knows in a selection panel; picking one calls OnPanelSelect.
  if (editor) editor->OpenSelection(this, "Bipeds")->SetEntries(kinds);
}

void PuzCreateObjectBrush::OnPanelSelect(const std::string& entry) {
  PuzzleSystem* puzzle = Puzzle();
  if (!puzzle) return;
  // An unknown kind gives null, which leaves the brush as it was.
  std::unique_ptr<PuzObjectBase> made = CreatePuzObject(entry, puzzle);
  if (!made) return;
  made->SetPosition(Cursor());
  // Each new object starts as a sprite with the default image in state 0, so it is visible at
  // once.
  made->SetVisual("sprite");
  made->SetStateImage(0, kPuzEdDefaultImage);
  // The id is taken before the object joins the list; NewId skips only ids that listed objects
  // already use.
  made->NewId();
  // The list takes the raw pointer and placing keeps a copy of it; a second pick starts another
  // object and leaves the first where it is.
  placing = made.release();
  puzzle->Objects().Add(placing);
}

void PuzCreateObjectBrush::Tick(float /*dt*/) {
  // The placed object follows the cursor until the click.
  if (PuzEdHolds(Puzzle(), placing)) placing->SetPosition(Cursor());
}

void PuzCreateObjectBrush::Render(const Vec2& origin, float scale) {
  if (!PuzEdHolds(Puzzle(), placing)) return;
  placing->RenderDebug(origin, scale);
  if (placing->TakesPath()) DrawPaths(origin, scale);
}

void PuzCreateObjectBrush::OnLeftDown() {
  if (!PuzEdHolds(Puzzle(), placing)) return;
  // The first object hit at the cursor, which may be placing itself, is bound to the path under
  // the cursor.
  PuzObjectBase* taken = ObjectUnderCursor();
  PuzEdBindToPathAt(Puzzle(), taken ? taken : placing, Cursor());
  finished = true;
}

// --- Path brush -------------------------------------------------------------------------

void PuzCreatePathBrush::Render(const Vec2& origin, float scale) {
  SplineEditBrush::Render(origin, scale);
  if (PuzzleSystem* puzzle = PuzEdPuzzleOf(editor)) {
    // Draws every path in the list over the spline being edited, so new paths can be laid out
    // against the old ones.
    for (PuzPath* p : puzzle->Paths().Items()) p->RenderDebug(origin, scale);
  }
}

bool PuzCreatePathBrush::OnRightUp(const Vec2& position) {
  if (PuzzleSystem* puzzle = PuzEdPuzzleOf(editor)) {
    // The editor's own mouse is used when there is one, not the position passed in.
    const Vec2 p = puzzle->ToPuzzleSpace(editor ? editor->GetMouse() : position);
    for (PuzPath* path : puzzle->Paths().Items()) {
      if (!path->IsDead() && path->HitTest(p)) {
        // A right release on a live path marks it dead and is consumed; anywhere else the spline
        // brush handles it.
        path->SetDead(true);
        return true;
      }
    }
  }
  return SplineEditBrush::OnRightUp(position);
}

// --- Volume brush -----------------------------------------------------------------------

PuzzleVolumeBrush::PuzzleVolumeBrush(editor::EditorMain* owner, PuzVolume* volume)
    : PuzBrushBase(owner), selected(volume) {
  infoText = kHelp;
  // Made by a press on a volume: that press starts a drag.
  if (volume) {
    dragging = true;
    dragStart = Cursor();
  }
}

void PuzzleVolumeBrush::OnLeftDown() {
  PuzzleSystem* puzzle = Puzzle();
  // Ctrl+press creates an empty volume and selects it; with or without Ctrl, the press starts a
  // drag.
  if (puzzle && editor::IsCtrlDown()) {
    auto* v = new PuzVolume(puzzle);
    v->NewId();
    puzzle->Volumes().Add(v);
    selected = v;
  }
  dragStart = Cursor();
  dragging = true;
}

void PuzzleVolumeBrush::OnLeftUp() {
  const Vec2 c = Cursor();
  // A selection that is no longer held is dropped before it is used.
  if (!PuzEdHolds(Puzzle(), selected)) selected = nullptr;
  // Both axes must move more than kMinDrag (0.01): a release from (0.2, 0.2) to (0.25, 0.205)
  // moves only 0.005 in y, so it counts as a click and selects the volume under the cursor, or
  // nothing.
  if (dragging && selected && std::fabs(c.x - dragStart.x) > kMinDrag &&
      std::fabs(c.y - dragStart.y) > kMinDrag) {
    selected->AddRect(dragStart, c);
  } else {
    selected = VolumeUnderCursor();
  }
  dragging = false;
}

bool PuzzleVolumeBrush::OnRightUp(const Vec2& /*position*/) {
  if (PuzEdHolds(Puzzle(), selected)) {
    // Removes the rectangle under the cursor, if any; the release also clears the selection, so a
    // later rectangle needs a new selection.
    if (const PuzRect* r = selected->FindRect(Cursor())) selected->RemoveRect(r);
  }
  selected = nullptr;
  return true;
}

void PuzzleVolumeBrush::Step(const Vec2& delta) {
  if (!PuzEdHolds(Puzzle(), selected)) return;
  // Ctrl moves the whole volume; without it the arrows resize it.
  if (editor::IsCtrlDown()) {
    selected->Move(delta);
  } else {
    selected->Resize(delta);
  }
}

void PuzzleVolumeBrush::StepHorizontal(int direction) {
  // kStep (0.0001) is added once per call and is not scaled by the frame time.
  Step(Vec2(static_cast<float>(direction) * kStep, 0.0f));
}

void PuzzleVolumeBrush::StepVertical(int direction) {
  Step(Vec2(0.0f, static_cast<float>(direction) * kStep));
}

void PuzzleVolumeBrush::Render(const Vec2& origin, float scale) {
  DrawVolumes(origin, scale);
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  if (PuzEdHolds(Puzzle(), selected)) {
    // A yellow box marks the bounds of the selected volume.
    const PuzRect& b = selected->GetBounds();
    draw.AddBox2D(PuzEdToScreen(Vec2(b.minX, b.minY), origin, scale),
                  PuzEdToScreen(Vec2(b.maxX, b.maxY), origin, scale), kPuzEdYellow);
  }
  const Vec2 c = PuzEdToScreen(Cursor(), origin, scale);
  // While dragging, a red box shows the rectangle a release would add.
  if (dragging) draw.AddBox2D(PuzEdToScreen(dragStart, origin, scale), c, kPuzEdRed);
  // The cursor marker's half size is kPuzEdCursorPixels turned into screen units for each axis, so
  // it keeps the same pixel size.
  const float hx = kPuzEdCursorPixels * scale * ScreenMetrics.invWidth;
  const float hy = kPuzEdCursorPixels * scale * ScreenMetrics.invHeight;
  draw.AddBox2D(Vec2(c.x - hx, c.y - hy), Vec2(c.x + hx, c.y + hy), kPuzEdRed);
}

// --- Assign volumes brush ---------------------------------------------------------------

PuzAssignVolumesBrush::PuzAssignVolumesBrush(editor::EditorMain* owner) : PuzBrushBase(owner) {
  infoText = kHelpSelect;
}

void PuzAssignVolumesBrush::OnLeftDown() {
  // Once an object is selected, each left press links the volume under the cursor: Ctrl makes it a
  // correct target, otherwise an optional one. A null volume adds nothing, and a volume already
  // linked is replaced with the new flag.
  if (PuzEdHolds(Puzzle(), selected)) {
    selected->AddVolume(VolumeUnderCursor(), editor::IsCtrlDown());
    return;
  }
  // With no selection, the press selects the object under the cursor, and the help text follows.
  selected = ObjectUnderCursor();
  infoText = selected ? kHelpAssign : kHelpSelect;
}

bool PuzAssignVolumesBrush::OnRightUp(const Vec2& /*position*/) {
  // Returns false when no object is selected, so the right release goes on to other handlers.
  if (!PuzEdHolds(Puzzle(), selected)) return false;
  if (PuzVolume* v = VolumeUnderCursor()) selected->RemoveVolume(v);
  return true;
}

void PuzAssignVolumesBrush::Render(const Vec2& origin, float scale) {
  // Drops the selection when the object is gone or takes no volumes, which also rules out objects
  // picked by a press that cannot use volumes.
  if (selected && (!PuzEdHolds(Puzzle(), selected) || !selected->TakesVolumes())) {
    selected = nullptr;
    infoText = kHelpSelect;
  }
  if (selected) {
    selected->RenderDebug(origin, scale);
    // Links are drawn before all volumes are drawn on top.
    selected->DrawVolumeLinks(origin, scale);
  }
  DrawVolumes(origin, scale);
}

// --- Pivot brush ------------------------------------------------------------------------

PuzObjectPivotBrush::PuzObjectPivotBrush(editor::EditorMain* owner) : PuzBrushBase(owner) {
  infoText = kHelp;
}

void PuzObjectPivotBrush::OnLeftDown() {
  PuzObjectBase* o = ObjectUnderCursor();
  // Only objects with a target rotation can be selected; a press elsewhere keeps the current
  // selection.
  if (o && o->HasTargetRotation()) selected = o;
}

void PuzObjectPivotBrush::OnCtrlKey() {
  // Ctrl copies the object's position into its pivot.
  if (PuzEdHolds(Puzzle(), selected)) selected->pivot = selected->GetPosition();
}

void PuzObjectPivotBrush::StepHorizontal(int direction) {
  if (!PuzEdHolds(Puzzle(), selected)) return;
  float& x = selected->pivot.x;
  // Clamped to 0..1 at 0.4 per second: at 60 frames a second, each tick moves the pivot about
  // 0.0067.
  x = std::clamp(x + static_cast<float>(direction) * PuzEdFrameTime() * kPuzEdPivotRate, 0.0f,
                 1.0f);
}

void PuzObjectPivotBrush::StepVertical(int direction) {
  if (!PuzEdHolds(Puzzle(), selected)) return;
  float& y = selected->pivot.y;
  y = std::clamp(y + static_cast<float>(direction) * PuzEdFrameTime() * kPuzEdPivotRate, 0.0f,
                 1.0f);
}

void PuzObjectPivotBrush::Render(const Vec2& origin, float scale) {
  if (PuzEdHolds(Puzzle(), selected)) selected->RenderDebug(origin, scale);
}

// --- Rotation brush ---------------------------------------------------------------------

PuzSetRotationBrush::PuzSetRotationBrush(editor::EditorMain* owner) : PuzBrushBase(owner) {
  RebuildHelp();
}

void PuzSetRotationBrush::TurnTo(float degrees) {
  // Turns the object itself, so the edited rotation shows at once.
  if (PuzEdHolds(Puzzle(), selected)) selected->angle.SetAngle(degrees);
}

void PuzSetRotationBrush::OnLeftDown() {
  selected = ObjectUnderCursor();
  isPivot = false;
  if (selected && selected->GetVisual()) {
    auto* pivot = dynamic_cast<PuzPivotObject*>(selected);
    // Counts as a pivot only when the object is a PuzPivotObject and also has the kind name
    // "pivot".
    isPivot = pivot && selected->GetKindName() == "pivot";
    if (selected->GetVisual()->GetKindName() == "biped") {
      // Bipeds are not rotated.
      selected = nullptr;
      isPivot = false;
    } else if (isPivot) {
      // Loads the pivot's snap and whichever rotation is being edited, then turns the object to
      // show it.
      snapAngle = pivot->snapAngle;
      angle = editingInitial ? pivot->initialRotation : pivot->targetRotation;
      TurnTo(angle);
    } else {
      // Objects other than pivots have no target rotation, so only the initial one is edited.
      editingInitial = true;
    }
  }
  RebuildHelp();
}

void PuzSetRotationBrush::OnCtrlKey() {
  if (!PuzEdHolds(Puzzle(), selected)) return;
  if (isPivot) {
    auto* pivot = static_cast<PuzPivotObject*>(selected);
    // Ctrl switches between the initial and the target rotation and shows the one now edited.
    editingInitial = !editingInitial;
    angle = editingInitial ? pivot->initialRotation : pivot->targetRotation;
    TurnTo(angle);
  } else {
    editingInitial = true;
  }
  RebuildHelp();
}

void PuzSetRotationBrush::StepHorizontal(int direction) {
  if (!PuzEdHolds(Puzzle(), selected)) return;
  angle += static_cast<float>(direction) * PuzEdFrameTime() * kPuzEdTurnRate;
  // Wraps into 0..360: 359.9 plus 0.3 gives 360.2, then 0.2; 0.2 minus 0.3 gives -0.1, then 359.9.
  if (angle < 0.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  TurnTo(angle);
  if (isPivot) {
    auto* pivot = static_cast<PuzPivotObject*>(selected);
    // The pivot stores whole degrees while the brush keeps the fraction, so slow steps add up
    // instead of being cut to zero each tick.
    const float whole = std::trunc(angle);
    if (editingInitial) {
      pivot->initialRotation = whole;
    } else {
      pivot->targetRotation = whole;
    }
  }
  RebuildHelp();
}

void PuzSetRotationBrush::StepVertical(int direction) {
  if (!PuzEdHolds(Puzzle(), selected) || !isPivot) return;
  // Up lowers the snap and down raises it, within 0..180; a snap of 0 turns snapping off in the
  // pivot's tick.
  snapAngle = std::clamp(
      snapAngle - static_cast<float>(direction) * PuzEdFrameTime() * kPuzEdTurnRate, 0.0f, 180.0f);
  static_cast<PuzPivotObject*>(selected)->snapAngle = std::trunc(snapAngle);
  RebuildHelp();
}

void PuzSetRotationBrush::RebuildHelp() {
  if (!selected) {
    infoText = "Select an Object using the LMB. Note that bipeds can't be rotated.\n";
    return;
  }
  // Each formatted line fits in the 256-byte buffer, and the angles print as whole numbers.
  char line[256];
  infoText = "Position/Rotation\n";
  if (!isPivot) {
    infoText +=
        "Note that bipeds can't be rotated, and that only pivot joints have a target "
        "rotation\n";
  }
  std::snprintf(line, sizeof(line), "Left/Right to change rotation : %i\n",
                static_cast<int>(angle));
  infoText += line;
  if (isPivot) {
    infoText += "CTRL : Toggle between Initial and Target rotation :  ";
    infoText += editingInitial ? "initial" : "destination";
    infoText += "\n";
    std::snprintf(line, sizeof(line), "UP/DOWN: Setup snap to nearest degree : %i\n",
                  static_cast<int>(snapAngle));
    infoText += line;
  }
}

void PuzSetRotationBrush::Render(const Vec2& origin, float scale) {
  if (PuzEdHolds(Puzzle(), selected)) {
    selected->RenderDebug(origin, scale);
  } else if (selected) {
    selected = nullptr;
    RebuildHelp();
  }
}

// --- Image brush ------------------------------------------------------------------------

int32_t& PuzSetImageBrush::EditedState() {
  // A function-local static: every image brush shares it, and it persists after one brush is gone
  // and another is made.
  static int32_t state = 0;
  return state;
}

PuzSetImageBrush::PuzSetImageBrush(editor::EditorMain* owner) : PuzBrushBase(owner) {
  RebuildHelp();
}

void PuzSetImageBrush::RebuildHelp() {
  if (!selected) {
    infoText = "Select an Object using the LMB. \n";
    return;
  }
  const PuzVisual* visual = selected->GetVisual();
  infoText = "Updating image:\n";
  infoText += "CTRL : Toggle between Biped Animation and Sprite  : ";
  infoText += visual ? visual->GetKindName() : "";
  infoText += "\n";
  infoText += "SHIFT : Toggle which animation you're currently setting: ";
  infoText += PuzObjectBase::StateName(EditedState());
  infoText += "\n";
  infoText += "Enter to set Image/Animation\n\n";
}

void PuzSetImageBrush::OnLeftDown() {
  selected = ObjectUnderCursor();
  RebuildHelp();
  // Selecting an object also switches it to the edited state, so that state's image is shown.
  if (selected) selected->SetState(EditedState());
}

void PuzSetImageBrush::OnShiftKey() {
  int32_t& state = EditedState();
  // Cycles through 0..kStateCount-1 and wraps from the last state back to 0.
  state = state >= PuzObjectBase::kStateCount - 1 ? 0 : state + 1;
  if (PuzEdHolds(Puzzle(), selected)) selected->SetState(state);
  RebuildHelp();
}

void PuzSetImageBrush::OnCtrlKey() {
  if (!PuzEdHolds(Puzzle(), selected)) return;
  const PuzVisual* visual = selected->GetVisual();
  const std::string kind = visual ? visual->GetKindName() : "";
  std::string next = "biped";
  const char* image = "dog_active_idle";
  // Cycles the visual from biped to item to sprite; a sprite, any other kind or no visual goes to
  // biped next.
  if (kind == "biped") {
    next = "item";
    image = "default_item";
  } else if (kind == "item") {
    next = "sprite";
    image = kPuzEdDefaultImage;
  }
  selected->SetVisual(next);
  // A new visual gets a default image for state 0 only.
  selected->SetStateImage(0, image);
  RebuildHelp();
}

void PuzSetImageBrush::OnEnterKey() {
  if (!editor || !PuzEdHolds(Puzzle(), selected)) return;
  const PuzVisual* visual = selected->GetVisual();
  const std::string kind = visual ? visual->GetKindName() : "sprite";
  if (kind == "biped") {
    std::vector<std::string> names;
    // Gathers the base names of the .sbp files in both folders into one selection list.
    for (const char* pattern : {"bganim/*.sbp", "anim/*.sbp"}) {
      DirectoryList list;
      list.Scan(pattern);
      for (int32_t i = 0; i < list.GetCount(); ++i) {
        names.push_back(util::GetFileBaseName(list.GetEntry(i)));
      }
    }
    editor->OpenSelection(this, "Bipeds")->SetEntries(names);
  } else if (kind == "item") {
    editor::EditorPanel* panel = editor->OpenPanel(this, "Items");
    for (const char* file : {"puzzle/sprites.lua", "swap/sprites.lua", "ui_img/sprites.lua"}) {
      // Loads each sprite set into the panel opened for items.
      panel->LoadSpriteSet(file, false);
    }
  } else {
    editor::EditorPanel* panel = editor->OpenPanel(this, "Sprite");
    for (const char* file :
         {"sprites/sprites.lua", "img/sprites.lua", "ui_img/sprites.lua", "decals/sprites.lua"}) {
      panel->LoadSpriteSet(file, false);
    }
  }
}

void PuzSetImageBrush::OnPanelSelect(const std::string& entry) {
  // A pick from any of these panels sets the image of the shared edited state.
  if (PuzEdHolds(Puzzle(), selected)) selected->SetStateImage(EditedState(), entry);
}

void PuzSetImageBrush::Render(const Vec2& origin, float scale) {
  if (PuzEdHolds(Puzzle(), selected)) {
    selected->RenderDebug(origin, scale);
  } else if (selected) {
    selected = nullptr;
    RebuildHelp();
  }
}
