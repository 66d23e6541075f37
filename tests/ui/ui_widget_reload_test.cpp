// Widgets made in code, and what a language switch does to the widget kinds that keep text
// blocks and pictures of their own: the fonts are taken again, the texts localised again and
// localised pictures loaded again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/str_man.h"
#include "core/string_util.h"
#include "panel_table_fixture.h"
#include "ui/font_manager.h"
#include "ui/ui_calendar.h"
#include "ui/ui_check_box.h"
#include "ui/ui_drop_down.h"
#include "ui/ui_graph.h"
#include "ui/ui_list.h"
#include "ui/ui_movie_widget.h"
#include "ui/ui_multi_line.h"
#include "ui/ui_particle_widget.h"
#include "ui/ui_poly_line.h"
#include "ui/ui_video_widget.h"

namespace {

using ui::UIWidget;

// Every printable glyph 10 pixels wide and 20 high.
class ReloadTenFont : public Font {
 public:
  // Glyphs from the space up to 0x7E are each 10 by 20 pixels, so a text is ten pixels per
  // character; "Yes" is 30.
  explicit ReloadTenFont(const std::string& name) : Font(name) {
    height_ = 20;
    for (char16_t c = u' '; c < 0x7F; ++c) {
      auto glyph = std::make_unique<GlyphData>();
      glyph->code = c;
      glyph->width = 10;
      glyph->height = 20;
      glyphs_.AddKey(c, std::move(glyph));
    }
  }
  // Drawing and binding do nothing; only the metrics matter here.
  void DrawTextW(const std::u16string&, const Vec2&, const Vec2&, uint32_t, uint32_t,
                 uint32_t) override {}
  void BindAtlas(bool) override {}
};

class WidgetReloadTest : public PanelTableTest {
 protected:
  // The font is registered before any widget is built, so widgets that name "ReloadFace" find it.
  void SetUp() override {
    PanelTableTest::SetUp();
    FontManager::Instance().Add("ReloadFace", std::make_unique<ReloadTenFont>("ReloadFace"));
    gfx_.AddImage("cell.png", 10, 10);
    gfx_.AddImage("flag.png", 10, 10);
  }
  void TearDown() override {
    FontManager::Instance().Remove("ReloadFace");
    // SetKey adds this key to the shared string manager, so it is removed here too.
    lang::StrMan::Instance().Remove("reload_key");
    PanelTableTest::TearDown();
  }
  // The font rebuilt under its name, as after a language switch; the old one is kept alive
  // so that a block still pointing at it can be told apart.
  Font* ReplaceFont() {
    // Keeping the removed font alive in old_ stops the new one from reusing its address, so a
    // block still on the old font can be told apart by its pointer.
    old_ = FontManager::Instance().Remove("ReloadFace");
    FontManager::Instance().Add("ReloadFace", std::make_unique<ReloadTenFont>("ReloadFace"));
    return FontManager::Instance().Find("ReloadFace");
  }
  // Removes the key before adding it, so a second call replaces the text.
  static void SetKey(const std::u16string& text) {
    lang::StrMan::Instance().Remove("reload_key");
    lang::StrMan::Instance().Add("reload_key",
                                 std::make_unique<lang::StrEntry>(lang::StrEntry{text}));
  }
  std::unique_ptr<Font> old_;
};

TEST_F(WidgetReloadTest, EveryKindMadeInCodeTakesNamePlaceAndDefaultsAndKeepsItsType) {
  ui::UIManager& manager = ui::UIManager::Instance();
  const std::string savedDefault = manager.defaultFontName;
  manager.defaultFontName = "ReloadFace";
  struct Kind {
    const char* label;
    std::function<UIWidget*()> make;
    int32_t type;
  };
  const Kind kinds[] = {
      {"calendar", [] { return new ui::UICalendar(nullptr, "x"); }, ui::kTypeCalendar},
      {"check box", [] { return new ui::UICheckBox(nullptr, "x"); }, ui::kTypeCheckBox},
      {"drop-down", [] { return new ui::UIDropDown(nullptr, "x"); }, ui::kTypeDropDown},
      {"graph", [] { return new ui::UIGraph(nullptr, "x"); }, ui::kTypeGraph},
      {"movie", [] { return new ui::UIMovieWidget(nullptr, "x"); }, ui::kTypeMovie},
      {"multi-line", [] { return new ui::UIMultiLine(nullptr, "x"); }, ui::kTypeMultiLine},
      {"particles", [] { return new ui::UIPart2DWidget(nullptr, "x"); }, ui::kTypePart2D},
      {"poly-line", [] { return new ui::UIPolyLine(nullptr, "x"); }, ui::kTypePolyLine},
      {"video", [] { return new ui::UIVideoWidget(nullptr, "x"); }, ui::kTypeVideo},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.label);
    std::unique_ptr<UIWidget> w(kind.make());
    // Colour, Active and text are changed before Init to show that Init resets them.
    w->SetColor(0.5f, 0.5f, 0.5f, 0.5f);
    w->Active = false;
    w->SetText("left over");
    ASSERT_TRUE(w->Init("made", Vec2(0.2f, 0.3f), Vec2(0.4f, 0.1f)));
    EXPECT_EQ("made", w->name);
    EXPECT_FLOAT_EQ(0.2f, w->position.x);
    EXPECT_FLOAT_EQ(0.3f, w->position.y);
    EXPECT_FLOAT_EQ(0.4f, w->size.x);
    EXPECT_FLOAT_EQ(0.1f, w->size.y);
    // Init makes the colour opaque white, sets Active, clears the text and takes the manager's
    // default font name.
    EXPECT_EQ(0xFFFFFFFFu, w->color);
    EXPECT_TRUE(w->Active);
    EXPECT_TRUE(w->GetDisplayText().empty());
    EXPECT_EQ("ReloadFace", w->text.fontName);
    // typeName stays "unknown" while typeId names the kind, so kinds are told apart by the id.
    EXPECT_EQ("unknown", w->typeName);
    EXPECT_EQ(kind.type, w->typeId);
  }
  manager.defaultFontName = savedDefault;
}

