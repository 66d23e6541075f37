/*
 * Tests FlashDriver against the gameswf kit. Init gets its render handler from the Graphics
 * device, makes a sound handler, registers the driver's static file, command and log callbacks,
 * and creates one player. Shutdown unregisters the handlers and releases the player. The static
 * callbacks are checked on their own through captured debug output and a temporary directory. The
 * BASS sound handler is driven on a null device, with its sample table read and written directly.
 */
#include "graphics/flash_driver.h"

#include <gtest/gtest.h>

#include "fake_graphics.h"
#include "platform/bass/bass.h"
#include "support/temp_dir.h"
#include "support/wav_builder.h"

namespace {

using graphics_test::FakeGraphics;
using testing_support::DebugCapture;
using testing_support::TempDir;

TEST(FlashDriverTest, InitHandsTheKitEveryHandlerAndShutdownTakesThemBack) {
  FakeGraphics g;
  gameswf::render_handler* handler = gameswf::create_render_handler_d3d(nullptr);
  // The fake owns the handler until Init takes it. The raw pointer is kept only to check identity.
  g.renderHandler.reset(handler);
  {
    FlashDriver driver;
    driver.Init();
    // Init asks the device for a handler once and makes no other recorded call.
    EXPECT_EQ(std::vector<std::string>{"CreateFlashRenderHandler"}, g.calls);
    EXPECT_EQ(handler, driver.renderHandler.get());
    EXPECT_EQ(handler, gameswf::get_render_handler());
    EXPECT_EQ(driver.soundHandler.get(), gameswf::get_sound_handler());
    EXPECT_NE(nullptr, driver.soundHandler);
    EXPECT_EQ(&FlashDriver::OpenFile, gameswf::get_file_opener_callback());
    EXPECT_EQ(&FlashDriver::OnCommand, gameswf::get_fscommand_callback());
    EXPECT_EQ(&FlashDriver::OnLog, gameswf::get_log_callback());
    EXPECT_EQ(1, gameswf::player::live_count());
    // A ref count of one means the driver holds the player's only reference.
    EXPECT_EQ(1, driver.player->get_ref_count());

    driver.Shutdown();
    EXPECT_EQ(nullptr, gameswf::get_render_handler());
    EXPECT_EQ(nullptr, gameswf::get_sound_handler());
    EXPECT_EQ(nullptr, driver.soundHandler);
    EXPECT_EQ(nullptr, driver.renderHandler);
    EXPECT_EQ(0, gameswf::player::live_count());
  }  // a second shutdown from the destructor changes nothing
  EXPECT_EQ(0, gameswf::player::live_count());
}

TEST(FlashDriverTest, CallbacksLogAndOpenDiskFiles) {
  DebugCapture log;
  // Only the order is checked: header, then the command line, then the argument line.
  FlashDriver::OnCommand(nullptr, "quit", "now");
  FlashDriver::OnLog(true, "kit failed");
  FlashDriver::OnLog(false, "kit says");
  // A null message with the error flag is only required not to crash.
  FlashDriver::OnLog(true, nullptr);
  const std::string& t = log.text();
  size_t a = t.find("fs_callback: '");
  size_t b = t.find("   Command  : quit");
  size_t c = t.find("   Argument : now");
  ASSERT_NE(std::string::npos, a);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  // The error flag maps to MSG_ERROR and false maps to MSG_COMMENT, each after two spaces.
  EXPECT_NE(std::string::npos, t.find("kit failed  [MSG_ERROR]"));
  EXPECT_NE(std::string::npos, t.find("kit says  [MSG_COMMENT]"));

  TempDir dir;
  std::unique_ptr<tu_file> f(FlashDriver::OpenFile(dir.Write("movie.swf", "FWS").c_str()));
  ASSERT_FALSE(f->get_error());
  char buf[4] = {};
  // Asking for four bytes from a three-byte file returns three. The zeroed buffer supplies the
  // terminator that STREQ needs.
  EXPECT_EQ(3, f->read_bytes(buf, 4));
  EXPECT_STREQ("FWS", buf);
  // A missing file still yields an object with its error set, not null.
  std::unique_ptr<tu_file> missing(FlashDriver::OpenFile(dir.File("none.swf").c_str()));
  EXPECT_TRUE(missing->get_error());
}

TEST(FlashDriverTest, SoundHandlerMakesNoSamplesAndDrivesBassForHeldOnes) {
  DebugCapture log;
  // Routes the handler's failure messages into the captured output.
  gameswf::register_log_callback(&FlashDriver::OnLog);
  platform::bass::ResetForTests();
  // The null device lets BASS_Init succeed without sound hardware.
  platform::bass::UseNullDevice(true);
  ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
  std::unique_ptr<gameswf::sound_handler> h(gameswf::create_sound_handler_bass());
  auto* s = static_cast<gameswf::sound_handler_bass*>(h.get());
  BASS_SampleFree(12345);  // leaves BASS_ERROR_HANDLE as the last error
  // With no data each call appends a zero slot and returns its index, so 0 and then 1. Each
  // failure logs the last BASS error, which the check below reads.
  EXPECT_EQ(0, h->create_sound(nullptr, 0, 0, gameswf::sound_handler::FORMAT_RAW, 44100, true));
  EXPECT_EQ(1, h->create_sound(nullptr, 0, 0, gameswf::sound_handler::FORMAT_MP3, 22050, false));
  EXPECT_EQ((std::vector<uint32_t>{0, 0}), s->sounds);
  EXPECT_NE(std::string::npos, log.text().find("Unable to load sound"));
  EXPECT_NE(std::string::npos,
            log.text().find("BASS Error Code " + std::to_string(BASS_ERROR_HANDLE)));
  // Ids without a sample, or outside the table, do nothing.
  for (int id : {-1, 0, 1, 2}) {
    h->play_sound(id, 0);
    h->stop_sound(id);
    h->delete_sound(id);
  }
  EXPECT_FALSE(h->is_sound_playing(0));
  EXPECT_EQ(0, h->get_volume(0));

  // A sample handle in the table plays, stops (forgetting it) and is freed through BASS.
  const std::string wav = testing_support::MakeWav(44100, 44100);
  // TRUE loads from memory, and 10 caps the number of simultaneous playbacks.
  const HSAMPLE sample = BASS_SampleLoad(TRUE, wav.data(), 0, static_cast<DWORD>(wav.size()),
                                         10, 0);
  ASSERT_NE(0u, sample);
  // Putting the handle straight into slot 1 gives the handler a sample without create_sound.
  s->sounds[1] = sample;
  h->play_sound(1, 0);
  HCHANNEL channels[10] = {};
  ASSERT_EQ(1u, BASS_SampleGetChannels(sample, channels));
  EXPECT_EQ(BASS_ACTIVE_PLAYING, BASS_ChannelIsActive(channels[0]));
  h->stop_sound(1);
  EXPECT_EQ(BASS_ACTIVE_STOPPED, BASS_ChannelIsActive(channels[0]));
  EXPECT_EQ(0u, s->sounds[1]);
  // stop_sound zeroed the slot, so the handle goes back in before delete. The failing
  // BASS_SampleGetInfo then shows it was freed.
  s->sounds[1] = sample;
  h->delete_sound(1);
  BASS_SAMPLE info;
  EXPECT_FALSE(BASS_SampleGetInfo(sample, &info));

  s->open = false;
  // With open false, create_sound returns 0 without adding a slot, so the table stays at two.
  EXPECT_EQ(0, h->create_sound(nullptr, 0, 0, gameswf::sound_handler::FORMAT_RAW, 44100, true));
  EXPECT_EQ(2u, s->sounds.size());
  // Later tests start with BASS reset and no log callback registered.
  platform::bass::ResetForTests();
  gameswf::register_log_callback(nullptr);
}

}  // namespace
