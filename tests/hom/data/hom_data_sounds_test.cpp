// Sound records: the simple and list forms of an event, variant choice by keywords, numbered
// records and the target and event names.
#include "hom/data/hom_data_sounds.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_rms.h"
#include "data_table_fixture.h"
#include "hom/core/hom_game_rms.h"
#include "hom/data/hom_data_sound_choice.h"

namespace {


using SoundTableTest = data_test::KeywordStoreTest;

// Each record shows one way of writing an event. A plain name takes its type from "<event>_Type",
// read without case. A type in brackets wins over that key, so 'whirr[loop]' stays a loop although
// OnUse_Type says music. A list uses commas and 'cond:name' pieces.
TEST_F(SoundTableTest, SimpleAndListFormsOfAnEvent) {
  Script("sounds.lua",
         "Sounds = {\n"
         "  { Name = 'plain', OnUse = 'whirr', OnUse_Type = 'LOOP', OnPickup_Type = 'sting' },\n"
         "  { Name = 'bracket', OnUse = 'whirr[loop]', OnUse_Type = 'music' },\n"
         "  { Name = 'blank', OnUse = ' whirr [sting]', OnHint = '  spaced ' },\n"
         "  { Name = 'two', OnPickup = 'A:chime[sting], clink', ActiveLoop = 'x:y:z[set],' },\n"
         "  { Name = 'list', OnUse = 'a, b', OnUse_Type = 'loop', OnShow = ':solo[bogus]' },\n"
         "}\n");
  hom::SoundData sounds;
  struct Case {
    const char* record;
    int32_t event;
    size_t variants;
    int32_t defaultVariant;
    const char* name;
    const char* condition;
    int32_t type;
  };
  // Rows give record, event, variant count, default variant, and the first variant's name,
  // condition and type. 'blank' keeps "whirr " with its trailing space, and an unbracketed text
  // keeps all its spaces. 'x:y:z[set],' reads condition x and name y, and its trailing empty piece
  // is dropped. A default of -1 means no unconditional variant exists.
  const Case cases[] = {
      {"plain", hom::kSoundOnUse, 1, 0, "whirr", "", hom::kSoundLoop},
      {"plain", hom::kSoundOnPickup, 0, -1, "", "", 0},
      {"bracket", hom::kSoundOnUse, 1, 0, "whirr", "", hom::kSoundLoop},
      {"blank", hom::kSoundOnUse, 1, 0, "whirr ", "", hom::kSoundSting},
      {"blank", hom::kSoundOnHint, 1, 0, "  spaced ", "", hom::kSoundInstant},
      {"two", hom::kSoundOnPickup, 2, 1, "chime", "A", hom::kSoundSting},
      {"two", hom::kSoundActiveLoop, 1, -1, "y", "x", hom::kSoundSet},
      // The "_Type" key counts only in the simple form.
      {"list", hom::kSoundOnUse, 2, 0, "a", "", hom::kSoundInstant},
      {"list", hom::kSoundOnShow, 1, 0, "solo", "", hom::kSoundInstant},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " " + hom::SoundEventName(c.event));
    // None of these records sets Type, so each is found under the item target.
    const hom::SoundInfo* record = sounds.FindSound(c.record, hom::kSoundTargetItem);
    ASSERT_NE(record, nullptr);
    // Events is indexed directly by event number.
    const hom::SoundEvent& slot = record->Events[c.event];
    ASSERT_EQ(slot.Variants.size(), c.variants);
    EXPECT_EQ(slot.DefaultVariant, c.defaultVariant);
    // An empty slot has no variant whose fields could be checked.
    if (c.variants == 0) continue;
    EXPECT_EQ(slot.Variants[0].SoundName, c.name);
    EXPECT_EQ(slot.Variants[0].Condition, c.condition);
    EXPECT_EQ(slot.Variants[0].SoundType, c.type);
  }
  // Events[0] must be the OnPickup slot, since that is the only event of 'two' with a second
  // variant.
  EXPECT_EQ(sounds.FindSound("two", hom::kSoundTargetItem)->Events[0].Variants[1].SoundName,
            "clink");
  // No record here has Type 'group'.
  EXPECT_FALSE(sounds.HasGroupSounds());
}

