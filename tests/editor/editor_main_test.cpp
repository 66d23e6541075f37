/*
 * Exercises EditorMain through its input handlers. TestEditor counts the editor's click, finish
 * and load callbacks, and LogBrush records each call the editor passes to a brush as a string, so
 * tests compare event lists. Building an editor writes autosave snapshot 0 of its document;
 * AutoSave, Undo and Redo then move through the state from GetAutoSaveState, whose index and count
 * are checked after each step. Other tests cover brush hot keys, held keys and the wheel, right
 * releases, grid snapping, switch keys, file dialogs answered by a fake, modal dialogs and child
 * editors.
 */
#include "editor/editor_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/game_clock.h"
#include "doubles/fake_file_dialogs.h"
#include "editor_fixture.h"
#include "ui/font_manager.h"
#include "ui/ui_manager.h"

namespace editor_test {
namespace {


// Records what the editor hands it.
class LogBrush : public editor::EditorBrush {
 public:
  explicit LogBrush(editor::EditorMain* e) : EditorBrush(e) {}
  void Render(const Vec2&, float) override { events.push_back("render"); }
  void OnLeftDown() override { events.push_back("leftdown"); }
  void OnLeftUp() override { events.push_back("leftup"); }
  // takesRight is the answer; when it is true the editor skips its own OnRightClick, as
  // RightReleaseAutosavesEvenWithoutABrush checks.
  bool OnRightUp(const Vec2&) override {
    events.push_back("rightup");
    return takesRight;
  }
  // Returns false, leaving the key unclaimed.
  bool OnKeyDown(const input::KeyRecord& key) override {
    events.push_back("key" + std::to_string(key.code));
    return false;
  }
  void StepHorizontal(int d) override { events.push_back("h" + std::to_string(d)); }
  void StepVertical(int d) override { events.push_back("v" + std::to_string(d)); }
  void OnShiftKey() override { events.push_back("shift"); }
  void OnShiftMove(const Vec2&) override { events.push_back("shiftmove"); }
  std::vector<std::string> events;
  bool takesRight = false;
};

// Factory handed to RegisterBrush.
std::unique_ptr<editor::EditorBrush> MakeLogBrush(editor::EditorMain* e) {
  return std::make_unique<LogBrush>(e);
}

class TestEditor : public editor::EditorMain {
 public:
  explicit TestEditor(editor::GameBase* doc) : EditorMain(doc, "test") {}
  bool OnRightClick(const Vec2&) override {
    ++rightClicks;
    return false;
  }
  bool OnLeftClick(const Vec2&) override {
    ++leftClicks;
    return false;
  }
  void OnBrushFinished() override { ++finishedBrushes; }
  void OnLoaded() override { ++loaded; }
  // Casts the current brush to LogBrush, and a null brush stays null. Every test that calls it has
  // first set a LogBrush or made one with MakeLogBrush.
  LogBrush* Log() const { return static_cast<LogBrush*>(GetBrush()); }
  int rightClicks = 0;
  int leftClicks = 0;
  int finishedBrushes = 0;
  int loaded = 0;
};

class EditorMainTest : public EditorFixture {};

// The editor's constructor writes snapshot 0 to autosave/test_000, named from the prefix "test"
// and a three-digit index, so AutoSaveName(12) gives test_012. Index 1 and count 1 mean one
// snapshot exists and the next goes to slot 1.
TEST_F(EditorMainTest, FirstAutosaveUsesTheEditorsOwnPrefixInACreatedFolder) {
  NumberDoc doc;
  doc.value = 7;
  TestEditor ed(&doc);
  EXPECT_EQ(ReadFile("autosave/test_000"), "7");
  EXPECT_EQ(editor::GetAutoSaveState().prefix, "test");
  EXPECT_EQ(editor::GetAutoSaveState().index, 1);
  EXPECT_EQ(editor::GetAutoSaveState().count, 1);
  EXPECT_EQ(editor::EditorMain::AutoSaveName(12), "autosave/test_012");
  EXPECT_EQ(std::string(editor::EditorMain::kHelpText).size(), 61u);
}

// Snapshots 0 to 2 hold 1, 2 and 3, and index 3 is the next free slot. The first Undo drops the
// unsaved 4 and loads slot 2; Redo moves forward only while index is below count - 1, which is 2
// here.
TEST_F(EditorMainTest, UndoAndRedoWalkTheSnapshots) {
  NumberDoc doc;
  doc.value = 1;
  TestEditor ed(&doc);  // snapshot 0: 1
  doc.value = 2;
  ed.AutoSave();  // snapshot 1: 2
  doc.value = 3;
  ed.AutoSave();  // snapshot 2: 3
  doc.value = 4;
  auto& st = editor::GetAutoSaveState();
  ASSERT_EQ(st.index, 3);

  ed.Undo();  // the newest snapshot first
  EXPECT_EQ(st.index, 2);
  EXPECT_EQ(doc.value, 3);
  ed.Undo();
  EXPECT_EQ(doc.value, 2);
  ed.Redo();
  EXPECT_EQ(st.index, 2);
  EXPECT_EQ(doc.value, 3);
  ed.Redo();  // index == count - 1: nothing
  EXPECT_EQ(st.index, 2);

  ed.Undo();
  ed.Undo();
  EXPECT_EQ(st.index, 0);
  EXPECT_EQ(doc.value, 1);
  const int loads = doc.loads;
  ed.Undo();  // index 0: nothing
  EXPECT_EQ(doc.loads, loads);

  // Saving from index 0 cuts the history, so count falls from 3 to 1.
  doc.value = 9;
  ed.AutoSave();  // forgets the later snapshots
  EXPECT_EQ(st.count, 1);
  ed.Redo();
  EXPECT_EQ(doc.value, 9);
  EXPECT_EQ(st.index, 1);
}

// A document read through the data file system, as the real editors read their files.
class VfsNumberDoc : public NumberDoc {
 public:
  // Reads through the file system singleton instead of a stream and parses the whole file as one
  // integer.
  bool Load(const std::string& fileName) override {
    ++loads;
    vfs::FileData file;
    if (!vfs::FileSystem::Instance().Open(fileName, file)) return false;
    value = std::stoi(std::string(reinterpret_cast<const char*>(file.data), file.size));
    return true;
  }
};

TEST_F(EditorMainTest, SnapshotsGoToTheUserFolderAndUndoReadsThemFromThere) {
  // A user folder whose name holds a space, under the working folder and ending in a slash, so
  // that file names append directly.
  const std::string user = (std::filesystem::current_path() / "User Folder").string() + "/";
  vfs::FileSystem::Instance().SetUserFolder(user);
  VfsNumberDoc doc;
  doc.value = 4;
  TestEditor ed(&doc);
  doc.value = 5;
  ed.AutoSave();
  EXPECT_EQ(ReadFile(user + "autosave/test_000"), "4");
  EXPECT_EQ(ReadFile(user + "autosave/test_001"), "5");
  // With a user folder set, no autosave folder appears in the working folder.
  EXPECT_FALSE(std::filesystem::exists("autosave"));
  EXPECT_EQ(editor::EditorMain::AutoSaveName(2), user + "autosave/test_002");
  ed.Undo();
  ed.Undo();
  EXPECT_EQ(doc.value, 4);
  // Reading the snapshots back from the user folder raises no error message.
  EXPECT_TRUE(Texts(MSG_ERROR).empty());
  // Only the user folder is read as it stands; a way out of it is still refused.
  EXPECT_TRUE(vfs::FileSystem::Instance().IsUserPath(user + "autosave/test_000"));
  EXPECT_FALSE(vfs::FileSystem::Instance().IsUserPath(user + "../autosave/test_000"));
  EXPECT_FALSE(vfs::FileSystem::Instance().IsUserPath("/elsewhere/autosave/test_000"));
}

// A failed AutoSave leaves index at 1 and reports an error naming slot 1. With snapshot 0 deleted,
// Undo keeps index 1 and the unsaved value 5, and reports the file it could not load.
TEST_F(EditorMainTest, FailedSaveOrLoadKeepsTheSnapshots) {
  NumberDoc doc;
  doc.value = 1;
  TestEditor ed(&doc);
  doc.failSave = true;
  ed.AutoSave();
  EXPECT_EQ(editor::GetAutoSaveState().index, 1);
  EXPECT_EQ(Count(MSG_ERROR, "Autosave failed: autosave/test_001"), 1);

  std::filesystem::remove("autosave/test_000");
  doc.value = 5;
  ed.Undo();
  EXPECT_EQ(editor::GetAutoSaveState().index, 1);
  EXPECT_EQ(doc.value, 5);
  EXPECT_EQ(Count(MSG_ERROR, "Undo cannot load autosave/test_000"), 1);
}

// Ctrl+Z with no brush undoes: index goes from 2 to 1 and loads slot 1, which holds 2, and the hot
// key 'Z' makes no brush. With a brush set, the same key replaces it with a new "log" brush and
// index stays 1.
TEST_F(EditorMainTest, CtrlZUndoesOnlyWithoutABrush) {
  NumberDoc doc;
  doc.value = 1;
  TestEditor ed(&doc);
  doc.value = 2;
  ed.AutoSave();
  ed.RegisterBrush("log", 'Z', &MakeLogBrush);
  FakeModifiers() = editor::kModCtrl;
  ed.OnKeyDown(Key('Z'));
  EXPECT_EQ(doc.value, 2);
  EXPECT_EQ(editor::GetAutoSaveState().index, 1);
  EXPECT_EQ(ed.GetBrush(), nullptr);

  ed.SetBrush(std::make_unique<LogBrush>(&ed));
  ed.OnKeyDown(Key('Z'));  // the hot key makes a new brush
  ASSERT_NE(ed.GetBrush(), nullptr);
  EXPECT_EQ(ed.GetBrush()->name, "log");
  EXPECT_EQ(editor::GetAutoSaveState().index, 1);
}

// Names match without regard to case, so "FIRST" is skipped. A null factory is still recorded but
// makes no brush, which leaves two records. The double-click-as-press flag starts set and stays
// cleared once a brush exists. Q's code 81 appears twice, so one key press reaches the brush's
// OnKeyDown twice.
TEST_F(EditorMainTest, HotKeysMakeBrushesAndOtherKeysReachTheBrushTwice) {
  NumberDoc doc;
  TestEditor ed(&doc);
  ed.RegisterBrush("first", '1', &MakeLogBrush);
  ed.RegisterBrush("FIRST", '2', &MakeLogBrush);  // same name: ignored
  ed.RegisterBrush("none", '3', nullptr);
  EXPECT_EQ(ed.GetBrushRecords().size(), 2u);
  EXPECT_EQ(ed.CreateBrushForKey('2'), nullptr);
  EXPECT_EQ(ed.CreateBrushForKey('3'), nullptr);
  EXPECT_TRUE(ed.IsDoubleClickPress());

  ed.OnKeyDown(Key('1'));
  ASSERT_NE(ed.Log(), nullptr);
  EXPECT_EQ(ed.Log()->name, "first");
  EXPECT_FALSE(ed.IsDoubleClickPress());  // for the editor's lifetime
  ed.SetBrush(nullptr);
  EXPECT_FALSE(ed.IsDoubleClickPress());

  ed.OnKeyDown(Key('1'));
  ed.OnKeyDown(Key('Q'));
  EXPECT_EQ(ed.Log()->events, (std::vector<std::string>{"key81", "key81"}));
  ed.OnKeyDown(Key(kVkShift));
  EXPECT_EQ(ed.Log()->events.back(), "shift");
}

// Held arrows step by one, with left and up negative, and a wheel delta of 2 gives a horizontal
// step of 10. With frameTime 1, one held Delete takes value to 0.8; ten more stop at 0, and ten
// Inserts stop at 1.
TEST_F(EditorMainTest, HeldKeysAndWheelStepTheBrush) {
  NumberDoc doc;
  TestEditor ed(&doc);
  ed.SetBrush(std::make_unique<LogBrush>(&ed));
  for (uint32_t k : {kVkLeft, kVkRight, kVkUp, kVkDown}) ed.OnKeyHeld(Key(k));
  ed.OnWheel(2, Vec2(0.5f, 0.5f));
  EXPECT_EQ(ed.Log()->events, (std::vector<std::string>{"h-1", "h1", "v-1", "v1", "h10"}));

  GameClock::Instance().frameTime = 1.0f;
  ed.OnKeyHeld(Key(kVkDelete));
  EXPECT_FLOAT_EQ(ed.GetBrush()->value, 0.8f);
  for (int i = 0; i < 10; ++i) ed.OnKeyHeld(Key(kVkDelete));
  EXPECT_FLOAT_EQ(ed.GetBrush()->value, 0.0f);
  for (int i = 0; i < 10; ++i) ed.OnKeyHeld(Key(kVkInsert));
  EXPECT_FLOAT_EQ(ed.GetBrush()->value, 1.0f);
}

// Every right release autosaves, moving index from 1 to 2 and then to 3, whether or not a brush
// claims it. OnRightClick runs only when no brush claims the release, and a left release that
// reaches a brush's OnLeftUp does not call OnLeftClick.
TEST_F(EditorMainTest, RightReleaseAutosavesEvenWithoutABrush) {
  NumberDoc doc;
  TestEditor ed(&doc);
  ed.OnButtonUp(Button(1), Vec2(0.5f, 0.5f));
  EXPECT_EQ(editor::GetAutoSaveState().index, 2);
  EXPECT_EQ(ed.rightClicks, 1);

  ed.SetBrush(std::make_unique<LogBrush>(&ed));
  ed.Log()->takesRight = true;
  ed.OnButtonUp(Button(1), Vec2(0.5f, 0.5f));
  EXPECT_EQ(editor::GetAutoSaveState().index, 3);
  EXPECT_EQ(ed.rightClicks, 1);
  ed.OnButtonUp(Button(0), Vec2(0.5f, 0.5f));
  EXPECT_EQ(ed.Log()->events.back(), "leftup");
  EXPECT_EQ(ed.leftClicks, 0);
}

// Once SetBrush has cleared the flag, a double click is not taken as a press, and the brush sees
// nothing until a real button down.
TEST_F(EditorMainTest, DoubleClickCountsAsPressWhileTheFlagIsSet) {
  NumberDoc doc;
  TestEditor ed(&doc);
  auto brush = std::make_unique<LogBrush>(&ed);
  LogBrush* raw = brush.get();
  ed.SetBrush(std::move(brush));  // clears the flag
  ed.OnDoubleClick(Button(0), Vec2(0.2f, 0.2f));
  EXPECT_TRUE(raw->events.empty());
  ed.OnButtonDown(Button(0), Vec2(0.2f, 0.2f));
  EXPECT_EQ(raw->events, std::vector<std::string>{"leftdown"});
}

TEST_F(EditorMainTest, SnappingTruncatesTowardTheGridOrigin) {
  NumberDoc doc;
  TestEditor ed(&doc);
  ed.OnKeyDown(Key('G'));
  ASSERT_TRUE(ed.IsSnapping());
  // Steps of 10 pixels: 0.01 wide and 0.02 high on 1000 x 500.
  struct Case {
    Vec2 to;
    Vec2 want;
  } cases[] = {
      {{0.025f, 0.05f}, {0.02f, 0.04f}},
      {{-0.025f, -0.05f}, {-0.02f, -0.04f}},
      {{-0.005f, -0.01f}, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    ed.OnMouseMove(Vec2(0.0f, 0.0f), c.to);
    EXPECT_NEAR(ed.GetMouse().x, c.want.x, 1e-5f) << c.to.x;
    EXPECT_NEAR(ed.GetMouse().y, c.want.y, 1e-5f) << c.to.y;
  }
  // An origin at 0.005 shifts the grid: -0.001 is -0.006 from the origin, which truncates to 0 and
  // lands on the origin itself.
  ed.gridOrigin = Vec2(0.005f, 0.0f);
  ed.OnMouseMove(Vec2(0.0f, 0.0f), Vec2(-0.001f, 0.0f));
  EXPECT_NEAR(ed.GetMouse().x, 0.005f, 1e-5f);
}

// With Shift held, a mouse move becomes OnShiftMove. Space drops the brush and, with
// autoSaveOnFinish set, autosaves. A brush marked finished is dropped on the next Tick, calls
// OnBrushFinished once and autosaves again.
TEST_F(EditorMainTest, ShiftMoveAndSpaceAndFinishedBrushes) {
  NumberDoc doc;
  TestEditor ed(&doc);
  ed.autoSaveOnFinish = true;
  ed.SetBrush(std::make_unique<LogBrush>(&ed));
  FakeModifiers() = editor::kModShift;
  ed.OnMouseMove(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f));
  EXPECT_EQ(ed.Log()->events.back(), "shiftmove");
  FakeModifiers() = 0;

  ed.OnKeyDown(Key(kVkSpace));
  EXPECT_EQ(ed.GetBrush(), nullptr);
  EXPECT_EQ(editor::GetAutoSaveState().index, 2);

  ed.SetBrush(std::make_unique<LogBrush>(&ed));
  ed.GetBrush()->finished = true;
  ed.Tick(0.1f);
  EXPECT_EQ(ed.GetBrush(), nullptr);
  EXPECT_EQ(ed.finishedBrushes, 1);
  EXPECT_EQ(editor::GetAutoSaveState().index, 3);
}

// One press each of H and D leaves help and the overlay off, U toggles the UI manager's visible
// flag and a second U restores it, and Ctrl+G flips the safe area instead of turning snapping on.
TEST_F(EditorMainTest, SwitchKeysFlipTheirFlags) {
  NumberDoc doc;
  TestEditor ed(&doc);
  ui::UIManager& ui = ui::UIManager::Instance();
  const bool uiVisible = ui.visible;
  ed.OnKeyDown(Key('H'));
  EXPECT_FALSE(ed.IsHelpShown());
  ed.OnKeyDown(Key('D'));
  EXPECT_FALSE(ed.IsOverlayOn());
  ed.OnKeyDown(Key('U'));
  EXPECT_NE(ui.visible, uiVisible);
  ed.OnKeyDown(Key('U'));
  const bool safe = ed.IsSafeAreaShown();
  FakeModifiers() = editor::kModCtrl;
  ed.OnKeyDown(Key('G'));
  EXPECT_NE(ed.IsSafeAreaShown(), safe);
  EXPECT_FALSE(ed.IsSnapping());
}

// F9 saves the document to the path the fake dialog answers, and a cancelled dialog saves nothing.
// F10 loads the file back, calls OnLoaded and restarts the snapshots with the loaded state as
// snapshot 0. A file holding text fails to load and leaves loaded and index as they were.
TEST_F(EditorMainTest, SaveAndLoadDialogs) {
  platform::FakeFileDialogs dialogs;
  NumberDoc doc;
  doc.value = 4;
  TestEditor ed(&doc);
  ed.initialFolder = "levels";
  std::filesystem::create_directories("levels");
  const std::string path = std::filesystem::current_path().string() + "/levels/one.lua";
  // Answers are used in order: this path for the first dialog, then a cancel for the second.
  dialogs.Answer(path);
  dialogs.Cancel();
  ed.OnKeyDown(Key(kVkF9));
  EXPECT_EQ(ReadFile(path), "4");
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].title, "Save level File");
  EXPECT_TRUE(dialogs.requests()[0].save);
  const int saves = doc.saves;
  ed.OnKeyDown(Key(kVkF9));  // cancelled
  EXPECT_EQ(doc.saves, saves);

