// The scroll item on a real device (its picture needs one): timed actions, end actions, the
// wrap of its tile grid and the scroll commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hom/room/hom_action.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_item_critter.h"
#include "hom/room/hom_room.h"
#include "vfx/vfx_gl_fixture.h"

namespace {

std::vector<std::string>& Marks() {
  static std::vector<std::string> marks;
  return marks;
}

class MarkAction : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  void Execute() override {
    Marks().push_back(record_->Var1);
    done_ = true;
  }
};

std::unique_ptr<hom::HOMAction> MakeMark(hom::HOMItem* item, hom::ActionInfo* record,
                                         hom::HOMRoom* room) {
  return std::make_unique<MarkAction>(item, record, room);
}

class ScrollGLTest : public vfx_test::VfxGLTest {
 protected:
  ~ScrollGLTest() override { Marks().clear(); }

  // A 64-pixel tile (0.0625 of the screen wide) in a scroll item over the top of the room.
  hom::HOMItemScroll* Scroll(const std::string& layer) {
    WriteSolidPng("img/tile.png", 64, 64, 0xFF3060C0);
    std::filesystem::create_directories(dir_->File("infos"));
    dir_->Write("infos/scroll.lua", R"(ScrollLayers = {
      {Name = 'timed', Image = 'img/tile.png', Speed = {-0.1, 0}, Duration = 1,
       Actions = {{Time = 0, Actions = 'SCROLLTEST_MARK[zero]'},
                  {Time = 0.5, Actions = 'SCROLLTEST_MARK[half]'}},
       EndActions = 'SCROLLTEST_MARK[end]'},
      {Name = 'endless', Image = 'img/tile.png', Speed = {-0.1, 0.05},
       Actions = {{Time = 0, Actions = 'SCROLLTEST_MARK[never]'}},
       EndActions = 'SCROLLTEST_MARK[stopped]'},
      {Name = 'blank', Image = 'img/none.png'},
    })");
    hom::HOMActionRegistry::Instance().Register("SCROLLTEST_MARK", &MakeMark, true);
    hom::RegisterRoomActions();
    // Made after the device: the room takes the screen's size.
    if (!room_) room_ = std::make_unique<hom::HOMRoom>();
    auto* item = new hom::HOMItemScroll(room_.get());
    room_->Items.AddToItemList(item);
    item->Init("sky", layer, 256, 0, 512, 128, 0, "");
    return item;
  }

  void Step(float dt, int times) {
    for (int i = 0; i < times; ++i) room_->Update(dt);
  }

  void Command(const char* action, hom::HOMItem* item) {
    hom::ActionInfo record;
    record.Name = action;
    record.Action = action;
    std::unique_ptr<hom::HOMAction> a(
        hom::HOMActionRegistry::Instance().FindCreator(action)(item, &record, room_.get()));
    a->Run();
  }

  std::unique_ptr<hom::HOMRoom> room_;
};

TEST_F(ScrollGLTest, TimedActionsRunOnceTheirTimeHasPassedAndTheEndStopsIt) {
  if (!Open("scroll timing test")) GTEST_SKIP() << "no display";
  hom::HOMItemScroll* sky = Scroll("timed");
  hom::HOMScrollLayer* layer = sky->GetLayer();
  ASSERT_NE(layer, nullptr);
  // Quarter seconds add up exactly.
  Step(0.25f, 3);
  EXPECT_TRUE(Marks().empty());  // idle until started
  Command("START_SCROLL", sky);
  Step(0.25f, 1);
  Step(0.0f, 1);
  EXPECT_EQ(Marks(), std::vector<std::string>{"zero"});
  Step(0.25f, 1);
  Step(0.0f, 1);
  EXPECT_EQ(Marks().size(), 1u);  // elapsed 0.5 is not past 0.5
  Step(0.25f, 1);
  Step(0.0f, 1);
  EXPECT_EQ(Marks().back(), "half");
  Step(0.25f, 1);
  EXPECT_TRUE(layer->Running);
  Step(0.25f, 2);
  Step(0.0f, 1);
  EXPECT_FALSE(layer->Running);
  EXPECT_EQ(Marks().back(), "end");
  EXPECT_EQ(Marks().size(), 3u);

  // Reset re-arms the triggers and puts the grid back, without starting it.
  Command("RESET_SCROLL", sky);
  EXPECT_FALSE(layer->Running);
  EXPECT_FLOAT_EQ(layer->GetTimer().remaining, 1.0f);
  EXPECT_FALSE(layer->GetTriggers()[0].fired);
  EXPECT_FLOAT_EQ(layer->GetOffset().x, 0.25f);
  EXPECT_FALSE(sky->HitTest(Vec2(0.5f, 0.05f)));
}

TEST_F(ScrollGLTest, TheGridWrapsByThePictureSizeEvenAfterALongStep) {
  if (!Open("scroll wrap test")) GTEST_SKIP() << "no display";
  hom::HOMItemScroll* sky = Scroll("endless");
  hom::HOMScrollLayer* layer = sky->GetLayer();
  ASSERT_NE(layer, nullptr);
  layer->Running = true;
  const float w = 64.0f / 1024.0f;
  const float h = 64.0f / 768.0f;
  Step(0.25f, 1);
  // Moved left by 0.025 from one picture width left of the origin.
  EXPECT_NEAR(layer->GetOffset().x, 0.25f - 0.025f, 1e-4f);
  Step(1000.0f, 1);
  EXPECT_LT(layer->GetOffset().x, 0.25f);
  EXPECT_GE(layer->GetOffset().x, 0.25f - w - 1e-4f);
  EXPECT_LT(layer->GetOffset().y, 0.0f);
  EXPECT_GE(layer->GetOffset().y, -h - 1e-4f);
  EXPECT_TRUE(Marks().empty());  // Duration 0: no timed actions, no end by itself

  BeginFrame(0xFF000000);
  room_->Draw(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_TRUE(EndFrame());
  // Tiles cover the item's rectangle and nothing outside it.
  EXPECT_GT(vfx_test::ChannelOf(At(0.5f, 0.08f), 0), 150);
  EXPECT_GT(vfx_test::ChannelOf(At(0.26f, 0.01f), 0), 150);
  EXPECT_LT(vfx_test::ChannelOf(At(0.2f, 0.08f), 0), 30);
  EXPECT_LT(vfx_test::ChannelOf(At(0.5f, 0.2f), 0), 30);

  Command("STOP_SCROLL", sky);
  EXPECT_FALSE(layer->Running);
  Step(0.0f, 1);
  EXPECT_EQ(Marks(), std::vector<std::string>{"stopped"});
}

TEST_F(ScrollGLTest, ALayerWithoutARecordOrPictureLeavesNoLayer) {
  if (!Open("scroll missing test")) GTEST_SKIP() << "no display";
  EXPECT_EQ(Scroll("rain")->GetLayer(), nullptr);
  hom::HOMItemScroll* blank = Scroll("blank");
  EXPECT_EQ(blank->GetLayer(), nullptr);
  blank->SetCustomData("timed");
  EXPECT_NE(blank->GetLayer(), nullptr);
  blank->SetCustomData("rain");
  EXPECT_EQ(blank->GetLayer(), nullptr);
  Command("START_SCROLL", blank);  // no layer: nothing happens
}

}  // namespace
