// The drop minigames through the colour drop: values read from the item list, the start
// scramble, drops with and without LockCorrect and KeepCursor, hints, the tint and image
// looks, and the save record's bytes and its restore into a reopened game.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/random_sources.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom/puzzles/hom_minigame_colordropper.h"
#include "hom/room/hom_item.h"
#include "ui/ui_sprite.h"

namespace {

using hom::ColorDropSaveData;
using hom::DropItemRecord;
using hom::HOMMinigameColorDropper;

// A single settable number that stands in for every minigame random draw; the fixture resets it to
// 0 and each test assigns it to steer a draw, for example 0 to 3 in the scramble test.
int32_t& DropRandValue() {
  static int32_t value = 0;
  return value;
}
// Installed through UseMinigameRandom, so any draw the game makes returns whatever DropRandValue
// holds at that moment.
int32_t DropRand() { return DropRandValue(); }

// Registers the drop minigames, fixes the random source and puts into the room every item the
// lists below can name. A list entry names a base such as 'pot_' and the game looks up the base
// plus the value ('pot_' with red gives pot_red, 'box_' with teal gives box_teal), which is why
// pot_Red is added for the source[Red] entry.
class ColorDropTest : public minigame_test::MinigameTest {
 protected:
  ColorDropTest() {
    hom::RegisterDropMinigames();
    DropRandValue() = 0;
    testing_support::UseMinigameRandom(&DropRand);
    for (const char* name : {"pot_red", "pot_blue", "pot_Red", "box_red", "box_blue", "box_green",
                             "flower_red", "flower_blue"}) {
      AddItem(parent_, name);
    }
  }
  ~ColorDropTest() override { game_.reset(); }

  // Each call replaces the whole item list file, so a test or sub-fixture states all its entries
  // at once.
  void Lists(const std::string& entries) {
    dir_.Write("infos/itemlist.lua", "ItemList = {" + entries + "}");
  }
  // Creates the game by the Type of the named record through the registry. Passing begin=false
  // skips Begin, so a test can call ReadDropData or ApplyValue on a game without the start
  // scramble. It returns null, with a failed expectation, for an unknown record or a type that is
  // not the colour drop.
  HOMMinigameColorDropper* Open(const std::string& record, bool begin = true) {
    const hom::MinigameInfo* info = hom::MinigameData::Instance().Find(record);
    EXPECT_NE(info, nullptr) << record;
    if (!info) return nullptr;
    game_.reset(hom::HOMMinigameTypeRegistry::Instance().Create(info->Type, info, parent_,
                                                                nullptr));
    auto* game = dynamic_cast<HOMMinigameColorDropper*>(game_.get());
    EXPECT_NE(game, nullptr);
    if (game && begin) game->Begin();
    return game;
  }
  hom::HOMItem* Item(const std::string& name) { return parent_->FindItem(name); }
  // Sends a primary click on the room item of that name and returns the game's answer, such as
  // kClickTaken.
  int32_t Click(const std::string& name) {
    hom::HOMMinigameClick click;
    click.item = Item(name);
    return game_->OnClick(click);
  }
  // The game's drop record for a room item; the static_cast holds because Open only keeps games
  // that passed the dynamic_cast.
  DropItemRecord* Record(const std::string& item) {
    return static_cast<HOMMinigameColorDropper*>(game_.get())->FindRecord(Item(item));
  }

