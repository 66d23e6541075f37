// The sound-event manager: events looked up in a faked sound table and played through the
// audio manager over a real sound bank; fallbacks, loop owners, ambience and music fades.
#include "hom/core/hom_sound_event_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/audio_manager.h"
#include "doubles/fake_content.h"
#include "hom/core/hom_sound_bank.h"
#include "hom/core/hom_sys_opt.h"
#include "platform/bass/bass.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

using hom::HOMAudioManager;
using hom::SoundEventTable;
using testing_support::DebugCapture;

// Records keyed by name and kind; each event has at most one variant.
class FakeSoundTable : public SoundEventTable {
 public:
  // Stores or replaces the one variant an event has in the record for this name and kind, so
  // binding the same event twice keeps only the later sound and type.
  void Bind(const std::string& name, int32_t kind, int32_t event, const std::string& sound,
            int32_t type = hom::kSoundInstant) {
    records_[Key(name, kind)][event] = Choice{sound, type};
  }
  // A record without any variant.
  void Declare(const std::string& name, int32_t kind) { records_[Key(name, kind)]; }

  // Counts each call, answers false when no record exists for the name and kind, and otherwise
  // true with the bound variant or, for an event the record lacks, a default Choice; the tests
  // rely on that split to tell an unbound name (kFireUnbound) from a declared but silent one
  // (kFireNoSound).
  bool Choose(const std::string& name, int32_t kind, int32_t event, Choice* out) override {
    ++lookups;
    auto record = records_.find(Key(name, kind));
    if (record == records_.end()) return false;
    auto variant = record->second.find(event);
    *out = variant == record->second.end() ? Choice() : variant->second;
    return true;
  }
  // With groups set to false the item chain skips the group step, as the "groups unused without
  // group records" case shows.
  bool HasGroupRecords() const override { return groups; }

  // Reset by the test that checks no lookup happened.
  int lookups = 0;
  bool groups = true;

 private:
  // Builds the map key from the name and the kind's number, e.g. "lamp" with a kind of 3 gives
  // "lamp_3", so an item and a group with the same name stay apart.
  static std::string Key(const std::string& name, int32_t kind) {
    return name + "_" + std::to_string(kind);
  }
  // One record per key, each mapping an event to its single variant; Declare leaves an existing
  // record's variants as they are.
  std::map<std::string, std::map<int32_t, Choice>> records_;
};

// Public fields let a case set the name, the groups and the generic switch directly.
class FakeItemRecord : public hom::ItemRecordView {
 public:
  const std::string& GetName() const override { return name; }
  int GetGroupCount() const override { return static_cast<int>(groups.size()); }
  std::string GetGroupName(int i) const override { return groups[static_cast<size_t>(i)]; }
  bool DisablesGenericSound() const override { return disableGeneric; }

  std::string name;
  std::vector<std::string> groups;
  bool disableGeneric = false;
};

// Keeps its record inside itself and forwards name and groups to it, so the item form and the
// record form of an event see the same data; GetItemRecord points at this object's own member, so
// a copied item answers with its copy's record.
class FakeItem : public hom::SoundItemView {
 public:
  explicit FakeItem(std::string n, std::vector<std::string> g = {}) {
    record.name = std::move(n);
    record.groups = std::move(g);
  }
  const std::string& GetName() const override { return record.name; }
  int GetGroupCount() const override { return record.GetGroupCount(); }
  std::string GetGroupName(int i) const override { return record.GetGroupName(i); }
  const hom::ItemRecordView* GetItemRecord() const override { return &record; }

  FakeItemRecord record;
};

// Always reports a room record named "hall" that never switches off generic sounds; items holds
// pointers the test keeps alive.
class FakeRoom : public hom::SoundRoomView {
 public:
  bool HasRoomRecord() const override { return true; }
  const std::string& GetRecordName() const override { return name; }
  bool DisablesGenericSound() const override { return false; }
  int GetItemCount() const override { return static_cast<int>(items.size()); }
  const hom::SoundItemView* GetItem(int i) const override { return items[static_cast<size_t>(i)]; }

