// Developer aid: Ctrl+Alt+F rebuilds every font and Ctrl+Alt+I makes every image reload
// from its file, so a changed asset shows without a restart. Made only when the
// application's auto-reload switch is on; nothing watches files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "ui/keyboard_device.h"

class AutoReload : public input::KeyboardListener {
 public:
  using ReloadFunction = void (*)(int32_t user);
  static constexpr uint32_t kFontKey = 0x46;   // F
  static constexpr uint32_t kImageKey = 0x49;  // I

  struct ReloadData {
    uint32_t key = 0;
    ReloadFunction function = nullptr;
    int32_t user = 0;
  };

  // The one object, made on first use.
  static AutoReload& Instance();
  // Whether the object was made (the keys do nothing until it is).
  static bool Exists();
  // Deletes the object (program exit; tests start clean with it).
  static void Destroy();

  AutoReload();
  ~AutoReload() override;

  // The first binding of a key wins.
  void AddReload(uint32_t key, ReloadFunction function, int32_t user);
  void OnKeyDown(const input::KeyRecord& key) override;

  // Whether Ctrl and Alt are both down now; tests stand in for the system's key state.
  using ModifierQuery = bool (*)();
  static ModifierQuery SetModifierQuery(ModifierQuery query);

  static void ReloadFonts(int32_t user);
  static void ReloadImages(int32_t user);

 private:
  std::map<uint32_t, std::unique_ptr<ReloadData>> reloads_;
};
