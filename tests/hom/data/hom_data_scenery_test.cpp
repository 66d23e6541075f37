// Scroll layers with timed actions in file order, zoom scales and snow sprites and wind.
#include "hom/data/hom_data_scenery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_table_fixture.h"

namespace {

using data_test::DataTableTest;

// Of the three layer entries, two are stored, because the one without a Name is dropped. Inside
// clouds' Actions the bare string 'skip' is not a table and is dropped too. The rest keep file
// order: Time 2 stays ahead of Time 1, so nothing sorts them.
TEST_F(DataTableTest, ScrollLayerKeepsTimedActionsInFileOrder) {
  Script(
      "scroll.lua",
      "ScrollLayers = {\n"
      "  { Name = 'clouds', Image = 'c.png', Speed = { 12, -3 }, Duration = 8,\n"
      "    EndActions = 'HIDE(clouds)',\n"
      "    Actions = { { Time = 2, Actions = 'late' }, 'skip', { Time = 1, Actions = 'early' },\n"
      "                { Actions = 'untimed' } } },\n"
      "  { Name = 'bare', Speed = 'fast', Actions = 'not a table' },\n"
      "  { Image = 'nameless' },\n"
      "}\n");
  hom::ScrollLayerData layers;
  EXPECT_EQ(layers.Count(), 2u);
  // The record was written as 'clouds', so finding it as "Clouds" shows that lookups ignore case.
  const hom::ScrollLayerInfo* c = layers.Find("Clouds");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Image, "c.png");
  EXPECT_FLOAT_EQ(c->Speed.x, 12.0f);
  EXPECT_FLOAT_EQ(c->Speed.y, -3.0f);
  EXPECT_FLOAT_EQ(c->Duration, 8.0f);
  EXPECT_EQ(c->EndActions, "HIDE(clouds)");
  // Four entries were written; only the three tables are kept.
  ASSERT_EQ(c->Actions.size(), 3u);
  EXPECT_FLOAT_EQ(c->Actions[0]->Time, 2.0f);
  EXPECT_EQ(c->Actions[0]->Actions, "late");
  EXPECT_FLOAT_EQ(c->Actions[1]->Time, 1.0f);
  EXPECT_EQ(c->Actions[1]->Actions, "early");
  // The third action has no Time key, so its time reads as 0.
  EXPECT_FLOAT_EQ(c->Actions[2]->Time, 0.0f);
  const hom::ScrollLayerInfo* bare = layers.Find("bare");
  ASSERT_NE(bare, nullptr);
  // On 'bare', Speed is a string and Actions is a string, not tables. So they read as a zero
  // vector and an empty list; no error is raised.
  EXPECT_FLOAT_EQ(bare->Duration, 0.0f);
  EXPECT_FLOAT_EQ(bare->Speed.x, 0.0f);
  EXPECT_FLOAT_EQ(bare->Speed.y, 0.0f);
  EXPECT_TRUE(bare->Actions.empty());
}

TEST_F(DataTableTest, ZoomScalesDefaultToZero) {
  Script("zoom.lua",
         "Zoom = { { Name = 'lens', Image = 'l.png', Mask = 'm.png' },\n"
         "  { Name = 'big', ScaleX = 2, ScaleY = 1.5 }, { Name = 'LENS', ScaleX = 9 } }");
  hom::ZoomData zoom;
  // 'LENS' repeats the key 'lens' once case is ignored. The first record stays, so its ScaleX = 9
  // is never seen and the count is 2.
  EXPECT_EQ(zoom.Count(), 2u);
  const hom::ZoomInfo* lens = zoom.Find("lens");
  ASSERT_NE(lens, nullptr);
  EXPECT_EQ(lens->Mask, "m.png");
  // A zoom record with no ScaleX or ScaleY reads 0 on both axes, not 1.
  EXPECT_FLOAT_EQ(lens->ScaleX, 0.0f);
  EXPECT_FLOAT_EQ(lens->ScaleY, 0.0f);
  EXPECT_FLOAT_EQ(zoom.Find("big")->ScaleX, 2.0f);
  EXPECT_FLOAT_EQ(zoom.Find("big")->ScaleY, 1.5f);
}

TEST_F(DataTableTest, SnowSplitsSpritesAndReadsWindByAxis) {
  Script("snow.lua",
         "Snow = { { Name = 'flurry', Sprites = 'a.png: b.png ,c.png||', Intensity = 40,\n"
         "           WindDirectionX = 0.5 },\n"
         "  { Name = 'still', WindDirectionY = -1 } }");
  hom::SnowData snow;
  const hom::SnowInfo* f = snow.Find("flurry");
  ASSERT_NE(f, nullptr);
  // The text 'a.png: b.png ,c.png||' is split on ':', ',' and '|'. Spaces around each piece are
  // trimmed and empty pieces are dropped, which leaves exactly three names.
  EXPECT_EQ(f->Sprites, (std::vector<std::string>{"a.png", "b.png", "c.png"}));
  EXPECT_EQ(f->Intensity, 40);
  EXPECT_FLOAT_EQ(f->WindDirection.x, 0.5f);
  // Each wind axis comes from its own key, WindDirectionX or WindDirectionY. An axis left unset
  // reads 0.
  EXPECT_FLOAT_EQ(f->WindDirection.y, 0.0f);
  const hom::SnowInfo* s = snow.Find("still");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->Sprites.empty());
  EXPECT_EQ(s->Intensity, 0);
  EXPECT_FLOAT_EQ(s->WindDirection.x, 0.0f);
  EXPECT_FLOAT_EQ(s->WindDirection.y, -1.0f);
}

}  // namespace
