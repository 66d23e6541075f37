// The names room item kinds and room effects answer by (content and saves name kinds by them)
// and the object each hands out as its own: the one its own accessor gives, never null once
// the kind has what it needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "hom/data/hom_data_scenery.h"
#include "hom/room/hom_item_book.h"
#include "hom/room/hom_item_critter.h"
#include "hom/room/hom_item_kinds.h"
#include "hom/room/hom_lightning.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_fx.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "hom/room/hom_smoke.h"
#include "puzzle/puzzle_system.h"
#include "room_fixture.h"

namespace {

// Creates the content folders the kinds read their files from, and gives the room a 1024x768 size.
class KindNamesTest : public room_test::RoomTest {
 protected:
  KindNamesTest() {
    for (const char* d : {"backgrounds", "effects", "cutscenes", "puzzle"}) {
      std::filesystem::create_directories(dir_.File(d));
    }
    room_.SetSize(1024, 768);
  }
  // The items were handed to the room's list as raw pointers, and the list is cleared here before
  // room_ goes away.
  ~KindNamesTest() override { room_.Items.Clear(); }

  // Adds the item to the room's list before Init, then initialises it at 100,100 with size
  // 200x200. The extra text names the kind's data, such as "forest" for backgrounds/forest.lua or
  // "diary" for the Book table entry.
  template <typename T>
  T* Add(const std::string& name, const std::string& customData, const std::string& extra) {
    auto* item = new T(&room_);
    room_.Items.AddToItemList(item);
    item->Init(name, customData, 100, 100, 200, 200, 0, extra);
    return item;
  }

