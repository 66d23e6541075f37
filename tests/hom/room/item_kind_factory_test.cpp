// The item kind factory's custom-data forms and registrations, the background-scene cache
// and the basic kinds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "background/bg_scene.h"
#include "graphics/fake_graphics.h"
#include "hom/room/hom_item_kinds.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_room_cache.h"
#include "hom/room/hom_visual_fx.h"
#include "hom/room/item_fixture.h"

namespace {

using hom::HOMItemTypeFactory;

// Each case feeds one custom-data string to the factory and checks the name, kind and extra it
// writes back and the type name of the item it makes. For example, "guide[CHARACTER:wave]" splits
// into name "guide", kind "CHARACTER" (its case kept) and extra "wave", and still makes a
// character item, so kinds are looked up without regard to case. "river[waterfx:calm]" makes a
// "water" item, so a registered kind name need not match the type name it makes.
TEST(ItemKindFactoryTest, CustomDataForms) {
  struct Case {
    std::string text;
    std::string name;
    std::string kind;
    std::string extra;
    std::string typeName;
  };
  const Case cases[] = {
      {"door.png", "door.png", "sprite", "-", "sprite"},
      {"$forest", "forest", "bgscene", "-", "bgscene"},
      {"#lamp", "lamp", "sprite", "-", "sprite"},
      {"guide[character]", "guide", "character", "-", "character"},
      {"guide[CHARACTER:wave]", "guide", "CHARACTER", "wave", "character"},
      {"man[biped:walk:fast]", "man", "biped", "walk:fast", "biped"},
      {"river[waterfx:calm]", "river", "waterfx", "calm", "water"},
      // Unregistered kinds give pictures; the split is kept.
      {"river[rapids:calm]", "river", "rapids", "calm", "sprite"},
      {"fire[effect]", "fire", "effect", "-", "effect"},
      // A colon at the start of the kind is not a separator.
      {"x[:y]", "x", ":y", "-", "sprite"},
      // An opening bracket at the start: a plain picture name.
      {"[sprite]", "[sprite]", "sprite", "-", "sprite"},
      {"a]b[c", "a]b[c", "sprite", "-", "sprite"},
      {"n[]", "n", "", "-", "sprite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // extra starts as "-" on every pass, so a case expecting "-" shows that the factory left extra
    // untouched.
    std::string name, kind, extra = "-";
    std::unique_ptr<hom::HOMItem> item =
        HOMItemTypeFactory::Instance().Create(c.text, nullptr, name, kind, extra);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(extra, c.extra);  // "-": not written
    EXPECT_EQ(item->GetTypeName(), c.typeName);
  }
  // An empty text makes no item and writes none of the three outputs, which is why all three still
  // read "-".
  std::string name = "-", kind = "-", extra = "-";
  EXPECT_EQ(HOMItemTypeFactory::Instance().Create("", nullptr, name, kind, extra), nullptr);
  EXPECT_EQ(name + kind + extra, "---");
}

// These creators have the signature Register takes; they differ only in the type they make, so the
// type name of a created item shows which registration won.
std::unique_ptr<hom::HOMItem> MakeBiped(hom::HOMRoom* room) {
  return std::make_unique<hom::HOMItemBiped>(room);
}
std::unique_ptr<hom::HOMItem> MakeCharacter(hom::HOMRoom* room) {
  return std::make_unique<hom::HOMItemCharacter>(room);
}

// "Pet" is registered first with the biped maker, and "PET" then fails to replace it because kinds
// compare without case, so "dog[pet]" makes a biped. An empty kind name and a null creator are
// both refused, and the test checks the null one ("ghost") through IsRegistered.
TEST(ItemKindFactoryTest, FirstRegistrationStays) {
  HOMItemTypeFactory& factory = HOMItemTypeFactory::Instance();
  factory.Register("Pet", &MakeBiped);
  factory.Register("PET", &MakeCharacter);
  factory.Register("", &MakeCharacter);
  factory.Register("ghost", nullptr);
  EXPECT_FALSE(factory.IsRegistered("ghost"));
  std::string name, kind, extra;
  EXPECT_EQ(factory.Create("dog[pet]", nullptr, name, kind, extra)->GetTypeName(), "biped");
  // Built-in kinds keep theirs too.
  factory.Register("sprite", &MakeCharacter);
  EXPECT_EQ(factory.Create("door.png", nullptr, name, kind, extra)->GetTypeName(), "sprite");
}

class ItemKindTest : public item_test::ItemTest {
 protected:
  // An empty item table means no item here binds to a record. The scene file is what the "$forest"
  // items below load.
  ItemKindTest() {
    Items("");
    std::filesystem::create_directories(dir_.File("backgrounds"));
    dir_.Write("backgrounds/forest.lua", "BGScene = {}");
  }

  // The factory result is used without a null check, so customData must be a form the factory
  // accepts. The item is laid out at zero position and size, with the name and extra the factory
  // parsed.
  std::unique_ptr<hom::HOMItem> MakeKind(const std::string& customData, hom::HOMRoom* room) {
    std::string name, kind, extra;
    auto item = HOMItemTypeFactory::Instance().Create(customData, room, name, kind, extra);
    item->Init(name, customData, 0, 0, 0, 0, 0, extra);
    return item;
  }

  hom::HOMRoom room_;
};

// While both items are alive, each has its own scene object, and each is added to the room's
// Backgrounds. Once both are released the list is empty, and two new items get back the same two
// objects in either order, so released scenes are kept for reuse rather than rebuilt. A scene item
// is not hit even at the centre of the screen.
TEST_F(ItemKindTest, SceneItemsShareNothingWhileInUseAndReuseAfterwards) {
  auto a = MakeKind("$forest", &room_);
  auto b = MakeKind("$forest", &room_);
  auto* sa = static_cast<hom::HOMItemBGScene*>(a.get())->GetScene();
  auto* sb = static_cast<hom::HOMItemBGScene*>(b.get())->GetScene();
  ASSERT_NE(sa, nullptr);
  ASSERT_NE(sb, nullptr);
  EXPECT_NE(sa, sb);
  EXPECT_EQ(room_.Backgrounds.size(), 2u);
  EXPECT_EQ(a->GetItemClass(), hom::kItemClassBGScene);
  EXPECT_FALSE(a->HitTest(Vec2(0.5f, 0.5f)));
  a.reset();
  b.reset();
  EXPECT_TRUE(room_.Backgrounds.empty());
  auto c = MakeKind("$forest", &room_);
  auto d = MakeKind("$forest", &room_);
  auto* sc = static_cast<hom::HOMItemBGScene*>(c.get())->GetScene();
  auto* sd = static_cast<hom::HOMItemBGScene*>(d.get())->GetScene();
  EXPECT_TRUE((sc == sa && sd == sb) || (sc == sb && sd == sa));
}

// An empty path gives nothing and leaves no entry. A missing file gives nothing but leaves an
// entry marked as not loaded well. After the file is written, asking again with the path in upper
// case still gives nothing, so the failed entry is matched without case and is not loaded again.
TEST_F(ItemKindTest, ASceneThatFailedIsNeverTriedAgain) {
  hom::HOMBGSceneCache& cache = hom::HOMBGSceneCache::Instance();
  EXPECT_EQ(cache.Acquire(""), nullptr);
  EXPECT_EQ(cache.Acquire("backgrounds/marsh.lua"), nullptr);
  ASSERT_NE(cache.Find("backgrounds/marsh.lua"), nullptr);
  EXPECT_FALSE(cache.Find("backgrounds/marsh.lua")->loadedWell);
  dir_.Write("backgrounds/marsh.lua", "BGScene = {}");
  EXPECT_EQ(cache.Acquire("BACKGROUNDS/MARSH.LUA"), nullptr);
  // A scene of an unknown path is deleted on release, not kept.
  auto* loose = new background::BGScene();
  cache.Release(loose);
  EXPECT_EQ(cache.Find(""), nullptr);
}

// With ItemScanOnly set, the scene is neither loaded nor added to the room, but the name is still
// parsed from the text.
TEST_F(ItemKindTest, ScanOnlySkipsTheScene) {
  hom::ItemScanOnly = true;
  auto a = MakeKind("$forest", &room_);
  EXPECT_EQ(static_cast<hom::HOMItemBGScene*>(a.get())->GetScene(), nullptr);
  EXPECT_TRUE(room_.Backgrounds.empty());
  EXPECT_EQ(a->GetName(), "forest");
}

// The extra "guide" names the character. SetCustomData on a character item sets the character's
// animation and also keeps the text as the item's custom data.
TEST_F(ItemKindTest, CharacterHookRunsOnItsSecondEvent) {
  auto item = MakeKind("guide[character:guide]", &room_);
  auto* character = static_cast<hom::HOMItemCharacter*>(item.get());
  EXPECT_EQ(character->GetCharacter().GetName(), "guide");
  character->SetCustomData("wave");
  EXPECT_EQ(character->GetCharacter().GetAnimation(), "wave");
  EXPECT_EQ(item->GetCustomData(), "wave");
  // The first hook is not the item's; the second is.
  EXPECT_FALSE(character->GetCharacter().GetEventHook(0).HasListeners());
  EXPECT_TRUE(character->GetCharacter().GetEventHook(1).HasListeners());
}

// The item list maps the list name "banned" to the item "lamp". Once the room excludes "banned",
// any text naming lamp gives no item in that room, but an item without a room, or an item with
// another name, is still made.
TEST_F(ItemKindTest, ARoomsExcludedItemsAreNotMade) {
  dir_.Write("infos/itemlist.lua", "ItemList = {{Name = 'banned', Item = 'lamp'}}");
  room_.SetExcludedItems("banned");
  std::string name, kind, extra;
  HOMItemTypeFactory& factory = HOMItemTypeFactory::Instance();
  EXPECT_EQ(factory.Create("lamp[sprite:lamp.png]", &room_, name, kind, extra), nullptr);
  EXPECT_EQ(name, "lamp");  // the names are still read out
  EXPECT_EQ(factory.Create("#lamp", &room_, name, kind, extra), nullptr);
  EXPECT_NE(factory.Create("lamp", nullptr, name, kind, extra), nullptr);  // no room
  EXPECT_NE(factory.Create("chair", &room_, name, kind, extra), nullptr);
}

// The picture cannot be found, but the item keeps the 100 x 50 size it was laid out with.
// GetImageName still reports the custom-data text.
TEST_F(ItemKindTest, SpriteWithoutPictureKeepsItsRectangle) {
  std::string name, kind, extra;
  auto item = HOMItemTypeFactory::Instance().Create("missing.png", &room_, name, kind, extra);
  item->Init(name, "missing.png", 10, 20, 100, 50, 0, extra);
  auto* sprite = static_cast<hom::HOMItemSprite*>(item.get());
  EXPECT_FALSE(sprite->GetSprite().HasImage());
  EXPECT_GT(item->GetSize().x, 0.0f);
  std::string image;
  bool bare = false;
  sprite->GetImageName(image, bare);
  EXPECT_EQ(image, "missing.png");
  EXPECT_FALSE(bare);
}

// Sprite items drawn through a recording device.
class SpriteKindTest : public ItemKindTest {
 protected:
  // The fake device knows one 96 x 128 picture under "rooms". The room's BasePath makes "lamp.png"
  // resolve to it, and because the room size equals the screen, pixels map one to one.
  SpriteKindTest() {
    graphics_.AddImage("rooms/lamp.png", 96, 128);
    room_.BasePath = "rooms";
    room_.SetSize(1024, 768);
  }
  graphics_test::FakeGraphics graphics_;
};

// The extra "lamp.png" names the picture. With a 48 x 64 layout over the 96 x 128 picture, uv2 =
// (48/96, 64/128) = (0.5, 0.5).
TEST_F(SpriteKindTest, ExtraNamesThePictureAndTheLayoutSizesIt) {
  std::string name, kind, extra;
  auto item =
      HOMItemTypeFactory::Instance().Create("lamp[sprite:lamp.png]", &room_, name, kind, extra);
  item->Init(name, "lamp[sprite:lamp.png]", 512, 384, 48, 64, 3, extra);
  auto* sprite = static_cast<hom::HOMItemSprite*>(item.get());
  ASSERT_TRUE(sprite->GetSprite().HasImage());
  EXPECT_EQ(item->GetName(), "lamp");
  // Half the picture shows: the second texture corner follows the laid-out size.
  EXPECT_FLOAT_EQ(sprite->GetSprite().uv2.x, 0.5f);
  EXPECT_FLOAT_EQ(sprite->GetSprite().uv2.y, 0.5f);
  // Without a laid-out size the picture's own size is used.
  auto whole =
      HOMItemTypeFactory::Instance().Create("lamp[sprite:lamp.png]", &room_, name, kind, extra);
  whole->Init(name, "lamp[sprite:lamp.png]", 0, 0, 0, 0, 3, extra);
  // With a zero layout size, the size comes from the picture: 96/1024 = 0.09375 wide and 128/768 ≈
  // 0.1667 high.
  EXPECT_NEAR(whole->GetSize().x, 96.0f / 1024.0f, 1e-6f);
  EXPECT_NEAR(whole->GetSize().y, 128.0f / 768.0f, 1e-6f);
}

// OnRoomLoad enters the room "den" into the assets cache. The picture loaded at Init and the one
// loaded by the later SetCustomData are both listed under "den", and nothing else is.
TEST_F(SpriteKindTest, EveryPictureASpriteLoadsIsListedInTheRoomCache) {
  graphics_.AddImage("rooms/lamp_lit.png", 96, 128);
  hom::RoomInfo info;
  info.Name = "den";
  room_.Info = &info;
  room_.Name = "den";
  hom::HOMRoomAssets& assets = hom::HOMRoomAssets::Instance();
  assets.OnRoomLoad(&room_);
  std::string name, kind, extra;
  auto item =
      HOMItemTypeFactory::Instance().Create("lamp[sprite:lamp.png]", &room_, name, kind, extra);
  item->Init(name, "lamp[sprite:lamp.png]", 0, 0, 0, 0, 3, extra);
  item->SetCustomData("lamp_lit.png");
  const hom::HOMRoomAssets::RoomEntry* entry = assets.Find("den");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->pictures.Contains("rooms/lamp.png"));
  EXPECT_TRUE(entry->pictures.Contains("rooms/lamp_lit.png"));
  EXPECT_EQ(entry->pictures.Size(), 2u);
  item.reset();
  // room_.Info points at the local info, which is gone once the test returns while room_ lives on
  // in the fixture, so the pointer is cleared here.
  room_.Info = nullptr;
}

TEST_F(SpriteKindTest, BlendModesAndTheGlowOverlay) {
  std::string name, kind, extra;
  auto item =
      HOMItemTypeFactory::Instance().Create("lamp[sprite:lamp.png]", &room_, name, kind, extra);
  item->Init(name, "", 0, 0, 96, 128, 0, extra);
  item->SetColor(math::Vec4(1.0f, 0.5f, 1.0f, 1.0f));
  item->SetAlpha(0.5f);
  struct Case {
    uint32_t blend;
    size_t draws;
  };
  // Blend modes 0 and 1 each draw one quad; modes 2 and 7 draw nothing on this device.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 0}, Case{7, 0}}) {
    SCOPED_TRACE(c.blend);
    graphics_.draws.clear();
    item->SetBlendMode(c.blend);
    item->Draw(item->GetPosition(true), Vec2(0, 0), 1.0f);
    ASSERT_EQ(graphics_.draws.size(), c.draws);
    if (c.draws == 1) {
      // Red, half green, blue at the item's alpha.
      EXPECT_EQ(graphics_.draws[0].vertices[0].color, 0x7FFF7FFFu);
    }
  }
  // The overlay takes the effect's tint times the item colour, without the item's alpha.
  item->SetBlendMode(0);
  graphics_.draws.clear();
  item->DrawOverlay(item->GetPosition(true), Vec2(0, 0), 1.0f);
  ASSERT_EQ(graphics_.draws.size(), 1u);
  // The default glow, not yet pulsed, tints with white at alpha 0.
  ASSERT_NE(item->GetCurrentEffect(), nullptr);
  EXPECT_EQ(item->GetCurrentEffect()->GetTint(), 0x00FFFFFFu);
  // Tint 0x00FFFFFF times colour (1, 0.5, 1) gives alpha 0 with red FF, green 7F and blue FF.
  EXPECT_EQ(graphics_.draws[0].vertices[0].color, 0x00FF7FFFu);
}

}  // namespace
