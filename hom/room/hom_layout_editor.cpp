/*
 * Edits a room's layout through brushes: digit and letter keys choose a waypoint, link, path or
 * volume brush, and mouse clicks on the room either start a brush or remove the waypoint or link
 * under the pointer. Each brush reaches the layout through its owning editor and changes it only
 * through HOMLayout methods, rebuilding paths and re-placing layered items after it moves
 * waypoints. The editor also keeps a snapping grid, a snapshot of waypoint positions for Ctrl+Z, a
 * shared preview image used to fill waypoints with layered items, and a level list panel whose
 * rows reload the room. The waypoint brush carries a live waypoint that follows the mouse; if the
 * brush goes away while still carrying it, that waypoint is removed.
 */
#include "hom/room/hom_layout_editor.h"

#include <cmath>
#include <cstdlib>

#include "core/file_system.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/debug_draw.h"
#include "hom/room/hom_layout.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_room.h"
#include "ui/font_manager.h"
#include "ui/ui_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

constexpr uint32_t kLeVkF10 = 0x79;
constexpr uint32_t kLeVkLeft = 0x25;
constexpr uint32_t kLeVkUp = 0x26;
constexpr uint32_t kLeVkRight = 0x27;
constexpr uint32_t kLeVkDown = 0x28;
constexpr uint32_t kLeHoverColour = 0xFFFFFF80;
constexpr uint32_t kLeSelectColour = 0xA0FFFF00;
constexpr float kLeCircle = 15.0f;

// Turns a pixel count into a screen fraction of the width; with invWidth at 1/1000, the 15-pixel
// circle becomes 0.015.
float LePixels(float n) {
  return n * ScreenMetrics.invWidth;
}

// The list's click word is 32 bits: the editor that showed the list is remembered here.
HOMLayoutEditor*& LevelListOwner() {
  // The list's click handler captures nothing, so it reads the owner from here; the destructor
  // clears it when it still points at that editor.
  static HOMLayoutEditor* owner = nullptr;
  return owner;
}

template <typename T>
std::unique_ptr<editor::EditorBrush> LeBrush(HOMLayoutEditor* owner) {
  return std::make_unique<T>(owner);
}

}  // namespace

// Static, so the chosen image outlives any one editor; while it is empty, P without Ctrl also asks
// for a file.
std::string& LayoutPreviewImage() {
  static std::string name;
  return name;
}

editor::EditorMain* CreateLayoutEditor(HOMLayout* layout) {
  return layout ? new HOMLayoutEditor(layout) : nullptr;
}

// --- Editor --------------------------------------------------------------------------------

HOMLayoutEditor::HOMLayoutEditor(HOMLayout* layout)
    : editor::EditorMain(layout, "layoutedit"), layout_(layout) {
  initialFolder = "layouts";
  defaultExtension = "lua";
  helpText = kHelp;
  // The cell is kept in screen fractions per axis so that it is square in pixels; gridSize_ 16 at
  // 1024x768 gives (0.015625, 0.0208).
  gridCell_ = Vec2(static_cast<float>(gridSize_) * ScreenMetrics.invWidth,
                   static_cast<float>(gridSize_) * ScreenMetrics.invHeight);
  // Ctrl+1 in OnKey opens the plugin registered under this name.
  editor::EditorPluginFactory::Instance().Register("puzzle", &HOMLayoutEditor::CreatePuzzlePlugin);
}

HOMLayoutEditor::~HOMLayoutEditor() {
  // The panel stays loaded; it may have gone with the interface already.
  if (levelPanel_ && ui::UIManager::Instance().FindPanel("levellist") == levelPanel_) {
    levelPanel_->SetVisible(false);
  }
  if (LevelListOwner() == this) LevelListOwner() = nullptr;
  snapshot_.clear();
  // Brushes give their unplaced waypoints back while the layout is still known.
  if (dialog_) {
    dialog_->OnClosed();
    dialog_.reset();
  }
  brush_.reset();
}

