// The developer editors a room drives: the particle editor that F3 opens over it and the
// background editor of its selected scene, both fed with the room's own keys and pointer.
#include <gtest/gtest.h>

#include "background/bg_scene.h"
#include "doubles/fake_app_services.h"
#include "editor/bg_editor.h"
#include "editor/editor_main.h"
#include "editor/part_editor.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_room.h"
#include "particles/emitter.h"
#include "particles/emitter_group.h"
#include "room_fixture.h"

namespace room_editors_test {
namespace {

constexpr uint32_t kF2 = 0x71;
constexpr uint32_t kF3 = 0x72;
constexpr uint32_t kPageUp = 33;
constexpr uint32_t kUp = 38;

struct DeveloperOptions : hom::HOMSysOpt {
  bool on = true;
  bool IsEditorEnabled() override { return on; }
  bool IsDeveloperMode() override { return on; }
};

uint32_t& Modifiers() {
  static uint32_t mods = 0;
  return mods;
}

class RoomEditorsTest : public room_test::RoomTest {
 protected:
  RoomEditorsTest() {
    room_.SetSize(1024, 768);
    Modifiers() = 0;
    editor::SetModifierQuery([] { return Modifiers(); });
  }
  ~RoomEditorsTest() override { room_.Backgrounds.clear(); }

  static input::KeyRecord Key(uint32_t code) {
    input::KeyRecord key;
    key.code = code;
    key.down = key.changed = true;
    return key;
  }
  // A left click through the room: move there, press, release.
  void Click(const Vec2& at) {
    input::ButtonRecord left;
    left.changed = true;
    room_.OnPointerMove(last_, at);
    room_.OnButtonPress(left, at);
    room_.OnButtonRelease(left, at);
    last_ = at;
  }

  DeveloperOptions options_;
  hom::HOMRoom room_;
  Vec2 last_{0.0f, 0.0f};
};

TEST_F(RoomEditorsTest, TheParticleEditorTakesTheRoomsKeysPointerAndFrames) {
  room_.OnKeyDown(Key(kF3));
  part2d::PartEditor* ed = room_.ParticleEditor;
  ASSERT_NE(ed, nullptr);
  room_.OnKeyDown(Key('1'));
  ASSERT_NE(ed->GetBrush(), nullptr);
  EXPECT_EQ(ed->GetBrush()->name, "Groups");

  // Ctrl and a click through the room make a group where the pointer is.
  Modifiers() = editor::kModCtrl;
  Click(Vec2(0.6f, 0.5f));
  Modifiers() = 0;
  part2d::Part2DSystem* system = ed->GetSystem();
  ASSERT_EQ(system->GetEmitterCount(), 1);
  part2d::Part2DEmitter* group = system->GetEmitter(0);
  EXPECT_NEAR(group->Offset.x, 0.1f, 1e-5f);
  EXPECT_NEAR(group->Offset.y, 0.0f, 1e-5f);

  // The room's frames run the editor's spawner.
  for (int i = 0; i < 10; ++i) room_.Update(0.02f);
  EXPECT_GT(group->GetLiveCount(), 0);

  // While it is open the scene selection stays; F3 closes it.
  background::BGScene scene_a, scene_b;
  room_.Backgrounds = {&scene_a, &scene_b};
  room_.OnKeyDown(Key(kPageUp));
  EXPECT_EQ(room_.GetSelectedBackground(), &scene_a);
  room_.OnKeyDown(Key(kF3));
  EXPECT_EQ(room_.ParticleEditor, nullptr);
  EXPECT_EQ(part2d::PartEditor::GetOpen(), nullptr);
  room_.OnKeyDown(Key(kPageUp));
  EXPECT_EQ(room_.GetSelectedBackground(), &scene_b);
}

TEST_F(RoomEditorsTest, TheSelectedSceneOpensItsEditorFromTheRoomAndTakesItsInput) {
  ui::FakeAppServices services;
  services.editor = &background::OpenBackgroundEditor;
  services.cheat = true;
  background::BGScene first, second;
  room_.Backgrounds = {&first, &second};
  room_.OnKeyDown(Key(kPageUp));
  ASSERT_EQ(room_.GetSelectedBackground(), &second);

  // The scene's editor key, pressed over the room, opens the editor on the selected scene.
  room_.OnKeyDown(Key(kF2));
  EXPECT_FALSE(first.HasEditor());
  ASSERT_NE(second.GetEditor(), nullptr);
  EXPECT_TRUE(room_.IsEditing());
  room_.OnKeyDown(Key(kPageUp));
  EXPECT_EQ(room_.GetSelectedBackground(), &second) << "no new selection while editing";

  // The waypoint brush places a waypoint where the room's pointer is released.
  room_.OnKeyDown(Key('W'));
  Click(Vec2(0.3f, 0.4f));
  ASSERT_EQ(second.GetWaypoints().size(), 1u);
  EXPECT_NEAR(second.GetWaypoints()[0]->position.x, 0.3f, 1e-5f);
  EXPECT_NEAR(second.GetWaypoints()[0]->position.y, 0.4f, 1e-5f);

  // Held keys reach the editor: Up lifts the held decal one layer.
  room_.OnKeyDown(Key('1'));
  auto* ed = static_cast<background::BGEditor*>(second.GetEditor());
  auto* brush = dynamic_cast<background::DecalBrush*>(ed->GetBrush());
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(brush->GetHeld(), nullptr);
  room_.OnKeyUp(Key(kUp));
  EXPECT_FLOAT_EQ(brush->GetHeld()->sort, 2.0f);

  // A click places the held decal and a new one follows; without the developer switch the
  // pointer stops at the room.
  background::BGElement* held = brush->GetHeld();
  options_.on = false;
  Click(Vec2(0.7f, 0.2f));
  EXPECT_EQ(brush->GetHeld(), held);
  options_.on = true;
  Click(Vec2(0.7f, 0.2f));
  EXPECT_NE(brush->GetHeld(), held);
  EXPECT_TRUE(held->selectable);

  room_.OnKeyDown(Key(kF2));
  EXPECT_FALSE(second.HasEditor());
  EXPECT_FALSE(room_.IsEditing());
}

}  // namespace
}  // namespace room_editors_test
