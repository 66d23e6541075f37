// The book table and the book item: start page clamps, page turns by clicks on either half,
// the page suffix, and page items that go away.
#include <gtest/gtest.h>

#include <string>

#include "hom/room/hom_item_book.h"
#include "hom/room/hom_room.h"
#include "room_fixture.h"
#include "vfx/page_flip_book.h"

namespace {

using room_test::RoomTest;
using item_test::TestItem;

class BookTest : public RoomTest {
 protected:
  // Books wraps the given Lua records in "Book = {...}" and writes them to infos/book.lua in the
  // fixture's directory, so each test sets up its own book table.
  void Books(const std::string& records) { dir_.Write("infos/book.lua", "Book = {" + records + "}"); }

  // A book item over the room, with page items "left" and "right".
  hom::HOMItemBook* MakeBook(const std::string& bookName) {
    // The two page items sit at x 100 and x 300, each 200 wide, so together they cover the book's
    // 400-wide rectangle at x 100. They are released into the room's list, and the fixture keeps
    // raw pointers to check them.
    left_ = Make("left", &room_, 100, 100, 200, 300).release();
    right_ = Make("right", &room_, 300, 100, 200, 300).release();
    room_.Items.AddToItemList(left_);
    room_.Items.AddToItemList(right_);
    // The page items are added to the room before the book. The book's ItemList names are looked
    // up among the room's items, and a name that isn't found is logged and left as a null slot, as
    // the diary test shows.
    auto* book = new hom::HOMItemBook(&room_);
    room_.Items.AddToItemList(book);
    book->Init("book", "", 100, 100, 400, 300, 0, bookName);
    book->Update(0.0f);
    return book;
  }

  // Steps of 0.1 s repeat until the flip stops, with at most 100 steps (10 s). A 0.5 s turn ends
  // within a few steps, and the cap stops a turn that never ends from looping forever.
  static void FinishTurn(hom::HOMItemBook* book) {
    for (int i = 0; i < 100 && book->GetBook()->IsTurning(); ++i) book->Update(0.1f);
  }

  hom::HOMRoom room_;
  TestItem* left_ = nullptr;
  TestItem* right_ = nullptr;
};

// startPage is the value written into the record, pageCount is the record's PageCount, and shown
// is the 1-based StartPage the table should keep after clamping.
struct StartPageCase {
  int startPage;
  int pageCount;
  int shown;
};

TEST_F(BookTest, StartPageIsClampedIntoTheBook) {
  // Start pages 0 and -3 rise to 1, 7 of 5 falls to 5, 3 of 5 stays at 3, and 2 of a one-page book
  // falls to 1.
  const StartPageCase cases[] = {{0, 5, 1}, {-3, 5, 1}, {7, 5, 5}, {3, 5, 3}, {2, 1, 1}};
  std::string records;
  for (const StartPageCase& c : cases) {
    // Each record is named b<start>_<count>, for example b-3_5, so the check loop can rebuild the
    // name and find it again.
    records += "{Name = 'b" + std::to_string(c.startPage) + "_" + std::to_string(c.pageCount) +
               "', StartPage = " + std::to_string(c.startPage) +
               ", PageCount = " + std::to_string(c.pageCount) + "},";
  }
  // A final record without a Name is appended. Five named records go in, so a count of 5 shows the
  // nameless one was dropped.
  Books(records + "{Duration = 2}");
  hom::BookData& table = hom::BookData::Instance();
  EXPECT_EQ(table.Count(), 5u);  // the nameless record is dropped
  for (const StartPageCase& c : cases) {
    const hom::BookInfo* info =
        table.Find("b" + std::to_string(c.startPage) + "_" + std::to_string(c.pageCount));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->StartPage, c.shown) << c.startPage << " of " << c.pageCount;
  }
}

TEST_F(BookTest, PagesGiveTheirItemsTheBaseNameAndThreeDigitNumber) {
  // The page index is shown 1-based and padded to three digits: index 0 gives 001 and index 11
  // gives 012. Index 999 gives 1000, so a wider number is kept whole rather than cut.
  EXPECT_EQ(hom::BookPageName("diary_l", 0), "diary_l001");
  EXPECT_EQ(hom::BookPageName("diary_l", 11), "diary_l012");
  EXPECT_EQ(hom::BookPageName("p", 999), "p1000");

  // Each ItemList entry gives a room item and, in brackets, its base page name. Both ',' and '|'
  // split entries, so there are three page items, and 'gone' has no item in the room.
  Books("{Name = 'diary', PageCount = 12, StartPage = 12, Duration = 0.5,"
        " ItemList = 'left[diary_l], right[diary_r] | gone[diary_x]'}");
  hom::HOMItemBook* book = MakeBook("diary");
  ASSERT_NE(book->GetBook(), nullptr);
  // StartPage 12 in the record is 1-based, so the book opens at 0-based page 11, and both page
  // items get the suffix 012.
  EXPECT_EQ(book->GetPage(), 11);
  EXPECT_EQ(left_->GetCustomData(), "diary_l012");
  EXPECT_EQ(right_->GetCustomData(), "diary_r012");
  ASSERT_EQ(book->GetPageItems().size(), 3u);
  // The missing item keeps its slot as nullptr, so the slots still line up with the ItemList
  // entries.
  EXPECT_EQ(book->GetPageItems()[2], nullptr);
  EXPECT_TRUE(Logged("Cannot find item gone in the room."));
}

