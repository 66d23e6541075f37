/*
 * Tests pet creation, the preview and full modes, the action chain driven by animation ends,
 * stats, clothing and the saved record, using helpers from PetFixture and a fresh pet named "rex"
 * per test. SetMode(0) builds the panel, the "default" action and the starting stats, so tests
 * that make actions call it first. The owner callback and the per-action finished callback both
 * report back through plain functions with a void* user pointer. The record helpers below build
 * and read Save's byte layout field by field: magic, stat count, four floats, a worn count, then
 * fixed-size name fields.
 */
#include "game/pet/pet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/file_system.h"
#include "core/string_util.h"
#include "game/pet/pet_actions.h"
#include "game/pet/pet_radial_panel.h"
#include "graphics/fake_graphics.h"
#include "pet_fixture.h"
#include "ui/font_manager.h"
#include "ui/sprite_set.h"

namespace {

using pet_test::PetFixture;

// Shared state for OwnerCallback: ended collects, in order, each action name the pet reports at an
// animation end. Setting handle to true makes the callback answer that the owner took care of the
// end.
struct OwnerLog {
  std::vector<std::string> ended;  // action names the owner was told about
  bool handle = false;
};

// Owner callback for SetCallback. user must point to an OwnerLog, and the returned handle flag
// decides whether the pet moves on after the end.
bool OwnerCallback(const std::string& action, void* user) {
  auto* log = static_cast<OwnerLog*>(user);
  log->ended.push_back(action);
  return log->handle;
}

// Action-finished callback. user must point to an int, which goes up by one on each report.
void CountFinished(pet::PetActionInfo*, void* user) {
  ++*static_cast<int*>(user);
}

class PetTest : public PetFixture {
 protected:
  // EXPECT_NE is used because gtest's fatal ASSERT macros only work in functions returning void.
  // On failure the caller still gets the null pointer back.
  std::unique_ptr<pet::Pet> MakeRex() {
    std::unique_ptr<pet::Pet> rex = pet::CreatePet("rex");
    EXPECT_NE(rex, nullptr);
    return rex;
  }
};

TEST_F(PetTest, CreateAndModes) {
  EXPECT_EQ(pet::CreatePet("Stray"), nullptr);  // class "cat" is not registered
  EXPECT_EQ(pet::CreatePet("Nobody"), nullptr);
  EXPECT_EQ(Count(MSG_ERROR, "Illegal pet type Nobody"), 1);

  std::unique_ptr<pet::Pet> rex = MakeRex();
  rex->SetMode(1);  // preview: the default animation only
  EXPECT_EQ(AnimationName(*rex), "default");
  EXPECT_EQ(rex->GetPanel(), nullptr);
  EXPECT_EQ(rex->GetAction(), nullptr);
  // Preview mode sets up no stats, so Happy still reads 0.
  EXPECT_FLOAT_EQ(rex->GetStat(pet::kHappy), 0.0f);

  rex->SetMode(0);  // initialised once: panel, action "default", record stats
  pet::PetHelperPanel* panel = rex->GetPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetPet(), rex.get());
  EXPECT_EQ(ActionName(*rex), "default");
  EXPECT_FLOAT_EQ(rex->GetStat(pet::kHappy), 5.0f);
  rex->AddStat(pet::kHappy, 10.0f);
  // A second SetMode(0) keeps the same panel and does not reset the stats: 5 + 10 = 15 survives
  // it.
  rex->SetMode(0);
  EXPECT_EQ(rex->GetPanel(), panel);
  EXPECT_FLOAT_EQ(rex->GetStat(pet::kHappy), 15.0f);

  rex->MakeAction("play_fetch", nullptr, nullptr, false);
  rex->Wear("hat");
  // The debug text is compared whole. The worn item "hat" ends it, and every line, the last
  // included, ends in a newline.
  EXPECT_EQ(rex->BuildDebugText(), "sit(dog_sit)->wag\n1500\n100\n100\n100\nhat\n");
}

// Keeps the texts it is asked to draw and where.
class PetDebugFont : public Font {
 public:
  // Named "Default", the font name the pet's debug drawing looks for.
  PetDebugFont() : Font("Default") {}
  // Keeps only the text (converted to UTF-8), the last position and the last colour. Scale and the
  // other arguments are ignored.
  void DrawTextW(const std::u16string& text, const Vec2& position, const Vec2&, uint32_t,
                 uint32_t colour, uint32_t) override {
    drawn.push_back(util::WideToUtf8(text));
    at = position;
    lastColour = colour;
  }
  void BindAtlas(bool) override {}
  std::vector<std::string> drawn;
  Vec2 at{0.0f, 0.0f};
  uint32_t lastColour = 0;
};

