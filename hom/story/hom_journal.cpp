/*
 * Keeps the profile's journal: one entry per journal record, each holding a state for every page
 * of that record (locked, new or seen) and a current page. AddEntry, run by the ADD_JOURNAL and
 * SHOW_JOURNAL actions, unlocks pages given as one-based ranges and tells the listeners. PrevPage
 * and NextPage step through unlocked pages and across the entries that pass the group filter, and
 * ShowPage writes the current page into the journal popup's widgets or into a layout. Read and
 * Save keep one binary order: tag, current entry, filter field, entry count, then for each entry
 * its ID field, tag, current page, page count and page states.
 */
#include "hom/story/hom_journal.h"

#include <algorithm>

#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_save_io.h"
#include "hom/data/hom_data_lists.h"
#include "hom/story/hom_journal_popup.h"
#include "platform/kernel/byte_reader.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

constexpr const char* kJournalOffText =
    " Journal not enabled! If you want journals for this game, please inform programmer to "
    "enable it.";

// The smallest stored entry: its ID field and the record without page states.
constexpr size_t kJournalEntryMinBytes = HOMJournal::kIdBytes + HOMJournalEntry::kMinStoredBytes;

// A text field of the block: up to its first zero, or all of it when it holds none.
bool JournalReadText(platform::ByteReader& in, std::string* text) {
  char field[HOMJournal::kIdBytes];
  if (!in.Bytes(field, sizeof field)) return false;
  // The whole field is consumed even when the text ends early, so the next read starts right after
  // it.
  const char* end = std::find(field, field + sizeof field, '\0');
  text->assign(field, static_cast<size_t>(end - field));
  return true;
}

// Both action names make the same action; the last flag, set only for SHOW_JOURNAL, lets Execute
// open the popup.
std::unique_ptr<HOMAction> JournalActionMakeAdd(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<HOMActionAddJournal>(item, record, room, false);
}

std::unique_ptr<HOMAction> JournalActionMakeShow(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<HOMActionAddJournal>(item, record, room, true);
}

}  // namespace

static_assert(HOMJournal::kTag == kRecordJournalTag, "profile data finds journals by this tag");

// --- Entries --------------------------------------------------------------------------------

HOMJournalEntry::HOMJournalEntry(HOMJournal* owner, const JournalInfo* record)
    : owner_(owner), record_(record), pageStates_(record ? record->Pages.size() : 0, kLocked) {
  // Every page starts locked, one state per page of the record; the Group text is split on any of
  // , ; | and / into the names MatchesGroup tests.
  if (record && !record->Group.empty()) groups_ = util::Tokenize(record->Group, ",;|/");
}

HOMJournalEntry::~HOMJournalEntry() = default;

const std::string& HOMJournalEntry::GetID() const {
  static const std::string none;
  // An entry without a record reports an empty ID.
  return record_ ? record_->ID : none;
}

bool HOMJournalEntry::Load(platform::ByteReader& in) {
  const uint32_t tag = in.U32();
  const int32_t page = in.I32();
  const uint32_t stored = in.U32();
  if (in.Failed()) {
    VLOG(MSG_ERROR, "Journal entry " << GetID() << " ends early");
    return false;
  }
  if (tag != kTag) {
    VLOG(MSG_ERROR, "Journal entry " << GetID() << " has a bad tag");
    return false;
  }
  // Each state takes four bytes, so a count larger than the remaining data allows is refused
  // before any state is read.
  if (stored > in.Remaining() / 4) {
    VLOG(MSG_ERROR, "Journal entry " << GetID() << " claims " << stored
                                     << " page states, more than the data holds");
    return false;
  }
  currentPage_ = page;
  const size_t pages = pageStates_.size();
  std::fill(pageStates_.begin(), pageStates_.end(), kLocked);
  // Every stored state is read to keep the reader in step, but only those that fit the record's
  // pages are kept. Example: 5 stored states for a record now of 3 pages keep the first 3; 2
  // stored states for 4 pages leave pages 2 and 3 locked.
  for (uint32_t i = 0; i < stored; ++i) {
    const int32_t state = in.I32();
    if (i < pages) pageStates_[i] = state;
  }
  // A changed page count only warns; the entry still loads.
  if (stored != pages) {
    VLOG(MSG_WARNING, "Warning: Number of journal entries for entry "
                          << GetID() << " has changed since last load!");
  }
  return !in.Failed();
}

