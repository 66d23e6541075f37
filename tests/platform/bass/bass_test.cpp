// The mixer through the null device: every sound here is made by the test, played, and
// measured on the pulled output.
#include "platform/bass/bass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low n bytes of v, least significant first, as the RIFF layout needs; every call here
// passes 2 or 4.
void PutLE(Bytes* b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A WAV of frames frames, every sample at level (-1..1), in the given encoding.
Bytes MakeWav(uint32_t rate, uint16_t channels, uint16_t bits, bool isFloat, size_t frames,
              float level) {
  Bytes data;
  for (size_t i = 0; i < frames * channels; ++i) {
    if (isFloat) {
      uint32_t v;
      // Float samples are written as their raw 32-bit pattern, copied with memcpy rather than read
      // through a cast pointer.
      std::memcpy(&v, &level, 4);
      PutLE(&data, v, 4);
    } else if (bits == 8) {
      // 8-bit PCM is unsigned with 128 as silence, so level 0.5 gives 128 + lround(63.5) = 192.
      data.push_back(static_cast<uint8_t>(128 + std::lround(level * 127)));
    } else {
      // 16-bit PCM is signed; going through int16_t and then uint16_t keeps the two's-complement
      // bits for negative levels. Level 0.5 gives lround(16383.5) = 16384.
      PutLE(&data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(level * 32767))), 2);
    }
  }
  Bytes wav = {'R', 'I', 'F', 'F'};
  // The RIFF size counts everything after this field: 36 more header bytes plus the data. For 4410
  // mono 16-bit frames that is 36 + 8820.
  PutLE(&wav, static_cast<uint32_t>(36 + data.size()), 4);
  for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
  // 16 is the length of the plain PCM fmt chunk. The header puts this field at byte 16, channels
  // at 22, bits at 34 and the data size at 40, which the damaged-file test relies on.
  PutLE(&wav, 16, 4);
  // Format tag 3 marks IEEE float samples and 1 marks integer PCM.
  PutLE(&wav, isFloat ? 3 : 1, 2);
  PutLE(&wav, channels, 2);
  PutLE(&wav, rate, 4);
  // Byte rate, e.g. 22050 × 2 × 16 / 8 = 88200; the next field is the bytes per frame.
  PutLE(&wav, rate * channels * bits / 8, 4);
  PutLE(&wav, channels * bits / 8, 2);
  PutLE(&wav, bits, 2);
  for (char c : std::string("data")) wav.push_back(static_cast<uint8_t>(c));
  PutLE(&wav, static_cast<uint32_t>(data.size()), 4);
  wav.insert(wav.end(), data.begin(), data.end());
  return wav;
}

// A four-channel module: one looping square-wave sample held on channel 1; speed 1 and a
// pattern break after eight rows, so one pass of the song lasts 160 ms.
Bytes MakeMod() {
  // The 20-byte song title stays zero.
  Bytes mod(20, 0);
  const uint16_t sampleWords = 32;
  // There are 31 sample headers of 30 bytes each, and only the first is filled.
  for (int s = 0; s < 31; ++s) {
    Bytes header(30, 0);
    if (s == 0) {
      // Bytes 22 and 23 hold the sample length in 16-bit words, high byte first, so 32 words are
      // the 64 bytes appended at the end.
      header[22] = 0;
      header[23] = sampleWords;
      header[25] = 64;           // volume
      header[29] = sampleWords;  // loop over the whole sample
    }
    mod.insert(mod.end(), header.begin(), header.end());
  }
  mod.push_back(1);    // song length
  mod.push_back(127);  // restart
  // All 128 order entries are zero, so the one-entry song plays pattern 0.
  Bytes orders(128, 0);
  mod.insert(mod.end(), orders.begin(), orders.end());
  for (char c : std::string("M.K.")) mod.push_back(static_cast<uint8_t>(c));
  // A single pattern: 64 rows of 4 channels, with 4 bytes per cell.
  Bytes pattern(64 * 4 * 4, 0);
  auto cell = [&](int row, int channel) { return &pattern[(row * 4 + channel) * 4]; };
  uint8_t* note = cell(0, 0);
  note[0] = 0x01;  // sample 1, period 428
  note[1] = 0xAC;
  note[2] = 0x10;
  uint8_t* speed = cell(0, 1);
  speed[2] = 0x0F;  // speed 1
  speed[3] = 0x01;
  uint8_t* jump = cell(7, 1);
  jump[2] = 0x0D;  // pattern break
  mod.insert(mod.end(), pattern.begin(), pattern.end());
  // The sample data switches between two byte values every 8 bytes, giving the square wave. Its
  // length must equal sampleWords × 2 to match the header.
  for (int i = 0; i < sampleWords * 2; ++i) mod.push_back(i % 16 < 8 ? 0x60 : 0xA0);
  return mod;
}

