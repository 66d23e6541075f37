/*
 * Logs each audio call as a text line through Note, hands out increasing channel and music
 * numbers, and lets ScopedRecordingAudio swap it in as the audio object for a scope, giving the
 * prior one back when the scope ends.
 */
#include "doubles/recording_audio.h"

#include <sstream>

namespace audio {

namespace {

// Stream formatting prints 0.1f as "0.1" and 1.0f as "1", the forms the recorded lines carry.
std::string AudioNumber(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

void RecordingAudio::Update(float dt) {
  Note("update " + AudioNumber(dt));
}

void RecordingAudio::Close() {
  Note("close");
}

uint32_t RecordingAudio::PlayMusic(const std::string& name, float volume, bool) {
  Note("music " + name + " " + AudioNumber(volume));
  return nextMusic_++;
}

uint32_t RecordingAudio::PlaySample(const std::string& name, float volume) {
  Note("play " + name + " " + AudioNumber(volume));
  return nextChannel_++;
}

uint32_t RecordingAudio::LoadSample(vfs::FileData&, bool) {
  return 0;
}

uint32_t RecordingAudio::PlaySampleById(uint32_t id, float volume) {
  Note("play #" + std::to_string(id) + " " + AudioNumber(volume));
  return nextChannel_++;
}

void RecordingAudio::StopChannel(uint32_t channel) {
  Note("stop " + std::to_string(channel));
}

void RecordingAudio::PauseAll() {
  Note("pause");
}

void RecordingAudio::ResumeAll() {
  Note("resume");
}

void RecordingAudio::SetSfxVolume(int volume) {
  Note("sfx volume " + std::to_string(volume));
  // The base setter still runs after the note.
  Audio::SetSfxVolume(volume);
}

void RecordingAudio::SetMusicVolume(int volume) {
  Note("music volume " + std::to_string(volume));
  Audio::SetMusicVolume(volume);
}

std::vector<std::string> RecordingAudio::Calls(const std::string& word) const {
  std::vector<std::string> out;
  for (const std::string& line : calls) {
    // Matches the word alone or as the first word: Calls("play") takes "play #3 1" but not "player
    // x".
    if (line == word || line.rfind(word + " ", 0) == 0) out.push_back(line);
  }
  return out;
}

ScopedRecordingAudio::ScopedRecordingAudio() {
  auto audio = std::make_unique<RecordingAudio>();
  // The pointer is taken before the unique_ptr is moved into Replace, after which audio is empty.
  audio_ = audio.get();
  previous_ = Audio::Replace(std::move(audio));
}

ScopedRecordingAudio::~ScopedRecordingAudio() {
  Audio::Replace(std::move(previous_));
}

}  // namespace audio
