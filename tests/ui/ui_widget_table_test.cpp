// Widgets read from and written back to the Lua tables of ".ui" panels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/ui_manager.h"
#include "ui/ui_text_block.h"
#include "ui/ui_widget.h"

namespace {

using graphics_test::FakeGraphics;
using testing_support::DebugCapture;
using testing_support::TempDir;
using ui::UIManager;
using ui::UIWidget;

// Chunks run so far, through a console command that takes them all.
std::vector<std::string>& TableChunksRun() {
  // A function-local static shared by all tests; SetUp clears it.
  static std::vector<std::string> runs;
  return runs;
}

// The live widgets of the type "watched": a chunk "<name>()" of one that is not shown then
// is marked " (hidden)".
std::vector<UIWidget*>& WatchedWidgets() {
  // WatchedWidget's constructor adds to this list and its destructor removes from it, so the list
  // holds only live widgets.
  static std::vector<UIWidget*> widgets;
  return widgets;
}

class WatchedWidget : public UIWidget {
 public:
  // The name is empty here and set later during table loading, so RecordTableChunk compares with
  // whatever name the widget has when its chunk runs.
  explicit WatchedWidget(UIWidget* parentWidget) : UIWidget(parentWidget, "") {
    WatchedWidgets().push_back(this);
  }
  ~WatchedWidget() override { std::erase(WatchedWidgets(), this); }
};

constexpr uintptr_t kTableChunkCommand = 0x7AB;
// Appends " (hidden)" when the chunk is exactly a watched widget's name plus "()" and that widget
// is not shown at that moment. Returns true so the chunk counts as run.
bool RecordTableChunk(const std::string& chunk, uintptr_t) {
  std::string run = chunk;
  for (UIWidget* w : WatchedWidgets()) {
    if (chunk == w->name + "()" && !w->IsShown()) run += " (hidden)";
  }
  TableChunksRun().push_back(run);
  return true;
}

class WidgetTableTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1000, 500);
    gfx_.AddImage("off.png", 200, 50);
    gfx_.AddImage("over.png", 200, 50);
    // The noname counter is global, so it is saved, set to 1 so names start at Noname_widget1, and
    // restored in TearDown.
    savedNoname_ = ui::GetNonameCounter();
    ui::SetNonameCounter(1);
    console::Console::Instance().SetCommandHandler(kTableChunkCommand, &RecordTableChunk, 0);
    UIManager::Instance().RegisterWidgetType(
        "watched", [](UIWidget* parent) -> UIWidget* { return new WatchedWidget(parent); });
    TableChunksRun().clear();
    // A new Lua state for each test, destroyed in TearDown.
    state_ = script::CreateState(false);
  }
  void TearDown() override {
    LuaPlus::LuaState::Destroy(state_);
    console::Console::Instance().RemoveCommandHandler(kTableChunkCommand);
    ui::SetNonameCounter(savedNoname_);
    DrawingGlobalsTest::TearDown();
  }

  // Runs "Panel = <table>" and builds the widget the way a panel file does.
  std::unique_ptr<UIWidget> Build(const std::string& table) {
    std::string code = "Panel = " + table;
    // DoBuffer returns 0 on success; otherwise the Lua error is printed with the failure.
    EXPECT_EQ(0, state_->DoBuffer(code.data(), code.size(), "panel")) << state_->LastError();
    LuaPlus::LuaObject panel = script::GetGlobal(state_, "Panel");
    return std::unique_ptr<UIWidget>(UIManager::Instance().CreateWidgetFromTable(panel, nullptr));
  }

  static std::string Saved(UIWidget& w) {
    TempDir dir;
    std::string path = dir.File("panel.ui");
    {
      WriteLua writer;
      EXPECT_TRUE(writer.Open(path));
      writer.BeginTable("Panel");
      EXPECT_TRUE(w.Save(writer));
      writer.EndTable(false);
    }
    return TempDir::Read(path);
  }

  FakeGraphics gfx_;
  LuaPlus::LuaState* state_ = nullptr;
  int32_t savedNoname_ = 0;
};

