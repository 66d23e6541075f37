// The seeded explorer: plays the demo from a new profile to the end credits as a player
// might, choosing at each step from a seed among what the screen offers (the order of finds,
// Hint, a popup's button or Escape, a tap, a quick, held or double click, the play mode, the
// pause menu, a board's Skip, a leave through the pause's Main menu or Back to the shop, the
// program's end by its window's close or SIGTERM and a new start; now and then a customer
// level left so within a second of a find, its ware still flying), and checks after every
// step what must always hold. Its input goes in as the runner's steps, so it takes the same
// window-system path as a scenario's; its choices depend only on the seed and on what the
// game shows, so a seed plays the same game every time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "play/play_script.h"

struct CucGameInfo;

namespace hom {
class HOMItem;
class HOMRoom;
}  // namespace hom

namespace play {

// What one start of the program hands to the next (a quit and restart): kept in the save
// folder.
struct ExploreState {
  uint32_t seed = 0;
  int session = 0;           // the program's starts so far
  long actions = 0;          // over every session
  int levelsEnded = 0;
  int mapDone = -1;          // the map's done nodes, as last seen (-1: not seen)
  int restarts = 0;
  // A story was seen since the map's flare was last clicked: the map must wait for it.
  bool flareDue = false;
  std::set<std::string> endedRooms;
  // The level playing or left unfinished, and the purse before its earnings.
  std::string levelGame;
  long levelPurse = -1;
  // The game the next level played must be (the next of the last level ended), and whether
  // the last level ended (the credits are due).
  std::string nextDue;
  bool lastEnded = false;
  long lastEndedAction = 0;
  // A won level left before its end led on: its game, how it was left ("close@summary"), and
  // what its end must leave in the purse, checked on the next screen that shows it: the purse
  // before its earnings (-1: checked), its time tier's bonus at its clock, and the session
  // that left it (its earnings are read from the summary's record then).
  std::string wonLeft;
  std::string wonLeftHow;
  long purseBase = -1;
  long purseBonus = 0;
  int purseClock = 0;
  int purseSession = 0;
  // What the level had earned as it was left, and the pay still owed then (money lying on a
  // counter, wares still flying to their customers: a customer's hearts may fall before a
  // ware lands, so a range): its end must record the earnings plus that pay, no less, no more.
  long earnedAtLeave = -1;
  long owedLeast = 0;
  long owedMost = 0;
  // The customer level left within a second of a find (a ware still flying to its customer;
  // one a seed at most), and the purse that leave must leave: the purse as it was left plus
  // the pay it still owed then (checked on the next screen that shows it).
  std::set<std::string> findLeft;
  long findPurseLeast = -1;
  long findPurseMost = -1;
  std::string findLeftHow;
  // The stories started, how often, and those that must not start again (marked seen).
  std::map<std::string, int> storiesStarted;
  std::set<std::string> storiesSeen;
  // The leaves taken, "move@moment" each, in order.
  std::vector<std::string> leaves;
  // The rules broken so far, one "kind: what" each (with --keep-going the play goes on).
  std::vector<std::string> problems;
  bool Load(const std::string& file);
  bool Save(const std::string& file) const;
};

class Explorer {
 public:
  // startedIn: the samples the audio layer started over the last frames.
  Explorer(ExploreState state, long maxActions,
           std::function<std::vector<std::string>(long)> startedIn, std::string logPath);

  // Each frame, before the runner's steps: checks what must hold and, when the steps planned
  // before have all run, appends the next action's steps. A broken rule's text, else empty.
  std::string Frame(long frame, bool stepsPending, std::vector<PlayStep>* steps);

  bool WantsRestart() const { return restart_; }
  bool ReachedCredits() const { return credits_; }
  // Nothing more to do: the credits, the restart's close, or the action budget spent.
  bool Done() const { return credits_ || restart_ || outOfActions_; }
  bool OutOfActions() const { return outOfActions_; }
  const ExploreState& State() const { return state_; }
  // The index of the first step of each plan: a plan starts in the frame after the steps
  // before it ran out, so a replay of the steps waits one frame there.
  const std::vector<size_t>& PlanStarts() const { return planStarts_; }
  // One line per action taken, in words.
  const std::vector<std::string>& Journal() const { return journal_; }

 private:
  struct Point {
    int x = 0, y = 0;
  };
  std::string CheckLog();
  std::string CheckRules(long frame);
  void Plan(long frame, std::vector<PlayStep>* steps);
  // Plans for each screen; false when it had nothing to do.
  bool PlanPopup(long frame, std::vector<PlayStep>* steps);
  bool PlanPlay(long frame, std::vector<PlayStep>* steps);
  bool PlanMap(long frame, std::vector<PlayStep>* steps);
  // A point of the game area where a click reaches the item (none: it is covered or off the
  // screen).
  bool ItemPoint(hom::HOMRoom* room, hom::HOMItem* item, Point* at);
  bool ClickWidgetNamed(const std::string& name, std::vector<PlayStep>* steps);
  // A tap, or a quick, held or double click (only the first two unless anyKind): the frames
  // from the action's start to its first press.
  long Click(Point at, std::vector<PlayStep>* steps, bool anyKind);
  void Key(uint32_t vk, std::vector<PlayStep>* steps);
  // A leave at this moment of the game, when the seed chooses one: the pause opened for its
  // Main menu or Back to the shop, or the program ended. False when none is taken.
  bool PlanLeave(long frame, std::vector<PlayStep>* steps);
  // A way to leave: the program's end in that many percent of the draws (its sessions cost),
  // else the pause's.
  int DrawMove(int programEnd);
  // Takes the move: the program's end, or the pause opened (its button comes next plan).
  bool TakeLeave(long frame, int move, const std::string& moment, std::vector<PlayStep>* steps);
  // The moment of the game for a leave: "level", "end-delay", "completed", "reward",
  // "summary", "story", "map", or empty.
  std::string LeaveMoment() const;
  // A customer level left unwon within a second of a find: the purse it must leave is due.
  void LeftAtFind(const std::string& how);
  // A level won and left before its end led on: what its end must have given is due.
  void LeftWon(const std::string& how);
  std::string CheckLeaves(long frame, const std::string& state);
  // A level starts: what must hold (the next game, the stories due), its purse kept.
  std::string LevelStarts(const CucGameInfo* game);
  // A level ended (by its summary or a leave once won): the next game is due.
  void LevelEnded(const CucGameInfo& game);
  void Wait(long frames, std::vector<PlayStep>* steps);
  void Note(const std::string& what);
  int Pick(int count) { return static_cast<int>(random_() % static_cast<uint32_t>(count)); }
  bool Chance(int percent) { return static_cast<int>(random_() % 100u) < percent; }

