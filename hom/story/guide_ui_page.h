// The guide's three pages: the contents page (one button per chapter), the entry page (one
// entry on its layout, paged within its chapter, with a thumbnail strip of its image set)
// and the image popup (one picture of a set at a time).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "hom/story/guide_manager.h"

namespace guide {

struct GuideChapterInfo;
struct GuideEntryInfo;
struct GuideImageInfo;
struct GuideLayout;
class GuideImageSet;

class GuideTocPage : public GuidePage {
 public:
  struct ChapterButton {
    ui::UIWidget* button = nullptr;
    ui::UIWidget* image = nullptr;
    ui::UIWidget* text = nullptr;
    GuideChapterInfo* chapter = nullptr;
  };

  GuideTocPage(GuideManager* manager, ui::UIWidget* panel) : GuidePage(manager, panel) {}

  const char* GetType() const override { return "toc"; }
  void Init() override;
  // The data is ignored: the buttons show the chapters in file order.
  bool SetData(const std::string& data) override;

  virtual void OnChapterButton(int32_t eventId, ui::UIWidget* widget);
  // Shows the chapter's first entry and closes this page at the next tick.
  virtual void OpenChapter(const std::string& name);

  const std::vector<std::unique_ptr<ChapterButton>>& GetButtons() const { return buttons_; }

 private:
  std::vector<std::unique_ptr<ChapterButton>> buttons_;
};

class GuidePopupPage : public GuidePage {
 public:
  GuidePopupPage(GuideManager* manager, ui::UIWidget* panel) : GuidePage(manager, panel) {}

  const char* GetType() const override { return "popup"; }
  void Init() override;
  void Refresh() override;
  void StepBack(int32_t count) override;
  void StepForward(int32_t count) override;
  // Closes at once, without waiting for the manager's tick.
  void RequestClose(int32_t eventId, ui::UIWidget* widget) override;
  // An image link "set[position]"; refused when the set does not exist.
  bool SetData(const std::string& data) override;
  void Reset() override;

  virtual void OnNextButton(int32_t eventId, ui::UIWidget* widget);
  virtual void OnPrevButton(int32_t eventId, ui::UIWidget* widget);

  GuideImageSet* GetImageSet() const { return set_; }
  int32_t GetPosition() const { return position_; }

 private:
  GuideImageSet* set_ = nullptr;  // not owned
  int32_t position_ = 0;
  ui::UIWidget* title_ = nullptr;
  ui::UIWidget* image_ = nullptr;
  ui::UIWidget* caption_ = nullptr;
  ui::UIWidget* next_ = nullptr;
  ui::UIWidget* prev_ = nullptr;
};

class GuideEntryPage;

// The entry page's strip of pictures ("thumbnail_1", "thumbnail_2", ...); a click opens the
// image popup at that picture.
class GuideThumbnails {
 public:
  struct Thumbnail {
    ui::UIWidget* widget = nullptr;
    ui::UIWidget* image = nullptr;
    ui::UIWidget* caption = nullptr;
    GuideImageInfo* shown = nullptr;
  };

  explicit GuideThumbnails(GuideEntryPage* owner) : owner_(owner) {}
  virtual ~GuideThumbnails() = default;
  GuideThumbnails(const GuideThumbnails&) = delete;
  GuideThumbnails& operator=(const GuideThumbnails&) = delete;

  virtual void Init();
  virtual void ShowImageSet(GuideImageSet* set);
  virtual void OnWidgetEvent(int32_t eventId, ui::UIWidget* widget);
  virtual void OnThumbnailEvent(Thumbnail* item, int32_t eventId);
  // The set of that name; every thumbnail hidden when there is none.
  void SetThumbnails(const std::string& setName);

  GuideImageSet* GetImageSet() const { return set_; }
  const std::vector<std::unique_ptr<Thumbnail>>& GetItems() const { return items_; }

 private:
  GuideEntryPage* owner_;         // not owned
  GuideImageSet* set_ = nullptr;  // not owned
  std::vector<std::unique_ptr<Thumbnail>> items_;
};

class GuideEntryPage : public GuidePage {
 public:
  GuideEntryPage(GuideManager* manager, ui::UIWidget* panel);
  ~GuideEntryPage() override;

  const char* GetType() const override { return "page"; }
  void Init() override;
  // Returns to the contents page, then closes.
  void Close() override;
  void Tick(float dt) override;
  void Refresh() override;
  // The body list to its first row / to its end.
  void StepBack(int32_t count) override;
  void StepForward(int32_t count) override;
  void RequestClose(int32_t eventId, ui::UIWidget* widget) override;
  // An entry name, optionally followed by "[...]", which is ignored.
  bool SetData(const std::string& data) override;
  void Reset() override;

  virtual void OnScrollUpButton(int32_t eventId, ui::UIWidget* widget);
  virtual void OnScrollDownButton(int32_t eventId, ui::UIWidget* widget);
  // The neighbouring entry of the same chapter; nothing at either end.
  virtual void NextEntry(int32_t eventId, ui::UIWidget* widget);
  virtual void PrevEntry(int32_t eventId, ui::UIWidget* widget);
  virtual bool WantsHover() const { return false; }
  virtual void OnHover(ui::UIWidget* widget, const Vec2& mouse);
  virtual void OnHoverOff(ui::UIWidget* widget, const Vec2& mouse);

  GuideEntryInfo* GetEntry() const { return entry_; }
  GuideLayout* GetLayout() const { return layout_; }
  GuideThumbnails* GetThumbnails() const { return thumbnails_.get(); }
  ui::UIWidget* GetHoverWidget() const { return hover_; }

 private:
  void ChangeEntry(GuideEntryInfo* other);
  ui::UIWidget* BodyList() const;

  GuideEntryInfo* entry_ = nullptr;  // not owned
  GuideLayout* layout_ = nullptr;    // not owned
  std::unique_ptr<GuideThumbnails> thumbnails_;
  ui::UIWidget* scrollUp_ = nullptr;
  ui::UIWidget* scrollDown_ = nullptr;
  ui::UIWidget* next_ = nullptr;
  ui::UIWidget* prev_ = nullptr;
  ui::UIWidget* hover_ = nullptr;
};

}  // namespace guide
