// The options object: its texts and numbers, the survey link, its own life cycle, and the audio start-up that sets up the sound bank and the cursors.
#include "hom/core/hom_sys_opt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/window_cursor.h"
#include "audio/audio_manager.h"
#include "core/game_rms.h"
#include "core/hook.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_records.h"
#include "hom/core/hom_sound_bank.h"
#include "hom/core/hom_sound_event_manager.h"
#include "platform/bass/bass.h"
#include "platform/win32/cursor.h"
#include "script/state_cache.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

using hom::HOMSysOpt;

// The static instance points at the one live object and goes back to null when it is destroyed.
TEST(HOMSysOptTest, InstanceLivesWithTheObject) {
  EXPECT_EQ(HOMSysOpt::Instance(), nullptr);
  {
    HOMSysOpt options;
    EXPECT_EQ(HOMSysOpt::Instance(), &options);
  }
  EXPECT_EQ(HOMSysOpt::Instance(), nullptr);
}

TEST(HOMSysOptTest, IndexedNamesAndCounts) {
  HOMSysOpt options;
  const struct {
    int i, j;
    const char* text;
  } names[] = {{-1, -1, "pic"}, {2, -1, "pic002"}, {-1, 7, "pic_007"}, {1, 12, "pic001_012"}};
  for (const auto& c : names) {
    // A non-negative i adds three zero-padded digits and a non-negative j adds an underscore and
    // three more; -1 leaves either out, e.g. 1 and 12 give "pic001_012".
    EXPECT_EQ(options.FormatIndexedName("pic", c.i, c.j), c.text) << c.i << "," << c.j;
  }
  // Both numbers are clamped, 150 to 99 and -4 to 0, and the flag adds the second after a slash.
  EXPECT_EQ(options.FormatCount(150, -4, true), "99/0");
  EXPECT_EQ(options.FormatCount(5, 9, false), "5");
  // A negative count shows as 0; without the flag the second number is dropped.
  EXPECT_EQ(options.FormatCount(-3, 100, false), "0");
  EXPECT_FLOAT_EQ(options.GetDifficultyFactor(1), 0.33f);
  // Only level 1 has its own factor; any other level, in range or not, gets 0.5.
  for (int other : {3, -1}) EXPECT_FLOAT_EQ(options.GetDifficultyFactor(other), 0.5f);
}

TEST(HOMSysOptTest, OptionalOutputsAndColours) {
  HOMSysOpt options;
  std::string off;
  // Output pointers may be null; only the ones given are filled.
  EXPECT_TRUE(options.GetRotateIconNames(&off, nullptr, nullptr));
  EXPECT_EQ(off, "icon_rotate_off");
  bool ctrl = false;
  // The key comes back even with a null modifier pointer; the control flag is set when a pointer
  // is given.
  EXPECT_EQ(options.GetDebugMenuKey(&ctrl), 68);
  EXPECT_TRUE(ctrl);
  EXPECT_EQ(options.GetDebugMenuKey(nullptr), 68);
  // Colours are compared packed as ARGB, so all four channels are checked at once.
  EXPECT_EQ(hom::PackColorARGB(options.GetNormalColor()), 0xFFFFFFFFu);
  EXPECT_EQ(hom::PackColorARGB(options.GetDimColor()), 0xFF7F7F7Fu);
  EXPECT_EQ(hom::PackColorARGB(options.GetHighlightColor()), 0xFFBFBF00u);
  // Icon names wrap the item name as "icon_<name>_lg"; a null item gives an empty name.
  EXPECT_EQ(options.GetNameLargeIcon("key"), "icon_key_lg");
  EXPECT_EQ(options.GetItemSmallIcon(nullptr), "");
}

// A minimal record named "lamp" with no groups, for the record texts.
class SysOptRecord : public hom::ItemRecordView {
 public:
  const std::string& GetName() const override { return name_; }
  int GetGroupCount() const override { return 0; }
  std::string GetGroupName(int) const override { return ""; }
  bool DisablesGenericSound() const override { return false; }