TEST_F(WidgetReloadTest, ReloadingFontsReachesEveryTextBlockOfAPanel) {
  auto root = Build<UIWidget>(
      "{ Name = 'Root', Pos = {0, 0}, Size = {1, 1}, Font = 'ReloadFace', Children = {"
      "  { Type = 'calendar', Name = 'C', Pos = {0.1, 0.1}, Size = {0.7, 0.5}, "
      "    Font = 'ReloadFace' },"
      "  { Type = 'dropdown', Name = 'D', Pos = {0.1, 0.7}, Size = {0.3, 0.05}, "
      "    Font = 'ReloadFace', Options = {'one', 'two'} } } }");
  ASSERT_NE(nullptr, root);
  auto* calendar = dynamic_cast<ui::UICalendar*>(root->FindByName("C"));
  auto* drop = dynamic_cast<ui::UIDropDown*>(root->FindByName("D"));
  ASSERT_NE(nullptr, calendar);
  ASSERT_NE(nullptr, drop);
  calendar->SetRange(20838, 20852, false);  // the headers take the widget's font now
  auto* list = new ui::UIListWidget(root.get(), "L", ui::UIListWidget::kTable, 0);
  list->Init("L", Vec2(0.5f, 0.7f), Vec2(0.4f, 0.2f));
  ASSERT_TRUE(root->AddChild(list));
  list->SetDataFont("ReloadFace");
  ASSERT_TRUE(list->AddColumn("second"));
  list->AddRow("row", -1);
  list->SetCellTextUtf8("cell", 0, 1);
  // Render clears dirty, so the later check shows that ReloadFonts sets it again.
  list->Render(false);
  ASSERT_FALSE(list->dirty);
  ASSERT_EQ(list->rows[0]->cells.size(), 1u);

  Font* fresh = ReplaceFont();
  ASSERT_NE(old_.get(), fresh);
  // Before the reload, the option blocks still point at the removed font.
  ASSERT_EQ(old_.get(), drop->options[1]->font);
  // One call on the root must reach the root's own block, the calendar and its headers, the
  // drop-down and its options, and the list's rows and cells.
  root->ReloadFonts();

  EXPECT_EQ(fresh, root->text.font);
  EXPECT_EQ(fresh, calendar->text.font);
  for (const ui::UITextBlock& header : calendar->headers) EXPECT_EQ(fresh, header.font);
  EXPECT_EQ(fresh, drop->text.font);
  for (const auto& option : drop->options) EXPECT_EQ(fresh, option->font);
  EXPECT_EQ(fresh, list->rows[0]->textBlock.font);
  EXPECT_EQ(fresh, list->rows[0]->cells[0]->textBlock.font);
  EXPECT_TRUE(list->dirty);
}

