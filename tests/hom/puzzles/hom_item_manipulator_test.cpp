// The rotate handle: the mouse's dealings with its icon reported as events, its target
// followed, forgotten when hidden or deleted; and the swap base using it to turn a piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "hom/puzzles/hom_item_manipulator.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"
#include "ui/mouse_device.h"
#include "ui/sprite_set.h"

namespace {

// A handle whose icon covers its rectangle and whose cursor and button the test sets.
class TestHandle : public hom::HOMItemManipulator {
 public:
  using hom::HOMItemManipulator::HOMItemManipulator;
  // A plain rectangle test on the handle's own position and size, edges included. The float
  // parameter is ignored.
  bool IconHit(const Vec2& point, float) const override {
    const Vec2 at = GetPosition(true);
    const Vec2 size = GetSize();
    return point.x >= at.x && point.y >= at.y && point.x <= at.x + size.x &&
           point.y <= at.y + size.y;
  }
  // The cursor and the button come from the test fields here, not from the mouse device.
  Vec2 CursorPosition() const override { return cursor; }
  bool ButtonDown() const override { return down; }

  Vec2 cursor{0.0f, 0.0f};
  bool down = false;
};

// Collects the event codes passed to the handle's callback, in order.
struct Noted {
  std::vector<int32_t> events;
};

// The callback signature Attach expects. The user value is the address of a Noted.
void Note(hom::HOMItemManipulator*, int32_t event, uintptr_t user) {
  reinterpret_cast<Noted*>(user)->events.push_back(event);
}

class ManipulatorTest : public minigame_test::MinigameTest {
 protected:
  ManipulatorTest() {
    // The target is 100 x 100 pixels at (100, 100), so its centre is at (150, 150) pixels.
    target_ = AddItem(parent_, "target", 100, 100, 100, 100);
    handle_ = new TestHandle(parent_);
    // The handle is initialised under the swap base's rotator name with empty and zero values for
    // everything else.
    handle_->Init(hom::HOMMinigameSwapBase::kRotatorName, "", 0, 0, 0, 0, 0, "");
    parent_->Items.AddToItemList(handle_);
    // Attach binds the handle to the target and routes every event to Note with noted_ as user
    // value.
    handle_->Attach(target_, &Note, reinterpret_cast<uintptr_t>(&noted_));
  }

  // Sets the input first and then runs one 0.02 s update. Events are raised only from Update.
  void Step(const Vec2& at, bool down) {
    handle_->cursor = at;
    handle_->down = down;
    handle_->Update(0.02f);
  }
  Vec2 Inside() const { return target_->GetCenter(true); }
  // A screen fraction far beyond the target, which spans about 0.1 to 0.2 on each axis.
  static Vec2 Outside() { return Vec2(0.9f, 0.9f); }

