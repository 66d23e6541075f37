/*
 * Tests the helper panel that Rex's GetPanel returns, on a widget tree made here with the children
 * the panel looks up by name. Before SetPanel every call does nothing; after it, Setup fills the
 * name text and places a PetWidget under pet_bg. CollectMenus gathers distinct menu names from the
 * pet actions, and the two radial items page through menus and then a menu's actions, with arrows,
 * back and exit. The PetWidget tests cover taking off worn clothing with a press and centring the
 * pet on its parent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/pet/pet_radial_panel.h"
#include "game/pet/pet_widget.h"
#include "graphics/fake_graphics.h"
#include "pet_fixture.h"
#include "ui/mouse_device.h"
#include "ui/sprite_set.h"
#include "ui/ui_widget.h"

namespace {

using pet_test::PetFixture;

ui::UIWidget* AddPanelChild(ui::UIWidget* parent, const std::string& name, const Vec2& pos,
                            const Vec2& size) {
  // Each child gets a position and a size and is added to its parent, where the panel finds it by
  // name.
  auto* w = new ui::UIWidget(parent, name);
  w->position = pos;
  w->size = size;
  parent->AddChild(w);
  return w;
}

class PetPanelTest : public PetFixture {
 protected:
  void SetUp() override {
    PetFixture::SetUp();
    // Three closet entries ("Closet" and "closet" are one menu) and a play entry.
    rex_ = pet::CreatePet("Rex");
    ASSERT_NE(rex_, nullptr);
    rex_->SetMode(0);
    root_ = std::make_unique<ui::UIWidget>(nullptr, "pet_helper");
    root_->size = Vec2(0.4f, 0.4f);
    AddPanelChild(root_.get(), "pet_bg", Vec2(0.1f, 0.2f), Vec2(0.2f, 0.3f));
    AddPanelChild(root_.get(), "petname_txt", Vec2(0, 0), Vec2(0.1f, 0.05f));
    for (const char* name : {"arrow_left", "arrow_right", "back_button", "radial_exit"}) {
      AddPanelChild(root_.get(), name, Vec2(0, 0), Vec2(0.05f, 0.05f));
    }
    for (const char* name : {"radial_item1", "radial_item2"}) {
      AddPanelChild(root_.get(), name, Vec2(0, 0), Vec2(0.05f, 0.05f));
    }
    // The panel comes from the pet and is not yet tied to any widgets.
    panel_ = rex_->GetPanel();
    ASSERT_NE(panel_, nullptr);
  }
  void TearDown() override {
    rex_.reset();
    root_.reset();
    PetFixture::TearDown();
  }
  ui::UIWidget* Child(const char* name) { return root_->FindByName(name); }

  std::unique_ptr<pet::Pet> rex_;
  std::unique_ptr<ui::UIWidget> root_;
  pet::PetHelperPanel* panel_ = nullptr;
};

TEST_F(PetPanelTest, WithoutAPanelNothingHappens) {
  // None of these calls has a widget tree yet, so all lists stay empty and nothing starts closing.
  panel_->Setup();
  panel_->CollectMenus();
  panel_->SetMenu("Closet");
  panel_->Open();
  panel_->OnExit(ui::kEventLmbRelease, nullptr);
  panel_->Tick(1.0f);
  EXPECT_TRUE(panel_->MenuNames().empty());
  EXPECT_TRUE(panel_->Actions().empty());
  EXPECT_TRUE(panel_->Items().empty());
  EXPECT_FALSE(panel_->IsClosing());
}

TEST_F(PetPanelTest, MenusActionsPagingAndBack) {
  panel_->SetPanel(root_.get());
  panel_->Setup();
  // The two items are radial_item1 and radial_item2.
  ASSERT_EQ(panel_->Items().size(), 2u);
  EXPECT_EQ(Child("petname_txt")->GetText(), "Rex");
  auto* view = dynamic_cast<pet::PetWidget*>(Child("__UI_PET_HELPER"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->parent, Child("pet_bg"));
  EXPECT_EQ(view->GetPet(), rex_.get());
  // The pet view takes pet_bg's height of 0.3.
  EXPECT_FLOAT_EQ(view->size.y, 0.3f);

  panel_->CollectMenus();
  panel_->CollectMenus();  // names stay distinct
  // "Play" comes from play_fetch and "Closet" from the wear actions, with "closet" merged into it;
  // the second play_fetch has no Menu.
  ASSERT_EQ(panel_->MenuNames().size(), 2u);
  EXPECT_EQ(*panel_->MenuNames()[0], "Play");
  EXPECT_EQ(*panel_->MenuNames()[1], "Closet");
  panel_->Refresh();
  EXPECT_FALSE(Child("arrow_left")->Active);
  // Both arrows are off because two names fit in two items.
  EXPECT_FALSE(Child("arrow_right")->Active);  // two names, two items
  EXPECT_FALSE(Child("back_button")->Visible);

  // Scrolled by one, the second item shows "Closet"... and opens it at the same position.
  panel_->ScrollRight(ui::kEventLmbRelease, Child("arrow_right"));
  // At scroll 1 only "Closet" is left to show, so radial_item2 has nothing and is off.
  EXPECT_TRUE(Child("arrow_left")->Active);
  EXPECT_FALSE(Child("radial_item2")->Active);
  // The left arrow pages back and forth again.
  EXPECT_TRUE(Child("arrow_left")->FireEvent(ui::kEventLmbRelease));
  EXPECT_EQ(panel_->GetScroll(), 0);
  EXPECT_FALSE(Child("arrow_left")->Active);
  EXPECT_TRUE(Child("radial_item2")->Active);
  panel_->ScrollRight(ui::kEventLmbRelease, Child("arrow_right"));
  // Opening the menu at scroll 1 keeps the scroll, so item 1 now shows action 1.
  EXPECT_TRUE(Child("radial_item1")->FireEvent(ui::kEventLmbRelease));
  EXPECT_FALSE(panel_->IsListingMenus());
  EXPECT_EQ(panel_->GetScroll(), 1);
  // The Closet menu holds wear_collar, wear_bow and wear_scarf; at scroll 1 item 1 is wear_bow.
  ASSERT_EQ(panel_->Actions().size(), 3u);
  EXPECT_TRUE(Child("back_button")->Visible);
  EXPECT_TRUE(Child("radial_item2")->Active);  // actions 1 and 2 of three

  // An action item starts its action with toggle: the bow goes on, then comes off.
  Child("radial_item1")->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(rex_->IsWearing("bow"));
  Child("radial_item1")->FireEvent(ui::kEventLmbRelease);
  EXPECT_FALSE(rex_->IsWearing("bow"));

  Child("back_button")->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(panel_->IsListingMenus());
  // Back returns to the menu list and resets the scroll to 0.
  EXPECT_EQ(panel_->GetScroll(), 0);
  EXPECT_FALSE(Child("back_button")->Visible);
}

// A press on the pet in the panel takes off what it wears where the pointer is.
TEST_F(PetPanelTest, APressOnThePetTakesOffWhatItWearsUnderThePointer) {
  graphics_test::FakeGraphics graphics;
  // A 16 by 16 image gives the collar sprite a size for the hit test to find.
  graphics.AddImage("collar.png", 16, 16);
  ui::SpriteSet::Instance().CreateInstance("pet_collar_red", "collar.png", 1, 0, false, false, 0,
                                           0, false, -1, false);
  panel_->SetPanel(root_.get());
  panel_->Setup();
  ui::UIWidget* view = Child("__UI_PET_HELPER");
  ASSERT_NE(view, nullptr);
  rex_->Update(0.0f);
  rex_->Wear("red_collar");
  bones::BipedInstance& biped = rex_->GetBiped();
  std::optional<Vec2> onCollar;
  // A grid search in steps of 0.002 within 0.1 of the pet finds a point the biped reports as hit.
  for (float dy = -0.1f; dy <= 0.1f && !onCollar; dy += 0.002f) {
    for (float dx = -0.1f; dx <= 0.1f && !onCollar; dx += 0.002f) {
      const Vec2 p = biped.position + Vec2(dx, dy);
      if (biped.HitTest(p, 0.0f)) onCollar = p;
    }
  }
  ASSERT_TRUE(onCollar.has_value());
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  const Vec2 saved = mouse.position;
  // A press 0.4 away from the pet hits nothing, so the collar stays on.
  mouse.position = biped.position + Vec2(0.4f, 0.4f);
  view->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(rex_->IsWearing("red_collar"));
  mouse.position = *onCollar;
  view->FireEvent(ui::kEventLmbRelease);
  EXPECT_FALSE(rex_->IsWearing("red_collar"));
  // The mouse is shared by every test, so its position is put back.
  mouse.position = saved;
}

TEST_F(PetPanelTest, ExitHidesOnceTheMoveIsOver) {
  panel_->SetPanel(root_.get());
  panel_->Setup();
  panel_->CollectMenus();
  panel_->Open();
  EXPECT_TRUE(root_->Visible);
  // Clearing the movers drops the opening move, so only the closing move is queued next.
  root_->ClearMovers();
  Child("radial_exit")->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(panel_->IsClosing());
  panel_->Tick(0.1f);  // the closing move is still queued
  EXPECT_TRUE(root_->Visible);
  root_->ClearMovers();
  // With its move cleared, the next Tick ends the close: it hides the root and clears the menu
  // names.
  panel_->Tick(0.1f);
  EXPECT_FALSE(root_->Visible);
  EXPECT_FALSE(panel_->IsClosing());
  EXPECT_TRUE(panel_->MenuNames().empty());
}

TEST_F(PetPanelTest, PetWidgetCentresThePetOnItsParent) {
  ui::UIWidget* bg = Child("pet_bg");
  auto* view = new pet::PetWidget(bg, "view");
  bg->AddChild(view);
  // A new PetWidget starts at a scale of 1.4.
  EXPECT_FLOAT_EQ(view->GetScale(), 1.4f);
  view->Render(true);  // no pet: nothing
  view->SetPet(rex_.get());
  view->Render(true);
  // pet_bg sits at (0.1, 0.2) with size (0.2, 0.3), so its centre is 0.1 + 0.1 = 0.2 across and
  // 0.2 + 0.15 = 0.35 down.
  EXPECT_FLOAT_EQ(rex_->position.x, 0.2f);
  EXPECT_FLOAT_EQ(rex_->position.y, 0.35f);
}

}  // namespace