TEST_F(PetTest, DebugTextIsDrawnUnderThePetWithTheDefaultFont) {
  std::unique_ptr<pet::Pet> rex = MakeRex();
  rex->SetMode(0);
  rex->DrawDebug(Vec2(0.0f, 0.0f), 1.0f);  // no "Default" font: nothing, and no fault
  auto owned = std::make_unique<PetDebugFont>();
  PetDebugFont* font = owned.get();
  // FontManager takes ownership, so the raw pointer stays valid only until Remove at the end of
  // the test.
  FontManager::Instance().Add("Default", std::move(owned));
  rex->position = Vec2(0.5f, 0.25f);
  rex->DrawDebug(Vec2(0.1f, 0.05f), 2.0f);
  ASSERT_EQ(font->drawn.size(), 1u);
  EXPECT_EQ(font->drawn[0], rex->BuildDebugText());
  EXPECT_FLOAT_EQ(font->at.x, 0.8f);  // ((0.5, 0.65) - (0.1, 0.05)) x 2
  // For y, (0.65 - 0.05) x 2 = 1.2. The text's anchor is 0.4 above the pet's y of 0.25, and that
  // is applied before the view offset and the scale.
  EXPECT_FLOAT_EQ(font->at.y, 1.2f);
  EXPECT_EQ(font->lastColour, 0xFFFFFFFFu);
  // Removed so later tests again run with no "Default" font.
  FontManager::Instance().Remove("Default");
}

TEST_F(PetTest, UpdateChainsCallbackNextAnimFollowUpNextActionAndDefault) {
  std::unique_ptr<pet::Pet> rex = MakeRex();
  OwnerLog owner;
  rex->SetCallback(&OwnerCallback, &owner);
  rex->SetMode(0);
  rex->MakeAction("play_fetch", nullptr, nullptr, false);
  // play_fetch opens with the sit animation.
  EXPECT_EQ(AnimationName(*rex), "sit");

  // The owner handles the end: nothing moves on.
  owner.handle = true;
  FinishAnimation(*rex);
  EXPECT_EQ(AnimationName(*rex), "sit");
  // A handled end is still reported, once.
  EXPECT_EQ(owner.ended, (std::vector<std::string>{"play_fetch"}));
  owner.handle = false;

  // One expected state after each further animation end, checked in order.
  struct Step {
    const char* animation;  // after the end of the current animation
    const char* action;
  };
  const Step steps[] = {
      {"wag", "play_fetch"},   // NextAnim of sit
      {"beg", "play_fetch"},   // follow-up: PrevAnim WAG
      {"wag", "mouseover"},    // run its course: NextAction
      {"beg", "mouseover"},    // follow-up again
      {"default", "default"},  // no NextAction: "default"
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.animation);
    FinishAnimation(*rex);
    EXPECT_EQ(AnimationName(*rex), s.animation);
    EXPECT_EQ(ActionName(*rex), s.action);
  }
  // Each end reports the action that was running when it ended. Four ends fall under play_fetch
  // (the handled one and three more), then two under mouseover. The end that falls back to
  // "default" is the sixth report.
  EXPECT_EQ(owner.ended, (std::vector<std::string>{"play_fetch", "play_fetch", "play_fetch",
                                                   "play_fetch", "mouseover", "mouseover"}));
}

TEST_F(PetTest, WithoutCallbackTheAnimationLoops) {
  std::unique_ptr<pet::Pet> rex = MakeRex();
  rex->SetMode(0);
  rex->MakeAction("play_fetch", nullptr, nullptr, false);
  // With no owner callback, each end of sit restarts sit, so three ends leave the action
  // unfinished.
  for (int i = 0; i < 3; ++i) FinishAnimation(*rex);
  EXPECT_EQ(AnimationName(*rex), "sit");
  EXPECT_FALSE(rex->GetAction()->IsFinished());
}

