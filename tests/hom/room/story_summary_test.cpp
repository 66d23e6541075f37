// The story-summary popup filling its title, picture and text widgets.
#include <gtest/gtest.h>

#include <string>

#include "hom/data/hom_data_misc.h"
#include "hom/room/hom_story_summary.h"
#include "room_fixture.h"
#include "ui/ui_list.h"
#include "ui/ui_widget.h"

namespace {

using room_test::RoomTest;

// Three rows share the name 'intro'; the first test shows the lookup merges them into one record
// holding three texts, with the title taken from the first row.
class StorySummaryTest : public RoomTest {
 protected:
  StorySummaryTest() {
    dir_.Write("infos/story_summary.lua", R"(StorySummary = {
      {Name = 'intro', Title = 'The Start', Image = 'img/start.png', Text = 'one'},
      {Name = 'intro', Text = 'two'},
      {Name = 'intro', Text = 'three'},
      {Name = 'bare', Title = 'Bare', Image = 'img/bare.png'},
    })");
    // Fill writes into whichever widgets these pointers name, so tests can swap the text widget
    // for a list or for null.
    popup_.title = &title_;
    popup_.image = &image_;
    popup_.text = &text_;
  }

  hom::HOMStorySummaryPopup popup_;
  ui::UIWidget title_{nullptr, "title"};
  ui::UIWidget image_{nullptr, "image"};
  ui::UIWidget text_{nullptr, "text"};
};

TEST_F(StorySummaryTest, APlainTextWidgetShowsTheFirstEntryWithAWarning) {
  const hom::StorySummaryInfo* intro = hom::StorySummaryData::Instance().Find("intro");
  ASSERT_NE(intro, nullptr);
  ASSERT_EQ(intro->Texts.size(), 3u);
  // With a null record, Fill looks the name up in the table; a widget that is not a list gets only
  // the first text and a logged warning.
  EXPECT_TRUE(popup_.Fill("intro", nullptr));
  EXPECT_EQ(title_.GetText(), "The Start");
  EXPECT_EQ(text_.GetText(), "one");
  EXPECT_TRUE(Logged("text widget is not a list!! Only displaying first text entry..."));
  EXPECT_EQ(popup_.GetPanelName(), "story_summary");
  EXPECT_EQ(popup_.GetCloseButtonName(), "close_btn");
}

TEST_F(StorySummaryTest, AListWidgetGetsOneRowPerEntryInOrder) {
  ui::UIListWidget list(nullptr, "text", 0, 0);
  // Setting typeId to kTypeList is what makes the popup fill rows rather than plain text.
  list.typeId = ui::kTypeList;
  popup_.text = &list;
  popup_.SetStory("intro");
  EXPECT_TRUE(popup_.Prepare(false, false));
  ASSERT_EQ(list.GetRowCount(), 3);
  EXPECT_EQ(list.rows[0]->text, u"one");
  EXPECT_EQ(list.rows[2]->text, u"three");
  EXPECT_FALSE(Logged("not a list"));
}

TEST_F(StorySummaryTest, MissingRecordsFailAndTextlessOnesStillShow) {
  EXPECT_FALSE(popup_.Fill("outro", nullptr));
  EXPECT_TRUE(Logged("Could not open story summary 'outro', no data!!"));
  text_.SetText("old");
  // A record without Text still succeeds and clears the old text.
  EXPECT_TRUE(popup_.Fill("bare", nullptr));
  EXPECT_EQ(title_.GetText(), "Bare");
  EXPECT_EQ(text_.GetText(), "");
  // A record made in code may hold no entry at all.
  hom::StorySummaryInfo empty;
  empty.Name = "empty";
  text_.SetText("old");
  // A record passed in is used instead of the table.
  EXPECT_TRUE(popup_.Fill("empty", &empty));
  EXPECT_EQ(text_.GetText(), "");
  EXPECT_TRUE(Logged("Warning!! Story summary 'empty' does not contain any text!!"));
  // With no text widget, Fill still reports success.
  popup_.text = nullptr;
  EXPECT_TRUE(popup_.Fill("intro", nullptr));
}

}  // namespace