  std::string name = "hall";
  std::vector<const hom::SoundItemView*> items;
};

// The default game type "jigsaw" matches the binding in RoomMinigameAndEffectChains; clearing
// hasData makes the minigame event do nothing.
class FakeMinigame : public hom::SoundMinigameView {
 public:
  bool HasData() const override { return hasData; }
  const std::string& GetDataName() const override { return name; }
  const std::string& GetGameType() const override { return type; }
  bool DisablesGenericSound() const override { return false; }

  bool hasData = true;
  std::string name = "jigsaw_01";
  std::string type = "jigsaw";
};

class HOMAudioManagerTest : public ::testing::Test {
 protected:
  // Every test starts from a fresh temp folder as its working folder, with the null audio device
  // so no sound hardware is needed.
  void SetUp() override {
    platform::bass::UseNullDevice(true);
    std::filesystem::create_directories(dir_.path() + "/sounds");
    std::filesystem::create_directories(dir_.path() + "/infos");
    // Six sounds in the bank; Pending and PlaySfx can only name these.
    dir_.Write("sounds/soundbank.lua",
               "SoundBank = { { Name = 'own' }, { Name = 'group' }, { Name = 'generic' },\n"
               "  { Name = 'hover' }, { Name = 'hum' }, { Name = 'wind' } }\n");
    // Two loops and one music entry, which is why the engine's loop count is expected to be 2.
    dir_.Write("infos/soundmap.lua",
               "SoundMap = { { Name = 'hum', Type = 'loop' }, { Name = 'wind', Type = 'loop' },\n"
               "  { Name = 'theme', Type = 'music' } }\n");
    // Routes the manager's table lookups to the fake through the content double.
    content_.sounds = &table_;
    // Init needs the options object, which options_ provides because members are built before
    // SetUp runs; the second argument turns generic sounds on.
    ASSERT_EQ(Manager().Init(hom::HOMSoundBank::kDefaultSoundMap, true), &Manager());
  }

  static HOMAudioManager& Manager() { return HOMAudioManager::Instance(); }
  static audio::AudioManager& Engine() { return audio::AudioManager::Instance(); }
  // Reads how many plays of a bank sound the engine has queued; the name must be one written in
  // soundbank.lua, since its index goes straight into the slot table.
  static int Pending(const std::string& sound) {
    const int index = Engine().GetSoundMap()->FindSound(sound);
    return Engine().GetSoundSlots()[static_cast<size_t>(index)].pending;
  }
  // Reads how many holders a loop from soundmap.lua has.
  static int References(const std::string& loop) {
    const int index = Engine().GetSoundMap()->FindLoop(loop);
    return Engine().GetLoopSlots()[static_cast<size_t>(index)].references;
  }
  // The engine hands out its slots only as const, hence the const_cast; each loop case clears them
  // so Pending counts only its own plays.
  static void ClearPending() {
    for (auto& slot :
         const_cast<std::vector<audio::AudioManager::SoundSlot>&>(Engine().GetSoundSlots())) {
      slot.pending = 0;
    }
  }

  // dir_ is declared before cwd_ because members are built in declaration order and cwd_ reads
  // dir_'s path.
  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  hom::HOMSysOpt options_;
  FakeSoundTable table_;
  // content_ holds a pointer to table_, set in SetUp.
  test_doubles::FakeContent content_;
};

TEST_F(HOMAudioManagerTest, InitHandsTheOptionsBankToTheEngine) {
  // The manager's bank is the very object the engine uses as its sound map.
  EXPECT_EQ(Engine().GetSoundMap(), Manager().GetSoundBank());
  EXPECT_EQ(Engine().GetSoundMap()->GetLoopCount(), 2);
  EXPECT_TRUE(Manager().UsesGenericSounds());
}

TEST(HOMAudioManagerInitTest, NoBankWithoutTheOptionsObject) {
  // This test has no fixture, so no options object exists and Init gives back null without making
  // a bank.
  ASSERT_EQ(hom::HOMSysOpt::Instance(), nullptr);
  EXPECT_EQ(HOMAudioManager::Instance().Init("infos/soundmap.lua", true), nullptr);
  EXPECT_EQ(HOMAudioManager::Instance().GetSoundBank(), nullptr);
}

