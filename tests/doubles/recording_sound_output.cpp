/*
 * Registers itself as the sound output on construction and registers the previous one again on
 * destruction; plays, stops and updates are logged as text lines.
 */
#include "doubles/recording_sound_output.h"

#include <sstream>

namespace ui {

RecordingSoundOutput::RecordingSoundOutput() : previous_(SoundOutput::Register(this)) {}

RecordingSoundOutput::~RecordingSoundOutput() {
  SoundOutput::Register(previous_);
}

uint32_t RecordingSoundOutput::PlaySample(const std::string& name, float volume) {
  std::ostringstream line;
  line << "play " << name << " " << volume;
  calls_.push_back(line.str());
  // Channels count up only for plays that are not silent; a silent play is logged but answers 0
  // and leaves the counter as it was.
  return silent ? 0 : nextChannel_++;
}

void RecordingSoundOutput::StopChannel(uint32_t channel) {
  calls_.push_back("stop " + std::to_string(channel));
}

void RecordingSoundOutput::Update(float dt) {
  std::ostringstream line;
  line << "update " << dt;
  calls_.push_back(line.str());
}

std::vector<std::string> RecordingSoundOutput::plays() const {
  std::vector<std::string> out;
  for (const std::string& call : calls_) {
    if (call.rfind("play ", 0) == 0) out.push_back(call);
  }
  return out;
}

}  // namespace ui