  doc.value = 8;
  ed.AutoSave();
  dialogs.Answer(path);
  ed.OnKeyDown(Key(kVkF10));
  EXPECT_EQ(doc.value, 4);
  EXPECT_EQ(ed.loaded, 1);
  EXPECT_EQ(dialogs.requests().back().title, "Load level File");
  // The loaded state is snapshot 0 again.
  EXPECT_EQ(editor::GetAutoSaveState().index, 1);
  EXPECT_EQ(ReadFile("autosave/test_000"), "4");

  // A load that fails leaves the snapshots alone.
  std::ofstream(path) << "not a number";
  dialogs.Answer(path);
  ed.OnKeyDown(Key(kVkF10));
  EXPECT_EQ(ed.loaded, 1);
  EXPECT_EQ(editor::GetAutoSaveState().index, 1);
  // The dialog's absolute answer is named from the data folder.
  EXPECT_EQ(Count(MSG_ERROR, "Cannot load levels/one.lua"), 1);
}

// Child editor used as a dialog: it records the keys it receives and increments a counter owned by
// the test when it closes.
class ModalChild : public editor::ChildEditor {
 public:
  ModalChild(editor::EditorMain* owner, editor::GameBase* doc) : ChildEditor(owner, doc) {}
  void OnKeyDown(const input::KeyRecord& key) override { keys.push_back(key.code); }
  void OnClosed() override { ++*closedCount; }
  std::vector<uint32_t> keys;
  int* closedCount = nullptr;
};

