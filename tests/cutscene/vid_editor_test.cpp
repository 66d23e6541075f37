// The video keyframe editor: F4 opens it with its panels, the timeline rows, dragging
// keyframes along a row, the object refresh on a frame change, the properties' scale entry,
// and deleting objects that a brush or a pending request holds.
#include "cutscene/vid_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/screen_metrics.h"
#include "cutscene/keyframe_timeline.h"
#include "cutscene/video.h"
#include "cutscene/video_objects.h"
#include "cutscene/video_visuals.h"
#include "doubles/fake_file_dialogs.h"
#include "editor/editor_side_panel.h"
#include "graphics/fake_graphics.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/mouse_device.h"
#include "ui/sprite_set.h"
#include "ui/ui_check_box.h"
#include "ui/ui_manager.h"
#include "ui/ui_slider.h"

namespace {

using cutscene::VidEditor;
using cutscene::VidTimelinePanel;
using cutscene::VidTimelineRow;
using cutscene::Video;
using cutscene::VideoObject;

const char* const kTimelinePanel = R"(Panel = {
  Name = "editor_timeline", Pos = { 0, 0.8 }, Size = { 1, 0.2 },
  Children = {
    { Name = "ScrubTxt", Pos = { 0.01, 0.005 }, Size = { 0.15, 0.03 } },
    { Type = "slider", Name = "scrub", Pos = { 0.2, 0.005 }, Size = { 0.75, 0.03 } },
    { Name = "ArrowUp", Pos = { 0.96, 0.05 }, Size = { 0.03, 0.05 } },
    { Name = "ArrowDown", Pos = { 0.96, 0.12 }, Size = { 0.03, 0.05 } },
  } })";

const char* const kPropertiesPanel = R"(Panel = {
  Name = "editor_videobj", Pos = { 0.75, 0.05 }, Size = { 0.25, 0.5 },
  Children = {
    { Name = "NameEntry", Pos = { 0.01, 0.01 }, Size = { 0.2, 0.03 }, CanEdit = true },
    { Name = "ScaleEntry", Pos = { 0.01, 0.05 }, Size = { 0.2, 0.03 }, CanEdit = true },
    { Name = "SFXEntry", Pos = { 0.01, 0.09 }, Size = { 0.2, 0.03 }, CanEdit = true },
    { Type = "checkbox", Name = "VisibleEntry", Pos = { 0.01, 0.13 }, Size = { 0.02, 0.03 } },
  } })";

class VidEditorTest : public ::testing::Test {
 protected:
  // Builds the working folder before the tests use it: cwd_ is made from dir_.path(), so this
  // relies on dir_ being declared before cwd_. Every relative path below, such as
  // "cutscenes/v.lua", then resolves inside the temporary folder.
  VidEditorTest() : cwd_(dir_.path()) {
    // The properties test expects XEntry "512" to become 0.5 and YEntry "192" to become 0.25,
    // which matches this 1024 x 768 size (512 / 1024 and 192 / 768).
    SetScreenMetrics(1024, 768);
    std::filesystem::create_directories(dir_.File("cutscenes"));
    std::filesystem::create_directories(dir_.File("framework"));
    // The two panel files must be in framework/ before Open presses F4, because opening the editor
    // loads its panels from there.
    dir_.Write("framework/editor_timeline.ui", kTimelinePanel);
    dir_.Write("framework/editor_videobj.ui", kPropertiesPanel);
  }
  // The UI manager is a single shared instance, and closing the editor leaves its panels loaded.
  // Without this removal one test's panels would still be found by the next test's FindWidget and
  // FindPanel calls.
  ~VidEditorTest() override {
    // The video and its editor are ended first, while the panels they refer to still exist.
    video_.reset();
    ui::UIManager& manager = ui::UIManager::Instance();
    for (const char* name : {"editor_timeline", "editor_videobj"}) {
      // FindPanel can return null here, for example after
      // PanelsDeletedByTheInterfaceFirstAreForgotten has already deleted every panel.
      if (ui::UIWidget* panel = manager.FindPanel(name)) manager.RemovePanel(panel, true);
    }
  }

