/*
 * Tests the pet tables loaded from the fixture's files. Pet records get stats that default to 1,
 * action factors default to 0, and part images keyed by category without regard to case.
 * Animations group by name and FindFollowUp picks at random among the records whose PrevAnim
 * matches. Missing or broken files leave the tables empty and stop CreatePet, and CucRand stays in
 * range and repeats under one seed.
 */
#include "game/pet/pet_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/tables/cuc_rand.h"
#include "pet_fixture.h"

namespace {

using pet_test::PetFixture;
using PetTablesTest = PetFixture;

}  // namespace

TEST_F(PetTablesTest, RecordsDefaultsAndPartImages) {
  pet::PetData& pets = pet::PetData::Instance();
  EXPECT_EQ(pets.Records().Size(), 2u);  // the nameless record is dropped
  pet::PetInfo* rex = pets.Find("REX");
  ASSERT_NE(rex, nullptr);
  EXPECT_EQ(rex->Class, "dog");
  EXPECT_FLOAT_EQ(rex->stats[pet::kHappy], 5.0f);
  EXPECT_FLOAT_EQ(rex->stats[pet::kFood], 1.0f);  // missing key: 1.0
  // "Fur" and "fur" are one category; "Ears" is read but Rex has none.
  ASSERT_NE(rex->partImages.Find("FUR"), nullptr);
  EXPECT_EQ(*rex->partImages.Find("fur"), "_tan");
  // Rex has a value only under PostCatFur, so one part image.
  EXPECT_EQ(rex->partImages.Size(), 1u);
  EXPECT_EQ(pets.Find("Stray")->partImages.Size(), 0u);

  pet::PetActionInfo* boost = pet::PetActionData::Instance().Find("boost");
  ASSERT_NE(boost, nullptr);
  EXPECT_FLOAT_EQ(boost->factors[pet::kHappy], 0.5f);
  EXPECT_FLOAT_EQ(boost->factors[pet::kFood], 0.0f);  // missing key: 0.0
  EXPECT_FLOAT_EQ(boost->factors[pet::kSmart], -1.0f);

  pet::PetClothingInfo* bow = pet::PetClothingData::Instance().Find("Bow");
  ASSERT_NE(bow, nullptr);
  EXPECT_EQ(bow->Category, "NECK");
  // The part table keeps all three records, "Fur" and "fur" included.
  EXPECT_EQ(pet::PetPartData::Instance().Ordered().size(), 3u);
}

TEST_F(PetTablesTest, AnimationGroupsAndDuplicateActions) {
  pet::PetAnimationData& anims = pet::PetAnimationData::Instance();
  pet::PetAnimGroup* idle = anims.Find("Default");
  ASSERT_NE(idle, nullptr);
  ASSERT_EQ(idle->records.size(), 2u);
  EXPECT_EQ(idle->records[1]->Anim, "dog_idle2");
  ASSERT_NE(anims.Find(""), nullptr);  // a nameless record groups under the empty name
  // A group's records keep file order, so records[0] of "jump" is its first record.
  EXPECT_EQ(anims.Find("jump")->records[0]->AddEffect, "sparkle");

  // The index keeps the first record of a name; the file-order list holds both.
  pet::PetActionData& actions = pet::PetActionData::Instance();
  EXPECT_EQ(actions.Find("play_fetch")->PlayAnimation, "sit");
  int fetches = 0;
  for (pet::PetActionInfo* record : actions.GetRecords()) fetches += record->Name == "play_fetch";
  EXPECT_EQ(fetches, 2);
  // GetRecords holds one more than Ordered: the second play_fetch, which the name index skips.
  EXPECT_EQ(actions.GetRecords().size(), actions.Ordered().size() + 1);
}

TEST_F(PetTablesTest, FollowUpsByPreviousAnimation) {
  Write("infos/pet_animation.lua", R"(pet_animation = {
    { Name = "sit", Anim = "a" },
    { Name = "rise", Anim = "b", PrevAnim = "Sit" },
    { Name = "roll", Anim = "c", PrevAnim = "SIT" },
    { Name = "wag", Anim = "d", PrevAnim = "" },
  })");
  pet::PetAnimationData& anims = pet::PetAnimationData::Instance();
  // An empty name and an animation nothing follows both give null.
  EXPECT_EQ(anims.FindFollowUp(""), nullptr);
  EXPECT_EQ(anims.FindFollowUp("wag"), nullptr);
  std::set<std::string> seen;
  // With seed 1, forty draws pick both rise and roll, whose PrevAnim matches "sit" without regard
  // to case.
  for (int i = 0; i < 40; ++i) {
    pet::PetAnimationInfo* next = anims.FindFollowUp("sit");
    ASSERT_NE(next, nullptr);
    seen.insert(next->Name);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"rise", "roll"}));
}

TEST_F(PetTablesTest, MissingOrBrokenFilesLeaveTablesEmpty) {
  // The pets file is removed, the actions file has an unclosed table and the clothing global is a
  // number, so all three tables load empty.
  Remove("infos/pets.lua");
  Write("infos/pet_actions.lua", "pet_actions = {");
  Write("infos/pet_clothing.lua", "pet_clothing = 5");
  EXPECT_EQ(pet::PetData::Instance().Records().Size(), 0u);
  EXPECT_EQ(pet::PetActionData::Instance().GetRecords().size(), 0u);
  EXPECT_EQ(pet::PetClothingData::Instance().Records().Size(), 0u);
  EXPECT_EQ(pet::CreatePet("Rex"), nullptr);
  // With no pet record, CreatePet logs one error and returns null.
  EXPECT_EQ(Count(MSG_ERROR, "Illegal pet type Rex"), 1);
}

TEST(CucRandTest, RangeAndSeed) {
  CucSeedRand(7);
  int32_t first[8];
  for (int32_t& v : first) {
    v = CucRand();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, kCucRandMax);
  }
  // Seeding with 7 again must give the same eight values in the same order.
  CucSeedRand(7);
  for (int32_t v : first) EXPECT_EQ(CucRand(), v);
}
