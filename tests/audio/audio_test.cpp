// The audio object over the null output device, and the sound bank. The sounds are WAV
// files written by the tests into a temporary working folder.
#include "support/loading_progress.h"
#include "audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "audio/audio_set.h"
#include "audio/bass_audio.h"
#include "core/file_system.h"
#include "core/random_gen.h"
#include "platform/bass/bass.h"
#include "support/archive_builder.h"
#include "support/global_reset.h"
#include "support/temp_dir.h"
#include "support/wav_builder.h"
#include "ui/ui_sprite.h"
#include "ui/sound_output.h"
#include "ui/ui_text_block.h"

namespace {

using audio::Audio;
using audio::AudioSet;
using audio::BassAudio;
using testing_support::MakeWav;
using testing_support::TempDir;

// A four-channel module with one empty pattern and no sample data.
std::string MakeMod() {
  // Layout of the module: a 20-byte title, 31 sample headers of 22 + 8 bytes, a song length of 1,
  // one more byte, a 128-entry order list, the "M.K." tag, and one pattern of 64 rows by 4
  // channels by 4 bytes. The test using it checks the tracker path only when the module loads.
  std::string m(20, 'x');
  for (int i = 0; i < 31; ++i) m += std::string(22, 0) + std::string(8, 0);
  m += static_cast<char>(1);
  m += static_cast<char>(127);
  m += std::string(128, 0);
  m += "M.K.";
  m += std::string(64 * 4 * 4, 0);
  return m;
}

// -1 remains when BASS cannot read the attribute, and no expected value equals it.
float Attribute(uint32_t channel, DWORD attrib) {
  float v = -1.0f;
  BASS_ChannelGetAttribute(channel, attrib, &v);
  return v;
}

class AudioTest : public ::testing::Test {
 protected:
  // Each test gets a fresh audio object and null device, plus two WAV files at 44100 Hz.
  void SetUp() override {
    Audio::ResetInstance();
    platform::bass::ResetForTests();
    platform::bass::UseNullDevice(true);
    std::filesystem::create_directories(dir_.path() + "/sounds");
    std::filesystem::create_directories(dir_.path() + "/music");
    dir_.Write("sounds/a.wav", MakeWav(44100, 44100));
    dir_.Write("sounds/b.wav", MakeWav(44100, 44100));
  }
  void TearDown() override {
    Audio::ResetInstance();
    platform::bass::ResetForTests();
    vfs::FileSystem::Instance().UnmountAll();
  }

  // An empty bank name starts the object without a sound bank.
  BassAudio& Started(const std::string& bank = "", bool preload = false) {
    auto& a = static_cast<BassAudio&>(Audio::Instance());
    a.Init(bank, preload);
    return a;
  }

  TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
};

// The expected figures fit BASS volume = sfx / 100 x volume x 0.6, with a sound played only above
// 5 %. So 6 x 1 gives 0.06 x 0.6 = 0.036 and 70 x 0.5 gives 0.21, while 5 x 1 and 10 x 0.5, both
// exactly 5 %, are refused.
TEST_F(AudioTest, SampleVolumeFloorAndScaling) {
  BassAudio& a = Started();
  const uint32_t id = a.GetSample("sounds/a.wav", false);
  ASSERT_NE(id, 0u);
  struct Case {
    int sfx;
    float volume;
    bool plays;
    float bassVolume;
  };
  for (const Case& c :
       {Case{5, 1.0f, false, 0}, Case{6, 1.0f, true, 0.036f}, Case{10, 0.5f, false, 0},
        Case{100, 1.0f, true, 0.6f}, Case{70, 0.5f, true, 0.21f}}) {
    a.SetSfxVolume(c.sfx);
    const uint32_t ch = a.PlaySampleById(id, c.volume);
    EXPECT_EQ(ch != 0, c.plays) << c.sfx << " x " << c.volume;
    if (ch) {
      EXPECT_NEAR(Attribute(ch, BASS_ATTRIB_VOL), c.bassVolume, 1e-5);
    }
    a.StopChannel(ch);
  }
  a.SetSfxVolume(50);
  const uint32_t ch = a.PlaySample("sounds/a.wav", 1.0f);
  // SetVolume applies the new factor in the same product: at SFX 50, 0.5 x 0.6 x 0.5 = 0.15.
  a.SetVolume(ch, 0.5f);
  EXPECT_NEAR(Attribute(ch, BASS_ATTRIB_VOL), 0.5f * 0.6f * 0.5f, 1e-5);
  EXPECT_TRUE(a.IsPlaying(ch));
  a.StopChannel(ch);
  EXPECT_FALSE(a.IsPlaying(ch));
  EXPECT_FALSE(a.IsPlaying(0));
}

// The first pass never calls Init. The second calls it while the test itself holds the device.
// Either way nothing loads or plays and nothing is marked broken. SetSfxVolume still stores its
// value, while the music volume stays at its default. BASS_Free releases the device the test took.
TEST_F(AudioTest, NothingPlaysBeforeInitOrWhenTheDeviceFails) {
  for (bool deviceTaken : {false, true}) {
    Audio::ResetInstance();
    platform::bass::ResetForTests();
    platform::bass::UseNullDevice(true);
    auto& a = static_cast<BassAudio&>(Audio::Instance());
    if (deviceTaken) {
      // Someone else holds the device: starting fails and the object stays silent.
      ASSERT_TRUE(BASS_Init(1, 44100, 0, 0, nullptr));
      testing_support::DebugCapture log;
      a.Init("", false);
      EXPECT_NE(log.text().find("Unable to load BASS sound system!"), std::string::npos);
      // The device is there, only taken: no word of a missing one.
      EXPECT_EQ(log.text().find("No sound device"), std::string::npos);
    }
    EXPECT_FALSE(a.IsInitialised());
    EXPECT_EQ(a.GetSample("sounds/a.wav", false), 0u);
    EXPECT_EQ(a.PlaySample("sounds/a.wav", 1.0f), 0u);
    EXPECT_EQ(a.PlayMusic("music/x.wav", 1.0f, true), 0u);
    EXPECT_EQ(a.PlayMusicSample(1, 1.0f, false), 0u);
    EXPECT_FALSE(a.IsBroken("sounds/a.wav"));
    a.SetSfxVolume(33);
    a.SetMusicVolume(33);
    EXPECT_EQ(a.GetSfxVolume(), 33.0f);
    EXPECT_EQ(a.GetMusicVolume(), Audio::kDefaultVolume);
    BASS_Free();
  }
}

// Without a sound device (here: no audio driver can open one) the player is told so, on the
// terminal and in the log, once however often the sound system is started.
TEST_F(AudioTest, AMissingSoundDeviceIsToldOnce) {
  // Turning off the null device makes Init look for a real one, which the unknown SDL driver name
  // makes impossible.
  platform::bass::UseNullDevice(false);
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  testing_support::DebugCapture log;
  auto& a = static_cast<BassAudio&>(Audio::Instance());
  a.Init("", false);
  a.Init("", false);
  // The variable is restored before any assertion, so a failing ASSERT cannot leave it set for
  // later tests.
  if (old) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_FALSE(a.IsInitialised());
  const std::string text = log.text();
  const std::string line = "No sound device was found: the game plays without sound";
  const size_t first = text.find(line);
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "told twice";
}

// Broken-name lookups ignore case, so a miss on the lower-case path is found under the upper-case
// one. Later, two spellings of a.wav share one cached sample.
TEST_F(AudioTest, MissingFileIsTriedOnceAndCacheIsCaseFolded) {
  BassAudio& a = Started();
  EXPECT_EQ(a.PlaySample("sounds/late.wav", 1.0f), 0u);
  EXPECT_TRUE(a.IsBroken("SOUNDS/LATE.WAV"));
  // The file appearing later changes nothing: the name is not tried again.
  dir_.Write("sounds/late.wav", MakeWav(44100, 100));
  EXPECT_EQ(a.GetSample("sounds/late.wav", false), 0u);

  // Not a sound file: also remembered.
  dir_.Write("sounds/junk.wav", "RIFFjunk");
  EXPECT_EQ(a.GetSample("sounds/junk.wav", false), 0u);
  EXPECT_TRUE(a.IsBroken("sounds/junk.wav"));

  const uint32_t id = a.GetSample("sounds/a.wav", false);
  EXPECT_EQ(a.GetSample("Sounds/A.wav", false), id);
  EXPECT_EQ(a.GetSamples().Size(), 1u);
}

// Each sample gets ten simultaneous channels; the eleventh play returns 0.
TEST_F(AudioTest, EleventhOverlappingPlayGetsNoChannel) {
  BassAudio& a = Started();
  const uint32_t id = a.GetSample("sounds/a.wav", false);
  for (int i = 0; i < 10; ++i) EXPECT_NE(a.PlaySampleById(id, 1.0f), 0u) << i;
  EXPECT_EQ(a.PlaySampleById(id, 1.0f), 0u);
}

// The frequency is the file rate times the factor's absolute value, clamped to the device range.
// So 44100 x 1.5 = 66150, 80000 x 1.5 = 120000 is held at maxrate, and 44100 x 0.0001 (about 4) is
// raised to minrate.
TEST_F(AudioTest, PitchUsesTheFactorsSizeWithinTheDeviceRange) {
  dir_.Write("sounds/fast.wav", MakeWav(80000, 1000));
  BassAudio& a = Started();
  BASS_INFO info;
  ASSERT_TRUE(BASS_GetInfo(&info));
  struct Case {
    const char* file;
    float factor;
    float freq;
  };
  for (const Case& c : {Case{"sounds/a.wav", -1.5f, 66150.0f}, Case{"sounds/a.wav", 1.0f, 44100},
                        Case{"sounds/fast.wav", -1.5f, static_cast<float>(info.maxrate)},
                        Case{"sounds/a.wav", 0.0001f, static_cast<float>(info.minrate)}}) {
    const uint32_t ch = a.PlaySample(c.file, 1.0f);
    ASSERT_NE(ch, 0u);
    a.SetPitch(ch, c.factor);
    EXPECT_EQ(Attribute(ch, BASS_ATTRIB_FREQ), c.freq) << c.file << " " << c.factor;
    a.StopChannel(ch);
  }
  a.SetPitch(0, 2.0f);  // nothing to do
}

// FreeIdleSamples clears the handle only of the sample with no playing channel. Playing the freed
// one by id loads it again. An unknown id has length 0.
TEST_F(AudioTest, FreeIdleSamplesKeepsPlayingOnesAndReloadsOthers) {
  BassAudio& a = Started();
  const uint32_t busy = a.GetSample("sounds/a.wav", false);
  const uint32_t idle = a.GetSample("sounds/b.wav", false);
  const uint32_t ch = a.PlaySampleById(busy, 1.0f);
  ASSERT_NE(ch, 0u);
  a.FreeIdleSamples();
  EXPECT_NE(a.FindSampleById(busy)->handle, 0u);
  EXPECT_EQ(a.FindSampleById(idle)->handle, 0u);
  EXPECT_NE(a.PlaySampleById(idle, 1.0f), 0u);
  EXPECT_NE(a.FindSampleById(idle)->handle, 0u);
  EXPECT_GT(a.GetSampleLength(idle), 0u);
  EXPECT_EQ(a.GetSampleLength(12345), 0u);
}

TEST_F(AudioTest, MusicRouteFollowsTheExtension) {
  // The stream reader goes by content, the tracker reader refuses WAV data: whether a name
  // played shows which way it went.
  const std::string wav = MakeWav(44100, 44100);
  struct Case {
    const char* name;
    bool streamed;
  };
  // Names ending in .Ogg, .ogg2 and .WAV go to the stream reader and play. Names ending in .xm, or
  // with no dot, go to the tracker reader, which fails on this WAV data. GetMusicName keeps each
  // name even when nothing played.
  for (const Case& c :
       {Case{"music/one.Ogg", true}, Case{"music/two.ogg2", true}, Case{"music/three.WAV", true},
        Case{"music/four.xm", false}, Case{"music/nodot", false}}) {
    dir_.Write(c.name, wav);
  }
  BassAudio& a = Started();
  for (const Case& c :
       {Case{"music/one.Ogg", true}, Case{"music/two.ogg2", true}, Case{"music/three.WAV", true},
        Case{"music/four.xm", false}, Case{"music/nodot", false}}) {
    const uint32_t h = a.PlayMusic(c.name, 1.0f, true);
    EXPECT_EQ(h != 0, c.streamed) << c.name;
    EXPECT_EQ(a.IsMusicStream(), c.streamed) << c.name;
    EXPECT_EQ(a.GetMusicName(), c.name);
  }
}

// At the default music volume, a track at volume 1 plays at 0.7, and music volume 50 gives 0.5;
// unlike samples, there is no 0.6 factor. The same name in another case returns the running handle
// and keeps the first spelling.
TEST_F(AudioTest, SameMusicIsNotRestartedAndVolumeApplies) {
  dir_.Write("music/theme.wav", MakeWav(44100, 44100));
  BassAudio& a = Started();
  const uint32_t h = a.PlayMusic("music/theme.wav", 1.0f, true);
  ASSERT_NE(h, 0u);
  EXPECT_NEAR(Attribute(h, BASS_ATTRIB_VOL), 0.7f, 1e-5);
  EXPECT_EQ(a.PlayMusic("MUSIC/Theme.WAV", 1.0f, false), h);
  EXPECT_EQ(a.GetMusicName(), "music/theme.wav");
  a.SetMusicVolume(50);
  EXPECT_NEAR(Attribute(h, BASS_ATTRIB_VOL), 0.5f, 1e-5);

  // Too quiet: refused, and the current music keeps playing.
  a.SetMusicVolume(5);
  EXPECT_EQ(a.PlayMusic("music/other.wav", 1.0f, true), 0u);
  EXPECT_EQ(a.PlayMusic("", 1.0f, true), 0u);
  EXPECT_TRUE(a.IsPlaying(h));
  a.Close();
  EXPECT_FALSE(a.IsPlaying(h));
  EXPECT_EQ(a.GetMusicHandle(), 0u);
}

// Each change frees the previous music: after stream, tracker or sample music, the live count is
// one more than before, and StopMusic brings it back. Sample music has no name, and its volume is
// 0.5 x music volume 0.5 = 0.25.
TEST_F(AudioTest, ChangingMusicFreesEachKind) {
  dir_.Write("music/a.wav", MakeWav(44100, 44100));
  dir_.Write("music/b.wav", MakeWav(44100, 44100));
  dir_.Write("music/song.mod", MakeMod());
  BassAudio& a = Started();
  const size_t before = platform::bass::LiveChannelCount();
  ASSERT_NE(a.PlayMusic("music/a.wav", 1.0f, true), 0u);
  ASSERT_NE(a.PlayMusic("music/b.wav", 1.0f, true), 0u);
  EXPECT_EQ(platform::bass::LiveChannelCount(), before + 1);
  const uint32_t tracker = a.PlayMusic("music/song.mod", 1.0f, true);
  if (tracker != 0) {
    EXPECT_EQ(a.GetMusicKind(), BassAudio::MusicKind::kTracker);
    a.SetMusicVolume(50);
    EXPECT_NEAR(Attribute(tracker, BASS_ATTRIB_VOL), 0.5f, 1e-5);
    EXPECT_EQ(platform::bass::LiveChannelCount(), before + 1);
  }
  const uint32_t id = a.GetSample("sounds/a.wav", false);
  const uint32_t ch = a.PlayMusicSample(id, 0.5f, true);
  ASSERT_NE(ch, 0u);
  EXPECT_EQ(a.GetMusicKind(), BassAudio::MusicKind::kSample);
  EXPECT_EQ(a.GetMusicName(), "");
  EXPECT_NEAR(Attribute(ch, BASS_ATTRIB_VOL), 0.5f * 0.5f, 1e-5);
  EXPECT_EQ(platform::bass::LiveChannelCount(), before + 1);
  a.StopMusic();
  EXPECT_EQ(platform::bass::LiveChannelCount(), before);
}

// A file only inside the mounted archive plays from memory, while one on disk does not. Starting
// the packed track stops the loose one, and after a render the packed one is still playing.
TEST_F(AudioTest, MusicOnlyInTheArchivePlaysFromMemory) {
  testing_support::ArchiveBuilder b;
  b.Add("music/packed.wav", MakeWav(44100, 44100));
  dir_.Write("data.arc", b.Build());
  ASSERT_NE(vfs::FileSystem::Instance().MountArchive(dir_.File("data.arc")), nullptr);
  dir_.Write("music/loose.wav", MakeWav(44100, 44100));
  BassAudio& a = Started();
  const uint32_t loose = a.PlayMusic("music/loose.wav", 1.0f, true);
  ASSERT_NE(loose, 0u);
  EXPECT_FALSE(a.IsMusicFromMemory());
  const uint32_t packed = a.PlayMusic("music/packed.wav", 1.0f, true);
  ASSERT_NE(packed, 0u);
  EXPECT_TRUE(a.IsMusicFromMemory());
  EXPECT_FALSE(a.IsPlaying(loose));
  std::vector<float> mix(2 * 512);
  platform::bass::RenderNull(mix.data(), 512);
  EXPECT_TRUE(a.IsPlaying(packed));
  // Neither on disk nor packed: silence, and the previous music is gone.
  EXPECT_EQ(a.PlayMusic("music/none.wav", 1.0f, true), 0u);
  EXPECT_FALSE(a.IsPlaying(packed));
}

// Both the registered sound output and PlayUISound go through BassAudio's sample cache, each new
// file adding one sample.
TEST_F(AudioTest, TheRegisteredSoundOutputAndTheFocusHookReachTheAudioObject) {
  BassAudio& a = Started();
  ui::SoundOutput* output = ui::SoundOutput::Get();
  ASSERT_NE(output, nullptr) << "the audio layer registers its output as it is loaded";
  const uint32_t channel = output->PlaySample("sounds/a.wav", 1.0f);
  ASSERT_NE(channel, 0u);
  EXPECT_EQ(a.GetSamples().Size(), 1u);
  ui::PlayUISound("sounds/b.wav", 1.0f);
  EXPECT_EQ(a.GetSamples().Size(), 2u);
  output->Update(0.1f);
  std::vector<float> mix(2 * 512);
  platform::bass::RenderNull(mix.data(), 512);
  EXPECT_TRUE(a.IsPlaying(channel));
  // Losing the window's focus pauses the channels; getting it back resumes them.
  audio::PauseOnFocusLoss(false);
  EXPECT_EQ(BASS_ChannelIsActive(channel), static_cast<DWORD>(BASS_ACTIVE_PAUSED));
  audio::PauseOnFocusLoss(true);
  EXPECT_EQ(BASS_ChannelIsActive(channel), static_cast<DWORD>(BASS_ACTIVE_PLAYING));
  output->StopChannel(channel);
  EXPECT_FALSE(a.IsPlaying(channel));
}

// --- Sound bank ------------------------------------------------------------------------

class AudioSetTest : public AudioTest {
 protected:
  // Writes the bank file and starts the audio object with it, optionally preloading its samples.
  BassAudio& WithBank(const std::string& lua, bool preload = false) {
    dir_.Write("sounds/bank.lua", lua);
    return Started("sounds/bank.lua", preload);
  }
};

// SoundBias is clamped to the range 0.1 to 1, so 0 becomes 0.1 and 3 becomes 1. Each expected
// figure is bias x 0.6 x 0.7 at the default SFX volume; for 'mid', 0.5 x 0.6 x 0.7 = 0.21. Bank
// names ignore case.
TEST_F(AudioSetTest, SoundBiasIsClampedAndBankComesFirst) {
  BassAudio& a = WithBank(R"(SoundBank = {
    { Name = "quiet", Filename = "sounds/a.wav", SoundBias = 0 },
    { Name = "loud", Filename = "sounds/a.wav", SoundBias = 3 },
    { Name = "mid", Filename = "sounds/b.wav", SoundBias = 0.5 },
  })");
  struct Case {
    const char* name;
    float bias;
  };
  for (const Case& c : {Case{"quiet", 0.1f}, Case{"LOUD", 1.0f}, Case{"mid", 0.5f}}) {
    // The bank plays at its own bias; the caller's volume does not count.
    const uint32_t ch = a.PlaySample(c.name, 0.01f);
    ASSERT_NE(ch, 0u) << c.name;
    EXPECT_NEAR(Attribute(ch, BASS_ATTRIB_VOL), c.bias * 0.6f * 0.7f, 1e-5) << c.name;
  }
  // A name the bank does not know plays as a file, at the caller's volume.
  const uint32_t ch = a.PlaySample("sounds/b.wav", 0.5f);
  ASSERT_NE(ch, 0u);
  EXPECT_NEAR(Attribute(ch, BASS_ATTRIB_VOL), 0.5f * 0.6f * 0.7f, 1e-5);
}