TEST_F(WidgetReloadTest, RefreshingTextsLocalisesOptionsRowsAndWrappedLinesAgain) {
  SetKey(u"Yes");
  auto drop = Build<ui::UIDropDown>(
      "{ Type = 'dropdown', Name = 'D', Pos = {0.1, 0.1}, Size = {0.3, 0.05}, "
      "Font = 'ReloadFace', Options = {'reload_key', 'plain'} }");
  auto multi = Build<ui::UIMultiLine>(
      "{ Type = 'multiline', Name = 'M', Pos = {0.2, 0.1}, Size = {0.1, 0.5}, "
      "Font = 'ReloadFace', Text = 'reload_key' }");
  ui::UIListWidget list(nullptr, "L", ui::UIListWidget::kTable, 0);
  list.Init("L", Vec2(0.1f, 0.1f), Vec2(0.8f, 0.5f));
  list.SetDataFont("ReloadFace");
  list.AddRow("reload_key", -1);
  list.Render(false);
  ASSERT_NE(nullptr, drop);
  ASSERT_NE(nullptr, multi);
  ASSERT_EQ(u"Yes", drop->options[0]->displayText);
  ASSERT_EQ(u"Yes", list.rows[0]->textBlock.displayText);
  // "Yes" takes 30 pixels, so it fits on one line.
  ASSERT_EQ(1, multi->lineCount);

  // The new language's text wraps to two lines in the 90 pixels of the multi-line widget.
  SetKey(u"aaaa bbbb cccc");
  // Each widget looks up its keys again; "plain" names no key and stays as written.
  drop->RefreshText();
  multi->RefreshText();
  list.RefreshText();
  EXPECT_EQ(u"aaaa bbbb cccc", drop->options[0]->displayText);
  EXPECT_EQ(u"plain", drop->options[1]->displayText);
  EXPECT_EQ(u"aaaa bbbb cccc", multi->displayText);
  // The fourteen characters take 140 pixels, but "aaaa bbbb" takes 90 and fits, so "cccc" moves to
  // a second line; charCount still counts all 14.
  EXPECT_EQ(2, multi->lineCount);
  EXPECT_EQ(14, multi->charCount);
  EXPECT_EQ(u"aaaa bbbb cccc", list.rows[0]->textBlock.displayText);
}

TEST_F(WidgetReloadTest, ReloadingImagesLoadsOnlyLocalisedCellPicturesAgain) {
  ui::UIListWidget list(nullptr, "L", ui::UIListWidget::kTable, 0);
  list.Init("L", Vec2(0.1f, 0.1f), Vec2(0.8f, 0.5f));
  list.AddRow("a", -1);
  list.AddRow("b", -1);
  list.SetCellImage("flag.png", Vec2(0.0f, 0.0f), 0, 0);
  list.SetCellImage("cell.png", Vec2(0.0f, 0.0f), 1, 0);
  ui::UISprite* flag = list.GetCellSprite(0, 0);
  ui::UISprite* cell = list.GetCellSprite(1, 0);
  ASSERT_NE(nullptr, flag);
  ASSERT_NE(nullptr, cell);
  // Only flag is marked as localised; cell stays as it was loaded.
  flag->localized = true;  // as a picture of a language folder
  ASSERT_NE(nullptr, flag->image);
  ASSERT_NE(nullptr, cell->image);
  // Marks on the loaded pictures: a picture loaded again comes without them.
  flag->image->width = 999;
  cell->image->width = 999;
  list.Render(false);
  ASSERT_FALSE(list.dirty);

  // Only the localised sprite is loaded again, and the list is marked dirty for the next render.
  list.ReloadImages();
  ASSERT_NE(nullptr, flag->image);
  EXPECT_EQ("flag.png", flag->image->name);
  EXPECT_EQ(10, flag->image->width);
  ASSERT_NE(nullptr, cell->image);
  EXPECT_EQ(999, cell->image->width);
  EXPECT_TRUE(list.dirty);
}

}  // namespace
