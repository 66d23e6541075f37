// The list panel an editor shows for its current brush: a text list (EditorSelection, 19
// entries a page) or a picture grid (EditorPanel, 36 entries in rows of 6). Both page with
// an up and a down button, close with an exit button and hand the chosen entry to the
// receiver brush. The panel widget belongs to the UI manager and is shared by all side
// panels of one kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {
class UIWidget;
}

namespace editor {

class EditorBrush;

class EditorSidePanel {
 public:
  EditorSidePanel(EditorBrush* receiver, const std::string& title);
  virtual ~EditorSidePanel();
  EditorSidePanel(const EditorSidePanel&) = delete;
  EditorSidePanel& operator=(const EditorSidePanel&) = delete;

  virtual void Show(bool flag) = 0;
  // Removes the entries without a refresh.
  virtual void Clear() { entries_.clear(); }
  // Closes in the frame after a choice.
  virtual void Tick(float dt);
  virtual void Scroll(int direction);
  virtual void Close();
  virtual void SetReceiver(EditorBrush* receiver) { receiver_ = receiver; }

  // With force the UI is shown; without, it gets the visibility saved at construction.
  void SetUIVisible(bool force);
  void ToggleVisible();

  ui::UIWidget* GetPanelWidget() const { return panel_; }
  EditorBrush* GetReceiver() const { return receiver_; }
  bool IsShown() const { return shown_; }
  bool IsSelected() const { return selected_; }
  const std::string& GetTitle() const { return title_; }
  int32_t GetFirst() const { return first_; }
  const std::vector<std::string>& GetEntries() const { return entries_; }
  const std::vector<ui::UIWidget*>& GetEntryWidgets() const { return entryWidgets_; }

 protected:
  // The panel of that name, loaded from the file when the UI manager has none.
  static ui::UIWidget* FindOrLoad(const std::string& panelName, const std::string& file);
  virtual int32_t VisibleCount() const = 0;
  virtual int32_t ScrollStep() const = 0;
  virtual void Refresh() = 0;
  void FindEntryWidgets();
  void WireArrows(bool exitCloses);
  void OnArrowUp(int32_t event, ui::UIWidget* widget);
  void OnArrowDown(int32_t event, ui::UIWidget* widget);
  void OnCloseClicked(int32_t event, ui::UIWidget* widget);

  EditorBrush* receiver_ = nullptr;
  ui::UIWidget* panel_ = nullptr;
  bool shown_ = false;
  std::string title_;
  int32_t first_ = 0;
  bool selected_ = false;
  bool savedUIVisible_ = true;
  std::vector<std::string> entries_;
  std::vector<ui::UIWidget*> entryWidgets_;
};

class EditorSelection : public EditorSidePanel {
 public:
  static constexpr int32_t kVisibleEntries = 19;
  static constexpr const char* kPanelName = "editor_selection";
  static constexpr const char* kPanelFile = "framework/editor_selection.ui";

  EditorSelection(EditorBrush* receiver, const std::string& title);

  void Show(bool flag) override;
  void SetEntries(const std::vector<std::string>& entries);
  // The files matching the pattern, reduced to bare names when asked.
  void FillFromFiles(const std::string& pattern, bool bareNames);

  // The clicked entry's text goes to the receiver.
  void OnEntryClicked(int32_t event, ui::UIWidget* widget);
  // Closes and finishes the receiver.
  void OnExitClicked(int32_t event, ui::UIWidget* widget);

 protected:
  int32_t VisibleCount() const override { return kVisibleEntries; }
  int32_t ScrollStep() const override { return 1; }
  void Refresh() override;
};

class EditorPanel : public EditorSidePanel {
 public:
  static constexpr int32_t kVisibleEntries = 36;
  static constexpr int32_t kColumns = 6;
  static constexpr const char* kPanelName = "editor_panel";
  static constexpr const char* kPanelFile = "framework/editor_panel.ui";

  EditorPanel(EditorBrush* receiver, const std::string& title);

  void Show(bool flag) override;
  void SetEntries(const std::vector<std::string>& entries, bool clearFirst);
  // Every sprite name of the sprite set, in the set's order.
  void FillFromSpriteSet();
  // The sprites named in the sprite file's `Sprites` table that the set holds and whose
  // pictures load.
  void LoadSpriteSet(const std::string& file, bool clearFirst);
  void FillFromFiles(const std::string& pattern, bool clearFirst);

  void OnEntryClicked(int32_t event, ui::UIWidget* widget);

 protected:
  int32_t VisibleCount() const override { return kVisibleEntries; }
  int32_t ScrollStep() const override { return kColumns; }
  void Refresh() override;
};

}  // namespace editor