// 'step' and 'Step' fold into one name with two variants. Over 400 plays, each sample is expected
// between 120 and 280 times, around the even 200.
TEST_F(AudioSetTest, VariantsAreChosenAboutEquallyOften) {
  BassAudio& a = WithBank(R"(SoundBank = {
    { Name = "step", Filename = "sounds/a.wav" },
    { Name = "Step", Filename = "sounds/b.wav" },
  })");
  std::map<uint32_t, int> bySample;
  for (int i = 0; i < 400; ++i) {
    const uint32_t ch = a.GetAudioSet()->Play("step");
    ASSERT_NE(ch, 0u);
    BASS_CHANNELINFO info;
    ASSERT_TRUE(BASS_ChannelGetInfo(ch, &info));
    ++bySample[info.sample];
    a.StopChannel(ch);
  }
  ASSERT_EQ(bySample.size(), 2u);
  for (const auto& kv : bySample) {
    EXPECT_GT(kv.second, 120);
    EXPECT_LT(kv.second, 280);
  }
}

// How often sounds play follows the sound device's pace; the game's own random streams
// must not follow it, or a replayed game deals other cards.
TEST_F(AudioSetTest, PlayingLeavesTheGamesRandomStreamsAlone) {
  // Both random sources are seeded, their next values noted, then seeded again. After twenty plays
  // with pitch randomness, the same values must still come next.
  BassAudio& a = WithBank(R"(SoundBank = {
    { Name = "step", Filename = "sounds/a.wav", PitchRand = 0.2 },
    { Name = "Step", Filename = "sounds/b.wav", PitchRandMin = 0.9, PitchRandMax = 1.1 },
  })");
  std::srand(77);
  RandomGen::Instance().Seed(77);
  const int expectedRand = std::rand();
  const uint32_t expectedGen = RandomGen::Instance().Next();
  std::srand(77);
  RandomGen::Instance().Seed(77);
  for (int i = 0; i < 20; ++i) {
    const uint32_t ch = a.GetAudioSet()->Play("step");
    ASSERT_NE(ch, 0u);
    a.StopChannel(ch);
  }
  EXPECT_EQ(std::rand(), expectedRand);
  EXPECT_EQ(RandomGen::Instance().Next(), expectedGen);
}

