/*
 * Keeps one registered instance of each kit callback and handler in file-scope pointers. The
 * setters replace them and the getters return them, and neither owns nor deletes anything. Players
 * only adjust a live count, and tu_file wraps a stdio stream. log_error formats text for the log
 * callback, and the Direct3D render handler stores its device and does nothing else.
 */
#include "platform/flash/gameswf.h"

#include <cstdarg>
#include <string>

// If path or mode is null, file_ stays null, which get_error reports.
tu_file::tu_file(const char* path, const char* mode) {
  if (path && mode) file_ = std::fopen(path, mode);
}

tu_file::~tu_file() {
  if (file_) std::fclose(file_);
}

int tu_file::read_bytes(void* dst, int count) {
  if (!file_ || !dst || count <= 0) return 0;
  return static_cast<int>(std::fread(dst, 1, static_cast<size_t>(count), file_));
}

// A file that never opened counts as being at its end.
bool tu_file::get_eof() const {
  return !file_ || std::feof(file_) != 0;
}

namespace gameswf {

namespace {

file_opener_callback g_opener = nullptr;
fscommand_callback g_fscommand = nullptr;
log_callback g_log = nullptr;
render_handler* g_render = nullptr;
sound_handler* g_sound = nullptr;
int g_players = 0;

class render_handler_d3d : public render_handler {
 public:
  explicit render_handler_d3d(IDirect3DDevice8* device) : device_(device) {}
  void open() override {}
  void set_antialiased(bool) override {}

 private:
  [[maybe_unused]] IDirect3DDevice8* device_;
};

}  // namespace

player::player() {
  ++g_players;
}
player::~player() {
  --g_players;
}
int player::live_count() {
  return g_players;
}

void register_file_opener_callback(file_opener_callback opener) {
  g_opener = opener;
}
void register_fscommand_callback(fscommand_callback handler) {
  g_fscommand = handler;
}
void register_log_callback(log_callback sink) {
  g_log = sink;
}
void set_render_handler(render_handler* handler) {
  g_render = handler;
}
void set_sound_handler(sound_handler* handler) {
  g_sound = handler;
}

file_opener_callback get_file_opener_callback() {
  return g_opener;
}
fscommand_callback get_fscommand_callback() {
  return g_fscommand;
}
log_callback get_log_callback() {
  return g_log;
}
render_handler* get_render_handler() {
  return g_render;
}
sound_handler* get_sound_handler() {
  return g_sound;
}

void log_error(const char* format, ...) {
  if (!g_log || !format) return;
  // Longer messages are cut to 1023 characters, and vsnprintf always terminates the buffer.
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  g_log(true, buffer);
}

// The handler comes from new and is not registered; the caller passes it to set_render_handler
// itself.
render_handler* create_render_handler_d3d(IDirect3DDevice8* device) {
  return new render_handler_d3d(device);
}

}  // namespace gameswf
