#include "ui/keyboard_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doubles/fake_app_services.h"
#include "ui/input_latch.h"

namespace {

using input::KeyboardDevice;
using input::KeyRecord;

// Writes "<name>:down:<code>" and friends into a shared journal.
class Recorder : public input::KeyboardListener {
 public:
  Recorder(std::string name, std::vector<std::string>* journal)
      : name_(std::move(name)), journal_(journal) {}
  void OnKeyDown(const KeyRecord& key) override { Note("down", key.code); }
  void OnKeyUp(const KeyRecord& key) override { Note("up", key.code); }
  void OnChar(uint32_t code) override { Note("char", code); }
  void OnKeyHeld(const KeyRecord& key) override { Note("held", key.code); }

 private:
  void Note(const char* what, uint32_t code) {
    journal_->push_back(name_ + ":" + what + ":" + std::to_string(code));
  }
  std::string name_;
  std::vector<std::string>* journal_;
};

TEST(KeyboardDevice, FreshPressesReachEnabledListenersInRegistrationOrder) {
  KeyboardDevice& device = KeyboardDevice::Instance();
  std::vector<std::string> journal;
  Recorder a("a", &journal);
  Recorder b("b", &journal);
  Recorder c("c", &journal);
  b.SetEnabled(false);

  device.OnKeyDown(65);
  device.OnKeyDown(65);  // auto-repeat: nobody hears it again
  EXPECT_TRUE(device.IsKeyDown(65));
  device.OnKeyUp(65);
  device.OnKeyUp(65);
  EXPECT_FALSE(device.IsKeyDown(65));
  device.OnChar(13);  // below 32: its key arrives through OnKeyDown
  device.OnChar(97);

  EXPECT_EQ(journal, (std::vector<std::string>{"a:down:65", "c:down:65", "a:up:65", "c:up:65",
                                               "a:char:97", "c:char:97"}));
}

// Takes the keys it is given while it is enabled, as an open menu does.
class Taker : public Recorder {
 public:
  Taker(std::vector<std::string>* journal, uint32_t key) : Recorder("t", journal), key_(key) {}
  bool TakesKey(const KeyRecord& key) const override { return key.code == key_; }

 private:
  uint32_t key_;
};

TEST(KeyboardDevice, AKeyTakenAtItsPressGoesOnlyToItsTakerUntilReleased) {
  KeyboardDevice& device = KeyboardDevice::Instance();
  std::vector<std::string> journal;
  Recorder a("a", &journal);
  Taker t(&journal, 13);
  device.OnKeyDown(65);  // not taken: everybody
  device.OnKeyDown(13);
  device.Update();
  t.SetEnabled(false);  // the taker closes while the key is down
  device.OnKeyUp(13);   // its release reaches nobody
  device.OnKeyUp(65);
  device.OnKeyDown(13);  // a disabled listener takes nothing
  device.OnKeyUp(13);
  {
    Taker gone(&journal, 66);
    device.OnKeyDown(66);
  }
  device.OnKeyUp(66);  // its taker has gone: still nobody else's
  EXPECT_EQ(journal, (std::vector<std::string>{"a:down:65", "t:down:65", "t:down:13", "t:held:13",
                                               "a:held:65", "t:held:65", "a:up:65", "a:down:13",
                                               "a:up:13", "t:down:66"}));
}

TEST(KeyboardDevice, CodesOutsideTheTableAreIgnored) {
  KeyboardDevice& device = KeyboardDevice::Instance();
  std::vector<std::string> journal;
  Recorder a("a", &journal);
  device.OnKeyDown(512);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(device.IsKeyDown(512));
  EXPECT_EQ(device.GetKey(512), nullptr);
  ASSERT_NE(device.GetKey(511), nullptr);
  EXPECT_EQ(device.GetKey(511)->code, 511u);
}

// Destroys another listener (or itself) from inside the key-down pass.
class Destroyer : public input::KeyboardListener {
 public:
  void OnKeyDown(const KeyRecord&) override {
    delete victim;
    victim = nullptr;
  }
  input::KeyboardListener* victim = nullptr;
};

TEST(KeyboardDevice, ListenerDestroyedDuringAPassIsNotCalled) {
  KeyboardDevice& device = KeyboardDevice::Instance();
  std::vector<std::string> journal;
  Destroyer destroyer;
  destroyer.victim = new Recorder("late", &journal);
  device.OnKeyDown(70);
  device.OnKeyUp(70);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(destroyer.victim, nullptr);
}

// Removes itself from the list while it is being told.
class Leaver : public input::KeyboardListener {
 public:
  explicit Leaver(std::vector<std::string>* journal) : journal_(journal) {}
  void OnKeyDown(const KeyRecord&) override {
    journal_->push_back("leaver");
    KeyboardDevice::Instance().RemoveListener(this);
  }