// Equal PitchRandMin and PitchRandMax leave the rate factor at 1, and PitchRand spreads it around
// 1 by its amount, so 'both' lands in 0.9 to 1.1, not near 2. One hertz of rounding is allowed:
// for 'range', floor(0.9 x 44100) - 1 = 39689 up to 48510 + 1 = 48511.
TEST_F(AudioSetTest, PitchRangesAndSpread) {
  BassAudio& a = WithBank(R"(SoundBank = {
    { Name = "range", Filename = "sounds/a.wav", PitchRandMin = 0.9, PitchRandMax = 1.1 },
    { Name = "flat", Filename = "sounds/a.wav", PitchRandMin = 1.2, PitchRandMax = 1.2 },
    { Name = "spread", Filename = "sounds/a.wav", PitchRand = 0.2 },
    { Name = "both", Filename = "sounds/a.wav", PitchRandMin = 2, PitchRandMax = 2,
      PitchRand = 0.1 },
  })");
  struct Case {
    const char* name;
    float lo, hi;
  };
  for (const Case& c : {Case{"range", 0.9f, 1.1f}, Case{"flat", 1.0f, 1.0f},
                        Case{"spread", 0.8f, 1.2f}, Case{"both", 0.9f, 1.1f}}) {
    for (int i = 0; i < 20; ++i) {
      const uint32_t ch = a.PlaySample(c.name, 1.0f);
      ASSERT_NE(ch, 0u);
      const float f = Attribute(ch, BASS_ATTRIB_FREQ);
      EXPECT_GE(f, std::floor(c.lo * 44100) - 1) << c.name;
      EXPECT_LE(f, c.hi * 44100 + 1) << c.name;
      a.StopChannel(ch);
    }
  }
}

