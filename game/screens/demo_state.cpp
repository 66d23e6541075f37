#include "game/screens/demo_state.h"

#include <cmath>
#include <cstdio>

#include "shell/game_app.h"
#include "app/window_cursor.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "game/pet/pet_widget.h"
#include "game/screens/cuc_demo_branch.h"
#include "game/screens/demo_workshop.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_settings.h"
#include "gameflow/popup_manager.h"
#include "gameflow/transition_manager.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_popup.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/state/hom_game_state.h"
#include "platform/win32/messages.h"
#include "ui/debug_menu.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"
#include "ui/sprite_set.h"
#include "ui/swear_filter.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

constexpr float kGameWidth = 1024.0f;
constexpr float kGameHeight = 768.0f;
constexpr float kLanternPixels = 128.0f;
constexpr uint32_t kUnlitLanternColour = 0xFF383C48u;

// The demo picture: a file of the data folder when there is one, else a checkerboard.
std::unique_ptr<Image> MakeDemoSprite(Graphics* g) {
  if (vfs::FileSystem::Instance().Exists("gfx/logo.png")) {
    if (std::unique_ptr<Image> image = g->LoadTexture("gfx/logo.png")) return image;
  }
  std::unique_ptr<DynamicImage> image = g->CreateDynamicImage(64, 64, 32);
  if (!image) return nullptr;
  uint32_t pixels[64 * 64];
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      pixels[y * 64 + x] = ((x / 8 + y / 8) % 2) ? 0xFFE0A030u : 0xFF30407Fu;
    }
  }
  image->Write(pixels);
  return image;
}

bool DemoDeveloperSwitch() {
  hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
  return options && options->IsDeveloperMode();
}

// The dog moves on along its animation chain at every animation end.
bool DemoPetAnimationEnded(const std::string&, void*) { return false; }

void DrawDemoSprite(Graphics* g, Image* sprite, float x, float y, float w, float h) {
  ScreenVertex* v = GetScratchVertices();
  const float xs[6] = {x, x + w, x + w, x, x + w, x};
  const float ys[6] = {y, y, y + h, y, y + h, y + h};
  const float us[6] = {0, 1, 1, 0, 1, 0};
  const float vs[6] = {0, 0, 1, 0, 1, 1};
  for (int i = 0; i < 6; ++i) {
    v[i] = ScreenVertex{xs[i], ys[i], 0.0f, 1.0f, 0xFFFFFFFFu, us[i], vs[i]};
  }
  g->SetTexture(0, sprite);
  g->DrawArray(v, 6, GPT_TRIANGLELIST);
}

}  // namespace