bool HOMJournalEntry::Save(util::AbstractFile& file) {
  // Written in the order Load reads; the first failed write stops the save.
  if (!WriteSaveU32(file, kTag) || !WriteSaveI32(file, currentPage_) ||
      !WriteSaveU32(file, static_cast<uint32_t>(pageStates_.size()))) {
    return false;
  }
  for (int32_t state : pageStates_) {
    if (!WriteSaveI32(file, state)) return false;
  }
  return true;
}

void HOMJournalEntry::SetPanel(ui::UIWidget* panel) {
  panel_ = panel;
  if (!panel) return;
  title_ = panel->FindByName("title");
  body_ = panel->FindByName("body");
  image_ = panel->FindByName("image");
  caption_ = panel->FindByName("caption");
}

HOMJournalLayout* HOMJournalEntry::SelectLayout(int32_t page) {
  if (!record_ || page < 0 || page >= static_cast<int32_t>(record_->Pages.size())) return nullptr;
  const std::string& name = record_->Pages[static_cast<size_t>(page)].Layout;
  // A page with no layout name, or one the layouts do not know, gets no layout and is drawn by the
  // panel's own widgets.
  return name.empty() ? nullptr : HOMJournalLayouts::Instance().Find(name);
}

void HOMJournalEntry::ShowPage() {
  // An out-of-range current page shows nothing and leaves the widgets as they were.
  if (!record_ || currentPage_ < 0 || currentPage_ >= static_cast<int32_t>(record_->Pages.size()))
    return;
  const JournalPage& page = record_->Pages[static_cast<size_t>(currentPage_)];
  currentLayout_ = SelectLayout(currentPage_);
  HOMJournalLayouts& layouts = HOMJournalLayouts::Instance();
  if (!currentLayout_) {
    // The panel's widgets are looked up again before they are written.
    SetPanel(panel_);
    layouts.SetCurrent(nullptr);
    if (title_) title_->SetText(page.Title);
    if (body_) body_->SetText(page.Body);
    if (image_) image_->SetStateImage(0, page.Image);
    if (caption_) caption_->SetText(page.Caption);
    return;
  }
  layouts.SetCurrent(currentLayout_);
  currentLayout_->SetSlot(0, page.Title);
  currentLayout_->SetSlot(1, page.Body);
  currentLayout_->SetSlot(3, page.Image);
  currentLayout_->SetSlot(2, page.Caption);
  // The journal panel's own widgets would show through the layout.
  if (title_) title_->SetText("");
  if (body_) body_->SetText("");
  if (caption_) caption_->SetText("");
  if (image_) image_->SetStateImage(0, "");
}

bool HOMJournalEntry::IsPageUnlocked(int32_t page) const {
  return page >= 0 && page < static_cast<int32_t>(pageStates_.size()) &&
         pageStates_[static_cast<size_t>(page)] > kLocked;
}

int32_t HOMJournalEntry::CountPages(bool all) const {
  if (all) return static_cast<int32_t>(pageStates_.size());
  return static_cast<int32_t>(
      std::count_if(pageStates_.begin(), pageStates_.end(), [](int32_t s) { return s > kLocked; }));
}

int32_t HOMJournalEntry::CountNewPages() const {
  return static_cast<int32_t>(std::count(pageStates_.begin(), pageStates_.end(), kNew));
}

// With unlocked set, the result is the number of unlocked pages before the current one. Example:
// states locked, new, seen, locked, seen with page 4 current give 2.
int32_t HOMJournalEntry::CurrentPageIndex(bool unlocked) const {
  if (!unlocked) return currentPage_;
  int32_t n = 0;
  for (int32_t i = 0; i < currentPage_ && i < static_cast<int32_t>(pageStates_.size()); ++i) {
    if (pageStates_[static_cast<size_t>(i)] > kLocked) ++n;
  }
  return n;
}