  // A video of count objects named o0, o1, ... side by side, the first with two keyframes.
  void Open(int count) {
    // Builds the Lua text for the video. For i = 1 this gives name 'o1', ID 1 and an x of 0.1 +
    // 0.15 = 0.25, written by std::to_string as "0.250000". That is the (0.25, 0.3) that later
    // tests click on.
    std::string text = "VideoObjects = {";
    for (int i = 0; i < count; ++i) {
      text += "{ Type = 'sprite', Vis = 'none', Name = 'o" + std::to_string(i) +
              "', ID = " + std::to_string(i) + ", Pos = { " + std::to_string(0.1 + 0.15 * i) +
              ", 0.3 }, Size = { 0.1, 0.1 }";
      // Only o0 gets keyframes: one at frame 0 that hides it, and one at frame 9. The other
      // objects start with an empty timeline, and the brush and keying tests depend on that.
      if (i == 0) {
        text += ", Timeline = { { Frame = 0, Pos = { 0.1, 0.3 }, IsVisible = 0 },"
                " { Frame = 9, Pos = { 0.1, 0.3 } } }";
      }
      // Each entry ends with a comma, including the last one; Lua accepts a trailing separator in
      // a table constructor.
      text += " },";
    }
    text += "}";
    dir_.Write("cutscenes/v.lua", text);
    video_ = std::make_unique<Video>();
    // An ASSERT in a helper returns only from Open. The calling test then carries on with whatever
    // state is left.
    ASSERT_TRUE(video_->Load("cutscenes/v.lua"));
    input::KeyRecord f4;
    // The first F4 opens the editor and its panels. A second F4, as in
    // F4ClosesTheEditorAndHidesThePanels, closes it again.
    f4.code = Video::kKeyF4;
    video_->OnKeyDown(f4);
    ASSERT_NE(video_->GetEditor(), nullptr);
    ASSERT_NE(video_->GetTimelinePanel(), nullptr);
  }
  // Both accessors dereference without a check, so they may be used only after Open has succeeded.
  // The static_cast assumes the open editor is a VidEditor.
  VidTimelinePanel& Panel() { return *video_->GetTimelinePanel(); }
  VidEditor& Editor() { return *static_cast<VidEditor*>(video_->GetEditor()); }
  // The point on a row over a frame of the default view (three seconds from 0).
  static Vec2 OnFrame(const VidTimelineRow* row, int frame) {
    // Adding 0.5 puts the point in the middle of the frame's slot, so the row maps it back to that
    // frame and not to a neighbour. For frame 9 the point lies 9.5 / (3 * kVideoFrameRate) of the
    // way along the row. The y value is the row's vertical middle.
    const float u = (static_cast<float>(frame) + 0.5f) / (3.0f * cutscene::kVideoFrameRate);
    return Vec2(row->position.x + u * row->size.x, row->position.y + row->size.y * 0.5f);
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  std::unique_ptr<Video> video_;
};

// Six objects and four rows. ScrollRows(10) is clamped to 6 - 4 = 2, so the last row shows o5.
// ScrollRows(-10) is clamped back to 0.
TEST_F(VidEditorTest, RowsNeverScrollPastTheLastFourObjects) {
  Open(6);
  VidTimelinePanel& panel = Panel();
  ASSERT_NE(panel.GetRow(0), nullptr) << "the rows are made by the panel";
  EXPECT_EQ(panel.GetRow(0)->object->name, "o0");
  panel.ScrollRows(10);
  EXPECT_EQ(panel.firstRow, 2);
  EXPECT_EQ(panel.GetRow(3)->object->name, "o5");
  panel.ScrollRows(-10);
  EXPECT_EQ(panel.firstRow, 0);
}

// With two objects, rows 2 and 3 have no object. A Ctrl right release (button 1) on a row clears
// the selection at once, but the object is removed only when the video ticks.
TEST_F(VidEditorTest, FewObjectsLeaveEmptyRowsAndCtrlRightClickDeletesOnTheNextTick) {
  Open(2);
  VidTimelinePanel& panel = Panel();
  EXPECT_EQ(panel.GetRow(2)->object, nullptr);
  EXPECT_EQ(panel.GetRow(3)->object, nullptr);
  VidTimelineRow* row = panel.GetRow(1);
  video_->selected = row->object;
  // The modifier query is a global hook. It is swapped for one that reports Ctrl, then restored
  // straight after the release, so later code sees the previous query.
  editor::ModifierQuery old = editor::SetModifierQuery([] { return uint32_t{editor::kModCtrl}; });
  row->OnButtonUp(OnFrame(row, 3), 1);
  editor::SetModifierQuery(old);
  EXPECT_EQ(video_->selected, nullptr);
  EXPECT_EQ(video_->Objects().Size(), 2u) << "deleted at the end of the next tick";
  video_->Tick(0.01f);
  EXPECT_EQ(video_->Objects().Size(), 1u);
  EXPECT_EQ(panel.GetRow(1)->object, nullptr) << "the rows skip it";
}

// A Shift left press on the frame-9 keyframe picks that keyframe up to drag it. Dragging to frame
// 5 moves it there. Dragging to frame 0 is refused because the other keyframe already holds frame
// 0.
TEST_F(VidEditorTest, DraggedKeyframeRefusesAFrameAnotherHolds) {
  Open(1);
  VidTimelineRow* row = Panel().GetRow(0);
  VideoObject* object = row->object;
  editor::ModifierQuery old = editor::SetModifierQuery([] { return uint32_t{editor::kModShift}; });
  ASSERT_TRUE(row->OnButtonDown(OnFrame(row, 9), 0));
  editor::SetModifierQuery(old);
  ASSERT_NE(row->dragged, nullptr);
  EXPECT_EQ(video_->GetFrame(), 9) << "the drag jumps to the keyframe's frame";
  EXPECT_TRUE(Panel().dragging);
  row->DragTo(OnFrame(row, 5));
  EXPECT_EQ(row->dragged->frame, 5);
  row->DragTo(OnFrame(row, 0));
  EXPECT_EQ(row->dragged->frame, 5) << "frame 0 is held by the other keyframe";
  row->OnButtonUp(OnFrame(row, 0), 0);
  EXPECT_EQ(row->dragged, nullptr);
  EXPECT_FALSE(Panel().dragging);
  ASSERT_EQ(object->timeline.Keyframes().size(), 2u);
  // The sum is 0 + 5 whichever order the timeline keeps its keyframes in, so the check does not
  // depend on sorting.
  EXPECT_EQ(object->timeline.Keyframes()[0]->frame + object->timeline.Keyframes()[1]->frame, 5);
}

TEST_F(VidEditorTest, FrameStepRefreshesTheObjectsAndTheFrameText) {
  Open(1);
  VideoObject* object = video_->Objects().Items()[0];
  // The object is made visible first, so the check below shows that SetFrame(3) applied the
  // frame-0 keyframe with IsVisible = 0.
  object->visible = true;
  Panel().SetFrame(3);
  EXPECT_FALSE(object->visible) << "the keyframe at or before the frame sets the flags";
  ui::UIWidget* text = ui::UIManager::Instance().FindWidget("ScrubTxt");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "Frame: 3");
  input::KeyRecord right;
  right.code = 0x27;
  // The key held in `right` steps the frame from 3 to 4.
  video_->OnKeyDown(right);
  EXPECT_EQ(video_->GetFrame(), 4);
  input::KeyRecord prior;
  prior.code = 0x21;
  // An object is selected before the next key, so there is a timeline for it to step back along.
  // From frame 4 the keyframe before is the one at frame 0.
  video_->selected = object;
  video_->OnKeyDown(prior);
  EXPECT_EQ(video_->GetFrame(), 0) << "Page Up goes to the keyframe before";
}

