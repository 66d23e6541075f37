// Saved states of unfinished minigames, one record per minigame and profile slot, and the
// block they are saved in. Each minigame type registers how its records are made, read and
// written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace util {
class AbstractFile;
}
namespace vfs {
struct FileData;
}

namespace hom {

class HOMMinigameBase;
class AbstractMinigameSave;

using MinigameSaveReader = bool (*)(vfs::FileData& data, AbstractMinigameSave* record);
using MinigameSaveWriter = bool (*)(util::AbstractFile& file, AbstractMinigameSave* record);
using MinigameSaveCreator = AbstractMinigameSave* (*)(const std::string& typeName,
                                                      MinigameSaveReader reader,
                                                      MinigameSaveWriter writer);

class AbstractMinigameSave {
 public:
  AbstractMinigameSave(const std::string& type, MinigameSaveReader read, MinigameSaveWriter write)
      : typeName(type), reader(read), writer(write) {}
  virtual ~AbstractMinigameSave() = default;
  AbstractMinigameSave(const AbstractMinigameSave&) = delete;
  AbstractMinigameSave& operator=(const AbstractMinigameSave&) = delete;

  virtual void RestoreMinigame(HOMMinigameBase* minigame) = 0;
  virtual bool StoreMinigame(HOMMinigameBase* minigame) = 0;

  std::string typeName;
  std::string dataName;
  int32_t profileSlot = -1;
  bool pending = false;
  MinigameSaveReader reader;
  MinigameSaveWriter writer;
};

class HOMMinigameSaveRegistry {
 public:
  static constexpr uint32_t kStartWord = 0x484D4701;
  static constexpr uint32_t kEndWord = 0x454F4301;
  // Two text fields, the slot and the end word.
  static constexpr uint32_t kMinRecordBytes = 508;

  static HOMMinigameSaveRegistry& Instance();

  HOMMinigameSaveRegistry() = default;
  ~HOMMinigameSaveRegistry();
  HOMMinigameSaveRegistry(const HOMMinigameSaveRegistry&) = delete;
  HOMMinigameSaveRegistry& operator=(const HOMMinigameSaveRegistry&) = delete;

  void Add(const std::string& typeName, MinigameSaveCreator creator, MinigameSaveReader reader,
           MinigameSaveWriter writer, bool replace);
  bool HasTypes() const { return !types_.empty(); }
  // The record of a minigame (type, data name) in a profile slot, made pending on demand;
  // none for an unregistered type.
  AbstractMinigameSave* FindRecord(const std::string& typeName, const std::string& dataName,
                                   int32_t slot);
  // The same for the save store's current profile slot; none without a save store.
  AbstractMinigameSave* FindRecord(const std::string& typeName, const std::string& dataName);
  // Deletes the record of the current profile slot with remove, else marks it pending;
  // nothing without a save store.
  void ClearRecord(const std::string& typeName, const std::string& dataName, bool remove);
  void RemoveProfile(int32_t slot, bool renumber);
  void ClearAll();
  bool Write(util::AbstractFile& file);
  bool Read(vfs::FileData& data);
  // One profile slot's records on their own, pending ones left out, without the slot number:
  // read back, they take the place of whatever that slot held. A read that fails leaves the
  // slot empty.
  bool WriteProfile(util::AbstractFile& file, int32_t slot);
  bool ReadProfile(vfs::FileData& data, int32_t slot);

  size_t RecordCount() const { return records_.size(); }
  // Forgets the types and records. For tests.
  void Reset();

  static std::string RecordKey(const std::string& typeName, const std::string& dataName,
                               int32_t slot);

 private:
  struct Type {
    std::string name;
    MinigameSaveCreator creator = nullptr;
    MinigameSaveReader reader = nullptr;
    MinigameSaveWriter writer = nullptr;
  };
  void InsertRecord(std::unique_ptr<AbstractMinigameSave> record);
  bool WriteRecords(util::AbstractFile& file, int32_t slot, bool withSlot);
  // A negative slot takes each record's slot from the data.
  bool ReadRecords(vfs::FileData& data, int32_t slot);

  std::unordered_map<uint32_t, Type> types_;
  // In insertion order; keys by the case-folded record key.
  std::vector<std::unique_ptr<AbstractMinigameSave>> records_;
};

}  // namespace hom
