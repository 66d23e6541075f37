// The guide on its panels: layouts hung under the entry page, field kinds, linked body rows,
// the framework guide opening on the current place, the open list through ticks and
// CloseAll, the contents page, entry paging with thumbnails, and the image popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_rms.h"
#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/story/guide_data.h"
#include "hom/story/guide_layout.h"
#include "hom/story/guide_manager.h"
#include "hom/story/guide_ui_page.h"
#include "hom/story/hom_guide.h"
#include "support/archive_builder.h"
#include "support/scoped_rooms.h"
#include "support/temp_dir.h"
#include "ui/mouse_device.h"
#include "ui/ui_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using guide::GuideEntryPage;
using guide::GuideLayoutManager;
using guide::GuidePage;
using guide::GuidePopupPage;
using guide::GuideTocPage;
using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

// Four entries. hall, deck and pier share the chapter Harbour, and tower is alone in Lighthouse.
// hall's Text gives three body rows: a plain one, a set link and a page link. deck is tied to the
// keyword DECK_SEEN in demo_room. No ui file is written for pier's layout 'missing'.
constexpr const char* kGuideEntries = R"(GuideEntries = {
  { Name = 'hall', Chapter = 'Harbour', Layout = 'basic', Title = 'Hall',
    Text = 'tip_one, see[set:photos[p2.png]], go[page:deck]', Image = 'a.png,b.png',
    Caption = 'cap', Thumbnails = 'photos', LocationInfo = 'demo_room' },
  { Name = 'deck', Chapter = 'Harbour', Layout = 'basic', Title = 'Deck',
    LocationInfo = 'demo_room', LocationData = 'DECK_SEEN' },
  { Name = 'pier', Chapter = 'Harbour', Layout = 'missing', Title = 'Pier' },
  { Name = 'tower', Chapter = 'Lighthouse', Layout = 'basic', LocationInfo = 'lighthouse' },
})";
// Three chapters for four chapter buttons, so the last button stays hidden. Only Harbour has an
// image. Empty has no entries, so its button opens nothing.
constexpr const char* kGuideChapters = R"(GuideChapters = {
  { Name = 'Harbour', Image = 'c1.png' }, { Name = 'Lighthouse' }, { Name = 'Empty' } })";
// The photos set holds three pictures at positions 0 to 2. The single set holds one picture, so
// both popup arrows are greyed for it.
constexpr const char* kGuideImages = R"(GuideImages = {
  { Image = 'p1.png', Caption = 'one', Sets = 'photos' },
  { Image = 'p2.png', Caption = 'two', Sets = 'photos' },
  { Image = 'p3.png', Caption = 'three', Sets = 'photos' },
  { Image = 'solo.png', Sets = 'single' } })";

// chapter_2 has no image child, so its button's image is null. chapter_3 and chapter_4 have no
// children at all.
constexpr const char* kTocPanel = R"(Panel = { Name = 'guide_toc', Children = {
  { Name = 'exit_btn' },
  { Name = 'chapter_1', Children = { { Name = 'chapter_1_text' }, { Name = 'chapter_1_image' } } },
  { Name = 'chapter_2', Children = { { Name = 'chapter_2_text' } } },
  { Name = 'chapter_3' }, { Name = 'chapter_4' } } })";
// There are two thumbnails for the three pictures of photos. thumbnail_2 has no caption child, so
// its caption is null.
constexpr const char* kPagePanel = R"(Panel = { Name = 'guide_page', Children = {
  { Name = 'exit_btn' }, { Name = 'scroll_up' }, { Name = 'scroll_down' },
  { Name = 'next_btn' }, { Name = 'prev_btn' }, { Name = 'layouts' },
  { Name = 'thumbnail_1', Children = { { Name = 'thumbnail_1_image' },
                                       { Name = 'thumbnail_1_caption' } } },
  { Name = 'thumbnail_2', Children = { { Name = 'thumbnail_2_image' } } } } })";
constexpr const char* kPopupPanel = R"(Panel = { Name = 'guide_popup', Children = {
  { Name = 'exit_btn' }, { Name = 'title' }, { Name = 'image' }, { Name = 'caption' },
  { Name = 'next_btn' }, { Name = 'prev_btn' } } })";
// The four basic_<field> children give the four bindings checked below. The body is a list with a
// fixed row height of 0.05 and no spacing, which PointAtRow's arithmetic depends on.
constexpr const char* kBasicLayout = R"(Panel = { Name = 'basic', Children = {
  { Name = 'basic_title' }, { Name = 'basic_image' }, { Name = 'basic_caption' },
  { Name = 'basic_body', Type = 'List', Pos = { 0.1, 0.2 }, Size = { 0.5, 0.5 },
    CanSort = false, AutoRowHeight = false, RowHeight = 0.05, RowSpacing = 0 } } })";