int32_t HOMJournalEntry::UnlockRange(int32_t first, int32_t last) {
  if (first > last) return 0;
  const int32_t count = static_cast<int32_t>(pageStates_.size());
  int32_t changed = 0;
  // The range is clamped to the existing pages, and only locked pages become new, so pages already
  // unlocked are neither touched nor counted. Example: four locked pages, first -3 and last 1:
  // pages 0 and 1 become new and 2 is returned.
  for (int32_t i = std::max(first, 0); i <= last && i < count; ++i) {
    int32_t& state = pageStates_[static_cast<size_t>(i)];
    if (state <= kLocked) {
      state = kNew;
      ++changed;
    }
  }
  return changed;
}

int32_t HOMJournalEntry::UnlockAll() {
  if (pageStates_.empty()) return 0;
  return UnlockRange(0, static_cast<int32_t>(pageStates_.size()) - 1);
}

void HOMJournalEntry::MarkNewSeen() {
  for (int32_t& state : pageStates_) {
    if (state == kNew) state = kSeen;
  }
}

void HOMJournalEntry::Select(int32_t page) {
  currentPage_ = page;
  // The page is marked seen; the callers pass an index that IsPageUnlocked has already found in
  // range.
  pageStates_[static_cast<size_t>(page)] = kSeen;
}

void HOMJournalEntry::SelectFirstUnlocked() {
  for (int32_t i = 0; i < static_cast<int32_t>(pageStates_.size()); ++i) {
    if (IsPageUnlocked(i)) {
      Select(i);
      return;
    }
  }
  // With no unlocked page the entry returns to page 0 without marking it.
  currentPage_ = 0;
}

void HOMJournalEntry::SelectLastUnlocked() {
  for (int32_t i = static_cast<int32_t>(pageStates_.size()) - 1; i >= 0; --i) {
    if (IsPageUnlocked(i)) {
      Select(i);
      return;
    }
  }
  currentPage_ = 0;
}

bool HOMJournalEntry::PrevUnlocked() {
  const int32_t count = static_cast<int32_t>(pageStates_.size());
  // Starting from the smaller of the current page and the count lets a current page past the end
  // search from the last page.
  for (int32_t i = std::min(currentPage_, count) - 1; i >= 0; --i) {
    if (IsPageUnlocked(i)) {
      Select(i);
      return true;
    }
  }
  return false;
}

bool HOMJournalEntry::NextUnlocked() {
  for (int32_t i = std::max(currentPage_ + 1, 0); i < static_cast<int32_t>(pageStates_.size());
       ++i) {
    if (IsPageUnlocked(i)) {
      Select(i);
      return true;
    }
  }
  return false;
}

bool HOMJournalEntry::MatchesGroup(const std::string& filter) const {
  // An empty filter, or an entry with no groups, matches everything; otherwise the filter must
  // equal one of the group names exactly.
  if (filter.empty() || groups_.empty()) return true;
  return std::find(groups_.begin(), groups_.end(), filter) != groups_.end();
}

JournalEntryKinds& GetJournalEntryKinds() {
  static JournalEntryKinds kinds;
  return kinds;
}

std::vector<JournalEntryListener>& GetJournalEntryListeners() {
  static std::vector<JournalEntryListener> listeners;
  return listeners;
}

// --- Journal --------------------------------------------------------------------------------

HOMJournal::HOMJournal() = default;
HOMJournal::~HOMJournal() = default;

void HOMJournal::Clear() {
  entries_.clear();
}

HOMJournalEntry* HOMJournal::GetEntry(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(entries_.size())) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

std::unique_ptr<HOMJournalEntry> HOMJournal::MakeEntry(const JournalInfo* record) {
  std::unique_ptr<HOMJournalEntry> entry;
  // A record's Type picks a registered entry kind; an empty Type, or one the kinds cannot make,
  // falls back to the base entry.
  if (!record->Type.empty()) entry = GetJournalEntryKinds().Create(record->Type, this, record);
  if (!entry) entry = std::make_unique<HOMJournalEntry>(this, record);
  return entry;
}

