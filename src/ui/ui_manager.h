// The one owner of the loaded user-interface panels: loads ".ui" panel files (Lua scripts
// that define the global table Panel), creates widgets by type name, keeps the panels in
// drawing order, ticks and draws them, routes keys and mouse input from the input devices
// into them, keeps the keyboard focus and the edited text box, shows tooltips from the tips
// panel and draws an optional software cursor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/notify_event.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_sprite.h"

class FlashDriver;

namespace LuaPlus {
class LuaObject;
}

namespace camera {
class AbstractCamera;
}

namespace vfs {
struct FileData;
}

namespace ui {

class UIWidget;
class UITextBlock;

class UIManager : public input::KeyboardListener, public input::MouseListener {
 public:
  // The name of the panel whose children are the tooltips.
  static constexpr const char* kTipsPanelName = "_TipsPanel";

  // Built on first use, destroyed at exit.
  static UIManager& Instance();

  ~UIManager() override;
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  // --- Panels -----------------------------------------------------------------------------
  // Runs the panel file and builds its Panel table. A panel whose name is already loaded is
  // returned as it is; the tips panel replaces the previous one and is not listed. Null on
  // failure (logged).
  UIWidget* LoadPanel(const vfs::FileData& file);
  // A new widget of the class registered for the type name (case-insensitive); a plain
  // widget for names nobody registered. Created with an empty name.
  UIWidget* CreateWidget(const std::string& typeName, UIWidget* parent);
  // Null when the value is not a table or the widget's Load fails (the widget is deleted).
  UIWidget* CreateWidgetFromTable(const LuaPlus::LuaObject& table, UIWidget* parent);
  // A new empty widget with that name, listed as a panel.
  UIWidget* CreatePanel(const std::string& name);
  // Appends unless already listed.
  void AddPanel(UIWidget* panel);
  // First panel in list order whose name matches, ignoring letter case.
  UIWidget* FindPanel(const std::string& name) const;
  // First widget of that exact name in the panels' trees, panels in list order.
  UIWidget* FindWidget(const std::string& name) const;
  // Position in the list; 0 when not listed.
  int32_t IndexOfPanel(const UIWidget* panel) const;
  // Moves a listed panel to the end: drawn last, offered input first.
  void BringToFront(UIWidget* panel);
  // Puts a listed panel directly before other (drawn just below it).
  void MovePanel(UIWidget* panel, UIWidget* other);
  // Takes a listed panel out, deleting it when asked; false when it was not listed.
  bool RemovePanel(UIWidget* panel, bool deletePanel);
  // Deletes every panel and the tips panel and shuts the Flash bridge down.
  void DeleteAllPanels();
  // Snaps one widget (within its parent's rectangle) or, for null, every panel (only the
  // visible ones when asked) into the view rectangle.
  void FitToScreen(UIWidget* widget, bool onlyVisible);
  const std::vector<UIWidget*>& GetPanels() const { return panels_; }

  // Widget classes register their type name here (lower case); CreateWidget takes the
  // first match in registration order. The built-in table lists "widget".
  using WidgetFactory = UIWidget* (*)(UIWidget* parent);
  void RegisterWidgetType(const std::string& typeName, WidgetFactory factory);

  // --- Frame ------------------------------------------------------------------------------
  void Tick(float dt);
  void Render();

  // --- Queries ----------------------------------------------------------------------------
  // Some shown panel, from the top, takes input (a click) at the point.
  bool IsPointOnActiveUI(const Vec2& point) const;
  // Some shown panel, from the top, contains the point.
  bool IsPointOverUI(const Vec2& point) const;

  // Switches the manager's keyboard and mouse listening on or off together; while off the
  // devices route nothing to it.
  void EnableInput(bool enable);
  bool IsInputEnabled() const;

  // --- Focus, drag, capture, tips ---------------------------------------------------------
  // An editable widget takes the focus, its text block is edited and all of its text
  // selected; anything else (or null) clears focus and edited text block. Ends a drag.
  void SetFocus(UIWidget* widget);
  // The plain fields, for the widgets' own focus and drag handling.
  UIWidget* GetFocusWidget() const { return focus_; }
  void SetFocusWidget(UIWidget* widget) { focus_ = widget; }
  UITextBlock* GetEditedTextBlock() const { return editedText_; }
  void SetEditedTextBlock(UITextBlock* block) { editedText_ = block; }
  UIWidget* GetTabChainHead() const { return tabChainHead_; }
  void SetTabChainHead(UIWidget* widget) { tabChainHead_ = widget; }
  // The capture widget takes presses first; a press outside it while it is an open drop-down
  // closes the list and ends the capture.
  UIWidget* GetCaptureWidget() const { return capture_; }
  void SetCaptureWidget(UIWidget* widget) { capture_ = widget; }
  UIWidget* GetDragWidget() const { return drag_; }
  void SetDragWidget(UIWidget* widget) { drag_ = widget; }

  UIWidget* GetTipsPanel() const { return tipsPanel_.get(); }
  // Takes ownership; deletes the previous tips panel and forgets the current tip.
  void SetTipsPanel(UIWidget* panel);
  UIWidget* GetCurrentTip() const { return currentTip_; }
  const std::string& GetCurrentTipName() const { return currentTipName_; }
  void SetCurrentTipName(const std::string& name) { currentTipName_ = name; }

