#include "editor/bg_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "background/bg_element.h"
#include "background/bg_scene.h"
#include "core/game_clock.h"
#include "ui/biped_instance.h"
#include "graphics/debug_draw.h"
#include "doubles/fake_app_services.h"
#include "doubles/fake_file_dialogs.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {


class BGEditorTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    gfx_.AddImage("cloud.png", 100, 50);
    services_.editor = &background::OpenBackgroundEditor;
    services_.cheat = true;
  }
  background::BGEditor* Editor(background::BGScene& scene) {
    return static_cast<background::BGEditor*>(scene.GetEditor());
  }

  ui::FakeAppServices services_;
};

TEST_F(BGEditorTest, TheEditorKeyOpensAndClosesOnlyWithTheCheatFlag) {
  background::BGScene scene;
  services_.cheat = false;
  scene.OnKeyDown(Key(kVkF2));
  EXPECT_FALSE(scene.HasEditor());
  services_.cheat = true;
  scene.OnKeyDown(Key(kVkF2));
  ASSERT_NE(Editor(scene), nullptr);
  EXPECT_EQ(editor::GetAutoSaveState().prefix, "background");
  EXPECT_TRUE(std::filesystem::exists("autosave/background_000"));
  EXPECT_EQ(Editor(scene)->GetBrushRecords().size(), 8u);
  scene.OnKeyDown(Key(kVkF2));
  EXPECT_FALSE(scene.HasEditor());
}

// A custom component with a brush adds it to every background editor opened afterwards.
TEST_F(BGEditorTest, CustomComponentBrushesJoinTheEditor) {
  background::CustomComponentFactory& components = background::CustomComponentFactory::Instance();
  components.Register(
      "lamp", 'L',
      [](background::BGScene* s) -> background::BGElement* { return new background::BGDecal(s); },
      [](editor::EditorMain*) -> std::unique_ptr<editor::EditorBrush> { return nullptr; });
  components.Register(
      "plain", 'P',
      [](background::BGScene* s) -> background::BGElement* { return new background::BGDecal(s); },
      nullptr);
  background::BGScene scene;
  scene.OnKeyDown(Key(kVkF2));
  ASSERT_NE(Editor(scene), nullptr);
  const auto& brushes = Editor(scene)->GetBrushRecords();
  ASSERT_EQ(brushes.size(), 9u);
  EXPECT_EQ(brushes.back().name, "lamp");
  EXPECT_EQ(brushes.back().hotKey, static_cast<uint32_t>('L'));
  scene.OnKeyDown(Key(kVkF2));
  components.Clear();
}