// Peak level of the next frames of output.
float Peak(size_t frames) {
  // Output is interleaved stereo, so frames needs two floats each.
  std::vector<float> out(2 * frames);
  // Pulling frames through the null device also advances every playing channel. The tests call
  // Peak only to move time forward when they ignore its result.
  platform::bass::RenderNull(out.data(), frames);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  return peak;
}

class BassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The null device is chosen before BASS_Init so that output is produced only by RenderNull.
    platform::bass::UseNullDevice(true);
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
  }
  // ResetForTests returns the library to its uninitialised state. BassLifeTest depends on that to
  // see BASS_ERROR_INIT.
  void TearDown() override { platform::bass::ResetForTests(); }

  // The first argument TRUE reads from memory at offset 0. The default max of 10 is the per-sample
  // playback cap tested below.
  HSAMPLE Load(const Bytes& b, DWORD max = 10, DWORD flags = 0) {
    return BASS_SampleLoad(TRUE, b.data(), 0, static_cast<DWORD>(b.size()), max, flags);
  }
  // Returns 0 on any failure, so callers can check against 0. FALSE reuses an unplayed channel of
  // the sample before making a new one.
  HCHANNEL Play(HSAMPLE s, float volume = 1.0f) {
    const HCHANNEL c = BASS_SampleGetChannel(s, FALSE);
    if (c == 0) return 0;
    BASS_ChannelSetAttribute(c, BASS_ATTRIB_VOL, volume);
    return BASS_ChannelPlay(c, TRUE) ? c : 0;
  }
};

// Level 0.5 at volume 0.5 must peak near 0.25 in every encoding. The length check expects 2 bytes
// per sample per channel whatever the source depth, e.g. 4410 × 2 × 2 = 17640 for stereo float.
TEST_F(BassTest, EncodingsPlayAtTheirLevelAndVolume) {
  struct Case {
    uint16_t channels, bits;
    bool isFloat;
  };
  for (const Case& k :
       {Case{1, 8, false}, Case{1, 16, false}, Case{2, 16, false}, Case{2, 32, true}}) {
    SCOPED_TRACE(std::to_string(k.channels) + "ch " + std::to_string(k.bits) + " bits");
    const HSAMPLE s = Load(MakeWav(22050, k.channels, k.bits, k.isFloat, 4410, 0.5f));
    ASSERT_NE(s, 0u);
    BASS_SAMPLE info;
    ASSERT_TRUE(BASS_SampleGetInfo(s, &info));
    EXPECT_EQ(info.freq, 22050u);
    EXPECT_EQ(info.length, 4410u * k.channels * 2);
    EXPECT_EQ(info.max, 10u);
    ASSERT_NE(Play(s, 0.5f), 0u);
    EXPECT_NEAR(Peak(1000), 0.25f, 0.01f);
    ASSERT_TRUE(BASS_SampleFree(s));
  }
}