TEST_F(BookTest, ClicksOnTheRightHalfTurnForwardAndOnTheCentreBack) {
  Books("{Name = 'diary', PageCount = 3, Duration = 0.5, ItemList = 'left[l], right[r]'}");
  hom::HOMItemBook* book = MakeBook("diary");
  // Clicks are placed relative to the book's centre. Which side of the centre a click lands on
  // picks the direction of the turn.
  const Vec2 centre = book->GetCenter(true);
  EXPECT_EQ(left_->GetCustomData(), "l001");

  // A click just right of the centre turns forward. The page items already show page 2 (l002)
  // while the flip is still turning.
  book->OnClick(centre + Vec2(0.01f, 0.0f));
  EXPECT_EQ(book->GetPage(), 1);
  EXPECT_EQ(left_->GetCustomData(), "l002");
  EXPECT_TRUE(book->GetBook()->IsTurning());
  EXPECT_FALSE(book->GetBook()->IsReversed());
  // A turn in progress blocks the next one.
  book->OnClick(centre + Vec2(0.01f, 0.0f));
  EXPECT_EQ(book->GetPage(), 1);
  FinishTurn(book);

  // A click exactly on the centre counts as the back half, so it makes a reversed turn from page 1
  // to page 0.
  book->OnClick(centre);
  EXPECT_EQ(book->GetPage(), 0);
  EXPECT_TRUE(book->GetBook()->IsReversed());
  FinishTurn(book);
  // On the first page a click on the back half is ignored.
  book->OnClick(centre - Vec2(0.1f, 0.0f));
  EXPECT_EQ(book->GetPage(), 0);

  // Five forward clicks on a three-page book stop at page 2, the last one, where the right item
  // shows r003.
  for (int i = 0; i < 5; ++i) {
    book->OnClick(centre + Vec2(0.1f, 0.0f));
    FinishTurn(book);
  }
  EXPECT_EQ(book->GetPage(), 2);
  EXPECT_EQ(right_->GetCustomData(), "r003");
}

// With a single page, no click on either half changes the page or starts a flip.
TEST_F(BookTest, AOnePageBookNeverTurns) {
  Books("{Name = 'leaf', PageCount = 1, ItemList = 'left[l]'}");
  hom::HOMItemBook* book = MakeBook("leaf");
  const Vec2 centre = book->GetCenter(true);
  book->OnClick(centre + Vec2(0.1f, 0.0f));
  book->OnClick(centre - Vec2(0.1f, 0.0f));
  EXPECT_EQ(book->GetPage(), 0);
  EXPECT_FALSE(book->GetBook()->IsTurning());
}

TEST_F(BookTest, AMissingRecordLeavesNoBookAndClicksDoNothing) {
  Books("");
  hom::HOMItemBook* book = MakeBook("atlas");
  // The item still counts as set up when its record is missing. Only the flip book is absent.
  EXPECT_TRUE(book->IsSetUp());
  EXPECT_EQ(book->GetBook(), nullptr);
  EXPECT_TRUE(Logged("Cannot find \"atlas\""));
  book->OnClick(book->GetCenter(true) + Vec2(0.1f, 0.0f));
  // The click reaches no page item, so SetCustomData is never called on the left item.
  EXPECT_EQ(left_->customDataCalls, 0);
}

TEST_F(BookTest, APageItemThatIsDestroyedIsForgotten) {
  Books("{Name = 'diary', PageCount = 3, ItemList = 'left[l], right[r]'}");
  hom::HOMItemBook* book = MakeBook("diary");
  // Once the left item is removed from the room, the book's slot for it reads nullptr. The next
  // turn still works and updates only the right page.
  room_.Items.Remove(left_, true);
  EXPECT_EQ(book->GetPageItems()[0], nullptr);
  book->OnClick(book->GetCenter(true) + Vec2(0.1f, 0.0f));
  EXPECT_EQ(book->GetPage(), 1);
  EXPECT_EQ(right_->GetCustomData(), "r002");
}

}  // namespace