TEST_F(HOMAudioManagerTest, HoverPlaysOncePerObjectUntilAnotherIsHovered) {
  table_.Bind("lamp", hom::kSoundKindItem, hom::kEventOnHover, "hover");
  table_.Bind("vase", hom::kSoundKindItem, hom::kEventOnHover, "hover");
  FakeItem lamp("lamp");
  FakeItem vase("vase");
  const struct {
    const FakeItem* item;
    int32_t result;
  } steps[] = {{&lamp, hom::kFirePlayed},
               {&lamp, hom::kFireNothing},
               {&vase, hom::kFirePlayed},
               {&lamp, hom::kFirePlayed}};
  int played = 0;
  // Hovering the same item twice plays once; hovering another item in between lets the first play
  // again.
  for (const auto& step : steps) {
    EXPECT_EQ(Manager().FireItemEvent(step.item, hom::kEventOnHover), step.result);
    if (step.result == hom::kFirePlayed) ++played;
    // Pending rises only on played steps: 1, 1, 2, 3 over the four steps.
    EXPECT_EQ(Pending("hover"), played);
  }
}

TEST_F(HOMAudioManagerTest, ItemEventsFallBackToGroupThenGenericSound) {
  table_.Bind("key", hom::kSoundKindItem, hom::kEventOnPickup, "own");
  table_.Bind("metal", hom::kSoundKindGroup, hom::kEventOnPickup, "group");
  // The generic fallback is the event-kind record named for the event, with its sound bound under
  // the activate event.
  table_.Bind("GENERIC_ITEM_PICKUP", hom::kSoundKindEvent, hom::kEventOnActivate, "generic");
  // A record with no variant at all, for the kFireNoSound case.
  table_.Declare("silent", hom::kSoundKindItem);
  struct Case {
    const char* what;
    FakeItem item;
    bool disableGeneric;
    bool tableHasGroups;
    int32_t result;
    const char* sound;  // the one sound queued, or none
  };
  // For "group record", coin has no record of its own, so its groups are tried in order: wood has
  // no record, and metal answers with "group".
  const Case cases[] = {
      {"own record", FakeItem("key", {"metal"}), false, true, hom::kFirePlayed, "own"},
      {"group record", FakeItem("coin", {"wood", "metal"}), false, true, hom::kFirePlayed, "group"},
      {"generic sound", FakeItem("coin", {"wood"}), false, true, hom::kFirePlayed, "generic"},
      {"groups unused without group records", FakeItem("coin", {"metal"}), false, false,
       hom::kFirePlayed, "generic"},
      {"generic disabled", FakeItem("coin", {"wood"}), true, true, hom::kFireUnbound, nullptr},
      {"record without a variant", FakeItem("silent"), false, true, hom::kFireNoSound, nullptr},
  };
  for (const Case& c : cases) {
    ClearPending();
    // The cases are const, so each is copied; the copy's record is its own, which is why the
    // generic switch is set on it.
    FakeItem item = c.item;
    item.record.disableGeneric = c.disableGeneric;
    // Nothing resets this between calls; the last case leaves it true, which the record form below
    // needs.
    table_.groups = c.tableHasGroups;
    EXPECT_EQ(Manager().FireItemEvent(&item, hom::kEventOnPickup), c.result) << c.what;
    // All three sounds are checked so a case queues its one sound and none of the others along the
    // chain.
    for (const char* sound : {"own", "group", "generic"}) {
      const bool expected = c.sound && std::string(c.sound) == sound;
      EXPECT_EQ(Pending(sound), expected ? 1 : 0) << c.what << ": " << sound;
    }
  }
  // The record form walks the same chain.
  ClearPending();
  FakeItem coin("coin", {"metal"});
  // FireItemInfoEvent takes the record alone and still reaches the group sound through the
  // record's groups.
  EXPECT_EQ(Manager().FireItemInfoEvent(&coin.record, hom::kEventOnPickup), hom::kFirePlayed);
  EXPECT_EQ(Pending("group"), 1);
  // An event without a generic name, and generic sounds switched off.
  FakeItem plain("coin");
  // kEventOnShow has no generic name, so an unbound item answers kFireUnbound even with generic
  // sounds on.
  EXPECT_EQ(Manager().FireItemEvent(&plain, hom::kEventOnShow), hom::kFireUnbound);
  // Re-initialising with the second argument false switches generic sounds off for the rest of the
  // test.
  ASSERT_EQ(Manager().Init(hom::HOMSoundBank::kDefaultSoundMap, false), &Manager());
  // With generic sounds off, the same unbound pickup now answers kFireNothing instead of playing
  // "generic".
  EXPECT_EQ(Manager().FireItemEvent(&plain, hom::kEventOnPickup), hom::kFireNothing);
  // A null item is accepted and does nothing.
  EXPECT_EQ(Manager().FireItemEvent(nullptr, hom::kEventOnPickup), hom::kFireNothing);
}

