// The end of a game: when the game's main minigame is won, the framework's default end delay
// is skipped and the play clock stops; when the delay has ended the game's end dialog plays
// (when it has one) and then the completion popup "completed" shows fireworks over its
// picture for two seconds or until a click, after which the summary counts the earnings up.
// Sub-minigames and minigames that are no game's main minigame are left to the framework.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/counter.h"
#include "game/screens/cuc_game_state.h"
#include "ui/ui_widget.h"

namespace gameflow {
class UIPopup;
}
namespace hom {
class HOMMinigameBase;
class HOMOverlay;
class HOMRoom;
class RewardPopup;
class SpritePointSet;
}  // namespace hom
namespace part2d {
class Part2DSystem;
}

class CucLevelEnd {
 public:
  static CucLevelEnd& Instance();

  void Init();
  void Shutdown();
  bool IsListening() const { return listening_; }
  hom::HOMOverlay* GetEndDialog() const { return endDialog_; }

  void OnEndDelayStart(hom::HOMMinigameBase* minigame);
  void OnEndDelayEnd(hom::HOMMinigameBase* minigame);
  void OnOverlayClosed(hom::HOMOverlay* overlay);

 private:
  hom::HOMOverlay* endDialog_ = nullptr;  // the popup manager's
  bool listening_ = false;
};

// Draws the completion popup's two fireworks systems over its picture.
class CucMinigameCompletedPartHelper : public ui::UIWidget {
 public:
  static constexpr const char* kName = "__MG_COMPLETE_PART_HELPER_";
  CucMinigameCompletedPartHelper(ui::UIWidget* parent, part2d::Part2DSystem* first,
                                 part2d::Part2DSystem* second);
  ~CucMinigameCompletedPartHelper() override;
  bool Tick(float dt) override;
  bool Render(bool force) override;

 private:
  part2d::Part2DSystem* first_;   // the completion popup's
  part2d::Part2DSystem* second_;  // the completion popup's
};

class CucCompletedUI {
 public:
  static constexpr const char* kPanelFile = "ui/completed.ui";
  static constexpr const char* kPopupName = "completed";
  static constexpr const char* kFireworks = "effects/sfx_fireworks.p2d";
  static constexpr float kWait = 2.0f;

  static CucCompletedUI& Instance();
  // Deletes the object; the next Instance builds it again (tests).
  static void ResetInstance();

  CucCompletedUI();
  ~CucCompletedUI();
  CucCompletedUI(const CucCompletedUI&) = delete;
  CucCompletedUI& operator=(const CucCompletedUI&) = delete;

  bool Show();
  void Reset();
  // One frame of the popup (its per-frame callback).
  void Update(float dt);
  void OnClick(int32_t eventId, ui::UIWidget* widget);

  ui::UIWidget* GetPanel() const { return panel_; }
  ui::UIWidget* GetPicture() const { return picture_; }
  const math::Counter& GetWait() const { return wait_; }
  bool IsBurstPending() const { return burstPending_; }
  bool IsEndAsked() const { return endLater_; }
  part2d::Part2DSystem* GetFireworks(int index) const { return index == 0 ? first_ : second_; }

 private:
  static void OnPopupUpdate(gameflow::UIPopup* popup, uintptr_t user);
  // The level's rewards are done: the summary that waited for them comes.
  static void OnRewardsFinished(hom::RewardPopup* rewards, void* user);
  bool PictureBusy() const;

  bool registered_ = false;
  CucWidgetWatch watch_;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* picture_ = nullptr;
  std::unique_ptr<hom::SpritePointSet> points_;
  part2d::Part2DSystem* first_ = nullptr;   // the particle cache's
  part2d::Part2DSystem* second_ = nullptr;  // the particle cache's
  bool burstPending_ = false;
  bool endLater_ = false;  // Escape came while the picture zoomed in
  math::Counter wait_{kWait, kWait};
};