TEST_F(VidEditorTest, ScaleEntryIgnoresOneOrLess) {
  Open(1);
  VideoObject* object = video_->Objects().Items()[0];
  video_->selected = object;
  ui::UIWidget* entry = ui::UIManager::Instance().FindWidget("ScaleEntry");
  ASSERT_NE(entry, nullptr);
  // The cases run in order, and each expected value depends on the one before. "150" is read as a
  // percentage and gives 1.5. "1" leaves the scale at 1.0, where a percentage reading would have
  // given 0.01. "abc" changes nothing, and "0" leaves the 1.5 from before.
  for (const auto& [text, want] : std::vector<std::pair<std::string, float>>{
           {"1", 1.0f}, {"abc", 1.0f}, {"150", 1.5f}, {"0", 1.5f}}) {
    entry->SetText(text);
    entry->FireEvent(ui::kEventTextEnter);
    EXPECT_FLOAT_EQ(object->scale, want) << text;
  }
}

// o1 has no keyframes. Opening a keyframe brush on it and closing it with SetBrush(nullptr) adds
// one keyframe at the current frame, 7.
TEST_F(VidEditorTest, ClosedKeyframeBrushKeysAnObjectWithoutKeyframes) {
  Open(2);
  VideoObject* bare = video_->Objects().Items()[1];
  video_->SetFrame(7);
  Editor().SetBrush(std::make_unique<cutscene::VidKeyframeBrush>(&Editor(), bare));
  Editor().SetBrush(nullptr);
  ASSERT_EQ(bare->timeline.Keyframes().size(), 1u);
  EXPECT_EQ(bare->timeline.Keyframes()[0]->frame, video_->GetFrame());
}

TEST_F(VidEditorTest, DeletingAnObjectEndsTheBrushAndRequestHoldingIt) {
  Open(2);
  VideoObject* target = video_->Objects().Items()[1];
  Editor().SetBrush(std::make_unique<cutscene::VidKeyframeBrush>(&Editor(), target));
  // RequestBrush records a pending brush change of the colour kind for target, alongside the brush
  // that already holds it.
  Editor().RequestBrush(VidEditor::kRequestColor, target);
  // The right click on target both deletes it and ends whatever refers to it: the brush is cleared
  // without keying, and the pending request is dropped.
  EXPECT_TRUE(Editor().OnRightClick(target->position));
  EXPECT_EQ(Editor().GetBrush(), nullptr);
  EXPECT_EQ(Editor().GetRequestKind(), VidEditor::kRequestNone);
  EXPECT_EQ(Editor().GetRequestObject(), nullptr);
  EXPECT_TRUE(target->timeline.Keyframes().empty()) << "no keyframe for an object going";
  video_->Tick(0.01f);
  EXPECT_EQ(video_->Objects().Size(), 1u);
  // A finish arriving after the deletion must not make a new brush for the object that is gone.
  Editor().OnBrushFinished();
  EXPECT_EQ(Editor().GetBrush(), nullptr) << "no brush is made for the deleted object";
}