// thin has no image or caption child, and its body is a plain widget rather than a list. This
// triggers the missing-widget error and the not-a-list warning.
constexpr const char* kThinLayout = R"(Panel = { Name = 'thin', Children = {
  { Name = 'thin_title' }, { Name = 'thin_body' } } })";

// This is a global because the factory builds the popup through a free function, so the test
// cannot reach the instance. The fixture sets it back to zero for each test.
int g_popupTicks = 0;

// The image popup counting its ticks.
class CountingPopupPage : public GuidePopupPage {
 public:
  using GuidePopupPage::GuidePopupPage;
  // Replaces the popup's own tick, so only the count changes when the guide ticks it.
  void Tick(float) override { ++g_popupTicks; }
};

// Has the factory's signature, so it can be registered for the "popup" type in place of the stock
// popup page.
std::unique_ptr<GuidePage> MakeCountingPopup(guide::GuideManager* m, ui::UIWidget* panel) {
  return std::make_unique<CountingPopupPage>(m, panel);
}

class GuideUiTest : public ::testing::Test {
 protected:
  // The guide is only built on the first call to Guide(), so every data file, panel file and
  // picture set up here is already in place when Init reads them. Each picture is added to the
  // fake display at 4 by 4, which is enough for sprite names to be set and compared.
  GuideUiTest() {
    std::filesystem::create_directories(dir_.File("infos"));
    std::filesystem::create_directories(dir_.File("ui"));
    dir_.Write("infos/guide_entries.lua", kGuideEntries);
    dir_.Write("infos/guide_chapters.lua", kGuideChapters);
    dir_.Write("infos/guide_images.lua", kGuideImages);
    dir_.Write("ui/guide_toc.ui", kTocPanel);
    dir_.Write("ui/guide_page.ui", kPagePanel);
    dir_.Write("ui/guide_popup.ui", kPopupPanel);
    dir_.Write("ui/basic.ui", kBasicLayout);
    dir_.Write("ui/thin.ui", kThinLayout);
    folder_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
    for (const char* name :
         {"a.png", "b.png", "c1.png", "p1.png", "p2.png", "p3.png", "solo.png"}) {
      gfx_.AddImage(name, 4, 4);
    }
    g_popupTicks = 0;
  }
  // The guide is reset first, while any store installed by Keywords is still the global instance.
  // The global pointer is then cleared so it does not outlive store_.
  ~GuideUiTest() override {
    guide_.reset();
    GameRMS::SetInstance(nullptr);
  }

  hom::HOMStrategyGuide& Guide() {
    if (!guide_) {
      guide_ = std::make_unique<hom::HOMStrategyGuide>();
      guide_->Init();
    }
    return *guide_;
  }
  // dynamic_cast yields null both when no page has that name and when the page is of another type.
  template <typename Page>
  Page* PageOf(const std::string& name) {
    return dynamic_cast<Page*>(Guide().FindPage(name));
  }
  GuideTocPage* Toc() { return PageOf<GuideTocPage>("guide_toc"); }
  GuideEntryPage* Entry() { return PageOf<GuideEntryPage>("guide_page"); }
  GuidePopupPage* Popup() { return PageOf<GuidePopupPage>("guide_popup"); }
  // Gives the open pages in their open-list order by type ("toc", "page", "popup"). The tests
  // compare this order after every move.
  std::vector<std::string> OpenNames() {
    std::vector<std::string> names;
    for (GuidePage* p : Guide().GetOpenPages()) names.push_back(p->GetType());
    return names;
  }
  // A left-button release counts as a click for these widgets. The ASSERT returns only from this
  // helper, not from the calling test.
  static void Click(ui::UIWidget* widget) {
    ASSERT_NE(widget, nullptr);
    widget->FireEvent(ui::kEventLmbRelease);
  }
  ui::UIWidget* Widget(GuidePage* page, const char* name) {
    return page->GetPanel()->FindByName(name);
  }
  // The reference colours are set on throwaway widgets, so the comparison uses the widget's own
  // colour form. Any colour other than grey or white fails the EXPECT, and the result is true only
  // for grey.
  static bool Greyed(ui::UIWidget* w) {
    ui::UIWidget grey(nullptr, "grey");
    grey.SetColor(0.5f, 0.5f, 0.5f, 1.0f);
    ui::UIWidget white(nullptr, "white");
    white.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(w->color == grey.color || w->color == white.color) << w->GetName();
    return w->color == grey.color;
  }
  // The cast to a list relies on kBasicLayout declaring basic_body as a List. The result is null
  // if the entry panel has no basic layout.
  ui::UIListWidget* BodyList() {
    guide::GuideLayout* layout =
        GuideLayoutManager::Instance().FindLayout(Entry()->GetPanel(), "basic");
    return layout ? static_cast<ui::UIListWidget*>(layout->Find("body")->widget) : nullptr;
  }
  // Puts the mouse on the body list's row (rows are 0.05 high from the list's top).
  void PointAtRow(int row) {
    ui::UIListWidget* list = BodyList();
    input::MouseDevice::Instance().position =
        list->position + Vec2(0.01f, 0.05f * static_cast<float>(row) + 0.025f);
  }
  // A fresh save store is installed as the global instance on every call. An empty list leaves it
  // without keywords, which differs from having no store at all.
  void Keywords(const std::string& list) {
    store_ = std::make_unique<hom::HOMGameRMS>();
    GameRMS::SetInstance(store_.get());
    if (!list.empty()) store_->SetKeywords(list, true, 1, false);
  }