  hom::HOMItem* target_ = nullptr;
  TestHandle* handle_ = nullptr;  // the room's list owns it
  Noted noted_;
};

// The handle is active, reports the type name "manipulator" and sits one layer below the target's
// layer number.
TEST_F(ManipulatorTest, FollowsTargetAndReportsAClick) {
  EXPECT_EQ(handle_->GetTypeName(), "manipulator");
  EXPECT_TRUE(handle_->IsActive());
  EXPECT_EQ(handle_->GetLayer(), target_->GetLayer() - 1);
  Step(Outside(), false);
  // One update moves the handle onto the target's x position even with the cursor away.
  EXPECT_NEAR(handle_->GetPosition(true).x, target_->GetPosition(true).x, 1e-6f);
  Step(Inside(), false);
  Step(Inside(), true);
  EXPECT_TRUE(handle_->mouseDown);
  // A press and a release both inside give Enter and then Click. No Leave is raised because the
  // cursor never left.
  Step(Inside(), false);
  EXPECT_EQ(noted_.events, (std::vector<int32_t>{hom::HOMItemManipulator::kEventEnter,
                                                 hom::HOMItemManipulator::kEventClick}));
}

// The handle draws its current icon at the icon's own pixel size, centred on the target, shifted
// by the view origin and scaled by the zoom.
TEST_F(ManipulatorTest, TheIconIsDrawnCentredOnTheTargetAndChangesUnderThePointer) {
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("idle.png", 64, 32);
  graphics.AddImage("over.png", 64, 32);
  handle_->idleIcon.SetImage("idle.png", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  handle_->overIcon.SetImage("over.png", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  struct Drawn {
    std::string picture;
    float x, y, width;
  };
  // Runs one Draw and returns the texture name, the centre of the vertex bounds as a screen
  // fraction and the width in pixels.
  auto draw = [&](const Vec2& origin, float zoom) {
    graphics.draws.clear();
    handle_->Draw(Vec2(0.0f, 0.0f), origin, zoom);
    Drawn d{"", 0.0f, 0.0f, 0.0f};
    // When anything other than one textured draw is seen, the empty Drawn is returned, so its
    // empty picture name means nothing was drawn.
    if (graphics.draws.size() != 1u || !graphics.draws[0].texture) return d;
    float lo = 1e9f, hi = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const ScreenVertex& v : graphics.draws[0].vertices) {
      lo = std::min(lo, v.x);
      hi = std::max(hi, v.x);
      top = std::min(top, v.y);
      bottom = std::max(bottom, v.y);
    }
    // Vertices are in pixels and the target centre is a fraction, so the centre is divided by the
    // screen size before comparing.
    const float w = static_cast<float>(ScreenMetrics.width);
    const float h = static_cast<float>(ScreenMetrics.height);
    return Drawn{graphics.draws[0].texture->name, (lo + hi) * 0.5f / w, (top + bottom) * 0.5f / h,
                 hi - lo};
  };
  // One update first, so the handle has moved onto the target before drawing.
  Step(Outside(), false);
  const Vec2 centre = target_->GetCenter(true);
  Drawn idle = draw(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(idle.picture, "idle.png");
  EXPECT_NEAR(idle.x, centre.x, 1e-3f);
  EXPECT_NEAR(idle.y, centre.y, 1e-3f);
  EXPECT_NEAR(idle.width, 64.0f, 0.5f);  // its own size, whatever the target's
  // Moved by the view and zoomed with it.
  Drawn zoomed = draw(Vec2(0.1f, 0.0f), 2.0f);
  EXPECT_NEAR(zoomed.x, (centre.x - 0.1f) * 2.0f, 1e-3f);
  EXPECT_NEAR(zoomed.width, 128.0f, 0.5f);
  // Hovering switches the drawn picture from the idle icon to the over icon.
  Step(Inside(), false);
  EXPECT_EQ(draw(Vec2(0.0f, 0.0f), 1.0f).picture, "over.png");
  // Without a picture nothing is drawn.
  handle_->overIcon.Release();
  EXPECT_EQ(draw(Vec2(0.0f, 0.0f), 1.0f).picture, "");
}

// A press that leaves the icon before the release gives no Click. The events are Enter, Leave, and
// Enter again on return.
TEST_F(ManipulatorTest, PressLeaveReleaseGivesNoClick) {
  Step(Inside(), false);
  Step(Inside(), true);
  Step(Outside(), true);
  Step(Outside(), false);
  Step(Inside(), false);
  EXPECT_EQ(noted_.events, (std::vector<int32_t>{hom::HOMItemManipulator::kEventEnter,
                                                 hom::HOMItemManipulator::kEventLeave,
                                                 hom::HOMItemManipulator::kEventEnter}));
}

TEST_F(ManipulatorTest, HiddenOrDeletedTargetIsForgotten) {
  // Once the handle is removed, the next update drops its target, and HitTest then fails
  // everywhere.
  handle_->SetRemoved(true);
  Step(Inside(), false);
  EXPECT_EQ(handle_->GetTarget(), nullptr);
  EXPECT_FALSE(handle_->HitTest(Inside()));
  handle_->SetRemoved(false);
  // The handle is shown again and re-attached, because the removal cleared its target.
  handle_->Attach(target_, &Note, reinterpret_cast<uintptr_t>(&noted_));
  // The point is taken while the target still exists, since the target is gone after the next
  // line.
  const Vec2 inside = Inside();
  parent_->Items.Remove(target_, true);  // deleted behind the handle's back
  target_ = nullptr;
  // The update sees that the target is gone and clears both the target and the callback.
  Step(inside, false);
  EXPECT_EQ(handle_->GetTarget(), nullptr);
  EXPECT_EQ(handle_->callback, nullptr);
}

TEST_F(ManipulatorTest, HandleClickTurnsTheHeldPiece) {
  // Item list 'l' holds only the target, so the swap game gets exactly one piece.
  dir_.Write("infos/itemlist.lua", "ItemList = {{ Name = 'l', Item = 'target' }}");
  Minigames("{ Name = 'p', Type = 'pictureswap', ItemList = 'l', Parameters = 'EnableRotate[1]' }");
  hom::RegisterSwapMinigames();
  // The holder is nullptr here, and Create still returns a working pictureswap.
  std::unique_ptr<hom::HOMMinigameBase> game(hom::HOMMinigameTypeRegistry::Instance().Create(
      "pictureswap", hom::MinigameData::Instance().Find("p"), parent_, nullptr));
  auto* swap = dynamic_cast<hom::HOMMinigamePictureSwap*>(game.get());
  ASSERT_NE(swap, nullptr);
  ASSERT_EQ(swap->Pieces.size(), 1u);
  swap->Held = swap->Pieces[0];
  // The swap base's own handler becomes the callback, with the swap game as user value.
  handle_->Attach(target_, &hom::HOMMinigameSwapBase::OnHandleEvent,
                  reinterpret_cast<uintptr_t>(swap));
  Step(Inside(), false);
  Step(Inside(), true);
  Step(Inside(), false);
  // The click turns the held piece one step, from step 0 to step 1.
  EXPECT_EQ(swap->Pieces[0]->Step, 1);
  // A handle bound to another item turns nothing.
  swap->Held = nullptr;
  swap->Hover = nullptr;
  Step(Inside(), true);
  Step(Inside(), false);
  // With neither Held nor Hover set, a further click leaves the step at 1.
  EXPECT_EQ(swap->Pieces[0]->Step, 1);
}

// The handle as the game has it: its icon's own pixels decide where it is hit, the mouse
// device gives the cursor and the primary button works it.
class RealHandleTest : public minigame_test::MinigameTest {
 protected:
  // The handle uses no overrides here. Its hit test reads the icon sprite's pixels, and input
  // comes from the shared mouse device.
  RealHandleTest() {
    // The framework's icon names are sprites; the idle one is solid only in its left half.
    gfx_.AddImage("rot_off.png", 40, 40, [](int x, int) { return x < 20; });
    gfx_.AddImage("rot_over.png", 40, 40);
    gfx_.AddImage("rot_click.png", 40, 40);
    // The three rotate icons are written as one-frame sprites over the fake images.
    dir_.Write("sprites.lua",
               "Sprites = { { Name = 'icon_rotate_off', ImageFile = 'rot_off.png', SpriteC = 1 },"
               "  { Name = 'icon_rotate_over', ImageFile = 'rot_over.png', SpriteC = 1 },"
               "  { Name = 'icon_rotate_click', ImageFile = 'rot_click.png', SpriteC = 1 } }");
    ui::SpriteSet::Instance().Load("sprites.lua", false);
    // The mouse device is shared, so it is reset here and again in the destructor to keep button
    // states from leaking between tests.
    input::MouseDevice::Instance().Reset();
    target_ = AddItem(parent_, "target", 100, 100, 100, 100);  // centre at (150, 150)
    handle_ = new hom::HOMItemManipulator(parent_);
    handle_->Init(hom::HOMMinigameSwapBase::kRotatorName, "", 0, 0, 0, 0, 0, "");
    parent_->Items.AddToItemList(handle_);
    handle_->Attach(target_, &Note, reinterpret_cast<uintptr_t>(&noted_));
  }
  ~RealHandleTest() override { input::MouseDevice::Instance().Reset(); }

  // Turns pixels into screen fractions for a 1024 x 768 screen. Px(140, 150) is about (0.137,
  // 0.195).
  static Vec2 Px(float x, float y) { return Vec2(x / 1024.0f, y / 768.0f); }
  // Sets one button of the shared mouse device and runs a single update.
  void Step(const Vec2& at, int button, bool down) {
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    mouse.position = at;
    mouse.buttons[button].down = down;
    handle_->Update(0.02f);
  }

  graphics_test::FakeGraphics gfx_;
  hom::HOMItem* target_ = nullptr;
  hom::HOMItemManipulator* handle_ = nullptr;  // the room's list owns it
  Noted noted_;
};

// The 40-pixel icon centred at (150, 150) spans x 130 to 170. Its solid half is 130 to 150, which
// holds x 140, and x 160 falls on the clear half.
TEST_F(RealHandleTest, TheIconsPixelsAndThePrimaryButtonWorkIt) {
  ASSERT_TRUE(handle_->idleIcon.HasImage());
  const Vec2 solid = Px(140, 150);
  const Vec2 clear = Px(160, 150);  // inside the icon's rectangle, on its clear half
  // A cursor over the clear half does not count as over the icon, so no Enter is raised.
  Step(clear, 0, false);
  EXPECT_TRUE(noted_.events.empty());
  EXPECT_FALSE(handle_->HitTest(clear));
  EXPECT_TRUE(handle_->HitTest(solid));
  // Entering over solid pixels switches the current icon to the over icon.
  Step(solid, 0, false);
  EXPECT_EQ(handle_->currentIcon, &handle_->overIcon);
  Step(solid, 1, true);  // the other button does not work the handle
  EXPECT_FALSE(handle_->mouseDown);
  Step(solid, 1, false);
  // Pressing the primary button shows the click icon.
  Step(solid, 0, true);
  EXPECT_EQ(handle_->currentIcon, &handle_->clickIcon);
  Step(solid, 0, false);
  // The release over the icon gives Click, and moving to the clear half gives Leave and the idle
  // icon again.
  Step(clear, 0, false);
  EXPECT_EQ(noted_.events, (std::vector<int32_t>{hom::HOMItemManipulator::kEventEnter,
                                                 hom::HOMItemManipulator::kEventClick,
                                                 hom::HOMItemManipulator::kEventLeave}));
  EXPECT_EQ(handle_->currentIcon, &handle_->idleIcon);
}

}  // namespace
