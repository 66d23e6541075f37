// The saved-game store: one binary save file per user holding the global settings and up to
// seven player profiles. The record below sits at the head of the file; the framework and
// the game append their own blocks behind it. The file is written through a ".tmp" file and
// the previous save is kept as a backup beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace util {
class AbstractFile;
}
namespace vfs {
struct FileData;
}

constexpr int kRMSMaxProfiles = 7;
constexpr int kRMSTextSize = 250;  // 249 characters and the terminating zero
constexpr int kRMSReservedEntries = 2000;
constexpr int kRMSProfileValues = 3000;
constexpr int kRMSReservedWords = 1000;
// Sizes of the stored forms (packed, little-endian).
constexpr uint32_t kRMSProfileSize = 40752;
constexpr uint32_t kRMSRecordSize = 285549;
constexpr uint32_t kRMSChecksumOffset = 12;

// {0, 0, 10000} after a reset; nothing reads it.
struct RMSReservedEntry {
  uint32_t a;
  uint32_t b;
  uint32_t c;
};

// One profile slot.
struct RMSProfile {
  char name[kRMSTextSize];
  char language[kRMSTextSize];  // the second text
  char location[kRMSTextSize];  // the third text
  RMSReservedEntry reservedTable[kRMSReservedEntries];
  int32_t values[kRMSProfileValues];
  uint32_t reservedWords[kRMSReservedWords];
  uint8_t cheat;
  uint8_t fullScreen;
};

// The record at the head of the save file. The settings screen and the cursor set-up use the
// flags and volumes directly.
struct RMSRecord {
  uint32_t magic;
  uint32_t version;
  uint32_t reserved;
  uint32_t checksum;
  uint8_t systemCursor;  // 1: the system's cursor instead of the sprite cursor
  uint8_t fullScreen;
  uint8_t hints;
  float soundVolume;  // 0..100
  float musicVolume;  // 0..100
  char language[kRMSTextSize];
  int32_t profileCount;
  int32_t currentProfile;
  RMSProfile profiles[kRMSMaxProfiles];
};

// The stored byte form of the record, field by field. Texts are read bounded and always
// come out terminated.
void WriteRMSRecord(const RMSRecord& record, uint8_t* out);
void ReadRMSRecord(const uint8_t* in, RMSRecord& record);

class GameRMS {
 public:
  // Error codes given to OnError.
  static constexpr int kErrorVersion = 5;
  static constexpr int kErrorDamaged = 6;
  static constexpr int kErrorOpenTemp = 9;
  static constexpr int kErrorWrite = 10;
  static constexpr int kErrorNameEmpty = 11;
  static constexpr int kErrorNameLong = 12;
  static constexpr int kErrorNameBlank = 13;
  static constexpr int kErrorNameUsed = 14;

  static constexpr const char* kDefaultCheatName = "o_po_y_lumbrel";

  // The record is set up by Load; the application gives the store its save folder, file
  // name and cheat name first.
  GameRMS();
  virtual ~GameRMS();
  GameRMS(const GameRMS&) = delete;
  GameRMS& operator=(const GameRMS&) = delete;

  // The store of the running application, or null.
  static GameRMS* Instance();
  // Made the application's store by the application; null when it has none.
  static void SetInstance(GameRMS* rms);

  // Fixes the save-file path: folder (ending with a separator, or empty) plus file name.
  void SetSaveLocation(const std::string& folder, const std::string& fileName);
  // The profile name that unlocks the hidden cheat mode; empty for none.
  void SetCheatName(const std::string& name) { cheatName_ = name; }
  const std::string& GetCheatName() const { return cheatName_; }

  void Reset();
  RMSProfile* GetCurrentProfile();
  const RMSProfile* GetCurrentProfile() const;
  // The live slot, or a shared all-zero slot.
  RMSProfile* GetProfile(int index);
  RMSProfile* GetProfileOrDummy();
  void SetProfile(int index);
  void DeleteProfile(int index);
  int32_t GetProfileValue(int index) const;
  void SetProfileValue(int index, int32_t value);
  std::string GetLanguageText() const;
  void SetLanguage(const std::string& name);
  bool GetFullScreen() const;
  void SetFullScreen(bool on);