  std::unique_ptr<hom::HOMMinigameBase> game_;
};

// Source prefixes 'source', 'S' and 'Src' are all accepted and the bracketed value keeps its case
// ('Src[Red]' gives "Red"). 'target[..]' and a bare value both make a target. A second value after
// ',' or '|' becomes the start value. IsMatch ignores case, so "red" matches "RED" but not "blue".
TEST_F(ColorDropTest, CustomDataKinds) {
  struct Case {
    std::string data;
    bool source;
    std::string value, start;
  };
  const std::vector<Case> cases = {
      {"source[red]", true, "red", ""}, {"S[blue]", true, "blue", ""},
      {"Src[Red]", true, "Red", ""},    {"target[red]", false, "red", ""},
      {"red", false, "red", ""},        {"red,blue", false, "red", "blue"},
      {"red|blue", false, "red", "blue"}};
  Lists("{ Name = 'l', Item = 'x', CustomData = 'red' }");
  Minigames("{ Name = 'd', Type = 'colordrop', ItemList = 'l' }");
  HOMMinigameColorDropper* game = Open("d", false);
  ASSERT_NE(game, nullptr);
  for (const Case& c : cases) {
    DropItemRecord record;
    ASSERT_TRUE(game->ReadDropData(&record, c.data));
    EXPECT_EQ(record.source, c.source) << c.data;
    EXPECT_EQ(record.value, c.value) << c.data;
    EXPECT_EQ(record.startValue, c.start) << c.data;
  }
  DropItemRecord red;
  red.value = "red";
  EXPECT_TRUE(game->IsMatch(&red, "RED"));
  EXPECT_FALSE(game->IsMatch(&red, "blue"));
}

// The empty CustomData is logged as invalid. 'teal' makes the game look for box_teal, which the
// room lacks. Only the pot_red source record survives, so no target is left and that is logged
// too.
TEST_F(ColorDropTest, BadEntriesAreLeftOut) {
  Lists("{ Name = 'l', Item = 'pot_', CustomData = 'source[red]' },"
        "{ Name = 'l', Item = 'box_', CustomData = '' },"
        "{ Name = 'l', Item = 'box_', CustomData = 'teal' }");
  Minigames("{ Name = 'd', Type = 'colordrop', ItemList = 'l' }");
  HOMMinigameColorDropper* game = Open("d");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->records.size(), 1u);
  EXPECT_TRUE(Logged("Item box_ from ItemList does not have valid CustomData property!"));
  EXPECT_TRUE(Logged("Could not find item box_teal in room!"));
  EXPECT_TRUE(Logged("Unable to initialize CustomData for item box_ !"));
  EXPECT_TRUE(Logged("No valid target items found!"));
}

// The scramble draws only sources that leave the target wrong; when every source fits, the
// target starts done instead of drawing for ever.
TEST_F(ColorDropTest, ScrambleStartsTargetsWrongWheneverItCan) {
  // In 'two', box_red wants red and both sources can be drawn. Whatever the draw value, it starts
  // blue. In 'same', both sources match red ignoring case, so box_red starts done instead of
  // drawing forever, while box_blue takes its written start 'Red'. In 'given', the start value red
  // already fits box_red, so it is done.
  Lists("{ Name = 'two', Item = 'pot_', CustomData = 'source[red]' },"
        "{ Name = 'two', Item = 'pot_', CustomData = 'source[blue]' },"
        "{ Name = 'two', Item = 'box_', CustomData = 'red' },"
        "{ Name = 'same', Item = 'pot_', CustomData = 'source[red]' },"
        "{ Name = 'same', Item = 'pot_', CustomData = 'source[Red]' },"
        "{ Name = 'same', Item = 'box_', CustomData = 'red' },"
        "{ Name = 'same', Item = 'box_', CustomData = 'blue,Red' },"
        "{ Name = 'given', Item = 'pot_', CustomData = 'source[blue]' },"
        "{ Name = 'given', Item = 'box_', CustomData = 'red,red' },"
        "{ Name = 'given', Item = 'flower_', CustomData = 'red,blue' }");
  Minigames("{ Name = 'two', Type = 'colordrop', ItemList = 'two', Parameters = 'ColorOnly' },"
            "{ Name = 'same', Type = 'colordrop', ItemList = 'same', Parameters = 'ColorOnly' },"
            "{ Name = 'given', Type = 'colordrop', ItemList = 'given', Parameters = 'ColorOnly' }");
  for (int32_t draw = 0; draw < 4; ++draw) {
    DropRandValue() = draw;
    ASSERT_NE(Open("two"), nullptr);
    EXPECT_EQ(Record("box_red")->currentValue, "blue") << draw;
    EXPECT_FALSE(Record("box_red")->done);
  }
  ASSERT_NE(Open("same"), nullptr);
  EXPECT_TRUE(Record("box_red")->done);
  EXPECT_EQ(Record("box_blue")->currentValue, "Red");  // a start value is taken as written
  EXPECT_FALSE(Record("box_blue")->done);
  ASSERT_NE(Open("given"), nullptr);
  EXPECT_TRUE(Record("box_red")->done);
  EXPECT_FALSE(Record("flower_red")->done);
  EXPECT_EQ(Record("flower_red")->currentValue, "blue");
}