// The video hands its mouse and held keys to its open editor: moves place the editor's
// pointer, a left press on an object gives it the keyframe brush, a held up arrow turns the
// brushed object by the frame time, and a right release on an object deletes it.
TEST_F(VidEditorTest, VideoHandsItsMouseAndHeldKeysToTheEditor) {
  Open(2);
  VideoObject* second = video_->Objects().Items()[1];
  Vec2 on = second->position;
  // Which point of the object HitTest covers is not assumed here. If the position itself misses,
  // the object's centre is used instead, and the asserts below check that the point lies on o1
  // alone.
  if (!second->HitTest(on)) on = second->position + second->size * 0.5f;
  ASSERT_TRUE(second->HitTest(on));
  ASSERT_FALSE(video_->Objects().Items()[0]->HitTest(on));

  // OnMouseMove takes the old and new points; the editor keeps the new one as its mouse.
  video_->OnMouseMove(Vec2(0.0f, 0.0f), on);
  EXPECT_FLOAT_EQ(Editor().GetMouse().x, on.x);
  EXPECT_FLOAT_EQ(Editor().GetMouse().y, on.y);
  input::ButtonRecord left;
  // The default ButtonRecord acts as the left button here. The right button is built below with
  // button set to 1.
  video_->OnMouseDown(left, on);
  auto* brush = dynamic_cast<cutscene::VidKeyframeBrush*>(Editor().GetBrush());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->object, second);

  GameClock& clock = GameClock::Instance();
  const float savedFrame = clock.frameTime;
  // The clock is a shared instance, so frameTime is saved and restored. At 0.1 s one held up arrow
  // turns the object by 10, which is 100 per second.
  clock.frameTime = 0.1f;
  input::KeyRecord up;
  up.code = 0x26;
  const float before = second->rotation;
  video_->OnKeyHeld(up);
  EXPECT_NEAR(second->rotation, before - 10.0f, 1e-4f);
  clock.frameTime = savedFrame;

  // The brush ends on the left release; a right release then deletes the object under it.
  video_->OnMouseUp(left, on);
  input::ButtonRecord right;
  right.button = 1;
  video_->OnMouseUp(right, on);
  video_->Tick(0.01f);
  ASSERT_EQ(video_->Objects().Size(), 1u);
  EXPECT_EQ(video_->Objects().Items()[0]->name, "o0");
}

// F4 again closes the editor and drops the video's timeline panel. The UI manager still holds the
// same widget, now hidden.
TEST_F(VidEditorTest, F4ClosesTheEditorAndHidesThePanels) {
  Open(1);
  ui::UIWidget* timeline = Panel().GetTimelinePanel();
  ASSERT_NE(timeline, nullptr);
  input::KeyRecord f4;
  f4.code = Video::kKeyF4;
  video_->OnKeyDown(f4);
  EXPECT_EQ(video_->GetEditor(), nullptr);
  EXPECT_EQ(video_->GetTimelinePanel(), nullptr);
  EXPECT_EQ(ui::UIManager::Instance().FindPanel("editor_timeline"), timeline)
      << "the panels stay loaded";
  EXPECT_FALSE(timeline->Visible);
}

TEST_F(VidEditorTest, PanelsDeletedByTheInterfaceFirstAreForgotten) {
  Open(2);
  ASSERT_NE(Panel().GetRow(0), nullptr);
  // Deleting every panel reaches the timeline panel, which forgets its panels, slider and rows.
  // The getters below then return null.
  ui::UIManager::Instance().DeleteAllPanels();  // the interface shuts down before the videos
  EXPECT_EQ(Panel().GetTimelinePanel(), nullptr);
  EXPECT_EQ(Panel().GetPropertiesPanel(), nullptr);
  EXPECT_EQ(Panel().GetSlider(), nullptr);
  for (int32_t i = 0; i < VidTimelinePanel::kRows; ++i) EXPECT_EQ(Panel().GetRow(i), nullptr);
  // Destroying the video after that must not reach any of the deleted widgets.
  video_.reset();  // the panel's end touches none of them
}

TEST_F(VidEditorTest, SaveAnswersFalseWhenTheFileCannotBeWritten) {
  Open(1);
  // Save returns false when the target folder does not exist; it does not create missing folders.
  EXPECT_FALSE(video_->Save(dir_.File("missing/folder/v.lua")));
  EXPECT_TRUE(video_->Save(dir_.File("cutscenes/w.lua")));
}