 private:
  std::string name_ = "lamp";
};

// The widget names the layouts carry and the framework's switches; the record texts follow
// the record's name and are empty without one.
TEST(HOMSysOptTest, WidgetNamesSwitchesAndRecordTexts) {
  HOMSysOpt options;
  const struct {
    std::string got;
    const char* want;
  } texts[] = {{options.GetHOList2Name(), "ho_list2"},
               {options.GetHOLeave2Name(), "ho_leave2"},
               {options.GetHintButtonName(), "hintbtn"},
               {options.GetFoundGlowEffect(), "colorize_y"}};
  for (const auto& t : texts) EXPECT_EQ(t.got, t.want);
  EXPECT_FALSE(options.ShowMinigameHintWidget());
  EXPECT_TRUE(options.ShowHeldItemRejectText());
  EXPECT_FALSE(options.ShowHintPriorityInfo());
  EXPECT_EQ(options.GetHintPriorityPickup(), 3);
  // Hint priorities rank pickup above use target above everything else.
  EXPECT_GT(options.GetHintPriorityPickup(), options.GetHintPriorityUseTarget());
  EXPECT_GT(options.GetHintPriorityUseTarget(), options.GetHintPriorityOther());

  const SysOptRecord lamp;
  EXPECT_EQ(options.GetInfoLargeIcon(&lamp), "icon_lamp_lg");
  // Null records give empty texts.
  EXPECT_EQ(options.GetInfoLargeIcon(nullptr), "");
  EXPECT_EQ(options.GetItemInfoName(&lamp), "lamp");
  EXPECT_EQ(options.GetItemInfoName(nullptr), "");
}

class HOMSysOptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders the options object reads from, under a temp folder that cwd_ makes the working
    // folder.
    for (const char* folder : {"distro", "sounds", "infos", "cursors"}) {
      std::filesystem::create_directories(dir_.File(folder));
    }
  }
  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
};

TEST_F(HOMSysOptFileTest, SurveyLinkIsTheFirstNonEmptyUrl) {
  HOMSysOpt options;
  const std::string fallback = options.GetDefaultSurveyURL();
  EXPECT_FALSE(fallback.empty());
  // No file, then a table without a usable link: the default every time, nothing kept.
  EXPECT_EQ(options.GetSurveyURL(), fallback);
  // A table holding a plain string, an empty URL and an entry without URL yields no link, so the
  // default comes back and nothing is cached.
  dir_.Write("distro/survey.lua", "SurveyURL = { 'text', { URL = '' }, { Other = 'x' } }\n");
  EXPECT_EQ(options.GetSurveyURL(), fallback);
  EXPECT_EQ(options.GetCachedSurveyURL(), "");
  dir_.Write("distro/survey.lua",
             "SurveyURL = { { URL = '' }, { URL = 'https://a.example/s' }, "
             "{ URL = 'https://b.example/s' } }\n");
  // Empty URLs are skipped and the first non-empty one wins over later ones.
  EXPECT_EQ(options.GetSurveyURL(), "https://a.example/s");
  // Kept once found.
  std::filesystem::remove(dir_.File("distro/survey.lua"));
  // Once found the link is cached, so removing the file changes nothing.
  EXPECT_EQ(options.GetSurveyURL(), "https://a.example/s");
}

// Overrides the one switch so Init turns the script-state cache on.
class CachingOptions : public HOMSysOpt {
 public:
  bool UseScriptStateCache() override { return true; }
};

