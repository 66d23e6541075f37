// The Flash player kit's interfaces that the engine's bridge hands handlers to. The kit is
// never started here: the player plays nothing and the Direct3D render handler draws
// nothing. What does work is what the bridge relies on: handler registration, the
// callbacks, counted player references and the kit's file object.
#pragma once

#include <cstdint>
#include <cstdio>

struct IDirect3DDevice8;

// The kit's file object: a disk file opened with an fopen mode.
class tu_file {
 public:
  tu_file(const char* path, const char* mode);
  ~tu_file();
  tu_file(const tu_file&) = delete;
  tu_file& operator=(const tu_file&) = delete;

  // True when the file did not open.
  bool get_error() const { return file_ == nullptr; }
  // Bytes read, 0 at the end or on error.
  int read_bytes(void* dst, int count);
  bool get_eof() const;

 private:
  std::FILE* file_ = nullptr;
};

namespace gameswf {

class character;

// Base of counted kit objects: created with a count of 0; drop_ref deletes at 0.
class ref_counted {
 public:
  ref_counted() = default;
  virtual ~ref_counted() = default;
  ref_counted(const ref_counted&) = delete;
  ref_counted& operator=(const ref_counted&) = delete;
  void add_ref() const { ++ref_count_; }
  void drop_ref() const {
    if (--ref_count_ == 0) delete this;
  }
  int get_ref_count() const { return ref_count_; }

 private:
  mutable int ref_count_ = 0;
};

// A counted reference.
template <class T>
class smart_ptr {
 public:
  smart_ptr() = default;
  smart_ptr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor): the kit's usage
    if (p_) p_->add_ref();
  }
  smart_ptr(const smart_ptr& o) : smart_ptr(o.p_) {}
  ~smart_ptr() {
    if (p_) p_->drop_ref();
  }
  smart_ptr& operator=(const smart_ptr& o) {
    if (o.p_) o.p_->add_ref();
    if (p_) p_->drop_ref();
    p_ = o.p_;
    return *this;
  }
  smart_ptr& operator=(T* p) { return *this = smart_ptr(p); }
  T* get_ptr() const { return p_; }
  T* operator->() const { return p_; }
  bool operator==(const T* p) const { return p_ == p; }

 private:
  T* p_ = nullptr;
};

// The player object; it holds no movie.
class player : public ref_counted {
 public:
  player();
  ~player() override;
  // Number of players alive (tests check the counted reference).
  static int live_count();
};

// The kit's sound-handler interface.
struct sound_handler {
  enum format_type {
    FORMAT_RAW = 0,
    FORMAT_ADPCM = 1,
    FORMAT_MP3 = 2,
    FORMAT_UNCOMPRESSED = 3,
    FORMAT_NELLYMOSER = 6,
    FORMAT_NATIVE16 = 7,
  };
  virtual ~sound_handler() = default;
  // Returns a sound id the other operations take.
  virtual int create_sound(void* data, int data_bytes, int sample_count, format_type format,
                           int sample_rate, bool stereo) = 0;
  virtual void append_sound(int sound_handle, void* data, int data_bytes) = 0;
  virtual void play_sound(int sound_handle, int loop_count) = 0;
  virtual void stop_sound(int sound_handle) = 0;
  virtual void delete_sound(int sound_handle) = 0;
  virtual void stop_all_sounds() = 0;
  virtual void set_volume(int sound_handle, int volume) = 0;
  virtual bool is_sound_playing(int sound_handle) = 0;
  virtual int get_volume(int sound_handle) = 0;
  virtual int get_position(int sound_handle) = 0;
};

// The kit's render-handler interface, reduced to what the bridge calls.
struct render_handler {
  virtual ~render_handler() = default;
  virtual void open() = 0;
  virtual void set_antialiased(bool enable) = 0;
};

using file_opener_callback = tu_file* (*)(const char* url);
using fscommand_callback = void (*)(character* movie, const char* command, const char* arg);
using log_callback = void (*)(bool error, const char* message);

void register_file_opener_callback(file_opener_callback opener);
void register_fscommand_callback(fscommand_callback handler);
void register_log_callback(log_callback sink);
void set_render_handler(render_handler* handler);
void set_sound_handler(sound_handler* handler);

// What is registered now (none when nothing is).
file_opener_callback get_file_opener_callback();
fscommand_callback get_fscommand_callback();
log_callback get_log_callback();
render_handler* get_render_handler();
sound_handler* get_sound_handler();

// The kit's error log: printf-style text handed to the log callback with the error flag.
void log_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The kit's Direct3D 8 render handler: it keeps the device and draws nothing.
render_handler* create_render_handler_d3d(IDirect3DDevice8* device);

}  // namespace gameswf