  // Members are destroyed in reverse order, so dir_ goes last, after folder_ has left the
  // temporary folder.
  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> folder_;
  graphics_test::FakeGraphics gfx_;
  std::unique_ptr<hom::HOMGameRMS> store_;
  std::unique_ptr<hom::HOMStrategyGuide> guide_;
};

// --- Layouts --------------------------------------------------------------------------------

TEST_F(GuideUiTest, LayoutsHangUnderTheEntryPageOnceAndBindTheirFields) {
  // Collects the logged text, so the messages below can be searched for.
  DebugCapture log;
  ui::UIWidget* panel = Entry()->GetPanel();
  ui::UIWidget* basic = panel->FindByName("basic");
  ASSERT_NE(basic, nullptr);
  EXPECT_EQ(basic->parent, panel->FindByName("layouts"));
  EXPECT_FALSE(basic->Visible);
  // Hanging the layout under "layouts" takes it out of the UI manager's top-level panels.
  EXPECT_EQ(ui::UIManager::Instance().FindPanel("basic"), nullptr);  // no longer a panel
  GuideLayoutManager& layouts = GuideLayoutManager::Instance();
  guide::GuideLayout* layout = layouts.FindLayout(panel, "basic");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->bindings.Size(), 4u);
  EXPECT_EQ(layout->Find("body")->kind, guide::kGuideFieldList);
  // The entries' missing layout file is simply absent.
  EXPECT_EQ(layouts.FindLayout(panel, "missing"), nullptr);

  layouts.SetPanel(panel);
  layouts.AddLayoutPanel("basic");
  layouts.AddLayoutPanel("basic");
  const std::string once = "Not adding layout basic, already exists in panel guide_page !!";
  // Init has already hung basic under this panel, so both calls are refused and the message must
  // appear twice. The second search starts one past the first hit.
  const size_t at = log.text().find(once);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(log.text().find(once, at + 1), std::string::npos);

  // A panel without "layouts" takes the layout directly; missing field widgets are reported.
  ui::UIWidget* toc = Toc()->GetPanel();
  // The contents panel has no "layouts" child, so thin is parented to the panel itself.
  layouts.SetPanel(toc);
  layouts.AddLayoutPanel("thin");
  ASSERT_NE(toc->FindByName("thin"), nullptr);
  EXPECT_EQ(toc->FindByName("thin")->parent, toc);
  EXPECT_NE(log.text().find("Error!! Layout UI thin does not contain widget thin_image !!"),
            std::string::npos);
  // Only thin_title and thin_body exist, so two fields are bound.
  EXPECT_EQ(layouts.FindLayout(toc, "thin")->bindings.Size(), 2u);

  // Selecting an unknown layout keeps the shown one; an empty name hides them all.
  layouts.SetPanel(panel);
  // Selecting returns the shown layout. An unknown name returns null but leaves basic visible;
  // only the empty name hides it.
  EXPECT_EQ(layouts.SelectLayout("basic"), layout);
  EXPECT_TRUE(basic->Visible);
  EXPECT_EQ(layouts.SelectLayout("nothing"), nullptr);
  EXPECT_TRUE(basic->Visible);
  EXPECT_EQ(layouts.SelectLayout(""), nullptr);
  EXPECT_FALSE(basic->Visible);
}