void HOMLayoutEditor::Tick(float dt) {
  editor::EditorMain::Tick(dt);
  // The hover marker shows only with no brush and no dialog taking all input; the printed type is
  // one-based, matching the digit keys.
  if ((dialog_ && dialog_->TakesAllInput()) || brush_ || !layout_) return;
  const HOMWaypoint* w = layout_->PickWaypoint(mouse_, -1);
  if (!w) return;
  dd::DebugDraw::Instance().AddCircle2D(w->Pos, LePixels(kLeCircle), kLeHoverColour);
  FontManager::Instance().DrawTextF(w->Pos, "Type %i Layer %d Align %s", w->Type + 1, w->Layer,
                                    HOMLayout::AlignmentName(w->Alignment));
}

void HOMLayoutEditor::OnOpened() {
  // UI input stays off while the editor is open; only the level list turns it back on, and
  // ChooseLevel turns it off again.
  ui::UIManager::Instance().EnableInput(false);
}

void HOMLayoutEditor::OnClosed() {
  ui::UIManager::Instance().EnableInput(true);
}

void HOMLayoutEditor::OnLoaded() {
  // A freshly loaded layout replaces the waypoints a brush or the snapshot may refer to.
  SetBrush(nullptr);
  snapshot_.clear();
}

bool HOMLayoutEditor::OnRightClick(const Vec2& position) {
  if (!layout_) return false;
  // A waypoint of any type under the click is tried first, along with its references, and the rest
  // are renumbered; a link is removed only when no waypoint was hit.
  if (layout_->RemoveWaypointAt(position, -1, true)) {
    layout_->RenumberWaypoints();
    return true;
  }
  if (HOMLink* link = layout_->FindLinkAt(position)) {
    layout_->RemoveLink(link, true);
    return true;
  }
  return false;
}

bool HOMLayoutEditor::OnLeftClick(const Vec2& position) {
  if (!layout_) return false;
  // Clicking a waypoint starts a brush that moves it; clicking a link switches to the link brush.
  // The click is never reported as consumed.
  if (HOMWaypoint* w = layout_->PickWaypoint(position, -1)) {
    SetBrush(std::make_unique<HOMLayoutWaypointBrush>(this, w));
  } else if (layout_->FindLinkAt(position)) {
    SetBrush(LeBrush<HOMLayoutLinkBrush>(this));
  }
  return false;
}

bool HOMLayoutEditor::OnKey(const input::KeyRecord& key) {
  const bool ctrl = editor::IsCtrlDown();
  const bool shift = editor::IsShiftDown();
  const uint32_t code = key.code;
  // Keys 1 to 9 give waypoint brushes of types 0 to 8 ('3' gives type 2); Ctrl+1 opens the puzzle
  // plugin instead.
  if (code >= '1' && code <= '9') {
    if (ctrl && code == '1') {
      OpenPlugin("puzzle");
    } else {
      SetBrush(std::make_unique<HOMLayoutWaypointBrush>(this, static_cast<int32_t>(code - '1')));
    }
    return true;
  }
  switch (code) {
    case 'L':
      SetBrush(LeBrush<HOMLayoutLinkBrush>(this));
      return true;
    case 'S':
      SetBrush(LeBrush<HOMLayoutPathBrush>(this));
      return true;
    case 'V':
      SetBrush(LeBrush<HOMLayoutVolumeBrush>(this));
      return true;
    case 'D':
      if (layout_) layout_->linkArrows = !layout_->linkArrows;
      return true;
    // Ctrl+G doubles the grid, Shift+G halves it, and plain G toggles it.
    case 'G':
      if (ctrl) {
        ChangeGrid(1);
      } else if (shift) {
        ChangeGrid(-1);
      } else {
        gridOn_ = !gridOn_;
      }
      return true;
    case 'P':
      RefreshPreviewItems(ctrl);
      return true;
    case 'R':
      ShowLevelList();
      return true;
    // Z records the current positions, and Ctrl+Z puts them back.
    case 'Z':
      if (ctrl) {
        RestoreSnapshot();
      } else {
        TakeSnapshot();
      }
      return true;
    // F10 drops the brush but returns false, so the key is still passed on.
    case kLeVkF10:
      SetBrush(nullptr);
      return false;
    default:
      return false;
  }
}

void HOMLayoutEditor::ChangeGrid(int32_t step) {
  // The size doubles or halves only while it is below kMaxGrid or above kMinGrid (16 becomes 32);
  // any change also turns the grid on.
  if (step > 0 && gridSize_ < kMaxGrid) gridSize_ *= 2;
  if (step < 0 && gridSize_ > kMinGrid) gridSize_ /= 2;
  gridOn_ = true;
  gridCell_ = Vec2(static_cast<float>(gridSize_) * ScreenMetrics.invWidth,
                   static_cast<float>(gridSize_) * ScreenMetrics.invHeight);
}

