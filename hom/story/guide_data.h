// The strategy guide's three data tables: the entries (infos/guide_entries.lua), the chapters
// of the contents page (infos/guide_chapters.lua) and the pictures grouped into image sets
// (infos/guide_images.lua). Each is read once when first used and never changes afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "hom/data/hom_data.h"

namespace guide {

// One row of an entry's body: the shown text and, for a link, what it opens.
struct GuideBodyItem {
  std::string Key;
  std::string Type;
  std::string Data;
  bool IsLink() const { return !Type.empty() || !Data.empty(); }
};

struct GuideEntryInfo {
  std::string Name;
  std::string Chapter;
  std::string Layout;
  std::string Title;
  std::string Text;
  std::string Image;
  std::string Caption;
  std::string Thumbnails;
  std::string LocationInfo;
  std::string LocationData;
  std::string CustomData;
  std::string AppData;
  // Built from Text once the whole file is read; rows of the body list point into it.
  std::vector<GuideBodyItem> BodyItems;

  // Text split at ",", ";" and "|" (brackets do not protect a separator); each piece is
  // Key[Type:Data].
  void BuildBodyItems();
};

struct GuideChapterInfo {
  std::string Name;
  std::string Image;
};

struct GuideImageInfo {
  std::string Image;
  std::string Caption;
};

// A named, ordered group of pictures; exists only through the pictures that name it.
class GuideImageSet {
 public:
  explicit GuideImageSet(const std::string& setName) : name(setName) {}
  int32_t Count() const { return static_cast<int32_t>(images.size()); }
  int32_t IndexOfImage(const GuideImageInfo* image, int32_t def) const;
  // The first picture whose Image equals the name exactly.
  int32_t IndexOfImageName(const std::string& imageName, int32_t def) const;

  std::string name;
  std::vector<GuideImageInfo*> images;  // not owned
};

// "set[position]" for a position inside the set, the set's name alone otherwise; "" for none.
std::string BuildImageLink(const GuideImageSet* set, int32_t position);

class GuideEntryData : public hom::HOMDataTable<GuideEntryInfo> {
 public:
  static constexpr const char* kFile = "infos/guide_entries.lua";
  static constexpr const char* kTable = "GuideEntries";
  static GuideEntryData& Instance();
  // Drops the table; the next Instance reads the file again (tests).
  static void ResetInstance();
  GuideEntryData();

  std::vector<GuideEntryInfo*> GetEntries() const { return entries_; }
  std::vector<std::string> GetLayoutNames() const { return layouts_; }
  // The neighbour in file order; without anyChapter only one of the same Chapter.
  GuideEntryInfo* NextEntry(const GuideEntryInfo* entry, bool anyChapter) const;
  GuideEntryInfo* PrevEntry(const GuideEntryInfo* entry, bool anyChapter) const;
  // An empty name gives the file's first entry.
  GuideEntryInfo* FirstEntryOfChapter(const std::string& chapter) const;

 protected:
  void ClearExtra() override;
  void ReadGlobal(const LuaPlus::LuaObject& table) override;

 private:
  GuideEntryInfo* Neighbour(const GuideEntryInfo* entry, int step, bool anyChapter) const;

  std::vector<GuideEntryInfo*> entries_;
  std::vector<std::string> layouts_;
};

class GuideChapterData : public hom::HOMDataTable<GuideChapterInfo> {
 public:
  static constexpr const char* kFile = "infos/guide_chapters.lua";
  static constexpr const char* kTable = "GuideChapters";
  static GuideChapterData& Instance();
  static void ResetInstance();
  GuideChapterData();

  // File order; a repeated Name is listed again (lookups find the first).
  std::vector<GuideChapterInfo*> GetChapters() const { return chapters_; }

 protected:
  void ClearExtra() override;
  void ReadRecord(const LuaPlus::LuaObject& entry) override;

 private:
  std::vector<GuideChapterInfo*> chapters_;
  std::vector<std::unique_ptr<GuideChapterInfo>> repeated_;
};

class GuideImageData : public hom::HOMDataTable<GuideImageInfo> {
 public:
  static constexpr const char* kFile = "infos/guide_images.lua";
  static constexpr const char* kTable = "GuideImages";
  static GuideImageData& Instance();
  static void ResetInstance();
  GuideImageData();

  GuideImageSet* FindSet(const std::string& setName) const;
  const num::NamedSet<GuideImageSet*>& Sets() const { return sets_; }

 protected:
  void ClearExtra() override;
  void ReadRecord(const LuaPlus::LuaObject& entry) override;

 private:
  num::NamedSet<GuideImageSet*> sets_{true};
  // Pictures whose Image was taken: they stay in the sets they named.
  std::vector<std::unique_ptr<GuideImageInfo>> repeated_;
};

}  // namespace guide
