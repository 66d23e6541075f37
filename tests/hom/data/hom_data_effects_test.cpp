// Effects with their item lists, room transitions keyed by both rooms, item animation speeds
// and video animation frames.
#include "hom/data/hom_data_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_table_fixture.h"

namespace {

using data_test::DataTableTest;
using Names = std::vector<std::string>;

TEST_F(DataTableTest, EffectsNeedNameAndTypeAndSplitTheirItems) {
  Script("effects.lua",
         "Effects = {\n"
         "  { Name = 'sparkle', Type = 'part', File = 'p.lua', Items = ' a, b/c|d;;e ',\n"
         "    Duration = 2, OffsetX = 3, OffsetY = -4, DefaultParams = 'Scale[2]' },\n"
         "  { Name = 'untyped', File = 'x' }, { Type = 'sprite' },\n"
         "  { Name = 'SPARKLE', Type = 'video' }, { Name = 'plain', Type = 'sprite' },\n"
         "}\n");
  hom::EffectData effects;
  // Two of the five entries are kept. 'untyped' has no Type, the third has no Name, and 'SPARKLE'
  // adds no record of its own.
  EXPECT_EQ(effects.Count(), 2u);
  EXPECT_EQ(effects.Find("untyped"), nullptr);
  const hom::EffectInfo* s = effects.Find("sparkle");
  ASSERT_NE(s, nullptr);
  // The lookup still gives the 'part' entry, not the later same-named 'video' one.
  EXPECT_EQ(s->Type, "part");
  EXPECT_EQ(s->File, "p.lua");
  // ' a, b/c|d;;e ' splits at commas, slashes, bars and semicolons. Spaces are trimmed and the
  // empty piece between ';;' is dropped, which leaves five names.
  EXPECT_EQ(s->Items, (Names{"a", "b", "c", "d", "e"}));
  EXPECT_FLOAT_EQ(s->Duration, 2.0f);
  EXPECT_FLOAT_EQ(s->OffsetX, 3.0f);
  EXPECT_FLOAT_EQ(s->OffsetY, -4.0f);
  EXPECT_EQ(s->DefaultParams, "Scale[2]");
  const hom::EffectInfo* plain = effects.Find("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->Items.empty());
  // Fields left out of the script take defaults: Duration -1, offsets 0 and an empty Items list.
  EXPECT_FLOAT_EQ(plain->Duration, -1.0f);
  EXPECT_FLOAT_EQ(plain->OffsetX, 0.0f);
}

TEST_F(DataTableTest, TransitionsAreKeyedByTheRoomsJoinedInOneDirection) {
  Script("transitions.lua",
         "Transitions = {\n"
         "  { RoomFrom = 'hall', RoomTo = 'kitchen', CustomTransitionName = 'slide',\n"
         "    Sound = 'whoosh', IntermediateSprite = 'mid', Duration = 1.5, SpeedUp = 2 },\n"
         "  { RoomTo = 'attic' }, { Sound = 'nothing' },\n"
         "}\n");
  hom::TransitionData transitions;
  // The third entry names neither room, so it has no key and is left out.
  EXPECT_EQ(transitions.Count(), 2u);
  // The key is RoomFrom followed directly by RoomTo with no separator, and the record's Name is
  // that same string.
  const hom::TransitionInfo* t = transitions.Find(std::string("hall") + "kitchen");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Name, "hallkitchen");
  EXPECT_EQ(t->CustomTransitionName, "slide");
  EXPECT_EQ(t->Sound, "whoosh");
  EXPECT_EQ(t->IntermediateSprite, "mid");
  EXPECT_FLOAT_EQ(t->Duration, 1.5f);
  EXPECT_FLOAT_EQ(t->SpeedUp, 2.0f);
  // Rooms join in one direction only, so the same pair reversed is a different key.
  EXPECT_EQ(transitions.Find("kitchenhall"), nullptr);
  // With no RoomFrom the key is just 'attic'. Duration and SpeedUp left unset read as -1.
  const hom::TransitionInfo* attic = transitions.Find("attic");
  ASSERT_NE(attic, nullptr);
  EXPECT_FLOAT_EQ(attic->Duration, -1.0f);
  EXPECT_FLOAT_EQ(attic->SpeedUp, -1.0f);
}

TEST_F(DataTableTest, ItemAnimationSpeeds) {
  Script("itemanim.lua",
         "ItemAnim = { { Name = 'float', RandomMoveSpeed = 1, MoveToFoundSlotSpeed = 2,\n"
         "  RotationSpeed = 3 }, { Name = 'still' }, { RotationSpeed = 9 } }\n");
  hom::ItemAnimData anims;
  // The entry with only a RotationSpeed has no Name and is dropped. Lookup ignores letter case, as
  // 'FLOAT' shows.
  EXPECT_EQ(anims.Count(), 2u);
  const hom::ItemAnimInfo* f = anims.Find("FLOAT");
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->RandomMoveSpeed, 1.0f);
  EXPECT_FLOAT_EQ(f->MoveToFoundSlotSpeed, 2.0f);
  EXPECT_FLOAT_EQ(f->RotationSpeed, 3.0f);
  const hom::ItemAnimInfo* s = anims.Find("still");
  ASSERT_NE(s, nullptr);
  // Speeds that are not given stay 0.
  EXPECT_EQ(s->RandomMoveSpeed + s->MoveToFoundSlotSpeed + s->RotationSpeed, 0.0f);
}

TEST_F(DataTableTest, VideoAnimationFramesAreSortedNumbers) {
  Script("videoanim.lua",
         "VideoAnim = {\n"
         "  { Name = 'sorted', Video = 'tv', Frames = '30, 10|20', Start = true,\n"
         "    IsBlocking = true },\n"
         "  { Name = 'text', Frames = '5,x' }, { Name = 'signs', Frames = '-3|| 7a ,+2' },\n"
         "  { Name = 'none' }, { Video = 'nameless' },\n"
         "}\n");
  hom::VideoAnimData videos;
  // Four named entries are kept, and the one with only a Video is dropped.
  EXPECT_EQ(videos.Count(), 4u);
  const hom::VideoAnimInfo* s = videos.Find("sorted");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Video, "tv");
  EXPECT_TRUE(s->Start);
  EXPECT_TRUE(s->IsBlocking);
  struct Case {
    const char* name;
    std::vector<int32_t> frames;
  };
  // Each Frames string is split like Items, each piece is read as its leading number, and the
  // result is sorted. So '30, 10|20' gives 10 20 30, 'x' reads as 0 beside 5, ' 7a ' reads as 7
  // and '+2' as 2. The empty piece in '||' is dropped, and a missing Frames gives no frames.
  const Case cases[] = {
      {"sorted", {10, 20, 30}}, {"text", {0, 5}}, {"signs", {-3, 2, 7}}, {"none", {}}};
  for (const Case& c : cases) {
    const hom::VideoAnimInfo* v = videos.Find(c.name);
    ASSERT_NE(v, nullptr) << c.name;
    EXPECT_EQ(v->Frames, c.frames) << c.name;
  }
  // Start and IsBlocking are false when not given.
  EXPECT_FALSE(videos.Find("none")->Start);
  EXPECT_FALSE(videos.Find("none")->IsBlocking);
}

}  // namespace