void HOMLayoutEditor::RenderUnderBrush(const Vec2&, float) {
  // A zero cell would never reach 1 and loop forever. Lines run from 0 to 1 inclusive, so a 0.25
  // cell draws five lines per axis.
  if (!gridOn_ || gridCell_.x <= 0.0f || gridCell_.y <= 0.0f) return;
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  for (int32_t i = 0;; ++i) {
    const float y = static_cast<float>(i) * gridCell_.y;
    if (y > 1.0f) break;
    draw.AddLine2D(Vec2(0.0f, y), Vec2(1.0f, y), kGridColour);
  }
  for (int32_t i = 0;; ++i) {
    const float x = static_cast<float>(i) * gridCell_.x;
    if (x > 1.0f) break;
    draw.AddLine2D(Vec2(x, 0.0f), Vec2(x, 1.0f), kGridColour);
  }
}

void HOMLayoutEditor::TakeSnapshot() {
  snapshot_.clear();
  if (!layout_) return;
  // Only UIDs and positions are recorded; types, links and paths are not part of the snapshot.
  for (const HOMWaypoint* w : layout_->Waypoints()) snapshot_.push_back({w->UID, w->Pos});
}

void HOMLayoutEditor::RestoreSnapshot() {
  if (!layout_) return;
  for (const SnapshotEntry& e : snapshot_) {
    // Waypoints removed since the snapshot are skipped, and waypoints added later keep their
    // place; paths are then rebuilt for every waypoint, since any of them may have moved.
    if (HOMWaypoint* w = layout_->FindWaypointByUid(e.uid)) w->Pos = e.position;
  }
  layout_->RebuildPaths(nullptr);
}

void HOMLayoutEditor::RefreshPreviewItems(bool choose) {
  SetBrush(nullptr);
  if (!layout_) return;
  std::string& preview = LayoutPreviewImage();
  // Item text is the preview name plus the waypoint's one-based index in the list; waypoints that
  // already have an item are skipped but still counted, so with "crate" the third waypoint gets
  // "crate3".
  auto addMissing = [&]() {
    int32_t i = 0;
    for (HOMWaypoint* w : layout_->Waypoints()) {
      ++i;
      if (layout_->GetLayeredItem(w)) continue;
      layout_->AddLayeredItem(preview + std::to_string(i), preview, w);
    }
  };
  // With an image already remembered and no Ctrl, only the missing items are added; otherwise a
  // png is asked for.
  if (!choose && !preview.empty()) {
    addMissing();
  } else {
    const std::string path = editor::OpenFileDialog("png", "Load image", "img");
    // A path shorter than four characters leaves the items as they were.
    if (path.size() >= 4) {
      preview = path;
      const std::string bare = util::GetPathFileName(path, false);
      ui::UISprite probe;
      // When the bare file name loads as an image on its own, it is stored instead of the full
      // path.
      if (probe.SetImage(bare, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false) && probe.HasImage()) {
        preview = bare;
      }
      // A newly chosen image replaces every layered item.
      layout_->ClearLayeredItems();
      addMissing();
    }
  }
  // Placement runs on every branch, including when no image was taken.
  layout_->PlaceLayeredItems();
}

