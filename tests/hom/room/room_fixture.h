// Rooms loaded from small room tables and room scripts written into a fresh working folder,
// with the log lines of the room kept and an action type that counts its runs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "hom/room/hom_action.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "item_fixture.h"

namespace room_test {

// Runs of ROOMTEST_MARK actions, by their first parameter.
inline std::vector<std::string>& MarkedRuns() {
  static std::vector<std::string> runs;
  return runs;
}

class MarkAction : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  void Execute() override {
    MarkedRuns().push_back(record_ ? record_->Var1 : std::string());
    done_ = true;
  }
};

inline std::unique_ptr<hom::HOMAction> MakeMarkAction(hom::HOMItem* item, hom::ActionInfo* record,
                                                      hom::HOMRoom* room) {
  return std::make_unique<MarkAction>(item, record, room);
}

inline std::vector<std::string>& RoomLogLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline bool KeepRoomLogLine(const char* line) {
  RoomLogLines().emplace_back(line ? line : "");
  return true;
}

class RoomTest : public item_test::ItemTest {
 protected:
  RoomTest() {
    std::filesystem::create_directories(dir_.File("rooms"));
    std::filesystem::create_directories(dir_.File("layouts"));
    MarkedRuns().clear();
    RoomLogLines().clear();
    hom::HOMActionRegistry::Instance().Register("ROOMTEST_MARK", &MakeMarkAction, true);
    Log& log = Log::Instance();
    savedCallback_ = log.lineCallback;
    for (int level : {MSG_BADDATA, MSG_ERROR, MSG_WARNING}) {
      savedMasks_[level] = log.outputMask[level];
      log.outputMask[level] |= LOG_OUT_CALLBACK;
    }
    log.lineCallback = &KeepRoomLogLine;
  }
  ~RoomTest() override {
    Log& log = Log::Instance();
    log.lineCallback = savedCallback_;
    for (int level : {MSG_BADDATA, MSG_ERROR, MSG_WARNING})
      log.outputMask[level] = savedMasks_[level];
    hom::HOMActionRegistry::Instance().Unregister("ROOMTEST_MARK");
  }

  // Writes infos/room.lua.
  void Rooms(const std::string& records) {
    dir_.Write("infos/room.lua", "Room = {" + records + "}");
  }

  // Whether a kept log line contains the text.
  static bool Logged(const std::string& text) {
    for (const std::string& line : RoomLogLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  Log::LineCallback savedCallback_ = nullptr;
  uint32_t savedMasks_[8] = {};
};

}  // namespace room_test
