// The video keyframe editor: F4 opens it with its panels, the timeline rows, dragging
// keyframes along a row, the object refresh on a frame change, the properties' scale entry,
// and deleting objects that a brush or a pending request holds.
#include "cutscene/vid_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_clock.h"
#include "core/screen_metrics.h"
#include "cutscene/keyframe_timeline.h"
#include "cutscene/video.h"
#include "cutscene/video_objects.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"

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
  VidEditorTest() : cwd_(dir_.path()) {
    SetScreenMetrics(1024, 768);
    std::filesystem::create_directories(dir_.File("cutscenes"));
    std::filesystem::create_directories(dir_.File("framework"));
    dir_.Write("framework/editor_timeline.ui", kTimelinePanel);
    dir_.Write("framework/editor_videobj.ui", kPropertiesPanel);
  }
  ~VidEditorTest() override {
    video_.reset();
    ui::UIManager& manager = ui::UIManager::Instance();
    for (const char* name : {"editor_timeline", "editor_videobj"}) {
      if (ui::UIWidget* panel = manager.FindPanel(name)) manager.RemovePanel(panel, true);
    }
  }

  // A video of count objects named o0, o1, ... side by side, the first with two keyframes.
  void Open(int count) {
    std::string text = "VideoObjects = {";
    for (int i = 0; i < count; ++i) {
      text += "{ Type = 'sprite', Vis = 'none', Name = 'o" + std::to_string(i) +
              "', ID = " + std::to_string(i) + ", Pos = { " + std::to_string(0.1 + 0.15 * i) +
              ", 0.3 }, Size = { 0.1, 0.1 }";
      if (i == 0) {
        text += ", Timeline = { { Frame = 0, Pos = { 0.1, 0.3 }, IsVisible = 0 },"
                " { Frame = 9, Pos = { 0.1, 0.3 } } }";
      }
      text += " },";
    }
    text += "}";
    dir_.Write("cutscenes/v.lua", text);
    video_ = std::make_unique<Video>();
    ASSERT_TRUE(video_->Load("cutscenes/v.lua"));
    input::KeyRecord f4;
    f4.code = Video::kKeyF4;
    video_->OnKeyDown(f4);
    ASSERT_NE(video_->GetEditor(), nullptr);
    ASSERT_NE(video_->GetTimelinePanel(), nullptr);
  }
  VidTimelinePanel& Panel() { return *video_->GetTimelinePanel(); }
  VidEditor& Editor() { return *static_cast<VidEditor*>(video_->GetEditor()); }
  // The point on a row over a frame of the default view (three seconds from 0).
  static Vec2 OnFrame(const VidTimelineRow* row, int frame) {
    const float u = (static_cast<float>(frame) + 0.5f) / (3.0f * cutscene::kVideoFrameRate);
    return Vec2(row->position.x + u * row->size.x, row->position.y + row->size.y * 0.5f);
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  std::unique_ptr<Video> video_;
};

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

TEST_F(VidEditorTest, FewObjectsLeaveEmptyRowsAndCtrlRightClickDeletesOnTheNextTick) {
  Open(2);
  VidTimelinePanel& panel = Panel();
  EXPECT_EQ(panel.GetRow(2)->object, nullptr);
  EXPECT_EQ(panel.GetRow(3)->object, nullptr);
  VidTimelineRow* row = panel.GetRow(1);
  video_->selected = row->object;
  editor::ModifierQuery old = editor::SetModifierQuery([] { return uint32_t{editor::kModCtrl}; });
  row->OnButtonUp(OnFrame(row, 3), 1);
  editor::SetModifierQuery(old);
  EXPECT_EQ(video_->selected, nullptr);
  EXPECT_EQ(video_->Objects().Size(), 2u) << "deleted at the end of the next tick";
  video_->Tick(0.01f);
  EXPECT_EQ(video_->Objects().Size(), 1u);
  EXPECT_EQ(panel.GetRow(1)->object, nullptr) << "the rows skip it";
}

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
  EXPECT_EQ(object->timeline.Keyframes()[0]->frame + object->timeline.Keyframes()[1]->frame, 5);
}

TEST_F(VidEditorTest, FrameStepRefreshesTheObjectsAndTheFrameText) {
  Open(1);
  VideoObject* object = video_->Objects().Items()[0];
  object->visible = true;
  Panel().SetFrame(3);
  EXPECT_FALSE(object->visible) << "the keyframe at or before the frame sets the flags";
  ui::UIWidget* text = ui::UIManager::Instance().FindWidget("ScrubTxt");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "Frame: 3");
  input::KeyRecord right;
  right.code = 0x27;
  video_->OnKeyDown(right);
  EXPECT_EQ(video_->GetFrame(), 4);
  input::KeyRecord prior;
  prior.code = 0x21;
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
  for (const auto& [text, want] : std::vector<std::pair<std::string, float>>{
           {"1", 1.0f}, {"abc", 1.0f}, {"150", 1.5f}, {"0", 1.5f}}) {
    entry->SetText(text);
    entry->FireEvent(ui::kEventTextEnter);
    EXPECT_FLOAT_EQ(object->scale, want) << text;
  }
}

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
  Editor().RequestBrush(VidEditor::kRequestColor, target);
  EXPECT_TRUE(Editor().OnRightClick(target->position));
  EXPECT_EQ(Editor().GetBrush(), nullptr);
  EXPECT_EQ(Editor().GetRequestKind(), VidEditor::kRequestNone);
  EXPECT_EQ(Editor().GetRequestObject(), nullptr);
  EXPECT_TRUE(target->timeline.Keyframes().empty()) << "no keyframe for an object going";
  video_->Tick(0.01f);
  EXPECT_EQ(video_->Objects().Size(), 1u);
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
  if (!second->HitTest(on)) on = second->position + second->size * 0.5f;
  ASSERT_TRUE(second->HitTest(on));
  ASSERT_FALSE(video_->Objects().Items()[0]->HitTest(on));

  video_->OnMouseMove(Vec2(0.0f, 0.0f), on);
  EXPECT_FLOAT_EQ(Editor().GetMouse().x, on.x);
  EXPECT_FLOAT_EQ(Editor().GetMouse().y, on.y);
  input::ButtonRecord left;
  video_->OnMouseDown(left, on);
  auto* brush = dynamic_cast<cutscene::VidKeyframeBrush*>(Editor().GetBrush());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->object, second);

  GameClock& clock = GameClock::Instance();
  const float savedFrame = clock.frameTime;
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
  ui::UIManager::Instance().DeleteAllPanels();  // the interface shuts down before the videos
  EXPECT_EQ(Panel().GetTimelinePanel(), nullptr);
  EXPECT_EQ(Panel().GetPropertiesPanel(), nullptr);
  EXPECT_EQ(Panel().GetSlider(), nullptr);
  for (int32_t i = 0; i < VidTimelinePanel::kRows; ++i) EXPECT_EQ(Panel().GetRow(i), nullptr);
  video_.reset();  // the panel's end touches none of them
}

TEST_F(VidEditorTest, SaveAnswersFalseWhenTheFileCannotBeWritten) {
  Open(1);
  EXPECT_FALSE(video_->Save(dir_.File("missing/folder/v.lua")));
  EXPECT_TRUE(video_->Save(dir_.File("cutscenes/w.lua")));
}

}  // namespace
