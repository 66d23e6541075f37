// The story player and overlay: story specifications and kinds, the panel's rules for the
// frame, the bare text line and the forward button, the click cool-down, keys that end a
// story, the summary shown only after a skip, end actions, and the console's ":story" line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "cutscene/video_storyboard.h"
#include "gameflow/storyboard.h"
#include "graphics/fake_graphics.h"
#include "hom/room/hom_action.h"
#include "hom/room/hom_actions_navigation.h"
#include "hom/core/hom_popup.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_story_overlay.h"
#include "hom/room/hom_story_summary.h"
#include "hom/room/hom_story_player.h"
#include "hom/core/hom_sys_opt.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace story_player_test {

using hom::HOMStoryOverlay;
using hom::HOMStoryPlayer;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

// Ten frames: a third of a second.
const char* const kStoryVideo = R"(VideoSettings = { Looping = 0 }
VideoObjects = { { Type = "sprite", ID = 0, Vis = "none",
  Timeline = { { Frame = 0, Pos = { 0.1, 0.1 } }, { Frame = 9, Pos = { 0.9, 0.9 } } } } })";

// "long" holds its slide for a minute; "quick" slides end in a third of a second.
const char* const kStorySlides = R"(VideoStoryboard = {
  { Name = "long", Next = "long2", Video = "clip", Text = "first", FadeIn = 0, Duration = 60 },
  { Name = "long2", Video = "clip", Text = "second", FadeIn = 0, Duration = 60 },
  { Name = "quick", Next = "quick2", Video = "clip", FadeIn = 0, FadeOut = 0 },
  { Name = "quick2", Video = "clip", FadeIn = 0, FadeOut = 0 },
  { Name = "bare", Video = "clip", FadeIn = 0, ShowUI = false, AutoAdvance = true,
    Text = "bare text", Duration = 60 },
  { Name = "bare_click", Video = "clip", FadeIn = 0, ShowUI = false, AutoAdvance = false,
    Duration = 60 },
})";

// "Card" turns to "Intro" by itself after a second, its controls live until then; "Dawn"
// fades in.
const char* const kStoryPages = R"(Storyboard = {
  { Name = "Intro", Text = "page one", Next = "Second", ExitEffect = "fadeout" },
  { Name = "Second", Text = "page two", Prev = "Intro", Next = "END" },
  { Name = "Card", Text = "card", PanDuration = 1, ScaleDuration = 1, AutoAdvance = 2,
    ExitEffect = "fadeout", Next = "Intro" },
  { Name = "Dawn", Text = "dawn", EnterEffect = "fadein", Next = "END" },
})";

std::vector<std::string>* g_storyRoomRuns = nullptr;

// The story whose summary the popup container was asked to show; empty when none.
std::string ShownSummary() {
  auto* popup = dynamic_cast<hom::HOMStorySummaryPopup*>(
      hom::HOMPopupContainer::Instance().Find("story_summary"));
  return popup ? popup->GetStory() : std::string();
}

// The end list "after_story", run by the room, records itself.
class StoryEndAction : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  void Execute() override {
    if (g_storyRoomRuns) g_storyRoomRuns->push_back(GetListName());
    done_ = true;
  }
};
std::unique_ptr<hom::HOMAction> MakeStoryEnd(hom::HOMItem* item, hom::ActionInfo* record,
                                             hom::HOMRoom* room) {
  return std::make_unique<StoryEndAction>(item, record, room);
}

struct StoryDeveloperOptions : hom::HOMSysOpt {
  bool IsDeveloperMode() override { return developer; }
  bool developer = true;
};

class StoryPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenMetrics(1024, 768);
    for (const char* folder : {"cutscenes", "infos", "ui"})
      std::filesystem::create_directories(dir_.File(folder));
    dir_.Write("cutscenes/clip.lua", kStoryVideo);
    dir_.Write("infos/video_storyboard.lua", kStorySlides);
    dir_.Write("infos/cutscene.lua", kStoryPages);
    // The demo's own story panel.
    dir_.Write("ui/story.ui",
               TempDir::Read(std::string(VANTOR_TEST_DATA) + "/../../data/ui/story.ui"));
    folder_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
    cutscene::VideoStoryboardData::Instance().Reload();
    dir_.Write("infos/story_summary.lua",
               R"(StorySummary = { { Name = "quick", Title = "T", Text = "X" } })");
    g_storyRoomRuns = &roomRuns_;
    hom::HOMActionRegistry::Instance().Register("after_story", &MakeStoryEnd, true);
  }
  void TearDown() override {
    // The story goes while the panel's widgets still live.
    hom::HOMPopupManager::ResetInstance();
    HOMStoryPlayer::ResetInstance();
    ui::UIManager::Instance().Reset();
    g_storyRoomRuns = nullptr;
  }
  cutscene::VideoStoryboard* Video() {
    auto* story = dynamic_cast<hom::HOMVideoStory*>(player_.GetStory());
    return story ? story->GetContent() : nullptr;
  }
  ui::UIWidget* Widget(const std::string& name) {
    return ui::UIManager::Instance().FindWidget(name);
  }
  // The left button pressed or released over the middle of the named widget, as the mouse
  // gives it to the interface.
  void Press(const std::string& name) { Button(name, true); }
  void Release(const std::string& name) { Button(name, false); }
  void Button(const std::string& name, bool down) {
    ui::UIWidget* widget = Widget(name);
    ASSERT_NE(widget, nullptr) << name;
    const Vec2 at = widget->position + widget->size * 0.5f;
    const input::ButtonRecord left{0, true, down};
    if (down) {
      ui::UIManager::Instance().OnButtonDown(left, at);
    } else {
      ui::UIManager::Instance().OnButtonUp(left, at);
    }
  }
  // Opens a story overlay through the popup manager.
  HOMStoryOverlay* Open(const std::string& spec, const std::string& endActions) {
    auto* overlay = new HOMStoryOverlay(&room_);
    overlay->Setup(spec, endActions, "");
    manager_.AddOverlay(overlay, true, "", "", "");
    manager_.Update(0.01f);
    return overlay;
  }

  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> folder_;
  graphics_test::FakeGraphics gfx_;
  std::vector<std::string> roomRuns_;
  hom::HOMRoom room_;
  HOMStoryPlayer& player_ = HOMStoryPlayer::Instance();
  hom::HOMPopupManager& manager_ = hom::HOMPopupManager::Instance();
};

TEST_F(StoryPlayerTest, SpecificationPicksTheKindAndTheStartingPoint) {
  struct Case {
    const char* spec;
    const char* name;
    const char* type;
    bool video;
  };
  const Case cases[] = {
      {"long[video]", "long", "video", true},
      {"long[VIDEO]", "long", "VIDEO", true},
      {"Intro", "Intro", "", false},
      {"Intro[comic]", "Intro", "comic", false},  // unknown kinds play pages
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    player_.Start(c.spec);
    ASSERT_TRUE(player_.IsActive());
    EXPECT_FALSE(player_.IsEnded());
    EXPECT_EQ(player_.GetStoryName(), c.name);
    EXPECT_EQ(player_.GetStoryType(), c.type);
    if (c.video) {
      ASSERT_NE(Video(), nullptr);
      EXPECT_EQ(Video()->GetCurrentSlide()->name, "long");
      EXPECT_EQ(Video()->GetSlideCount(), 2);
      EXPECT_TRUE(Video()->GetPanel()->Visible);
    } else {
      auto* pages = dynamic_cast<hom::HOMStoryboardStory*>(player_.GetStory());
      ASSERT_NE(pages, nullptr);
      player_.Update(0.01f);
      ASSERT_NE(pages->GetContent()->GetCurrentPage(), nullptr);
      EXPECT_EQ(pages->GetContent()->GetCurrentPage()->name, "Intro");
      EXPECT_EQ(pages->GetText(), "page one");
    }
    // A second start while one plays is ignored.
    player_.Start("long2[video]");
    EXPECT_EQ(player_.GetStoryName(), c.name);
    player_.Stop();
    EXPECT_FALSE(player_.IsActive());
    EXPECT_TRUE(player_.IsEnded());
    EXPECT_FALSE(Widget("story")->Visible);
  }
}