TEST_F(GuideUiTest, FieldKindsFillTheirWidgets) {
  DebugCapture log;
  GuideLayoutManager& layouts = GuideLayoutManager::Instance();
  guide::GuideLayout* basic = layouts.FindLayout(Entry()->GetPanel(), "basic");
  ASSERT_NE(basic, nullptr);
  ui::UIWidget* image = basic->Find("image")->widget;
  // The first call puts c1.png in slot 0, and the second replaces it. The names are trimmed of
  // spaces and fill consecutive slots, and slot 2 is left empty.
  layouts.ApplyField(basic, "image", "c1.png");
  layouts.ApplyField(basic, "image", " a.png , b.png ");
  EXPECT_EQ(image->sprites[0].name, "a.png");
  EXPECT_EQ(image->sprites[1].name, "b.png");
  EXPECT_EQ(image->sprites[2].name, "");
  layouts.ApplyField(basic, "image", "");
  EXPECT_EQ(image->sprites[0].name, "");

  // Four rows (x, y, z, w) mean that ":", "|" and "," all split the text, with spaces trimmed.
  layouts.ApplyField(basic, "body", "x : y| z,w");
  ui::UIListWidget* list = BodyList();
  ASSERT_EQ(list->rows.size(), 4u);  // the list text splits at ":" as well
  EXPECT_EQ(list->rows[0]->text, u"x");
  EXPECT_EQ(list->rows[3]->text, u"w");
  layouts.ApplyField(basic, "title", "Title text");
  EXPECT_EQ(basic->Find("title")->widget->GetText(), "Title text");
  // An unknown field name and a null layout are both ignored without effect.
  layouts.ApplyField(basic, "nothing", "ignored");
  layouts.ApplyField(nullptr, "title", "ignored");

  // A list field whose widget is no list takes the whole text.
  layouts.SetPanel(Toc()->GetPanel());
  layouts.AddLayoutPanel("thin");
  guide::GuideLayout* thin = layouts.FindLayout(Toc()->GetPanel(), "thin");
  layouts.ApplyField(thin, "body", "a:b");
  EXPECT_NE(log.text().find("Warning!! Expected widget thin_body to be a list, but it is not!!"),
            std::string::npos);
  EXPECT_EQ(thin->Find("body")->widget->GetText(), "a:b");
  // A single default body item is enough, because the call is refused for any non-list widget and
  // only logs.
  std::vector<guide::GuideBodyItem> items(1);
  layouts.ApplyBodyItems(thin, "title", items);
  EXPECT_NE(log.text().find("Cannot apply body text data to widget title, must be a UIList!!"),
            std::string::npos);
}

TEST_F(GuideUiTest, ClickedLinkRowsFollowTheirLinks) {
  // hall's Text gives three rows. Only a link row carries non-zero userData, which is what a click
  // follows.
  Guide().ShowPage("guide_page", "hall");
  ui::UIListWidget* list = BodyList();
  ASSERT_EQ(list->rows.size(), 3u);
  EXPECT_EQ(list->rows[0]->text, u"tip_one");
  EXPECT_EQ(list->rows[0]->userData, 0u);  // a plain row links nowhere

  // Clicking the plain row, and then below the last row, opens nothing, so the open list stays at
  // the entry page alone.
  PointAtRow(0);
  Click(list);
  input::MouseDevice::Instance().position = list->position + Vec2(0.01f, 0.4f);  // below rows
  Click(list);
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"page"}));

  // The set link opens the popup on p2.png, which is position 1 of photos.
  PointAtRow(1);  // set:photos[p2.png]
  Click(list);
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"page", "popup"}));
  EXPECT_EQ(Popup()->GetPosition(), 1);

  // The page link reuses the open entry page, moving it after the popup and showing deck on it.
  PointAtRow(2);  // page:deck
  Click(list);
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"popup", "page"}));
  EXPECT_EQ(Entry()->GetEntry()->Name, "deck");

  // With no page open a link does nothing.
  Guide().CloseAll();
  // The link event is fired directly, bypassing the list. With the guide closed, nothing opens.
  guide::GuideBodyItem link{"k", "page", "hall"};
  GuideLayoutManager::Instance().GetLinkEvent().Fire(&link);
  EXPECT_FALSE(Guide().IsOpen());
}

TEST_F(GuideUiTest, LinkTypesCompareExactly) {
  DebugCapture log;
  Guide().ShowPage("guide_page", "hall");
  // Wrong-case types, an empty target and an empty type are all ignored, so neither the popup nor
  // another entry opens.
  Guide().OnLink("Set", "photos");
  Guide().OnLink("PAGE", "deck");
  Guide().OnLink("page", "");
  Guide().OnLink("", "photos");
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"page"}));
  EXPECT_EQ(Entry()->GetEntry()->Name, "hall");
  Guide().OnLink("set", "nowhere[p1.png]");
  EXPECT_NE(log.text().find("Could not find image set nowhere !!"), std::string::npos);
  // The set name matched, so the popup opened. The image name is compared with case, so P3.png is
  // not found and the first picture is shown. The next call shows that the set name ignores case,
  // reaching p3.png at position 2.
  Guide().OnLink("set", "photos[P3.png]");  // no such image name: the first picture
  EXPECT_EQ(Popup()->GetPosition(), 0);
  Guide().OnLink("set", "PHOTOS[p3.png]");
  EXPECT_EQ(Popup()->GetPosition(), 2);
}

