// The game's page-flip book: the order its steps must come in, the page box of a minigame's
// room, and, on a real device (Xvfb in CI), the page half-way through its turn.
#include "game/screens/cuc_page_flip_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/fake_graphics.h"
#include "graphics/quad_builder.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "vfx/vfx_gl_fixture.h"

namespace {

// One colour per half of the page rectangle.
class TwoColourPage : public vfx::VFXBookObj {
 public:
  // A page whose left half draws in one colour and right half in another, so pixel reads tell
  // which page and which half is showing.
  TwoColourPage(uint32_t left, uint32_t right) : left_(left), right_(right) {}
  void Render(const Vec2& offset) override {
    ++renders;
    Graphics* g = Graphics::Instance();
    // Without a Graphics instance, as under a bare test, Render only counts the call.
    if (!g) return;
    // Clearing the texture lets the vertex colours show as flat fills.
    g->SetTexture(0, nullptr);
    // Two quads of six vertices each, two triangles per quad, make twelve vertices for one
    // triangle-list draw.
    ScreenVertex quad[12];
    // The halves sit at the page position minus the book's offset: with at 0.1, 0.1 and size 0.5,
    // the left half spans x 0.1 to 0.35 and the right half 0.35 to 0.6, both on y 0.1 to 0.6.
    BuildQuad(at - offset, Vec2(size.x * 0.5f, size.y), Vec2(0, 0), Vec2(1, 1), left_, quad);
    BuildQuad(at - offset + Vec2(size.x * 0.5f, 0.0f), Vec2(size.x * 0.5f, size.y), Vec2(0, 0),
              Vec2(1, 1), right_, quad + 6);
    g->DrawArray(quad, 12, GPT_TRIANGLELIST);
  }
  Vec2 GetPosition() const override { return at; }
  Vec2 GetSize() const override { return size; }
  Vec2 at{0.1f, 0.1f};
  Vec2 size{0.5f, 0.5f};
  int renders = 0;

