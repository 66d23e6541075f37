// The journal of a game record: story entries of infos/journal.lua given to the player page
// by page (ADD_JOURNAL, SHOW_JOURNAL), their page states (locked, new, seen), paging across
// entries with an optional group filter, page numbers, and the journal's part of the save
// file. Everything here runs only while the journal switch (JournalEnabled) is on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_profile_data.h"

namespace platform {
class ByteReader;
}
namespace ui {
class UIWidget;
}

namespace hom {

struct JournalInfo;
class HOMJournal;
class HOMJournalLayout;

class HOMJournalEntry {
 public:
  static constexpr uint32_t kTag = 0x484A4500;
  static constexpr int32_t kLocked = 0;
  static constexpr int32_t kNew = 1;
  static constexpr int32_t kSeen = 2;
  // Stored size without page states.
  static constexpr uint32_t kMinStoredBytes = 12;

  HOMJournalEntry(HOMJournal* owner, const JournalInfo* record);
  virtual ~HOMJournalEntry();
  HOMJournalEntry(const HOMJournalEntry&) = delete;
  HOMJournalEntry& operator=(const HOMJournalEntry&) = delete;

  // A changed page count keeps the leading stored states and warns.
  virtual bool Load(platform::ByteReader& in);
  virtual bool Save(util::AbstractFile& file);
  // Keeps the panel and binds its "title", "body", "image" and "caption" widgets.
  virtual void SetPanel(ui::UIWidget* panel);
  virtual void ShowPage();
  virtual void Update(float /*dt*/) {}
  virtual void InputA(uint32_t /*a*/, uint32_t /*b*/) {}
  virtual void InputB(uint32_t /*a*/, uint32_t /*b*/) {}
  virtual uint32_t GetTag() { return kTag; }

  bool IsPageUnlocked(int32_t page) const;
  // All pages, or only the unlocked ones.
  int32_t CountPages(bool all) const;
  int32_t CountNewPages() const;
  // The current page, or how many unlocked pages come before it.
  int32_t CurrentPageIndex(bool unlocked) const;
  // Locked pages from first to last (inclusive, clipped to the pages) become new; returns
  // how many changed.
  int32_t UnlockRange(int32_t first, int32_t last);
  int32_t UnlockAll();
  void MarkNewSeen();
  void SelectFirstUnlocked();
  void SelectLastUnlocked();
  bool PrevUnlocked();
  bool NextUnlocked();
  bool MatchesGroup(const std::string& filter) const;
  // The page's journal layout, or none (also when its name is not a built layout).
  HOMJournalLayout* SelectLayout(int32_t page);

  const JournalInfo* GetRecord() const { return record_; }
  const std::string& GetID() const;
  int32_t GetCurrentPage() const { return currentPage_; }
  void SetCurrentPage(int32_t page) { currentPage_ = page; }
  const std::vector<int32_t>& GetPageStates() const { return pageStates_; }
  HOMJournalLayout* GetCurrentLayout() const { return currentLayout_; }
  ui::UIWidget* GetPanel() const { return panel_; }

 protected:
  void Select(int32_t page);

  HOMJournal* owner_;
  const JournalInfo* record_;
  HOMJournalLayout* currentLayout_ = nullptr;
  std::vector<std::string> groups_;
  ui::UIWidget* panel_ = nullptr;
  ui::UIWidget* title_ = nullptr;
  ui::UIWidget* body_ = nullptr;
  ui::UIWidget* image_ = nullptr;
  ui::UIWidget* caption_ = nullptr;
  int32_t currentPage_ = 0;
  std::vector<int32_t> pageStates_;
};

// Entry kinds by the record's Type; nothing registers one in this game.
using JournalEntryKinds = num::MetaFactory2<HOMJournalEntry, HOMJournal*, const JournalInfo*>;
JournalEntryKinds& GetJournalEntryKinds();

// Told of every entry added or given new pages.
struct JournalEntryListener {
  void (*callback)(const JournalInfo* record, void* user) = nullptr;
  void* user = nullptr;
};
std::vector<JournalEntryListener>& GetJournalEntryListeners();

class HOMJournal : public HOMRecordJournal {
 public:
  static constexpr uint32_t kTag = 0x484A5200;
  static constexpr uint32_t kIdBytes = 250;

  HOMJournal();
  ~HOMJournal() override;

  void Clear() override;
  bool Load(vfs::FileData& file) override;
  bool Save(util::AbstractFile& file) override;
  // The page of the entry named by ID (when unlocked) becomes current, and the current entry
  // is shown on the journal popup's panel.
  virtual void Open(const std::string& id, int32_t page);
  // Adds the entry or unlocks pages of it ("1,3-5"; empty: all pages of a new entry).
  virtual HOMJournalEntry* AddEntry(const std::string& id, const std::string& pages, bool select);
  virtual void MarkAllSeen();
  virtual void PrevPage();
  virtual void NextPage();
  virtual void UpdateEntry(float dt);
  virtual void EntryInputA(uint32_t a, uint32_t b);
  virtual void EntryInputB(uint32_t a, uint32_t b);
  virtual void Show(HOMJournalEntry* entry);
  virtual uint32_t GetTag() { return kTag; }
  virtual bool CanMarkAllSeen() { return true; }

  // The block from the reader's position; on failure the entries read so far stay.
  bool Read(platform::ByteReader& in);
  HOMJournalEntry* FindEntry(const std::string& id, int32_t* index) const;
  void GetPageNumbers(int32_t* current, int32_t* total) const;

  int32_t GetEntryCount() const { return static_cast<int32_t>(entries_.size()); }
  HOMJournalEntry* GetEntry(int32_t index) const;
  HOMJournalEntry* GetCurrentEntry() const { return GetEntry(currentEntry_); }
  int32_t GetCurrentEntryIndex() const { return currentEntry_; }
  void SetCurrentEntryIndex(int32_t index) { currentEntry_ = index; }
  const std::string& GetGroupFilter() const { return groupFilter_; }
  void SetGroupFilter(const std::string& filter) { groupFilter_ = filter; }

 private:
  std::unique_ptr<HOMJournalEntry> MakeEntry(const JournalInfo* record);
  void BindToPopup(HOMJournalEntry* entry);
  bool PopupPanelVisible() const;

  std::vector<std::unique_ptr<HOMJournalEntry>> entries_;
  int32_t currentEntry_ = 0;
  std::string groupFilter_;
};

// A new empty journal.
HOMRecordJournal* CreateProfileJournal();
// The journal of the current profile's current game record; none while the switch is off.
HOMJournal* GetProfileJournal();

// ADD_JOURNAL (Var1 the ID, Var2 the pages) and SHOW_JOURNAL, which also opens the journal
// when the entry has new pages. With the switch off both only log.
class HOMActionAddJournal : public HOMAction {
 public:
  HOMActionAddJournal(HOMItem* item, ActionInfo* record, HOMRoom* room, bool show)
      : HOMAction(item, record, room), show_(show) {}
  void Execute() override;

 private:
  bool show_;
};

// Registers ADD_JOURNAL and SHOW_JOURNAL where no creator is in place, and the game
// record's journal creator.
void RegisterJournalActions();

}  // namespace hom