TEST_F(HOMAudioManagerTest, RoomMinigameAndEffectChains) {
  table_.Bind("jigsaw", hom::kSoundKindGameType, hom::kEventOnCorrect, "group");
  table_.Bind("GENERIC_MINIGAME_COMPLETE", hom::kSoundKindEvent, hom::kEventOnActivate, "generic");
  table_.Bind("GENERIC_ROOM_ENTER", hom::kSoundKindEvent, hom::kEventOnActivate, "generic");
  FakeMinigame minigame;
  // No record is bound for the data name "jigsaw_01", so the game type "jigsaw" answers.
  EXPECT_EQ(Manager().FireMinigameEvent(&minigame, hom::kEventOnCorrect), hom::kFirePlayed);
  EXPECT_EQ(Pending("group"), 1) << "the game type answers for the minigame";
  minigame.type = "other";
  // A game type without a record falls to the generic minigame sound.
  EXPECT_EQ(Manager().FireMinigameEvent(&minigame, hom::kEventOnCorrect), hom::kFirePlayed);
  EXPECT_EQ(Pending("generic"), 1);
  minigame.hasData = false;
  EXPECT_EQ(Manager().FireMinigameEvent(&minigame, hom::kEventOnCorrect), hom::kFireNothing);

  FakeRoom room;
  // Rooms fall back to the generic room sound too; Pending reaches 2 since the minigame's generic
  // play is still queued.
  EXPECT_EQ(Manager().FireRoomEvent(&room, hom::kEventOnEnter), hom::kFirePlayed);
  EXPECT_EQ(Pending("generic"), 2);
  // Effects have no generic sounds.
  EXPECT_EQ(Manager().FireEffectEvent(&room, "sparkle", hom::kEventOnShow), hom::kFireNothing);
}

TEST_F(HOMAudioManagerTest, EventOutsideTheTableAnswersUnboundBeforeAnyLookup) {
  table_.Bind("key", hom::kSoundKindItem, hom::kEventOnPickup, "own");
  // These events lie outside the table, and lookups staying at 0 shows the range is checked before
  // the table is asked.
  for (int32_t event : {-1, 15, 1000}) {
    table_.lookups = 0;
    EXPECT_EQ(Manager().FireEvent("key", hom::kSoundKindItem, event, nullptr), hom::kFireUnbound);
    EXPECT_EQ(table_.lookups, 0) << event;
  }
  // An empty name answers kFireNothing rather than kFireUnbound.
  EXPECT_EQ(Manager().FireEvent("", hom::kSoundKindItem, 0, nullptr), hom::kFireNothing);
}

