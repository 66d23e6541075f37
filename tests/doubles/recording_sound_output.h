// A recording stand-in for the engine's sound output while alive: every play, stop and
// update is kept as a line ("play name 1", "stop 7", "update 0.1"), and plays answer the
// next channel from 1 up (or 0 once silent is set). Stand-ins nest: the previous output comes
// back when one goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/sound_output.h"

namespace ui {

class RecordingSoundOutput : public SoundOutput {
 public:
  RecordingSoundOutput();
  ~RecordingSoundOutput() override;
  RecordingSoundOutput(const RecordingSoundOutput&) = delete;
  RecordingSoundOutput& operator=(const RecordingSoundOutput&) = delete;

  uint32_t PlaySample(const std::string& name, float volume) override;
  void StopChannel(uint32_t channel) override;
  void Update(float dt) override;

  const std::vector<std::string>& calls() const { return calls_; }
  // The plays' lines only.
  std::vector<std::string> plays() const;
  // Forgets the calls; channels count from 1 again.
  void clear() {
    calls_.clear();
    nextChannel_ = 1;
  }

  bool silent = false;

 private:
  SoundOutput* previous_ = nullptr;
  std::vector<std::string> calls_;
  uint32_t nextChannel_ = 1;
};

}  // namespace ui