  // --- Text blocks ------------------------------------------------------------------------
  // Registered text blocks follow language and font changes. Not owned. Removing the edited
  // text block also stops editing it.
  void AddTextBlock(UITextBlock* block);
  void RemoveTextBlock(UITextBlock* block);
  const std::vector<UITextBlock*>& GetTextBlocks() const { return textBlocks_; }
  // After a language or font change: panels, registered text blocks, then the tips panel.
  void RefreshAllText();
  void ReloadAllFonts();
  // After a language change: every panel and the tips panel reload localized pictures.
  void ReloadAllImages();

  // --- Flash and the graphics device ------------------------------------------------------
  // Creates and starts the bridge when the Flash flag is set and there is none yet.
  void InitFlash();
  void ShutdownFlash();
  FlashDriver* GetFlash() const { return flash_.get(); }
  // After a successful device reset: every panel and the tips panel get OnRestore.
  void RestoreDeviceObjects();

  // --- Hooks and settings -----------------------------------------------------------------
  // The view rectangle for FitToScreen; the window handler installs it. None: (0, 0, 1, 1).

  // The running language; the application writes it when it changes the language.
  const std::string& GetLanguageName() const;
  void SetLanguageName(const std::string& language);

  // Loads the software cursor's picture, the sprite-set sprite "Cursor" (also done when the
  // manager is built; call again once the sprite set holds it).
  void LoadCursor();

  // Back to the state after construction (for tests): every panel and the tips panel
  // deleted, every pointer, flag, hook and setting at its first value, the cursor picture
  // released, the registered widget types back to the built-in table, the widget-destroyed
  // listeners other than the manager's own dropped, input enabled. The input registration,
  // the loading callback and the language (globals of ui_sprite.h) stay.
  void Reset();

  // --- Listener operations ----------------------------------------------------------------
  void OnKeyDown(const input::KeyRecord& key) override;
  void OnKeyUp(const input::KeyRecord& key) override;
  void OnChar(uint32_t code) override;
  void OnKeyExtra(const input::KeyRecord& key) override;

  void OnButtonDown(const input::ButtonRecord& button, const Vec2& position) override;
  void OnDoubleClick(const input::ButtonRecord& button, const Vec2& position) override;
  void OnButtonUp(const input::ButtonRecord& button, const Vec2& position) override;
  void OnButtonHeld(const input::ButtonRecord& button, const Vec2& position) override;
  void OnButtonRepeat(const input::ButtonRecord& button, const Vec2& position) override;
  void OnWheel(int step, const Vec2& position) override;
  void OnRest(const Vec2& position) override;
  void OnMove(const Vec2& from, const Vec2& to) override;
  void OnDrag(const Vec2& start, const Vec2& position) override;
  void OnDrop(const Vec2& start, const Vec2& position) override;
  void OnEnterWindow(const Vec2& position) override;
  void OnLeaveWindow(const Vec2& position) override;

  // --- Plain settings read and written directly -------------------------------------------
  // False hides the whole user interface: nothing drawn, most input not routed.
  bool visible = true;
  bool cursorShown = false;
  UISprite cursorSprite;
  Vec2 cursorPos{0.0f, 0.0f};  // the latest mouse position seen by a move
  Vec2 cursorSize{0.02f, 0.02f};
  Vec2 cursorOffset{0.0f, 0.0f};
  // The dragged widget's position when its drag began; the widget writes it.
  Vec2 dragOrigin{0.0f, 0.0f};
  // The font of a widget whose table names none.
  std::string defaultFontName = "SmallFont";
  bool flashEnabled = false;
  // Handed over by a UI state with a camera; not owned, never cleared.
  camera::AbstractCamera* camera = nullptr;
  // Fired by every widget with itself from its destructor, before its children go.
  num::NotifyEvent<UIWidget*> widgetDestroyed;

 private:
  UIManager();

  struct FactoryEntry {
    std::string typeName;
    WidgetFactory factory;
  };

  static void OnWidgetDestroyed(UIWidget* widget, void* user);
  void ForgetWidget(UIWidget* widget);
  void ForgetTextBlocks();
  void RegisterBuiltInTypes();
  // Whether the edited text block's owner may take keys now.
  bool CanEditText() const;
  void GetViewRect(Vec2& min, Vec2& max) const;
  void UpdateTip(float dt);
  void ChooseTip(UIWidget* previousTip);

  UIWidget* focus_ = nullptr;
  UIWidget* tabChainHead_ = nullptr;
  UIWidget* capture_ = nullptr;
  UIWidget* drag_ = nullptr;
  std::vector<UIWidget*> panels_;
  std::unique_ptr<UIWidget> tipsPanel_;
  UIWidget* currentTip_ = nullptr;
  UIWidget* previousTip_ = nullptr;  // only during a move's tip choice
  std::string currentTipName_;
  math::Counter tipCountdown_{0.0f, 0.0f};
  std::vector<UITextBlock*> textBlocks_;
  UITextBlock* editedText_ = nullptr;
  std::unique_ptr<FlashDriver> flash_;
  std::vector<FactoryEntry> factories_;
};

}  // namespace ui