HOMJournalEntry* HOMJournal::FindEntry(const std::string& id, int32_t* index) const {
  if (id.empty()) return nullptr;
  // Entries are matched by record pointer, so the ID must first resolve in the journal data.
  const JournalInfo* record = JournalData::Instance().Find(id);
  if (!record) return nullptr;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->GetRecord() == record) {
      if (index) *index = static_cast<int32_t>(i);
      return entries_[i].get();
    }
  }
  return nullptr;
}

void HOMJournal::BindToPopup(HOMJournalEntry* entry) {
  // Entries made while no popup exists keep no panel until Open binds them.
  if (HOMJournalPopup* popup = ExistingJournalPopup()) entry->SetPanel(popup->GetPanel());
}

bool HOMJournal::PopupPanelVisible() const {
  HOMJournalPopup* popup = ExistingJournalPopup();
  return popup && popup->GetPanel() && popup->GetPanel()->Visible;
}

HOMJournalEntry* HOMJournal::AddEntry(const std::string& id, const std::string& pages,
                                      bool select) {
  const JournalInfo* record = JournalData::Instance().Find(id);
  if (!record) {
    VLOG(MSG_BADDATA, "Could not find journal entry " << id << " to add!!!");
    return nullptr;
  }
  // Ranges are one-based in the data and become zero-based here; start is the lowest first page.
  // Example: ranges 3 to 5 and 1 to 1 unlock pages 2 to 4 and page 0 and give start 0.
  const std::vector<std::pair<int32_t, int32_t>> ranges = util::ParseIntRanges(pages);
  int32_t start = -1;
  for (size_t i = 0; i < ranges.size(); ++i) {
    const int32_t first = ranges[i].first - 1;
    if (i == 0 || first < start) start = first;
  }
  int32_t index = 0;
  HOMJournalEntry* entry = FindEntry(id, &index);
  if (entry) {
    int32_t changed = 0;
    for (const auto& r : ranges) changed += entry->UnlockRange(r.first - 1, r.second - 1);
    // Re-adding an entry that unlocks nothing returns at once, with no selection, no redraw and no
    // listener call.
    if (changed == 0) return entry;
  } else {
    entries_.push_back(MakeEntry(record));
    entry = entries_.back().get();
    index = static_cast<int32_t>(entries_.size()) - 1;
    // A new entry with no page ranges gets every page unlocked.
    if (ranges.empty()) {
      entry->UnlockAll();
    } else {
      for (const auto& r : ranges) entry->UnlockRange(r.first - 1, r.second - 1);
    }
    BindToPopup(entry);
  }
  if (select) {
    currentEntry_ = index;
    // Without ranges start stays -1, so the first page is selected.
    entry->SetCurrentPage(start < 0 ? 0 : start);
  }
  // The open popup is redrawn with the added entry, whether or not it became the selected one.
  if (PopupPanelVisible()) Show(entry);
  // A copy: a listener may add or remove listeners.
  const std::vector<JournalEntryListener> listeners = GetJournalEntryListeners();
  for (const JournalEntryListener& l : listeners) {
    if (l.callback) l.callback(record, l.user);
  }
  return entry;
}

void HOMJournal::Open(const std::string& id, int32_t page) {
  HOMJournalPopup* popup = ExistingJournalPopup();
  if (!popup) return;
  // Every entry is bound to the popup's panel first, so entries added while the popup was absent
  // can draw.
  for (auto& e : entries_) e->SetPanel(popup->GetPanel());
  int32_t index = 0;
  if (HOMJournalEntry* entry = FindEntry(id, &index)) {
    currentEntry_ = index;
    // A page is taken only when it is unlocked; an unknown ID keeps the current entry and page.
    if (page >= 0 && entry->IsPageUnlocked(page)) entry->SetCurrentPage(page);
  }
  if (HOMJournalEntry* current = GetCurrentEntry()) Show(current);
}

void HOMJournal::Show(HOMJournalEntry* entry) {
  if (entry) entry->ShowPage();
}

void HOMJournal::MarkAllSeen() {
  for (auto& e : entries_) e->MarkNewSeen();
}