// The editor as a person uses it: keys, held keys, clicks and drags reach it through the video.
class VidEditorInputTest : public VidEditorTest {
 protected:
  // Key also marks the record as down, unlike the bare KeyRecord used in the base tests.
  static input::KeyRecord Key(uint32_t code) {
    input::KeyRecord k;
    k.code = code;
    k.down = true;
    return k;
  }
  static input::ButtonRecord Button(uint32_t index) {
    input::ButtonRecord b;
    b.button = index;
    return b;
  }
  void Press(uint32_t code) { video_->OnKeyDown(Key(code)); }
  void Move(const Vec2& to) {
    const Vec2 from = Editor().GetMouse();  // a copy: the editor's mouse becomes `to`
    video_->OnMouseMove(from, to);
    // The global mouse device is set to the same point, so code that reads the device sees the
    // same pointer as the editor. For example, the create brush's Render follows the pointer.
    input::MouseDevice::Instance().position = to;
  }
  void LeftDown(const Vec2& at) {
    // Each press and release first moves the pointer, so the editor's mouse and the click point
    // agree.
    Move(at);
    video_->OnMouseDown(Button(0), at);
  }
  void LeftUp(const Vec2& at) {
    Move(at);
    video_->OnMouseUp(Button(0), at);
  }
  template <class T>
  T* BrushAs() {
    // Returns null both when there is no brush and when the brush is of another type.
    return dynamic_cast<T*>(Editor().GetBrush());
  }
  void CopyShippedPanel(const char* file) {
    // Copies one of the real panel files, found relative to VANTOR_TEST_DATA, into the temporary
    // framework folder. If the source cannot be read, an empty file is written.
    const std::string shipped = std::string(VANTOR_TEST_DATA) + "/../../data/framework/";
    std::ifstream in(shipped + file);
    std::stringstream text;
    text << in.rdbuf();
    dir_.Write(std::string("framework/") + file, text.str());
  }
  // Two sprites in the sprite set; the last image chosen per kind is restored afterwards.
  void LoadSprites() {
    // Two sprite names share one image. The fake graphics registers that image as 8 x 8, so
    // loading the set finds it. Names are listed in load order, which the palette check relies on.
    dir_.Write("sprites.lua",
               "Sprites = { { Name = \"Spark\", ImageFile = \"gfx/spark.png\", SpriteC = 1 },\n"
               "            { Name = \"Smoke\", ImageFile = \"gfx/spark.png\", SpriteC = 1 } }\n");
    gfx_.AddImage("gfx/spark.png", 8, 8);
    ui::SpriteSet::Instance().Load("sprites.lua", false);
  }
  void SetUp() override {
    // The last image chosen for "sprite" is shared state returned by reference, and so is the
    // modifier query. Both are saved here and put back in TearDown, so what one test sets does not
    // carry into the next.
    savedSprite_ = cutscene::VidLastImage("sprite");
    savedQuery_ = editor::GetModifierQuery();
  }
  void TearDown() override {
    cutscene::VidLastImage("sprite") = savedSprite_;
    editor::SetModifierQuery(savedQuery_);
  }

  graphics_test::FakeGraphics gfx_;
  std::string savedSprite_;
  editor::ModifierQuery savedQuery_ = nullptr;
};

// A left press on an object gives it a keyframe brush; held arrows turn it, a Shift drag
// scales it, A and L flip its flags, F keys it and a click ends the brush.
TEST_F(VidEditorInputTest, KeyframeBrushTurnsScalesAndKeysTheObjectUnderThePress) {
  Open(2);
  VideoObject* o1 = video_->Objects().Items()[1];  // at (0.25, 0.3), no keyframes
  // (0.6, 0.6) lies on neither object, so no brush is made. The next press, at (0.26, 0.31), falls
  // inside o1.
  LeftDown(Vec2(0.6f, 0.6f));  // nothing there
  EXPECT_EQ(Editor().GetBrush(), nullptr);
  LeftDown(Vec2(0.26f, 0.31f));
  auto* brush = BrushAs<cutscene::VidKeyframeBrush>();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->object, o1);
  // o1 was loaded with Vis = 'none', so the brush shows the help text for selecting a visual.
  EXPECT_EQ(brush->infoText, cutscene::VidKeyframeBrush::kSelectHelp);  // no visual

  GameClock::Instance().frameTime = 0.1f;
  // At 0.1 s per frame one held up arrow turns by -10. Two held down arrows then add 20, giving
  // +10.
  video_->OnKeyHeld(Key(0x26));  // Up
  EXPECT_NEAR(o1->rotation, -10.0f, 1e-4f);
  video_->OnKeyHeld(Key(0x28));
  video_->OnKeyHeld(Key(0x28));
  EXPECT_NEAR(o1->rotation, 10.0f, 1e-4f);
  editor::SetModifierQuery([] { return uint32_t{editor::kModShift}; });
  // A Shift move of (0.05, 0.03) from the press takes the scale from 1.0 to 1.4.
  Move(Vec2(0.31f, 0.34f));  // (0.05, 0.03) from the press
  editor::SetModifierQuery(savedQuery_);
  EXPECT_NEAR(o1->scale, 1.4f, 1e-4f);

  Press('A');
  Press('L');
  EXPECT_TRUE(o1->additive);
  EXPECT_TRUE(o1->timeline.useSpline);
  // Z lies outside the A..Q keys the brush handles, so the brush stays unchanged.
  Press('Z');  // outside A..Q: not the brush's
  EXPECT_EQ(Editor().GetBrush(), brush);
  video_->SetFrame(6);
  // F stores a keyframe at the current frame, 6, with the object's current scale and additive
  // flag. The brush then ends at the next tick.
  Press('F');
  ASSERT_EQ(o1->timeline.Keyframes().size(), 1u);
  EXPECT_EQ(o1->timeline.Keyframes()[0]->frame, 6);
  EXPECT_NEAR(o1->timeline.Keyframes()[0]->scale, 1.4f, 1e-4f);
  EXPECT_TRUE(o1->timeline.Keyframes()[0]->additive);
  video_->Tick(0.01f);
  EXPECT_EQ(Editor().GetBrush(), nullptr);

  // A press makes a brush and a release at the same spot ends it. The removal takes effect at the
  // tick.
  LeftDown(Vec2(0.26f, 0.31f));
  ASSERT_NE(BrushAs<cutscene::VidKeyframeBrush>(), nullptr);
  LeftUp(Vec2(0.26f, 0.31f));
  video_->Tick(0.01f);
  EXPECT_EQ(Editor().GetBrush(), nullptr);
}