// --- Opening on the current place ------------------------------------------------------------

struct PlaceCase {
  // The current room name, or null when there is no room.
  const char* here;
  // The outermost parent room, which is tried when the current room has no entry.
  const char* outer;
  const char* keywords;  // null: no save store
  const char* opens;     // entry name, or "toc"
};

class GuidePlaceTest : public GuideUiTest, public ::testing::WithParamInterface<PlaceCase> {};

// An empty page name makes the guide choose between the place's entry and the contents page.
TEST_P(GuidePlaceTest, OpensTheEntryOfThePlace) {
  const PlaceCase& c = GetParam();
  const testing_support::ScopedRooms rooms(c.here, c.outer);
  if (c.keywords) Keywords(c.keywords);
  Guide().ShowPage("", "ignored");
  ASSERT_EQ(Guide().GetOpenPages().size(), 1u);
  if (std::string(c.opens) == "toc") {
    EXPECT_EQ(OpenNames(), (std::vector<std::string>{"toc"}));
  } else {
    ASSERT_EQ(OpenNames(), (std::vector<std::string>{"page"}));
    EXPECT_EQ(Entry()->GetEntry()->Name, c.opens);
  }
}

// demo_room without DECK_SEEN gives hall, its untied entry. With the keyword set, or with no store
// at all, the entry tied to the keyword wins. Room names compare exactly, so DEMO_ROOM finds
// nothing. cellar falls back to its outer room lighthouse and opens tower, as does an empty room
// name. cellar inside cellar has no entry, so the contents page opens.
INSTANTIATE_TEST_SUITE_P(
    Places, GuidePlaceTest,
    ::testing::Values(PlaceCase{nullptr, nullptr, nullptr, "toc"},            // no room
                      PlaceCase{"demo_room", "", "", "hall"},                 // keyword unset
                      PlaceCase{"demo_room", "", "OTHER,DECK_SEEN", "deck"},  // tied entry wins
                      PlaceCase{"demo_room", "", nullptr, "deck"},            // no store: tied wins
                      PlaceCase{"DEMO_ROOM", "", "", "toc"},                  // exact comparison
                      PlaceCase{"cellar", "lighthouse", "", "tower"},         // outermost parent
                      PlaceCase{"", "lighthouse", "", "tower"},
                      PlaceCase{"cellar", "cellar", "", "toc"}));

// --- The open list ---------------------------------------------------------------------------

TEST_F(GuideUiTest, ContentsPageHandsOverToTheEntryPageAtTheNextTick) {
  // With no room set, an empty page name opens the contents page.
  Guide().ShowPage("", "");
  GuideTocPage* toc = Toc();
  const auto& buttons = toc->GetButtons();
  ASSERT_EQ(buttons.size(), 4u);
  EXPECT_EQ(buttons[0]->text->GetText(), "Harbour");
  EXPECT_EQ(buttons[0]->image->sprites[0].name, "c1.png");
  EXPECT_EQ(buttons[1]->image, nullptr);
  EXPECT_TRUE(buttons[2]->button->Visible);
  // Three chapters fill three of the four buttons, and the fourth is hidden.
  EXPECT_FALSE(buttons[3]->button->Visible);  // three chapters, four buttons

  // A chapter without entries does not start closing the contents page.
  Click(buttons[2]->button);  // "Empty" has no entries
  EXPECT_FALSE(toc->IsClosing());
  Click(buttons[3]->button);  // shows no chapter
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"toc"}));

  // The contents page stays listed while it closes and leaves only at the next tick.
  Click(buttons[1]->button);
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"toc", "page"}));
  EXPECT_EQ(Entry()->GetEntry()->Name, "tower");
  Guide().Tick(0.1f);
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"page"}));

  // The exit button closes the entry page at the next tick and returns to the contents.
  Click(Widget(Entry(), "exit_btn"));
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"page"}));
  Guide().Tick(0.1f);
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"toc"}));
  EXPECT_TRUE(Guide().IsOpen());
  // The contents page's own exit button closes the guide at the next tick.
  Click(Widget(toc, "exit_btn"));
  EXPECT_TRUE(toc->IsClosing());
  Guide().Tick(0.1f);
  EXPECT_TRUE(Guide().GetOpenPages().empty());
  EXPECT_FALSE(Guide().IsOpen());
}