// In 'one', "A" picks chime. Otherwise the first unconditional variant wins, so clink is chosen
// over clonk. 'both' has no unconditional variant, so without a matching keyword it yields "" with
// the instant type. With "A;B" both conditions hold and the later one, second, wins.
TEST_F(SoundTableTest, LastHoldingConditionWinsElseTheFirstUnconditional) {
  Script("sounds.lua",
         "Sounds = {\n"
         "  { Name = 'one', OnPickup = 'A:chime[sting], clink, clonk' },\n"
         "  { Name = 'both', OnPickup = 'A:first, B:second[loop]' },\n"
         "}\n");
  hom::SoundData sounds;
  const hom::SoundInfo* one = sounds.FindSound("one", hom::kSoundTargetItem);
  const hom::SoundInfo* both = sounds.FindSound("both", hom::kSoundTargetItem);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(both, nullptr);
  struct Case {
    const char* keywords;  // null: no store
    const hom::SoundInfo* record;
    const char* name;
    int32_t type;
  };
  const Case cases[] = {
      {nullptr, one, "clink", hom::kSoundInstant}, {"", one, "clink", hom::kSoundInstant},
      {"A", one, "chime", hom::kSoundSting},       {nullptr, both, "", hom::kSoundInstant},
      {"", both, "", hom::kSoundInstant},          {"A", both, "first", hom::kSoundInstant},
      {"B", both, "second", hom::kSoundLoop},      {"A;B", both, "second", hom::kSoundLoop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywords ? c.keywords : "(no store)");
    // Keywords() fills the fixture's keyword store. The other branch drops the store and clears
    // the GameRMS instance. With no store at all, ChooseVariant gives the same results as with
    // empty keywords.
    if (c.keywords) {
      Keywords(c.keywords);
    } else {
      store_.reset();
      GameRMS::SetInstance(nullptr);
    }
    // Starting at -1 shows that ChooseVariant writes the type even when it returns an empty name.
    int32_t type = -1;
    EXPECT_EQ(c.record->Events[hom::kSoundOnPickup].ChooseVariant(&type), c.name);
    EXPECT_EQ(type, c.type);
  }
}

// FromIdx..ToIdx expands one record into drip001 to drip003. Adding Variation 2 gives a second
// index per number, so 'drop' becomes six records. 'back' has a reversed range and is still stored
// under its plain name. 'huge' is refused as a whole, and the nameless group record is dropped.
TEST_F(SoundTableTest, NumberedRecordsAndTheirRanges) {
  Script(
      "sounds.lua",
      "Sounds = {\n"
      "  { Name = 'drip', FromIdx = 1, ToIdx = 3, OnShow = 'plip' },\n"
      "  { Name = 'drop', FromIdx = 1, ToIdx = 3, Variation = 2, Type = 'room', OnEnter = 'p' },\n"
      "  { Name = 'back', FromIdx = 5, ToIdx = 2 },\n"
      "  { Name = 'huge', FromIdx = 0, ToIdx = 2147483647, Variation = 3 },\n"
      "  { Name = 'drip001' },\n"
      "  { Type = 'group' },\n"
      "}\n");
  hom::SoundData sounds;
  for (const char* name : {"drip001", "drip002", "drip003"}) {
    // Find takes the full key: the name, an underscore, then the target's name.
    const hom::SoundInfo* r = sounds.Find(std::string(name) + "_item");
    ASSERT_NE(r, nullptr) << name;
    EXPECT_EQ(r->Name, name);
    EXPECT_EQ(r->Events[hom::kSoundOnShow].ChooseVariant(), "plip");
  }
  for (const char* name :
       {"drop001_001", "drop001_002", "drop002_001", "drop002_002", "drop003_001", "drop003_002"}) {
    const hom::SoundInfo* r = sounds.FindSound(name, hom::kSoundTargetRoom);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_EQ(r->Events[hom::kSoundOnEnter].ChooseVariant(), "p");
  }
  // Once a Variation is set, only names with both indexes exist.
  EXPECT_EQ(sounds.FindSound("drop001", hom::kSoundTargetRoom), nullptr);
  EXPECT_NE(sounds.FindSound("back", hom::kSoundTargetItem), nullptr);
  // The plain drip001 found its key taken by the numbered one; the oversized range is
  // refused whole.
  EXPECT_EQ(sounds.Count(), 3u + 6u + 1u);
  EXPECT_FALSE(sounds.HasGroupSounds());
}