TEST_F(BassTest, NaturalEndReadsStoppedAndFrequencySetsTheLength) {
  // 2205 frames at 22,050 Hz last 4410 output frames; at 44,100 Hz half of that.
  const HSAMPLE s = Load(MakeWav(22050, 1, 16, false, 2205, 0.5f));
  const HCHANNEL slow = Play(s);
  const HCHANNEL fast = Play(s);
  ASSERT_TRUE(BASS_ChannelSetAttribute(fast, BASS_ATTRIB_FREQ, 44100));
  BASS_CHANNELINFO info;
  ASSERT_TRUE(BASS_ChannelGetInfo(fast, &info));
  // Channel info keeps reporting the sample's own rate of 22050 after the frequency attribute
  // changes.
  EXPECT_EQ(info.freq, 22050u);
  EXPECT_EQ(info.sample, s);
  // After 2100 frames the fast channel, which needs 2205, still plays. After 2300 it has stopped,
  // while the slow one needs 4410. By 4500 the slow one has stopped too.
  Peak(2100);
  EXPECT_EQ(BASS_ChannelIsActive(fast), BASS_ACTIVE_PLAYING);
  Peak(200);
  EXPECT_EQ(BASS_ChannelIsActive(fast), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ChannelIsActive(slow), BASS_ACTIVE_PLAYING);
  Peak(2200);
  EXPECT_EQ(BASS_ChannelIsActive(slow), BASS_ACTIVE_STOPPED);
  // Exact silence and a live count of zero show that finished channels are dropped from the mix.
  EXPECT_EQ(Peak(100), 0.0f);
  EXPECT_EQ(platform::bass::LiveChannelCount(), 0u);
  // Out-of-range frequencies are clamped to the device's limits.
  BASS_INFO device;
  ASSERT_TRUE(BASS_GetInfo(&device));
  const HCHANNEL c = Play(s);
  float freq = 0;
  // 1e9 is above any device rate, so the value read back is the device's maxrate.
  ASSERT_TRUE(BASS_ChannelSetAttribute(c, BASS_ATTRIB_FREQ, 1e9f));
  ASSERT_TRUE(BASS_ChannelGetAttribute(c, BASS_ATTRIB_FREQ, &freq));
  EXPECT_EQ(freq, static_cast<float>(device.maxrate));
}

TEST_F(BassTest, TenPlaybacksAtMostAndAFreedSlotIsReused) {
  const HSAMPLE s = Load(MakeWav(44100, 1, 16, false, 44100, 0.01f));
  std::vector<HCHANNEL> channels;
  for (int i = 0; i < 10; ++i) channels.push_back(Play(s));
  for (HCHANNEL c : channels) EXPECT_NE(c, 0u);
  // An eleventh channel is refused with NOCHAN because all ten are playing.
  EXPECT_EQ(BASS_SampleGetChannel(s, FALSE), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOCHAN);
  // With a null list, GetChannels still returns how many channels the sample has.
  EXPECT_EQ(BASS_SampleGetChannels(s, nullptr), 10u);
  EXPECT_NEAR(Peak(100), 0.1f, 0.005f);
  ASSERT_TRUE(BASS_ChannelStop(channels[3]));
  EXPECT_EQ(BASS_ChannelIsActive(channels[3]), BASS_ACTIVE_STOPPED);
  const HCHANNEL again = BASS_SampleGetChannel(s, FALSE);
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, channels[3]);  // handles are never reused
  // An unplayed channel is handed out again rather than refused.
  EXPECT_EQ(BASS_SampleGetChannel(s, FALSE), again);
  // With TRUE only a brand-new channel is accepted. `again` holds the freed slot, so the cap of
  // ten is reached again.
  EXPECT_EQ(BASS_SampleGetChannel(s, TRUE), 0u);
}

TEST_F(BassTest, OverPosReplacesTheOldestPlayback) {
  // max is 2 with BASS_SAMPLE_OVER_POS, so the third request takes over a playing channel instead
  // of failing.
  const HSAMPLE s = Load(MakeWav(44100, 1, 16, false, 44100, 0.1f), 2, BASS_SAMPLE_OVER_POS);
  const HCHANNEL first = Play(s);
  const HCHANNEL second = Play(s);
  const HCHANNEL third = Play(s);
  EXPECT_NE(third, 0u);
  EXPECT_EQ(BASS_ChannelIsActive(first), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ChannelIsActive(second), BASS_ACTIVE_PLAYING);
}