CucDemoState::CucDemoState(camera::AbstractCamera* camera)
    : gameflow::UIState(camera, "ui/demo.ui", "", "") {
  music = "caravan";
  if (Graphics* g = Graphics::Instance()) sprite_ = MakeDemoSprite(g);
  for (int i = 0; i < kLanterns; ++i) {
    lanterns_[i].SetImage("lantern_anim", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    lanterns_[i].looping = true;
    lanterns_[i].animationTime = 0.1f * static_cast<float>(i);
  }
  frameSkin_ = ui::CreateSkinInstance("demo_frame");
  SwearFilter::Instance().Filter("Frunk the blorf", filteredSample_);
  frameSize_ = ui::SnapSize(frameSkin_.get(), frameSize_);
  ui::EventDelegate onButton;
  onButton.Bind<&CucDemoState::OnLedgerButton>(this);
  // On the release, as every other button: the press sound comes with it.
  SetWidgetCallback("light_button", onButton, ui::kEventLmbRelease);
  SetWidgetCallback("douse_button", onButton, ui::kEventLmbRelease);
  SetWidgetCallback("options_button",
                    ui::EventDelegate::Make<&CucDemoState::OnOptionsButton>(this),
                    ui::kEventLmbRelease);
  SetWidgetCallback("players_button",
                    ui::EventDelegate::Make<&CucDemoState::OnPlayersButton>(this),
                    ui::kEventLmbRelease);
  SetWidgetCallback("about_button", ui::EventDelegate::Make<&CucDemoState::OnAboutButton>(this),
                    ui::kEventLmbRelease);
  BindStateButton("room_button", kRoomHostState, "", {}, {});
  BindStateButton("menu_button", "MainMenu", "fade", {}, {});
  MakeDemoPet();
  LoadPanel(CucDemoWorkshop::kPanelFile, false);
  workshop_ = std::make_unique<CucDemoWorkshop>(this);
  SetWidgetCallback("workshop_button",
                    ui::EventDelegate::Make<&CucDemoState::OnWorkshopButton>(this),
                    ui::kEventLmbRelease);
}

CucDemoState::~CucDemoState() {
  if (auto* view = dynamic_cast<pet::PetWidget*>(FindWidget("demo_pet"))) view->SetPet(nullptr);
}

void CucDemoState::MakeDemoPet() {
  ui::LoadSpriteSet("gfx/sprites.lua");
  pet_ = pet::CreatePet("Biscuit");
  if (!pet_) return;
  pet_->Wear("red_collar");
  pet_->SetCallback(&DemoPetAnimationEnded, nullptr);
  pet_->SetMode(0);
  if (auto* view = dynamic_cast<pet::PetWidget*>(FindWidget("demo_pet"))) view->SetPet(pet_.get());
}

bool CucDemoState::OnEntered() {
  // Back from the Demo's rooms (and what they started): the story's side of the player again.
  CucDemoBranch::Instance().Leave();
  ShowLitCount();
  if (workshop_) workshop_->OnEntered();
  return true;
}

void CucDemoState::OnLedgerButton(int32_t, ui::UIWidget* button) {
  // A click that can change nothing says why, instead of passing unnoticed.
  const char* refusal = nullptr;
  if (button->name == "light_button") {
    if (lit_ < kLanterns) {
      ++lit_;
    } else {
      refusal = "Every lantern is lit already.";
    }
  }
  if (button->name == "douse_button") {
    if (lit_ > 0) {
      --lit_;
    } else {
      refusal = "No lantern is lit.";
    }
  }
  ShowLitCount();
  if (ui::UIWidget* count = refusal ? FindWidget("lit_count") : nullptr) count->SetText(refusal);
}

// The settings object is made after the first state, so it is looked up at the click.
void CucDemoState::OnOptionsButton(int32_t eventId, ui::UIWidget* button) {
  if (GameSettings* settings = g_app ? g_app->GetSettings() : nullptr) {
    settings->OpenSettings(eventId, button);
  }
}

void CucDemoState::OnPlayersButton(int32_t, ui::UIWidget*) {
  if (GameSettings* settings = g_app ? g_app->GetSettings() : nullptr) settings->OpenProfiles();
}

// The "about" popup is added to the framework's popup container at start.
void CucDemoState::OnAboutButton(int32_t, ui::UIWidget*) {
  hom::HOMPopupContainer::Instance().Show("about", false, false);
}

void CucDemoState::OnWorkshopButton(int32_t, ui::UIWidget*) {
  if (workshop_) workshop_->Open();
}

void CucDemoState::ShowLitCount() {
  ui::SetTextF(FindWidget("lit_count"), "Lanterns lit: %d", lit_);
  // A button with nothing left to do dims, as the unlit lanterns do.
  const auto shade = [](ui::UIWidget* widget, bool usable) {
    if (!widget) return;
    if (usable) {
      widget->SetTextColor(1.0f, 0.9f, 0.7f, 1.0f);
    } else {
      widget->SetTextColor(0.55f, 0.5f, 0.45f, 1.0f);
    }
  };
  shade(FindWidget("light_button"), lit_ < kLanterns);
  shade(FindWidget("douse_button"), lit_ > 0);
}

void CucDemoState::OnButtonDown(const input::ButtonRecord& button, const Vec2& at) {
  gameflow::UIState::OnButtonDown(button, at);
  if (button.button == 0) grab_ = at;
}

void CucDemoState::OnKeyDown(const input::KeyRecord& key) {
  // In the fade out of the ledger (into the room, to the main menu) the screen is being left:
  // a key pressed then is not its (Escape would step back from it as well, a second screen).
  if (gameflow::GameFlowManager::Instance().GetTransitions().GetOut()) return;
  gameflow::UIState::OnKeyDown(key);
  // Escape steps back one screen: an open box closes (as its close button does), the
  // workshop page goes back to the ledger, the ledger to the main menu.
  if (key.code == VK_ESCAPE) {
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    gameflow::UIPopup* top = popups.GetTopPopup();
    hom::HOMUIPopup* about = hom::HOMPopupContainer::Instance().Find("about");
    if (about && about->IsPanelVisible()) {
      about->Hide();
    } else if (top && top->IsVisible()) {
      hom::StepBackPopup(top);
    } else if (popups.CountActivePopups(true) > 0) {
      // A box is on its way in: the key is its.
    } else if (workshop_ && workshop_->IsOpen()) {
      workshop_->Close();
    } else {
      gameflow::GameFlowManager::Instance().TransitionTo("fade", "MainMenu", std::string(),
                                                         gameflow::TransitionCallback());
    }
    return;
  }
  if (key.code == VK_F1 && DemoDeveloperSwitch()) dd::DebugMenu::Instance().Show();
}

bool CucDemoState::Update(float dt) {
  gameflow::UIState::Update(dt);
  if (pet_) pet_->Update(dt);
  time_ += dt;
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  // The lantern follows a drag that did not start on the interface.
  if (mouse.buttons[0].down && !ui::UIManager::Instance().IsPointOnActiveUI(grab_)) {
    lanternAt_ = mouse.position - Vec2(kLanternPixels * 0.5f / kGameWidth,
                                       kLanternPixels * 0.5f / kGameHeight);
  }
  const Vec2 offset = mouse.position - lanternAt_;
  const bool overLantern = offset.x >= 0.0f && offset.y >= 0.0f &&
                           offset.x < kLanternPixels / kGameWidth &&
                           offset.y < kLanternPixels / kGameHeight;
  hom::HOMCursorManager::Instance().SetCursorByName(overLantern ? "hand" : "normal", false, false);
  // Unlit lanterns stand still and dark, so the row shows the ledger's count.
  for (int i = 0; i < kLanterns; ++i) {
    lanterns_[i].Animate(i < lit_ ? dt : 0.0f);
    lanterns_[i].color = i < lit_ ? 0xFFFFFFFFu : kUnlitLanternColour;
  }
  return true;
}

bool CucDemoState::RenderBeforeUI() {
  Graphics* g = Graphics::Instance();
  if (!g) return true;
  FontManager& fonts = FontManager::Instance();
  if (sprite_) {
    DrawDemoSprite(g, sprite_.get(), lanternAt_.x * kGameWidth + 12.0f * std::sin(time_ * 2.0f),
                   lanternAt_.y * kGameHeight, kLanternPixels, kLanternPixels);
  }
  ui::RenderSkinElement(frameSkin_.get(), 0, framePos_, frameSize_, 0xFFFFFFFFu);
  for (int i = 0; i < kLanterns; ++i) {
    Vec2 size;
    lanterns_[i].GetSize(size, 1.0f);
    const float x = framePos_.x + frameSize_.x * (static_cast<float>(i) + 0.5f) / kLanterns;
    queue_.PushAt(&lanterns_[i],
                  Vec2(x - size.x * 0.5f, framePos_.y + (frameSize_.y - size.y) * 0.5f));
  }
  queue_.Render(Vec2(0.0f, 0.0f), 1.0f, true);
  if (Font* title = fonts.Find("BigFont")) {
    title->DrawText("Curio Caravan 2: Lanternfall", Vec2(0.0f, 0.04f), Vec2(1.0f, 0.1f),
                    Font::kCentre, 0xFFFFE0A0u);
  }
  if (Font* text = fonts.Find("SmallFont")) {
    // The highlight markup (U+00A3) colours the words between its two marks.
    text->DrawTextW(u"The caravan travels by night. Fourteen \u00A3lanterns\u00A3 swing from "
                    u"its wagons, and every town it reaches asks for one of them.",
                    Vec2(0.06f, 0.48f), Vec2(0.4f, 0.12f), 0, 0xFFE8E8F0u);
    // The word filter's sample is a developer's read-out.
    if (DemoDeveloperSwitch()) {
      text->DrawText("Typed names pass the word filter:", Vec2(0.06f, 0.555f), Vec2(0.4f, 0.04f),
                     0, 0xFFE8E8F0u);
      text->DrawText(filteredSample_, Vec2(0.06f, 0.595f), Vec2(0.4f, 0.04f), 0, 0xFFA0E0A0u);
    }
  }
  if (Font* digits = fonts.Find("Digits")) {
    // The bar (U+007C) switches to the alternate atlas for the seconds.
    const int seconds = static_cast<int>(time_);
    char clock[32];
    std::snprintf(clock, sizeof(clock), "%02d:|%02d", seconds / 60 % 100, seconds % 60);
    digits->DrawText(clock, Vec2(0.0f, 0.015f), Vec2(0.985f, 0.08f), Font::kRight, 0xFFFFFFFFu);
  }
  return true;
}

// While the workshop page is open it is what the player looks at, so a picture of the scene
// without the interface (the swirl's) takes the page along rather than the ledger under it.
void CucDemoState::DrawWithFlags(bool drawFront, bool drawUI) {
  gameflow::UIState::DrawWithFlags(drawFront, drawUI);
  if (!drawUI && workshop_) workshop_->DrawPage();
}

bool CucDemoState::RenderAfterUI() {
  // The frame rate, the pointer and the debug menu are for developers only.
  if (!DemoDeveloperSwitch()) return true;
  const input::MouseDevice& mouse = input::MouseDevice::Instance();
  FontManager::Instance().DrawTextF(
      Vec2(0.01f, 0.965f), "%.0f frames per second   mouse %.2f, %.2f   F1: debug menu",
      GameClock::Instance().framesPerSecond, mouse.position.x, mouse.position.y);
  dd::DebugMenu::Instance().Render();
  return true;
}