// Two sources; box_red wants red but starts blue, and box_blue wants blue but starts red, so
// neither target starts done.
class ColorDropPlayTest : public ColorDropTest {
 protected:
  ColorDropPlayTest() {
    Lists("{ Name = 'l', Item = 'pot_', CustomData = 'source[red]' },"
          "{ Name = 'l', Item = 'pot_', CustomData = 'source[blue]' },"
          "{ Name = 'l', Item = 'box_', CustomData = 'red,blue' },"
          "{ Name = 'l', Item = 'box_', CustomData = 'blue,red' }");
  }
};

// Each case is one parameter on top of ColorOnly, checked on the same sequence of clicks.
TEST_F(ColorDropPlayTest, DropsWithLockCorrectAndKeepCursor) {
  struct Case {
    std::string params;
    bool redoneRed;    // box_red done after blue is dropped on it again
    bool heldAfterAlt;  // the source still held after the other button
  };
  const std::vector<Case> cases = {{"", false, false},
                                   {"LockCorrect", true, false},
                                   {"KeepCursor", false, true}};
  std::string rows;
  for (size_t i = 0; i < cases.size(); ++i) {
    rows += "{ Name = 'd" + std::to_string(i) + "', Type = 'colordrop', ItemList = 'l'," +
            " EndDelayFX = '', Parameters = 'ColorOnly," + cases[i].params + "' },";
  }
  Minigames(rows);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.params);
    HOMMinigameColorDropper* game = Open("d" + std::to_string(i));
    ASSERT_NE(game, nullptr);
    // A click on a target while no source is held is still taken but leaves the value alone.
    EXPECT_EQ(Click("box_red"), hom::kClickTaken);  // nothing held: nothing changes
    EXPECT_EQ(Record("box_red")->currentValue, "blue");
    ASSERT_EQ(Click("pot_red"), hom::kClickTaken);
    ASSERT_EQ(Click("box_red"), hom::kClickTaken);
    EXPECT_TRUE(Record("box_red")->done);
    EXPECT_EQ(game->held, Record("pot_red"));  // stays held
    // Dropping blue on the finished box_red undoes it unless LockCorrect keeps a correct target
    // fixed.
    ASSERT_EQ(Click("pot_blue"), hom::kClickTaken);
    ASSERT_EQ(Click("box_red"), hom::kClickTaken);
    EXPECT_EQ(Record("box_red")->done, c.redoneRed);
    // The secondary click lets go of the held source and is taken. With KeepCursor it is not taken
    // and the source stays held.
    hom::HOMMinigameClick other;
    other.item = Item("box_red");
    EXPECT_EQ(game->OnSecondaryClick(other), c.heldAfterAlt ? hom::kClickNotTaken : hom::kClickTaken);
    EXPECT_EQ(game->held != nullptr, c.heldAfterAlt);
    // AutoSolve finishes every target and sets solved, while IsWon still answers false right
    // after.
    game->AutoSolve();
    EXPECT_TRUE(Record("box_red")->done && Record("box_blue")->done);
    EXPECT_FALSE(game->IsWon());
    EXPECT_TRUE(game->solved);
    // Ending the game clears the held source and all records.
    game_->End();
    EXPECT_EQ(game->held, nullptr);
    EXPECT_TRUE(game->records.empty());
  }
}

// With pot_blue held, box_blue still needs blue, so the hint keeps the held source and queues an
// auto click on box_blue. Once box_blue is done, no target needs blue, so the hint switches the
// held source to pot_red and aims at box_red.
TEST_F(ColorDropPlayTest, HintUsesTheHeldSourceOrSwitchesIt) {
  Minigames("{ Name = 'd', Type = 'colordrop', ItemList = 'l', Parameters = 'ColorOnly' }");
  HOMMinigameColorDropper* game = Open("d");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(Click("pot_blue"), hom::kClickTaken);
  ASSERT_EQ(game->Hint(0), hom::kHintGiven);
  EXPECT_EQ(game->held, Record("pot_blue"));
  auto* task = dynamic_cast<hom::HOMMinigameAutoClick*>(game->tasks.back());
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->items, (std::vector<hom::HOMItem*>{Item("box_blue")}));
  // The first hint's task is cleared so that tasks.back() below is the second hint's.
  game->ClearTasks(false);
  Click("box_blue");
  ASSERT_EQ(game->Hint(0), hom::kHintGiven);  // blue needs nobody now: switch to red
  EXPECT_EQ(game->held, Record("pot_red"));
  task = dynamic_cast<hom::HOMMinigameAutoClick*>(game->tasks.back());
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->items, (std::vector<hom::HOMItem*>{Item("box_red")}));
}

