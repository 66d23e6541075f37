// The layout editor: its brushes on a layout, the grid keys, the snapshot, the room list and
// the puzzle plugin's stepping through the room's puzzle items.
#include "hom/room/hom_layout_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "doubles/fake_file_dialogs.h"
#include "graphics/debug_draw.h"
#include "graphics/fake_graphics.h"
#include "ui/font_manager.h"
#include "core/string_util.h"
#include "hom/room/hom_layout.h"
#include "hom/data/hom_data.h"
#include "hom/room/hom_layout_puzzle_plugin.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "puzzle/puzzle_system.h"
#include "room_fixture.h"
#include "ui/font_manager.h"
#include "ui/ui_list.h"
#include "ui/ui_manager.h"

namespace {

using hom::HOMLayout;
using hom::HOMLayoutEditor;
using hom::HOMWaypoint;

// Modifier bits shared by every test through this function-local static. Each fixture sets it back
// to 0, so no test inherits held keys.
uint32_t& Mods() {
  static uint32_t mods = 0;
  return mods;
}
// Installed with SetModifierQuery, so the editor reads Shift and Ctrl from Mods() instead of a
// real keyboard.
uint32_t QueryMods() {
  return Mods();
}

// A fresh press: both down and changed are set.
input::KeyRecord Key(uint32_t code) {
  input::KeyRecord k;
  k.code = code;
  k.down = true;
  k.changed = true;
  return k;
}

// The same record serves for both button down and button up. 0 is the left button and 1 the right,
// as the tests use them.
input::ButtonRecord Button(uint32_t b) {
  input::ButtonRecord r;
  r.button = b;
  r.changed = true;
  return r;
}

class LayoutEditorTest : public room_test::RoomTest {
 protected:
  LayoutEditorTest() {
    Mods() = 0;
    // Installed before the editor exists, so the editor never reads another query.
    editor::SetModifierQuery(&QueryMods);
    // A layout with no room: the editor tests work only on waypoints, links, paths and volumes.
    layout_ = std::make_unique<HOMLayout>(nullptr, false);
    editor_ = std::make_unique<HOMLayoutEditor>(layout_.get());
  }
  // The editor holds a raw pointer to the layout, so it goes first.
  ~LayoutEditorTest() override {
    editor_.reset();
    layout_.reset();
  }

  // Mouse to a point (screen fractions; the view is not scrolled) and one frame.
  void MoveTo(const Vec2& p) {
    // OnMouseMove gets the old and the new pointer. A tick then lets the brush follow the pointer.
    editor_->OnMouseMove(editor_->GetMouse(), p);
    editor_->Tick(0.01f);
  }
  // Moves first so the brush sees the pointer where the press lands, then presses, releases and
  // ticks once.
  void Click(const Vec2& p, uint32_t button = 0) {
    MoveTo(p);
    editor_->OnButtonDown(Button(button), p);
    editor_->OnButtonUp(Button(button), p);
    editor_->Tick(0.01f);
  }
  // The modifiers hold only while the key is handled, so nothing stays held for later calls.
  void Press(uint32_t code, uint32_t mods = 0) {
    Mods() = mods;
    editor_->OnKeyDown(Key(code));
    Mods() = 0;
  }
  std::vector<int32_t> Uids() const {
    std::vector<int32_t> out;
    for (const HOMWaypoint* w : layout_->Waypoints()) out.push_back(w->UID);
    return out;
  }

