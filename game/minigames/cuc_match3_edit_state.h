// The developer's match-3 level editor screen ("welleditor"): on entry it builds the room and
// the match-3 minigame of the "welleditor" minigame record, opens the editor on its board and
// hands every mouse and key event to that editor. Closing the editor (F9) ends the program.
#pragma once

#include <memory>
#include <string>

#include "gameflow/ui_state.h"

class CucRoom;
class CucMinigameMatch3;
class CucMatch3Editor;

class CucMatch3EditState : public gameflow::UIState {
 public:
  static constexpr const char* kRecordName = "welleditor";

  explicit CucMatch3EditState(camera::AbstractCamera* camera);
  ~CucMatch3EditState() override;

  bool Enter() override;
  bool Update(float dt) override;
  bool RenderBeforeUI() override;
  std::string GetTypeName() const override { return "welleditor_state"; }

  void OnKeyDown(const input::KeyRecord& key) override;
  void OnButtonDown(const input::ButtonRecord& button, const Vec2& position) override;
  void OnButtonUp(const input::ButtonRecord& button, const Vec2& position) override;
  void OnButtonHeld(const input::ButtonRecord& button, const Vec2& position) override;
  void OnWheel(int step, const Vec2& position) override;
  void OnMove(const Vec2& from, const Vec2& to) override;

  std::unique_ptr<CucRoom> room;
  std::unique_ptr<CucMinigameMatch3> minigame;
  CucMatch3Editor* editor = nullptr;  // the board's
  bool quitAsked = false;

 private:
  void DropMinigame();
};