// The first Play of a missing file returns 0 and warns. After that, the name answers kNotInBank,
// as an unknown name does, and the warning appears once. With one broken and one good variant,
// some of 60 plays succeed but not all.
TEST_F(AudioSetTest, BrokenVariantWarnsOnceAndOthersKeepWorking) {
  BassAudio& a = WithBank(R"(SoundBank = {
    { Name = "gone", Filename = "sounds/missing.wav" },
  })");
  testing_support::DebugCapture log;
  EXPECT_EQ(a.GetAudioSet()->Play("gone"), 0u);
  EXPECT_EQ(a.GetAudioSet()->Play("gone"), AudioSet::kNotInBank);
  EXPECT_EQ(a.PlaySample("gone", 1.0f), 0u);
  EXPECT_EQ(
      testing_support::CountOccurrences(
          log.text(), "SFX: error playing sample gone, couldn't find file sounds/missing.wav"),
      1u);
  EXPECT_EQ(a.GetAudioSet()->Play("unknown"), AudioSet::kNotInBank);

  // Two variants, one broken: the good one keeps playing whenever it is chosen.
  Audio::ResetInstance();
  BassAudio& b = WithBank(R"(SoundBank = {
    { Name = "mixed", Filename = "sounds/missing.wav" },
    { Name = "mixed", Filename = "sounds/a.wav" },
  })");
  int played = 0;
  for (int i = 0; i < 60; ++i) {
    const uint32_t ch = b.GetAudioSet()->Play("mixed");
    if (ch != 0 && ch != AudioSet::kNotInBank) {
      ++played;
      b.StopChannel(ch);
    }
  }
  EXPECT_GT(played, 0);
  EXPECT_LT(played, 60);
}