TEST_F(GuideUiTest, CloseAllAlsoClosesTheContentsPageTheEntryPageReturnsTo) {
  Guide().ShowPage("guide_page", "hall");
  // Clicking the first thumbnail opens the popup over the entry page.
  Click(Entry()->GetThumbnails()->GetItems()[0]->widget);
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"page", "popup"}));
  // Showing an entry page that is already open moves it to the end of the list rather than adding
  // a second copy.
  Guide().ShowPage("guide_page", "hall[2]");  // already open: moved up, listed once
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"popup", "page"}));
  // The contents page was not in the list, yet it is marked closing, because the entry page would
  // have returned to it.
  Guide().CloseAll();
  EXPECT_TRUE(Guide().GetOpenPages().empty());
  EXPECT_FALSE(Guide().IsOpen());
  EXPECT_TRUE(Toc()->IsClosing());
}

TEST_F(GuideUiTest, TickLooksEachPageUpAgainAfterAClose) {
  // Registered before Guide() first runs Init, so the guide's popup page is the counting kind.
  guide::GuidePageFactory::Instance().Register("popup", &MakeCountingPopup, true);
  Guide().ShowPage("guide_toc", "");
  Guide().ShowPage("guide_page", "hall");
  Click(Entry()->GetThumbnails()->GetItems()[1]->widget);
  ASSERT_EQ(OpenNames(), (std::vector<std::string>{"toc", "page", "popup"}));
  // Closing the entry page moves the contents page up and drops a place under the walk.
  Click(Widget(Entry(), "exit_btn"));
  Guide().Tick(0.1f);
  EXPECT_EQ(g_popupTicks, 1);
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"popup", "toc"}));
}

TEST_F(GuideUiTest, BaseManagerShowsAndHidesThePanelsItself) {
  // The plain manager, not the game's subclass: it shows a panel itself and puts it last among the
  // UI manager's panels.
  guide::GuideManager manager;
  manager.Init();
  GuidePage* toc = manager.FindPage("guide_toc");
  ASSERT_NE(toc, nullptr);
  EXPECT_FALSE(toc->GetPanel()->Visible);
  manager.ShowPage("guide_toc", "");
  EXPECT_TRUE(toc->GetPanel()->Visible);
  EXPECT_EQ(ui::UIManager::Instance().GetPanels().back(), toc->GetPanel());
  // An unknown entry is refused, so the open list keeps its single page.
  manager.ShowPage("guide_page", "nothing");  // refused: nothing changes
  EXPECT_EQ(manager.GetOpenPages().size(), 1u);
  ui::UIWidget* panel = toc->GetPanel();
  // Shutdown hides the panels and drops the pages, so later lookups find nothing.
  manager.Shutdown();
  EXPECT_FALSE(panel->Visible);
  EXPECT_EQ(manager.FindPage("guide_toc"), nullptr);
  EXPECT_FALSE(manager.IsOpen());
}

TEST_F(GuideUiTest, MissingPanelOrTypeLeavesThePageAbsent) {
  // Creating a page fails for a missing panel file, an unknown type, and a page name already in
  // use. Showing a name that is no page leaves the guide closed.
  EXPECT_EQ(Guide().CreatePage("guide_none", "toc"), nullptr);
  EXPECT_EQ(Guide().CreatePage("thin", "unknown"), nullptr);
  EXPECT_EQ(Guide().CreatePage("guide_toc", "toc"), nullptr);  // the name is taken
  Guide().ShowPage("thin", "");
  EXPECT_FALSE(Guide().IsOpen());
}

// --- Entry page --------------------------------------------------------------------------------

