#include "ui/mouse_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doubles/fake_app_services.h"
#include "ui/input_latch.h"

// Its own namespace: test files are compiled in batches.
namespace mouse_device_test {

namespace {

using input::ButtonRecord;
using input::MouseDevice;

// Writes what it hears into a shared journal.
class Recorder : public input::MouseListener {
 public:
  Recorder(std::string name, std::vector<std::string>* journal)
      : name_(std::move(name)), journal_(journal) {}
  void OnButtonDown(const ButtonRecord& b, const Vec2&) override {
    Note("down" + std::to_string(b.button) + (b.changed ? "" : "-same"));
  }
  void OnButtonUp(const ButtonRecord& b, const Vec2&) override {
    Note("up" + std::to_string(b.button));
  }
  void OnButtonHeld(const ButtonRecord& b, const Vec2&) override {
    Note("held" + std::to_string(b.button));
  }
  void OnWheel(int step, const Vec2&) override { Note("wheel" + std::to_string(step)); }
  void OnRest(const Vec2&) override { Note("rest"); }
  void OnMove(const Vec2&, const Vec2&) override { Note("move"); }
  void OnDrag(const Vec2&, const Vec2&) override { Note("drag"); }
  void OnDrop(const Vec2&, const Vec2&) override { Note("drop"); }
  void OnEnterWindow(const Vec2&) override { Note("enter"); }
  void OnLeaveWindow(const Vec2&) override { Note("leave"); }

  std::function<void()> onNote;