TEST_F(PetTest, ActionFactoryClassesAndFailures) {
  std::unique_ptr<pet::Pet> rex = MakeRex();
  pet::PetActionFactory& factory = pet::PetActionFactory::Instance();
  // An unknown name still yields an action object, but one with no record, whose name and next
  // action read as empty.
  std::unique_ptr<pet::PetAction> unknown = factory.Create(rex.get(), "no_such_action");
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->GetRecord(), nullptr);
  EXPECT_EQ(unknown->GetName(), "");
  EXPECT_EQ(unknown->GetNextAction(), "");
  unknown->Start();  // no record: nothing
  EXPECT_EQ(rex->GetAnimation(), nullptr);

  // "odd" gives no PetActionWear (a null result passes this check too), while "wear_bow" does.
  EXPECT_EQ(dynamic_cast<pet::PetActionWear*>(factory.Create(rex.get(), "odd").get()), nullptr);
  EXPECT_NE(dynamic_cast<pet::PetActionWear*>(factory.Create(rex.get(), "wear_bow").get()),
            nullptr);

  rex->SetMode(0);
  // With "default" gone as well, the failed MakeAction logs both that odd cannot be made and that
  // the fallback is missing, and the running action stays.
  factory.Unregister("default");
  rex->MakeAction("odd", nullptr, nullptr, false);
  EXPECT_EQ(ActionName(*rex), "default");  // the old action stays
  EXPECT_EQ(Count(MSG_ERROR, "Cannot find default pet action!"), 1);
  EXPECT_EQ(Count(MSG_ERROR, "Cannot create pet action odd!"), 1);
}

TEST_F(PetTest, FinishedActionWithoutSuccessorCallsBackEveryUpdate) {
  std::unique_ptr<pet::Pet> rex = MakeRex();
  OwnerLog owner;
  rex->SetCallback(&OwnerCallback, &owner);
  rex->SetMode(0);
  int finished = 0;
  // CountFinished counts every report that wear_nothing has finished.
  rex->MakeAction("wear_nothing", &CountFinished, &finished, false);
  pet::PetAction* wearing = rex->GetAction();
  // Without "default" a finished action has no successor, so it stays the current action.
  pet::PetActionFactory::Instance().Unregister("default");
  FinishAnimation(*rex);  // jump ends: the action is done, "default" cannot be made
  EXPECT_EQ(rex->GetAction(), wearing);
  EXPECT_TRUE(wearing->IsFinished());
  EXPECT_EQ(finished, 1);
  rex->Update(0.001f);
  rex->Update(0.001f);
  // The first report came at the jump's end; each of the two later updates, still finished and
  // without a successor, reports again: 1 + 2 = 3.
  EXPECT_EQ(finished, 3);
}

TEST_F(PetTest, ActionCallbackMayReplaceTheAction) {
  std::unique_ptr<pet::Pet> rex = MakeRex();
  OwnerLog owner;
  rex->SetCallback(&OwnerCallback, &owner);
  rex->SetMode(0);
  // Gives the callback the pet to act on and counts its calls.
  struct Ctx {
    pet::Pet* pet;
    int calls = 0;
  } ctx{rex.get()};
  // The finished callback makes a new action from inside the pet's own end handling.
  rex->MakeAction(
      "boost",
      [](pet::PetActionInfo*, void* user) {
        auto* c = static_cast<Ctx*>(user);
        ++c->calls;
        c->pet->MakeAction("inactive", nullptr, nullptr, false);
      },
      &ctx, false);
  FinishAnimation(*rex);
  EXPECT_EQ(ctx.calls, 1);
  // Making an action drops the pending one: the callback's choice stays.
  EXPECT_EQ(ActionName(*rex), "inactive");
  EXPECT_EQ(rex->GetPendingAction(), "");
}

TEST_F(PetTest, StatFactorsAndClamps) {
  std::unique_ptr<pet::Pet> rex = MakeRex();
  // Distinct starting values, so each factor's effect is visible.
  const float start[4] = {200.0f, 300.0f, 400.0f, 500.0f};
  for (int i = 0; i < 4; ++i) rex->AddStat(i, start[i]);
  rex->MakeAction("boost", nullptr, nullptr, false);  // factors (0.5, 0, 0, -1)
  // Each result equals value x (1 + factor): 200 x 1.5 = 300, 300 and 400 unchanged, 500 x 0 = 0.
  EXPECT_FLOAT_EQ(rex->GetStat(pet::kHappy), 300.0f);
  EXPECT_FLOAT_EQ(rex->GetStat(pet::kFood), 300.0f);
  EXPECT_FLOAT_EQ(rex->GetStat(pet::kLoyal), 400.0f);
  EXPECT_FLOAT_EQ(rex->GetStat(pet::kSmart), 0.0f);
  // AddStat clamps to the range 0..1000 in both directions.
  rex->AddStat(pet::kLoyal, 5000.0f);
  EXPECT_FLOAT_EQ(rex->GetStat(pet::kLoyal), 1000.0f);
  rex->AddStat(pet::kLoyal, -5000.0f);
  EXPECT_FLOAT_EQ(rex->GetStat(pet::kLoyal), 0.0f);
}