  std::unique_ptr<HOMLayout> layout_;
  std::unique_ptr<HOMLayoutEditor> editor_;
};

// Digit keys pick a waypoint brush whose type is one less than the digit ('3' gives type 2). Each
// click places the carried waypoint and takes a new one.
TEST_F(LayoutEditorTest, PlacingBrushLeavesDenseUidsWhenDropped) {
  Press('3');
  ASSERT_NE(dynamic_cast<hom::HOMLayoutWaypointBrush*>(editor_->GetBrush()), nullptr);
  Click(Vec2(0.1f, 0.1f));
  Click(Vec2(0.2f, 0.1f));
  Click(Vec2(0.3f, 0.1f));
  ASSERT_EQ(layout_->Waypoints().size(), 4u) << "three placed and one carried";
  for (const HOMWaypoint* w : layout_->Waypoints()) EXPECT_EQ(w->Type, 2);
  EXPECT_NEAR(layout_->Waypoints()[1]->Pos.x, 0.2f, 1e-5f);
  Press(0x20);  // Space drops the brush and its unplaced waypoint
  EXPECT_EQ(editor_->GetBrush(), nullptr);
  // Dropping the unplaced fourth waypoint leaves the UIDs 1 to 3 without a gap.
  EXPECT_EQ(Uids(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(LayoutEditorTest, PlacingBrushRightClickDeletesItsTypeUnderThePointer) {
  HOMWaypoint* other = layout_->AddWaypoint(Vec2(0.5f, 0.5f), 4, 0.0f, -1);
  HOMWaypoint* same = layout_->AddWaypoint(Vec2(0.6f, 0.5f), 0, 0.0f, -1);
  (void)same;
  // '1' carries type 0, the same type as `same`.
  Press('1');
  HOMWaypoint* carried = static_cast<hom::HOMLayoutWaypointBrush*>(editor_->GetBrush())->carried;
  // A right click on the type-4 waypoint removes nothing: other, same and the carried one remain.
  Click(Vec2(0.5f, 0.5f), 1);
  EXPECT_EQ(layout_->Waypoints().size(), 3u) << "another type under the pointer stays";
  Click(Vec2(0.6f, 0.5f), 1);
  ASSERT_EQ(layout_->Waypoints().size(), 2u);
  // With same gone, other is first. The carried waypoint now sits after it, at the end.
  EXPECT_EQ(layout_->Waypoints()[0], other);
  EXPECT_EQ(layout_->Waypoints().back(), carried) << "the carried one moves to the end";
}

// Clicking an existing waypoint with no brush picks it up. The brush copies its type, rotation and
// layer, and the waypoint then follows the pointer.
TEST_F(LayoutEditorTest, ClickPicksUpAWaypointUntilTheNextClick) {
  HOMWaypoint* w = layout_->AddWaypoint(Vec2(0.5f, 0.5f), 1, 30.0f, 2);
  Click(Vec2(0.5f, 0.5f));
  auto* brush = dynamic_cast<hom::HOMLayoutWaypointBrush*>(editor_->GetBrush());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->type, 1);
  EXPECT_EQ(brush->rotation, 30);
  EXPECT_EQ(brush->layer, 2);
  MoveTo(Vec2(0.7f, 0.4f));
  EXPECT_NEAR(w->Pos.x, 0.7f, 1e-5f);
  EXPECT_NEAR(w->Pos.y, 0.4f, 1e-5f);
  // The second click puts it down and ends the brush. No new waypoint is added, unlike with a
  // placing brush.
  Click(Vec2(0.7f, 0.4f));
  EXPECT_EQ(editor_->GetBrush(), nullptr);
  ASSERT_EQ(layout_->Waypoints().size(), 1u) << "a moving brush keeps its waypoint";
  EXPECT_NEAR(w->Pos.x, 0.7f, 1e-5f);
}

TEST_F(LayoutEditorTest, ShiftLocksTheAxisOfTheFirstMovement) {
  HOMWaypoint* w = layout_->AddWaypoint(Vec2(0.5f, 0.5f), 0, 0.0f, -1);
  Click(Vec2(0.5f, 0.5f));
  Mods() = editor::kModShift;
  // The first move is 0.1 sideways against 0.02 down, so the x axis is locked. The next move's
  // 0.18 of height is then ignored.
  MoveTo(Vec2(0.6f, 0.52f));  // mostly sideways
  MoveTo(Vec2(0.65f, 0.7f));
  EXPECT_NEAR(w->Pos.x, 0.65f, 1e-5f);
  EXPECT_NEAR(w->Pos.y, 0.5f, 1e-5f) << "the height is kept while Shift is held";
  Mods() = 0;
  MoveTo(Vec2(0.66f, 0.7f));
  EXPECT_NEAR(w->Pos.y, 0.7f, 1e-5f) << "released, it follows again";
}

// Without Shift, a step adds its count in degrees and wraps into a full turn: 10 - 15 gives 355,
// and 355 + 10 gives 5. With Shift held, the table gives the expected result of each step.
TEST_F(LayoutEditorTest, RotationStepsWrapWithinAFullTurn) {
  struct Case {
    int32_t start;
    std::vector<int> steps;
    int32_t shift;
    int32_t want;
  };
  const std::vector<Case> cases = {
      {30, {1}, 1, 45},  {30, {-1}, 1, 315}, {350, {1}, 1, 360},
      {350, {1, 1}, 1, 45}, {10, {-15}, 0, 355}, {355, {10}, 0, 5},
  };
  for (const Case& c : cases) {
    HOMWaypoint* w = layout_->AddWaypoint(Vec2(0.2f, 0.2f), 0, static_cast<float>(c.start), -1);
    hom::HOMLayoutWaypointBrush brush(editor_.get(), w);
    Mods() = c.shift ? uint32_t{editor::kModShift} : 0u;
    for (int s : c.steps) brush.StepHorizontal(s);
    Mods() = 0;
    EXPECT_EQ(brush.rotation, c.want) << "from " << c.start;
    EXPECT_FLOAT_EQ(w->Rot, static_cast<float>(c.want));
    brush.carried = nullptr;  // the waypoint stays
  }
}

TEST_F(LayoutEditorTest, GridSizeStaysWithinFourAndTwoHundredFiftySix) {
  for (int i = 0; i < 4; ++i) Press('G', editor::kModCtrl);
  EXPECT_EQ(editor_->GetGridSize(), 256);
  EXPECT_TRUE(editor_->IsGridOn());
  // G alone toggles the grid, here off.
  Press('G');
  EXPECT_FALSE(editor_->IsGridOn());
  Press('G', editor::kModCtrl);
  EXPECT_EQ(editor_->GetGridSize(), 256);
  EXPECT_TRUE(editor_->IsGridOn()) << "Ctrl+G turns the grid on even at the top size";
  // Seven Shift+G presses reach 4, the bottom size, which then holds.
  for (int i = 0; i < 7; ++i) Press('G', editor::kModShift);
  EXPECT_EQ(editor_->GetGridSize(), 4);
  // A cell is the grid size in pixels over the screen width: 4 / width.
  EXPECT_NEAR(editor_->GetGridCell().x, 4.0f / static_cast<float>(ScreenMetrics.width), 1e-6f);
}

TEST_F(LayoutEditorTest, WaypointSnapsToTheGrid) {
  HOMWaypoint* w = layout_->AddWaypoint(Vec2(0.5f, 0.5f), 0, 0.0f, -1);
  Press('G');
  Click(Vec2(0.5f, 0.5f));
  MoveTo(Vec2(0.3f, 0.3f));
  const Vec2 cell = editor_->GetGridCell();
  // The position is rounded to the nearest whole cell: floor(0.3 / cell + 0.5) * cell.
  EXPECT_NEAR(w->Pos.x, std::floor(0.3f / cell.x + 0.5f) * cell.x, 1e-6f);
  EXPECT_NEAR(w->Pos.y, std::floor(0.3f / cell.y + 0.5f) * cell.y, 1e-6f);
}

TEST_F(LayoutEditorTest, LinkBrushLaysAChainOnceAndDeletesOnRightClick) {
  layout_->AddWaypoint(Vec2(0.1f, 0.1f), 0, 0.0f, -1);
  layout_->AddWaypoint(Vec2(0.3f, 0.1f), 0, 0.0f, -1);
  layout_->AddWaypoint(Vec2(0.3f, 0.4f), 0, 0.0f, -1);
  // L picks the link brush. Each click on a waypoint links it from the previous one: 1 to 2, then
  // 2 to 3.
  Press('L');
  Click(Vec2(0.1f, 0.1f));
  Click(Vec2(0.3f, 0.1f));
  Click(Vec2(0.3f, 0.4f));
  Click(Vec2(0.3f, 0.1f));  // back along the same link: no second one
  ASSERT_EQ(layout_->links.size(), 2u);
  EXPECT_EQ(layout_->links[0]->from->UID, 1);
  EXPECT_EQ(layout_->links[1]->to->UID, 3);
  // A right click between waypoints 1 and 2, at 0.2, removes the link under it.
  Click(Vec2(0.2f, 0.1f), 1);
  EXPECT_EQ(layout_->links.size(), 1u);
}

TEST_F(LayoutEditorTest, PathBrushBuildsAPathAndDropsAShortOne) {
  // S picks the path brush. Each click adds a point, and three points give the path a spline.
  Press('S');
  Click(Vec2(0.1f, 0.5f));
  Click(Vec2(0.3f, 0.5f));
  Click(Vec2(0.5f, 0.6f));
  ASSERT_EQ(layout_->paths.size(), 1u);
  EXPECT_EQ(layout_->paths[0]->points.size(), 3u);
  EXPECT_NE(layout_->paths[0]->spline, nullptr);
  // Right click on a point of the current path takes it out with its waypoint.
  Click(Vec2(0.5f, 0.6f), 1);
  EXPECT_EQ(layout_->paths[0]->points.size(), 2u);
  EXPECT_EQ(layout_->Waypoints().size(), 2u);
  Press(0x20);
  Press('S');
  Mods() = editor::kModCtrl;
  Click(Vec2(0.8f, 0.8f));  // Ctrl: a new path even near another
  Mods() = 0;
  EXPECT_EQ(layout_->paths.size(), 2u);
  Press(0x20);
  EXPECT_EQ(layout_->paths.size(), 1u) << "a path of one point goes with the brush";
}

TEST_F(LayoutEditorTest, RightClickOnNestedVolumesDeletesTheLastOrAll) {
  for (int ctrl = 0; ctrl < 2; ++ctrl) {
    // Reset empties the layout, so each round starts from no volumes.
    layout_->Reset();
    Press('V');
    // Clicks come in corner pairs, giving three volumes nested one inside the other.
    Click(Vec2(0.1f, 0.1f));
    Click(Vec2(0.9f, 0.9f));
    Click(Vec2(0.2f, 0.2f));
    Click(Vec2(0.8f, 0.8f));
    Click(Vec2(0.3f, 0.3f));
    Click(Vec2(0.7f, 0.7f));
    ASSERT_EQ(layout_->volumes.size(), 3u);
    Mods() = ctrl ? uint32_t{editor::kModCtrl} : 0u;
    // The right click at 0.5 lies in all three volumes. Without Ctrl only the last one made goes;
    // with Ctrl all of them do.
    Click(Vec2(0.5f, 0.5f), 1);
    Mods() = 0;
    if (ctrl) {
      EXPECT_TRUE(layout_->volumes.empty());
    } else {
      ASSERT_EQ(layout_->volumes.size(), 2u);
      EXPECT_NEAR(layout_->volumes[1]->From.x, 0.2f, 1e-5f) << "the last made went";
    }
    Press(0x20);
  }
}

TEST_F(LayoutEditorTest, SnapshotRestoresByUid) {
  HOMWaypoint* a = layout_->AddWaypoint(Vec2(0.1f, 0.1f), 0, 0.0f, -1);
  HOMWaypoint* b = layout_->AddWaypoint(Vec2(0.2f, 0.2f), 0, 0.0f, -1);
  // Z takes a snapshot of a at 0.1 and b at 0.2.
  Press('Z');
  a->Pos = Vec2(0.5f, 0.5f);
  b->Pos = Vec2(0.6f, 0.6f);
  layout_->RemoveWaypoint(a, true);
  HOMWaypoint* c = layout_->AddWaypoint(Vec2(0.7f, 0.7f), 0, 0.0f, -1);
  // UID 9 is in no snapshot, so the restore leaves c where it is.
  c->UID = 9;
  // Ctrl+Z matches waypoints by UID: b goes back to 0.2. a was removed and has nothing to restore.
  Press('Z', editor::kModCtrl);
  EXPECT_NEAR(b->Pos.x, 0.2f, 1e-5f);
  EXPECT_NEAR(c->Pos.x, 0.7f, 1e-5f) << "made after the snapshot, it keeps its place";
}

TEST_F(LayoutEditorTest, RightClickWithoutBrushRemovesAndRenumbers) {
  layout_->AddWaypoint(Vec2(0.1f, 0.1f), 0, 0.0f, -1);
  layout_->AddWaypoint(Vec2(0.2f, 0.2f), 3, 0.0f, -1);
  layout_->AddWaypoint(Vec2(0.3f, 0.3f), 0, 0.0f, -1);
  // Without a brush, a right click removes the waypoint under the pointer whatever its type. The
  // UIDs are then renumbered from 1 to 2.
  Click(Vec2(0.2f, 0.2f), 1);
  EXPECT_EQ(Uids(), (std::vector<int32_t>{1, 2}));
}

// Held Up and Down move the carried waypoint's layer; Ctrl flips its alignment and back.
TEST_F(LayoutEditorTest, WaypointBrushLayerAndAlignmentKeys) {
  Press('2');
  auto* brush = dynamic_cast<hom::HOMLayoutWaypointBrush*>(editor_->GetBrush());
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(brush->carried, nullptr);
  const int32_t layer = brush->layer;
  // Up (0x26) held lowers the layer by one for each call, on both the brush and the carried
  // waypoint. Down (0x28) raises it again.
  editor_->OnKeyHeld(Key(0x26));
  editor_->OnKeyHeld(Key(0x26));
  EXPECT_EQ(brush->layer, layer - 2);
  EXPECT_EQ(brush->carried->Layer, layer - 2);
  editor_->OnKeyHeld(Key(0x28));
  EXPECT_EQ(brush->carried->Layer, layer - 1);
  const int32_t alignment = brush->carried->Alignment;
  // 0x11 is Ctrl. Each press flips the alignment, and the brush's value follows the carried
  // waypoint's.
  Press(0x11);
  EXPECT_NE(brush->carried->Alignment, alignment);
  EXPECT_EQ(brush->carried->Alignment, brush->alignment);
  Press(0x11);
  EXPECT_EQ(brush->carried->Alignment, alignment);
}

// What each brush draws follows the pointer: the link brush circles its first waypoint until
// Ctrl forgets it; the path brush draws from its path's first point and circles the waypoint
// under the pointer; the volume brush draws its box once the first corner is set.
TEST_F(LayoutEditorTest, BrushDrawingsFollowThePointer) {
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  // Clears the debug-draw and text queues before each render, so every count is for one render
  // alone.
  auto render = [&] {
    draw.Clear();
    FontManager::Instance().ClearQueue();
    editor_->GetBrush()->Render(Vec2(0.0f, 0.0f), 1.0f);
  };
  auto queued = [](const std::string& text) {
    for (const auto& q : FontManager::Instance().GetQueue())
      if (q.text == text) return true;
    return false;
  };
  layout_->AddWaypoint(Vec2(0.1f, 0.1f), 0, 0.0f, -1);
  layout_->AddWaypoint(Vec2(0.3f, 0.1f), 0, 0.0f, -1);

  Press('L');
  render();
  // The link brush circles nothing until its first waypoint is clicked. Ctrl then forgets that
  // waypoint and the circle goes.
  EXPECT_EQ(draw.GetCircle2DCount(), 0u);
  Click(Vec2(0.1f, 0.1f));
  render();
  EXPECT_EQ(draw.GetCircle2DCount(), 1u);
  Press(0x11);
  render();
  EXPECT_EQ(draw.GetCircle2DCount(), 0u);

  Press('S');
  MoveTo(Vec2(0.5f, 0.5f));
  render();
  // Before its first point the path brush draws no line or circle, only its type and layer text.
  EXPECT_EQ(draw.GetLine2DCount(), 0u);
  EXPECT_EQ(draw.GetCircle2DCount(), 0u);
  EXPECT_TRUE(queued("Type: 1, Layer: -1")) << "the path brush names its type and layer";
  Click(Vec2(0.3f, 0.1f));  // the path starts at a waypoint
  MoveTo(Vec2(0.6f, 0.6f));
  render();
  // Once the path has a point, a line runs from that first point to the pointer.
  EXPECT_EQ(draw.GetLine2DCount(), 1u);
  MoveTo(Vec2(0.1f, 0.1f));
  render();
  // The pointer is over the waypoint at 0.1, which gets circled.
  EXPECT_EQ(draw.GetCircle2DCount(), 1u);

  Press('V');
  MoveTo(Vec2(0.2f, 0.2f));
  render();
  EXPECT_EQ(draw.GetBox2DCount(), 0u);
  EXPECT_TRUE(queued("Type 1 "));
  Click(Vec2(0.2f, 0.2f));
  render();
  EXPECT_EQ(draw.GetBox2DCount(), 0u) << "no box while the pointer is on the corner";
  MoveTo(Vec2(0.4f, 0.5f));
  render();
  // With the first corner at 0.2 and the pointer at 0.4, 0.5, one box is drawn. Its far corner
  // follows the pointer, and its colour is TypeColor(0).
  ASSERT_EQ(draw.GetBox2DCount(), 1u);
  EXPECT_EQ(draw.GetBox2D(0).colour, HOMLayout::TypeColor(0));
  EXPECT_NEAR(draw.GetBox2D(0).b.x, 0.4f, 1e-6f);
  // The shared singletons are left empty for later tests.
  draw.Clear();
  FontManager::Instance().ClearQueue();
}

// Loading a layout with F10 drops the brush and forgets the snapshot: Ctrl+Z then restores
// nothing from before the load.
TEST_F(LayoutEditorTest, LoadingDropsTheBrushAndTheSnapshot) {
  platform::FakeFileDialogs dialogs;
  HOMWaypoint* w = layout_->AddWaypoint(Vec2(0.1f, 0.1f), 0, 0.0f, -1);
  // The snapshot holds the waypoint at 0.1; the saved file holds it at 0.5.
  Press('Z');
  w->Pos = Vec2(0.5f, 0.5f);
  ASSERT_TRUE(layout_->Save("moved.lua"));
  Press('3');
  ASSERT_NE(editor_->GetBrush(), nullptr);
  dialogs.Answer(std::filesystem::current_path().string() + "/moved.lua");
  // 0x79 is F10. The fake dialog answers with moved.lua, which is loaded into the layout.
  Press(0x79);
  EXPECT_EQ(editor_->GetBrush(), nullptr);
  ASSERT_EQ(layout_->Waypoints().size(), 1u);
  Press('Z', editor::kModCtrl);
  // Ctrl+Z after the load finds no snapshot, so the loaded 0.5 stays.
  EXPECT_NEAR(layout_->Waypoints()[0]->Pos.x, 0.5f, 1e-5f);
}

TEST_F(LayoutEditorTest, LevelListShowsEveryRoomOfTheTable) {
  Rooms("{ Name = 'zeta', File = 'rooms/z.lua' }, { Name = 'alpha', File = 'rooms/a.lua' },"
        "{ Name = 'mid', File = 'rooms/m.lua' }");
  // The room table written just before is read only once the data tables are reset.
  hom::ResetDataTables();
  editor_->ShowLevelList();
  ui::UIListWidget* list = editor_->GetLevelList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRowCount(), 3);
  std::vector<std::string> names;
  for (const auto& row : list->rows) names.push_back(util::WideToUtf8(row->text));
  // Names are sorted before the check, so the test does not depend on row order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "mid", "zeta"}));
  EXPECT_TRUE(editor_->GetLevelPanel()->Visible);
  editor_->ShowLevelList();
  EXPECT_EQ(list->GetRowCount(), 3) << "shown again, the list is not doubled";
  // Choosing a room hides the panel.
  editor_->ChooseLevel("mid");
  EXPECT_FALSE(editor_->GetLevelPanel()->Visible);
  // The panel pointer is taken before the editor goes. The panel is then removed, input is
  // switched on and the tables are reset, so later tests start from the usual state.
  ui::UIWidget* panel = editor_->GetLevelPanel();
  editor_.reset();
  ui::UIManager::Instance().RemovePanel(panel, true);
  ui::UIManager::Instance().EnableInput(true);
  hom::ResetDataTables();
}

// --- Puzzle plugin ---------------------------------------------------------------------------

class PuzzlePluginTest : public room_test::RoomTest {
 protected:
  PuzzlePluginTest() {
    Mods() = 0;
    editor::SetModifierQuery(&QueryMods);
    std::filesystem::create_directories(dir_.File("puzzle"));
    // An empty new_puzzle.lua is in place before any test opens the plugin.
    dir_.Write("puzzle/new_puzzle.lua", "");
    room_.SetSize(1024, 768);
    room_.Name = "hall";
    layout_ = std::make_unique<HOMLayout>(&room_, false);
    editor_ = std::make_unique<HOMLayoutEditor>(layout_.get());
  }
  // Editor and layout go before the room's items are cleared.
  ~PuzzlePluginTest() override {
    editor_.reset();
    layout_.reset();
    room_.Items.Clear();
  }
  // Writes an empty puzzle file named after the item and passes the same name as custom data, so
  // the item has a puzzle to load.
  hom::HOMItem* AddPuzzle(const std::string& name) {
    dir_.Write("puzzle/" + name + ".lua", "");
    auto* item = new hom::HOMItemPuzzle(&room_);
    item->Init(name, name, 0, 0, 10, 10, 0, "");
    room_.Items.AddToItemList(item);
    return item;
  }
  void AddPlain(const std::string& name) {
    auto* item = new item_test::TestItem(&room_);
    item->Init(name, "", 0, 0, 10, 10, 0, "");
    room_.Items.AddToItemList(item);
  }
  // Null when there is no dialog or the dialog is not the puzzle plugin.
  hom::HOMLayoutPuzzlePlugin* Plugin() const {
    return dynamic_cast<hom::HOMLayoutPuzzlePlugin*>(editor_->GetDialog());
  }

  hom::HOMRoom room_;
  std::unique_ptr<HOMLayout> layout_;
  std::unique_ptr<HOMLayoutEditor> editor_;
};

TEST_F(PuzzlePluginTest, StepsThroughPuzzleItemsAndWraps) {
  AddPlain("rug");
  AddPuzzle("a");
  AddPlain("lamp");
  AddPuzzle("b");
  AddPuzzle("c");
  AddPlain("door");
  Mods() = editor::kModCtrl;
  // Ctrl+1 opens the plugin on the room's first puzzle item, "a". Plain items are skipped.
  editor_->OnKeyDown(Key('1'));
  Mods() = 0;
  hom::HOMLayoutPuzzlePlugin* plugin = Plugin();
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->LayerName(), "a");
  // 0x22 steps to the next puzzle item and wraps from c to a. 0x21 steps back and wraps from a to
  // c. rug, lamp and door are never chosen.
  const std::vector<std::pair<uint32_t, std::string>> steps = {
      {0x22, "b"}, {0x22, "c"}, {0x22, "a"}, {0x21, "c"}, {0x21, "b"}, {0x21, "a"}};
  for (const auto& [code, want] : steps) {
    editor_->OnKeyDown(Key(code));
    EXPECT_EQ(plugin->LayerName(), want);
    EXPECT_EQ(editor_->GetDialog(), plugin);
  }
  // The name of the puzzle in hand is shown at the top of the screen.
  FontManager& fonts = FontManager::Instance();
  fonts.ClearQueue();
  plugin->RenderOverlay(Vec2(0.0f, 0.0f), 1.0f);
  // After the steps the plugin is back on "a", named once at the top centre (0.5, 0.01).
  ASSERT_EQ(fonts.GetQueue().size(), 1u);
  EXPECT_EQ(fonts.GetQueue()[0].text, "Layer: a");
  EXPECT_FLOAT_EQ(fonts.GetQueue()[0].position.x, 0.5f);
  EXPECT_FLOAT_EQ(fonts.GetQueue()[0].position.y, 0.01f);
  fonts.ClearQueue();
}

TEST_F(PuzzlePluginTest, SinglePuzzleStaysAndAWalkWithoutItEnds) {
  AddPlain("rug");
  hom::HOMItem* only = AddPuzzle("only");
  Mods() = editor::kModCtrl;
  editor_->OnKeyDown(Key('1'));
  Mods() = 0;
  hom::HOMLayoutPuzzlePlugin* plugin = Plugin();
  ASSERT_NE(plugin, nullptr);
  // With one puzzle item there is no sibling either way, and stepping keeps "only".
  EXPECT_EQ(plugin->FindSiblingPuzzle(1), nullptr);
  EXPECT_EQ(plugin->FindSiblingPuzzle(-1), nullptr);
  editor_->OnKeyDown(Key(0x22));
  EXPECT_EQ(plugin->LayerName(), "only");
  // The edited puzzle's item leaves the room: the walk ends with null.
  room_.Items.Remove(only, false);
  AddPuzzle("other");
  // The walk starts from the edited item. Once that item is out of the list, no sibling is found
  // even though "other" exists.
  EXPECT_EQ(plugin->FindSiblingPuzzle(1), nullptr);
  room_.Items.AddToItemList(only);
}

TEST_F(PuzzlePluginTest, TwiceInARoomWithoutPuzzlesAddsOneEditorItem) {
  AddPlain("rug");
  for (int i = 0; i < 2; ++i) {
    Mods() = editor::kModCtrl;
    editor_->OnKeyDown(Key('1'));
    Mods() = 0;
    ASSERT_NE(Plugin(), nullptr);
    // 0x73 is F4. The tick lets the close take effect before the dialog is checked.
    editor_->OnKeyDown(Key(0x73));  // F4 closes it
    editor_->Tick(0.01f);
    EXPECT_EQ(editor_->GetDialog(), nullptr);
  }
  int made = 0;
  for (hom::HOMItem* item : room_.Items.Items()) {
    // Two openings in a room with no puzzle leave a single editor item, not one per opening.
    made += item->GetName() == hom::HOMLayoutPuzzlePlugin::kEditorItemName;
  }
  EXPECT_EQ(made, 1);
}

// The plugin through its own operations: opened by name from the plugin factory, its key
// hook steps and hands F4 to the puzzle editor's, and its drawing hook names the layer.
TEST_F(PuzzlePluginTest, OpenedByNameItsHooksStepCloseAndNameTheLayer) {
  AddPuzzle("a");
  AddPuzzle("b");
  // "puzzle" is the plugin's name in the plugin factory.
  auto* plugin = dynamic_cast<hom::HOMLayoutPuzzlePlugin*>(editor_->OpenPlugin("puzzle"));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(editor_->GetDialog(), plugin);
  // OnEditorKey reports a key it handles, here the step to "b". OnKeyHook does not take 'X'.
  EXPECT_TRUE(plugin->OnEditorKey(Key(0x22)));
  EXPECT_EQ(plugin->LayerName(), "b");
  EXPECT_FALSE(plugin->OnKeyHook(Key('X')));
  EXPECT_FALSE(plugin->IsClosed());
  plugin->DrawLayerName(Vec2(0.0f, 0.0f), 1.0f);
  // F4 through OnEditorKey closes the plugin.
  EXPECT_TRUE(plugin->OnEditorKey(Key(0x73)));
  EXPECT_TRUE(plugin->IsClosed());
}

TEST_F(PuzzlePluginTest, NoRoomOpensNothing) {
  HOMLayout bare(nullptr, false);
  HOMLayoutEditor lonely(&bare);
  Mods() = editor::kModCtrl;
  // The layout has no room, so Ctrl+1 opens no dialog and only logs.
  lonely.OnKeyDown(Key('1'));
  Mods() = 0;
  EXPECT_EQ(lonely.GetDialog(), nullptr);
  EXPECT_TRUE(Logged("Can't start puzzle editor without valid room!!!"));
}

// A click on a row of the room list loads that room into the edited layout's room and hides
// the list.
TEST_F(PuzzlePluginTest, AClickedRoomOfTheListLoads) {
  Rooms("{ Name = 'alpha', File = 'rooms/a.lua' }");
  hom::ResetDataTables();
  editor_->ShowLevelList();
  ui::UIListWidget* list = editor_->GetLevelList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRowCount(), 1);
  // A release just inside the list's corner lands on its one row, which loads "alpha" into room_.
  list->OnButtonUp(Vec2(list->position.x + 0.01f, list->position.y), 0);
  EXPECT_EQ(room_.Name, "alpha");
  EXPECT_FALSE(editor_->GetLevelPanel()->Visible);
  ui::UIWidget* panel = editor_->GetLevelPanel();
  editor_.reset();
  ui::UIManager::Instance().RemovePanel(panel, true);
  ui::UIManager::Instance().EnableInput(true);
  hom::ResetDataTables();
}