// With the sound volume turned down the bank plays nothing; its names are not then looked
// for as files and told missing (a press of every button would say so).
TEST_F(AudioSetTest, ABankNameTheVolumeSilencesIsNotToldAsAMissingFile) {
  // At SFX 20, the bank's 'sounds/b.wav' variant with bias 0.1 comes to 2 %. It is refused, so the
  // file itself is played at 20 %.
  BassAudio& a = WithBank(R"(SoundBank = {
    { Name = "button_press", Filename = "sounds/a.wav" },
    { Name = "sounds/b.wav", Filename = "sounds/a.wav", SoundBias = 0.1 },
  })");
  a.SetSfxVolume(0);
  testing_support::DebugCapture log;
  EXPECT_EQ(a.PlaySample("button_press", 1.0f), 0u);
  EXPECT_EQ(log.text().find("is missing"), std::string::npos) << log.text();
  // Heard again once the volume is up.
  a.SetSfxVolume(70);
  EXPECT_NE(a.PlaySample("button_press", 1.0f), 0u);
  // A bank name that is also a file is still tried as the file when the bank's quieter
  // variant is refused.
  a.SetSfxVolume(20);
  EXPECT_NE(a.PlaySample("sounds/b.wav", 1.0f), 0u);
}

// Counts the loading steps reported through the callback; each case resets it first.
int g_loadingSteps = 0;
void CountLoadingStep(void*) {
  ++g_loadingSteps;
}