TEST_F(HOMAudioManagerTest, ActiveLoopsCountOwnersOnce) {
  table_.Bind("fan", hom::kSoundKindItem, hom::kEventActiveLoop, "hum");
  // Declaring an already bound record keeps its variant, since the map's operator[] leaves an
  // existing entry alone.
  table_.Declare("fan", hom::kSoundKindItem);
  FakeItem first("fan");
  FakeItem second("fan");
  EXPECT_EQ(Manager().FireItemEvent(&first, hom::kEventActiveLoop), hom::kFirePlayed);
  // Firing again for the same owner keeps one reference.
  EXPECT_EQ(Manager().FireItemEvent(&first, hom::kEventActiveLoop), hom::kFirePlayed);
  EXPECT_EQ(References("hum"), 1) << "one owner holds one reference";
  // A second, distinct owner adds a reference even under the same record name.
  EXPECT_EQ(Manager().FireItemEvent(&second, hom::kEventActiveLoop), hom::kFirePlayed);
  EXPECT_EQ(References("hum"), 2);
  // Without an owner the active-loop event answers kFireNothing and takes no reference.
  EXPECT_EQ(Manager().FireEvent("fan", hom::kSoundKindItem, hom::kEventActiveLoop, nullptr),
            hom::kFireNothing);

  // Deactivating takes the owner off the record's loop; no sound of its own then releases
  // what it still holds.
  EXPECT_EQ(Manager().FireItemEvent(&first, hom::kEventOnDeactivate), hom::kFireNoSound);
  // "fan" has no deactivate variant, hence kFireNoSound, yet first's reference is released,
  // leaving second's.
  EXPECT_EQ(References("hum"), 1);
  // Loop lookup ignores case: "HUM" finds the loop started as "hum".
  ASSERT_NE(Manager().FindActiveLoop("HUM"), nullptr);
  EXPECT_EQ(Manager().FindActiveLoop("hum")->owners.size(), 1u);

  // A room releases its own loops and its items'.
  FakeRoom room;
  // The room holds no loop itself, but both items' loops are released through it.
  room.items = {&first, &second};
  Manager().ReleaseRoomLoops(&room);
  EXPECT_EQ(References("hum"), 0);
  EXPECT_EQ(Manager().GetActiveLoopCount(), 0u);

  // Without an owner the loop calls are refused; an ambient sound is no active loop.
  DebugCapture log;
  // A null owner fails the programmer assert, whose banner the capture collects.
  Manager().StartActiveLoop("hum", nullptr);
  EXPECT_NE(log.text().find("--- PROGRAMMER ASSERT!!! ---"), std::string::npos);
  // wind becomes an ambient loop with a 1 s fade and one reference.
  Manager().AddAmbientLoop("wind", 1.0f);
  Manager().StartActiveLoop("wind", &room);
  EXPECT_NE(log.text().find("Sound wind is being used as ambient loop; ignoring this "
                            "EVENT_ACTIVELOOP event!!!"),
            std::string::npos);
  // The refused active-loop start takes no second reference on wind.
  EXPECT_EQ(References("wind"), 1);

  Manager().StartActiveLoop("hum", &room);
  // Reset drops every active loop with its references and forgets the last hovered item.
  Manager().Reset(false);
  EXPECT_EQ(References("hum"), 0);
  EXPECT_EQ(Manager().GetActiveLoopCount(), 0u);
  EXPECT_EQ(Manager().GetLastHoverOwner(), nullptr);
}

TEST_F(HOMAudioManagerTest, AmbientFadeInReversesIntoAShorterFadeOut) {
  // wind starts fading in over 2 s.
  Manager().AddAmbientLoop("wind", 2.0f);
  // Ambient names ignore case, so "WIND" adds no second loop.
  Manager().AddAmbientLoop("WIND", 2.0f);
  ASSERT_EQ(Manager().GetAmbientLoops().size(), 1u);
  EXPECT_TRUE(Manager().IsAmbientLoop("Wind"));
  Manager().Update(0.5f);
  // Stopping half a second into the fade-in turns it into a fade-out of the given 1 s with only
  // 0.5 s left.
  Manager().StopAmbientLoop("wind", 1.0f);
  const HOMAudioManager::AmbientLoop& loop = *Manager().GetAmbientLoops()[0];
  EXPECT_EQ(loop.state, HOMAudioManager::kFadingOut);
  EXPECT_FLOAT_EQ(loop.fade.duration, 1.0f);
  EXPECT_FLOAT_EQ(loop.fade.remaining, 0.5f);
  // 0.45 s of the 0.5 s left have passed, so the loop is still there.
  Manager().Update(0.45f);
  EXPECT_TRUE(Manager().IsAmbientLoop("wind"));
  // 0.55 s in all passes the 0.5 s left, so the loop is removed and its reference released.
  Manager().Update(0.1f);
  EXPECT_FALSE(Manager().IsAmbientLoop("wind")) << "faded out within 0.5 s";
  EXPECT_EQ(References("wind"), 0);
}