TEST_F(PetTest, WearingByCategory) {
  struct Case {
    const char* what;
    std::vector<std::string> wear;
    std::vector<std::string> worn;
  };
  const Case cases[] = {
      {"same category, other letter case: the first comes off", {"red_collar", "bow"}, {"bow"}},
      {"empty and missing categories displace nothing",
       {"scarf", "hat", "red_collar"},
       {"scarf", "hat", "red_collar"}},
      {"the same item twice is worn once", {"red_collar", "RED_COLLAR"}, {"RED_COLLAR"}},
      {"an empty-category item twice stays", {"scarf", "scarf"}, {"scarf"}},
      {"unknown clothing changes nothing", {"cape", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<pet::Pet> rex = MakeRex();
    // Each case starts from a fresh pet, so no worn items carry over between cases.
    for (const std::string& item : c.wear) rex->Wear(item);
    EXPECT_EQ(rex->GetWornNames(), c.worn);
  }
  std::unique_ptr<pet::Pet> rex = MakeRex();
  // An empty name is never reported as worn.
  EXPECT_FALSE(rex->IsWearing(""));
  rex->Wear("scarf");
  // Whichever spelling matches, the second call must leave the list empty and cause no error.
  rex->TakeOff("SCARF");
  rex->TakeOff("scarf");
  EXPECT_TRUE(rex->GetWornNames().empty());
}

// A press on the pet takes off what the bone under the point wears; a press beside the pet
// takes off nothing.
TEST_F(PetTest, APressOnAWornBoneTakesOffWhatItWears) {
  graphics_test::FakeGraphics graphics;
  // A 16x16 image gives the collar sprite a picture that can be hit-tested.
  graphics.AddImage("collar.png", 16, 16);
  ui::SpriteSet::Instance().CreateInstance("pet_collar_red", "collar.png", 1, 0, false, false, 0,
                                           0, false, -1, false);
  std::unique_ptr<pet::Pet> rex = MakeRex();
  rex->SetMode(0);
  // One frame with no time passing, before the collar is put on.
  rex->Update(0.0f);
  rex->Wear("red_collar");
  ASSERT_TRUE(rex->IsWearing("red_collar"));
  bones::BipedInstance& biped = rex->GetBiped();
  // A point 0.4 off the biped in both axes counts as beside the pet, so nothing comes off.
  rex->TakeOffAt(biped.position + Vec2(0.4f, 0.4f));
  EXPECT_TRUE(rex->IsWearing("red_collar"));
  // The collar's picture is the only one on the pet: find a point on it.
  std::optional<Vec2> onCollar;
  // Scans a square of ±0.1 around the biped position in 0.002 steps, about 101 x 101 points, and
  // stops at the first hit.
  for (float dy = -0.1f; dy <= 0.1f && !onCollar; dy += 0.002f) {
    for (float dx = -0.1f; dx <= 0.1f && !onCollar; dx += 0.002f) {
      const Vec2 p = biped.position + Vec2(dx, dy);
      if (biped.HitTest(p, 0.0f)) onCollar = p;
    }
  }
  ASSERT_TRUE(onCollar.has_value());
  rex->TakeOffAt(*onCollar);
  EXPECT_FALSE(rex->IsWearing("red_collar"));
}

TEST_F(PetTest, WearActionsWithAndWithoutToggle) {
  std::unique_ptr<pet::Pet> rex = MakeRex();
  rex->SetMode(0);
  // With toggle set and the item not yet worn, the action puts it on and is not an undo.
  rex->MakeAction("wear_collar", nullptr, nullptr, true);
  EXPECT_TRUE(rex->IsWearing("red_collar"));
  EXPECT_FALSE(rex->GetAction()->IsUndo());
  // Without toggle the action only puts on, even when the item is already worn.
  rex->MakeAction("wear_collar", nullptr, nullptr, false);  // on again
  EXPECT_TRUE(rex->IsWearing("red_collar"));
  rex->MakeAction("wear_collar", nullptr, nullptr, true);  // in place: taken off
  EXPECT_TRUE(rex->GetAction()->IsUndo());
  EXPECT_FALSE(rex->IsWearing("red_collar"));
  rex->MakeAction("wear_nothing", nullptr, nullptr, true);  // a plain action
  EXPECT_EQ(AnimationName(*rex), "jump");
  EXPECT_TRUE(rex->GetWornNames().empty());

  std::vector<pet::PetActionInfo*> closet;
  // The CLOSET menu holds three actions, with wear_collar first.
  rex->CollectMenuActions("CLOSET", closet);
  ASSERT_EQ(closet.size(), 3u);
  EXPECT_EQ(closet[0]->Name, "wear_collar");
}

// Returns only the bytes written, up to the write position, not the whole buffer.
std::string SavePet(pet::Pet& pet) {
  util::MemoryFile file;
  file.Open("", 0);
  EXPECT_TRUE(pet.Save(file));
  return std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.GetPosition());
}

// Wraps the string's bytes in a FileData that does not own them. endPosition reports how far Load
// read, and data is nulled afterwards so the FileData keeps no pointer into the string.
bool LoadPet(pet::Pet& pet, const std::string& bytes, uint32_t* endPosition = nullptr) {
  vfs::FileData data;
  data.data = reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data()));
  data.size = static_cast<uint32_t>(bytes.size());
  data.ownsData = false;
  const bool ok = pet.Load(data);
  if (endPosition) *endPosition = data.position;
  data.data = nullptr;
  return ok;
}