TEST_F(BGEditorTest, LayerAndRotationSteps) {
  background::BGScene scene;
  scene.OnKeyDown(Key(kVkF2));
  background::BGEditor* ed = Editor(scene);
  ASSERT_NE(ed, nullptr);
  scene.OnKeyDown(Key('1'));
  auto* brush = dynamic_cast<background::DecalBrush*>(ed->GetBrush());
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(brush->GetHeld(), nullptr);
  EXPECT_FLOAT_EQ(brush->GetHeld()->sort, 1.0f);
  for (int i = 0; i < 3; ++i) scene.OnKeyHeld(Key(kVkUp));
  EXPECT_FLOAT_EQ(brush->GetHeld()->sort, 4.0f);
  ASSERT_EQ(scene.GetFrontLayer().size(), 1u);
  EXPECT_EQ(scene.GetFrontLayer()[0].get(), brush->GetHeld());
  for (int i = 0; i < 5; ++i) scene.OnKeyHeld(Key(kVkDown));
  EXPECT_FLOAT_EQ(brush->GetHeld()->sort, -1.0f);
  EXPECT_TRUE(scene.GetFrontLayer().empty());
  ASSERT_EQ(scene.GetBackLayer().size(), 1u);
  EXPECT_FALSE(scene.GetBackLayer()[0]->selectable);

  scene.OnKeyHeld(Key(kVkLeft));
  EXPECT_FLOAT_EQ(brush->GetRotation(), 359.0f);
  EXPECT_FLOAT_EQ(brush->GetHeld()->rotation, 359.0f);
  scene.OnWheel(2, Vec2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(brush->GetRotation(), 9.0f);

  // Ctrl three times: a bobbing decal, which needs a motion drag.
  for (int i = 0; i < 3; ++i) scene.OnKeyDown(Key(0x11));
  EXPECT_EQ(brush->GetDecalType(), 3);
  ASSERT_EQ(scene.GetBackLayer().size(), 1u);
  brush->OnPanelSelect("cloud.png");
  scene.OnMouseMove(Vec2(0.0f, 0.0f), Vec2(0.3f, 0.3f));
  brush->OnLeftUp();
  EXPECT_TRUE(brush->IsDragging());
  scene.OnMouseMove(Vec2(0.3f, 0.3f), Vec2(0.4f, 0.35f));
  scene.RenderForeground(1.0f);
  background::BGElement* placed = brush->GetHeld();
  brush->OnLeftUp();
  EXPECT_FALSE(brush->IsDragging());
  EXPECT_TRUE(placed->selectable);
  EXPECT_NEAR(placed->direction.x, 0.1f, 1e-5f);
  EXPECT_NEAR(placed->direction.y, 0.05f, 1e-5f);
  EXPECT_NE(brush->GetHeld(), placed);

  // Space drops the brush: its held element leaves the scene, the placed one stays.
  scene.OnKeyDown(Key(0x20));
  EXPECT_EQ(scene.GetBackLayer().size(), 1u);
  EXPECT_EQ(scene.GetBackLayer()[0].get(), placed);
}

TEST_F(BGEditorTest, BackgroundBrushOrientationWraps) {
  background::BGScene scene;
  scene.OnKeyDown(Key(kVkF2));
  scene.OnKeyDown(Key('2'));
  auto* brush = dynamic_cast<background::BackgroundBrush*>(Editor(scene)->GetBrush());
  ASSERT_NE(brush, nullptr);
  scene.OnKeyHeld(Key(kVkLeft));
  EXPECT_EQ(brush->GetOrientation(), 3);
  brush->StepHorizontal(1);
  EXPECT_EQ(brush->GetOrientation(), 0);
  scene.OnKeyDown(Key(0x11));
  EXPECT_TRUE(brush->IsReplaceAll());
  EXPECT_EQ(brush->infoText, "Toggle [CTRL] to replace single tile");
  brush->OnPanelSelect("cloud.png");  // no grid: a single-picture scene at once
  EXPECT_EQ(scene.GetBackgroundImage(), "cloud.png");
}

TEST_F(BGEditorTest, WaypointsAndRightClicks) {
  background::BGScene scene;
  scene.OnKeyDown(Key(kVkF2));
  scene.OnKeyDown(Key('W'));
  scene.OnMouseMove(Vec2(0.0f, 0.0f), Vec2(0.4f, 0.4f));
  scene.OnButtonUp(Button(0), Vec2(0.4f, 0.4f));
  ASSERT_EQ(scene.GetWaypoints().size(), 1u);
  scene.OnKeyDown(Key(0x20));
  // Without a brush a right click deletes the waypoint under the mouse.
  scene.OnButtonUp(Button(1), Vec2(0.4f, 0.4f));
  EXPECT_TRUE(scene.GetWaypoints().empty());
}

TEST_F(BGEditorTest, ASceneSavedWithF9LoadsAgain) {
  platform::FakeFileDialogs dialogs;
  background::BGScene scene;
  scene.AddWaypoint(Vec2(0.25f, 0.5f), 7);
  scene.OnKeyDown(Key(kVkF2));
  std::filesystem::create_directories("levels");
  const std::string path = "levels/saved_scene.lua";
  // Dialogs answer absolute paths; the editor names the file from the data folder.
  const std::string chosen = (std::filesystem::current_path() / path).string();
  dialogs.Answer(chosen);
  scene.OnKeyDown(Key(kVkF9));
  ASSERT_TRUE(std::filesystem::exists(path));

  background::BGScene other;
  ASSERT_TRUE(other.Load(path));
  ASSERT_NE(other.FindWaypoint(7), nullptr);
  EXPECT_NEAR(other.FindWaypoint(7)->position.x, 0.25f, 1e-5f);

  // And through the editor's own load: the scene is replaced by the file.
  scene.AddWaypoint(Vec2(0.75f, 0.5f), 9);
  dialogs.Answer(chosen);
  scene.OnKeyDown(Key(kVkF10));
  EXPECT_EQ(scene.FindWaypoint(9), nullptr);
  EXPECT_NE(scene.FindWaypoint(7), nullptr);
  EXPECT_TRUE(scene.HasEditor());
}

// F7: two clicks mark the prefab's corners; the second asks for a file. A cancel or a name of
// three characters keeps the brush waiting; a name saves what overlaps the rectangle, placed
// from its second corner, and ends the brush.
TEST_F(BGEditorTest, ThePrefabBrushSavesWhatItsRectangleTouches) {
  platform::FakeFileDialogs dialogs;
  background::BGScene scene;
  auto decal = std::make_unique<background::BGDecal>(&scene);
  decal->SetResource("cloud.png");
  decal->position = Vec2(0.3f, 0.3f);
  decal->size = Vec2(0.1f, 0.05f);
  scene.AddElement(std::move(decal));
  scene.AddWaypoint(Vec2(0.9f, 0.9f), 3);
  scene.OnKeyDown(Key(kVkF2));
  scene.OnKeyDown(Key(0x76));
  auto click = [&scene](float x, float y) {
    scene.OnMouseMove(Vec2(0.0f, 0.0f), Vec2(x, y));
    scene.OnButtonUp(Button(0), Vec2(x, y));
  };
  click(0.2f, 0.2f);
  EXPECT_TRUE(dialogs.requests().empty());
  dialogs.Cancel();
  click(0.35f, 0.32f);
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].title, "Save Prefab File");
  EXPECT_EQ(dialogs.requests()[0].defaultExtension, "lua");
  ASSERT_NE(Editor(scene)->GetBrush(), nullptr);
  const std::string path = (std::filesystem::current_path() / "prefab_test.lua").string();
  dialogs.Answer("a.l");
  dialogs.Answer(path);
  click(0.35f, 0.32f);
  EXPECT_FALSE(std::filesystem::exists("a.l"));
  click(0.35f, 0.32f);
  ASSERT_EQ(dialogs.requests().size(), 3u);
  scene.Tick(0.0f);
  EXPECT_EQ(Editor(scene)->GetBrush(), nullptr);

  background::BGScene prefab;
  ASSERT_TRUE(prefab.Load("prefab_test.lua"));
  ASSERT_EQ(prefab.GetFrontLayer().size() + prefab.GetBackLayer().size(), 1u);
  const background::BGElement& copy = prefab.GetFrontLayer().empty()
                                          ? *prefab.GetBackLayer()[0]
                                          : *prefab.GetFrontLayer()[0];
  EXPECT_NEAR(copy.position.x, -0.05f, 1e-5f);
  EXPECT_NEAR(copy.position.y, -0.02f, 1e-5f);
  EXPECT_NEAR(copy.size.x, 0.1f, 1e-5f);
  EXPECT_TRUE(prefab.GetWaypoints().empty());
}

