/*
 * Runs the book item: book records are read from the Lua table into BookInfo, and on the first
 * Update the item finds the record named by its extra data, looks up that record's page items in
 * the room and shows the start page. A turn captures the page items into the VFXBook's two faces,
 * once before ShowPage changes their custom data and once after, then starts an animated turn. The
 * page list holds raw item pointers that the item-destroyed event sets to null, so every later use
 * skips empty slots.
 */
#include "hom/room/hom_item_book.h"

#include <algorithm>
#include <cstdio>

#include "core/keyed_list.h"
#include "core/log.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "script/script_runtime.h"
#include "vfx/page_flip_book.h"

namespace hom {

namespace {

// The area over the page items; the book renders it into its page images.
class HOMBookPage : public vfx::VFXBookObj {
 public:
  // The box starts inverted so the first item sets both corners; with no live items the clamp
  // below gives a zero size at the origin.
  explicit HOMBookPage(const std::vector<HOMItem*>& items) : items_(items) {
    Vec2 lo(1.0f, 1.0f);
    Vec2 hi(0.0f, 0.0f);
    for (HOMItem* item : items_) {
      if (!item) continue;
      const Vec2 p = item->GetPosition(true);
      const Vec2 far = p + item->GetSize();
      lo = Vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
      hi = Vec2(std::max(hi.x, far.x), std::max(hi.y, far.y));
    }
    // Keeps the corner between 0 and the far edge so the size is never negative; items reaching
    // from -0.1 to 0.3 give a corner of 0.
    lo.x = std::min(std::max(lo.x, 0.0f), hi.x);
    lo.y = std::min(std::max(lo.y, 0.0f), hi.y);
    corner_ = lo;
    far_ = hi;
  }
  void Render(const Vec2& offset) override {
    for (HOMItem* item : items_) {
      if (item) item->Draw(item->GetPosition(true) - offset, Vec2(0.0f, 0.0f), 1.0f);
    }
  }
  Vec2 GetPosition() const override { return corner_; }
  Vec2 GetSize() const override { return far_ - corner_; }