// ColorOnly tints by colour name ignoring case ('Purple' gives 0.5, 0, 1), and an unknown name
// such as 'teal' leaves white. ColorCorrectOnly applies the look only when the value is the
// target's red; otherwise the tint stays white or the image falls back to the bare base 'flower_'.
// Without ColorOnly the item's CustomData becomes the image: base plus value by default, or the
// value alone with PropertyAsImage.
TEST_F(ColorDropTest, LooksByOption) {
  Lists("{ Name = 'l', Item = 'pot_', CustomData = 'source[red]' },"
        "{ Name = 'l', Item = 'flower_', CustomData = 'red,blue' }");
  struct Case {
    std::string params;
    std::string value;
    math::Vec4 tint;
    std::string image;
  };
  const math::Vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
  const std::vector<Case> cases = {
      {"ColorOnly", "Purple", math::Vec4(0.5f, 0.0f, 1.0f, 1.0f), ""},
      {"ColorOnly", "teal", white, ""},
      {"ColorOnly,ColorCorrectOnly", "blue", white, ""},
      {"ColorOnly,ColorCorrectOnly", "RED", math::Vec4(1.0f, 0.0f, 0.0f, 1.0f), ""},
      {"", "red", white, "flower_red"},
      {"PropertyAsImage", "red", white, "red"},
      {"ColorCorrectOnly", "blue", white, "flower_"},
      {"ColorCorrectOnly,PropertyAsImage", "red", white, "red"}};
  std::string rows;
  for (size_t i = 0; i < cases.size(); ++i) {
    rows += "{ Name = 'd" + std::to_string(i) + "', Type = 'colordrop', ItemList = 'l'," +
            " Parameters = '" + cases[i].params + "' },";
  }
  Minigames(rows);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.params + " " + c.value);
    // The game is opened without Begin so ApplyValue is the only thing that touches the flower.
    // Its colour and CustomData are preset to detect any change.
    HOMMinigameColorDropper* game = Open("d" + std::to_string(i), false);
    ASSERT_NE(game, nullptr);
    hom::HOMItem* flower = Item("flower_red");
    flower->SetColor(white);
    flower->SetCustomData("untouched");
    game->ApplyValue(Record("flower_red"), c.value);
    EXPECT_EQ(Record("flower_red")->currentValue, c.value);
    const math::Vec4 got = flower->GetColor();
    EXPECT_FLOAT_EQ(got.x, c.tint.x);
    EXPECT_FLOAT_EQ(got.y, c.tint.y);
    EXPECT_FLOAT_EQ(got.z, c.tint.z);
    EXPECT_EQ(flower->GetCustomData(), c.image.empty() ? "untouched" : c.image);
  }
}

// The cursor is registered under id 5. Drawing the held source requests it, and Update clears the
// request, so the request has to be made again each frame. With the cursor in use, no icon image
// is set.
TEST_F(ColorDropTest, UseCursorRequestsTheHeldColoursCursorEachFrame) {
  hom::HOMCursorManager& cursors = hom::HOMCursorManager::Instance();
  ASSERT_NE(cursors.AddCursor("cursor_red", "cursors/red.ani", 5), nullptr);
  Lists("{ Name = 'l', Item = 'pot_', CustomData = 'source[red]' },"
        "{ Name = 'l', Item = 'box_', CustomData = 'blue' }");
  Minigames("{ Name = 'd', Type = 'colordrop', ItemList = 'l', Parameters = 'UseCursor' }");
  HOMMinigameColorDropper* game = Open("d");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(Click("pot_red"), hom::kClickTaken);
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(cursors.GetRequest(5), hom::HOMCursorManager::kNotRequested);
    game->DrawHeld(game->held, Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(cursors.GetRequest(5), hom::HOMCursorManager::kRequested) << frame;
    cursors.Update(false);
  }
  EXPECT_FALSE(game->icon->HasImage());  // no icon with the cursor
}

// ---- the save record -----------------------------------------------------------------------