// Every sound or music file that is missing or does not decode is told once, by name, with
// what is wrong with it; one that is there is never called "not found".
TEST_F(AudioSetTest, BadSoundAndMusicFilesAreToldByName) {
  // Fixed non-sound bytes, the same on every run, so the expected messages never vary.
  std::string random(600, '\0');
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919 + 13) % 251);
  dir_.Write("sounds/junk.wav", "RIFFjunk");
  // A WAV cut to its first 30 bytes, as the "(30 bytes)" in the expected line shows.
  dir_.Write("sounds/cut.wav", MakeWav(44100, 44100).substr(0, 30));
  // An 8-byte Ogg page start with nothing after it.
  dir_.Write("music/cut.ogg", std::string("OggS\0\x02\0\0", 8));
  dir_.Write("music/random.ogg", random);
  dir_.Write("music/bad.xm", random);
  BassAudio& a = WithBank(R"(SoundBank = {
    { Name = "campfire", Filename = "sounds/junk.wav" },
    { Name = "gone", Filename = "sounds/none.wav" },
  })");
  struct Case {
    const char* what;
    std::function<void()> play;
    const char* line;
  };
  // Each case pairs an action with the one log line it must produce.
  const Case cases[] = {
      {"sample missing", [&] { a.GetSample("sounds/none.wav", false); },
       "Sound file sounds/none.wav is missing"},
      {"sample damaged", [&] { a.GetSample("sounds/junk.wav", false); },
       "Sound file sounds/junk.wav cannot be read: damaged or not a sound (8 bytes)"},
      {"sample cut", [&] { a.PlaySample("sounds/cut.wav", 1.0f); },
       "Sound file sounds/cut.wav cannot be read: damaged or not a sound (30 bytes)"},
      {"bank file damaged", [&] { a.GetAudioSet()->Play("campfire"); },
       "SFX: error playing sample campfire, couldn't read file sounds/junk.wav"},
      {"bank file missing", [&] { a.GetAudioSet()->Play("gone"); },
       "SFX: error playing sample gone, couldn't find file sounds/none.wav"},
      {"music missing", [&] { a.PlayMusic("music/none.ogg", 1.0f, true); },
       "Music file music/none.ogg cannot be played: missing"},
      {"music cut", [&] { a.PlayMusic("music/cut.ogg", 1.0f, true); },
       "Music file music/cut.ogg cannot be played: damaged or not a sound"},
      {"music random", [&] { a.PlayMusic("music/random.ogg", 1.0f, true); },
       "Music file music/random.ogg cannot be played: damaged or not a sound"},
      {"module missing", [&] { a.PlayMusic("music/none.xm", 1.0f, true); },
       "Music file music/none.xm cannot be played: missing"},
      {"module damaged", [&] { a.PlayMusic("music/bad.xm", 1.0f, true); },
       "Music file music/bad.xm cannot be played: damaged or not a module"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::DebugCapture log;
    c.play();
    // The music manager tries again every second: the second try says nothing more.
    c.play();
    EXPECT_EQ(testing_support::CountOccurrences(log.text(), c.line), 1u) << log.text();
    // The damaged bank file is reported as unreadable, never as not found.
    EXPECT_EQ(log.text().find("couldn't find file sounds/junk.wav"), std::string::npos);
  }
}