 private:
  uint32_t left_;
  uint32_t right_;
};

// The listed order is the order a turn needs: create, capture front, capture back, start the flip,
// then update and render while turning.
enum Step { kCreate, kFront, kBack, kFlip, kUpdate, kRender };

// Returns the step's own answer, so a case can check both that answer and the state the step
// leaves.
bool RunStep(PageFlipBook& book, TwoColourPage& page, Step step) {
  switch (step) {
    case kCreate:
      return book.Create(page);
    case kFront:
      return book.CaptureFront(page);
    case kBack:
      return book.CaptureBack(page);
    case kFlip:
      return book.StartFlip(1.0f, false);
    case kUpdate:
      return book.Update(0.1f);
    case kRender:
      return book.Render(Vec2(0.0f, 0.0f), 1.0f);
  }
  return false;
}

// A step out of order answers false and leaves the state as it was. StartFlip answers false even
// when it does start the turn, and with no Create it leaves kMade.
TEST(PageFlipBookTest, StepsAnswerByStateAndOutOfOrderStepsChangeNothing) {
  graphics_test::FakeGraphics gfx;
  TwoColourPage page(0xFFFF0000, 0xFF00FF00);
  struct Case {
    const char* name;
    std::vector<Step> before;
    Step step;
    bool answer;
    int32_t state;
  } cases[] = {
      {"front after create", {kCreate}, kFront, true, PageFlipBook::kFrontCaptured},
      {"front twice", {kCreate, kFront}, kFront, false, PageFlipBook::kFrontCaptured},
      {"back before front", {kCreate}, kBack, false, PageFlipBook::kMade},
      {"back after front", {kCreate, kFront}, kBack, true, PageFlipBook::kBackCaptured},
      {"flip starts but answers false", {kCreate, kFront, kBack}, kFlip, false,
       PageFlipBook::kTurning},
      {"front while turning", {kCreate, kFront, kBack, kFlip}, kFront, false,
       PageFlipBook::kTurning},
      {"update while turning", {kCreate, kFront, kBack, kFlip}, kUpdate, true,
       PageFlipBook::kTurning},
      {"render while turning", {kCreate, kFront, kBack, kFlip}, kRender, true,
       PageFlipBook::kTurning},
      {"render before turning", {kCreate, kFront, kBack}, kRender, false,
       PageFlipBook::kBackCaptured},
      {"update before turning", {kCreate, kFront}, kUpdate, false, PageFlipBook::kFrontCaptured},
      {"flip without a book", {}, kFlip, false, PageFlipBook::kMade},
  };
  for (const Case& c : cases) {
    // Each case starts from a released book; the same object comes back from GetPageFlipBook, so
    // steps are never carried between cases.
    ReleasePageFlipBook();
    PageFlipBook& book = GetPageFlipBook();
    // The answers of the earlier steps are not checked; only the last step of each case is.
    for (Step s : c.before) RunStep(book, page, s);
    EXPECT_EQ(RunStep(book, page, c.step), c.answer) << c.name;
    EXPECT_EQ(book.GetState(), c.state) << c.name;
  }
  ReleasePageFlipBook();
}

// A second StartFlip during a turn ends it. Update then answers false and leaves kTurned, from
// which a new CaptureFront is accepted and starts the next cycle.
TEST(PageFlipBookTest, FlipInTurnStopsItAndAFinishedTurnTakesANewFront) {
  graphics_test::FakeGraphics gfx;
  TwoColourPage page(0xFFFF0000, 0xFF00FF00);
  PageFlipBook& book = GetPageFlipBook();
  for (Step s : {kCreate, kFront, kBack, kFlip}) RunStep(book, page, s);
  EXPECT_FALSE(book.StartFlip(1.0f, false));  // stops the turn
  EXPECT_FALSE(book.Update(0.01f));
  EXPECT_EQ(book.GetState(), PageFlipBook::kTurned);
  EXPECT_TRUE(book.CaptureFront(page));
  EXPECT_EQ(book.GetState(), PageFlipBook::kFrontCaptured);
  ReleasePageFlipBook();
  // Releasing drops the book but keeps the object, so the old reference is still usable and reads
  // as kMade.
  EXPECT_EQ(book.GetBook(), nullptr);
  EXPECT_EQ(book.GetState(), PageFlipBook::kMade);
}

// A room item that draws nothing, only giving the position and size for the page box.
class BoxItem : public hom::HOMItem {
 public:
  explicit BoxItem(hom::HOMRoom* room) : HOMItem(room) {}
  void Draw(const Vec2&, const Vec2&, float) override {}
};

class BoxMinigame : public hom::HOMMinigameBase {
 public:
  explicit BoxMinigame(hom::HOMRoom* room) : HOMMinigameBase(room) {}
  bool IsWon() override { return false; }
  void SetupItems() override {}
  void AutoSolve() override {}
};

TEST(PageFlipBookTest, PageBoxFramesTheShownItemsOnly) {
  graphics_test::FakeGraphics gfx;
  hom::HOMRoom room;
  BoxMinigame minigame(&room);
  // A minigame whose room has no items and a null minigame both give a zero-sized box.
  for (hom::HOMMinigameBase* empty : {static_cast<hom::HOMMinigameBase*>(&minigame),
                                       static_cast<hom::HOMMinigameBase*>(nullptr)}) {
    const Vec2 size = CucBookGameObj(empty).GetSize();
    EXPECT_EQ(size.x, 0.0f);
    EXPECT_EQ(size.y, 0.0f);
  }
  struct Spot {
    const char* name;
    Vec2 at;
    Vec2 size;
    bool removed;
  } spots[] = {{"a", {0.2f, 0.3f}, {0.1f, 0.1f}, false},
               {"b", {0.5f, 0.1f}, {0.2f, 0.4f}, false},
               {"gone", {0.0f, 0.0f}, {0.9f, 0.9f}, true}};
  // Item a covers x 0.2 to 0.3 and y 0.3 to 0.4; b covers x 0.5 to 0.7 and y 0.1 to 0.5. Their
  // union gives position 0.2, 0.1 and size 0.5, 0.4, and the removed item, which would cover
  // almost everything, is left out.
  for (const Spot& s : spots) {
    auto* item = new BoxItem(&room);
    item->SetName(s.name);
    item->SetPositionField(s.at);
    item->SetSize(s.size);
    item->SetRemoved(s.removed);
    room.Items.AddToItemList(item);
  }
  CucBookGameObj page(&minigame);
  EXPECT_NEAR(page.GetPosition().x, 0.2f, 1e-5f);
  EXPECT_NEAR(page.GetPosition().y, 0.1f, 1e-5f);
  EXPECT_NEAR(page.GetSize().x, 0.5f, 1e-5f);
  EXPECT_NEAR(page.GetSize().y, 0.4f, 1e-5f);
}

class PageTurnGLTest : public vfx_test::VfxGLTest {};

// Half-way through the turn the flat right half still shows the front's right page and the
// turned corner the back's left page.
TEST_F(PageTurnGLTest, HalfWayTurnShowsBothPages) {
  // Open fails where there is no display, and the test is skipped rather than failed.
  if (!Open("page turn test")) GTEST_SKIP() << "no display";
  {
    TwoColourPage front(0xFFFF0000, 0xFF00FF00);  // red | green
    TwoColourPage back(0xFF0000FF, 0xFFFFFF00);   // blue | yellow
    PageFlipBook& book = GetPageFlipBook();
    ASSERT_TRUE(book.Create(front));
    // The frame is cleared to black, and both captures and the render happen inside it.
    BeginFrame(0xFF000000);
    ASSERT_TRUE(book.CaptureFront(front));
    ASSERT_TRUE(book.CaptureBack(back));
    g_->SetDefaultRenderStates();
    // As in the state test, StartFlip answers false while entering kTurning.
    EXPECT_FALSE(book.StartFlip(1.0f, false));
    ASSERT_EQ(book.GetState(), PageFlipBook::kTurning);
    EXPECT_TRUE(book.Update(0.5f));
    EXPECT_TRUE(book.Render(Vec2(0.0f, 0.0f), 1.0f));
    ASSERT_TRUE(EndFrame());
    // The book is released inside the block, before the pages it captured are destroyed at its
    // end.
    ReleasePageFlipBook();
  }
  // At reads colours as 0xRRGGBB without alpha. x 0.5 lies in the front's right half, 0.35 to 0.6,
  // which is still flat green.
  EXPECT_EQ(At(0.5f, 0.45f), 0x00FF00u);   // the front's right page, still flat
  EXPECT_EQ(At(0.45f, 0.22f), 0x0000FFu);  // the turned corner: the back's left page
  EXPECT_EQ(At(0.58f, 0.13f), 0xFFFF00u);  // beyond the fold: the back's right page
  // x 0.05 is left of every page, which starts at 0.1, so the clear colour shows.
  EXPECT_EQ(At(0.05f, 0.4f), 0x000000u);
}

}  // namespace