// Bytes in host order. The round-trip test shows this matches what Save writes.
std::string U32Bytes(uint32_t v) {
  return std::string(reinterpret_cast<const char*>(&v), 4);
}
std::string F32Bytes(float v) {
  return std::string(reinterpret_cast<const char*>(&v), 4);
}
// The name at the start of a zero-filled field of kPetNameField bytes.
std::string NameField(const std::string& name) {
  std::string field(pet::kPetNameField, '\0');
  field.replace(0, name.size(), name);
  return field;
}
// Builds a record by hand in Save's order. The counts need not match the data that follows, which
// lets the damaged cases be written.
std::string Record(uint32_t magic, uint32_t statCount, const std::vector<float>& stats,
                   uint32_t worn, const std::string& names) {
  std::string bytes = U32Bytes(magic) + U32Bytes(statCount);
  for (float s : stats) bytes += F32Bytes(s);
  return bytes + U32Bytes(worn) + names;
}

TEST_F(PetTest, RecordRoundTripSurvivesInit) {
  std::unique_ptr<pet::Pet> rex = MakeRex();
  // 0 and 1000 sit at the two ends of the stat range.
  const float stats[4] = {12.5f, 0.0f, 999.0f, 1000.0f};
  for (int i = 0; i < 4; ++i) rex->AddStat(i, stats[i]);
  rex->Wear("scarf");
  rex->Wear("red_collar");
  const std::string bytes = SavePet(*rex);
  // Magic 4 + stat count 4 + four floats 16 + worn count 4, then one name field per worn item.
  ASSERT_EQ(bytes.size(), 4u + 4u + 16u + 4u + 2u * pet::kPetNameField);
  EXPECT_EQ(bytes, Record(pet::kPetRecordMagic, 4, {12.5f, 0.0f, 999.0f, 1000.0f}, 2,
                          NameField("scarf") + NameField("red_collar")));

  std::unique_ptr<pet::Pet> loaded = MakeRex();
  uint32_t end = 0;
  ASSERT_TRUE(LoadPet(*loaded, bytes, &end));
  EXPECT_EQ(end, bytes.size());
  EXPECT_EQ(loaded->GetWornNames(), (std::vector<std::string>{"scarf", "red_collar"}));
  loaded->SetMode(0);  // the saved stats stay
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(loaded->GetStat(i), stats[i]);
}