TEST_F(GuideUiTest, EntryPagePagesWithinItsChapter) {
  DebugCapture log;
  Guide().ShowPage("guide_page", "hall");
  GuideEntryPage* page = Entry();
  ui::UIWidget* next = Widget(page, "next_btn");
  ui::UIWidget* prev = Widget(page, "prev_btn");
  guide::GuideLayout* layout = page->GetLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->Find("title")->widget->GetText(), "Hall");
  EXPECT_EQ(layout->Find("caption")->widget->GetText(), "cap");
  // The body list is the entry page's hover widget.
  EXPECT_EQ(page->GetHoverWidget(), BodyList());
  // hall is first in its chapter, so prev is greyed but still clickable, and a click changes
  // nothing.
  EXPECT_TRUE(Greyed(prev));
  EXPECT_FALSE(Greyed(next));
  Click(prev);  // greyed, still clickable, changes nothing
  EXPECT_EQ(page->GetEntry()->Name, "hall");

  Click(next);
  EXPECT_EQ(page->GetEntry()->Name, "deck");
  // deck has no Text, so the body rows from hall are cleared.
  EXPECT_TRUE(BodyList()->rows.empty());  // an empty Text clears the body
  EXPECT_FALSE(Greyed(prev));
  EXPECT_FALSE(Greyed(next));

  // "pier" has no loaded layout: the old one stays with its content and buttons.
  Click(next);
  EXPECT_EQ(page->GetEntry()->Name, "pier");
  EXPECT_NE(log.text().find("Error setting guide layout to missing !!"), std::string::npos);
  EXPECT_EQ(layout->Find("title")->widget->GetText(), "Deck");
  EXPECT_FALSE(Greyed(next));
  // The entry after pier is tower, of another chapter, so next stays on pier.
  Click(next);  // the next entry is of another chapter
  EXPECT_EQ(page->GetEntry()->Name, "pier");
  Click(prev);
  EXPECT_EQ(page->GetEntry()->Name, "deck");

  // Lighthouse holds only tower, so both arrows are greyed.
  Guide().ShowPage("guide_page", "tower");  // a chapter of one entry greys both
  EXPECT_TRUE(Greyed(prev));
  EXPECT_TRUE(Greyed(next));
  // The refused name leaves the page open but with no entry.
  Guide().ShowPage("guide_page", "nothing");
  EXPECT_EQ(page->GetEntry(), nullptr);  // refused: not shown again
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"page"}));
}

TEST_F(GuideUiTest, ScrollButtonsJumpToTheEndsOfTheBody) {
  Guide().ShowPage("guide_page", "hall");
  // With a height of 0.5 and rows of 0.05 without spacing, the list fits ten rows, so twenty rows
  // can scroll.
  GuideLayoutManager::Instance().ApplyField(Entry()->GetLayout(), "body",
                                            "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
  ui::UIListWidget* list = BodyList();
  ASSERT_EQ(list->rows.size(), 20u);
  Click(Widget(Entry(), "scroll_down"));
  EXPECT_GT(list->firstVisible, 0);
  Click(Widget(Entry(), "scroll_up"));
  EXPECT_EQ(list->firstVisible, 0);
}

TEST_F(GuideUiTest, ThumbnailsShowTheEntrySetAndOpenThePopup) {
  Guide().ShowPage("guide_page", "hall");
  guide::GuideThumbnails* strip = Entry()->GetThumbnails();
  ASSERT_NE(strip, nullptr);
  const auto& items = strip->GetItems();
  // Two thumbnails show the first two of photos' three pictures.
  ASSERT_EQ(items.size(), 2u);  // three pictures, two thumbnails
  EXPECT_TRUE(items[1]->widget->Visible);
  EXPECT_EQ(items[0]->image->sprites[0].name, "p1.png");
  EXPECT_EQ(items[0]->caption->GetText(), "one");
  EXPECT_EQ(items[1]->caption, nullptr);
  Click(items[1]->widget);
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"page", "popup"}));
  EXPECT_EQ(Popup()->GetPosition(), 1);

  // Showing deck, which has no Thumbnails, hides both items. The open list reorders because the
  // entry page moves up.
  Guide().ShowPage("guide_page", "deck");  // no Thumbnails: the strip is hidden
  EXPECT_FALSE(items[0]->widget->Visible);
  EXPECT_FALSE(items[1]->widget->Visible);
  // A hidden item's click opens no popup, so the popup keeps position 1.
  Click(items[0]->widget);  // shows nothing: no popup
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"popup", "page"}));
  EXPECT_EQ(Popup()->GetPosition(), 1);
}

// --- Image popup ----------------------------------------------------------------------------

struct PopupCase {
  // The part after the set name, as given to ShowPage.
  const char* link;
  int position;
  const char* title;
  bool prevGrey;
  bool nextGrey;
};

class GuidePopupTest : public GuideUiTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(GuidePopupTest, ShowsTheLinkedPicture) {
  const PopupCase& c = GetParam();
  Guide().ShowPage("guide_popup", c.link);
  ASSERT_EQ(OpenNames(), (std::vector<std::string>{"popup"}));
  GuidePopupPage* popup = Popup();
  EXPECT_EQ(popup->GetPosition(), c.position);
  EXPECT_EQ(Widget(popup, "title")->GetText(), c.title);
  EXPECT_EQ(Widget(popup, "image")->sprites[0].name, c.title);
  EXPECT_EQ(Greyed(Widget(popup, "prev_btn")), c.prevGrey);
  EXPECT_EQ(Greyed(Widget(popup, "next_btn")), c.nextGrey);
}

