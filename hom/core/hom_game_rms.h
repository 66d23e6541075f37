// The framework layer of the saved-game store: the framework's blocks behind the engine's
// record (profile data, keywords, minigame data, tutorial data, achievements), keyword
// expressions with pending keywords, the keyword level mark and change listeners, and the
// framework's side of adding, selecting, resetting and deleting profiles.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/keywords.h"
#include "core/game_rms.h"

namespace hom {

// How often the store writes itself: 0 default, 1 per main room load, 2 per room load,
// 3 minigame completion, 4 per inventory change, 5 every change.
extern int32_t SaveLevel;
constexpr int32_t kSaveLevelParanoid = 5;

struct PendingKeyword {
  std::string name;
  int32_t value = 0;
  uint32_t owner = 0;  // 0: none
};

// One keyword with its optional bracketed value, as set or tested.
struct KeywordExpression {
  std::string name;
  int32_t value = 1;
  bool additive = false;
};
KeywordExpression ParseKeywordExpression(const std::string& text, bool forSetting);

using KeywordListener = void (*)(void* object, const std::string& text, uint32_t user);

class HOMGameRMS : public GameRMS {
 public:
  static constexpr uint32_t kAchievementStart = 0x61636800;
  static constexpr uint32_t kAchievementEnd = 0x0156773C;
  static constexpr int kAchievementSets = 5;

  HOMGameRMS();
  ~HOMGameRMS() override;

  // The application's store when it is a framework store, else none.
  static HOMGameRMS* Instance();

  // Refuses to replace the file when the framework blocks cannot be written.
  bool Save() override;
  bool OnProfileAdded(int index) override;
  void OnProfileSelected(int index) override;
  void ResetProfile(int index) override;
  // Reads every block of ListBlocks. A part that does not read starts afresh (and is noted
  // for the player); the blocks behind it are found again by their first word and read.
  bool LoadGameData(vfs::FileData& data) override;
  bool SaveGameData(util::AbstractFile& file) override;
  void OnProfileDeleted(int index) override;
  void ClearProfiles() override;

  virtual int GetGameDifficulty() const { return 0; }
  virtual bool AllowKeywordLists() const { return true; }
  virtual void DebugDump();

  void SetKeywords(const std::string& text, bool pending, uint32_t owner, bool notify);
  bool TestKeywords(const std::string& text, bool any);
  void SetKeyword(const std::string& expression, bool pending, uint32_t owner, bool notify);
  bool TestKeyword(const std::string& expression);
  int32_t GetKeywordValue(const std::string& name) const;
  void CommitKeywords(uint32_t owner);
  void DiscardKeywords(uint32_t owner, bool notify);
  void RecomputeKeywordLevel();

  void AddListener(void* object, KeywordListener callback, uint32_t user, bool replace);
  void RemoveListener(void* object);

  Keywords& GetKeywords() { return keywords_; }
  int32_t GetLevelMark() const { return levelMark_; }
  const PendingKeyword* FindPending(const std::string& name) const;
  size_t GetPendingCount() const { return pending_.size(); }

 protected:
  // How a block's reader ended.
  enum class BlockRead {
    kLost,    // nothing of it read: the caller starts it afresh
    kRead,    // read whole; the position is behind it
    kPartly,  // what read is kept (the rest afresh and noted); where it ends is not known
  };
  // One block of the save file behind the record, in file order.
  struct SaveBlock {
    uint32_t tag = 0;             // the block's first word, by which it is found again
    const char* failure = "";     // logged when it does not read
    std::function<bool()> present;  // none: always; else whether the file holds the block
    std::function<BlockRead(vfs::FileData&)> load;
    std::function<void()> reset;  // as after a reset, each part noted with NoteReset
  };
  // The framework's five blocks; a game appends its own behind them.
  virtual void ListBlocks(std::vector<SaveBlock>& blocks);
  // The live profiles' names in the record, for the notes to the player.
  std::string ProfileName(int index) const;
  int LiveProfiles() const;

 private:
  struct Listener {
    KeywordListener callback = nullptr;
    void* object = nullptr;
    uint32_t user = 0;
  };
  std::vector<std::string> SplitKeywordList(const std::string& text) const;
  void FireListeners(const std::string& text);
  void SaveIfParanoid();
  void ClearPending();
  bool LoadAchievements(vfs::FileData& data);
  // The profile block, each profile found again by its name when one before it does not
  // read; a profile that does not read starts afresh alone.
  BlockRead LoadProfileBlock(vfs::FileData& data);
  // Tries the block at each later place that starts with its word; true when it read there.
  static bool FindBlock(vfs::FileData& data, const SaveBlock& block, uint32_t from,
                        BlockRead* how);
  bool SaveAchievements(util::AbstractFile& file);

  Keywords keywords_;
  int32_t levelMark_ = 0;
  std::vector<std::unique_ptr<PendingKeyword>> pending_;  // in order of first setting
  std::vector<std::string> scratch_;
  std::map<uint64_t, Listener> listeners_;
};

// Whether the game offers hints unasked (a search's hint message, the idle glints): the
// settings' "Show hints" box; without a save store, yes.
bool HintsOfferedUnasked();

}  // namespace hom