TEST_F(HOMAudioManagerTest, ZeroLengthFadesEndAtOnce) {
  // A zero fade time makes the loop steady on the first update, even one of zero seconds.
  Manager().AddAmbientLoop("hum", 0.0f);
  Manager().Update(0.0f);
  ASSERT_EQ(Manager().GetAmbientLoops().size(), 1u);
  EXPECT_EQ(Manager().GetAmbientLoops()[0]->state, HOMAudioManager::kSteady);
  // With an empty name the stop still ends the one loop there, and a zero fade-out removes it on
  // the next update.
  Manager().StopAmbientLoop("", 0.0f);
  Manager().Update(0.0f);
  EXPECT_TRUE(Manager().GetAmbientLoops().empty());

  audio::Audio::Instance().SetMusicVolume(60);
  Manager().SetMusicFadeTime(0.0f);
  Manager().FadeMusic(true);
  // A zero fade time jumps straight to silence; a remaining time below zero marks the fade as
  // finished.
  Manager().Update(0.0f);
  EXPECT_EQ(static_cast<int>(audio::Audio::Instance().GetMusicVolume()), 0);
  EXPECT_LT(Manager().GetMusicFade().remaining, 0.0f);
}

TEST_F(HOMAudioManagerTest, MusicFadeGivesWayToTheVolumeSlider) {
  audio::Audio& back = audio::Audio::Instance();
  back.SetMusicVolume(80);
  Manager().FadeMusic(true);
  // The expected values fit a linear fade over 1 s: 80 × (1 − 0.25 / 1) = 60.
  Manager().Update(0.25f);
  EXPECT_EQ(static_cast<int>(back.GetMusicVolume()), 60);
  back.SetMusicVolume(45);  // the player moves the slider
  // The next update leaves the slider's 45 in place and ends the fade.
  Manager().Update(0.25f);
  EXPECT_EQ(static_cast<int>(back.GetMusicVolume()), 45);
  EXPECT_LT(Manager().GetMusicFade().remaining, 0.0f);

  // Down again saves 45; up goes back to it.
  Manager().FadeMusic(true);
  // Two seconds outlast the fade, so the volume reaches 0, while 45 is kept for the way back up.
  Manager().Update(2.0f);
  EXPECT_EQ(static_cast<int>(back.GetMusicVolume()), 0);
  Manager().FadeMusic(false);
  // Half way up: 45 × 0.5 = 22.5, cut to 22 by the int cast.
  Manager().Update(0.5f);
  EXPECT_EQ(static_cast<int>(back.GetMusicVolume()), 22);
  // 1.1 s in all passes the fade's end, and the volume stops at the saved 45 rather than rising
  // past it.
  Manager().Update(0.6f);
  EXPECT_EQ(static_cast<int>(back.GetMusicVolume()), 45);
}

TEST_F(HOMAudioManagerTest, SfxVolumeNearOneUsesThePlainCall) {
  const int index = Engine().GetSoundMap()->FindSound("own");
  // A volume this close to 1 is treated as 1, so the slot records exactly 1.0f, not the float
  // passed.
  Manager().PlaySfx("own", 0.9999999f);
  EXPECT_EQ(Engine().GetSoundSlots()[static_cast<size_t>(index)].volume, 1.0f);
  // A volume well below 1 reaches the slot unchanged.
  Manager().PlaySfx("group", 0.5f);
  const int group = Engine().GetSoundMap()->FindSound("group");
  EXPECT_EQ(Engine().GetSoundSlots()[static_cast<size_t>(group)].volume, 0.5f);
}

}  // namespace