void HOMJournal::PrevPage() {
  HOMJournalEntry* current = GetCurrentEntry();
  if (!current) return;
  if (current->PrevUnlocked()) {
    Show(current);
    return;
  }
  // With no earlier unlocked page in the entry, the nearest earlier entry passing the group filter
  // opens on its last unlocked page; with none, nothing moves.
  for (int32_t i = currentEntry_ - 1; i >= 0; --i) {
    HOMJournalEntry* e = entries_[static_cast<size_t>(i)].get();
    if (!e->MatchesGroup(groupFilter_)) continue;
    currentEntry_ = i;
    e->SelectLastUnlocked();
    Show(e);
    return;
  }
}

void HOMJournal::NextPage() {
  HOMJournalEntry* current = GetCurrentEntry();
  if (!current) return;
  if (current->NextUnlocked()) {
    Show(current);
    return;
  }
  // Mirrors PrevPage forward: the next matching entry opens on its first unlocked page.
  for (int32_t i = currentEntry_ + 1; i < static_cast<int32_t>(entries_.size()); ++i) {
    HOMJournalEntry* e = entries_[static_cast<size_t>(i)].get();
    if (!e->MatchesGroup(groupFilter_)) continue;
    currentEntry_ = i;
    e->SelectFirstUnlocked();
    Show(e);
    return;
  }
}

void HOMJournal::UpdateEntry(float dt) {
  if (HOMJournalEntry* e = GetCurrentEntry()) e->Update(dt);
}

void HOMJournal::EntryInputA(uint32_t a, uint32_t b) {
  if (HOMJournalEntry* e = GetCurrentEntry()) e->InputA(a, b);
}

void HOMJournal::EntryInputB(uint32_t a, uint32_t b) {
  if (HOMJournalEntry* e = GetCurrentEntry()) e->InputB(a, b);
}

void HOMJournal::GetPageNumbers(int32_t* current, int32_t* total) const {
  int32_t cur = 0;
  int32_t all = 0;
  // Position and total count unlocked pages over the entries passing the filter, in entry order.
  // Example: counts 3, 2 and 4 with entry 1 current on its second unlocked page give current 5 and
  // total 9.
  for (int32_t i = 0; i < static_cast<int32_t>(entries_.size()); ++i) {
    const HOMJournalEntry* e = entries_[static_cast<size_t>(i)].get();
    if (!e->MatchesGroup(groupFilter_)) continue;
    const int32_t unlocked = e->CountPages(false);
    if (i == currentEntry_) {
      cur += e->CurrentPageIndex(true) + 1;
    } else if (i < currentEntry_) {
      cur += unlocked;
    }
    all += unlocked;
  }
  if (current) *current = cur;
  if (total) *total = all;
}

bool HOMJournal::Read(platform::ByteReader& in) {
  // Earlier entries are dropped even when the data then fails to read.
  Clear();
  const uint32_t tag = in.U32();
  const int32_t current = in.I32();
  std::string filter;
  // A short filter field makes the reader fail, which the Failed check below catches with the
  // other header reads.
  JournalReadText(in, &filter);
  const uint32_t count = in.U32();
  if (in.Failed()) {
    VLOG(MSG_ERROR, "Journal data ends early");
    return false;
  }
  if (tag != kTag) {
    VLOG(MSG_ERROR, "Journal data has a bad tag");
    return false;
  }
  // Every stored entry takes at least kJournalEntryMinBytes, which bounds the count before any
  // entry is made.
  if (count > in.Remaining() / kJournalEntryMinBytes) {
    VLOG(MSG_ERROR, "Journal data claims " << count << " entries, more than it holds");
    return false;
  }
  currentEntry_ = current;
  groupFilter_ = filter;
  for (uint32_t i = 0; i < count; ++i) {
    std::string id;
    if (!JournalReadText(in, &id)) {
      VLOG(MSG_ERROR, "Journal data ends early");
      return false;
    }
    const JournalInfo* record = JournalData::Instance().Find(id);
    // An ID the journal data does not hold aborts the whole read.
    if (!record) {
      VLOG(MSG_ERROR, "Loaded journal entry " << id << " does not exist in data!!!");
      return false;
    }
    std::unique_ptr<HOMJournalEntry> entry = MakeEntry(record);
    const bool ok = entry->Load(in);
    // The entry is kept even when its Load failed, so the journal holds every entry up to the
    // failing one.
    entries_.push_back(std::move(entry));
    if (!ok) return false;
  }
  const int32_t n = static_cast<int32_t>(count);
  // A current entry past the loaded entries is pulled back to the last one, with a warning.
  if (currentEntry_ > 0 && currentEntry_ >= n) {
    currentEntry_ = n - 1;
    VLOG(MSG_WARNING, "Warning: Current and total page mismatch after loading Journal data!!!");
  }
  return true;
}