TEST_F(StoryPlayerTest, FrameTextLineAndForwardButtonFollowTheSlide) {
  struct Case {
    const char* spec;
    bool frame, text2, container, right;
  };
  const Case cases[] = {
      {"long[video]", true, false, true, true},
      {"bare[video]", false, true, false, false},       // advances by itself
      {"bare_click[video]", false, true, false, true},  // waits for forward
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    player_.Start(c.spec);
    player_.Render(false);
    EXPECT_EQ(Widget("story_main_frame")->Visible, c.frame);
    EXPECT_EQ(Widget("story_text2")->Visible, c.text2);
    EXPECT_EQ(Widget("story_text_container")->Visible, c.container);
    EXPECT_EQ(Widget("btn_right")->Visible, c.right);
    EXPECT_EQ(Widget("story_text2")->GetText(), Video()->GetCurrentSlide()->text);
    player_.Stop();
  }
}

TEST_F(StoryPlayerTest, ClicksAdvanceOnlyWithoutFrameAndOncePerCooldown) {
  HOMStoryOverlay* overlay = Open("bare_click[video]", "");
  // One slide only: forward finishes it. Before that, the cool-down from the start holds.
  EXPECT_TRUE(overlay->OnMouseUp(Vec2(0.5f, 0.5f), false));
  EXPECT_FALSE(Video()->IsFinished());
  manager_.Update(0.6f);
  EXPECT_TRUE(overlay->OnMouseUp(Vec2(0.5f, 0.5f), false));
  EXPECT_TRUE(Video()->IsFinished());
  for (int i = 0; i < 3; ++i) manager_.Update(0.01f);
  ASSERT_TRUE(manager_.GetOverlays().empty());

  // With the frame shown a click is taken but changes nothing.
  overlay = Open("long[video]", "");
  manager_.Update(0.6f);
  EXPECT_TRUE(overlay->OnMouseUp(Vec2(0.5f, 0.5f), false));
  EXPECT_EQ(Video()->GetIndex(), 0);
  // The video storyboard's own handler answers the forward button, without cool-down.
  Widget("btn_right")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(Video()->GetIndex(), 1);
}

TEST_F(StoryPlayerTest, PageStoryForwardButtonWaitsForTheCooldown) {
  player_.Start("Intro");
  auto* pages = dynamic_cast<hom::HOMStoryboardStory*>(player_.GetStory());
  ASSERT_NE(pages, nullptr);
  player_.Update(0.01f);
  ui::UIWidget* right = Widget("btn_right");
  ASSERT_NE(right, nullptr);
  right->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(pages->GetContent()->GetPendingPage(), nullptr);  // too soon after the start
  player_.Update(0.5f);
  right->FireEvent(ui::kEventLmbRelease);
  ASSERT_NE(pages->GetContent()->GetPendingPage(), nullptr);
  EXPECT_EQ(pages->GetContent()->GetPendingPage()->name, "Second");
  // Finished while the page fades out (the button's own event, which the fade's inactive
  // controls would not let a click give), the story is busy: it ends once the page settled.
  Widget("btn_skip")->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(pages->IsAtEnd());
  player_.Update(0.1f);
  EXPECT_TRUE(pages->IsBusy());
  EXPECT_FALSE(player_.IsEnded());
  for (int i = 0; i < 10 && !player_.IsEnded(); ++i) player_.Update(0.2f);
  EXPECT_TRUE(player_.IsEnded());
  EXPECT_FALSE(pages->IsBusy());
  EXPECT_EQ(ShownSummary(), "");  // pages have no summary
}