// A non-table entry such as 7 is skipped, so the first case gives two files and two loading steps.
// Preloading with a missing file logs the error and still reports bytes above zero. A missing or
// non-table SoundBank gives zero. Unparsable Lua leaves the set empty, yet plain files still play.
TEST_F(AudioSetTest, LoadSkipsNonTablesAndReportsTotals) {
  // The previous callback is returned here and registered again after the cases.
  ui::LoadingProgress* saved = testing_support::UseLoadingCallback(&CountLoadingStep, nullptr);
  g_loadingSteps = 0;
  struct Case {
    const char* lua;
    bool preload;
    const char* totals;
    int steps;
  };
  const Case cases[] = {
      {"SoundBank = { { Name = 'a', Filename = 'sounds/a.wav' }, 7,"
       " { Name = 'b', Filename = 'sounds/b.wav' } }",
       false, "Audio files 2(0kb)", 2},
      {"SoundBank = { { Name = 'a', Filename = 'sounds/a.wav' },"
       " { Name = 'x', Filename = 'sounds/missing.wav' } }",
       true, "Audio files 2(", 2},
      {"Other = {}", false, "Audio files 0(0kb)", 0},
      {"SoundBank = 3", false, "Audio files 0(0kb)", 0},
  };
  for (const Case& c : cases) {
    Audio::ResetInstance();
    g_loadingSteps = 0;
    testing_support::DebugCapture log;
    BassAudio& a = WithBank(c.lua, c.preload);
    EXPECT_NE(log.text().find(c.totals), std::string::npos) << c.lua << "\n" << log.text();
    EXPECT_EQ(g_loadingSteps, c.steps) << c.lua;
    if (c.preload) {
      EXPECT_NE(log.text().find("SFX: error loading sample sounds/missing.wav"), std::string::npos);
      uint32_t count = 0, bytes = 0;
      a.GetAudioSet()->GetTotals(count, bytes);
      EXPECT_GT(bytes, 0u);
      EXPECT_EQ(log.text().find("(0kb)"), std::string::npos);
    }
  }
  ui::LoadingProgress::Register(saved);

  Audio::ResetInstance();
  testing_support::DebugCapture log;
  BassAudio& a = WithBank("SoundBank = {");
  EXPECT_NE(log.text().find("Unable to load audio-set sounds/bank.lua!"), std::string::npos);
  EXPECT_TRUE(a.GetAudioSet()->Empty());
  EXPECT_NE(a.PlaySample("sounds/a.wav", 1.0f), 0u);
}

}  // namespace