void HOMLayoutEditor::ShowLevelList() {
  ui::UIManager& manager = ui::UIManager::Instance();
  // The panel is looked up once: an existing panel with that name, then one loaded from the ui
  // file, otherwise one built here with a full-screen background that blocks input.
  if (!levelPanel_) {
    levelPanel_ = manager.FindPanel("levellist");
    vfs::FileSystem& files = vfs::FileSystem::Instance();
    if (!levelPanel_ && files.Exists("ui/levellist.ui")) {
      vfs::FileData file;
      if (files.Open("ui/levellist.ui", file)) levelPanel_ = manager.LoadPanel(file);
    }
    if (!levelPanel_) {
      levelPanel_ = manager.CreatePanel("levellist");
      levelPanel_->Init("levellist", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
      levelPanel_->BlockAll = true;
      levelPanel_->SetStateImage(0, "framework/blue.png");
    }
  }
  // The found widget is checked to be a list before the cast; otherwise a list is built together
  // with a vertical slider that serves as its scroll bar.
  if (!levelList_) {
    ui::UIWidget* found = levelPanel_->FindByName("list");
    if (found && found->GetType() == ui::kTypeList) levelList_ = static_cast<ui::UIListWidget*>(found);
    if (!levelList_) {
      auto* list = new ui::UIListWidget(levelPanel_, "list", 0, 9);
      list->Init("list", Vec2(0.25f, 0.1f), Vec2(0.5f, 0.5f));
      list->SetStateImage(0, "framework/dark.png");
      levelPanel_->AddChild(list);
      auto* slider = new ui::UIVerSlider(levelPanel_, "vslider");
      slider->Init("vslider", Vec2(0.75f, 0.1f), Vec2(0.05f, 0.5f));
      slider->SetSpriteImage(0, "framework/alpha_mask.png");
      slider->SetSpriteImage(ui::UIVerSlider::kThumbSprite, "framework/slider_button.png");
      slider->iconSize = Vec2(0.01f, 0.01f);
      levelPanel_->AddChild(slider);
      list->vertBar = slider;
      levelList_ = list;
    }
  }
  levelList_->ClearRows();
  // One row per room, in RoomData's order; the row index is not used.
  for (const RoomInfo* room : RoomData::Instance().Ordered()) {
    const int32_t row = levelList_->AddRow(room->Name, -1);
    (void)row;
  }
  LevelListOwner() = this;
  // Set again on each showing, so the editor that showed the list last receives the click.
  levelList_->clickHandler = [](ui::UIListRow* row, bool selected, ui::UIListWidget* list,
                                uint32_t) {
    OnLevelChosen(row, selected, list, LevelListOwner());
  };
  levelList_->clickWord = 0;
  levelPanel_->SetVisible(true);
  manager.BringToFront(levelPanel_);
  // Input has to be on for the list to be clicked, since OnOpened turned it off.
  manager.EnableInput(true);
}

void HOMLayoutEditor::OnLevelChosen(ui::UIListRow* row, bool, ui::UIListWidget*, void* user) {
  auto* self = static_cast<HOMLayoutEditor*>(user);
  if (!self || !row) return;
  // The row's wide text is converted to UTF-8 and used as the room name.
  self->ChooseLevel(util::WideToUtf8(row->text));
}

void HOMLayoutEditor::ChooseLevel(const std::string& roomName) {
  if (levelPanel_) levelPanel_->SetVisible(false);
  ui::UIManager::Instance().EnableInput(false);
  if (!layout_ || !layout_->room) return;
  // Layered items are cleared before the room unloads, because the room's item list owns them.
  layout_->ClearLayeredItems();
  HOMRoom* room = layout_->room;
  room->Unload();
  room->Load(roomName);
}

// --- Brushes -------------------------------------------------------------------------------

HOMLayoutBrush::HOMLayoutBrush(HOMLayoutEditor* owner) : editor::EditorBrush(owner) {}

HOMLayout* HOMLayoutBrush::Layout() const {
  // Gives null once the brush has no editor.
  return editor ? Editor()->GetLayout() : nullptr;
}

Vec2 HOMLayoutBrush::MousePosition() const {
  return editor ? editor->GetMouse() : Vec2(0.0f, 0.0f);
}

// Waypoints.

HOMLayoutWaypointBrush::HOMLayoutWaypointBrush(HOMLayoutEditor* owner, int32_t waypointType)
    : HOMLayoutBrush(owner), type(waypointType) {
  infoText = kInfo;
  // A waypoint is created at once under the mouse and follows it until it is placed.
  CreateNext();
}

// The moved waypoint's settings are copied so that key steps start from its values; rotation is
// truncated to whole degrees (37.6 becomes 37).
HOMLayoutWaypointBrush::HOMLayoutWaypointBrush(HOMLayoutEditor* owner, HOMWaypoint* waypoint)
    : HOMLayoutBrush(owner), carried(waypoint), moving(true) {
  infoText = kInfo;
  if (waypoint) {
    position = waypoint->Pos;
    type = waypoint->Type;
    rotation = static_cast<int32_t>(waypoint->Rot);
    layer = waypoint->Layer;
    alignment = waypoint->Alignment;
  }
}

HOMLayoutWaypointBrush::~HOMLayoutWaypointBrush() {
  // A waypoint still carried at this point has not been placed, so it is removed along with its
  // references, and numbering and paths are redone.
  HOMLayout* layout = Layout();
  if (!carried || !layout) return;
  layout->RemoveWaypoint(carried, true);
  carried = nullptr;
  layout->RenumberWaypoints();
  layout->RebuildPaths(nullptr);
}

void HOMLayoutWaypointBrush::CreateNext() {
  HOMLayout* layout = Layout();
  if (!layout) return;
  position = GetWorldMouse();
  carried = layout->AddWaypoint(position, type, static_cast<float>(rotation), layer);
  // The brush's alignment is handed on, so waypoints placed one after another share it.
  carried->Alignment = alignment;
}

void HOMLayoutWaypointBrush::Refresh() {
  HOMLayout* layout = Layout();
  if (!carried || !layout) return;
  // Paths through the carried waypoint are rebuilt, and its layered item, if any, is placed again.
  layout->RebuildPaths(carried);
  if (layout->GetLayeredItem(carried)) layout->PlaceLayeredItem(carried);
}

void HOMLayoutWaypointBrush::Tick(float) {
  if (!carried) return;
  Vec2 target = GetWorldMouse();
  // With Shift, the first nonzero move locks one axis. The y delta is scaled by the aspect ratio
  // so both axes compare in pixels: at 1600x900, a delta of (0.02, 0.01) compares 0.02 with
  // 0.0178, which locks y and allows horizontal movement only.
  if (editor::IsShiftDown()) {
    if (!lockX && !lockY) {
      const Vec2 d = target - carried->Pos;
      if (d.x != 0.0f || d.y != 0.0f) {
        const float aspect = ScreenMetrics.height > 0 ? static_cast<float>(ScreenMetrics.width) /
                                                            static_cast<float>(ScreenMetrics.height)
                                                      : 1.0f;
        if (std::fabs(d.x) > std::fabs(d.y * aspect)) {
          lockY = true;
        } else {
          lockX = true;
        }
      }
    }
  } else {
    // Releasing Shift frees both axes.
    lockX = false;
    lockY = false;
  }
  if (lockX) target.x = carried->Pos.x;
  if (lockY) target.y = carried->Pos.y;
  const HOMLayoutEditor* owner = Editor();
  if (owner && owner->IsGridOn()) {
    const Vec2& cell = owner->GetGridCell();
    // Rounds to the nearest grid line: with a 0.25 cell, x 0.37 gives floor(1.48 + 0.5) = 1, so x
    // becomes 0.25.
    if (cell.x > 0.0f) target.x = std::floor(target.x / cell.x + 0.5f) * cell.x;
    if (cell.y > 0.0f) target.y = std::floor(target.y / cell.y + 0.5f) * cell.y;
  }
  // Paths are rebuilt only when the snapped position actually changed.
  if (target.x != carried->Pos.x || target.y != carried->Pos.y) {
    carried->Pos = target;
    position = target;
    Refresh();
  }
}

void HOMLayoutWaypointBrush::Render(const Vec2&, float) {
  FontManager::Instance().DrawTextF(MousePosition(), "Type: %i, Layer: %d, Align: %s", type + 1,
                                    layer, HOMLayout::AlignmentName(alignment));
}

void HOMLayoutWaypointBrush::OnLeftUp() {
  lockX = false;
  lockY = false;
  // A moved waypoint is released so that the destructor keeps it, and finished ends the brush;
  // when creating, the current waypoint stays where it is and a new one starts.
  if (moving) {
    carried = nullptr;
    finished = true;
    return;
  }
  CreateNext();
}

bool HOMLayoutWaypointBrush::OnRightUp(const Vec2&) {
  HOMLayout* layout = Layout();
  if (!layout) return true;
  // The carried waypoint sits under the pointer: it steps aside for the search.
  const bool listed = carried && layout->waypoints.Remove(carried, false);
  // Only waypoints of the brush's type are removed.
  layout->RemoveWaypointAt(GetWorldMouse(), type, true);
  if (listed) layout->waypoints.Add(carried);
  return true;
}

void HOMLayoutWaypointBrush::StepVertical(int direction) {
  layer += direction;
  if (!carried) return;
  carried->Layer = layer;
  Refresh();
}

void HOMLayoutWaypointBrush::StepHorizontal(int amount) {
  if (!carried) return;
  if (editor::IsShiftDown()) {
    // Shift first snaps down to a multiple of 45 and then steps 45: 50 goes to 90 stepping right
    // and to 0 stepping left.
    rotation -= rotation % 45;
    rotation += amount > 0 ? 45 : -45;
  } else {
    rotation += amount;
  }
  while (rotation < 0) rotation += 360;
  while (rotation > 360) rotation -= 360;
  // After the wrap the value lies between 0 and 360, with 360 kept as is; -10 becomes 350.
  carried->Rot = static_cast<float>(rotation);
  Refresh();
}

void HOMLayoutWaypointBrush::OnCtrlKey() {
  // Toggles between the two alignments, 0 and 1.
  alignment = (alignment + 1) % 2;
  if (!carried) return;
  carried->Alignment = alignment;
  Refresh();
}

// Links.

HOMLayoutLinkBrush::HOMLayoutLinkBrush(HOMLayoutEditor* owner) : HOMLayoutBrush(owner) {
  infoText = kInfo;
}

void HOMLayoutLinkBrush::Render(const Vec2&, float) {
  if (!first) return;
  dd::DebugDraw::Instance().AddCircle2D(first->Pos, LePixels(kLeCircle), kLeSelectColour);
}

void HOMLayoutLinkBrush::OnLeftUp() {
  HOMLayout* layout = Layout();
  if (!layout) {
    PROGRAMMER_ASSERT();
    return;
  }
  // The first click sets the start, even on empty space, which yields no start. Each later click
  // on a waypoint links the start to it unless it is the same waypoint or FindLink already finds
  // that pair, then makes it the new start, so clicks chain links.
  HOMWaypoint* clicked = layout->PickWaypoint(MousePosition(), -1);
  if (!first) {
    first = clicked;
    return;
  }
  if (!clicked) return;
  second = clicked;
  if (clicked != first && !layout->FindLink(first, clicked)) layout->AddLink(first, clicked);
  first = clicked;
}

bool HOMLayoutLinkBrush::OnRightUp(const Vec2& position) {
  if (HOMLayout* layout = Layout()) {
    if (HOMLink* link = layout->FindLinkAt(position)) layout->RemoveLink(link, true);
  }
  return true;
}

void HOMLayoutLinkBrush::OnCtrlKey() {
  // Ctrl forgets the start, so the next click begins a new chain.
  first = nullptr;
}

// Paths.

HOMLayoutPathBrush::HOMLayoutPathBrush(HOMLayoutEditor* owner) : HOMLayoutBrush(owner) {
  infoText = kInfo;
}

HOMLayoutPathBrush::~HOMLayoutPathBrush() {
  HOMLayout* layout = Layout();
  if (!layout) return;
  // A path left with fewer than two points is removed, and all paths are then rebuilt.
  if (path && path->points.size() < 2) layout->RemovePath(path, true);
  path = nullptr;
  layout->RebuildPaths(nullptr);
}

void HOMLayoutPathBrush::OnLeftUp() {
  HOMLayout* layout = Layout();
  if (!layout) return;
  const Vec2 pointer = GetWorldMouse();
  // With no current path and no Ctrl, clicking a path selects it for extending; Ctrl always starts
  // a new path.
  if (!path && !editor::IsCtrlDown()) {
    if (HOMPath* near = layout->FindPathAt(pointer, 0.0f)) {
      path = near;
      return;
    }
  }
  HOMWaypoint* w = layout->PickWaypoint(pointer, -1);
  // A waypoint under the pointer is reused; otherwise a new one is made with the brush's type and
  // layer.
  if (!w) w = layout->AddWaypoint(pointer, type, 0.0f, layer);
  if (!path) {
    path = layout->CreatePath(w);
    return;
  }
  path->AddPoint(w);
  layout->BuildPathSpline(path);
}

bool HOMLayoutPathBrush::OnRightUp(const Vec2& position) {
  HOMLayout* layout = Layout();
  if (!layout) return true;
  const Vec2 pointer = GetWorldMouse();
  // Right-clicking a waypoint of the current path, while the path has more than one point, drops
  // it from the path and deletes it from the layout.
  if (path && path->points.size() > 1) {
    HOMWaypoint* w = layout->PickWaypoint(pointer, -1);
    if (w && path->Holds(w)) {
      // std::erase drops every occurrence of the waypoint in the path.
      std::erase(path->points, w);
      layout->RemoveWaypoint(w, true);
      layout->BuildPathSpline(path);
      return true;
    }
  }
  // The current path steps aside so that only another path near the click goes.
  HOMPath* current = path;
  if (current) layout->RemovePath(current, false);
  if (HOMPath* hit = layout->FindPathAt(position, 0.0f)) layout->RemovePath(hit, true);
  if (current) layout->AddPath(current);
  return true;
}

bool HOMLayoutPathBrush::OnKeyDown(const input::KeyRecord& key) {
  switch (key.code) {
    case kLeVkLeft:
      // Type stops at 0, while layer has no bound either way.
      if (type > 0) --type;
      return true;
    case kLeVkRight:
      ++type;
      return true;
    case kLeVkUp:
      --layer;
      return true;
    case kLeVkDown:
      ++layer;
      return true;
    default:
      return false;
  }
}

void HOMLayoutPathBrush::Tick(float) {
  HOMLayout* layout = Layout();
  if (!layout) return;
  const Vec2 pointer = GetWorldMouse();
  // No work is done while the pointer has not moved.
  if (pointer.x == lastPointer.x && pointer.y == lastPointer.y) return;
  lastPointer = pointer;
  if (!path || !path->spline) return;
  // The spline is rebuilt from the stored points, and the pointer is then appended only to the
  // spline, so the preview curve runs on to the mouse without changing the path's points.
  layout->BuildPathSpline(path);
  path->spline->AddControlPoint(pointer);
}

void HOMLayoutPathBrush::Render(const Vec2&, float) {
  HOMLayout* layout = Layout();
  if (!layout) return;
  const Vec2 pointer = GetWorldMouse();
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  // Without a spline only a straight line is shown, from the first point to the pointer.
  if (path && !path->points.empty() && !path->spline) {
    draw.AddLine2D(path->points.front()->Pos, pointer, 0xFFFFFFFF);
  }
  if (const HOMWaypoint* w = layout->PickWaypoint(pointer, -1)) {
    draw.AddCircle2D(w->Pos, LePixels(kLeCircle), kLeSelectColour);
  }
  FontManager::Instance().DrawTextF(MousePosition(), "Type: %i, Layer: %i", type + 1, layer);
}

// Volumes.

HOMLayoutVolumeBrush::HOMLayoutVolumeBrush(HOMLayoutEditor* owner) : HOMLayoutBrush(owner) {
  infoText = kInfo;
}

void HOMLayoutVolumeBrush::OnLeftUp() {
  HOMLayout* layout = Layout();
  if (!layout) return;
  const Vec2 pointer = GetWorldMouse();
  // Two clicks give opposite corners, in any order.
  if (!started) {
    corner = pointer;
    started = true;
    return;
  }
  layout->AddVolume(corner, pointer, type);
  started = false;
}

bool HOMLayoutVolumeBrush::OnRightUp(const Vec2& position) {
  HOMLayout* layout = Layout();
  if (!layout) return true;
  std::vector<HOMVolume*> hit;
  layout->GetVolumesAt(position, hit, -1);
  if (hit.empty()) return true;
  // Ctrl removes every volume under the click; otherwise only the last one found is removed.
  if (editor::IsCtrlDown()) {
    for (HOMVolume* v : hit) layout->RemoveVolume(v, true);
  } else {
    layout->RemoveVolume(hit.back(), true);
  }
  return true;
}

bool HOMLayoutVolumeBrush::OnKeyDown(const input::KeyRecord& key) {
  if (key.code == kLeVkLeft) {
    if (type > 0) --type;
    return true;
  }
  if (key.code == kLeVkRight) {
    ++type;
    return true;
  }
  return false;
}

void HOMLayoutVolumeBrush::Render(const Vec2&, float) {
  const Vec2 pointer = GetWorldMouse();
  // The box is drawn only once the pointer has left the first corner.
  if (started && (pointer.x != corner.x || pointer.y != corner.y)) {
    dd::DebugDraw::Instance().AddBox2D(corner, pointer, HOMLayout::TypeColor(type));
  }
  FontManager::Instance().DrawTextF(MousePosition(), "Type %i ", type + 1);
}

}  // namespace hom
