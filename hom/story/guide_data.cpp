/*
 * Reads the guide's three Lua data tables and links their records. Entry records are read in one
 * pass over the whole table, merged by name, and then split into body items, with the set of
 * layout names collected along the way. Chapter and image records are read one at a time. Each
 * image record adds its picture to every set it names, and a set is created by the first picture
 * that names it. Entries can then be walked in file order, within one chapter or across all
 * chapters.
 */
#include "hom/story/guide_data.h"

#include <algorithm>

#include "core/log.h"
#include "core/string_util.h"
#include "script/script_runtime.h"

namespace guide {

namespace {

// The same separators split an entry's body text into pieces and an image record's Sets field into
// set names.
constexpr const char* kGdListSeparators = ",;|";

// A missing key reads as an empty string, so every check below for a required field is a test for
// emptiness.
std::string GdText(const LuaPlus::LuaObject& entry, const char* key) {
  return script::ReadString(entry, key, "");
}

}  // namespace

// --- Entries and body items -----------------------------------------------------------------

void GuideEntryInfo::BuildBodyItems() {
  // Clearing first means a second call rebuilds the items rather than adding to them.
  BodyItems.clear();
  if (Text.empty()) return;
  for (const std::string& piece : util::Tokenize(Text, kGdListSeparators, true)) {
    GuideBodyItem item;
    std::string inner;
    // For example, the piece "Map[image:forest]" gives Key "Map" and inner "image:forest", and a
    // piece without brackets leaves inner empty, which makes it a plain row with no link.
    util::SplitEnclosed(piece, '[', ']', item.Key, inner);
    if (!inner.empty()) {
      std::vector<std::string> parts = util::Tokenize(inner, ":", true);
      if (!parts.empty()) item.Type = parts[0];
      // Only the first two parts are kept, so "a:b:c" gives Type "a" and Data "b".
      if (parts.size() > 1) item.Data = parts[1];
    }
    BodyItems.push_back(std::move(item));
  }
}

GuideEntryData& GuideEntryData::Instance() {
  return hom::DataTableInstance<GuideEntryData>();
}

void GuideEntryData::ResetInstance() {
  hom::DataTableSlot<GuideEntryData>().reset();
}

GuideEntryData::GuideEntryData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void GuideEntryData::ClearExtra() {
  entries_.clear();
  layouts_.clear();
}

// Unlike the other two tables, this one overrides ReadGlobal and sees the whole table, because
// body items must be built only after every continuation record has been appended.
void GuideEntryData::ReadGlobal(const LuaPlus::LuaObject& table) {
  hom::ForEachTableEntry(table, [this](const LuaPlus::LuaObject& element, int) {
    const std::string name = GdText(element, "Name");
    if (name.empty()) return;
    // Only accepted entries are in records_, so a record that follows a rejected one with the same
    // name is read as a new entry.
    if (GuideEntryInfo* known = records_.Find(name)) {
      // A repeated name only continues the body of the first.
      const std::string more = GdText(element, "Text");
      if (more.empty()) return;
      // Joining with "|" makes each continuation start a new body piece once BuildBodyItems splits
      // the text.
      if (!known->Text.empty()) known->Text += "|";
      known->Text += more;
      return;
    }
    auto entry = std::make_unique<GuideEntryInfo>();
    entry->Name = name;
    entry->Chapter = GdText(element, "Chapter");
    entry->Layout = GdText(element, "Layout");
    entry->Title = GdText(element, "Title");
    entry->Text = GdText(element, "Text");
    entry->Image = GdText(element, "Image");
    entry->Caption = GdText(element, "Caption");
    entry->Thumbnails = GdText(element, "Thumbnails");
    entry->LocationInfo = GdText(element, "LocationInfo");
    entry->LocationData = GdText(element, "LocationData");
    entry->CustomData = GdText(element, "CustomData");
    entry->AppData = GdText(element, "AppData");
    // A rejected entry is logged and dropped; it never reaches records_ or entries_.
    if (entry->Chapter.empty() || entry->Layout.empty()) {
      VLOG(MSG_WARNING,
           "Invalid guide entry data " << name << ": contains empty name, chapter or layout!!");
      return;
    }
    // The raw pointer is taken before ownership moves into records_, and entries_ keeps it to hold
    // file order.
    GuideEntryInfo* raw = entry.get();
    if (records_.Add(name, std::move(entry))) entries_.push_back(raw);
  });
  // Body items are built only here, after all records are read, so continuation text from later
  // records is included.
  for (GuideEntryInfo* entry : entries_) {
    entry->BuildBodyItems();
    // Layout names are kept once each, in the order of their first use, for example "a", "b", "a"
    // gives {"a", "b"}.
    if (std::find(layouts_.begin(), layouts_.end(), entry->Layout) == layouts_.end()) {
      layouts_.push_back(entry->Layout);
    }
  }
}

GuideEntryInfo* GuideEntryData::Neighbour(const GuideEntryInfo* entry, int step,
                                          bool anyChapter) const {
  // An entry that is not in this table, including a null one, gives null.
  auto it = std::find(entries_.begin(), entries_.end(), entry);
  if (it == entries_.end() || !entry) return nullptr;
  // The index is signed, so a step back from the first entry gives -1 and is rejected rather than
  // wrapping round.
  const auto index = static_cast<long>(it - entries_.begin()) + step;
  if (index < 0 || index >= static_cast<long>(entries_.size())) return nullptr;
  GuideEntryInfo* other = entries_[static_cast<size_t>(index)];
  // Without anyChapter the walk stops at a chapter boundary instead of skipping ahead to a later
  // entry of the same chapter.
  if (!anyChapter && other->Chapter != entry->Chapter) return nullptr;
  return other;
}

GuideEntryInfo* GuideEntryData::NextEntry(const GuideEntryInfo* entry, bool anyChapter) const {
  return Neighbour(entry, 1, anyChapter);
}

GuideEntryInfo* GuideEntryData::PrevEntry(const GuideEntryInfo* entry, bool anyChapter) const {
  return Neighbour(entry, -1, anyChapter);
}

GuideEntryInfo* GuideEntryData::FirstEntryOfChapter(const std::string& chapter) const {
  if (entries_.empty()) return nullptr;
  // The empty chapter name means no chapter filter and gives the first entry in file order.
  if (chapter.empty()) return entries_.front();
  for (GuideEntryInfo* entry : entries_) {
    if (!entry->Chapter.empty() && entry->Chapter == chapter) return entry;
  }
  return nullptr;
}

// --- Chapters -------------------------------------------------------------------------------

GuideChapterData& GuideChapterData::Instance() {
  return hom::DataTableInstance<GuideChapterData>();
}

void GuideChapterData::ResetInstance() {
  hom::DataTableSlot<GuideChapterData>().reset();
}

GuideChapterData::GuideChapterData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void GuideChapterData::ClearExtra() {
  chapters_.clear();
  repeated_.clear();
}

void GuideChapterData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto chapter = std::make_unique<GuideChapterInfo>();
  chapter->Name = GdText(entry, "Name");
  chapter->Image = GdText(entry, "Image");
  // A nameless chapter is dropped before any pointer to it is stored.
  if (chapter->Name.empty()) return;
  // The pointer is listed before Add, so a repeated name still appears in file order while lookups
  // by name find the first one.
  chapters_.push_back(chapter.get());
  const std::string key = chapter->Name;
  if (!records_.Add(key, std::move(chapter))) repeated_.push_back(std::move(chapter));
}