std::string RecordBytes(ColorDropSaveData& save) {
  // Writes the record into a memory file and returns the bytes up to the write position.
  util::MemoryFile out;
  out.Open("", 0);
  EXPECT_TRUE(ColorDropSaveData::Write(out, &save));
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

// Wraps the string without handing over ownership (ownsData false) and can report where the reader
// stopped. The reader must never move past the end of the data.
bool ReadBytes(ColorDropSaveData& save, const std::string& bytes, uint32_t* position = nullptr) {
  vfs::FileData file;
  file.data = reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data()));
  file.size = static_cast<uint32_t>(bytes.size());
  file.ownsData = false;
  const bool read = ColorDropSaveData::Read(file, &save);
  if (position) *position = file.position;
  EXPECT_LE(file.position, file.size);
  return read;
}

// Four bytes, least significant first: 2 gives 02 00 00 00.
std::string U32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// Pads the text with NULs to the record's fixed field width of 250 bytes.
std::string Field(const std::string& text) {
  std::string field = text;
  field.resize(250, '\0');
  return field;
}

// A record named "colordrop" that uses the class's own read and write functions.
ColorDropSaveData MakeSave() {
  return ColorDropSaveData("colordrop", &ColorDropSaveData::Read, &ColorDropSaveData::Write);
}

// The layout is a 4-byte count, then each pair as a name field and a value field of 250 bytes
// each. The second pair's value starts at 4 + 3 * 250 = 754, and the total is 4 + 4 * 250 = 1004
// bytes.
TEST(ColorDropRecordTest, RoundTripAndLayout) {
  ColorDropSaveData save = MakeSave();
  save.pairs = {{"pot_red", ""}, {"box_red", "blue"}};
  const std::string bytes = RecordBytes(save);
  ASSERT_EQ(bytes.size(), 4u + 4u * 250u);
  EXPECT_EQ(bytes.substr(0, 4), U32(2));
  EXPECT_EQ(bytes.substr(4, 250), Field("pot_red"));
  EXPECT_EQ(bytes.substr(754, 250), Field("blue"));
  ColorDropSaveData back = MakeSave();
  ASSERT_TRUE(ReadBytes(back, bytes));
  EXPECT_EQ(back.pairs, save.pairs);
}

// A field keeps at most 249 text bytes before its NUL. The two-byte character would need bytes 248
// and 249 plus a NUL at 250, so the name is cut to 248 bytes. The 400-byte value is cut to 249
// bytes. The total is 4 + 2 * 250 = 504.
TEST(ColorDropRecordTest, LongTextsAreCutOnACharacterInTheirField) {
  ColorDropSaveData save = MakeSave();
  // 248 bytes, then a two-byte character that would end at byte 250.
  const std::string name = std::string(248, 'a') + "\xC3\xA9" + "tail";
  save.pairs = {{name, std::string(400, 'v')}};
  const std::string bytes = RecordBytes(save);
  ASSERT_EQ(bytes.size(), 504u);
  EXPECT_EQ(bytes[4 + 248], '\0');
  EXPECT_EQ(bytes[4 + 250 + 249], '\0');  // every field keeps its NUL
  ColorDropSaveData back = MakeSave();
  ASSERT_TRUE(ReadBytes(back, bytes));
  ASSERT_EQ(back.pairs.size(), 1u);
  EXPECT_EQ(back.pairs[0].first, std::string(248, 'a'));
  EXPECT_EQ(back.pairs[0].second, std::string(249, 'v'));
}

// Each case starts from one old pair. A count with the high bit set reads as no pairs and ignores
// what follows. Every failed read leaves the position at the end of the data. A cut field fails
// with the pairs emptied. A field with no NUL in its 250 bytes is still read and kept to 249
// bytes.
TEST(ColorDropRecordTest, DamagedBodies) {
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
    size_t pairs;
  };
  const std::string pair = Field("box_red") + Field("red");
  const std::vector<Case> cases = {
      {"no count", std::string("\x01\x00", 2), false, 1},
      {"count 0", U32(0), true, 0},
      {"negative count", U32(0x80000000u) + pair, true, 0},
      {"count beyond the data", U32(0x7FFFFFFFu) + pair + Field("x"), false, 1},
      {"cut value field", U32(1) + Field("box_red") + "red", false, 0},
      {"field without NUL", U32(1) + std::string(250, 'n') + Field("red"), true, 1},
  };
  for (const Case& c : cases) {
    ColorDropSaveData save = MakeSave();
    save.pairs = {{"old", "pair"}};
    uint32_t position = 0;
    EXPECT_EQ(ReadBytes(save, c.bytes, &position), c.read) << c.what;
    if (!c.read) {
      EXPECT_EQ(position, c.bytes.size()) << c.what;
    }
    EXPECT_EQ(save.pairs.size(), c.pairs) << c.what;
  }
  ColorDropSaveData save = MakeSave();
  ASSERT_TRUE(ReadBytes(save, U32(1) + std::string(250, 'n') + Field("red")));
  EXPECT_EQ(save.pairs[0].first, std::string(249, 'n'));
}