// C hands the object to the colour brush, which starts from its colour; the wheel colours it
// at once; a click on the swatch gives it back to a keyframe brush; F keys it.
TEST_F(VidEditorInputTest, ColourBrushColoursTheObjectAndReturnsIt) {
  // The colour brush loads these framework images, so the fake graphics must know them before the
  // brush is made.
  gfx_.AddImage("framework/color_wheel.png", 200, 200);
  gfx_.AddImage("framework/color_mask.png", 100, 100);
  gfx_.AddImage("framework/alpha_mask.png", 20, 200);
  gfx_.AddImage("framework/color_current.png", 20, 20);
  Open(2);
  VideoObject* o1 = video_->Objects().Items()[1];
  // Read as the brush reads it: the top byte 0x80 = 128 becomes picked[3] = 128 / 255, and the
  // next byte 0xFF becomes picked[0] = 1.0.
  o1->color = 0x80FF0000u;
  Editor().SetBrush(std::make_unique<cutscene::VidKeyframeBrush>(&Editor(), o1));
  Press('C');
  // Pressing C only asks for the colour brush. The swap happens when the video ticks.
  video_->Tick(0.01f);
  auto* colour = BrushAs<cutscene::VidColorBrush>();
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->object, o1);
  EXPECT_FLOAT_EQ(colour->picked[0], 1.0f);
  EXPECT_NEAR(colour->picked[3], 128.0f / 255.0f, 1e-6f);

  const ui::UISprite& strip = colour->alphaStrip;
  // A press at the middle of the alpha strip's top edge sets the object's alpha byte to 0
  // immediately.
  LeftDown(Vec2(strip.position.x + strip.size.x * 0.5f, strip.position.y));
  EXPECT_EQ(o1->color >> 24, 0u) << std::hex << o1->color;
  const ui::UISprite& swatch = colour->resultSwatch;
  // A release just inside the swatch's left edge hands the object back to a keyframe brush, again
  // at the next tick.
  LeftUp(Vec2(swatch.position.x + 0.01f, swatch.position.y + swatch.size.y * 0.5f));
  video_->Tick(0.01f);
  auto* back = BrushAs<cutscene::VidKeyframeBrush>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->object, o1);

  Press('C');
  video_->Tick(0.01f);
  ASSERT_NE(BrushAs<cutscene::VidColorBrush>(), nullptr);
  video_->SetFrame(4);
  Press('F');
  video_->Tick(0.01f);
  EXPECT_EQ(Editor().GetBrush(), nullptr);
  const cutscene::VideoKeyframe* keyed = nullptr;
  // The keyframe is looked up by frame and not by index, since F inserts next to the loaded
  // frame-0 and frame-9 keyframes.
  for (const cutscene::VideoKeyframe* k : o1->timeline.Keyframes())
    if (k->frame == 4) keyed = k;
  ASSERT_NE(keyed, nullptr);
  EXPECT_FLOAT_EQ(keyed->color.w, 0.0f);
}

// I opens the sprite palette and a choice becomes the object's image and the next new
// sprite's; M flips the visual's mask; Q gives the keyframe at the frame a sound file.
TEST_F(VidEditorInputTest, KeyframeBrushImageMaskAndSound) {
  // The image palette is built from the shipped editor_panel.ui layout, so it is copied in before
  // the editor opens.
  CopyShippedPanel("editor_panel.ui");
  LoadSprites();
  Open(1);
  VideoObject* o0 = video_->Objects().Items()[0];  // keyframes at 0 and 9
  ASSERT_NE(o0->SetVisual("sprite"), nullptr);
  Editor().SetBrush(std::make_unique<cutscene::VidKeyframeBrush>(&Editor(), o0));
  Press('I');
  auto* panel = dynamic_cast<editor::EditorPanel*>(Editor().GetSidePanel());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetEntries(), (std::vector<std::string>{"Spark", "Smoke"}));
  ASSERT_GE(panel->GetEntryWidgets().size(), 2u);
  // Releasing on the second entry chooses "Smoke". This sets the visual's image and also the
  // remembered image for the next sprite.
  panel->GetEntryWidgets()[1]->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(o0->GetVisual()->imageName, "Smoke");
  EXPECT_EQ(cutscene::VidLastImage("sprite"), "Smoke");

  const bool mask = o0->GetVisual()->mask;
  Press('M');
  EXPECT_NE(o0->GetVisual()->mask, mask);

  platform::FakeFileDialogs dialogs;
  // The fake dialog answers the next file request. The stored sound keeps only the last folder and
  // the file name, so "sfx/boom.ogg".
  dialogs.Answer("C:\\game\\sfx\\boom.ogg");  // the last folder and the name are kept
  video_->SetFrame(9);
  // At frame 9 the object has its second keyframe, so Q opens one dialog titled "Sound File" and
  // writes the answer into that keyframe.
  Press('Q');
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].title, "Sound File");
  EXPECT_EQ(o0->timeline.Keyframes()[1]->sound, "sfx/boom.ogg");
  video_->SetFrame(5);  // no keyframe here: no dialog
  Press('Q');
  EXPECT_EQ(dialogs.requests().size(), 1u);
}