TEST_F(WidgetTableTest, AnEmptyTableGivesTheDefaults) {
  std::unique_ptr<UIWidget> w = Build("{}");
  ASSERT_NE(nullptr, w);
  EXPECT_EQ("Noname_widget1", w->name);
  // An empty name counts as no name and takes the next number, 2.
  EXPECT_EQ("Noname_widget2", Build("{ Name = '' }")->name);
  EXPECT_NEAR(0.3f, w->size.x, 1e-6f);  // no size and no picture
  EXPECT_NEAR(0.3f, w->size.y, 1e-6f);
  EXPECT_EQ(0.0f, w->position.x);
  EXPECT_EQ(1.0f, w->uv2.x);
  EXPECT_EQ(0xFFFFFFFFu, w->color);
  EXPECT_EQ(0xFFFFFFFFu, w->text.textColor);
  EXPECT_TRUE(w->Active);
  EXPECT_TRUE(w->Visible);
  EXPECT_FALSE(w->CanDrag);
  EXPECT_TRUE(w->PlaySoundEvent);
  EXPECT_FALSE(w->BlockAll);
  EXPECT_EQ("SmallFont", w->text.fontName);
  EXPECT_EQ(1.0f, w->text.scale);
  EXPECT_NEAR(0.005f, w->text.borderSize.x, 1e-7f);
  EXPECT_EQ(ui::UITextBlock::kDefaultMaxInput, w->text.maxInput);
  EXPECT_EQ(ui::UITextBlock::kJustCenter, w->text.hJust);
  EXPECT_FALSE(w->text.editable);
  EXPECT_EQ(UIWidget::kSnapNone, w->SnapToHorz);
  EXPECT_EQ(0u, w->Size());
  // Every widget fires its on_load; none of these has a chunk.
  EXPECT_TRUE(TableChunksRun().empty());
}

TEST_F(WidgetTableTest, KeysAreReadWithTheirTypes) {
  std::unique_ptr<UIWidget> w = Build(R"lua({
    Name = "box", Pos = { 0.1, 0.2 }, Size = { 0.4, 0.1 }, Color = { 1, 0, 0, 1 },
    TextColor = { 0, 0, 1, 0.5 }, BlockAll = 1, PlaySoundEvent = false, Next = "other",
    HJust = "LEFT", VJust = "bottom", SnapToHorz = "LEFT", SnapToVert = "center",
    MaxInput = 5, CanEditMultiline = true, IsPassword = true, Rotation = 15,
    Text = "hi", Underline = 1, Tip = "tip_box", CanDrag = 3,
    lmb_click = "click()", rmb_click = 7, on_load = "loaded()" })lua");
  ASSERT_NE(nullptr, w);
  EXPECT_NEAR(0.1f, w->position.x, 1e-6f);
  EXPECT_NEAR(0.4f, w->size.x, 1e-6f);
  // Colours pack as alpha, red, green, blue: {1, 0, 0, 1} gives 0xFFFF0000, and a text alpha of
  // 0.5 gives 0x7F.
  EXPECT_EQ(0xFFFF0000u, w->color);
  EXPECT_EQ(0x7F0000FFu, w->text.textColor);
  // The number 1 for BlockAll counts as true, and so does CanDrag = 3.
  EXPECT_TRUE(w->BlockAll);
  EXPECT_FALSE(w->PlaySoundEvent);
  EXPECT_EQ("other", w->Next);
  EXPECT_EQ(ui::UITextBlock::kJustLeft, w->text.hJust);  // justification ignores case
  EXPECT_EQ(ui::UITextBlock::kJustBottom, w->text.vJust);
  EXPECT_EQ(UIWidget::kSnapNone, w->SnapToHorz);  // snapping does not
  EXPECT_EQ(UIWidget::kSnapCenter, w->SnapToVert);
  EXPECT_EQ(5, w->text.maxInput);
  // CanEditMultiline turns on both multiLine and editable.
  EXPECT_TRUE(w->text.multiLine);
  EXPECT_TRUE(w->text.editable);
  EXPECT_TRUE(w->IsPassword);
  EXPECT_TRUE(w->text.password);
  EXPECT_EQ(15.0f, w->rotation);
  EXPECT_EQ(15.0f, w->text.rotation);
  EXPECT_EQ("hi", w->GetText());
  EXPECT_TRUE(w->text.underline);
  EXPECT_EQ("tip_box", w->tip);
  EXPECT_TRUE(w->CanDrag);
  EXPECT_EQ("click()", w->eventChunks[ui::kEventLmbClick]);
  EXPECT_EQ("", w->eventChunks[ui::kEventRmbClick]);  // not a string
  // on_load runs while the widget is built; lmb_click is only stored.
  EXPECT_EQ((std::vector<std::string>{"loaded()"}), TableChunksRun());
}

