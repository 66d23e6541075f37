// The bridge to the Flash player kit: it hands the kit a file opener, a command handler, a
// log sink, the device's render handler and a BASS sound handler, and holds one player.
// Nothing starts it while the user interface's Flash switch stays off, and no movie is
// ever loaded into the player.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/flash/gameswf.h"

namespace gameswf {

// The sound handler over BASS. It never makes a sample from a movie's data, so a movie's
// sounds stay silent; ids index a table of sample handles where 0 means none.
class sound_handler_bass : public sound_handler {
 public:
  sound_handler_bass() = default;
  int create_sound(void* data, int data_bytes, int sample_count, format_type format,
                   int sample_rate, bool stereo) override;
  void append_sound(int, void*, int) override {}
  void play_sound(int sound_handle, int loop_count) override;
  void stop_sound(int sound_handle) override;
  void delete_sound(int sound_handle) override;
  void stop_all_sounds() override {}
  void set_volume(int, int) override {}
  bool is_sound_playing(int) override { return false; }
  int get_volume(int) override { return 0; }
  int get_position(int) override { return 0; }

  bool open = true;
  std::vector<uint32_t> sounds;
};

std::unique_ptr<sound_handler> create_sound_handler_bass();

}  // namespace gameswf

class FlashDriver {
 public:
  FlashDriver() = default;
  ~FlashDriver();
  FlashDriver(const FlashDriver&) = delete;
  FlashDriver& operator=(const FlashDriver&) = delete;

  void Init();
  void Shutdown();

  // The kit's callbacks.
  static tu_file* OpenFile(const char* path);
  static void OnCommand(gameswf::character* movie, const char* command, const char* argument);
  static void OnLog(bool error, const char* message);

  // The kit only refers to these.
  std::unique_ptr<gameswf::sound_handler> soundHandler;
  std::unique_ptr<gameswf::render_handler> renderHandler;
  gameswf::smart_ptr<gameswf::player> player;
};