// --- Images ---------------------------------------------------------------------------------

int32_t GuideImageSet::IndexOfImage(const GuideImageInfo* image, int32_t def) const {
  // The comparison is by pointer identity, and the first match wins if a picture appears in the
  // set more than once.
  for (size_t i = 0; i < images.size(); ++i) {
    if (images[i] == image) return static_cast<int32_t>(i);
  }
  return def;
}

int32_t GuideImageSet::IndexOfImageName(const std::string& imageName, int32_t def) const {
  for (size_t i = 0; i < images.size(); ++i) {
    if (images[i] && images[i]->Image == imageName) return static_cast<int32_t>(i);
  }
  return def;
}

std::string BuildImageLink(const GuideImageSet* set, int32_t position) {
  if (!set) return std::string();
  // For example, for a set "maps" of three pictures, position 1 gives "maps[1]", and positions 3
  // or -1 give "maps".
  if (position >= 0 && position < set->Count()) {
    return set->name + "[" + util::IntToString(position, false) + "]";
  }
  return set->name;
}

GuideImageData& GuideImageData::Instance() {
  return hom::DataTableInstance<GuideImageData>();
}

void GuideImageData::ResetInstance() {
  hom::DataTableSlot<GuideImageData>().reset();
}

GuideImageData::GuideImageData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void GuideImageData::ClearExtra() {
  sets_.Clear();
  repeated_.clear();
}

GuideImageSet* GuideImageData::FindSet(const std::string& setName) const {
  return sets_.Find(setName);
}

void GuideImageData::ReadRecord(const LuaPlus::LuaObject& entry) {
  const std::string sets = GdText(entry, "Sets");
  auto image = std::make_unique<GuideImageInfo>();
  image->Image = GdText(entry, "Image");
  image->Caption = GdText(entry, "Caption");
  // A picture needs both a set list and an image name; otherwise it joins no set and is not kept.
  if (sets.empty() || image->Image.empty()) return;
  for (const std::string& setName : util::Tokenize(sets, kGdListSeparators, true)) {
    GuideImageSet* set = sets_.Find(setName);
    // A set comes into being when the first picture names it, so sets_ holds only sets that have
    // at least one picture.
    if (!set) {
      auto made = std::make_unique<GuideImageSet>(setName);
      set = made.get();
      sets_.Add(setName, std::move(made));
    }
    // A set named twice in one list, as in "a,a", gets the picture twice.
    set->images.push_back(image.get());
  }
  const std::string key = image->Image;
  // The pointers stored in the sets stay valid whether the picture ends up in records_ or in
  // repeated_, since only ownership moves.
  if (!records_.Add(key, std::move(image))) repeated_.push_back(std::move(image));
}

}  // namespace guide