// Key 1 lists the object kinds; a choice makes a named sprite object at the pointer with the
// last sprite image, and the keyframe brush takes it when the creation brush ends.
TEST_F(VidEditorInputTest, CreateBrushMakesANamedObjectAtThePointer) {
  // The kind list is built from the shipped editor_selection.ui layout.
  CopyShippedPanel("editor_selection.ui");
  Open(2);
  cutscene::VidLastImage("sprite") = "Spark";
  // The pointer is placed before key 1, because the new object is made where the pointer is.
  Move(Vec2(0.5f, 0.6f));
  Press('1');
  auto* brush = BrushAs<cutscene::VidCreateObjectBrush>();
  ASSERT_NE(brush, nullptr);
  auto* list = dynamic_cast<editor::EditorSelection*>(Editor().GetSidePanel());
  ASSERT_NE(list, nullptr);
  const std::vector<std::string>& kinds = list->GetEntries();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "biped"), kinds.end());
  ui::UIWidget* spriteRow = nullptr;
  for (ui::UIWidget* w : list->GetEntryWidgets())
    if (w && w->GetText() == "sprite") spriteRow = w;
  ASSERT_NE(spriteRow, nullptr);
  // Choosing "sprite" makes a third object. Its id is 2, the next after 0 and 1, and its name is
  // the kind followed by the id in three digits.
  spriteRow->FireEvent(ui::kEventLmbRelease);

  ASSERT_EQ(video_->Objects().Size(), 3u);
  VideoObject* made = video_->Objects().Items()[2];
  EXPECT_EQ(brush->object, made);
  EXPECT_EQ(made->id, 2);
  EXPECT_EQ(made->name, "sprite_002");
  ASSERT_NE(made->GetVisual(), nullptr);
  EXPECT_EQ(made->GetVisual()->imageName, "Spark");
  EXPECT_NEAR(made->position.x, 0.5f, 1e-5f);
  EXPECT_EQ(Panel().GetRow(2)->object, made);

  // Until the frame ends the brush carries the object with the pointer.
  Move(Vec2(0.7f, 0.2f));
  // Until the frame ends, Render moves the made object to the pointer and keeps it selected. At
  // the tick, the keyframe brush takes over.
  brush->Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_NEAR(made->position.x, 0.7f, 1e-5f);
  EXPECT_EQ(video_->selected, made);
  video_->Tick(0.01f);
  auto* keyBrush = BrushAs<cutscene::VidKeyframeBrush>();
  ASSERT_NE(keyBrush, nullptr);
  EXPECT_EQ(keyBrush->object, made);

  // An unknown kind makes nothing and ends the brush.
  Editor().SetBrush(nullptr);
  Press('1');
  brush = BrushAs<cutscene::VidCreateObjectBrush>();
  ASSERT_NE(brush, nullptr);
  // An unknown kind makes no object, marks the brush finished, and the next tick removes it.
  brush->OnPanelSelect("no_such_kind");
  EXPECT_TRUE(brush->finished);
  EXPECT_EQ(video_->Objects().Size(), 3u);
  video_->Tick(0.01f);
  EXPECT_EQ(Editor().GetBrush(), nullptr);
}