// A Next pressed on a page that then turns by itself, and released once the next page shows,
// turns that page: the release alone counts, held back only by the cool-down.
TEST_F(StoryPlayerTest, PageStoryNextReleasedAfterThePageTurnedTurnsThePageShown) {
  player_.Start("Card");
  auto* pages = dynamic_cast<hom::HOMStoryboardStory*>(player_.GetStory());
  ASSERT_NE(pages, nullptr);
  player_.Update(0.9f);
  ASSERT_EQ(pages->GetContent()->GetCurrentPage()->name, "Card");
  Press("btn_right");
  for (int i = 0; i < 20 && pages->GetContent()->GetCurrentPage()->name == "Card"; ++i) {
    player_.Update(0.05f);
  }
  for (int i = 0; i < 10 && pages->IsBusy(); ++i) player_.Update(0.05f);
  ASSERT_EQ(pages->GetContent()->GetCurrentPage()->name, "Intro");
  ASSERT_FALSE(pages->IsBusy());
  player_.Update(0.05f);  // the page's controls come back in the frame after it shows
  Release("btn_right");
  ASSERT_NE(pages->GetContent()->GetPendingPage(), nullptr) << "Next turned the page shown";
  EXPECT_EQ(pages->GetContent()->GetPendingPage()->name, "Second");
}

// While a page fades out the buttons take no click: a Skip released then leaves the story to
// turn to its next page. Skipped while the first page fades in, the story ends once the fade
// has run out.
TEST_F(StoryPlayerTest, PageStoryButtonsWaitForThePageFades) {
  player_.Start("Intro");
  auto* pages = dynamic_cast<hom::HOMStoryboardStory*>(player_.GetStory());
  ASSERT_NE(pages, nullptr);
  player_.Update(0.6f);
  Press("btn_right");
  Release("btn_right");
  ASSERT_NE(pages->GetContent()->GetExitTransition(), nullptr);
  player_.Update(0.1f);
  Press("btn_skip");
  Release("btn_skip");
  EXPECT_FALSE(pages->IsAtEnd()) << "a Skip during the fade-out";
  for (int i = 0; i < 10 && pages->IsBusy(); ++i) player_.Update(0.1f);
  EXPECT_EQ(pages->GetContent()->GetCurrentPage()->name, "Second");
  player_.Stop();

  player_.Start("Dawn");
  player_.Update(0.0f);
  ASSERT_NE(pages = dynamic_cast<hom::HOMStoryboardStory*>(player_.GetStory()), nullptr);
  ASSERT_NE(pages->GetContent()->GetEnterTransition(), nullptr);
  player_.Update(0.1f);
  Press("btn_skip");
  Release("btn_skip");
  EXPECT_TRUE(pages->IsAtEnd());
  // The fade-in has 0.3 s left: the player ends after it, not before.
  for (int i = 0; i < 5; ++i) {
    player_.Update(0.05f);
    EXPECT_FALSE(player_.IsEnded()) << "0." << (i + 1) * 5 << " s after the Skip";
  }
  player_.Update(0.1f);
  EXPECT_TRUE(player_.IsEnded());
  EXPECT_EQ(pages->GetContent()->GetCurrentPage()->name, "Dawn");
}

TEST_F(StoryPlayerTest, PageStoryBackButtonTurnsToThePreviousPage) {
  player_.Start("Second");
  auto* pages = dynamic_cast<hom::HOMStoryboardStory*>(player_.GetStory());
  ASSERT_NE(pages, nullptr);
  player_.Update(0.01f);
  ASSERT_NE(pages->GetContent()->GetCurrentPage(), nullptr);
  EXPECT_EQ(pages->GetContent()->GetCurrentPage()->name, "Second");
  EXPECT_FALSE(pages->AutoAdvance());
  Widget("btn_left")->FireEvent(ui::kEventLmbRelease);
  ASSERT_NE(pages->GetContent()->GetPendingPage(), nullptr);
  EXPECT_EQ(pages->GetContent()->GetPendingPage()->name, "Intro");
  for (int i = 0; i < 10 && pages->IsBusy(); ++i) player_.Update(0.2f);
  EXPECT_EQ(pages->GetContent()->GetCurrentPage()->name, "Intro");
  // The first page has none before it: back leaves it where it is.
  Widget("btn_left")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(pages->GetContent()->GetPendingPage(), nullptr);
  // Once the story has ended the buttons do nothing.
  player_.Stop();
  Widget("btn_left")->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(player_.IsEnded());
}