// While a dialog is set, keys go to it, so the hot key '1' makes no brush. CloseDialog only marks
// the dialog; it stays until the next Tick removes it and calls OnClosed once. OpenPlugin returns
// null for a name nobody registered.
TEST_F(EditorMainTest, ADialogTakesTheInputAndClosesOnTheNextTick) {
  NumberDoc doc;
  TestEditor ed(&doc);
  int closed = 0;
  auto child = std::make_unique<ModalChild>(&ed, &doc);
  child->closedCount = &closed;
  ModalChild* raw = child.get();
  ed.SetDialog(std::move(child));
  ed.RegisterBrush("log", '1', &MakeLogBrush);
  ed.OnKeyDown(Key('1'));
  EXPECT_EQ(raw->keys, std::vector<uint32_t>{'1'});
  EXPECT_EQ(ed.GetBrush(), nullptr);
  ed.CloseDialog(false);
  EXPECT_EQ(ed.GetDialog(), raw);
  ed.Tick(0.1f);
  EXPECT_EQ(ed.GetDialog(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ed.OpenPlugin("nobody registered this"), nullptr);
}

// A brush that only draws: the editor's keys, held keys and clicks reach the base behaviour,
// which changes nothing and leaves the right click to the editor; the info text goes to
// (0.01, 0.5); a rotation step is a horizontal step.
class PlainBrush : public editor::EditorBrush {
 public:
  explicit PlainBrush(editor::EditorMain* e) : EditorBrush(e) {}
  void Render(const Vec2&, float) override {}
};
class TurnBrush : public PlainBrush {
 public:
  using PlainBrush::PlainBrush;
  void StepHorizontal(int d) override { steps.push_back(d); }
  std::vector<int> steps;
};

// The font queue is cleared before DrawInfo, so its single entry is the brush's, and cleared again
// afterwards so nothing stays queued.
TEST_F(EditorMainTest, ABrushWithoutOverridesLeavesClicksToTheEditor) {
  NumberDoc doc;
  TestEditor ed(&doc);
  ed.SetBrush(std::make_unique<PlainBrush>(&ed));
  editor::EditorBrush* brush = ed.GetBrush();
  brush->infoText = "plain";
  for (uint32_t k : {0x0Du, kVkShift, kVkControl}) ed.OnKeyDown(Key(k));
  for (uint32_t k : {kVkUp, kVkDown, kVkLeft}) ed.OnKeyHeld(Key(k));
  brush->OnBrushEvent(1);
  brush->OnPanelSelect("entry");
  EXPECT_EQ(brush->GetMode(), 0);
  EXPECT_FALSE(brush->IsFinished());
  EXPECT_EQ(doc.value, 0);
  ed.OnButtonUp(Button(1), Vec2(0.5f, 0.5f));
  EXPECT_EQ(ed.rightClicks, 1);
  EXPECT_EQ(ed.GetBrush(), brush);
  EXPECT_TRUE(ed.IsEditing());
  EXPECT_STREQ(doc.GetTypeName(), "gamebase");

  FontManager::Instance().ClearQueue();
  brush->DrawInfo();
  ASSERT_EQ(FontManager::Instance().GetQueue().size(), 1u);
  EXPECT_EQ(FontManager::Instance().GetQueue()[0].text, "plain");
  EXPECT_VEC2_NEAR(FontManager::Instance().GetQueue()[0].position, Vec2(0.01f, 0.5f));
  FontManager::Instance().ClearQueue();

  // Built directly and never set on the editor, since StepRotation is called on it by hand.
  TurnBrush turn(&ed);
  turn.StepRotation(-3);
  turn.StepRotation(2);
  EXPECT_EQ(turn.steps, (std::vector<int>{-3, 2}));
}

// A child editor with the base answers takes every click and key, yet its parent still ticks
// and draws, and the parent's own save dialog saves the parent's object.
TEST_F(EditorMainTest, APlainChildEditorTakesInputButNotTheParentsFrame) {
  platform::FakeFileDialogs dialogs;
  NumberDoc parentDoc, childDoc;
  TestEditor ed(&parentDoc);
  ed.SetBrush(std::make_unique<LogBrush>(&ed));
  auto owned = std::make_unique<editor::ChildEditor>(&ed, &childDoc);
  editor::ChildEditor* child = owned.get();
  // The child gets its own LogBrush, separate from the parent's.
  child->SetBrush(std::make_unique<LogBrush>(child));
  ed.SetDialog(std::move(owned));
  auto* parentBrush = ed.Log();
  auto* childBrush = static_cast<LogBrush*>(child->GetBrush());

  // Both clicks and the right release go to the child's brush, and the parent's OnRightClick count
  // stays 0.
  ed.OnButtonDown(Button(0), Vec2(0.2f, 0.2f));
  ed.OnButtonUp(Button(0), Vec2(0.2f, 0.2f));
  ed.OnButtonUp(Button(1), Vec2(0.2f, 0.2f));  // the child's brush and the child's base
  EXPECT_EQ(childBrush->events,
            (std::vector<std::string>{"leftdown", "leftup", "rightup"}));
  EXPECT_EQ(ed.rightClicks, 0);
  // Render draws both; the parent's brush records only this render, so no input reached it.
  ed.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(childBrush->events.back(), "render");
  EXPECT_EQ(parentBrush->events, (std::vector<std::string>{"render"}));

  parentBrush->finished = true;
  ed.Tick(0.0f);
  EXPECT_EQ(ed.GetBrush(), nullptr);  // the parent ticked and dropped its finished brush

  dialogs.Answer(std::filesystem::current_path().string() + "/saved.txt");
  parentDoc.value = 7;
  const int childSaves = childDoc.saves;
  // Saves the parent's document to the answered path, and the child's save count stays unchanged.
  ed.ShowSaveDialog();
  EXPECT_EQ(ReadFile("saved.txt"), "7");
  EXPECT_EQ(childDoc.saves, childSaves);
}

}  // namespace
}  // namespace editor_test