  hom::HOMRoom room_;
};

TEST_F(KindNamesTest, ItemKindsNameThemselvesAndHandOutTheirOwnObject) {
  dir_.Write("backgrounds/forest.lua", "BGScene = {}");
  dir_.Write("effects/storm.lua",
             "Lightning = {MinInterval = 1, MaxInterval = 1, Bolts = {{From = {0.5, 0}, "
             "To = {0.5, 1}}}}");
  dir_.Write("effects/mist.lua",
             "Smoke = {DefaultState = 'calm', States = {{Name = 'calm', TextureSet = 'mist', "
             "GenTime = 0.5, FadeMin = 0.2, FadeMax = 0.2, Color = {1, 1, 1, 1}}}}");
  dir_.Write("puzzle/box.lua", "");
  dir_.Write("infos/book.lua", "Book = {{Name = 'diary', PageCount = 4}}");
  dir_.Write("infos/zoom.lua", "Zoom = { { Name = 'loupe', ScaleX = 2, ScaleY = 2 } }");
  // The zoom table is loaded explicitly after its file is written, so the "loupe" entry exists
  // when the zoom item asks for it.
  hom::ZoomData::Instance().Load();
  dir_.Write("cutscenes/clip.lua",
             "VideoSettings = { Looping = 1, NativeWidth = 1024, NativeHeight = 768 }\n"
             "VideoObjects = {}");

  struct Case {
    const char* typeName;
    std::function<hom::HOMItem*()> make;
    std::function<void*(hom::HOMItem*)> own;  // the kind's own accessor; null: no object
  };
  const Case cases[] = {
      {"bgscene", [&] { return Add<hom::HOMItemBGScene>("forest", "", "forest"); },
       [](hom::HOMItem* i) -> void* { return static_cast<hom::HOMItemBGScene*>(i)->GetScene(); }},
      {"biped", [&] { return Add<hom::HOMItemBiped>("man", "", ""); },
       [](hom::HOMItem* i) -> void* { return &static_cast<hom::HOMItemBiped*>(i)->GetBiped(); }},
      {"character", [&] { return Add<hom::HOMItemCharacter>("guide", "", "guide"); },
       [](hom::HOMItem* i) -> void* {
         return &static_cast<hom::HOMItemCharacter*>(i)->GetCharacter();
       }},
      {"book",
       [&] {
         // The book gets one update before its object is checked, and the check reads the object
         // only after that update.
         auto* book = Add<hom::HOMItemBook>("book", "", "diary");
         book->Update(0.0f);
         return book;
       },
       [](hom::HOMItem* i) -> void* { return static_cast<hom::HOMItemBook*>(i)->GetBook(); }},
      {"lightning", [&] { return Add<hom::HOMItemLightning>("sky", "", "storm"); },
       [](hom::HOMItem* i) -> void* {
         return static_cast<hom::HOMItemLightning*>(i)->GetLightning();
       }},
      {"smoke", [&] { return Add<hom::HOMItemSmoke>("chimney", "", "mist"); },
       [](hom::HOMItem* i) -> void* { return static_cast<hom::HOMItemSmoke*>(i)->GetSmoke(); }},
      {"cutscene", [&] { return Add<hom::HOMItemCutscene>("walk", "", ""); },
       [](hom::HOMItem* i) -> void* {
         return &static_cast<hom::HOMItemCutscene*>(i)->GetCutscene();
       }},
      {"video",
       [&] {
         // The custom data "clip" names cutscenes/clip.lua. One update runs before the video
         // object is checked.
         auto* tv = Add<hom::HOMItemVideo>("tv", "clip", "");
         tv->Update(0.01f);
         return tv;
       },
       [](hom::HOMItem* i) -> void* { return static_cast<hom::HOMItemVideo*>(i)->GetVideo(); }},
      {"text", [&] { return Add<hom::HOMItemText>("sign", "Hello", ""); },
       [](hom::HOMItem* i) -> void* {
         return &static_cast<hom::HOMItemText*>(i)->GetTextBlock();
       }},
      {"zoom", [&] { return Add<hom::HOMItemZoom>("lens", "", "loupe"); },
       [](hom::HOMItem* i) -> void* { return static_cast<hom::HOMItemZoom*>(i)->GetLens(); }},
      // The puzzle kind answers with its puzzle's own type name.
      {"puzzle", [&] { return Add<hom::HOMItemPuzzle>("box", "", ""); },
       [](hom::HOMItem* i) -> void* {
         // The puzzle's type name is compared to the item's, and to the empty text when there is
         // no puzzle; the outer loop then also checks that the object is not null.
         PuzzleSystem* puzzle = static_cast<hom::HOMItemPuzzle*>(i)->GetPuzzle();
         EXPECT_EQ(i->GetTypeName(), puzzle ? puzzle->GetTypeName() : "");
         return puzzle;
       }},
      {"critter", [&] { return Add<hom::HOMItemCritter>("mouse", "", ""); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeName);
    hom::HOMItem* item = c.make();
    EXPECT_EQ(item->GetTypeName(), c.typeName);
    // Where an accessor exists, the object must be non-null and must be the very object GetVisual
    // returns.
    if (c.own) {
      void* own = c.own(item);
      EXPECT_NE(own, nullptr);
      EXPECT_EQ(item->GetVisual(), own);
    }
  }
}

// An effect that keeps the base's answers.
class PlainFx : public hom::HOMRoomFx {
 public:
  using hom::HOMRoomFx::HOMRoomFx;
  // Empty overrides: the effect keeps every other answer of the base, including GetEffectObject.
  void Start() override {}
  void Update(float) override {}
  void Render(const Vec2&, float) override {}
};

// Factory handed to the effect registry under the name "plainfx".
std::unique_ptr<hom::HOMRoomFx> MakePlainFx(hom::HOMRoom* room) {
  return std::make_unique<PlainFx>(room);
}

// The room finds and stops effects by the engine object they wrap: each kind's answer is the
// object it owns, and the room's lookup by that object finds the effect.
TEST_F(KindNamesTest, RoomEffectsHandOutTheEngineObjectTheyWrap) {
  // The item named "thing" lets "pageflip[thing,page2]" find an item by name. release() hands the
  // item to the room's list, which the fixture clears.
  auto thing = Make("thing", &room_, 100, 100, 200, 100);
  room_.Items.AddToItemList(thing.release());
  // The snow effect's request "snow[light]" picks this table entry by name.
  dir_.Write("infos/snow.lua", "Snow = {{Name = 'light', Sprites = 'flake.png', Intensity = 3}}");
  hom::HOMRoomFxFactory::Instance().Register("plainfx", &MakePlainFx, true);

  struct Case {
    const char* request;
    std::function<void*(hom::HOMRoomFx*)> own;  // null: the base's answer, none
  };
  const Case cases[] = {
      {"blur", [](hom::HOMRoomFx* f) -> void* { return static_cast<hom::HOMRoomFxBlur*>(f)->Blur.get(); }},
      {"lighting",
       [](hom::HOMRoomFx* f) -> void* { return static_cast<hom::HOMRoomFxLighting*>(f)->Scene.get(); }},
      {"alphagrid",
       [](hom::HOMRoomFx* f) -> void* { return static_cast<hom::HOMRoomFxAlphaGrid*>(f)->Grid.get(); }},
      {"pageflip[thing,page2]",
       [](hom::HOMRoomFx* f) -> void* { return static_cast<hom::HOMRoomFxPageFlip*>(f)->Book.get(); }},
      {"snow[light]",
       [](hom::HOMRoomFx* f) -> void* { return static_cast<hom::HOMRoomFxSnow*>(f)->Snow.get(); }},
      {"plainfx", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // The bracketed part of each request carries the effect's arguments, such as the item and page
    // for the page flip or the table entry for snow.
    hom::HOMRoomFx* fx = room_.StartRoomEffect(c.request);
    ASSERT_NE(fx, nullptr);
    if (!c.own) {
      // An effect that keeps the base's answer wraps no object.
      EXPECT_EQ(fx->GetEffectObject(), nullptr);
      continue;
    }
    void* own = c.own(fx);
    EXPECT_NE(own, nullptr);
    EXPECT_EQ(fx->GetEffectObject(), own);
    // With an empty name, the room looks the effect up by its wrapped object alone and finds this
    // same effect.
    EXPECT_EQ(room_.FindRoomEffect("", own), fx);
  }

  // The fade to a story wraps the story overlay it opens: none while it is still fading in.
  hom::HOMRoomFx* fade = room_.StartRoomEffect("fadestory[scene['intro']]");
  ASSERT_NE(fade, nullptr);
  // The story overlay is not open yet, so the fade wraps nothing for now.
  EXPECT_EQ(fade->GetEffectObject(), nullptr);
}

}  // namespace
