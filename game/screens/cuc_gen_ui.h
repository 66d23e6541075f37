// The game's minigame panels on the game screen's minigame sub-panel: the generic panel with
// a skip countdown (30 s plus game variable 4), its progress bar and a sparkle once the skip
// is available, and a skip that may jump a whole chain of games of one type; the page-flip
// panel that turns the screen like a book page from one page-flip game to the next; the
// Simon-says panel that fades the music down and slides the game's messages in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/counter.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "ui/ui_sliding_panel.h"

namespace part2d {
class Part2DSystem;
}
namespace ui {
class UIProgress;
class UIWidget;
}  // namespace ui

class CucGenUI : public hom::HOMGenUI {
 public:
  static constexpr float kSkipWait = 30.0f;
  static constexpr int kGameScreenPanel = 6;
  static constexpr int kLevelNamePanel = 2;
  static constexpr const char* kSparkleFile = "effects/ufx_hint_001.p2d";
  static constexpr const char* kGoalWidget = "minigame_goal";
  static constexpr const char* kGoalSuffix = "_GOAL";

  CucGenUI(hom::HOMRoom* room, ui::UIWidget* panel);
  ~CucGenUI() override;

  void Load() override;
  void Open() override;
  void Close() override;
  void Update(float dt) override;
  void Draw() override;
  // The minigame is done (won or skipped): the countdown stops and game variable 4 goes
  // back to 0.
  void OnComplete() override { OnSkip(); }
  void OnSkipPressed() override;
  void OnClosePressed() override;

  // Returns whether the countdown is enabled.
  virtual bool OnSkip();
  virtual bool HasChainSkip() { return false; }

  // Follows NextGame while the rows keep the first row's Type; the holder then completes as
  // the last of them. False when the chain holds no further game.
  bool SkipChain();

  const math::Counter& GetCountdown() const { return countdown_; }
  ui::UIProgress* GetProgressWidget() const { return progress_; }
  part2d::Part2DSystem* GetSparkle() const { return sparkle_; }
  bool IsSkipTaken() const { return skipTaken_; }
  bool IsChainSkipUsed() const { return chainSkipUsed_; }
  bool IsCountdownEnabled() const { return countdownEnabled_; }

 protected:
  // Fills the panel's goal line from the localisation list.
  void ShowGoal();
  // Brings back the level name the board's opening slid away.
  void RestoreLevelName();

  ui::UIProgress* progress_ = nullptr;  // the panel's
  math::Counter countdown_{kSkipWait, kSkipWait};
  bool chainSkipUsed_ = false;
  bool skipTaken_ = false;
  bool countdownEnabled_ = true;
  // The play screen's level name stood shown when the board opened: it comes back at close.
  bool levelNameHidden_ = false;
  part2d::Part2DSystem* sparkle_ = nullptr;  // the particle cache's
};

// The generic panel whose skip jumps the whole chain of following games of one type.
class CucFTDUI : public CucGenUI {
 public:
  using CucGenUI::CucGenUI;
  bool HasChainSkip() override { return true; }
};

class CucPageFlipUI : public CucGenUI {
 public:
  using CucGenUI::CucGenUI;
  ~CucPageFlipUI() override;

  void Open() override;
  void Close() override;
  void Update(float dt) override;
  void Draw() override;
  bool OnSkip() override;
  bool IsBusy() override;
  bool HasChainSkip() override { return true; }

  bool IsFlipPending() const { return flipPending_; }

 private:
  // The room's item drawn last (highest layer); it stays out of the captured pages.
  hom::HOMItem* FindCoveredItem() const;
  bool IsTurning() const;

  hom::HOMItem* covered_ = nullptr;  // the room's
  bool flipPending_ = false;
};

// Slides in from the left with a message and slides out 4 s after it has arrived.
class CucSimonSaysPanel : public ui::UIListenerSlidingPanel {
 public:
  static constexpr float kSlideTime = 0.15f;
  static constexpr float kShowTime = 4.0f;

  CucSimonSaysPanel();
  ~CucSimonSaysPanel() override;

  void Setup() override;
  void Update(float dt) override;
  void ShowText(const std::string& text);

  ui::UIWidget* GetText() const { return text_; }
  const math::Counter& GetDisplay() const { return display_; }

 private:
  ui::UIWidget* text_ = nullptr;
  math::Counter display_{kShowTime, kShowTime};
};

class CucSimonSaysUI : public CucGenUI {
 public:
  CucSimonSaysUI(hom::HOMRoom* room, ui::UIWidget* panel);
  ~CucSimonSaysUI() override;

  void Open() override;
  void Close() override;
  void Update(float dt) override;
  bool OnSkip() override;
  bool ShowsMessages() override { return true; }
  // The text, prefixed with the minigame's Name and "_", slides in.
  void ShowMessage(const std::u16string& text, const std::u16string& unused) override;
  bool IsMessageShown() const;

  CucSimonSaysPanel* GetMessagePanel() const { return message_.get(); }

 private:
  std::unique_ptr<CucSimonSaysPanel> message_;
  bool open_ = false;
};

// Registers "ui_generic", "ui_pageflip", "ui_simonsays" and "ui_ftd", replacing the
// framework's panels of those names.
void RegisterCucMinigamePanels();