// The waypoint brush marks the mouse as the scene marks a waypoint: a red box.
TEST_F(BGEditorTest, TheWaypointBrushMarkerIsRed) {
  background::BGScene scene;
  scene.OnKeyDown(Key(kVkF2));
  scene.OnKeyDown(Key('W'));
  ASSERT_NE(dynamic_cast<background::WayPointBrush*>(Editor(scene)->GetBrush()), nullptr);
  dd::DebugDraw& queue = dd::DebugDraw::Instance();
  queue.Clear();
  Editor(scene)->GetBrush()->Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(queue.GetBox2DCount(), 1u);
  EXPECT_EQ(queue.GetBox2D(0).colour, 0xFFFF0000u);
  queue.Clear();
}

// The scene answers a button with what the editor did with it.
TEST_F(BGEditorTest, ButtonsAnswerWhatTheEditorTook) {
  background::BGScene scene;
  EXPECT_FALSE(scene.OnButtonDown(Button(0), Vec2(0.4f, 0.4f)));  // no editor
  scene.OnKeyDown(Key(kVkF2));
  ASSERT_NE(Editor(scene), nullptr);
  // No brush: a left button is nobody's; a right release deletes at the point.
  EXPECT_FALSE(scene.OnButtonDown(Button(0), Vec2(0.4f, 0.4f)));
  EXPECT_FALSE(scene.OnButtonUp(Button(0), Vec2(0.4f, 0.4f)));
  EXPECT_FALSE(scene.OnButtonDown(Button(1), Vec2(0.4f, 0.4f)));
  EXPECT_TRUE(scene.OnButtonUp(Button(1), Vec2(0.4f, 0.4f)));
  // With a brush the left button is the brush's.
  scene.OnKeyDown(Key('W'));
  EXPECT_TRUE(scene.OnButtonDown(Button(0), Vec2(0.4f, 0.4f)));
  EXPECT_TRUE(scene.OnButtonUp(Button(0), Vec2(0.4f, 0.4f)));
  EXPECT_EQ(scene.GetWaypoints().size(), 1u);
}