TEST_F(BassTest, LoopKeepsPlayingUntilTheFlagIsCleared) {
  // A 1000-frame looping sample must still play after 10000 frames, and at full level.
  const HSAMPLE s = Load(MakeWav(44100, 1, 16, false, 1000, 0.5f), 10, BASS_SAMPLE_LOOP);
  const HCHANNEL c = Play(s);
  Peak(10000);
  EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_PLAYING);
  EXPECT_NEAR(Peak(100), 0.5f, 0.01f);
  // BASS_ChannelFlags(c, 0, LOOP) clears only the LOOP bit and returns the new flags. The next
  // 1100 frames exceed the whole 1000-frame sample, so playback reaches the end.
  EXPECT_EQ(BASS_ChannelFlags(c, 0, BASS_SAMPLE_LOOP) & BASS_SAMPLE_LOOP, 0u);
  Peak(1100);
  EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_STOPPED);
  // A sample loaded without the flag loops once it is set on the channel.
  const HSAMPLE once = Load(MakeWav(44100, 1, 16, false, 1000, 0.5f));
  const HCHANNEL d = Play(once);
  // Setting LOOP on the channel alone is enough: 5000 frames would have ended the 1000-frame
  // sample otherwise.
  EXPECT_NE(BASS_ChannelFlags(d, BASS_SAMPLE_LOOP, BASS_SAMPLE_LOOP) & BASS_SAMPLE_LOOP, 0u);
  Peak(5000);
  EXPECT_EQ(BASS_ChannelIsActive(d), BASS_ACTIVE_PLAYING);
}

TEST_F(BassTest, PauseHoldsEveryChannelAndResumeContinues) {
  const HSAMPLE s = Load(MakeWav(44100, 1, 16, false, 1000, 0.5f));
  const HCHANNEL c = Play(s);
  // Pausing after 600 of the 1000 frames leaves 400 to play.
  Peak(600);
  ASSERT_TRUE(BASS_Pause());
  EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_PAUSED);
  // While paused, 5000 frames of output are silent and no position is used up.
  EXPECT_EQ(Peak(5000), 0.0f);
  ASSERT_TRUE(BASS_Start());
  EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_PLAYING);
  EXPECT_NEAR(Peak(350), 0.5f, 0.01f);  // 400 frames were left
  // 350 + 100 frames pass the remaining 400, so the channel ends.
  Peak(100);
  EXPECT_EQ(BASS_ChannelIsActive(c), BASS_ACTIVE_STOPPED);
}

class BassStreamTest : public BassTest {
 protected:
  void SetUp() override {
    BassTest::SetUp();
    // The process id in the file name keeps concurrent test processes from writing the same
    // temporary file.
    path_ = (std::filesystem::temp_directory_path() /
             ("bass_test_" + std::to_string(::getpid()) + ".wav"))
                .string();
    const Bytes wav = MakeWav(44100, 2, 16, false, 2000, 0.5f);
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  }
  void TearDown() override {
    // The file is removed before the base TearDown resets the library.
    std::filesystem::remove(path_);
    BassTest::TearDown();
  }
  std::string path_;
};

