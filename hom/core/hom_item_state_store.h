// The persistent changes of room items in one profile: one record per changed item, keyed
// by room and item name without regard to case, and the block they are saved in. The
// recording and applying from items join with the items.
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

class HOMItem;

struct ItemStateRecord {
  std::string key;
  std::string room;
  std::string cursor;
  std::string state;
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  // active, visible, hint, sparkle, deleted, glow on hover
  bool flags[6] = {};
};

class HOMItemStateStore {
 public:
  static constexpr uint32_t kMagic = 0x49545307;
  // Three text fields, six flags, three floats and the state length.
  static constexpr uint32_t kMinRecordBytes = 769;
  static constexpr size_t kMaxStateBytes = 254;

  HOMItemStateStore() = default;
  virtual ~HOMItemStateStore();
  HOMItemStateStore(const HOMItemStateStore&) = delete;
  HOMItemStateStore& operator=(const HOMItemStateStore&) = delete;

  // The current profile's store, or a default store that is never saved.
  static HOMItemStateStore& Current();
  // The store used while no profile has one.
  static HOMItemStateStore& Fallback();

  // The item-facing operations are defined with the items (hom/room).
  void Apply(HOMItem& item);
  void Record(HOMItem& item);
  // Each flag: -1 keeps the field, 0 clears it, above 0 sets it; an empty cursor keeps it.
  void UpdateFlags(HOMItem& item, int active, int visible, int hint, int sparkle, int deleted,
                   int glow, const std::string& cursor);
  void Forget(HOMItem& item);
  void ForgetRoom(const std::string& roomName);

  virtual bool Write(util::AbstractFile& file);
  // Records read before a damaged one stay.
  virtual bool Read(vfs::FileData& file);

  // Inserts the record unless one of its key exists; false then.
  bool Insert(const ItemStateRecord& record);
  const ItemStateRecord* Find(const std::string& key) const;
  ItemStateRecord* FindMutable(const std::string& key);
  // Deletes the key's record; false when there is none.
  bool Erase(const std::string& key);
  void ClearRecords();
  size_t Size() const { return records_.size(); }

  uint32_t mode = 0;

 private:
  bool ReadRecord(vfs::FileData& file);
  // Writes the running save store at the paranoid save level.
  void SaveIfParanoid();

  std::vector<std::unique_ptr<ItemStateRecord>> records_;  // in insertion order
  std::unordered_map<uint32_t, ItemStateRecord*> byKey_;
};

}  // namespace hom
