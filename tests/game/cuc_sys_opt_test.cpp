// The game's options object: it is the framework's one instance, keeps the shared script
// states for its life, and its registration tracks which state holds each room.
#include "game/cuc_sys_opt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/cuc_main.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_console_commands.h"
#include "script/state_cache.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

TEST(CucSysOptTest, ScriptStatesAreSharedFromInitUntilShutdown) {
  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  dir.Write("shared.lua", "Value = 1");
  script::StateCache& cache = script::StateCache::Instance();
  {
    hom::CucSysOpt options;
    ASSERT_EQ(hom::HOMSysOpt::Instance(), &options);
    options.Init();
    EXPECT_TRUE(cache.IsEnabled());
    ASSERT_NE(cache.Get("shared.lua"), nullptr);
    EXPECT_EQ(cache.Get("shared.lua"), cache.Get("shared.lua"));
    options.Shutdown();
    EXPECT_EQ(cache.Size(), 0u);
  }
  EXPECT_EQ(hom::HOMSysOpt::Instance(), nullptr);
}

TEST(CucSysOptTest, RegistrationTracksRoomOwnersAndDropsTheRoomCommand) {
  hom::CucSysOpt options;
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  ASSERT_FALSE(pool.TrackOwners);
  hom::RegisterFrameworkConsoleCommands(options);
  ASSERT_NE(options.FindCommand("room"), nullptr);
  options.RegisterTypes();
  EXPECT_TRUE(pool.TrackOwners);
  EXPECT_TRUE(options.IsInstalled());
  // ":room" is no command in the game; ":game" is one, taken but not run while the
  // developer switch is off, as it always is here.
  EXPECT_EQ(options.FindCommand("room"), nullptr);
  EXPECT_FALSE(options.Execute(":room demo_room2"));
  EXPECT_NE(options.FindCommand("game"), nullptr);
  EXPECT_TRUE(options.Execute(":game demo"));
  // Found items keep their own picture and fly with the game's transition; the developer
  // aids stay off for every profile.
  EXPECT_FALSE(options.HeldItemSkipsRoomImage());
  EXPECT_EQ(options.GetFoundItemTransition(), "found_item_ui");
  EXPECT_FALSE(options.IsDeveloperMode());
  EXPECT_FALSE(options.IsEditorEnabled());
  options.Shutdown();
  EXPECT_FALSE(options.IsInstalled());
}

TEST(CucSysOptTest, DeveloperArgumentTurnsTheAidsOnAndTheConsoleRunsGatedCommands) {
  hom::CucSysOpt options;
  static int runs = 0;
  runs = 0;
  options.RegisterCommand(
      "probe", [](const std::string&, uintptr_t) { ++runs; }, 0, true);
  // Off by default: the developer aids stay off and a gated command is taken, not run.
  EXPECT_FALSE(options.IsDeveloperMode());
  EXPECT_FALSE(options.IsEditorEnabled());
  EXPECT_FALSE(options.IsDebugMenuEnabled());
  EXPECT_TRUE(options.Execute(":probe x"));
  EXPECT_EQ(runs, 0);
  // Other arguments are handed back and change nothing.
  EXPECT_EQ(ReadCucArguments({"--windowed", "developer"}),
            (std::vector<std::string>{"--windowed", "developer"}));
  EXPECT_FALSE(hom::CucDeveloperSwitch());
  EXPECT_TRUE(ReadCucArguments({"--developer"}).empty());
  EXPECT_TRUE(options.IsDeveloperMode());
  EXPECT_TRUE(options.IsEditorEnabled());
  EXPECT_TRUE(options.IsDebugMenuEnabled());
  EXPECT_TRUE(options.Execute(":probe x"));
  EXPECT_EQ(runs, 1);
}

}  // namespace

namespace cuc_data_folder_test {

// The data folder: named with --data, else the current folder, else beside the program.
TEST(CucDataFolderTest, FoundWhereNamedOrBesideTheProgram) {
  std::string named;
  EXPECT_EQ(ReadCucArguments({"--data", "/games/cuca", "--x"}, &named),
            std::vector<std::string>{"--x"});
  EXPECT_EQ(named, "/games/cuca");
  // Without a place to put it, --data is handed back like any unknown argument.
  EXPECT_EQ(ReadCucArguments({"--data"}, &named), std::vector<std::string>{"--data"});

  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.File("build/bin"));
  std::filesystem::create_directories(dir.File("data"));
  std::filesystem::create_directories(dir.File("empty"));
  dir.Write("data/config.ini", "Config = {}");
  testing_support::ScopedWorkingFolder cwd(dir.File("empty"));
  const std::string data = std::filesystem::path(dir.File("data")).lexically_normal().string();

  EXPECT_TRUE(IsCucDataFolder(dir.File("data")));
  EXPECT_FALSE(IsCucDataFolder("."));
  EXPECT_EQ(FindCucDataFolder(dir.File("data"), ""), dir.File("data"));
  // A named folder without the data is not replaced by another one.
  EXPECT_EQ(FindCucDataFolder(dir.File("empty"), dir.File("build/bin")), "");
  EXPECT_EQ(FindCucDataFolder("", dir.File("build/bin")), data);
  EXPECT_EQ(FindCucDataFolder("", dir.File("build")), data);
  EXPECT_EQ(FindCucDataFolder("", dir.File("empty")), data);
  EXPECT_EQ(FindCucDataFolder("", ""), "");
  EXPECT_EQ(FindCucDataFolder("", dir.File("build/bin/deeper/still")), "");
  // The archive alone makes a data folder too.
  dir.Write("empty/cuca.arc", "");
  EXPECT_EQ(FindCucDataFolder("", dir.File("build/bin")), ".");
}

}  // namespace cuc_data_folder_test