// Ctrl+P asks for a preview picture and puts one on every waypoint; P alone later adds it
// only to the waypoints without one.
TEST_F(PuzzlePluginTest, PreviewPicturesOnEveryWaypoint) {
  graphics_test::FakeGraphics gfx;
  gfx.AddImage("img/tree.png", 20, 40);
  platform::FakeFileDialogs dialogs;
  // The preview path is global. It is saved here and restored at the end, and emptied so that
  // Ctrl+P has to ask for a picture.
  const std::string saved = hom::LayoutPreviewImage();
  hom::LayoutPreviewImage().clear();
  HOMWaypoint* a = layout_->AddWaypoint(Vec2(0.2f, 0.2f), 0, 0.0f, -1);
  HOMWaypoint* b = layout_->AddWaypoint(Vec2(0.4f, 0.2f), 0, 0.0f, -1);
  dir_.Write("img/tree.png", "");  // the open dialog answers only files that are there
  dialogs.Answer(std::filesystem::current_path().string() + "/img/tree.png");
  Mods() = editor::kModCtrl;
  editor_->OnKeyDown(Key('P'));
  Mods() = 0;
  // One request titled "Load image". The answer is kept relative to the working folder, as
  // "img/tree.png".
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].title, "Load image");
  EXPECT_EQ(hom::LayoutPreviewImage(), "img/tree.png");
  hom::HOMItem* onA = layout_->GetLayeredItem(a);
  ASSERT_NE(onA, nullptr);
  EXPECT_NE(layout_->GetLayeredItem(b), nullptr);

  HOMWaypoint* c = layout_->AddWaypoint(Vec2(0.6f, 0.2f), 0, 0.0f, -1);
  const size_t items = room_.Items.Items().size();
  // P alone reuses the known picture without a dialog and adds an item only for c, which had none.
  // a keeps its item.
  editor_->OnKeyDown(Key('P'));
  EXPECT_EQ(room_.Items.Items().size(), items + 1) << "one picture more, for the new waypoint";
  EXPECT_EQ(dialogs.requests().size(), 1u) << "the picture is known: no dialog";
  EXPECT_EQ(layout_->GetLayeredItem(a), onA);
  EXPECT_NE(layout_->GetLayeredItem(c), nullptr);
  // The layered items are cleared and the global path restored, so later tests see neither.
  layout_->ClearLayeredItems();
  hom::LayoutPreviewImage() = saved;
}

}  // namespace