 private:
  // Refers to the book's own page list, so a page object must not outlive it; each one here is a
  // local of a single call.
  const std::vector<HOMItem*>& items_;
  Vec2 corner_;
  Vec2 far_;
};

std::unique_ptr<BookData>& BookDataSlot() {
  static std::unique_ptr<BookData> slot;
  return slot;
}

}  // namespace

// ---- table

BookData& BookData::Instance() {
  script::DataHolderList::Instance();
  std::unique_ptr<BookData>& slot = BookDataSlot();
  if (!slot) slot = std::make_unique<BookData>();
  return *slot;
}

void BookData::ResetInstance() {
  BookDataSlot().reset();
}

BookData::BookData() : HOMDataTable(kFile, kTable, true) {
  Load();
}

void BookData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<BookInfo>();
  r->Name = script::ReadString(entry, "Name", "");
  r->Duration = script::ReadFloat(entry, "Duration", 1.0f);
  r->PageCount = script::ReadInt(entry, "PageCount", 1);
  r->StartPage = script::ReadInt(entry, "StartPage", 1);
  // Clamps StartPage into 1..PageCount; a PageCount of 0 with StartPage 3 leaves StartPage at 0.
  if (r->StartPage < 1) r->StartPage = 1;
  if (r->StartPage > r->PageCount) r->StartPage = r->PageCount;
  util::KeyedTextList list;
  util::ParseKeyedTextList(list, script::ReadString(entry, "ItemList", ""));
  for (const util::KeyedText& k : list) r->ItemList.push_back({num::NamedKey(k.name), k.value});
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

std::string BookPageName(const std::string& baseName, int32_t page) {
  char text[512];
  // The page argument is 0-based, but the name is 1-based and padded to three digits: base "map"
  // on page 4 gives "map005".
  std::snprintf(text, sizeof(text), "%s%.3d", baseName.c_str(), page + 1);
  return text;
}

// ---- item

HOMItemBook::HOMItemBook(HOMRoom* room) : HOMItem(room) {
  // Lets a destroyed page item be cleared from pages_; the destructor unregisters the same owner.
  HOMItemRegistry::Instance()
      .GetEvent(HOMItemRegistry::kDestroyed)
      .Register(this, &HOMItemBook::OnItemDestroyed, this);
}

HOMItemBook::~HOMItemBook() {
  HOMItemRegistry::Instance().GetEvent(HOMItemRegistry::kDestroyed).Unregister(this);
}

// A page item that goes is skipped from then on, as a missing one is.
void HOMItemBook::OnItemDestroyed(HOMItem* item, void* user) {
  auto* book = static_cast<HOMItemBook*>(user);
  for (HOMItem*& page : book->pages_) {
    if (page == item) page = nullptr;
  }
}

void HOMItemBook::SetUp() {
  setUp_ = true;
  // setUp_ is set first, so a book with no room, extra data or record is not tried again on later
  // frames.
  if (!room_ || extra_.empty()) return;
  bookRecord_ = BookData::Instance().Find(extra_);
  if (!bookRecord_) {
    VLOG(MSG_BADDATA, "Cannot find \"" << extra_ << "\" in the book table (infos/book.lua).");
    return;
  }
  book_ = std::make_unique<vfx::VFXBook>();
  for (const BookPageEntry& entry : bookRecord_->ItemList) {
    HOMItem* item = room_->Items.FindByName(entry.key.name);
    if (!item) VLOG(MSG_BADDATA, "Cannot find item " << entry.key.name << " in the room.");
    // A missing item still takes a null slot, so pages_ stays index-aligned with ItemList.
    pages_.push_back(item);
  }
  page_ = bookRecord_->StartPage - 1;
  ShowPage(page_);
  // Both faces come from the same start page, so the book's images match the page items before any
  // turn.
  HOMBookPage page(pages_);
  book_->SetupFromObject(page);
  book_->CaptureFront(page);
  book_->CaptureBack(page);
}

void HOMItemBook::Update(float dt) {
  if (!setUp_) SetUp();
  HOMItem::Update(dt);
  if (book_) book_->Tick(dt);
}

// Only a turn is the book's to draw: a finished turn's last picture is the spread the turn
// started from, while the page items already show the page it turned to.
void HOMItemBook::Draw(const Vec2& /*position*/, const Vec2& viewOrigin, float zoom) {
  if (book_ && book_->IsTurning()) book_->Render(viewOrigin, zoom);
}

void HOMItemBook::OnClick(const Vec2& point) {
  if (point.x <= GetCenter(true).x) {
    PrevPage();
  } else {
    NextPage();
  }
}

void HOMItemBook::ShowPage(int32_t page) {
  if (!bookRecord_) return;
  // Only indices present in both lists get data, and null slots are skipped.
  const size_t n = std::min(pages_.size(), bookRecord_->ItemList.size());
  for (size_t i = 0; i < n; ++i) {
    if (pages_[i]) pages_[i]->SetCustomData(BookPageName(bookRecord_->ItemList[i].baseName, page));
  }
}

bool HOMItemBook::CanTurn() const {
  return book_ && bookRecord_ && !pages_.empty() && !book_->IsTurning();
}

void HOMItemBook::NextPage() {
  // Stops at the last page: with PageCount 3, page 2 cannot advance.
  if (!CanTurn() || page_ >= bookRecord_->PageCount - 1) return;
  ++page_;
  // The front is captured before ShowPage switches the items and the back after it, so the turn
  // runs from the old spread to the new one.
  HOMBookPage page(pages_);
  book_->SetupFromObject(page);
  book_->CaptureFront(page);
  ShowPage(page_);
  book_->CaptureBack(page);
  book_->StartTurn(bookRecord_->Duration, false);
}

void HOMItemBook::PrevPage() {
  if (!CanTurn() || page_ < 1) return;
  --page_;
  HOMBookPage page(pages_);
  book_->SetupFromObject(page);
  // Mirrors NextPage: the current page is captured as the back and the earlier page as the front,
  // and the turn runs reversed.
  book_->CaptureBack(page);
  ShowPage(page_);
  book_->CaptureFront(page);
  book_->StartTurn(bookRecord_->Duration, true);
}

}  // namespace hom