 private:
  void Note(const std::string& what) {
    journal_->push_back(name_ + ":" + what);
    if (onNote) onNote();
  }
  std::string name_;
  std::vector<std::string>* journal_;
};

class MouseDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { mouse.Reset(); }
  void TearDown() override { mouse.Reset(); }
  MouseDevice& mouse = MouseDevice::Instance();
  std::vector<std::string> journal;
};

TEST_F(MouseDeviceTest, TheCursorRestsOnlyAfterStayingStillLongerThanTheRestTime) {
  Recorder r("r", &journal);
  mouse.Update(0.1f);
  mouse.Update(0.1f);  // 0.2 s: not yet
  EXPECT_TRUE(journal.empty());
  mouse.Update(0.05f);
  mouse.Update(0.05f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:rest", "r:rest"}));
  journal.clear();
  mouse.OnMove(Vec2(0.6f, 0.5f));
  mouse.Update(0.05f);  // moved: the timer starts again
  mouse.Update(0.05f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:move"}));
}

TEST_F(MouseDeviceTest, OnlyTheLeftButtonDragsAndOnlyPastTheThreshold) {
  Recorder r("r", &journal);
  // A press moved by less than the threshold: no drag, no drop.
  mouse.OnButtonDown(0);
  mouse.Update(0.01f);
  mouse.OnMove(Vec2(0.5005f, 0.5f));
  mouse.Update(0.01f);
  mouse.OnButtonUp(0);
  mouse.Update(0.01f);
  for (const std::string& line : journal) EXPECT_TRUE(line != "r:drag" && line != "r:drop");

  // Moved further: drags in the following frames, one drop on release.
  journal.clear();
  mouse.OnButtonDown(0);
  mouse.Update(0.01f);
  mouse.OnMove(Vec2(0.6f, 0.5f));
  mouse.Update(0.01f);  // becomes a drag
  mouse.OnMove(Vec2(0.7f, 0.5f));
  mouse.Update(0.01f);
  mouse.OnButtonUp(0);
  mouse.Update(0.01f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:down0", "r:held0", "r:move", "r:held0",
                                               "r:move", "r:drag", "r:held0", "r:up0", "r:drop"}));
  EXPECT_FALSE(mouse.dragging);
  EXPECT_FALSE(mouse.pressed);

  // The right button never drags.
  journal.clear();
  mouse.OnButtonDown(1);
  mouse.Update(0.01f);
  mouse.OnMove(Vec2(0.1f, 0.1f));
  mouse.Update(0.01f);
  mouse.OnButtonUp(1);
  mouse.Update(0.01f);
  EXPECT_FALSE(mouse.dragging);
  for (const std::string& line : journal) EXPECT_TRUE(line != "r:drag" && line != "r:drop");
}

TEST_F(MouseDeviceTest, ButtonsWheelAndWindowNotices) {
  Recorder r("r", &journal);
  mouse.OnButtonDown(2);
  mouse.OnButtonDown(2);  // no change, still told
  mouse.OnButtonDown(3);  // the window system knows more buttons than three
  mouse.OnButtonUp(7);
  mouse.OnWheel(240);
  mouse.OnWheel(-120);
  mouse.OnWheel(0);
  mouse.OnLeaveWindow();
  mouse.OnEnterWindow();
  EXPECT_EQ(journal, (std::vector<std::string>{"r:down2", "r:down2-same", "r:wheel1",
                                               "r:wheel-1", "r:wheel0", "r:leave", "r:enter"}));
  EXPECT_TRUE(mouse.buttons[2].down);
  EXPECT_FALSE(mouse.buttons[2].changed);
}

TEST_F(MouseDeviceTest, AListenerRemovedDuringAPassNeitherSkipsNorRepeatsAnother) {
  Recorder a("a", &journal);
  auto* b = new Recorder("b", &journal);
  Recorder c("c", &journal);
  a.onNote = [&] {
    delete b;
    b = nullptr;
    a.onNote = nullptr;
  };
  mouse.OnWheel(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:wheel1", "c:wheel1"}));
  // The hole is taken by the next listener added.
  const size_t size = mouse.GetListeners().size();
  Recorder d("d", &journal);
  EXPECT_EQ(mouse.GetListeners().size(), size);
}

TEST_F(MouseDeviceTest, GetCursorPosClampsWhatTheWindowReportsAndElseKeepsThePosition) {
  mouse.SetPosition(0.25f, 0.75f);
  EXPECT_FLOAT_EQ(mouse.GetCursorPos().x, 0.25f);
  ui::FakeAppServices app;
  app.cursor = [](Vec2* at) {
    *at = Vec2(1.5f, -0.5f);
    return true;
  };
  EXPECT_FLOAT_EQ(mouse.GetCursorPos().x, 1.0f);
  EXPECT_FLOAT_EQ(mouse.GetCursorPos().y, 0.0f);
  app.cursor = [](Vec2*) { return false; };
  EXPECT_FLOAT_EQ(mouse.GetCursorPos().y, 0.75f);
}


// A press and its release in one frame (a touchpad's tap): both reach the listeners in order,
// and a reader that looks once a frame sees the button held for that frame, up the next.
TEST_F(MouseDeviceTest, ATapWithinOneFrameReadsAsHeldForThatFrame) {
  Recorder r("r", &journal);
  mouse.OnButtonDown(0);
  mouse.OnButtonUp(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:down0", "r:up0"}));
  EXPECT_FALSE(mouse.buttons[0].down);
  EXPECT_TRUE(input::IsButtonHeld(0));
  EXPECT_TRUE(input::WasButtonPressed(0));
  EXPECT_FALSE(input::IsButtonHeld(1));
  EXPECT_FALSE(input::IsButtonHeld(7));
  mouse.Update(0.02f);
  EXPECT_FALSE(input::IsButtonHeld(0));
  EXPECT_FALSE(input::WasButtonPressed(0));
  // A release alone is no press; a press held over frames reads held until its release.
  mouse.OnButtonDown(1);
  mouse.Update(0.02f);
  EXPECT_TRUE(input::IsButtonHeld(1));
  EXPECT_FALSE(input::WasButtonPressed(1));
  mouse.OnButtonUp(1);
  EXPECT_FALSE(input::IsButtonHeld(1));
}

// The reader's own presses only: one made before the poll (the click that opened a board),
// or in a frame after the reader did not look (a pause over it), is not the reader's.
TEST_F(MouseDeviceTest, APollTakesOnlyTapsItWasThereFor) {
  struct Case {
    const char* name;
    bool tapBeforePoll;  // the tap came, then the poll was made
    int framesUnlooked;  // frames the reader did not look in before the tap's frame
    bool held;
  };
  const Case cases[] = {
      {"looked every frame", false, 0, true},
      {"tap that made the reader", true, 0, false},
      {"reader asleep a frame", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mouse.Reset();
    std::unique_ptr<input::ButtonPoll> poll;
    if (!c.tapBeforePoll) {
      poll = std::make_unique<input::ButtonPoll>(0);
      for (int i = 0; i < 2; ++i) {
        if (i >= 2 - c.framesUnlooked) {
          mouse.Update(0.02f);
          continue;
        }
        EXPECT_FALSE(poll->Held());
        mouse.Update(0.02f);
      }
    }
    mouse.OnButtonDown(0);
    mouse.OnButtonUp(0);
    if (!poll) poll = std::make_unique<input::ButtonPoll>(0);
    EXPECT_EQ(poll->Held(), c.held);
    EXPECT_EQ(poll->Held(), c.held);  // asked twice in a frame, the same answer
    EXPECT_EQ(poll->WasPressed(), c.held);
    mouse.Update(0.02f);
    EXPECT_FALSE(poll->Held());
    // The next tap is the reader's in every case.
    mouse.OnButtonDown(0);
    mouse.OnButtonUp(0);
    EXPECT_TRUE(poll->Held());
    mouse.Update(0.02f);
  }
}

// Every press and release reaches an events reader in order, with the point it came at, however
// many come between two looks: a tap, two clicks in one frame, clicks in successive frames.
// As with the poll, none from before the reader was made or from while it slept.
TEST_F(MouseDeviceTest, AnEventsReaderTakesEveryPressAndReleaseInOrder) {
  auto click = [&](float x) {
    mouse.OnMove(Vec2(x, 0.5f));
    mouse.OnButtonDown(0);
    mouse.OnButtonUp(0);
  };
  auto downs = [](const std::vector<input::ButtonEvent>& events) {
    std::string text;
    for (const input::ButtonEvent& e : events) {
      text += (e.down ? "d" : "u") + std::to_string(static_cast<int>(e.position.x * 10.0f));
    }
    return text;
  };
  click(0.1f);  // before the reader
  input::ButtonEvents reader(0);
  EXPECT_EQ(downs(reader.Take()), "");
  click(0.2f);
  click(0.3f);
  mouse.OnButtonDown(1);  // another button's
  mouse.OnButtonUp(1);
  EXPECT_EQ(downs(reader.Take()), "d2u2d3u3");
  EXPECT_EQ(downs(reader.Take()), "") << "taken once";
  mouse.Update(0.02f);
  click(0.4f);
  EXPECT_EQ(downs(reader.Take()), "d4u4") << "the next frame's";
  mouse.Update(0.02f);
  mouse.Update(0.02f);
  click(0.5f);
  EXPECT_EQ(downs(reader.Take()), "") << "asleep a frame: the click that woke it is not its";
  mouse.Update(0.02f);
  mouse.OnMove(Vec2(0.6f, 0.5f));
  mouse.OnButtonDown(0);
  EXPECT_EQ(downs(reader.Take()), "d6");
  mouse.Update(0.02f);
  mouse.OnButtonUp(0);
  EXPECT_EQ(downs(reader.Take()), "u6");
}

// A release pairs with its press: one whose press the device never saw (the button went down
// before the window had the pointer) is nobody's click.
TEST_F(MouseDeviceTest, AReleaseWithoutItsPressReachesNoListener) {
  Recorder r("r", &journal);
  mouse.OnButtonUp(0);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(input::WasButtonPressed(0));
  mouse.OnButtonDown(0);
  mouse.OnButtonUp(0);
  mouse.OnButtonUp(0);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:down0", "r:up0"}));
}

}  // namespace

}  // namespace mouse_device_test