class ColorDropSaveTest : public ColorDropTest {
 protected:
  // The previous store is kept and restored afterwards, so the save registry and records this test
  // uses do not reach other tests. box_green wants green, which neither source can give.
  ColorDropSaveTest() : saved_(GameRMS::Instance()) {
    GameRMS::SetInstance(&store_);
    hom::RegisterColorDropSaveRecord();
    Lists("{ Name = 'l', Item = 'pot_', CustomData = 'source[red]' },"
          "{ Name = 'l', Item = 'pot_', CustomData = 'source[blue]' },"
          "{ Name = 'l', Item = 'box_', CustomData = 'red' },"
          "{ Name = 'l', Item = 'box_', CustomData = 'blue' },"
          "{ Name = 'l', Item = 'box_', CustomData = 'green' }");
    Minigames("{ Name = 'd', Type = 'colordrop', ItemList = 'l', Parameters = 'ColorOnly' }");
  }
  ~ColorDropSaveTest() override { GameRMS::SetInstance(saved_); }

  GameRMS* saved_;
  hom::HOMGameRMS store_;
};

TEST_F(ColorDropSaveTest, AHalfPaintedGameReopensAsLeft) {
  HOMMinigameColorDropper* game = Open("d");
  ASSERT_NE(game, nullptr);
  Click("pot_red");
  Click("box_red");
  Click("pot_blue");
  Click("box_blue");
  // Held blue lands on box_green, which stays wrong with the value blue.
  Click("box_green");  // wrong, blue
  ASSERT_TRUE(game->StoreSave(game->data));
  game_->End();
  game_.reset();
  // The room's look is the game's to restore.
  Item("box_green")->SetColor(math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));

  // A different draw value shows that the reopened game takes the saved values rather than running
  // the scramble again.
  DropRandValue() = 1;  // a scramble now would draw differently
  game = Open("d");
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->freshStart);
  EXPECT_TRUE(Record("box_red")->done);
  EXPECT_TRUE(Record("box_blue")->done);
  EXPECT_FALSE(Record("box_green")->done);
  EXPECT_EQ(Record("box_green")->currentValue, "blue");
  // The restore reapplies blue's tint (x 0, z 1) over the white set above.
  EXPECT_FLOAT_EQ(Item("box_green")->GetColor().z, 1.0f);
  EXPECT_FLOAT_EQ(Item("box_green")->GetColor().x, 0.0f);
}

TEST_F(ColorDropSaveTest, AnEmptySavedRecordStillPreventsTheScramble) {
  // The registry keeps one save record per type and minigame name; reading a zero count into it
  // gives a stored record with no pairs.
  auto* save = dynamic_cast<ColorDropSaveData*>(
      hom::HOMMinigameSaveRegistry::Instance().FindRecord("colordrop", "d"));
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(ReadBytes(*save, U32(0)));
  save->pending = false;
  HOMMinigameColorDropper* game = Open("d");
  ASSERT_NE(game, nullptr);
  // An empty saved record still counts as a restore, so the targets keep empty values instead of
  // being scrambled. Saved pairs for items no longer in the room are skipped, while box_red still
  // takes its saved red and is done.
  EXPECT_FALSE(game->freshStart);
  EXPECT_EQ(game->records.size(), 5u);
  EXPECT_TRUE(Record("box_red")->currentValue.empty());
  // Saved pairs for items that are gone are ignored.
  save->pairs = {{"box_gone", "red"}, {"box_red", "red"}};
  game = Open("d");
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(Record("box_red")->done);
}

}  // namespace