TEST_F(StoryPlayerTest, SummaryOnlyAfterSkipOrForwardOnTheLastSlide) {
  struct Case {
    const char* how;
    bool summary;
  };
  for (const Case& c : {Case{"run", false}, Case{"skip", true}, Case{"forward", true}}) {
    SCOPED_TRACE(c.how);
    if (auto* shown = dynamic_cast<hom::HOMStorySummaryPopup*>(
            hom::HOMPopupContainer::Instance().Find("story_summary"))) {
      shown->SetStory(std::string());
    }
    player_.Start("quick[video]");
    const std::string how = c.how;
    if (how == "skip") Widget("btn_skip")->FireEvent(ui::kEventLmbRelease);
    if (how == "forward") {
      Widget("btn_right")->FireEvent(ui::kEventLmbRelease);
      EXPECT_EQ(Video()->GetIndex(), 1);
      Widget("btn_right")->FireEvent(ui::kEventLmbRelease);
    }
    for (int i = 0; i < 200 && !player_.IsEnded(); ++i) player_.Update(0.02f);
    EXPECT_TRUE(player_.IsEnded());
    EXPECT_TRUE(player_.IsActive());  // ended, not stopped yet
    EXPECT_EQ(ShownSummary(), c.summary ? "quick" : "");
    player_.Stop();
  }
}

// The video kind hands its steps to the slide chain: back goes to the slide before (none before
// the first), and a skip ends the chain so that the player ends with the summary.
TEST_F(StoryPlayerTest, VideoStoryStepsBackAndSkipsToTheEnd) {
  player_.Start("quick[video]");
  hom::HOMStory* story = player_.GetStory();
  ASSERT_NE(dynamic_cast<hom::HOMVideoStory*>(story), nullptr);
  story->Next();
  EXPECT_EQ(Video()->GetIndex(), 1);
  story->Prev();
  EXPECT_EQ(Video()->GetIndex(), 0);
  story->Prev();
  EXPECT_EQ(Video()->GetIndex(), 0);
  EXPECT_FALSE(story->IsAtEnd());
  story->Skip();
  EXPECT_TRUE(story->IsAtEnd());
  EXPECT_TRUE(story->WantsSummary());
  player_.Update(0.01f);
  EXPECT_TRUE(player_.IsEnded());
  EXPECT_EQ(ShownSummary(), "quick");
  player_.Stop();
}

TEST_F(StoryPlayerTest, KeyEndsTheStoryAndTheEndActionsStillRunOnce) {
  HOMStoryOverlay* overlay = Open("long[video]", "after_story");
  EXPECT_TRUE(overlay->opened);
  EXPECT_TRUE(player_.IsActive());
  input::KeyRecord key;
  key.code = 0x20;
  key.down = true;
  EXPECT_TRUE(overlay->OnKey(key));
  EXPECT_FALSE(player_.IsActive());
  EXPECT_FALSE(overlay->OnKey(key));  // no story plays: the key goes on
  manager_.Update(0.01f);
  EXPECT_EQ(roomRuns_, std::vector<std::string>{"after_story"});
  for (int i = 0; i < 3; ++i) manager_.Update(0.01f);
  EXPECT_TRUE(manager_.GetOverlays().empty());
  EXPECT_EQ(roomRuns_.size(), 1u);
}