// Saving first drops the brush: the decal it holds is not written.
TEST_F(BGEditorTest, SavingDropsTheBrushFirst) {
  background::BGScene scene;
  scene.OnKeyDown(Key(kVkF2));
  scene.OnKeyDown(Key('1'));
  auto* brush = dynamic_cast<background::DecalBrush*>(Editor(scene)->GetBrush());
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(brush->GetHeld(), nullptr);
  ASSERT_EQ(scene.GetFrontLayer().size() + scene.GetBackLayer().size(), 1u);
  ASSERT_TRUE(scene.Save("held.lua"));
  EXPECT_EQ(Editor(scene)->GetBrush(), nullptr);
  EXPECT_TRUE(scene.GetFrontLayer().empty());
  EXPECT_TRUE(scene.GetBackLayer().empty());
  background::BGScene other;
  ASSERT_TRUE(other.Load("held.lua"));
  EXPECT_TRUE(other.GetFrontLayer().empty());
  EXPECT_TRUE(other.GetBackLayer().empty());
}

// The autosave before a right-button release keeps the brush (and leaves its held decal out
// of the snapshot), so the release reaches it: the waypoint brush takes the waypoint under
// the pointer, the decal brush deletes the placed decal there.
TEST_F(BGEditorTest, ARightReleaseReachesTheBrushAfterItsAutosave) {
  background::BGScene scene;
  scene.OnKeyDown(Key(kVkF2));
  scene.OnKeyDown(Key('W'));
  scene.OnMouseMove(Vec2(0.0f, 0.0f), Vec2(0.4f, 0.4f));
  scene.OnButtonUp(Button(0), Vec2(0.4f, 0.4f));
  scene.OnMouseMove(Vec2(0.4f, 0.4f), Vec2(0.6f, 0.6f));
  scene.OnButtonUp(Button(0), Vec2(0.6f, 0.6f));
  ASSERT_EQ(scene.GetWaypoints().size(), 2u);
  scene.OnButtonUp(Button(1), Vec2(0.6f, 0.6f));
  EXPECT_NE(dynamic_cast<background::WayPointBrush*>(Editor(scene)->GetBrush()), nullptr);
  EXPECT_EQ(scene.GetWaypoints().size(), 1u);

  scene.OnKeyDown(Key('1'));
  auto* brush = dynamic_cast<background::DecalBrush*>(Editor(scene)->GetBrush());
  ASSERT_NE(brush, nullptr);
  brush->OnPanelSelect("cloud.png");
  scene.OnMouseMove(Vec2(0.6f, 0.6f), Vec2(0.3f, 0.3f));
  brush->OnLeftUp();
  ASSERT_EQ(scene.GetFrontLayer().size(), 2u);  // the placed decal and the next, held
  ASSERT_TRUE(scene.Save("placed.lua"));        // a save by name drops the brush
  scene.OnKeyDown(Key('1'));
  brush = dynamic_cast<background::DecalBrush*>(Editor(scene)->GetBrush());
  ASSERT_NE(brush, nullptr);
  brush->OnPanelSelect("cloud.png");
  scene.OnMouseMove(Vec2(0.5f, 0.5f), Vec2(0.3f, 0.3f));
  ASSERT_EQ(scene.GetFrontLayer().size(), 2u);
  scene.OnButtonUp(Button(1), Vec2(0.3f, 0.3f));
  EXPECT_EQ(Editor(scene)->GetBrush(), brush);
  ASSERT_EQ(scene.GetFrontLayer().size(), 1u);
  EXPECT_EQ(scene.GetFrontLayer()[0].get(), brush->GetHeld());
  // The snapshot taken before the release holds the placed decal, not the held one.
  background::BGScene snapshot;
  ASSERT_TRUE(snapshot.Load(
      editor::EditorMain::AutoSaveName(editor::GetAutoSaveState().index - 1)));
  EXPECT_EQ(snapshot.GetFrontLayer().size() + snapshot.GetBackLayer().size(), 1u);
}