// Type is read without case, so the second 'door' room record repeats the key and loses to the
// first one ('creak'). An unknown Type falls back to the item target. So the third 'door' is a
// separate item record.
TEST_F(SoundTableTest, TargetKindsAndGroupRecords) {
  Script("sounds.lua",
         "Sounds = {\n"
         "  { Name = 'door', Type = 'ROOM', OnEnter = 'creak' },\n"
         "  { Name = 'door', Type = 'Room', OnEnter = 'second' },\n"
         "  { Name = 'door', Type = 'nonsense', OnUse = 'knock' },\n"
         "  { Name = 'buttons', Type = 'GROUP', OnPickup = 'click' },\n"
         "}\n");
  hom::SoundData sounds;
  EXPECT_TRUE(sounds.HasGroupSounds());
  EXPECT_EQ(sounds.Find("door_room")->Events[hom::kSoundOnEnter].ChooseVariant(), "creak");
  // FindSound matches the name without case, and this ChooseVariant overload takes the event
  // number.
  EXPECT_EQ(sounds.FindSound("DOOR", hom::kSoundTargetItem)->ChooseVariant(hom::kSoundOnUse),
            "knock");
  // A kind outside the kinds reads as the item kind.
  EXPECT_EQ(sounds.FindSound("door", 9), sounds.FindSound("door", hom::kSoundTargetItem));
  EXPECT_EQ(sounds.FindSound("buttons", hom::kSoundTargetGroup)->Kind, hom::kSoundTargetGroup);

  // An event number outside the slots plays nothing and reads nothing.
  const hom::SoundInfo* door = sounds.FindSound("door", hom::kSoundTargetRoom);
  // Valid event numbers run from 0 to 14, so -1, 15 and 1000 all fall outside the slots.
  for (int32_t event : {-1, 15, 1000}) {
    int32_t type = -1;
    EXPECT_EQ(door->GetEvent(event), nullptr);
    EXPECT_EQ(door->ChooseVariant(event, &type), "");
    EXPECT_EQ(type, hom::kSoundInstant);
  }

  // AddRecord takes ownership of the record. It returns false here because the key door_room
  // already holds the first room record.
  auto extra = std::make_unique<hom::SoundInfo>();
  extra->Name = "door";
  extra->Kind = hom::kSoundTargetRoom;
  EXPECT_FALSE(sounds.AddRecord(std::move(extra)));
}

TEST(SoundNames, EventsKindsAndTypes) {
  EXPECT_STREQ(hom::SoundEventName(hom::kSoundOnHover), "OnHover");
  // Event numbers 12 to 14 are the last valid ones. Beyond them, and below 0, the name is
  // "invalid".
  EXPECT_STREQ(hom::SoundEventName(12), "OnWrong");
  EXPECT_STREQ(hom::SoundEventName(13), "OnEnter");
  EXPECT_STREQ(hom::SoundEventName(14), "ActiveLoop");
  EXPECT_STREQ(hom::SoundEventName(15), "invalid");
  EXPECT_STREQ(hom::SoundEventName(-1), "invalid");
  EXPECT_STREQ(hom::SoundTargetName(4), "gametype");
  // Out-of-range targets are named "item", matching how FindSound treats them.
  EXPECT_STREQ(hom::SoundTargetName(9), "item");
  EXPECT_STREQ(hom::SoundTargetName(-3), "item");
  EXPECT_EQ(hom::ParseSoundTarget("Effect"), hom::kSoundTargetEffect);
  EXPECT_EQ(hom::ParseSoundTarget("events"), hom::kSoundTargetItem);
  EXPECT_EQ(hom::ParseSoundType("Music"), hom::kSoundMusic);
  EXPECT_EQ(hom::ParseSoundType("SET"), hom::kSoundSet);
  // Type names are matched without case but are not trimmed, so " loop" is unknown and reads as
  // instant.
  EXPECT_EQ(hom::ParseSoundType(" loop"), hom::kSoundInstant);
}

}  // namespace

namespace sound_choice_test {

using SoundChoiceTest = data_test::KeywordStoreTest;

// What the audio manager asks: a record by target name and kind, then the event's variant.
TEST_F(SoundChoiceTest, TheAudioManagerFindsRecordsByNameAndKind) {
  Script("sounds.lua",
         "Sounds = {\n"
         "  { Name = 'door', Type = 'room', OnEnter = 'creak[sting]' },\n"
         "  { Name = 'tools', Type = 'group', OnPickup = 'clank' },\n"
         "}\n");
  // Load() reads the script just written into the shared table that ChooseTableSound and
  // TableHasGroupSounds consult.
  hom::SoundData::Instance().Load();
  // Both outputs start with junk so the checks prove they are overwritten.
  std::string sound = "stale";
  int32_t type = -1;
  EXPECT_TRUE(
      hom::ChooseTableSound("door", hom::kSoundTargetRoom, hom::kSoundOnEnter, &sound, &type));
  EXPECT_EQ(sound, "creak");
  EXPECT_EQ(type, hom::kSoundSting);
  // A record without that event answers with no sound; another kind finds no record.
  EXPECT_TRUE(
      hom::ChooseTableSound("door", hom::kSoundTargetRoom, hom::kSoundOnHint, &sound, &type));
  EXPECT_EQ(sound, "");
  // A room record does not answer for the item target, so no record is found and the call returns
  // false.
  EXPECT_FALSE(
      hom::ChooseTableSound("door", hom::kSoundTargetItem, hom::kSoundOnEnter, &sound, &type));
  EXPECT_TRUE(hom::TableHasGroupSounds());
}

}  // namespace sound_choice_test