bool HOMJournal::Load(vfs::FileData& file) {
  // A position past the end reads an empty buffer; on success the position moves past the bytes
  // read, on failure to the end of the file, so nothing after is read from it.
  const uint32_t position = std::min(file.position, file.size);
  platform::ByteReader in(file.data ? file.data + position : nullptr, file.size - position);
  const bool ok = Read(in);
  file.position = ok ? position + static_cast<uint32_t>(in.Position()) : file.size;
  return ok;
}

bool HOMJournal::Save(util::AbstractFile& file) {
  // Written in the order Read expects; the first failed write ends the save.
  if (!WriteSaveU32(file, kTag) || !WriteSaveI32(file, currentEntry_) ||
      !WriteSaveText(file, groupFilter_) ||
      !WriteSaveU32(file, static_cast<uint32_t>(entries_.size()))) {
    return false;
  }
  for (const auto& e : entries_) {
    // An ID past the field is cut at a character boundary, with a log line.
    if (!WriteSaveText(file, e->GetID()) || !e->Save(file)) return false;
  }
  return true;
}

HOMRecordJournal* CreateProfileJournal() {
  return new HOMJournal();
}

HOMJournal* GetProfileJournal() {
  // Null while journals are off, without a current profile or subgame, or when the subgame's
  // journal is not an HOMJournal.
  if (!JournalEnabled) return nullptr;
  HOMProfile* profile = HOMProfileData::Instance().GetCurrent();
  HOMSubgame* record = profile ? profile->GetCurrentSubgame() : nullptr;
  return record ? dynamic_cast<HOMJournal*>(record->GetJournal()) : nullptr;
}

// --- Actions --------------------------------------------------------------------------------

void HOMActionAddJournal::Execute() {
  // Set first, so every return below still leaves the action done.
  done_ = true;
  if (record_->Var1.empty()) {
    // SHOW_JOURNAL without an entry only opens the journal.
    if (!show_) {
      VLOG(MSG_BADDATA, record_->Name << " Add Journal needs at least Var1 to be set!");
    } else if (HOMJournalPopup* popup = JournalEnabled ? GetJournalPopup() : nullptr) {
      popup->Show("", -1);
    }
    return;
  }
  HOMJournal* journal = GetProfileJournal();
  if (!JournalEnabled || !journal) {
    VLOG(MSG_BADDATA, record_->Name << kJournalOffText);
    return;
  }
  HOMJournalEntry* entry = journal->AddEntry(record_->Var1, record_->Var2, true);
  // The popup opens only for SHOW_JOURNAL and only while the entry has new pages, including pages
  // still new from earlier adds.
  if (!show_ || !entry || entry->CountNewPages() == 0) return;
  if (HOMJournalPopup* popup = GetJournalPopup()) popup->Show("", -1);
}

void RegisterJournalActions() {
  HOMActionRegistry& registry = HOMActionRegistry::Instance();
  // A creator already registered under either name is kept, so repeat calls change nothing.
  if (!registry.FindCreator("ADD_JOURNAL")) {
    registry.Register("ADD_JOURNAL", &JournalActionMakeAdd, true);
  }
  if (!registry.FindCreator("SHOW_JOURNAL")) {
    registry.Register("SHOW_JOURNAL", &JournalActionMakeShow, true);
  }
}

}  // namespace hom