// Shift-drag grows the held element (decals twice as fast), Delete lowers the brush value,
// which becomes the held element's alpha where the kind has one.
TEST_F(BGEditorTest, ShiftDragAndValueStepsShapeTheHeldElement) {
  struct Case {
    uint32_t key;
    float growth;
    bool hasAlpha;
  } cases[] = {{'1', 2.0f, true}, {'3', 1.0f, false}, {'6', 1.0f, true}};
  GameClock::Instance().frameTime = 1.0f;
  for (const Case& c : cases) {
    background::BGScene scene;
    scene.OnKeyDown(Key(kVkF2));
    scene.OnKeyDown(Key(c.key));
    auto* brush = dynamic_cast<background::ElementBrush*>(Editor(scene)->GetBrush());
    ASSERT_NE(brush, nullptr) << c.key;
    background::BGElement* held = brush->GetHeld();
    ASSERT_NE(held, nullptr) << c.key;
    const Vec2 size = held->size;
    FakeModifiers() = editor::kModShift;
    scene.OnMouseMove(Vec2(0.3f, 0.3f), Vec2(0.35f, 0.32f));
    FakeModifiers() = 0;
    EXPECT_NEAR(held->size.x, size.x + c.growth * 0.05f, 1e-5f) << c.key;
    EXPECT_NEAR(held->size.y, size.y + c.growth * 0.02f, 1e-5f) << c.key;
    scene.OnMouseMove(Vec2(0.35f, 0.32f), Vec2(0.5f, 0.5f));  // no Shift: no growth
    EXPECT_NEAR(held->size.x, size.x + c.growth * 0.05f, 1e-5f) << c.key;

    scene.OnKeyHeld(Key(kVkDelete));
    EXPECT_NEAR(brush->value, 0.8f, 1e-5f) << c.key;
    for (int i = 0; i < 6; ++i) scene.OnKeyHeld(Key(kVkDelete));
    EXPECT_FLOAT_EQ(brush->value, 0.0f) << c.key;
    scene.OnKeyHeld(Key(kVkInsert));
    EXPECT_NEAR(brush->value, 0.2f, 1e-5f) << c.key;
    if (auto* decal = dynamic_cast<background::BGDecal*>(held)) {
      EXPECT_NEAR(decal->alpha, 0.2f, 1e-5f);
    } else if (auto* body = dynamic_cast<background::BGSoftbody*>(held)) {
      EXPECT_NEAR(body->alpha, 0.2f, 1e-5f);
    } else {
      EXPECT_FALSE(c.hasAlpha) << c.key;
    }
    scene.OnKeyDown(Key(kVkF2));
  }
}

// Shift flips the soft-body brush's additive switch: the held body and every later one take
// it, and the info text names the other choice.
TEST_F(BGEditorTest, SoftbodyShiftMakesAdditiveBodies) {
  background::BGScene scene;
  scene.OnKeyDown(Key(kVkF2));
  scene.OnKeyDown(Key('6'));
  auto* brush = dynamic_cast<background::SoftbodyBrush*>(Editor(scene)->GetBrush());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->infoText, "[SHIFT] Toggle Additive");
  scene.OnKeyDown(Key(kVkShift));
  auto* body = dynamic_cast<background::BGSoftbody*>(brush->GetHeld());
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->additive);
  EXPECT_EQ(brush->infoText, "[SHIFT] Toggle Non-Additive");
  scene.OnMouseMove(Vec2(0.0f, 0.0f), Vec2(0.3f, 0.3f));
  scene.OnKeyDown(Key(0x0D));  // Enter places it like a click
  EXPECT_TRUE(body->selectable);
  auto* next = dynamic_cast<background::BGSoftbody*>(brush->GetHeld());
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, body);
  EXPECT_TRUE(next->additive);
  scene.OnKeyDown(Key(kVkShift));
  EXPECT_FALSE(next->additive);
  EXPECT_TRUE(body->additive);  // the placed one keeps its flag
}