// Index 1 shows p2.png. Index 9 is clamped to the last picture, greying next. Index -3 is clamped
// to 0. With no brackets, or a non-number, the first picture is shown, and "Photos" shows the set
// name ignores case. A one-picture set greys both arrows. The title is the picture's name.
INSTANTIATE_TEST_SUITE_P(Links, GuidePopupTest,
                         ::testing::Values(PopupCase{"photos[1]", 1, "p2.png", false, false},
                                           PopupCase{"photos[9]", 2, "p3.png", false, true},
                                           PopupCase{"photos[-3]", 0, "p1.png", true, false},
                                           PopupCase{"Photos", 0, "p1.png", true, false},
                                           PopupCase{"photos[x]", 0, "p1.png", true, false},
                                           PopupCase{"single[0]", 0, "solo.png", true, true}));

TEST_F(GuideUiTest, PopupPagesWithinItsSetAndClosesAtOnce) {
  Guide().ShowPage("guide_popup", "photos[2]");
  GuidePopupPage* popup = Popup();
  // At the last picture next does nothing. Two prevs reach position 0, with caption "one", and a
  // third prev stays there.
  Click(Widget(popup, "next_btn"));  // at the last picture: nothing
  EXPECT_EQ(popup->GetPosition(), 2);
  Click(Widget(popup, "prev_btn"));
  Click(Widget(popup, "prev_btn"));
  EXPECT_EQ(popup->GetPosition(), 0);
  EXPECT_EQ(Widget(popup, "caption")->GetText(), "one");
  Click(Widget(popup, "prev_btn"));
  EXPECT_EQ(popup->GetPosition(), 0);

  // An unknown set is refused, and the popup keeps showing what it showed.
  Guide().ShowPage("guide_popup", "nowhere[1]");  // refused: stays open, as it was
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"popup"}));
  EXPECT_EQ(Widget(popup, "title")->GetText(), "p1.png");

  // The popup's exit closes the guide without waiting for a tick.
  Click(Widget(popup, "exit_btn"));  // no tick needed
  EXPECT_FALSE(Guide().IsOpen());
  Guide().ShowPage("guide_popup", "photos[1]");
  // Reopening resets the popup, so the tick does not remove it.
  Guide().Tick(0.1f);  // its reset cleared the closing flag
  EXPECT_EQ(OpenNames(), (std::vector<std::string>{"popup"}));
}

// --- The demo's own guide --------------------------------------------------------------------

TEST(GuideDemoDataTest, OpensTheDemoRoomEntryWithItsLinks) {
  DebugCapture log;
  // Uses the demo's own data folder rather than the fixture's temporary files.
  ScopedWorkingFolder folder(std::string(VANTOR_TEST_DATA) + "/../../data");
  graphics_test::FakeGraphics gfx;
  const testing_support::ScopedRooms rooms("demo_room", nullptr);
  hom::HOMStrategyGuide guide;
  guide.Init();
  auto* entry = dynamic_cast<GuideEntryPage*>(guide.FindPage("guide_page"));
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(guide.FindPage("guide_toc"), nullptr);
  ASSERT_NE(guide.FindPage("guide_popup"), nullptr);
  // With demo_room as the current room, the empty page name opens guide_demo_room.
  guide.ShowPage("", "");
  ASSERT_NE(entry->GetEntry(), nullptr);
  EXPECT_EQ(entry->GetEntry()->Name, "guide_demo_room");
  ASSERT_NE(entry->GetLayout(), nullptr);
  EXPECT_EQ(entry->GetLayout()->bindings.Size(), 4u);
  std::vector<std::string> links;
  for (const guide::GuideBodyItem& item : entry->GetEntry()->BodyItems) {
    if (item.IsLink()) links.push_back(item.Type);
  }
  EXPECT_EQ(links, (std::vector<std::string>{"set", "page"}));
  EXPECT_EQ(entry->GetThumbnails()->GetItems().size(), 4u);
  EXPECT_EQ(guide::GuideImageData::Instance().FindSet("harbour_photos")->Count(), 3);
  EXPECT_EQ(guide::GuideChapterData::Instance().GetChapters().size(), 2u);
  // The image name is position 1 in harbour_photos.
  guide.OnLink("set", "harbour_photos[guide/photo_2.png]");
  EXPECT_EQ(dynamic_cast<GuidePopupPage*>(guide.FindPage("guide_popup"))->GetPosition(), 1);
  // No "Error" may appear anywhere in the log; the log is printed on failure.
  EXPECT_EQ(log.text().find("Error"), std::string::npos) << log.text();
  guide.Shutdown();
}

}  // namespace