  RMSRecord& GetRecord() { return *record_; }
  const RMSRecord& GetRecord() const { return *record_; }
  bool IsLoaded() const { return loaded_; }
  const std::string& GetSavePath() const { return savePath_; }
  const std::string& GetTempName() const { return tempName_; }
  // The first name a damaged file is kept under; when a file of that name is there already,
  // the next free one of ".crc_", ".crc_2", ".crc_3", ... is taken, so no copy is lost.
  const std::string& GetDamagedName() const { return damagedName_; }
  // The first name a save of another version is set aside under (the same rule for the
  // next ones): the stem plus ".v" and the file's version in hexadecimal.
  std::string GetForeignName(uint32_t version) const;
  // What the last load had to start afresh, as the player should read it ("the pet of Ann").
  const std::vector<std::string>& GetResetNotes() const { return resetNotes_; }

  virtual bool Load();
  // Reads a save held in memory as Load reads the file, without the disk and its fallbacks:
  // true when the bytes are a sound save of this store whose blocks all read; otherwise the
  // store is left reset. Zeroes the checksum field in the buffer.
  bool LoadFromMemory(vfs::FileData& file);
  // True when the new file is in place; on failure the previous save (or its backup) stays.
  virtual bool Save();
  virtual void OnError(int code);
  virtual bool UsesProfileFullScreen() const;
  virtual bool AddProfile(const std::string& name, const std::string& second,
                          const std::string& third);
  virtual bool ValidateProfileName(const std::string& name);
  virtual bool ValidateProfileNameW(const std::u16string& name);
  virtual bool OnProfileAdded(int index);
  virtual void OnProfileSelected(int index);
  virtual void ResetProfile(int index);
  // Reads the layers' blocks behind the record. False when a part does not read: that part
  // is left as after a reset (and noted with NoteReset), everything found behind it is read.
  virtual bool LoadGameData(vfs::FileData& data);
  virtual bool SaveGameData(util::AbstractFile& file);
  virtual void OnProfileDeleted(int index);
  virtual void ClearProfiles();
  virtual uint32_t GetMagic() const;
  virtual uint32_t GetVersion() const;
  virtual bool BackupsEnabled() const;
  // Moves from onto to, replacing it in one step; false when nothing moved.
  virtual bool RenameFile(const std::string& from, const std::string& to);
  virtual bool FileExists(const std::string& path);
  virtual std::string GetBackupName() const;
  virtual float GetDefaultMusicVolume() const;
  virtual float GetDefaultSoundVolume() const;

 protected:
  // Tells the player, once per run of the program, that a save failed and its progress is
  // not on the disk.
  void ReportSaveFailure();
  // A layer started this part of the save afresh because it did not read.
  void NoteReset(const std::string& what);

 private:
  enum class Verdict { kMissing, kDamaged, kSound };
  // What one load did so far: each fallback is taken at most once.
  struct LoadTrail {
    bool tempTried = false;
    bool backupUsed = false;
    bool restored = false;  // the backup was put in place and loaded
    std::vector<std::string> damagedKept;  // every damaged file of this load, where it lies
    std::vector<std::string> foreignKept;  // every file of another version, where it lies
    bool reset = false;
    // The first file whose checksum held but whose blocks did not all read, and the name it
    // is kept under: what of it reads is kept when no backup does better.
    std::vector<uint8_t> salvage;
    std::string salvageKeptAs;
    bool salvaged = false;
  };
  // Zeroes the checksum field in the file's buffer to check it.
  Verdict Check(vfs::FileData& file) const;
  void ResetAndSave();
  void LoadPass(LoadTrail& trail);
  // A save cut off between its two renames left no save but a complete ".tmp": it becomes
  // the save.
  bool RollForwardTemp();
  // Moves the save that cannot be used beside it, under a name no other file has (so no
  // later load or save replaces it). Returns the name it is kept under.
  std::string KeepDamaged(LoadTrail& trail);
  std::string KeepForeign(LoadTrail& trail, uint32_t version);
  std::string FreeName(const std::string& first) const;
  // The save's bytes may be salvaged when its record is this store's (by magic or version).
  bool MaySalvage(const vfs::FileData& file) const;
  // The backup when there is one left, else what reads of a damaged file, else a fresh
  // record.
  void RestoreBackupOrReset(LoadTrail& trail);
  // Loads the record and every block that reads from the kept bytes; the layers reset the
  // rest. Saved at once, so the next start finds a sound file.
  void Salvage(LoadTrail& trail);
  // The box shown once a load kept a damaged file aside.
  void ReportDamage(const LoadTrail& trail);

  bool saveFailureShown_ = false;
  std::vector<std::string> resetNotes_;

  std::unique_ptr<RMSRecord> record_;
  std::string savePath_;
  std::string tempName_;
  std::string damagedName_;
  std::string stem_;
  std::string cheatName_ = kDefaultCheatName;
  bool loaded_ = false;
};
