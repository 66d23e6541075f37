/*
 * Connects the Flash player kit to the game. Init registers three static callbacks, takes a render
 * handler from the graphics singleton when there is one, makes a BASS sound handler, hands both to
 * the kit and creates a player. Shutdown releases both handlers and clears the kit's pointers to
 * them, and the destructor runs it. The sound handler keeps a table whose indices are the kit's
 * sound ids; play, stop and delete ignore ids that are out of range or whose entry is 0.
 */
#include "graphics/flash_driver.h"

#include "core/log.h"
#include "graphics/graphics.h"
#include "platform/bass/bass.h"

namespace gameswf {

// While open, it logs a load failure with the BASS error code and appends an empty slot. The
// returned id is that slot's index, so the first call returns 0. While closed it returns 0 and
// adds no slot.
int sound_handler_bass::create_sound(void*, int, int, format_type, int, bool) {
  if (!open) return 0;
  log_error("Unable to load sound\n");
  log_error("BASS Error Code %i\n", BASS_ErrorGetCode());
  sounds.push_back(0);
  return static_cast<int>(sounds.size()) - 1;
}

void sound_handler_bass::play_sound(int id, int) {
  if (id < 0 || id >= static_cast<int>(sounds.size()) || sounds[id] == 0) return;
  const HCHANNEL channel = BASS_SampleGetChannel(sounds[id], FALSE);
  if (channel) BASS_ChannelPlay(channel, TRUE);
}

void sound_handler_bass::stop_sound(int id) {
  if (id < 0 || id >= static_cast<int>(sounds.size()) || sounds[id] == 0) return;
  BASS_SampleStop(sounds[id]);
  // Clearing the slot makes later play, stop and delete calls on this id do nothing.
  sounds[id] = 0;
}

void sound_handler_bass::delete_sound(int id) {
  if (id < 0 || id >= static_cast<int>(sounds.size()) || sounds[id] == 0) return;
  BASS_SampleFree(sounds[id]);
}

std::unique_ptr<sound_handler> create_sound_handler_bass() {
  return std::make_unique<sound_handler_bass>();
}

}  // namespace gameswf

FlashDriver::~FlashDriver() {
  Shutdown();
}

void FlashDriver::Init() {
  gameswf::register_file_opener_callback(&FlashDriver::OpenFile);
  gameswf::register_fscommand_callback(&FlashDriver::OnCommand);
  gameswf::register_log_callback(&FlashDriver::OnLog);
  Graphics* graphics = Graphics::Instance();
  // Without a graphics singleton the kit is handed a null render handler, and opening and
  // antialiasing are skipped.
  renderHandler = graphics ? graphics->CreateFlashRenderHandler() : nullptr;
  soundHandler = gameswf::create_sound_handler_bass();
  gameswf::set_render_handler(renderHandler.get());
  gameswf::set_sound_handler(soundHandler.get());
  if (renderHandler) {
    renderHandler->open();
    renderHandler->set_antialiased(true);
  }
  player = new gameswf::player;
}

void FlashDriver::Shutdown() {
  soundHandler.reset();
  renderHandler.reset();
  gameswf::set_render_handler(nullptr);
  gameswf::set_sound_handler(nullptr);
  player = nullptr;
}

tu_file* FlashDriver::OpenFile(const char* path) {
  return new tu_file(path, "rb");
}

void FlashDriver::OnCommand(gameswf::character*, const char* command, const char* argument) {
  VLOG(MSG_COMMENT, "fs_callback: '");
  VLOG(MSG_COMMENT, "   Command  : " << command);
  VLOG(MSG_COMMENT, "   Argument : " << argument);
}

void FlashDriver::OnLog(bool error, const char* message) {
  if (!message) return;
  if (error) {
    VLOG(MSG_ERROR, message);
  } else {
    VLOG(MSG_COMMENT, message);
  }
}