TEST_F(PetTest, DamagedRecordsAreRefusedKeepingWhatWasRead) {
  const std::string collar = NameField("red_collar");
  const std::string good = Record(pet::kPetRecordMagic, 4, {1, 2, 3, 4}, 1, collar);
  const std::string two =
      Record(pet::kPetRecordMagic, 4, {1, 2, 3, 4}, 2, collar + NameField("scarf"));
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    bool atEnd;  // read position at the end afterwards
    std::vector<std::string> worn;
    std::vector<float> stats;
  };
  // Offsets are magic 0..3, stat count 4..7, stats 8..23 in steps of 4, worn count 24..27, names
  // from 28. Cuts at 10, 16, 18 and 24 land inside stat 0, after stat 1, inside stat 2 and before
  // the worn count. Every stat read in full stays set, and names read before a failure stay worn.
  // Where atEnd is false, the read position is not checked.
  const Case cases[] = {
      {"empty", "", false, true, {}, {0, 0, 0, 0}},
      {"wrong magic", Record(0x50455402u, 4, {1, 2, 3, 4}, 0, ""), false, false, {}, {0, 0, 0, 0}},
      {"three stats", Record(pet::kPetRecordMagic, 3, {1, 2, 3}, 0, ""), false, false, {},
       {0, 0, 0, 0}},
      {"cut in the first stat", good.substr(0, 10), false, true, {}, {0, 0, 0, 0}},
      {"cut after two stats", good.substr(0, 16), false, true, {}, {1, 2, 0, 0}},
      {"cut in the third stat", good.substr(0, 18), false, true, {}, {1, 2, 0, 0}},
      {"no worn count", good.substr(0, 24), false, true, {}, {1, 2, 3, 4}},
      {"cut inside a name", good.substr(0, good.size() - 1), false, true, {}, {1, 2, 3, 4}},
      {"cut inside the second name", two.substr(0, two.size() - 100), false, true,
       {"red_collar"}, {1, 2, 3, 4}},
      {"a count the bytes cannot hold",
       Record(pet::kPetRecordMagic, 4, {1, 2, 3, 4}, 0x01000000u, collar),
       false,
       true,
       {"red_collar"},
       {1, 2, 3, 4}},
      {"a whole record", good, true, true, {"red_collar"}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<pet::Pet> rex = MakeRex();
    uint32_t end = 0;
    EXPECT_EQ(LoadPet(*rex, c.bytes, &end), c.ok);
    // Only the cases whose load reads everything it was given compare the read position with the
    // input size.
    if (c.atEnd) {
      EXPECT_EQ(end, c.bytes.size());
    }
    EXPECT_EQ(rex->GetWornNames(), c.worn);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(rex->GetStat(i), c.stats[static_cast<size_t>(i)]) << i;
    }
  }
}

TEST_F(PetTest, LoadedStatsAreClampedAndNamesEndInTheirField) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string full(pet::kPetNameField, 'z');  // no terminating zero
  std::unique_ptr<pet::Pet> rex = MakeRex();
  // NaN and infinity both load as 0, not 1000, while -3 clamps to 0 and 5000 to 1000. The all-'z'
  // field is bounded by its own width, so "hat" in the next field still loads, and it is the only
  // item left worn.
  ASSERT_TRUE(LoadPet(*rex, Record(pet::kPetRecordMagic, 4, {nan, -3.0f, 5000.0f, inf}, 2,
                                   full + NameField("hat"))));
  EXPECT_FLOAT_EQ(rex->GetStat(0), 0.0f);
  EXPECT_FLOAT_EQ(rex->GetStat(1), 0.0f);
  EXPECT_FLOAT_EQ(rex->GetStat(2), 1000.0f);
  EXPECT_FLOAT_EQ(rex->GetStat(3), 0.0f);
  EXPECT_EQ(rex->GetWornNames(), (std::vector<std::string>{"hat"}));
}

TEST_F(PetTest, LongNamesAreCutAtACharacterBoundary) {
  std::string longName;
  while (longName.size() < 260) longName += "\xC3\xA9";  // é
  // Makes the long name known clothing, so Wear accepts it.
  Write("infos/pet_clothing.lua",
        "pet_clothing = { { Name = \"" + longName + "\", Bone = \"neck\" } }");
  // Reset so the clothing table is read again from the file just written.
  pet::PetClothingData::ResetInstance();
  std::unique_ptr<pet::Pet> rex = MakeRex();
  rex->Wear(longName);
  ASSERT_TRUE(rex->IsWearing(longName));
  const std::string bytes = SavePet(*rex);
  const std::string field = bytes.substr(bytes.size() - pet::kPetNameField);
  // Building from c_str stops at the first zero byte, leaving the stored name without its padding.
  const std::string stored(field.c_str());
  // 130 two-byte characters make 260 bytes. The cut at 248 is even, so it falls between characters
  // and keeps the first 124.
  EXPECT_EQ(stored.size(), 248u);
  EXPECT_EQ(stored, longName.substr(0, 248));
  // The cut is logged as one warning naming the full name.
  EXPECT_EQ(Count(MSG_WARNING, "Save text cut to 248 bytes: " + longName), 1);
}

}  // namespace
