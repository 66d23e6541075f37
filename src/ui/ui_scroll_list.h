// A widget showing any number of caller-owned items in a grid of cells inside its own
// rectangle, scrolled by whole cells. Only the cells that can be seen exist as widgets:
// clones of a sample widget, moved and given other items as the list scrolls; a callback
// fills a clone from its item. Cells cut by the list's edges are drawn from a render-target
// picture of the clone, clipped to the list. Scroll bars and previous and next buttons are
// ordinary widgets of the panel, found by name.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ui/ui_widget.h"

class ImageCache;

namespace ui {

class UIScrollList : public UIWidget {
 public:
  enum Flag : uint32_t {
    kCanScrollVert = 1,
    kCanScrollHorz = 2,
    kCanSort = 4,
    kUseMaxRowCount = 8,
    kSmoothScroll = 16,
    kHideControls = 32,
    kDisableControls = 64,
    kAutoVisColC = 128,
    kAutoVisRowC = 256,
  };
  // The flags a panel file gets before its keys replace them.
  static constexpr uint32_t kFactoryFlags = kCanScrollVert | kCanSort | kSmoothScroll;

  // Order of the linked widgets and their link names.
  enum Link : int32_t {
    kSample = 0,
    kHorzBar = 1,
    kVertBar = 2,
    kHorzNext = 3,
    kHorzPrev = 4,
    kVertNext = 5,
    kVertPrev = 6,
    kLinkCount = 7,
  };

  struct Entry {
    void* item = nullptr;  // the caller's
    bool changed = true;
  };
  struct Row {
    UIWidget* widget = nullptr;  // a clone of the sample; a child of the list
    bool inUse = false;
    Entry* entry = nullptr;
    ImageCache* cache = nullptr;
    Vec2 visibleMin{0.0f, 0.0f};
    Vec2 visibleMax{1.0f, 1.0f};
    bool redraw = false;
  };
  struct Request {
    int32_t columnStep = 0;
    int32_t rowStep = 0;
    Vec2 targetFraction{0.0f, 0.0f};
    Vec2 targetOffset{0.0f, 0.0f};
    bool prepared = false;
    bool immediate = false;
  };

  using FillFn = void (*)(UIScrollList* list, UIWidget* rowWidget, void* item, void* user);
  using CompareFn = bool (*)(void* a, void* b, void* user);

  UIScrollList(UIWidget* parentWidget, const std::string& widgetName, uint32_t initialFlags);
  ~UIScrollList() override;

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Save(WriteLua& writer) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnButtonUp(const Vec2& point, int32_t button) override;
  UIWidget* Clone() override;
  // Copies the subtree without the cell clones, which belong to this list alone.
  UIWidget* CloneTree() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  void Clear();
  void AddItem(void* item, int32_t index);
  int32_t FindItem(void* item) const;
  void ScrollDown();
  void ScrollUp();
  void ScrollRight();
  void ScrollLeft();
  ImageCache* GetCache();

  bool HasFlag(uint32_t bits) const { return (flags & bits) != 0; }
  size_t EntryCount() const { return entries.size(); }
  void* ItemAt(size_t index) const { return entries[index]->item; }

  // Grid geometry.
  bool SampleUsable() const;
  void CellOfIndex(int32_t index, int32_t* column, int32_t* row) const;
  int32_t IndexOfCell(int32_t column, int32_t row) const;
  Vec2 ContentSize() const;
  Vec2 ScrollRange() const;
  Vec2 ScrollOffset() const;
  void FirstVisibleCell(int32_t* column, int32_t* row) const;
  Vec2 CellOffset(int32_t index) const;
  // 0 for a unit near 0; else length / unit, a near-whole quotient counting as whole.
  static uint32_t WholeCount(float unit, float length);

  // Callbacks: public, set by the caller.
  FillFn fill = nullptr;
  void* fillUser = nullptr;
  FillFn select = nullptr;
  void* selectUser = nullptr;
  FillFn deselect = nullptr;
  void* deselectUser = nullptr;
  CompareFn compare = nullptr;
  void* compareUser = nullptr;

  std::deque<Request*> requests;  // owned, front first
  std::vector<Entry*> entries;    // owned
  std::vector<Row*> rows;         // owned
  Vec2 spacing{0.0f, 0.0f};
  uint32_t flags = 0;
  uint32_t gridRows = 0;
  uint32_t gridColumns = 0;
  uint32_t RowC = 0;
  uint32_t ColC = 0;
  uint32_t VisRowC = 0;
  uint32_t VisColC = 0;
  UIWidget* links[kLinkCount] = {};  // not owned; forgotten when destroyed
  float ScrollSpeed = 0.2f;
  Entry* selected = nullptr;
  uint32_t slotColumns = 0;
  uint32_t slotRows = 0;
  Vec2 scrollPos{0.0f, 0.0f};
  bool rebuildRows = true;
  bool updateRows = true;
  bool layout = false;
  bool sort = false;
  std::string linkNames[kLinkCount];
  bool linkPending = false;
  std::vector<ImageCache*> freeCaches;
  int32_t cacheWidth = 0;
  int32_t cacheHeight = 0;

  // Work of a tick, public for the panel's owner and tests.
  void Layout();
  void BuildRows();
  void UpdateRows();
  void Sort();
  void UpdateScroll(float dt);
  // Sets the row's visible part; true when the list's edges cut its clone.
  bool ClipRow(Row& row) const;
  void Select(Entry* entry);

 private:
  static void OnWidgetGone(UIWidget* widget, void* user);
  void LinkWidgets();
  void PrepareRequest(Request& request);
  void QueueStep(int32_t columnStep, int32_t rowStep);
  void DrawCutRow(Row& row);
  void ReleaseCache(Row& row);
  void UnbindButtons();
  std::vector<UIWidget*> TakeClonesOut();
  void PutClonesBack(const std::vector<UIWidget*>& clones);
  void OnVertNext(int32_t, UIWidget*) { ScrollDown(); }
  void OnVertPrev(int32_t, UIWidget*) { ScrollUp(); }
  void OnHorzNext(int32_t, UIWidget*) { ScrollRight(); }
  void OnHorzPrev(int32_t, UIWidget*) { ScrollLeft(); }
};

}  // namespace ui