TEST_F(StoryPlayerTest, UnknownSlideEndsAtOnceAndRunsTheEndActions) {
  Open("nowhere[video]", "after_story");
  manager_.Update(0.01f);
  EXPECT_TRUE(player_.IsEnded());
  EXPECT_EQ(roomRuns_, std::vector<std::string>{"after_story"});
  EXPECT_EQ(ShownSummary(), "");
}

TEST_F(StoryPlayerTest, DeveloperKeysRecreateAndToggleDebugInsteadOfSkipping) {
  StoryDeveloperOptions options;
  player_.Start("long[video]");
  input::KeyRecord key;
  key.code = HOMStoryPlayer::kKeyDebugText;
  player_.OnKey(key);
  EXPECT_TRUE(player_.GetStory()->IsDebug());
  // With the debug text on, the video story shows how long its storyboard has run.
  FontManager& fonts = FontManager::Instance();
  auto timerShown = [&fonts, this] {
    fonts.ClearQueue();
    player_.GetStory()->Render(Vec2(0.0f, 0.0f), 1.0f);
    bool shown = false;
    for (const auto& q : fonts.GetQueue()) {
      shown |= q.text.rfind("Video storyboard time ", 0) == 0 && q.position.x == 0.85f;
    }
    fonts.ClearQueue();
    return shown;
  };
  EXPECT_TRUE(timerShown());
  player_.GetStory()->ToggleDebug();
  EXPECT_FALSE(timerShown());
  player_.GetStory()->ToggleDebug();
  key.code = HOMStoryPlayer::kKeyRecreate;
  player_.OnKey(key);
  EXPECT_FALSE(player_.GetStory()->IsDebug());  // a new story object, not started
  EXPECT_TRUE(player_.IsActive());
  options.developer = false;
  key.code = HOMStoryPlayer::kKeyDebugText;
  player_.OnKey(key);
  EXPECT_FALSE(player_.IsActive());
}

// The demo's own stories: two slides of its intro videos, and two pages.
TEST(StoryDemoDataTest, IntroPlaysAsVideoAndAsPages) {
  SetScreenMetrics(1024, 768);
  graphics_test::FakeGraphics gfx;
  ScopedWorkingFolder data(std::string(VANTOR_TEST_DATA) + "/../../data");
  cutscene::VideoStoryboardData::Instance().Reload();
  // The story goes before the panel's widgets, also when an assertion ends the test early.
  struct DropStory {
    ~DropStory() {
      HOMStoryPlayer::ResetInstance();
      ui::UIManager::Instance().Reset();
    }
  } dropStory;
  HOMStoryPlayer& player = HOMStoryPlayer::Instance();
  player.Start("Intro[video]");
  auto* video = dynamic_cast<hom::HOMVideoStory*>(player.GetStory());
  ASSERT_NE(video, nullptr);
  cutscene::VideoStoryboard* slides = video->GetContent();
  ASSERT_EQ(slides->GetSlideCount(), 2);
  EXPECT_NE(slides->GetVideo(), nullptr);
  EXPECT_NE(slides->GetPanel(), nullptr);
  ui::UIWidget* right = ui::UIManager::Instance().FindWidget("btn_right");
  ASSERT_NE(right, nullptr);
  right->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(slides->GetCurrentSlide()->name, "Intro2");
  EXPECT_NE(slides->GetVideo(), nullptr);
  player.Stop();

  player.Start("Intro");
  auto* pages = dynamic_cast<hom::HOMStoryboardStory*>(player.GetStory());
  ASSERT_NE(pages, nullptr);
  player.Update(0.01f);
  ASSERT_NE(pages->GetContent()->GetCurrentPage(), nullptr);
  EXPECT_EQ(pages->GetContent()->GetCurrentPage()->name, "Intro");
  // Every page of the table: Intro's two, the quay's one, the harbour's three and the closing
  // story's one.
  EXPECT_EQ(pages->GetContent()->GetPages().size(), 7u);
  player.Stop();
}

}  // namespace story_player_test
