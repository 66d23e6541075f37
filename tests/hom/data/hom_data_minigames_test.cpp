// Minigame records: defaults, every key read, the tuning values from the text and the
// numbered pairs, and copies.
#include "hom/data/hom_data_minigames.h"

#include <gtest/gtest.h>

#include <string>

#include "data_table_fixture.h"

namespace {

using data_test::DataTableTest;

// A record needs both a Name and a Type: 'untyped', the nameless record and the string are
// dropped, and 'BARE' repeats 'bare', which leaves Count at 2.
TEST_F(DataTableTest, MinigameDefaultsAndRequiredKeys) {
  Script("minigames.lua",
         "Minigames = {\n"
         "  { Name = 'bare', Type = 'ho_normal' },\n"
         "  { Name = 'BARE', Type = 'pictureswap', Rounds = 5 },\n"
         "  { Name = 'untyped' }, { Type = 'nameless' }, 'text',\n"
         "  { Name = 'full', Type = 'ho_normal', Room = 'r', Layout = 'l', UIType = 'ut',\n"
         "    UIPanel = 'up', ItemList = 'il', ItemC = 7, Rounds = 2, StartAnim = 'sa',\n"
         "    CloseAnim = 'ca', ItemAnim = 'ia', ShadowFX = 'sf', RewardItem = 'ri',\n"
         "    NextGame = 'ng', OnStart = 'os', OnHint = 'oh', OnWinGame = 'ow',\n"
         "    OnComplete = 'oc', OnClose = 'ocl', ClearTooltip = 3, CompletionKeyword = 'ck',\n"
         "    CompletedMessage = 'cm', CompletedKeyword = 'cdk', HintID = 'hi',\n"
         "    BlackList = 'bl', CustomData = 'cd', AppData = 'ad', EndDelayFX = 'ed',\n"
         "    WinRoundFX = 'wr', WinDelay = 2.5, ClickContinue = true, FastSkip = true,\n"
         "    ClearMouseItem = true, TriggerItem = 'ti', OnTriggerFailed = 'otf',\n"
         "    ExitItem = 'ei', ExitCursor = 'ec', ForceCursor = 'fc', LockMouseItem = 'lm',\n"
         "    DisableGenericSound = true, Rounds = 'x' },\n"
         "}\n");
  hom::MinigameData minigames;
  EXPECT_EQ(minigames.Count(), 2u);
  const hom::MinigameInfo* bare = minigames.Find("bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->Type, "ho_normal");  // the first of a name stays
  EXPECT_EQ(bare->Rounds, 1);
  EXPECT_EQ(bare->ItemC, 0);
  EXPECT_EQ(bare->ClearTooltip, -9999);
  EXPECT_FLOAT_EQ(bare->WinDelay, -1.0f);
  EXPECT_EQ(bare->EndDelayFX, "default");
  EXPECT_FALSE(bare->ClickContinue || bare->FastSkip || bare->ClearMouseItem ||
               bare->DisableGenericSound);
  // With neither a Parameters text nor numbered pairs, the tuning set is empty.
  EXPECT_EQ(bare->Parameters.Values().Size(), 0u);
  EXPECT_EQ(minigames.Find("untyped"), nullptr);

  // This record sets every text key, a whole number, a decimal and four flags, and it gives Rounds
  // twice, first as 2 and then as 'x'.
  const hom::MinigameInfo* full = minigames.Find("full");
  ASSERT_NE(full, nullptr);
  // texts and expected are read in step, so a field added to one array must go in at the same
  // place in the other; the index streamed on failure names the field.
  const std::string texts[] = {full->Room,
                               full->Layout,
                               full->UIType,
                               full->UIPanel,
                               full->ItemList,
                               full->StartAnim,
                               full->CloseAnim,
                               full->ItemAnim,
                               full->ShadowFX,
                               full->RewardItem,
                               full->NextGame,
                               full->OnStart,
                               full->OnHint,
                               full->OnWinGame,
                               full->OnComplete,
                               full->OnClose,
                               full->HintID,
                               full->CompletionKeyword,
                               full->CompletedMessage,
                               full->CompletedKeyword,
                               full->BlackList,
                               full->CustomData,
                               full->AppData,
                               full->EndDelayFX,
                               full->WinRoundFX,
                               full->TriggerItem,
                               full->OnTriggerFailed,
                               full->ExitItem,
                               full->ExitCursor,
                               full->ForceCursor,
                               full->LockMouseItem};
  const char* expected[] = {"r",  "l",  "ut", "up", "il",  "sa", "ca", "ia", "sf",  "ri", "ng",
                            "os", "oh", "ow", "oc", "ocl", "hi", "ck", "cm", "cdk", "bl", "cd",
                            "ad", "ed", "wr", "ti", "otf", "ei", "ec", "fc", "lm"};
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(texts[i], expected[i]) << i;
  EXPECT_EQ(full->ItemC, 7);
  EXPECT_EQ(full->Rounds, 1);  // not a number: the default
  EXPECT_EQ(full->ClearTooltip, 3);
  EXPECT_FLOAT_EQ(full->WinDelay, 2.5f);
  EXPECT_TRUE(full->ClickContinue && full->FastSkip && full->ClearMouseItem &&
              full->DisableGenericSound);
}

// Parameters holds Name[value] pairs, and a quoted value is stored as text without its quotes.
// Param1/Value1, Param2 and so on are then read in order. A name without a value gets the number
// 0, and a later value replaces the text's value for the same name. Reading stops at the first
// missing ParamN, so Param4, after the gap, is not stored.
TEST_F(DataTableTest, MinigameParametersFromTextAndNumberedPairs) {
  Script("minigames.lua",
         "Minigames = {\n"
         "  { Name = 'p', Type = 't', Parameters = \"Speed[1.5],Title['a b'],Count[3]\",\n"
         "    Param1 = 'Count', Value1 = 9, Param2 = 'NoValue', Param4 = 'Gap', Value4 = 4 },\n"
         "}\n");
  hom::MinigameData minigames;
  const hom::MinigameInfo* p = minigames.Find("p");
  ASSERT_NE(p, nullptr);
  const num::ParamSet& set = p->Parameters;
  EXPECT_FLOAT_EQ(set.GetFloat("Speed", 0.0f), 1.5f);
  EXPECT_EQ(set.GetString("Title", ""), "a b");
  ASSERT_NE(set.FindTyped("Count", num::ParamSet::TYPE_NUMBER), nullptr);
  EXPECT_FLOAT_EQ(set.GetFloat("Count", 0.0f), 9.0f);  // the numbered value wins
  ASSERT_NE(set.FindTyped("NoValue", num::ParamSet::TYPE_NUMBER), nullptr);
  // NoValue is stored as the number 0, so the -1 fallback is not used.
  EXPECT_FLOAT_EQ(set.GetFloat("NoValue", -1.0f), 0.0f);
  EXPECT_EQ(set.FindTyped("Gap", num::ParamSet::TYPE_NUMBER), nullptr);  // after the gap

  // A copy (as the developer cheat makes) carries the fields and its own tuning values.
  hom::MinigameInfo copy(*p);
  EXPECT_EQ(copy.Name, "p");
  // Checking the size and a text value as well as Count shows that both kinds of value come across
  // in the copy.
  EXPECT_EQ(copy.Parameters.Values().Size(), set.Values().Size());
  EXPECT_FLOAT_EQ(copy.Parameters.GetFloat("Count", 0.0f), 9.0f);
  EXPECT_EQ(copy.Parameters.GetString("Title", ""), "a b");
}

}  // namespace
