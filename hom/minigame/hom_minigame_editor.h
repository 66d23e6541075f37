// The common base of the developer editors a minigame opens over itself while it runs. It
// hears the keyboard and the mouse itself (both off until activated), closes itself on the
// options object's editor key and, once closed, ignores all input until the owning
// minigame's update deletes it.
//
// The two listeners are members that forward to the editor, not further bases: the
// listeners' hooks share the editor's names and signatures, and one override would answer
// for both.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_main.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"

namespace hom {
class HOMMinigameBase;
}

namespace editor {

class MinigameEditorBase : public EditorMain {
 public:
  static constexpr uint32_t kDefaultEditorKey = 112;  // F1

  // The owner is also the edited object. The prefix names the first undo snapshot, taken
  // here.
  explicit MinigameEditorBase(hom::HOMMinigameBase* minigame,
                              const std::string& autosavePrefix = "auto");
  ~MinigameEditorBase() override;

  // The base tick, then the swallow flag clears.
  void Tick(float dt) override;
  void OnKeyDown(const input::KeyRecord& key) override;
  void OnKeyHeld(const input::KeyRecord& key) override;
  void OnMouseMove(const Vec2& from, const Vec2& to) override;
  void OnButtonDown(const input::ButtonRecord& button, const Vec2& position) override;
  void OnButtonHeld(const input::ButtonRecord& button, const Vec2& position) override;
  void OnWheel(int step, const Vec2& position) override;

  // Derived overrides call these first.
  virtual void Activate();
  virtual void Deactivate();
  // The keyboard's key-up: clears the swallow flag unless the console is open or closed.
  virtual void OnKeyUp(const input::KeyRecord& key);

  // The options object's editor key (F1 without options).
  static uint32_t EditorKey();
  // Switches both listeners on or off.
  void SetListening(bool on);
  bool IsListening() const { return keys_.IsEnabled() || mouse_.IsEnabled(); }

  hom::HOMMinigameBase* owner = nullptr;
  bool swallowKeys = false;
  bool closed = false;

 private:
  class Keys : public input::KeyboardListener {
   public:
    explicit Keys(MinigameEditorBase* e) : editor_(e) {}
    void OnKeyDown(const input::KeyRecord& key) override { editor_->OnKeyDown(key); }
    void OnKeyUp(const input::KeyRecord& key) override { editor_->OnKeyUp(key); }
    void OnKeyHeld(const input::KeyRecord& key) override { editor_->OnKeyHeld(key); }

   private:
    MinigameEditorBase* editor_;
  };
  class Mouse : public input::MouseListener {
   public:
    explicit Mouse(MinigameEditorBase* e) : editor_(e) {}
    void OnButtonDown(const input::ButtonRecord& b, const Vec2& p) override {
      editor_->OnButtonDown(b, p);
    }
    void OnButtonUp(const input::ButtonRecord& b, const Vec2& p) override {
      editor_->OnButtonUp(b, p);
    }
    void OnButtonHeld(const input::ButtonRecord& b, const Vec2& p) override {
      editor_->OnButtonHeld(b, p);
    }
    void OnWheel(int step, const Vec2& p) override { editor_->OnWheel(step, p); }
    void OnMove(const Vec2& from, const Vec2& to) override { editor_->OnMouseMove(from, to); }

   private:
    MinigameEditorBase* editor_;
  };

  Keys keys_{this};
  Mouse mouse_{this};
};

}  // namespace editor
