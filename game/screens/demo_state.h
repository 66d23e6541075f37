// The demo's first screen: the ledger panel over a scene of lanterns, a title, a wrapped
// paragraph and a bitmap-font clock. The lantern sprite follows a drag that did not start on
// the interface, and shows the lantern cursor when pointed at.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/pet/pet.h"
#include "game/screens/demo_workshop.h"
#include "gameflow/ui_state.h"
#include "ui/ui_draw_queue.h"
#include "ui/ui_skin.h"
#include "ui/ui_sprite.h"

class Font;
class Image;

class CucDemoState : public gameflow::UIState {
 public:
  static constexpr int kLanterns = 5;
  // The state the "room_button" enters: the demo room host.
  static constexpr const char* kRoomHostState = "demo_room_host";

  explicit CucDemoState(camera::AbstractCamera* camera);
  ~CucDemoState() override;

  bool Update(float dt) override;
  bool RenderBeforeUI() override;
  bool RenderAfterUI() override;
  void DrawWithFlags(bool drawFront, bool drawUI) override;
  bool OnEntered() override;
  std::string GetTypeName() const override { return "demo_state"; }

  void OnButtonDown(const input::ButtonRecord& button, const Vec2& at) override;
  void OnKeyDown(const input::KeyRecord& key) override;

  int GetLitLanterns() const { return lit_; }

 private:
  void OnLedgerButton(int32_t eventId, ui::UIWidget* button);
  // The option screens of the application's settings object.
  void OnOptionsButton(int32_t eventId, ui::UIWidget* button);
  void OnPlayersButton(int32_t eventId, ui::UIWidget* button);
  void OnAboutButton(int32_t eventId, ui::UIWidget* button);
  // Opens the workshop page over the ledger.
  void OnWorkshopButton(int32_t eventId, ui::UIWidget* button);
  void ShowLitCount();
  // The demo dog in its collar, shown by the widget "demo_pet".
  void MakeDemoPet();

  std::unique_ptr<Image> sprite_;
  ui::UISprite lanterns_[kLanterns];
  std::unique_ptr<ui::UISkinInstance> frameSkin_;
  Vec2 framePos_{0.2f, 0.62f};
  Vec2 frameSize_{0.6f, 0.25f};
  ui::UIDrawQueue queue_;
  Vec2 lanternAt_{448.0f / 1024.0f, 200.0f / 768.0f};
  Vec2 grab_{-1.0f, -1.0f};
  int lit_ = kLanterns;
  std::string filteredSample_;  // a sample name as the word filter shows it
  float time_ = 0.0f;
  // The demo dog, drawn by the pet widget "demo_pet".
  std::unique_ptr<pet::Pet> pet_;
  // The second page, loaded with the screen and shown by "workshop_button".
  std::unique_ptr<CucDemoWorkshop> workshop_;
};