TEST_F(WidgetTableTest, ActiveAndVisibleAreOneOrNothing) {
  // Active is true only for the number 1 or boolean true, so 2 turns it off. Visible turns off
  // only for the number 0, not for false or the string '0'.
  struct Case {
    const char* keys;
    bool active;
    bool visible;
  } cases[] = {{"Active = 1", true, true},      {"Active = 0", false, true},
               {"Active = 2", false, true},     {"Active = true", true, true},
               {"Visible = false", true, true}, {"Visible = 0", true, false},
               {"Visible = '0'", true, true}};
  for (const Case& c : cases) {
    std::unique_ptr<UIWidget> w = Build(std::string("{ ") + c.keys + " }");
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(c.active, w->Active) << c.keys;
    EXPECT_EQ(c.visible, w->Visible) << c.keys;
  }
}

TEST_F(WidgetTableTest, WithoutSizeTheNormalPictureGivesIt) {
  // off.png is 200 by 50 pixels, which is 0.2 by 0.1 of the 1000 by 500 screen.
  std::unique_ptr<UIWidget> w = Build("{ MouseOff = 'off.png', MouseOver = 'over.png' }");
  ASSERT_NE(nullptr, w);
  EXPECT_NEAR(0.2f, w->size.x, 1e-6f);
  EXPECT_NEAR(0.1f, w->size.y, 1e-6f);
  EXPECT_TRUE(w->sprites[UIWidget::kStateOver].HasImage());
  EXPECT_FALSE(w->sprites[UIWidget::kStateClick].HasImage());
  // A given size wins over the picture's.
  w = Build("{ MouseOff = 'off.png', Size = { 0.5, 0.5 } }");
  EXPECT_NEAR(0.5f, w->size.x, 1e-6f);
  // Only the over picture: the fallback size.
  w = Build("{ MouseOver = 'over.png' }");
  // The over picture alone does not set the size.
  EXPECT_NEAR(0.3f, w->size.x, 1e-6f);
}

TEST_F(WidgetTableTest, ChildrenLoadFirstAndABrokenOneIsSkipped) {
  DebugCapture capture;
  std::unique_ptr<UIWidget> w = Build(R"lua({
    Type = "watched", Name = "root", Pos = { 0.1, 0.1 }, Active = 0, on_load = "root()",
    Children = {
      { Type = "watched", Name = "a", Pos = { 0.05, 0 }, on_load = "a()" },
      42,
      { Type = "watched", Name = "b", on_load = "b()",
        Children = { { Type = "watched", Name = "c", on_load = "c()" } } },
      { Type = "watched", Name = "A" },
    } })lua");
  ASSERT_NE(nullptr, w);
  std::vector<UIWidget*> kids;
  w->CollectChildren(kids);
  // Only a and b become direct children: 42 is skipped, and A is not among them either.
  ASSERT_EQ(2u, kids.size());
  EXPECT_EQ("a", kids[0]->name);
  EXPECT_EQ("b", kids[1]->name);
  EXPECT_EQ(w.get(), kids[0]->parent);
  // Child positions are relative to the parent: 0.1 + 0.05 = 0.15.
  EXPECT_NEAR(0.15f, kids[0]->position.x, 1e-6f);  // relative to the parent
  ASSERT_NE(nullptr, w->FindByName("c"));
  // Children's on_load first, before the parent's Active is read; the parent's last.
  EXPECT_EQ((std::vector<std::string>{"a()", "c()", "b()", "root() (hidden)"}),
            TableChunksRun());
  // Active = 0 holds once loading is done, which is why root()'s chunk was recorded as hidden.
  EXPECT_FALSE(w->Active);
  // The message appears once, for 42; A's absence adds no second line.
  size_t first = capture.text().find("Unable to create child!");
  ASSERT_NE(std::string::npos, first);
  EXPECT_EQ(std::string::npos, capture.text().find("Unable to create child!", first + 1));
}