// The properties panel edits the selected object and its keyframe at the frame; the scrub
// slider sets the time; the arrows scroll the rows; X over a row switches its object off.
TEST_F(VidEditorInputTest, PropertiesScrubArrowsAndRowToggle) {
  // The properties layout is rewritten with every entry before Open, because F4 reads it when the
  // editor opens.
  dir_.Write("framework/editor_videobj.ui", R"(Panel = {
  Name = "editor_videobj", Pos = { 0.75, 0.05 }, Size = { 0.25, 0.5 },
  Children = {
    { Name = "NameEntry", Pos = { 0.01, 0.01 }, Size = { 0.2, 0.02 }, CanEdit = true },
    { Name = "XEntry", Pos = { 0.01, 0.03 }, Size = { 0.2, 0.02 }, CanEdit = true },
    { Name = "YEntry", Pos = { 0.01, 0.05 }, Size = { 0.2, 0.02 }, CanEdit = true },
    { Name = "RotEntry", Pos = { 0.01, 0.07 }, Size = { 0.2, 0.02 }, CanEdit = true },
    { Name = "ImageEntry", Pos = { 0.01, 0.09 }, Size = { 0.2, 0.02 }, CanEdit = true },
    { Name = "SFXEntry", Pos = { 0.01, 0.11 }, Size = { 0.2, 0.02 }, CanEdit = true },
    { Name = "EventEntry", Pos = { 0.01, 0.13 }, Size = { 0.2, 0.02 }, CanEdit = true },
    { Type = "checkbox", Name = "VisibleEntry", Pos = { 0.01, 0.15 }, Size = { 0.02, 0.02 } },
    { Type = "checkbox", Name = "FlippedEntry", Pos = { 0.01, 0.17 }, Size = { 0.02, 0.02 } },
    { Type = "checkbox", Name = "AdditiveEntry", Pos = { 0.01, 0.19 }, Size = { 0.02, 0.02 } },
    { Type = "checkbox", Name = "ClickableEntry", Pos = { 0.01, 0.21 }, Size = { 0.02, 0.02 } },
    { Type = "checkbox", Name = "CanMaskEntry", Pos = { 0.01, 0.23 }, Size = { 0.02, 0.02 } },
    { Type = "checkbox", Name = "IsMaskEntry", Pos = { 0.01, 0.25 }, Size = { 0.02, 0.02 } },
  } })");
  Open(6);
  ui::UIManager& ui = ui::UIManager::Instance();
  VideoObject* o0 = video_->Objects().Items()[0];
  ASSERT_NE(o0->SetVisual("sprite"), nullptr);
  // The ASSERT in this lambda returns only from the lambda, not from the test.
  auto enter = [&](const char* name, const std::string& text) {
    ui::UIWidget* w = ui.FindWidget(name);
    ASSERT_NE(w, nullptr) << name;
    w->SetText(text);
    w->FireEvent(ui::kEventTextEnter);
  };
  enter("NameEntry", "nobody");  // nothing selected: nothing renamed
  EXPECT_EQ(o0->name, "o0");

  video_->selected = o0;
  video_->SetFrame(9);
  // shownObject is set by hand, so the check below shows that an edit clears it to ask for a
  // refresh.
  Panel().shownObject = o0;
  enter("NameEntry", "hero");
  EXPECT_EQ(Panel().shownObject, nullptr);  // an edit asks for a refresh
  // With the 1024 x 768 screen, 512 and 192 become 0.5 and 0.25. The rotation is stored as
  // entered.
  enter("XEntry", "512");
  enter("YEntry", "192");
  enter("RotEntry", "45");
  enter("ImageEntry", "gfx/hero.png");
  enter("SFXEntry", "sfx/step.ogg");
  enter("EventEntry", "door");
  EXPECT_EQ(o0->name, "hero");
  EXPECT_NEAR(o0->position.x, 0.5f, 1e-6f);
  EXPECT_NEAR(o0->position.y, 0.25f, 1e-6f);
  EXPECT_FLOAT_EQ(o0->rotation, 45.0f);
  EXPECT_EQ(o0->GetVisual()->imageName, "gfx/hero.png");
  // The sound and event go to the keyframe at the current frame 9, which is the second one. The
  // frame-0 keyframe keeps an empty sound.
  EXPECT_EQ(o0->timeline.Keyframes()[1]->sound, "sfx/step.ogg");
  EXPECT_EQ(o0->timeline.Keyframes()[1]->event, "door");
  EXPECT_EQ(o0->timeline.Keyframes()[0]->sound, "");

  struct Box {
    const char* name;
    std::function<bool()> flag;
  } boxes[] = {
      {"VisibleEntry", [&] { return o0->visible; }},
      {"FlippedEntry", [&] { return o0->flipped; }},
      {"AdditiveEntry", [&] { return o0->additive; }},
      {"ClickableEntry", [&] { return o0->canClick; }},
      {"CanMaskEntry", [&] { return o0->canMask; }},
      {"IsMaskEntry", [&] { return o0->GetVisual()->mask; }},
  };
  // Each box is first checked and then unchecked, so both directions are tested whatever the
  // flag's starting value. Setting the box alone is not enough: the release event copies its state
  // into the object.
  for (bool on : {true, false}) {
    for (const Box& b : boxes) {
      auto* box = dynamic_cast<ui::UICheckBox*>(ui.FindWidget(b.name));
      ASSERT_NE(box, nullptr) << b.name;
      box->SetChecked(on);
      box->FireEvent(ui::kEventLmbRelease);
      EXPECT_EQ(b.flag(), on) << b.name;
    }
  }

  auto* slider = dynamic_cast<ui::UISlider*>(Panel().GetSlider());
  ASSERT_NE(slider, nullptr);
  // The slider's 0.5 is half of the three-second default view, giving a time of 1.5 s. The frame
  // text is updated to match.
  slider->value = 0.5f;
  slider->FireEvent(ui::kEventSliderChange);
  EXPECT_NEAR(video_->GetTime(), 1.5f, 1e-4f);
  EXPECT_EQ(ui.FindWidget("ScrubTxt")->GetText(), "Frame: " + std::to_string(video_->GetFrame()));

  // ArrowUp advances firstRow from 0 to 1, so row 0 now shows o1. ArrowDown brings it back to 0.
  ui.FindWidget("ArrowUp")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(Panel().firstRow, 1);
  EXPECT_EQ(Panel().GetRow(0)->object, video_->Objects().Items()[1]);
  ui.FindWidget("ArrowDown")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(Panel().firstRow, 0);

  cutscene::VidTimelineRow* row = Panel().GetRow(1);
  VideoObject* o1 = row->object;
  video_->selected = o1;
  // The pointer is placed just inside row 1's left edge. X toggles the enabled flag of that row's
  // object, which is also the selected one, and clears the selection. o0 is left alone, and a
  // second X turns o1 back on.
  Move(Vec2(row->position.x + 0.01f, row->position.y + row->size.y * 0.5f));
  Press('X');
  EXPECT_FALSE(o1->enabled);
  EXPECT_EQ(video_->selected, nullptr);
  EXPECT_TRUE(o0->enabled);
  Press('X');
  EXPECT_TRUE(o1->enabled);
}

}  // namespace