// Enter places a plain decal at once where the mouse was, as a click does.
TEST_F(BGEditorTest, EnterPlacesThePlainDecal) {
  background::BGScene scene;
  scene.OnKeyDown(Key(kVkF2));
  scene.OnKeyDown(Key('1'));
  auto* brush = dynamic_cast<background::DecalBrush*>(Editor(scene)->GetBrush());
  ASSERT_NE(brush, nullptr);
  brush->OnPanelSelect("cloud.png");
  background::BGElement* held = brush->GetHeld();
  scene.OnMouseMove(Vec2(0.0f, 0.0f), Vec2(0.3f, 0.2f));
  scene.OnKeyDown(Key(0x0D));
  EXPECT_TRUE(held->selectable);
  EXPECT_NEAR(held->position.x, 0.3f, 1e-5f);
  EXPECT_NEAR(held->position.y, 0.2f, 1e-5f);
  EXPECT_FALSE(brush->IsDragging());
  EXPECT_NE(brush->GetHeld(), held);
}

// Ctrl mirrors the biped the brush holds, and again back.
TEST_F(BGEditorTest, BipedCtrlTogglesMirroring) {
  background::BGScene scene;
  scene.OnKeyDown(Key(kVkF2));
  scene.OnKeyDown(Key('4'));
  auto* brush = dynamic_cast<background::BipedBrush*>(Editor(scene)->GetBrush());
  ASSERT_NE(brush, nullptr);
  scene.OnKeyDown(Key(kVkControl));  // no animation yet: nothing to mirror
  brush->OnPanelSelect("bganim/dog.sbp");
  auto* biped = dynamic_cast<background::BGBiped*>(brush->GetHeld());
  ASSERT_NE(biped, nullptr);
  ASSERT_NE(biped->animation, nullptr);
  const bool mirrored = biped->animation->IsMirrored();
  scene.OnKeyDown(Key(kVkControl));
  EXPECT_NE(biped->animation->IsMirrored(), mirrored);
  scene.OnKeyDown(Key(kVkControl));
  EXPECT_EQ(biped->animation->IsMirrored(), mirrored);
}

// A right click of the tile brush: without a grid it clears the background name and takes
// the click (a waypoint under it stays); with a grid it clears the cell and leaves the click
// to the editor's delete at point.
TEST_F(BGEditorTest, TileBrushRightClickClearsPictureOrCell) {
  for (bool grid : {false, true}) {
    background::BGScene scene;
    if (grid) {
      scene.ResizeGrid(4, 4, Vec2(0.25f, 0.25f));
      scene.SetTile(1, 1, "cloud.png", 0);
    } else {
      scene.SetBackgroundImage("missing.png");  // no picture: no grid
      ASSERT_FALSE(scene.HasGrid());
    }
    scene.AddWaypoint(Vec2(0.3f, 0.3f), -1);
    scene.OnKeyDown(Key(kVkF2));
    scene.OnKeyDown(Key('2'));
    ASSERT_NE(dynamic_cast<background::BackgroundBrush*>(Editor(scene)->GetBrush()), nullptr);
    scene.OnMouseMove(Vec2(0.0f, 0.0f), Vec2(0.3f, 0.3f));
    EXPECT_TRUE(scene.OnButtonUp(Button(1), Vec2(0.3f, 0.3f)));
    if (grid) {
      ASSERT_NE(scene.GetTile(1, 1), nullptr);
      EXPECT_EQ(scene.GetTile(1, 1)->img, "");
      EXPECT_TRUE(scene.GetWaypoints().empty());
    } else {
      EXPECT_EQ(scene.GetBackgroundImage(), "");
      EXPECT_EQ(scene.GetWaypoints().size(), 1u);
    }
    scene.OnKeyDown(Key(kVkF2));
  }
}

}  // namespace
}  // namespace editor_test
