/*
 * Implements a 2D particle-system editor on top of EditorMain. Number keys select brushes built by
 * the factories below, and each brush edits the selected emitter group through the PartEditor it
 * belongs to. The editor borrows the Part2DSystem it is given or owns one. It ticks that system
 * together with a PartSpawner that emits particles at the system position, and draws the
 * particles, debug shapes and the selected group's stats. PartScene's Save and Load reach the
 * editor through a static slot, and a flag stops Save from writing while an editor is being built.
 */
#include "editor/part_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "editor/editor_side_panel.h"
#include "graphics/debug_draw.h"
#include "particles/emitter.h"
#include "particles/drift_rules.h"
#include "particles/emitter_group.h"
#include "ui/font_manager.h"
#include "ui/input_latch.h"
#include "ui/keyboard_device.h"
#include "ui/ui_manager.h"

namespace {

constexpr uint32_t kPartVkTab = 0x09;
constexpr uint32_t kPartVkUp = 0x26;
constexpr uint32_t kPartVkDown = 0x28;
constexpr uint32_t kPartRed = 0xFFFF0000;

// Function-local statics are initialised on first use. PartEditorSceneHolder's constructor raises
// the flag, and the PartEditor constructor drops it once it has registered itself in the slot.
// While the flag is raised, Save reports success without writing.
bool& PartEditorOpening() {
  static bool opening = false;
  return opening;
}

// Holds the editor constructed last; that editor's destructor clears the slot only if it still
// holds it.
part2d::PartEditor*& OpenPartEditorSlot() {
  static part2d::PartEditor* open = nullptr;
  return open;
}

// Size of one screen pixel in the 0..1 units used here, e.g. 1/1280 on a screen 1280 pixels wide.
// The max with 1 keeps a zero width from dividing by zero.
float PartPixelX() {
  return 1.0f / static_cast<float>(std::max<uint32_t>(ScreenMetrics.width, 1));
}
float PartPixelY() {
  return 1.0f / static_cast<float>(std::max<uint32_t>(ScreenMetrics.height, 1));
}

// Example: p (0.6, 0.5), origin (0.5, 0.5) and scale 2 give (0.2, 0).
Vec2 PartToScreen(const Vec2& p, const Vec2& origin, float scale) {
  return Vec2((p.x - origin.x) * scale, (p.y - origin.y) * scale);
}

float PartLength(const Vec2& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// Factories handed to RegisterBrush; each builds a brush for the editor that calls it.
std::unique_ptr<editor::EditorBrush> MakeGroupBrush(editor::EditorMain* e) {
  return std::make_unique<GroupBrush>(e);
}
std::unique_ptr<editor::EditorBrush> MakeSpriteSelectBrush(editor::EditorMain* e) {
  auto brush = std::make_unique<SpriteSelectBrush>(e);
  // Fills the side panel for the new brush from the effects sprite file without clearing it first.
  e->OpenPanel(brush.get(), "Sprites")->LoadSpriteSet("effects/sprites.lua", false);
  return brush;
}
std::unique_ptr<editor::EditorBrush> MakeInitialForceBrush(editor::EditorMain* e) {
  return std::make_unique<InitialForceBrush>(e);
}
std::unique_ptr<editor::EditorBrush> MakeParticleSizeBrush(editor::EditorMain* e) {
  return std::make_unique<ParticleSizeBrush>(e);
}
std::unique_ptr<editor::EditorBrush> MakeGravityBrush(editor::EditorMain* e) {
  return std::make_unique<GravityBrush>(e);
}
std::unique_ptr<editor::EditorBrush> MakeLifespanBrush(editor::EditorMain* e) {
  return std::make_unique<LifespanBrush>(e);
}
std::unique_ptr<editor::EditorBrush> MakeStretchBrush(editor::EditorMain* e) {
  return std::make_unique<StretchPartBrush>(e);
}
std::unique_ptr<editor::EditorBrush> MakeColorRampBrush(editor::EditorMain* e) {
  return std::make_unique<ColorRampBrush>(e);
}

}  // namespace

// --- PartScene --------------------------------------------------------------------------

bool PartScene::Save(const std::string& fileName) {
  if (PartEditorOpening()) return true;  // nothing to write yet
  part2d::PartEditor* open = part2d::PartEditor::GetOpen();
  if (!open || !open->GetSystem()) return false;
  // A system without groups writes nothing; that is no failure (the editor's first autosave
  // comes before any group). A file that cannot be written is.
  return open->GetSystem()->GetEmitterCount() < 1 || open->GetSystem()->Save(fileName);
}

// False when no editor is open. Otherwise LoadFile decides, and on failure the current system
// stays.
bool PartScene::Load(const std::string& fileName) {
  part2d::PartEditor* open = part2d::PartEditor::GetOpen();
  return open && open->LoadFile(fileName);
}

namespace part2d {

// --- PartSpawner ------------------------------------------------------------------------

void PartSpawner::CycleMode() {
  // Cycles 0, 1, 2, then back to 0. Entering 1 sets a two-second interval and entering 2 one of
  // 0.01 s; going back to 0 keeps the 0.01 s interval.
  if (mode == 0) {
    mode = 1;
    interval = 2.0f;
  } else if (mode == 1) {
    mode = 2;
    interval = 0.01f;
  } else {
    mode = 0;
  }
}

// The clock gathers dt until it passes the interval, then each whole interval spawns on every
// group at the system position. With a 0.01 s interval and a 0.035 s frame, three passes run,
// giving three particles per group, and about 0.005 s carries over. A negative interval stops
// spawning.
void PartSpawner::Update(float dt) {
  clock += dt;
  if (interval < 0.0f || !(clock > interval) || !system_) return;
  // A zero interval would never let the clock fall below it.
  if (interval <= 0.0f) {
    clock = 0.0f;
    return;
  }
  while (clock > interval) {
    clock -= interval;
    for (int32_t i = 0; i < system_->GetEmitterCount(); ++i) {
      Part2DEmitter* e = system_->GetEmitter(i);
      if (mode == 1) {
        // Mode 1 is a burst that refills each group up to MaxC live particles. Zeroing the clock
        // ends the loop after this pass and drops any leftover time.
        clock = 0.0f;
        for (int32_t n = e->MaxC - e->GetLiveCount(); n > 0; --n)
          e->SpawnParticle(system_->position);
      } else {
        e->SpawnParticle(system_->position);
      }
    }
  }
}

// --- PartEditor -------------------------------------------------------------------------

const char* const PartEditor::kHelp =
    "Editor Help [H]:\t\t\t\t\t\t\n(1) : Create/delete groups\t\t\t\t\n(2) : Set "
    "Texture\t\t\t\t\t\t\n(3) : Set Initial force\t\t\t\t\n(4) : Set intial and final "
    "size\t\t\n(5) : Gravity\t\t\t\t\t\t\t\n(6) : Min/Max lifespan\t\t\t\t\t\n(7) : Stretch "
    "particle speed\t\t\t\n(0) : Color ramp\t\t\t\t\t\t\n\t\t\t\t\t\t\t\t\t\t\nTAB : Toggle "
    "continuous/burst generation \n(A) : Toggle additive blending on/off\t\n(R) : Toggle force "
    "rectangular on/off\t\n(S) : Toggle force constant size on/off\t\n(F) : Force single offset "
    "on/off\t\t\n\t\t\t\t\t\t\t\t\t\t\n(U) : Toggle UI off\t\t\t\t\t\n(H) : Toggle Help text "
    "off\t\t\t\t\n(D) : Toggle Debug Draw on/off\t\t\t\n(F9)\t: Save\t\t\t\t\t\t\t\n(F10)  : "
    "Load\t\t\t\t\t\t\t\n";

namespace detail {
// Raises the opening flag until the PartEditor constructor lowers it.
PartEditorSceneHolder::PartEditorSceneHolder() {
  PartEditorOpening() = true;
}
}  // namespace detail

PartEditor* PartEditor::GetOpen() {
  return OpenPartEditorSlot();
}

PartEditor::PartEditor(Part2DSystem* system) : EditorMain(&scene, "p2d") {
  helpText = kHelp;
  // Brushes are bound to keys 1 to 7 and 0.
  RegisterBrush("Groups", '1', &MakeGroupBrush);
  RegisterBrush("SetTexture", '2', &MakeSpriteSelectBrush);
  RegisterBrush("InitialForce", '3', &MakeInitialForceBrush);
  RegisterBrush("ParticleSize", '4', &MakeParticleSizeBrush);
  RegisterBrush("Gravity", '5', &MakeGravityBrush);
  RegisterBrush("Lifespan", '6', &MakeLifespanBrush);
  RegisterBrush("StretchPart", '7', &MakeStretchBrush);
  RegisterBrush("ColorRamp", '0', &MakeColorRampBrush);
  // The slot, the flag and system_ are all set before the AutoSave below. The first autosave
  // therefore finds this editor and its system, and with no groups yet Save returns true without
  // writing.
  OpenPartEditorSlot() = this;
  PartEditorOpening() = false;
  // A given system is borrowed; otherwise one is created and owned.
  if (system) {
    system_ = system;
  } else {
    owned_ = std::make_unique<Part2DSystem>();
    system_ = owned_.get();
  }
  spawner_ = std::make_unique<PartSpawner>(system_);
  system_->position = Vec2(0.5f, 0.5f);
  editor::SetAutoSavePrefix("p2d");
  defaultExtension = "p2d";
  autoSaveOnFinish = true;
  AutoSave();
}

PartEditor::~PartEditor() {
  // The brush and side panel go first, as they may point at groups. The spawner holds the system
  // pointer, so it is released before the owned system member. The UI is left visible whatever it
  // was before, and an editor registered later keeps the slot.
  SetBrush(nullptr);
  DropSidePanel();
  spawner_.reset();
  ui::UIManager::Instance().visible = true;
  if (OpenPartEditorSlot() == this) OpenPartEditorSlot() = nullptr;
}

// The selection and spawner point into the old system, so both are dropped before owned_ is
// replaced, which destroys an old owned system. A borrowed system is left alone, and from here on
// the editor owns its system, recentred at (0.5, 0.5).
void PartEditor::Adopt(std::unique_ptr<Part2DSystem> system) {
  selected_ = nullptr;
  spawner_.reset();
  owned_ = std::move(system);
  system_ = owned_.get();
  spawner_ = std::make_unique<PartSpawner>(system_);
  system_->position = Vec2(0.5f, 0.5f);
}

bool PartEditor::LoadFile(const std::string& fileName) {
  // The file is loaded into a fresh system first, so a failing file, or one with no groups, leaves
  // the current system and selection as they were.
  auto loaded = std::make_unique<Part2DSystem>();
  if (!loaded->Load(fileName) || loaded->GetEmitterCount() < 1) return false;
  // The brush may point at the old system's groups.
  SetBrush(nullptr);
  Adopt(std::move(loaded));
  return true;
}

// Example: system at (0.5, 0.5) and selected offset (0.1, -0.2) give (0.6, 0.3); with no selection
// the result is the system position.
Vec2 PartEditor::GetBasePoint() const {
  Vec2 p = system_ ? system_->position : Vec2(0.0f, 0.0f);
  if (selected_) p = Vec2(p.x + selected_->Offset.x, p.y + selected_->Offset.y);
  return p;
}

bool PartEditor::GetGroupBox(int32_t index, Vec2* min, Vec2* max) const {
  if (!system_) return false;
  const Part2DEmitter* e = system_->GetEmitter(index);
  if (!e) return false;
  const Vec2 c(system_->position.x + e->Offset.x, system_->position.y + e->Offset.y);
  const Vec2 h(e->FuzzyBirth.x + kGroupPickPixels * PartPixelX(),
               e->FuzzyBirth.y + kGroupPickPixels * PartPixelY());
  *min = Vec2(c.x - h.x, c.y - h.y);
  *max = Vec2(c.x + h.x, c.y + h.y);
  return true;
}

// Boxes are tested inclusively in index order, so where they overlap the lowest index wins; -1
// means no group is there.
int32_t PartEditor::FindGroupAt(const Vec2& point) const {
  if (!system_) return -1;
  for (int32_t i = 0; i < system_->GetEmitterCount(); ++i) {
    Vec2 a, b;
    if (!GetGroupBox(i, &a, &b)) continue;
    if (point.x >= a.x && point.y >= a.y && point.x <= b.x && point.y <= b.y) return i;
  }
  return -1;
}

void PartEditor::OnKeyDown(const input::KeyRecord& key) {
  // The base class handles its keys first. A, R and S toggle flags on the selected group only; F
  // applies to the whole editor and makes Tick zero every group's offset.
  EditorMain::OnKeyDown(key);
  switch (key.code) {
    case kPartVkTab:
      if (spawner_) spawner_->CycleMode();
      break;
    case 'A':
      if (selected_) selected_->Additive = !selected_->Additive;
      break;
    case 'R':
      if (selected_) selected_->LockRect = !selected_->LockRect;
      break;
    case 'S':
      if (selected_) selected_->LockSize = !selected_->LockSize;
      break;
    case 'F':
      centring_ = !centring_;
      break;
    default:
      break;
  }
}

void PartEditor::Tick(float dt) {
  EditorMain::Tick(dt);
  if (system_ && spawner_) {
    system_->Tick(dt);
    spawner_->Update(dt);
    // Centring runs after the spawner each frame, so while it is on it also overrides the
    // Shift-move of GroupBrush.
    if (centring_) {
      for (int32_t i = 0; i < system_->GetEmitterCount(); ++i) {
        system_->GetEmitter(i)->Offset = Vec2(0.0f, 0.0f);
      }
    }
  }
  if (!selected_) return;
  const Part2DEmitter& g = *selected_;
  // Parts per second is the truncated reciprocal of GenRate: 0.02 gives 50 and 0.3 gives 3. A zero
  // rate or a non-finite reciprocal shows 0.
  const int perSecond = g.GenRate != 0.0f && std::isfinite(1.0f / g.GenRate)
                            ? static_cast<int>(std::trunc(1.0f / g.GenRate))
                            : 0;
  FontManager::Instance().DrawTextF(
      Vec2(0.0f, 0.5f),
      "Force offset\t\t\t: %s\nMax PartC              : %i\nParts / second\t        : %i\n"
      "Particle lifespan      : (%1.2f to %1.2f)\nSprite\t                : %s\n"
      "Initial Size           : (%.2f, %.2f) to (%.2f, %.2f) \n"
      "Final Size             : (%.2f, %.2f) to (%.2f, %.2f) \n"
      "Stretch Speed\t\t\t: (%.2f), %s, %s",
      centring_ ? "Forcing groups centered" : "", static_cast<int>(g.MaxC), perSecond,
      static_cast<double>(g.Lifespan.x), static_cast<double>(g.Lifespan.y), g.Image.c_str(),
      static_cast<double>(g.SizeFromMin.x), static_cast<double>(g.SizeFromMin.y),
      static_cast<double>(g.SizeFromMax.x), static_cast<double>(g.SizeFromMax.y),
      static_cast<double>(g.SizeToMin.x), static_cast<double>(g.SizeToMin.y),
      static_cast<double>(g.SizeToMax.x), static_cast<double>(g.SizeToMax.y),
      static_cast<double>(g.StretchSpeed), g.LockRect ? "Force Rectangular" : "",
      g.LockSize ? "Lock Size" : "");
}

// Particles are drawn over the (0,0)-(1,1) area, then each group's debug shapes. Next come a
// circle of 30 pixels, times scale, around the selected group's base point, and a red cross 8 by
// 10 pixels with a label at the system position.
void PartEditor::Render(const Vec2& origin, float scale) {
  EditorMain::Render(origin, scale);
  if (!system_) return;
  system_->Render(origin, scale, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  for (int32_t i = 0; i < system_->GetEmitterCount(); ++i) {
    system_->GetEmitter(i)->DrawDebug(origin, scale);
  }
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  if (selected_) {
    draw.AddCircle2D(PartToScreen(GetBasePoint(), origin, scale), 30.0f * PartPixelX() * scale,
                     kPartRed);
  }
  const Vec2& p = system_->position;
  draw.AddLine2D(Vec2(p.x - 4.0f * PartPixelX(), p.y), Vec2(p.x + 4.0f * PartPixelX(), p.y),
                 kPartRed);
  draw.AddLine2D(Vec2(p.x, p.y - 5.0f * PartPixelY()), Vec2(p.x, p.y + 5.0f * PartPixelY()),
                 kPartRed);
  FontManager::Instance().DrawTextCenteredF(p, "%s", "System center");
}

}  // namespace part2d

// --- GroupBrush -------------------------------------------------------------------------

GroupBrush::GroupBrush(editor::EditorMain* owner) : PartEditorBrush(owner) {
  infoText =
      "[LMB]:\tSelect group \n[RMB]: Delete group \n[CTRL+LMB]: Create new group\n[ALT+LMB]: "
      "Resize group\n[SHIFT+MOVE]: Move Group\n[UP/DOWN]: Increase/Decrease the number of "
      "particle\n";
}

void GroupBrush::Tick(float dt) {
  part2d::Part2DEmitter* g = Group();
  if (!g) return;
  part2d::Part2DSystem* system = Editor()->GetSystem();
  const Vec2 m = GetWorldMouse();
  // Shift puts the selected group under the mouse. Alt sets FuzzyBirth to the mouse offset from
  // the group's base point. Holding Up or Down changes count by 100 per second within 1..2000.
  if (editor::IsShiftDown()) {
    g->Offset = Vec2(m.x - system->position.x, m.y - system->position.y);
  } else if (editor::IsAltDown()) {
    const Vec2 base = Editor()->GetBasePoint();
    g->FuzzyBirth = Vec2(m.x - base.x, m.y - base.y);
  }
  float step = 0.0f;
  if (input::IsKeyHeld(kPartVkUp)) {
    step = dt * 100.0f;
  } else if (input::IsKeyHeld(kPartVkDown)) {
    step = -dt * 100.0f;
  } else {
    return;
  }
  // count is kept as a float so that per-frame steps below one particle add up. At dt 0.005 each
  // frame adds 0.5, and after truncation MaxC rises by one every second frame.
  count = std::clamp(count + step, 1.0f, 2000.0f);
  g->SetMaxC(static_cast<int32_t>(count));
}

void GroupBrush::OnLeftUp() {
  part2d::PartEditor* ed = Editor();
  part2d::Part2DSystem* system = ed->GetSystem();
  if (!system) return;
  const Vec2 m = GetWorldMouse();
  // Ctrl+click creates a group at the mouse with 100 particles and the default texture and selects
  // it; a plain click selects the group under the mouse. Either way count is synced to the group's
  // MaxC, so Up and Down continue from it.
  if (editor::IsCtrlDown()) {
    part2d::Part2DEmitter* e = system->AddEmitter();
    if (!e) return;
    e->Offset = Vec2(m.x - system->position.x, m.y - system->position.y);
    e->Setup(100, "effects/default_part.png");
    count = static_cast<float>(e->MaxC);
    ed->SetSelected(e);
    return;
  }
  const int32_t hit = ed->FindGroupAt(m);
  if (hit < 0) return;
  ed->SetSelected(system->GetEmitter(hit));
  count = static_cast<float>(system->GetEmitter(hit)->MaxC);
}

bool GroupBrush::OnRightUp(const Vec2& /*position*/) {
  part2d::PartEditor* ed = Editor();
  const int32_t hit = ed->FindGroupAt(GetWorldMouse());
  if (hit < 0) return false;
  part2d::Part2DEmitter* e = ed->GetSystem()->GetEmitter(hit);
  // The selection is cleared before removal so it never points at a removed group. The method
  // returns true only when a group was under the mouse.
  if (e == ed->GetSelected()) ed->SetSelected(nullptr);
  ed->GetSystem()->RemoveEmitter(e);
  return true;
}

void SpriteSelectBrush::OnPanelSelect(const std::string& entry) {
  // The entry is a sprite name chosen in the sprite panel; with no selected group the choice is
  // dropped.
  if (part2d::Part2DEmitter* g = Group()) g->SetImage(entry);
}

// --- Node brushes -----------------------------------------------------------------------

Force2Brush::Force2Brush(editor::EditorMain* owner, int32_t nodes, const char* info)
    : PartEditorBrush(owner), count_(nodes), nodes_(static_cast<size_t>(nodes) + 1) {
  // nodes_ has one slot more than the node count, so nodes_[current_] stays valid after the last
  // click sets current_ to count_.
  infoText = info;
}

void Force2Brush::Tick(float /*dt*/) {
  // A finished brush still gets this frame's tick before the editor drops it: applying the
  // nodes again would undo a right click that cleared the value.
  if (!Group() || finished) return;
  const Vec2 base = Editor()->GetBasePoint();
  // The node being placed follows the mouse and every later node sits on the base point, adding
  // nothing relative to it. Apply then writes the values live.
  nodes_[static_cast<size_t>(current_)] = GetWorldMouse();
  for (size_t i = static_cast<size_t>(current_) + 1; i < nodes_.size(); ++i) nodes_[i] = base;
  Apply();
}

void Force2Brush::OnLeftUp() {
  // Each left click fixes the current node; after the last one current_ rests at count_ and the
  // brush is finished.
  ++current_;
  if (current_ >= count_) {
    current_ = count_;
    finished = true;
  }
}

bool Force2Brush::OnRightUp(const Vec2& /*position*/) {
  // Reopens the last fixed node, which then follows the mouse again.
  if (current_ >= 1) --current_;
  return false;
}

void Force2Brush::Render(const Vec2& origin, float scale) {
  if (!Group()) return;
  const Vec2 base = PartToScreen(Editor()->GetBasePoint(), origin, scale);
  // Draws a line from the base point to each fixed node and to the one being placed, with Label(i)
  // at its midpoint.
  for (int32_t i = 0; i <= current_ && i < static_cast<int32_t>(nodes_.size()); ++i) {
    const Vec2 n = PartToScreen(nodes_[static_cast<size_t>(i)], origin, scale);
    dd::DebugDraw::Instance().AddLine2D(base, n, kPartRed, true);
    const std::string label = Label(i);
    FontManager::Instance().DrawTextCenteredF(Vec2((base.x + n.x) * 0.5f, (base.y + n.y) * 0.5f),
                                              "%s", label.c_str());
  }
}

InitialForceBrush::InitialForceBrush(editor::EditorMain* owner)
    : Force2Brush(owner, 2, "[LMB]:\tDefine min/max nodes \n[RMB]: Clear last node nodes ") {}

void InitialForceBrush::Apply() {
  const Vec2 b = Editor()->GetBasePoint();
  // The two nodes are sorted per axis, taken relative to the base point and scaled by 3. Base
  // (0.5, 0.5) with nodes (0.6, 0.4) and (0.55, 0.7) gives lo (0.55, 0.4) and hi (0.6, 0.7). That
  // makes a speed range from (0.15, -0.3) to (0.3, 0.6).
  const Vec2 lo(std::min(nodes_[0].x, nodes_[1].x), std::min(nodes_[0].y, nodes_[1].y));
  const Vec2 hi(std::max(nodes_[0].x, nodes_[1].x), std::max(nodes_[0].y, nodes_[1].y));
  Group()->SetSpeedRange(Vec2((lo.x - b.x) * 3.0f, (lo.y - b.y) * 3.0f),
                         Vec2((hi.x - b.x) * 3.0f, (hi.y - b.y) * 3.0f), 0.0f);
}

LifespanBrush::LifespanBrush(editor::EditorMain* owner)
    : Force2Brush(owner, 2, "[LMB]:\tDefine min/max nodes \n[RMB]: Clear last node nodes ") {}

void LifespanBrush::Apply() {
  const Vec2 b = Editor()->GetBasePoint();
  // Each node's distance from the base point, times 50, is a lifespan bound; a node 0.1 away gives
  // 5.0. The two are not ordered, so node 0 sets x even when it is the farther one.
  Group()->Lifespan = Vec2(PartLength(Vec2(b.x - nodes_[0].x, b.y - nodes_[0].y)) * 50.0f,
                           PartLength(Vec2(b.x - nodes_[1].x, b.y - nodes_[1].y)) * 50.0f);
}

std::string LifespanBrush::Label(int32_t node) const {
  char text[64];
  const part2d::Part2DEmitter* g = Group();
  const float v = g ? (node == 0 ? g->Lifespan.x : g->Lifespan.y) : 0.0f;
  // Shows the group's current value; snprintf cuts the text to fit the 64-byte buffer.
  std::snprintf(text, sizeof(text), node == 0 ? "Min life range %1.2f" : "Max life range %1.2f",
                static_cast<double>(v));
  return text;
}

GravityBrush::GravityBrush(editor::EditorMain* owner)
    : Force2Brush(owner, 1, "[LMB] set gravity direction and magnitude") {}

void GravityBrush::Apply() {
  part2d::Part2DEmitter* g = Group();
  part2d::P2DForceLinear* linear = nullptr;
  // The group's first linear force is reused, or one is created, so repeated edits keep a single
  // gravity force. The cast is made only after the kind check.
  for (const auto& f : g->GetForces()) {
    if (f->GetKind() == part2d::kForceLinear) {
      linear = static_cast<part2d::P2DForceLinear*>(f.get());
      break;
    }
  }
  if (!linear) linear = static_cast<part2d::P2DForceLinear*>(g->CreateForce("linear"));
  if (!linear) return;
  const Vec2 b = Editor()->GetBasePoint();
  const Vec2 m = GetWorldMouse();
  // The mouse offset from the base point times 3, e.g. an offset of (0, 0.1) gives (0, 0.3).
  linear->Force = Vec2((m.x - b.x) * 3.0f, (m.y - b.y) * 3.0f);
}

StretchPartBrush::StretchPartBrush(editor::EditorMain* owner)
    : Force2Brush(owner, 1, "[LMB] Set speed-stretching\n[RMB] Clear speed-stretch") {}

void StretchPartBrush::Apply() {
  const Vec2 b = Editor()->GetBasePoint();
  const Vec2 m = GetWorldMouse();
  // The mouse distance from the base point times 0.7: a distance of 0.2 gives 0.14.
  Group()->StretchSpeed = PartLength(Vec2(m.x - b.x, m.y - b.y)) * 0.7f;
}

bool StretchPartBrush::OnRightUp(const Vec2& /*position*/) {
  if (part2d::Part2DEmitter* g = Group()) g->StretchSpeed = 0.0f;
  // Finishing at once keeps Tick from applying the mouse distance over the cleared value.
  finished = true;
  return false;
}

// --- Box brush --------------------------------------------------------------------------

Box2Brush::Box2Brush(editor::EditorMain* owner, int32_t nodes, const char* info)
    : PartEditorBrush(owner), count_(nodes), nodes_(static_cast<size_t>(nodes) + 1) {
  infoText = info;
}

// Fixed box centres per node: node / 2 picks the column and node % 2 the row. Nodes 0 to 3 give
// (0.25, 0.25), (0.25, 0.75), (0.75, 0.25) and (0.75, 0.75).
Vec2 Box2Brush::Anchor(int32_t node) {
  return Vec2(static_cast<float>(node / 2) * 0.5f + 0.25f,
              static_cast<float>(node % 2) * 0.5f + 0.25f);
}

void Box2Brush::Tick(float /*dt*/) {
  if (!Group()) return;
  const Vec2 a = Anchor(current_);
  const Vec2 m = GetWorldMouse();
  // The node is the per-axis distance from its anchor to the mouse, so it is never negative:
  // anchor (0.25, 0.25) and mouse (0.35, 0.15) give (0.1, 0.1). Later nodes are zeroed before
  // Apply writes the sizes.
  nodes_[static_cast<size_t>(current_)] = Vec2(std::fabs(a.x - m.x), std::fabs(a.y - m.y));
  for (size_t i = static_cast<size_t>(current_) + 1; i < nodes_.size(); ++i) {
    nodes_[i] = Vec2(0.0f, 0.0f);
  }
  Apply();
}

void Box2Brush::OnLeftUp() {
  ++current_;
  if (current_ >= count_) {
    current_ = count_;
    finished = true;
  }
}

bool Box2Brush::OnRightUp(const Vec2& /*position*/) {
  if (current_ >= 1) --current_;
  return false;
}

void Box2Brush::Render(const Vec2& origin, float scale) {
  static const char* const kLabels[] = {"Min From", "Max From", "Min To", "Max To"};
  // Each placed node is drawn as a box centred on its anchor, with width and height equal to the
  // node value, and its label at the anchor.
  for (int32_t i = 0; i <= current_ && i < count_; ++i) {
    const Vec2 a = Anchor(i);
    const Vec2& n = nodes_[static_cast<size_t>(i)];
    dd::DebugDraw::Instance().AddBox2D(
        PartToScreen(Vec2(a.x - n.x * 0.5f, a.y - n.y * 0.5f), origin, scale),
        PartToScreen(Vec2(a.x + n.x * 0.5f, a.y + n.y * 0.5f), origin, scale), kPartRed);
    FontManager::Instance().DrawTextCenteredF(a, "%s", kLabels[i % 4]);
  }
}

ParticleSizeBrush::ParticleSizeBrush(editor::EditorMain* owner)
    : Box2Brush(owner, 4, "[LMB]:\tDefine Size \n[RMB]: Clear any set nodes ") {}

void ParticleSizeBrush::Apply() {
  // Nodes 0 to 3 are the minimum and maximum start size, then the minimum and maximum end size,
  // matching the labels Render draws.
  Group()->SetSizeRanges(nodes_[0], nodes_[1], nodes_[2], nodes_[3]);
}

// --- ColorRampBrush ---------------------------------------------------------------------

ColorRampBrush::ColorRampBrush(editor::EditorMain* owner) : ColorPickerBrush(owner) {
  infoText =
      "[LMB] Click on the wheel to select colors\n[LMB] Click on the current color to add it to "
      "the ramp\n[RMB] Remove the last color added to the ramp\n";
  // The ramp starts as a copy of the group's colour keys, so editing continues from the current
  // ramp.
  if (part2d::Part2DEmitter* g = Group()) ramp = g->colorKeys;
  ApplyRamp();
}

part2d::Part2DEmitter* ColorRampBrush::Group() const {
  // The static_cast is unchecked, so this holds only for a brush owned by a PartEditor.
  return static_cast<part2d::PartEditor*>(editor)->GetSelected();
}

// Rebuilds the group's keys from ramp, calling BuildColorRamp once with no keys and again after
// each key is added.
void ColorRampBrush::ApplyRamp() {
  part2d::Part2DEmitter* g = Group();
  if (!g) return;
  g->colorKeys.clear();
  g->BuildColorRamp();
  for (const math::Vec4& c : ramp) {
    g->colorKeys.push_back(c);
    g->BuildColorRamp();
  }
}

// Live preview while picking: the last ramp entry and the group's last key take the picked colour.
// An empty ramp or key list first gains a white entry instead, which the next change overwrites.
void ColorRampBrush::OnColorChanged(float r, float g, float b, float a) {
  const math::Vec4 picked(r, g, b, a);
  if (!ramp.empty()) {
    ramp.back() = picked;
  } else {
    ramp.emplace_back(1.0f, 1.0f, 1.0f, 1.0f);
  }
  part2d::Part2DEmitter* group = Group();
  if (!group) return;
  if (!group->colorKeys.empty()) {
    group->colorKeys.back() = picked;
  } else {
    group->colorKeys.emplace_back(1.0f, 1.0f, 1.0f, 1.0f);
  }
  group->BuildColorRamp();
}

void ColorRampBrush::OnColorChosen(float r, float g, float b, float a) {
  // A confirmed colour is appended and the keys are rebuilt from the whole ramp.
  ramp.emplace_back(r, g, b, a);
  ApplyRamp();
}

bool ColorRampBrush::OnRightUp(const Vec2& /*position*/) {
  // Drops the newest colour, if there is one, and rebuilds.
  if (!ramp.empty()) ramp.pop_back();
  ApplyRamp();
  return false;
}

void ColorRampBrush::Render(const Vec2& origin, float scale) {
  ColorPickerBrush::Render(origin, scale);
  const float px = 1.0f / static_cast<float>(std::max<uint32_t>(ScreenMetrics.width, 1));
  const float py = 1.0f / static_cast<float>(std::max<uint32_t>(ScreenMetrics.height, 1));
  // The strip sits 30 pixels above the picker's position and is 200 by 20 pixels.
  const Vec2 at(position.x, position.y - 30.0f * py);
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  if (ramp.empty()) {
    draw.AddBox2D(at, Vec2(at.x + 200.0f * px, at.y + 20.0f * py), 0xFFFFFFFF, true);
    return;
  }
  // Colours share the width equally: four colours on a screen 1000 pixels wide are 0.05 wide each.
  const float w = 200.0f * px / static_cast<float>(ramp.size());
  for (size_t i = 0; i < ramp.size(); ++i) {
    const math::Vec4& c = ramp[i];
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    // Channels are clamped, scaled to 255, truncated and packed alpha, red, green, blue: (1, 0.5,
    // 0, 1) gives 0xFFFF7F00.
    const uint32_t argb = (byte(c.w) << 24) | (byte(c.x) << 16) | (byte(c.y) << 8) | byte(c.z);
    const float x = at.x + w * static_cast<float>(i);
    draw.AddBox2D(Vec2(x, at.y), Vec2(x + w, at.y + 20.0f * py), argb, true);
  }
}
