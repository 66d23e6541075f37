// The book item ("book"): a page-flip book whose pages are ordinary room items. A click on
// the right half turns forward, on the left half back; each page gives every page item the
// custom data base name + page number ("%s%.3d"). Books are records of "infos/book.lua".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/named_set.h"
#include "hom/data/hom_data.h"
#include "hom/room/hom_item.h"

namespace vfx {
class VFXBook;
}

namespace hom {

struct BookPageEntry {
  num::NamedKey key;
  std::string baseName;
};

struct BookInfo {
  std::string Name;
  float Duration = 1.0f;
  int32_t PageCount = 1;
  int32_t StartPage = 1;
  std::vector<BookPageEntry> ItemList;
};

class BookData : public HOMDataTable<BookInfo> {
 public:
  static constexpr const char* kFile = "infos/book.lua";
  static constexpr const char* kTable = "Book";
  static BookData& Instance();
  // Drops the table; the next use reads the file again.
  static void ResetInstance();
  BookData();

  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

// The custom data of a page item on a page (0-based).
std::string BookPageName(const std::string& baseName, int32_t page);

class HOMItemBook : public HOMItem {
 public:
  explicit HOMItemBook(HOMRoom* room);
  ~HOMItemBook() override;

  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  void OnClick(const Vec2& point) override;
  std::string GetTypeName() const override { return "book"; }
  void* GetVisual() override { return book_.get(); }
  virtual void NextPage();
  virtual void PrevPage();
  virtual void ShowPage(int32_t page);

  const BookInfo* GetBookRecord() const { return bookRecord_; }
  const std::vector<HOMItem*>& GetPageItems() const { return pages_; }
  int32_t GetPage() const { return page_; }
  bool IsSetUp() const { return setUp_; }
  vfx::VFXBook* GetBook() const { return book_.get(); }

 private:
  void SetUp();
  bool CanTurn() const;
  static void OnItemDestroyed(HOMItem* item, void* user);

  std::unique_ptr<vfx::VFXBook> book_;
  const BookInfo* bookRecord_ = nullptr;
  std::vector<HOMItem*> pages_;
  int32_t page_ = 0;
  bool setUp_ = false;
};

}  // namespace hom