 private:
  std::vector<std::string>* journal_;
};

TEST(KeyboardDevice, AListenerLeavingDuringAPassDoesNotMakeItSkipTheNext) {
  KeyboardDevice& device = KeyboardDevice::Instance();
  std::vector<std::string> journal;
  Leaver leaver(&journal);
  Recorder next("next", &journal);
  device.OnKeyDown(71);
  device.OnKeyUp(71);
  device.OnKeyDown(71);
  EXPECT_EQ(journal, (std::vector<std::string>{"leaver", "next:down:71", "next:up:71",
                                               "next:down:71"}));
  device.OnKeyUp(71);
}

TEST(KeyboardDevice, UpdateTellsOfHeldKeysOncePerFrameAndClearsThemWhileInactive) {
  KeyboardDevice& device = KeyboardDevice::Instance();
  std::vector<std::string> journal;
  Recorder a("a", &journal);
  device.OnKeyDown(66);
  EXPECT_TRUE(device.GetKey(66)->changed);
  EXPECT_TRUE(device.Update());
  EXPECT_FALSE(device.GetKey(66)->changed);
  EXPECT_TRUE(device.Update());
  EXPECT_EQ(journal, (std::vector<std::string>{"a:down:66", "a:held:66", "a:held:66"}));

  journal.clear();
  ui::FakeAppServices app;
  app.windowActive = false;
  EXPECT_FALSE(device.Update());
  EXPECT_FALSE(device.IsKeyDown(66));  // keys read as up while inactive
  EXPECT_TRUE(journal.empty());
}

// A key pressed and released within one frame reaches the listeners, and a reader that looks
// once a frame sees it held for that frame.
TEST(KeyboardDevice, AKeyTappedWithinOneFrameReadsAsHeldForThatFrame) {
  KeyboardDevice& device = KeyboardDevice::Instance();
  std::vector<std::string> journal;
  Recorder a("a", &journal);
  device.OnKeyDown(37);
  device.OnKeyUp(37);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:down:37", "a:up:37"}));
  EXPECT_FALSE(device.IsKeyDown(37));
  EXPECT_TRUE(input::IsKeyHeld(37));
  EXPECT_FALSE(input::IsKeyHeld(38));
  EXPECT_FALSE(input::IsKeyHeld(512));
  EXPECT_TRUE(device.Update());
  EXPECT_FALSE(input::IsKeyHeld(37));
}

// Adds a listener from inside a pass while the device is locked.
class Adder : public input::KeyboardListener {
 public:
  void OnKeyDown(const KeyRecord&) override {
    if (!added) added = std::make_unique<input::KeyboardListener>();
  }
  std::unique_ptr<input::KeyboardListener> added;
};

TEST(KeyboardDevice, TheLockLetsACallbackChangeTheListenersOfItsOwnDevice) {
  KeyboardDevice& device = KeyboardDevice::Instance();
  device.SetLocked(true);
  EXPECT_TRUE(device.IsLocked());
  Adder adder;
  device.OnKeyDown(72);  // a plain mutex would deadlock here
  device.OnKeyUp(72);
  ASSERT_NE(adder.added, nullptr);
  EXPECT_EQ(device.GetListeners().back(), adder.added.get());
  adder.added.reset();
  device.SetLocked(false);
  EXPECT_FALSE(device.IsLocked());
}

}  // namespace

namespace {

TEST(Clipboard, TextGoesOutAsWideTextAndComesBackAsNarrowText) {
  std::string text = "unchanged";
  if (!input::SetClipboardText(u"lantern \u00e9")) {
    EXPECT_FALSE(input::GetClipboardText(text));  // no display: no clipboard
    EXPECT_EQ(text, "unchanged");
    GTEST_SKIP() << "no clipboard";
  }
  ASSERT_TRUE(input::GetClipboardText(text));
  EXPECT_EQ(text, "lantern \xc3\xa9");
}

}  // namespace