  ExploreState state_;
  long maxActions_;
  std::function<std::vector<std::string>(long)> startedIn_;
  std::string logPath_;
  long logOffset_ = 0;
  std::mt19937 random_;
  // How long a program end waits in a summary's count: a stream of its own, so that every
  // other choice of a seed stays as it was.
  std::mt19937 countRandom_;
  std::vector<std::string> journal_;
  bool restart_ = false;
  bool credits_ = false;
  bool outOfActions_ = false;
  long lastProgress_ = 0;  // the action of the last find or level end
  // The summary of a level: its room, the purse when it came, its total as last shown.
  bool summaryUp_ = false;
  std::string summaryRoom_;
  long summaryPurse_ = 0;
  long summaryTotal_ = -1;
  // What it must say: the level's earnings and the time tier's bonus at its clock.
  long summaryEarned_ = 0;
  long summaryBonus_ = 0;
  float summaryClock_ = 0.0f;
  const CucGameInfo* summaryGame_ = nullptr;
  long summaryGoneFrame_ = -1;
  std::string leavingRoom_;  // a level that ended and must be left
  long leaveBy_ = -1;
  std::string lastPlayRoom_;
  // An Escape given to a popup, checked when its time is up.
  std::string escapedPopup_;
  long escapeCheckAt_ = -1;
  bool escapeTaken_ = false;
  bool escapeCounting_ = false;  // Escape came while the summary still counted up
  int logProblems_ = 0;
  struct Temper {
    int escape = 25, hint = 8, pause = 3, wander = 5;  // percent of the choices
    int leave = 30;  // percent of the won levels whose end is left (the rest scaled from it)
    int quit = 2;    // how it ends the program: its window's close box, SIGTERM, or never (-1)
  } temper_;
  // This level's end, as the seed chose at its start: left at this moment (or the first one
  // after it that comes) by this move; -1: played to its end.
  std::string endLeaveGame_;
  int endLeaveMoment_ = -1;
  int endLeaveMove_ = 0;
  // A program end in the summary waits for its count to move part of the time bonus, until
  // that frame at most.
  bool endLeaveInCount_ = false;
  long countWaitBy_ = -1;
  bool levelLeaveOffered_ = false;  // this visit of a level had its chance of a leave
  // A customer level's visit left within a second of its find number findLeaveAt_ (-1: not
  // left so), drawn as it starts from a stream of its own, so that a seed's other choices stay
  // as they were; the find made, the leave is due in the next plan.
  std::mt19937 findRandom_;
  int findLeaveAt_ = -1;
  int findsThisVisit_ = 0;
  bool findLeaveDue_ = false;
  std::string storyLeaveOffered_;   // the story that had its chance
  // The pause opened for a leave: the button to press, the moment, and until when it may come.
  int pauseLeave_ = -1;
  std::string pauseLeaveMoment_;
  long pauseLeaveBy_ = -1;
  bool pauseLeft_ = false;  // a leave's button was pressed in a level: the level goes
  long pauseLeftFrame_ = -1;
  std::string pauseLeftState_;  // the screen a leave's button left, until it has gone
  std::string lastStory_;
  std::map<std::string, long> coinsSeen_;  // the counter's coins, since when they lie there
  size_t planStart_ = 0;  // the first step of the action being planned
  std::vector<size_t> planStarts_;
  int mapCount_ = -1;    // the map's done nodes, and for how many frames in a row
  int mapSteady_ = 0;
  bool hintAsked_ = false;  // the last action asked Hint where nothing wanted was in sight
  std::set<std::string> glowBefore_;  // what glowed before that Hint
  // A find: the item clicked, when, and when to look whether it was found.
  std::string clickedItem_;
  std::string clickedRoom_;
  long clickedFrame_ = -1;
  long findCheckAt_ = -1;
  bool listedFind_ = false;  // a find of a search's list (its sound is checked)
  bool restartOffered_ = false;  // this visit of the map had its chance of a restart
  // The map's flare clicked: by this frame (or when the map is left) the map is revealed,
  // unless a popup came over the map and may have taken the click.
  long flareClickFrame_ = -1;
  long flareCheckAt_ = -1;
  bool flarePopup_ = false;
  std::string CheckMapFlare(long frame, const std::string& state);
};

}  // namespace play