TEST_F(WidgetTableTest, SaveWritesTheKeysInOrderWithTheWritersEscaping) {
  std::unique_ptr<UIWidget> w = Build(R"lua({
    Name = "box", Pos = { 0.25, 0.5 }, Size = { 0.5, 0.25 }, Color = { 1, 0, 0, 1 },
    Text = "say \"hi\"\n", MouseOff = "off.png", Additive = 1, HJust = "left",
    MaxInput = 12, CanEdit = 1, Visible = 0, DisableClickSound = 1, Next = "n",
    SnapToVert = "bottom", Tip = "never_written",
    lmb_release = "Go(\"x\")", on_load = "a = 1",
    Children = { { Name = "kid", Pos = { 0.0, 0.125 }, Size = { 0.1, 0.1 } } } })lua");
  ASSERT_NE(nullptr, w);
  // Keys come in a fixed order, with Tip left out. The child, at its defaults, has no MaxInput,
  // CanEdit, Visible, DisableClickSound or Next line, but Underline, BlockAll and Additive are
  // written even at 0.
  const std::string expected =
      "Panel = \n"
      "{ \n"
      "   Name = \"box\",\n"
      "   Font = \"SmallFont\",\n"
      "   FontScale = 1.000000,\n"
      "   Text = \"say \\\"hi\\\"\\n\",\n"
      "   Underline = 0,\n"
      "   BlockAll = 0,\n"
      "   BorderSize = { 0.005000, 0.005000 },\n"
      "   Pos = { 0.250000, 0.500000 },\n"
      "   Size = { 0.500000, 0.250000 },\n"
      "   UV1 = { 0.000000, 0.000000 },\n"
      "   UV2 = { 1.000000, 1.000000 },\n"
      "   Color = { 1.000000, 0.000000, 0.000000, 1.000000 },\n"
      "   Additive = 1,\n"
      "   Rotation = 0.000000,\n"
      "   Next = \"n\",\n"
      "   HJust = \"left\",\n"
      "   VJust = \"center\",\n"
      "   MaxInput = 12,\n"
      "   CanEdit = 1,\n"
      "   Visible = 0,\n"
      "   DisableClickSound = 1,\n"
      "   TextColor = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
      "   Type = \"widget\",\n"
      "   MouseOff = \"off.png\",\n"
      "   SnapToVert = \"bottom\",\n"
      "   on_load = \"a = 1\",\n"
      "   lmb_release = \"Go(\\\"x\\\")\",\n"
      "   Children = \n"
      "   { \n"
      "      -- Child entry = \n"
      "      { \n"
      "         Name = \"kid\",\n"
      "         Font = \"SmallFont\",\n"
      "         FontScale = 1.000000,\n"
      "         Text = \"\",\n"
      "         Underline = 0,\n"
      "         BlockAll = 0,\n"
      "         BorderSize = { 0.005000, 0.005000 },\n"
      "         Pos = { 0.000000, 0.125000 },\n"
      "         Size = { 0.100000, 0.100000 },\n"
      "         UV1 = { 0.000000, 0.000000 },\n"
      "         UV2 = { 1.000000, 1.000000 },\n"
      "         Color = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
      "         Additive = 0,\n"
      "         Rotation = 0.000000,\n"
      "         HJust = \"center\",\n"
      "         VJust = \"center\",\n"
      "         TextColor = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
      "         Type = \"widget\",\n"
      "      }, \n"
      "   }, \n"
      "}\n\n";
  // WriteLua escapes the quotes and the newline in Text and lmb_release, so the file reads back as
  // Lua.
  std::string text = Saved(*w);
  EXPECT_EQ(expected, text);

  // What was written reads back as the same widget.
  TableChunksRun().clear();
  ASSERT_EQ(0, state_->DoBuffer(text.data(), text.size(), "saved")) << state_->LastError();
  LuaPlus::LuaObject panel = script::GetGlobal(state_, "Panel");
  std::unique_ptr<UIWidget> back(UIManager::Instance().CreateWidgetFromTable(panel, nullptr));
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(0xFFFF0000u, back->color);
  EXPECT_EQ("say \"hi\"\n", back->GetText());
  EXPECT_FALSE(back->Visible);
  EXPECT_EQ("Go(\"x\")", back->eventChunks[ui::kEventLmbRelease]);
  ASSERT_NE(nullptr, back->FindByName("kid"));
  // The child's Pos was saved relative, as 0.125, so it lands at 0.5 + 0.125 = 0.625.
  EXPECT_NEAR(0.625f, back->FindByName("kid")->position.y, 1e-6f);
  // Saving the rebuilt widget gives the same text, so the round trip keeps every key this table
  // sets.
  EXPECT_EQ(expected, Saved(*back));
}

}  // namespace
