// The game's room and dialog, made by the options object's factories. The room adds the
// game's hints (glow and "vfx_hint"), the idle glint after GLINT_TIMER_EASY seconds without a
// click, the game-screen tooltip, the special-item rules for hints and glints, varied
// combine-failed texts and the busy cursor during room transitions. The dialog holds the play
// clock while it exists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/counter.h"
#include "hom/room/hom_dialog.h"
#include "hom/room/hom_room.h"

class CucRoom : public hom::HOMRoom {
 public:
  static constexpr float kDefaultGlintTime = 15.0f;
  static constexpr float kHintMessageSeconds = 4.0f;

  CucRoom();
  ~CucRoom() override;

  void ShowTooltip(const std::string& text, float seconds, int32_t priority) override;
  bool IsTooltipShown() override;
  void ShowItemTooltip(const hom::ItemRecordView* record, hom::HOMItem* item) override;
  // Hint on one item (null: "NO_HINTS_HERE"), on a list, and the glint of one item.
  void ShowHintFX(hom::HOMItem* item, int32_t word) override;
  void ShowHintFXList(const std::vector<hom::HOMItem*>& items) override;
  // The idle glint on one item (null: the framework's).
  void ShowGlint(hom::HOMItem* item);
  bool CanSparkle(hom::HOMItem* item) override;
  // Glints a random item that may glint, unless the state or the popups are busy.
  void GlintRandomItem();
  bool CanHintItem(hom::HOMItem* item) override;
  void ShowFoundMessage(const std::string& itemName) override;
  std::string GetCombineFailedText() override;
  std::string GetNeedCompleteSetText() override;
  void OnTransitionEnd() override;
  void OnTransitionStart() override;
  void OnClick(const Vec2& position, bool secondary) override;
  void OnRelease(const Vec2& position, bool secondary) override;
  // The framework's update, then the glint wait.
  void Update(float dt) override;

  // The glint wait starts again (every click in the room).
  void RestartGlintTimer() { glint_.remaining = glint_.duration; }
  const math::Counter& GetGlintTimer() const { return glint_; }
  int32_t GetLastCombineFailed() const { return lastCombineFailed_; }
  int32_t GetLastNeedSet() const { return lastNeedSet_; }

 private:
  // GLOW_ITEM and the named effect on an item.
  void GlowItem(hom::HOMItem* item, const std::string& effect);

  math::Counter glint_{kDefaultGlintTime, kDefaultGlintTime};
  int32_t lastCombineFailed_ = 0;
  int32_t lastNeedSet_ = 0;
};
using CucGameRoom = CucRoom;

// Draws 1..5 but never the last number again (the number after it, 6 becoming 1).
int32_t CucNextMessageNumber(int32_t last);

class CucDialog : public hom::HOMDialog {
 public:
  CucDialog(hom::HOMRoom* room, const std::string& dialogData);
  ~CucDialog() override;
};

// A dialog from the options factory, named and queued modal; null without a factory.
CucDialog* OpenCucDialog(hom::HOMRoom* room, const std::string& dialogName);

// A character of the dialog's first scene who also stands in the room (a shown item of the
// same name) becomes the dialog's speaking item: it steps out of the room while it talks on
// the dialog's stage, so it is never seen twice.
void SetDialogSpeakerFromRoom(hom::HOMDialog* dialog, hom::HOMRoom* room);