// The core's life cycle switches the script-state cache and the console commands; the
// objects of the folders above it are made by the framework's options object, and asking the
// core's for one reports that nothing makes it.
TEST(HOMSysOptTest, TheCoreLifeCycleAndTheFactoriesOfTheLayersAbove) {
  CachingOptions options;
  script::StateCache& cache = script::StateCache::Instance();
  // The cache is a process-wide singleton, so its state is saved here and put back afterwards.
  const bool wasEnabled = cache.IsEnabled();
  cache.SetEnabled(false);
  options.Init();
  EXPECT_TRUE(cache.IsEnabled());
  // RegisterTypes installs the console commands, and Shutdown removes them again.
  options.RegisterTypes();
  EXPECT_TRUE(options.IsInstalled());
  options.Shutdown();
  EXPECT_FALSE(options.IsInstalled());
  cache.SetEnabled(wasEnabled);

  // Clears earlier hook reports so only the calls below are listed.
  vantor::ForgetHookReports();
  EXPECT_EQ(options.CreateJournalPopup(), nullptr);
  EXPECT_EQ(options.CreateHelpPopup(), nullptr);
  EXPECT_EQ(options.CreateTouchScroll(), nullptr);
  EXPECT_EQ(options.CreateTutorial(nullptr), nullptr);
  options.ResetChapters();
  // The expected list is in name order, not call order, with each call once.
  EXPECT_EQ(vantor::ReportedHooks(),
            (std::vector<std::string>{"HOMSysOpt::CreateHelpPopup", "HOMSysOpt::CreateJournalPopup",
                                      "HOMSysOpt::CreateTouchScroll", "HOMSysOpt::CreateTutorial",
                                      "HOMSysOpt::ResetChapters"}));
  vantor::ForgetHookReports();
}

TEST_F(HOMSysOptFileTest, AudioStartUpMakesTheBankAndShowsTheNormalCursor) {
  platform::bass::UseNullDevice(true);
  dir_.Write("sounds/soundbank.lua", "SoundBank = { { Name = 'click' } }\n");
  dir_.Write("infos/soundmap.lua", "SoundMap = { { Name = 'theme', Type = 'music' } }\n");
  // The window cursor set loads its files at once: two cursors, the other one first.
  const std::string ani = testing_support::TempDir::Read(std::string(VANTOR_TEST_DATA) +
                                                         "/../../data/cursors/arrow.ani");
  // The test needs the cursor file from the test data; without it the run stops here.
  ASSERT_FALSE(ani.empty());
  dir_.Write("cursors/aaa.ani", ani);
  dir_.Write("cursors/cursor_01.ani", ani);
  WindowCursor& window = WindowCursor::Instance();
  window.Reload();
  // Before start-up the current cursor is "aaa", not the "cursor_01" that start-up later shows.
  ASSERT_EQ(window.currentCursor, window.cursors.Find("aaa"));

  GameRMS rms;
  GameRMS* saved = GameRMS::Instance();
  // Swaps in a local settings object, restored at the end, so the system-cursor switch can be set
  // per pass.
  GameRMS::SetInstance(&rms);
  HOMSysOpt options;
  for (uint8_t systemCursor : {0, 1}) {
    rms.GetRecord().systemCursor = systemCursor;
    window.Reload();
    // Each pass starts with a reloaded window cursor set and a fresh cursor manager.
    hom::HOMCursorManager::ResetInstance();
    options.InitAudio();
    EXPECT_EQ(audio::AudioManager::Instance().GetSoundMap(),
              hom::HOMAudioManager::Instance().GetSoundBank());
    EXPECT_EQ(audio::AudioManager::Instance().GetSoundMap()->GetMusicCount(), 1);
    EXPECT_EQ(hom::HOMCursorManager::Instance().GetCursorCount(), 8);
    // The window cursor is enabled only when the system cursor is off; with it on, the plain
    // system arrow is shown instead of "cursor_01".
    EXPECT_EQ(window.enabled, systemCursor == 0);
    EXPECT_EQ(GetCursor(), systemCursor ? LoadCursorA(nullptr, IDC_ARROW)
                                        : window.cursors.Find("cursor_01")->cursor);
  }
  GameRMS::SetInstance(saved);
}

}  // namespace