TEST_F(BassStreamTest, StreamsFromDiskEndOrLoop) {
  const HSTREAM once = BASS_StreamCreateFile(FALSE, path_.c_str(), 0, 0, BASS_MUSIC_RAMPS);
  const HSTREAM loop =
      BASS_StreamCreateFile(FALSE, path_.c_str(), 0, 0, BASS_MUSIC_RAMPS | BASS_SAMPLE_LOOP);
  ASSERT_NE(once, 0u);
  ASSERT_NE(loop, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(once, FALSE));
  ASSERT_TRUE(BASS_ChannelPlay(loop, FALSE));
  // Both streams play the same half-level file, so their sum peaks near 1.0.
  EXPECT_NEAR(Peak(1000), 1.0f, 0.01f);
  // After 2100 frames in total, the 2000-frame file has ended for `once`. `loop` goes on alone at
  // 0.5.
  Peak(1100);
  EXPECT_EQ(BASS_ChannelIsActive(once), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ChannelIsActive(loop), BASS_ACTIVE_PLAYING);
  EXPECT_NEAR(Peak(8000), 0.5f, 0.01f);
  // An ended stream keeps its handle until freed, and plays again from the start.
  ASSERT_TRUE(BASS_ChannelPlay(once, TRUE));
  EXPECT_EQ(BASS_ChannelIsActive(once), BASS_ACTIVE_PLAYING);
  EXPECT_TRUE(BASS_StreamFree(once));
  // The second free fails because the handle no longer exists.
  EXPECT_FALSE(BASS_StreamFree(once));
  EXPECT_EQ(BASS_StreamCreateFile(FALSE, (path_ + ".missing").c_str(), 0, 0, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
}

// A quarter second of a 440 Hz tone at half level, encoded with Vorbis at 22,050 Hz.
TEST_F(BassTest, OggStreamsDecodeFromDiskAndFromMemory) {
  // VANTOR_TEST_DATA is a build-time definition naming the test data directory.
  std::string path = VANTOR_TEST_DATA;
  path += "/audio/tone.ogg";
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  const HSTREAM disk = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
  // For a memory stream the third argument is the offset and the fourth the byte length.
  const HSTREAM memory = BASS_StreamCreateFile(TRUE, bytes.data(), 0, bytes.size(), 0);
  for (HSTREAM s : {disk, memory}) {
    ASSERT_NE(s, 0u);
    BASS_CHANNELINFO info;
    ASSERT_TRUE(BASS_ChannelGetInfo(s, &info));
    EXPECT_EQ(info.freq, 22050u);
    EXPECT_EQ(info.chans, 1u);
    ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
  }
  // Both play the tone together; a quarter second at 22,050 Hz ends within 0.3 s of output.
  const float peak = Peak(4410);
  EXPECT_GT(peak, 0.7f);
  EXPECT_LT(peak, 1.1f);
  // This brings the total to 17640 frames, 0.4 s, which is past the quarter-second tone.
  Peak(44100 * 3 / 10);
  EXPECT_EQ(BASS_ChannelIsActive(disk), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ChannelIsActive(memory), BASS_ACTIVE_STOPPED);
}

TEST_F(BassTest, ModulesEndOrLoopByTheFlag) {
  const Bytes mod = MakeMod();
  const auto size = static_cast<DWORD>(mod.size());
  const HMUSIC once =
      BASS_MusicLoad(TRUE, mod.data(), 0, size, BASS_MUSIC_PRESCAN | BASS_MUSIC_RAMPS, 0);
  const HMUSIC loop = BASS_MusicLoad(TRUE, mod.data(), 0, size,
                                     BASS_MUSIC_PRESCAN | BASS_MUSIC_RAMPS | BASS_MUSIC_LOOP, 0);
  ASSERT_NE(once, 0u);
  ASSERT_NE(loop, 0u);
  ASSERT_TRUE(BASS_ChannelPlay(once, TRUE));
  ASSERT_TRUE(BASS_ChannelPlay(loop, TRUE));
  // Both copies play the first row's note at once, so early output is above silence.
  EXPECT_GT(Peak(2000), 0.01f);
  Peak(44100);  // a second: far past the 160 ms song
  EXPECT_EQ(BASS_ChannelIsActive(once), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(BASS_ChannelIsActive(loop), BASS_ACTIVE_PLAYING);
  // With the looping copy silenced and `once` ended, the output must be exactly zero.
  ASSERT_TRUE(BASS_ChannelSetAttribute(loop, BASS_ATTRIB_VOL, 0.0f));
  EXPECT_EQ(Peak(1000), 0.0f);
  EXPECT_TRUE(BASS_MusicFree(once));
  EXPECT_TRUE(BASS_MusicFree(loop));
  // Freeing both modules leaves no channel in the mixer.
  EXPECT_EQ(platform::bass::LiveChannelCount(), 0u);
}

TEST_F(BassTest, ZeroAndStaleHandlesAreHarmless) {
  const HSAMPLE s = Load(MakeWav(44100, 1, 16, false, 100, 0.5f));
  const HCHANNEL finished = Play(s);
  // 500 frames pass the 100-frame sample, so `finished` names an ended channel.
  Peak(500);
  const HSTREAM stream =
      BASS_StreamCreateFile(TRUE, MakeWav(44100, 1, 16, false, 100, 0.5f).data(), 0, 244, 0);
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(BASS_StreamFree(stream));
  ASSERT_TRUE(BASS_SampleFree(s));
  // The handles are zero, an ended channel, a freed stream, a freed sample and a value never
  // handed out. Every call must fail quietly.
  for (DWORD h : {DWORD{0}, finished, stream, s, DWORD{0xDEADBEEF}}) {
    SCOPED_TRACE(h);
    float v = 0;
    BASS_SAMPLE si;
    BASS_CHANNELINFO ci;
    EXPECT_FALSE(BASS_ChannelPlay(h, TRUE));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(BASS_ChannelStop(h));
    // IsActive has no error result, so an unknown handle reads as stopped.
    EXPECT_EQ(BASS_ChannelIsActive(h), BASS_ACTIVE_STOPPED);
    EXPECT_FALSE(BASS_ChannelSetAttribute(h, BASS_ATTRIB_VOL, 1.0f));
    EXPECT_FALSE(BASS_ChannelGetAttribute(h, BASS_ATTRIB_VOL, &v));
    // Calls that return a DWORD report failure as all bits set.
    EXPECT_EQ(BASS_ChannelFlags(h, BASS_SAMPLE_LOOP, BASS_SAMPLE_LOOP), static_cast<DWORD>(-1));
    EXPECT_FALSE(BASS_ChannelGetInfo(h, &ci));
    EXPECT_EQ(BASS_SampleGetChannel(h, FALSE), 0u);
    EXPECT_FALSE(BASS_SampleGetInfo(h, &si));
    EXPECT_EQ(BASS_SampleGetChannels(h, nullptr), static_cast<DWORD>(-1));
    EXPECT_FALSE(BASS_SampleFree(h));
    EXPECT_FALSE(BASS_StreamFree(h));
    EXPECT_FALSE(BASS_MusicFree(h));
  }
}

TEST_F(BassTest, DamagedFilesAreRefusedWithALine) {
  std::vector<std::string> lines;
  // The previous sink is kept so that it can be restored at the end.
  auto previous = platform::SetDebugOutputSink([&](const char* t) { lines.push_back(t); });
  Bytes good = MakeWav(44100, 1, 16, false, 100, 0.5f);
  Bytes longChunk = good;
  // Byte 40 is the low byte of the data size, so the file claims 255 data bytes while only 200 are
  // present.
  longChunk[40] = 0xFF;  // data size past the end
  Bytes deep = MakeWav(44100, 1, 16, false, 100, 0.5f);
  deep[34] = 24;  // 24-bit
  Bytes many = MakeWav(44100, 1, 16, false, 100, 0.5f);
  many[22] = 3;  // three channels
  // Cutting at 36 bytes keeps the fmt chunk but drops the data chunk.
  Bytes noData(good.begin(), good.begin() + 36);
  Bytes shortFormat = good;
  // A fmt chunk length of 8 is shorter than the fields the reader needs.
  shortFormat[16] = 8;
  Bytes ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
  // 4096 zero bytes match no supported format.
  Bytes mp3(4096, 0);
  for (const Bytes& b : {longChunk, deep, many, noData, shortFormat, ogg, mp3}) {
    lines.clear();
    EXPECT_EQ(Load(b), 0u);
    EXPECT_NE(BASS_ErrorGetCode(), BASS_OK);
    EXPECT_EQ(BASS_StreamCreateFile(TRUE, b.data(), 0, b.size(), 0), 0u);
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 tests whether the line starts with the prefix.
    EXPECT_EQ(lines[0].rfind("Unable to read ", 0), 0u) << lines[0];
  }
  EXPECT_EQ(BASS_MusicLoad(TRUE, mp3.data(), 0, 4096, 0, 0), 0u);
  platform::SetDebugOutputSink(previous);
}

// No fixture here: the library starts uninitialised because each BassTest TearDown resets it.
TEST(BassLifeTest, NothingWorksBeforeInitAndInitIsOnce) {
  platform::bass::UseNullDevice(true);
  const Bytes wav = MakeWav(44100, 1, 16, false, 100, 0.5f);
  EXPECT_EQ(BASS_SampleLoad(TRUE, wav.data(), 0, static_cast<DWORD>(wav.size()), 10, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  EXPECT_FALSE(BASS_Start());
  EXPECT_FALSE(BASS_Pause());
  EXPECT_FALSE(BASS_Free());
  // Device 7 is refused, while device 1 is accepted on the next line.
  EXPECT_FALSE(BASS_Init(7, 44100, 0, nullptr, nullptr));
  ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, nullptr));
  EXPECT_FALSE(BASS_Init(1, 44100, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
  const HSAMPLE s = BASS_SampleLoad(TRUE, wav.data(), 0, static_cast<DWORD>(wav.size()), 10, 0);
  EXPECT_NE(s, 0u);
  EXPECT_TRUE(BASS_Free());
  // After BASS_Free, handles made before it are no longer valid.
  EXPECT_FALSE(BASS_SampleGetInfo(s, nullptr));
  // The reset is done here by hand because this test has no TearDown.
  platform::bass::ResetForTests();
}

}  // namespace
