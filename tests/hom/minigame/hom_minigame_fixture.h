// Minigames over rooms of the room fixture: a scriptable minigame family registered as
// "fake", minigame records written into infos/minigames.lua, rooms taken from the pool, and
// event listeners that note what fired into the same list as the ROOMTEST_MARK actions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_room_pool.h"
#include "hom/room/room_fixture.h"

namespace minigame_test {

// Each override counts its calls or notes its argument and answers from a public field, so a test
// sets fields such as wonAnswer, nextRoundAnswer or clickAnswer before acting and reads the
// counters afterwards.
class FakeMinigame : public hom::HOMMinigameBase {
 public:
  // Storing itself in Last() lets a test reach a minigame that was created through
  // MakeFakeMinigame rather than by the test itself.
  explicit FakeMinigame(hom::HOMRoom* room) : HOMMinigameBase(room) { Last() = this; }
  ~FakeMinigame() override {
    // Last() is cleared only while it still names this object, so destroying an older minigame
    // keeps the newer one reachable.
    if (Last() == this) Last() = nullptr;
  }
  static FakeMinigame*& Last() {
    static FakeMinigame* last = nullptr;
    return last;
  }

  void LoadData(const hom::MinigameInfo* record) override {
    // The holder is copied before the base load runs, so a test can check whether a holder was
    // already attached when loading began.
    holderAtLoad = holder;
    HOMMinigameBase::LoadData(record);
    // With no Invalid parameter the default of -1 keeps the minigame valid; only a value above
    // zero marks it invalid.
    if (GetParam("Invalid", -1.0f) > 0.0f) invalid = true;
  }
  bool IsWon() override {
    ++wonPolls;
    return wonAnswer;
  }
  void SetupItems() override { ++setups; }
  void AutoSolve() override {
    ++autoSolves;
    // When solveOnAutoSolve is false, AutoSolve only counts, so a test can check that auto solving
    // alone does not report a solve.
    if (solveOnAutoSolve) OnSolved();
  }
  bool NextRound(int32_t round) override {
    rounds.push_back(round);
    // A false nextRoundAnswer refuses the round without reaching the base; otherwise wonAnswer is
    // reset so the next IsWon poll reports the new round as unwon.
    if (!nextRoundAnswer) return false;
    wonAnswer = false;
    return HOMMinigameBase::NextRound(round);
  }
  int32_t OnClick(const hom::HOMMinigameClick& click) override {
    clicked.push_back(click.item);
    return clickAnswer;
  }
  void OnClickRefused() override { ++refused; }
  void RequestClose() override { ++closeRequests; }
  void OnResumed(hom::HOMMinigameBase* closed) override {
    resumedBy = closed;
    HOMMinigameBase::OnResumed(closed);
  }
  void OnTaskDone() override { ++tasksDone; }
  bool PassesHintToState() override { return passHint; }
  int32_t GiveGlint(int32_t) override {
    ++glints;
    return glintAnswer;
  }
  void Draw(const Vec2& offset, float scale) override {
    ++draws;
    // drawingIntoImage is sampled at draw time, so drewIntoImage tells whether the latest draw
    // went into an image.
    drewIntoImage = drawingIntoImage;
    HOMMinigameBase::Draw(offset, scale);
  }

  hom::HOMMinigameHolder* holderAtLoad = nullptr;
  bool wonAnswer = false;
  bool nextRoundAnswer = true;
  bool solveOnAutoSolve = false;
  bool passHint = false;
  int32_t clickAnswer = 1;
  int32_t glintAnswer = 0;
  int glints = 0;
  int wonPolls = 0;
  int setups = 0;
  int autoSolves = 0;
  int refused = 0;
  int closeRequests = 0;
  int tasksDone = 0;
  int draws = 0;
  bool drewIntoImage = false;
  std::vector<int32_t> rounds;
  std::vector<hom::HOMItem*> clicked;
  hom::HOMMinigameBase* resumedBy = nullptr;
};

// The registry is given this factory under "fake" in the MinigameTest constructor.
inline hom::HOMMinigameBase* MakeFakeMinigame(hom::HOMRoom* room) {
  return new FakeMinigame(room);
}

// Notes an event into the marked runs as "<name>:<data name>".
template <const char* Name>
void NoteMinigameEvent(void* first, uint64_t, uintptr_t) {
  auto* m = static_cast<hom::HOMMinigameBase*>(first);
  // A minigame with data name "x" and the name "opened" gives "opened:x"; a null minigame gives
  // "opened:".
  room_test::MarkedRuns().push_back(std::string(Name) + ":" + (m ? m->GetDataName() : ""));
}

class MinigameTest : public room_test::RoomTest {
 protected:
  MinigameTest() {
    hom::HOMMinigameTypeRegistry::Instance().Add("fake", &MakeFakeMinigame, true);
    Log& log = Log::Instance();
    savedComment_ = log.outputMask[MSG_COMMENT];
    // Comment messages also go to the log callback while the test runs; the destructor puts the
    // saved mask back.
    log.outputMask[MSG_COMMENT] |= LOG_OUT_CALLBACK;
    // The parent room belongs to the pool and is not freed here.
    parent_ = hom::HOMRoomPool::Instance().Allocate(nullptr);
  }
  ~MinigameTest() override { Log::Instance().outputMask[MSG_COMMENT] = savedComment_; }

  void Minigames(const std::string& records) {
    dir_.Write("infos/minigames.lua", "Minigames = {" + records + "}");
  }

  // An item of the room at (x, y) of size (w, h) in pixels of a 1024 x 768 screen.
  hom::HOMItem* AddItem(hom::HOMRoom* room, const std::string& name, int x = 0, int y = 0,
                        int w = 100, int h = 100) {
    // The item is released from its unique pointer and handed to the room's item list.
    hom::HOMItem* item = Make(name, room, x, y, w, h).release();
    room->Items.AddToItemList(item);
    return item;
  }

  // Notes the holder's events in the marked runs.
  void NoteEvents() {
    hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
    open.onOpened.AddListener(1, &NoteMinigameEvent<kOpened>, 0);
    open.onRoundAdvanced.AddListener(1, &NoteMinigameEvent<kRound>, 0);
    open.onCompleted.AddListener(1, &NoteMinigameEvent<kCompleted>, 0);
    open.onClosing.AddListener(1, &NoteMinigameEvent<kClosing>, 0);
  }

  // The names are static constexpr arrays because NoteMinigameEvent takes them as template
  // arguments, which need static storage.
  static constexpr char kOpened[] = "opened";
  static constexpr char kRound[] = "round";
  static constexpr char kCompleted[] = "completed";
  static constexpr char kClosing[] = "closing";

  hom::HOMRoom* parent_ = nullptr;  // the pool's
  uint32_t savedComment_ = 0;
};

}  // namespace minigame_test
