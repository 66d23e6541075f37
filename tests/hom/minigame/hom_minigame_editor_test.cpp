// The minigame editor base: silent until activated, the opening key swallowed, closing on
// the editor key (not while the console is open), all input ignored once closed, and the
// owning minigame deleting it in its update.
#include "hom/minigame/hom_minigame_editor.h"

#include <memory>
#include <vector>

#include "hom/minigame/hom_minigame_fixture.h"
#include "ui/console.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"

namespace minigame_test {
namespace {

class TestEditor : public editor::MinigameEditorBase {
 public:
  using MinigameEditorBase::MinigameEditorBase;
  ~TestEditor() override { ++Deaths(); }
  bool OnKey(const input::KeyRecord& key) override {
    keys.push_back(key.code);
    return true;
  }
  void Deactivate() override {
    MinigameEditorBase::Deactivate();
    ++deactivations;
  }
  static int& Deaths() {
    static int deaths = 0;
    return deaths;
  }
  std::vector<uint32_t> keys;
  int deactivations = 0;
};

class EditingMinigame : public FakeMinigame {
 public:
  using FakeMinigame::FakeMinigame;
  bool HasEditor() override { return true; }
  void OpenEditor(bool) override {
    auto* e = new TestEditor(this);
    editor = e;
    e->Activate();
  }
  void OnEditorClosed() override { ++editorClosings; }
  TestEditor* Editor() { return dynamic_cast<TestEditor*>(editor); }
  int editorClosings = 0;
};

class MinigameEditorTest : public MinigameTest {
 protected:
  void SetUp() override { TestEditor::Deaths() = 0; }
  void TearDown() override {
    console::Console::Instance().open = false;
    input::KeyboardDevice::Instance().ClearKeys();
  }
  // A press and release through the keyboard device.
  static void Press(uint32_t key) {
    input::KeyboardDevice::Instance().OnKeyDown(key);
    input::KeyboardDevice::Instance().OnKeyUp(key);
  }
  static void KeyDown(uint32_t key) { input::KeyboardDevice::Instance().OnKeyDown(key); }
  static constexpr uint32_t kF1 = editor::MinigameEditorBase::kDefaultEditorKey;
};

TEST_F(MinigameEditorTest, HearsNothingUntilActivatedAndSwallowsTheOpeningKey) {
  EditingMinigame game(parent_);
  TestEditor quiet(&game);
  EXPECT_EQ(quiet.owner, &game);
  EXPECT_FALSE(quiet.IsListening());
  Press('A');
  EXPECT_TRUE(quiet.keys.empty());

  game.OpenEditor(true);
  TestEditor* e = game.Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(game.IsEditing());
  EXPECT_TRUE(e->swallowKeys);
  // The press that opened the editor is still being delivered: it must not close it.
  KeyDown(kF1);
  EXPECT_FALSE(e->closed);
  KeyDown('B');
  EXPECT_TRUE(e->keys.empty());
  // Its release ends the swallowing; the next key reaches the editor.
  input::KeyboardDevice::Instance().OnKeyUp(kF1);
  input::KeyboardDevice::Instance().OnKeyUp('B');
  EXPECT_FALSE(e->swallowKeys);
  Press('C');
  EXPECT_EQ(e->keys, std::vector<uint32_t>{'C'});
}

TEST_F(MinigameEditorTest, SecondEditorKeyAfterATickClosesAndTheUpdateDeletesIt) {
  EditingMinigame game(parent_);
  game.OpenEditor(true);
  TestEditor* e = game.Editor();
  KeyDown(kF1);
  game.Update(0.02f);  // the tick clears the swallow flag
  input::KeyboardDevice::Instance().ClearKeys();
  KeyDown(kF1);
  EXPECT_TRUE(e->closed);
  EXPECT_FALSE(e->IsListening());
  EXPECT_TRUE(game.IsEditing());  // until the next update
  game.Update(0.02f);
  EXPECT_FALSE(game.IsEditing());
  EXPECT_EQ(game.editor, nullptr);
  EXPECT_EQ(game.editorClosings, 1);
  EXPECT_EQ(TestEditor::Deaths(), 1);
}

TEST_F(MinigameEditorTest, ConsoleOpenKeepsTheEditorKeyAndKeyUpFromIt) {
  EditingMinigame game(parent_);
  game.OpenEditor(true);
  TestEditor* e = game.Editor();
  console::Console::Instance().open = true;
  input::KeyRecord up;
  up.code = kF1;
  e->OnKeyUp(up);
  EXPECT_TRUE(e->swallowKeys);  // a key-up typed into the console changes nothing
  e->swallowKeys = false;
  Press(kF1);
  EXPECT_FALSE(e->closed);
  EXPECT_TRUE(e->keys.empty());
  console::Console::Instance().open = false;
  Press(kF1);
  EXPECT_TRUE(e->closed);
}

TEST_F(MinigameEditorTest, ClosedEditorIgnoresKeysAndMouse) {
  EditingMinigame game(parent_);
  game.OpenEditor(true);
  TestEditor* e = game.Editor();
  e->swallowKeys = false;
  input::ButtonRecord left;
  e->OnButtonDown(left, Vec2(0.25f, 0.25f));
  EXPECT_FLOAT_EQ(e->GetMouse().x, 0.25f);
  Press(kF1);
  ASSERT_TRUE(e->closed);
  // Even called directly (a listener pass already under way), nothing gets through.
  input::KeyRecord key;
  key.code = 'A';
  e->OnKeyDown(key);
  e->OnKeyHeld(key);
  e->OnButtonDown(left, Vec2(0.5f, 0.5f));
  e->OnButtonHeld(left, Vec2(0.6f, 0.6f));
  e->OnMouseMove(Vec2(0.5f, 0.5f), Vec2(0.7f, 0.7f));
  e->OnWheel(1, Vec2(0.8f, 0.8f));
  EXPECT_TRUE(e->keys.empty());
  EXPECT_FLOAT_EQ(e->GetMouse().x, 0.25f);
}

// A brush that counts its horizontal steps.
class StepBrush : public editor::EditorBrush {
 public:
  using EditorBrush::EditorBrush;
  void Render(const Vec2&, float) override {}
  void StepHorizontal(int d) override { steps.push_back(d); }
  std::vector<int> steps;
};

// The mouse wheel reaches an active editor's brush through the mouse device (five steps per
// notch), and nothing once the editor is closed.
TEST_F(MinigameEditorTest, TheWheelReachesTheActiveEditorsBrush) {
  EditingMinigame game(parent_);
  game.OpenEditor(true);
  TestEditor* e = game.Editor();
  ASSERT_NE(e, nullptr);
  auto owned = std::make_unique<StepBrush>(e);
  StepBrush* brush = owned.get();
  e->SetBrush(std::move(owned));
  input::MouseDevice::Instance().OnWheel(120);
  input::MouseDevice::Instance().OnWheel(-120);
  EXPECT_EQ(brush->steps, (std::vector<int>{5, -5}));
  e->swallowKeys = false;
  Press(kF1);
  ASSERT_TRUE(e->closed);
  input::MouseDevice::Instance().OnWheel(120);
  EXPECT_EQ(brush->steps.size(), 2u);
}

}  // namespace
}  // namespace minigame_test
