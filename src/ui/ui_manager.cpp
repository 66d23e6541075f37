/*
 * Owns the top-level panels and routes frame updates and input into them. `panels_` is kept in
 * drawing order: index 0 is drawn first, and the last entry is on top and is offered input first.
 * The tips panel is owned apart from that list. Several raw pointers (focus, capture, drag,
 * tab-chain head, current tip, edited text block) can name any widget. They stay usable because
 * every widget destructor fires `widgetDestroyed`, whose listener (registered in the constructor
 * and again in `Reset`) clears each pointer naming the dying widget. Panels are built by
 * `LoadPanel` from a Lua `Panel` table through the type-name factory table. Most mouse callbacks
 * offer an event to the capture widget first, sometimes to the edited text block next, and then to
 * the panels from the top down.
 */
#include "ui/ui_manager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/file_system.h"
#include "core/log.h"
#include "core/profiler.h"
#include "core/screen_metrics.h"
#include "graphics/flash_driver.h"
#include "platform/luaplus/luaplus.h"
#include "platform/win32/messages.h"
#include "script/script_runtime.h"
#include "ui/app_services.h"
#include "ui/font_manager.h"
#include "ui/ui_biped_widget.h"
#include "ui/ui_calendar.h"
#include "ui/ui_check_box.h"
#include "ui/ui_drag_widget.h"
#include "ui/ui_drop_down.h"
#include "ui/ui_flex_effect.h"
#include "ui/ui_graph.h"
#include "ui/ui_list.h"
#include "ui/ui_movie_widget.h"
#include "ui/ui_multi_line.h"
#include "ui/ui_particle_widget.h"
#include "ui/ui_poly_line.h"
#include "ui/ui_progress_bar.h"
#include "ui/ui_roller.h"
#include "ui/ui_scroll_list.h"
#include "ui/ui_slider.h"
#include "ui/ui_text_block.h"
#include "ui/ui_video_widget.h"
#include "ui/ui_widget.h"

namespace ui {

namespace {

// The tooltip keeps this many pixels away from the cursor on each axis.
constexpr float kUiTipOffsetPixels = 32.0f;
// Where the dragged widget's origin is shown while a drag runs.
const Vec2 kUiDragTextPos{0.2f, 0.2f};

// Folds each byte separately; the `unsigned char` cast keeps bytes above 127 from reaching
// `tolower` as negative values. Factory keys and lookups both pass through here, so "ScrollList"
// and "scrolllist" find the same entry.
std::string UiLowerCase(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Unequal lengths fail at once; otherwise the bytes are compared after folding, so "Main" and
// "MAIN" match.
bool UiSameNameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Used for the "widget" type and as the fallback for any type name with no registered factory.
UIWidget* UiMakePlainWidget(UIWidget* parent) {
  return new UIWidget(parent, "");
}

// Walks the panels from the last (top) to the first, until fn returns true. A handler may
// add or remove panels meanwhile: the index is clamped to the list as it is now, so no
// freed panel is reached (one may be skipped or asked twice).
template <typename Fn>
bool UiPanelsTopFirst(const std::vector<UIWidget*>& panels, Fn fn) {
  size_t i = panels.size();
  while (i > 0) {
    // Example: with five panels, the handler at index 4 removes two. The size is now 3, so `i` is
    // clamped from 4 to 3 and the next call sees index 2.
    if (i > panels.size()) i = panels.size();
    if (i == 0) break;
    --i;
    if (fn(panels[i])) return true;
  }
  return false;
}

// Panel rectangles are in screen fractions, so covering the whole screen means spanning
// (0,0)–(1,1). A panel at (0,0) with size (1,1) qualifies; one at (0.1,0) does not.
bool BlocksWholeScreen(const UIWidget& panel) {
  return panel.BlockAll && panel.position.x <= 0.0f && panel.position.y <= 0.0f &&
         panel.position.x + panel.size.x >= 1.0f && panel.position.y + panel.size.y >= 1.0f;
}

// A widget the cursor can no longer reach (its panel hidden, or under a panel that blocks
// it) loses its hover look: a button clicked to open a screen over it, or to leave its
// panel, must not come back looking hovered.
void ClearHoverLook(UIWidget* widget) {
  widget->hovered = false;
  // Only the hover state is dropped; any other visual state is kept, and the walk continues
  // through every descendant.
  if (widget->visualState == UIWidget::kStateOver) widget->visualState = UIWidget::kStateOff;
  for (size_t i = 0; i < widget->Size(); ++i) ClearHoverLook(widget->At(i));
}

}  // namespace

// A function-local static: built on the first call, destroyed at program exit.
UIManager& UIManager::Instance() {
  static UIManager manager;
  return manager;
}

UIManager::UIManager() {
  // `this` travels as the listener's user data; the static `OnWidgetDestroyed` casts it back to
  // reach `ForgetWidget`.
  widgetDestroyed.Register(this, &UIManager::OnWidgetDestroyed, this);
  RegisterBuiltInTypes();
  LoadCursor();
}

UIManager::~UIManager() {
  // Blocks still listed must not call back into a manager that is going away.
  ForgetTextBlocks();
  // Panels are deleted while the destroyed-widget listener is still registered, so each dying
  // widget still clears the manager's pointers; the listener is removed only afterwards.
  DeleteAllPanels();
  widgetDestroyed.Unregister(this);
}

void UIManager::RegisterBuiltInTypes() {
  // Clearing first lets `Reset` drop types registered later. Each key is lower case because
  // `CreateWidget` lowercases the name it looks up.
  factories_.clear();
  // The other widget classes add themselves with RegisterWidgetType.
  factories_.push_back(FactoryEntry{"widget", &UiMakePlainWidget});
  factories_.push_back(FactoryEntry{"progress", [](UIWidget* p) -> UIWidget* {
                                      return new UIProgress(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"roller", [](UIWidget* p) -> UIWidget* {
                                      return new UIRollerWidget(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"slider", [](UIWidget* p) -> UIWidget* {
                                      return new UISlider(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"verslider", [](UIWidget* p) -> UIWidget* {
                                      return new UIVerSlider(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"checkbox", [](UIWidget* p) -> UIWidget* {
                                      return new UICheckBox(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"list", [](UIWidget* p) -> UIWidget* {
                                      return new UIListWidget(p, "", UIListWidget::kTable, 0);
                                    }});
  factories_.push_back(FactoryEntry{"scrolllist", [](UIWidget* p) -> UIWidget* {
                                      return new UIScrollList(p, "", UIScrollList::kFactoryFlags);
                                    }});
  factories_.push_back(FactoryEntry{"dropdown", [](UIWidget* p) -> UIWidget* {
                                      return new UIDropDown(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"multiline", [](UIWidget* p) -> UIWidget* {
                                      return new UIMultiLine(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"video", [](UIWidget* p) -> UIWidget* {
                                      return new UIVideoWidget(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"movie", [](UIWidget* p) -> UIWidget* {
                                      return new UIMovieWidget(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"part2d", [](UIWidget* p) -> UIWidget* {
                                      return new UIPart2DWidget(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"calendar", [](UIWidget* p) -> UIWidget* {
                                      return new UICalendar(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"graph", [](UIWidget* p) -> UIWidget* {
                                      return new UIGraph(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"polyline", [](UIWidget* p) -> UIWidget* {
                                      return new UIPolyLine(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"flexeffect", [](UIWidget* p) -> UIWidget* {
                                      return new UIFlexEffect(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"biped", [](UIWidget* p) -> UIWidget* {
                                      return new UIBipedWidget(p, "");
                                    }});
  factories_.push_back(FactoryEntry{"drag", [](UIWidget* p) -> UIWidget* {
                                      return new UIDragWidget(p, "");
                                    }});
}

void UIManager::RegisterWidgetType(const std::string& typeName, WidgetFactory factory) {
  // An existing name keeps its slot and only has its factory replaced. For example, registering
  // "Slider" overrides the built-in "slider" entry. A new name is appended.
  const std::string key = UiLowerCase(typeName);
  for (FactoryEntry& entry : factories_) {
    if (entry.typeName == key) {
      entry.factory = factory;
      return;
    }
  }
  factories_.push_back(FactoryEntry{key, factory});
}

void UIManager::LoadCursor() {
  cursorSprite.SetImage("Cursor", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

// --- Destroyed widgets --------------------------------------------------------------------

void UIManager::OnWidgetDestroyed(UIWidget* widget, void* user) {
  // `user` is the manager pointer passed at registration.
  static_cast<UIManager*>(user)->ForgetWidget(widget);
}

void UIManager::ForgetWidget(UIWidget* widget) {
  if (!widget) return;
  if (focus_ == widget) focus_ = nullptr;
  if (tabChainHead_ == widget) tabChainHead_ = nullptr;
  if (capture_ == widget) capture_ = nullptr;
  if (drag_ == widget) drag_ = nullptr;
  if (currentTip_ == widget) currentTip_ = nullptr;
  if (previousTip_ == widget) previousTip_ = nullptr;
  // Editing stops whether the edited block is the widget's own text or only a block owned by the
  // widget.
  if (editedText_ && (editedText_ == &widget->text || editedText_->owner == widget)) {
    editedText_ = nullptr;
  }
  RemoveTextBlock(&widget->text);
  // A panel deleted by someone else leaves the list; the tips panel is not deleted twice.
  std::erase(panels_, widget);
  if (tipsPanel_.get() == widget) {
    (void)tipsPanel_.release();
    currentTip_ = nullptr;
  }
}

// --- Panels -------------------------------------------------------------------------------

UIWidget* UIManager::LoadPanel(const vfs::FileData& file) {
  CallLoadingCallback();
  // Distinguishes the two failures for the log. The file counts as "missing" only when it has no
  // data and the path does not exist; otherwise it is "empty".
  if (file.size == 0) {
    // Callers hand over the path they asked for when the file could not be opened.
    const std::string name = file.name.empty() ? std::string("(no name)") : file.name;
    const bool missing = !file.data && !vfs::FileSystem::Instance().Exists(name);
    VLOG(MSG_ERROR, "Unable to load empty UI file " << name << ": "
                                                     << (missing ? "missing" : "empty") << "!");
    return nullptr;
  }
  // Each file gets a fresh Lua state, destroyed on every path below. The script must leave a
  // global table `Panel`.
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::RunScriptBuffer(state, file)) {
    VLOG(MSG_ERROR, "Unable to load UI panel " << file.name << "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return nullptr;
  }
  UIWidget* result = nullptr;
  {
    LuaPlus::LuaObject table = script::GetGlobal(state, "Panel");
    if (!table.IsTable()) {
      VLOG(MSG_ERROR, "Unable to load UI panel " << file.name << "!");
    } else {
      const std::string panelName = script::ReadString(table, "Name", "");
      // The old tips panel is deleted before the new one is built, so a failed build leaves no
      // tips panel at all. The new one is not listed in `panels_`. Its children start hidden, and
      // `UpdateTip` shows them one at a time.
      if (panelName == kTipsPanelName) {
        SetTipsPanel(nullptr);
        if (UIWidget* tips = CreateWidgetFromTable(table, nullptr)) {
          SetTipsPanel(tips);
          tips->fileName = file.name;
          VLOG(MSG_LOAD, "TIPS panel loaded from file " << file.name);
          for (size_t i = 0; i < tips->Size(); ++i) tips->At(i)->Visible = false;
          result = tips;
        }
      } else if (UIWidget* loaded = FindPanel(panelName)) {
        result = loaded;
      } else if (UIWidget* panel = CreateWidgetFromTable(table, nullptr)) {
        // The new panel is listed on top, its links resolved, and it is then snapped into the
        // whole view rectangle, since it has no parent.
        AddPanel(panel);
        panel->ResolveLinks();
        VLOG(MSG_LOAD, "UI panel " << panel->name << " loaded from file " << file.name);
        panel->fileName = file.name;
        FitToScreen(panel, false);
        result = panel;
      }
    }
  }
  LuaPlus::LuaState::Destroy(state);
  return result;
}

UIWidget* UIManager::CreateWidget(const std::string& typeName, UIWidget* parent) {
  const std::string key = UiLowerCase(typeName);
  for (const FactoryEntry& entry : factories_) {
    // First matching entry wins. An unknown or misspelt type silently yields a plain widget from
    // the line below.
    if (entry.typeName == key) return entry.factory(parent);
  }
  return UiMakePlainWidget(parent);
}

UIWidget* UIManager::CreateWidgetFromTable(const LuaPlus::LuaObject& table, UIWidget* parent) {
  if (!table.IsTable()) return nullptr;
  // With no Type field, "Widget" is looked up as "widget". `typeName` keeps the spelling as
  // written in the table.
  const std::string type = script::ReadString(table, "Type", "Widget");
  UIWidget* widget = CreateWidget(type, parent);
  if (!widget) return nullptr;
  widget->typeName = type;
  if (!widget->Load(table)) {
    // Deleting fires `widgetDestroyed`, so any pointer the half-loaded widget picked up is
    // cleared.
    delete widget;
    return nullptr;
  }
  return widget;
}

UIWidget* UIManager::CreatePanel(const std::string& name) {
  // No duplicate-name check; `FindPanel` returns whichever panel with that name is listed first.
  UIWidget* panel = new UIWidget(nullptr, name);
  AddPanel(panel);
  return panel;
}

void UIManager::AddPanel(UIWidget* panel) {
  if (!panel) return;
  // A pointer is listed once, so it is ticked, drawn and offered input once per pass.
  if (std::find(panels_.begin(), panels_.end(), panel) != panels_.end()) return;
  panels_.push_back(panel);
}

UIWidget* UIManager::FindPanel(const std::string& name) const {
  for (UIWidget* panel : panels_) {
    if (UiSameNameNoCase(panel->name, name)) return panel;
  }
  return nullptr;
}

UIWidget* UIManager::FindWidget(const std::string& name) const {
  for (UIWidget* panel : panels_) {
    if (UIWidget* found = panel->FindByName(name)) return found;
  }
  return nullptr;
}

int32_t UIManager::IndexOfPanel(const UIWidget* panel) const {
  auto it = std::find(panels_.begin(), panels_.end(), panel);
  // Counted from the bottom: 0 is drawn first, and also the answer for an unlisted panel.
  return it == panels_.end() ? 0 : static_cast<int32_t>(it - panels_.begin());
}

void UIManager::BringToFront(UIWidget* panel) {
  auto it = std::find(panels_.begin(), panels_.end(), panel);
  if (it == panels_.end()) return;
  panels_.erase(it);
  panels_.push_back(panel);
}

void UIManager::MovePanel(UIWidget* panel, UIWidget* other) {
  if (!panel || panel == other) return;
  auto it = std::find(panels_.begin(), panels_.end(), panel);
  if (it == panels_.end()) return;
  // Already directly below `other`, so nothing moves. Otherwise, for example, [A,B,C] with
  // `MovePanel(C, A)` erases C to give [A,B], then inserts before A to give [C,A,B].
  if (it + 1 != panels_.end() && *(it + 1) == other) return;
  panels_.erase(it);
  // Not listed: the end, as an insert before a missing entry.
  auto at = std::find(panels_.begin(), panels_.end(), other);
  panels_.insert(at, panel);
}

bool UIManager::RemovePanel(UIWidget* panel, bool deletePanel) {
  auto it = std::find(panels_.begin(), panels_.end(), panel);
  if (it == panels_.end()) return false;
  panels_.erase(it);
  // The deletion fires `widgetDestroyed`; its erase finds nothing, since the entry is already
  // gone.
  if (deletePanel) delete panel;
  return true;
}

void UIManager::DeleteAllPanels() {
  std::vector<UIWidget*> panels;
  // Swapping first means each deletion's `ForgetWidget` erases from the now-empty member list,
  // never from the vector being looped over.
  panels.swap(panels_);
  for (UIWidget* panel : panels) delete panel;
  SetTipsPanel(nullptr);
  ShutdownFlash();
}

void UIManager::GetViewRect(Vec2& min, Vec2& max) const {
  float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
  // Without an application there is no window: the whole screen.
  if (AppServices::IsRegistered()) AppServices::Get()->GetWindowViewRect(&x0, &y0, &x1, &y1);
  min = Vec2(x0, y0);
  max = Vec2(x1, y1);
}

void UIManager::FitToScreen(UIWidget* widget, bool onlyVisible) {
  Vec2 min, max;
  GetViewRect(min, max);
  if (!widget) {
    for (size_t i = 0; i < panels_.size(); ++i) {
      UIWidget* panel = panels_[i];
      if (onlyVisible && !panel->Visible) continue;
      panel->ApplySnap(min, max);
    }
    return;
  }
  if (const UIWidget* parent = widget->parent) {
    const Vec2 parentMax = parent->position + parent->size;
    // The view rectangle is narrowed to the parent's. Example: view (0,0)–(1,1), parent at
    // (0.2,0.1) with size (0.5,0.5), gives (0.2,0.1)–(0.7,0.6).
    min = Vec2(std::max(min.x, parent->position.x), std::max(min.y, parent->position.y));
    max = Vec2(std::min(max.x, parentMax.x), std::min(max.y, parentMax.y));
  }
  widget->ApplySnap(min, max);
}

// --- Frame --------------------------------------------------------------------------------

void UIManager::Tick(float dt) {
  util::ProfilingScope scope("UI");

  // A head that is no longer shown is dropped. A new one comes from the topmost panel that yields
  // one and stays until hidden or destroyed.
  if (tabChainHead_ && !tabChainHead_->IsShown()) tabChainHead_ = nullptr;
  if (!tabChainHead_) {
    UiPanelsTopFirst(panels_, [this](UIWidget* panel) {
      tabChainHead_ = panel->FindTabChainHead();
      return tabChainHead_ != nullptr;
    });
  }

  // Every panel is ticked, top first; returning false never ends the walk early. The tips panel is
  // ticked in `UpdateTip`.
  UiPanelsTopFirst(panels_, [dt](UIWidget* panel) {
    panel->Tick(dt);
    return false;
  });

  UpdateTip(dt);

  if (drag_) {
    // A readout of the drag start, drawn every frame while a drag runs.
    FontManager::Instance().DrawTextF(kUiDragTextPos, "%.2f, %.2f", dragOrigin.x, dragOrigin.y);
  }
}

void UIManager::UpdateTip(float dt) {
  if (currentTip_) {
    tipCountdown_.Advance(dt);
    // Once the countdown has run out, the tip is shown and re-placed every frame, so it follows
    // the cursor.
    if (tipCountdown_.remaining <= 0.0f) {
      UIWidget* tip = currentTip_;
      tip->Visible = true;
      // Pixels become screen fractions. At 1280 pixels wide, `invWidth` is 1/1280, so `offset.x`
      // is 0.025.
      const Vec2 offset(kUiTipOffsetPixels * ScreenMetrics.invWidth,
                        kUiTipOffsetPixels * ScreenMetrics.invHeight);
      Vec2 pos = cursorPos + offset;
      // Sized to its text before the edge tests, so the flip uses the real size.
      tip->FitToText(true);
      // Example: cursor x 0.9, tip width 0.2. Then 0.925 + 0.2 ≥ 1, so the tip flips to the
      // cursor's left: 0.9 − 0.2 − 0.025 = 0.675. Positions are then clamped to at least 0.
      if (pos.x + tip->size.x >= 1.0f) pos.x = cursorPos.x - tip->size.x - offset.x;
      if (pos.y + tip->size.y >= 1.0f) pos.y = cursorPos.y - tip->size.y - offset.y;
      pos.x = std::max(pos.x, 0.0f);
      pos.y = std::max(pos.y, 0.0f);
      tip->SetPos(pos);
    }
  }
  if (tipsPanel_) tipsPanel_->Tick(dt);
}

void UIManager::Render() {
  if (!visible) return;
  util::ProfilingScope scope("UI");
  // Drawn bottom to top, then the tips panel, the dragged widget and the cursor, each over the
  // last.
  for (size_t i = 0; i < panels_.size(); ++i) {
    UIWidget* panel = panels_[i];
    if (!panel->Visible) continue;
    panel->Render(false);
    // `Render` may have changed the list; the overlay is drawn only if the same panel is still at
    // this index.
    if (i < panels_.size() && panels_[i] == panel) panel->RenderOverlay();
  }
  if (tipsPanel_ && tipsPanel_->Visible) {
    tipsPanel_->Render(false);
    // Tested again because rendering the tips panel may have replaced or deleted it.
    if (tipsPanel_) tipsPanel_->RenderOverlay();
  }
  // The dragged widget is drawn once more, above everything except the cursor.
  if (drag_) drag_->Render(true);
  if (cursorShown) {
    // The cursor's corner is the mouse position shifted by `cursorOffset`, with a full-white tint.
    cursorSprite.SetRect(cursorPos + cursorOffset, cursorSize, 0.0f, 0xFFFFFFFF);
    cursorSprite.Render();
  }
}

// --- Queries ------------------------------------------------------------------------------

bool UIManager::IsPointOnActiveUI(const Vec2& point) const {
  if (!visible) return false;
  // The walk stops at the first shown panel that passes the test; a hidden UI answers false
  // without asking any panel.
  return UiPanelsTopFirst(panels_, [&point](UIWidget* panel) {
    return panel->IsShown() && panel->TakesInputAt(point);
  });
}

bool UIManager::IsPointOverUI(const Vec2& point) const {
  if (!visible) return false;
  return UiPanelsTopFirst(panels_, [&point](UIWidget* panel) {
    return panel->IsShown() && panel->ContainsPoint(point);
  });
}

void UIManager::EnableInput(bool enable) {
  input::KeyboardListener::SetEnabled(enable);
  input::MouseListener::SetEnabled(enable);
}

bool UIManager::IsInputEnabled() const {
  // True only while both listeners are enabled.
  return input::KeyboardListener::IsEnabled() && input::MouseListener::IsEnabled();
}

// --- Focus and tips -----------------------------------------------------------------------

void UIManager::SetFocus(UIWidget* widget) {
  if (widget && widget->text.editable) {
    focus_ = widget;
    // An owner already set on the text block is kept.
    if (!widget->text.owner) widget->text.owner = widget;
    editedText_ = &widget->text;
    editedText_->SelectAll();
  } else {
    focus_ = nullptr;
    editedText_ = nullptr;
  }
  // Any focus change ends a drag, even when focus is only cleared.
  drag_ = nullptr;
}

void UIManager::SetTipsPanel(UIWidget* panel) {
  if (panel == tipsPanel_.get()) return;
  std::erase(panels_, panel);
  currentTip_ = nullptr;
  previousTip_ = nullptr;
  currentTipName_.clear();
  std::unique_ptr<UIWidget> old = std::move(tipsPanel_);
  tipsPanel_.reset(panel);
  old.reset();
}

bool UIManager::CanEditText() const {
  if (!editedText_ || !editedText_->owner) return false;
  const UIWidget* owner = editedText_->owner;
  // Keys reach the block only while its owner is visible through its whole tree and has no movers
  // running.
  return owner->IsVisibleInTree() && !owner->HasMovers();
}

// --- Text blocks --------------------------------------------------------------------------

void UIManager::AddTextBlock(UITextBlock* block) {
  if (!block) return;
  // The flag is set even for a block already listed; the list itself holds each block at most
  // once.
  block->registered = true;
  if (std::find(textBlocks_.begin(), textBlocks_.end(), block) != textBlocks_.end()) return;
  textBlocks_.push_back(block);
}

void UIManager::RemoveTextBlock(UITextBlock* block) {
  if (!block) return;
  // Editing stops even for a block that was never listed.
  if (editedText_ == block) editedText_ = nullptr;
  auto it = std::find(textBlocks_.begin(), textBlocks_.end(), block);
  if (it == textBlocks_.end()) return;
  block->registered = false;
  textBlocks_.erase(it);
}

void UIManager::ForgetTextBlocks() {
  // Only the flags and the list change; blocks are not owned, so none is deleted.
  for (UITextBlock* block : textBlocks_) block->registered = false;
  textBlocks_.clear();
}

void UIManager::RefreshAllText() {
  for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->RefreshText();
  for (size_t i = 0; i < textBlocks_.size(); ++i) textBlocks_[i]->Relayout();
  if (tipsPanel_) tipsPanel_->RefreshText();
}

void UIManager::ReloadAllFonts() {
  for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->ReloadFonts();
  for (size_t i = 0; i < textBlocks_.size(); ++i) {
    UITextBlock* block = textBlocks_[i];
    // A copy is passed so `SetFont` never receives a reference to the very field it may overwrite.
    const std::string fontName = block->fontName;
    block->SetFont(fontName);
  }
  if (tipsPanel_) tipsPanel_->ReloadFonts();
}

void UIManager::ReloadAllImages() {
  for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->ReloadImages();
  if (tipsPanel_) tipsPanel_->ReloadImages();
}

// --- Flash, device, settings --------------------------------------------------------------

void UIManager::InitFlash() {
  // Does nothing while a bridge exists or the flag is off.
  if (flash_ || !flashEnabled) return;
  flash_ = std::make_unique<FlashDriver>();
  flash_->Init();
}

void UIManager::ShutdownFlash() {
  if (!flash_) return;
  // The bridge is shut down before it is destroyed.
  flash_->Shutdown();
  flash_.reset();
}

void UIManager::RestoreDeviceObjects() {
  for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->OnRestore();
  if (tipsPanel_) tipsPanel_->OnRestore();
}

const std::string& UIManager::GetLanguageName() const {
  return GetUILanguage();
}

void UIManager::SetLanguageName(const std::string& language) {
  SetUILanguage(language);
}

void UIManager::Reset() {
  // Panels go first, while the destroyed-widget listener still clears pointers. The explicit
  // clears below cover widgets set through the plain setters that may outlive that.
  DeleteAllPanels();
  focus_ = nullptr;
  tabChainHead_ = nullptr;
  capture_ = nullptr;
  drag_ = nullptr;
  currentTip_ = nullptr;
  previousTip_ = nullptr;
  currentTipName_.clear();
  tipCountdown_ = math::Counter(0.0f, 0.0f);
  ForgetTextBlocks();
  editedText_ = nullptr;
  RegisterBuiltInTypes();

  visible = true;
  cursorShown = false;
  cursorSprite.Load("");
  cursorPos = Vec2(0.0f, 0.0f);
  cursorSize = Vec2(0.02f, 0.02f);
  cursorOffset = Vec2(0.0f, 0.0f);
  dragOrigin = Vec2(0.0f, 0.0f);
  defaultFontName = "SmallFont";
  flashEnabled = false;
  camera = nullptr;
  // Every listener is dropped, then the manager's own is registered again, so widget destruction
  // keeps clearing its pointers.
  widgetDestroyed.Clear();
  widgetDestroyed.Register(this, &UIManager::OnWidgetDestroyed, this);
  EnableInput(true);
}

// --- Keyboard -----------------------------------------------------------------------------

void UIManager::OnKeyDown(const input::KeyRecord& key) {
  if (!visible || !CanEditText()) return;
  // Only when the UI is visible and the owner can take keys; otherwise the key is dropped.
  editedText_->OnKeyDown(key.code);
}

void UIManager::OnKeyExtra(const input::KeyRecord& key) {
  // Extra key records are handled exactly like key presses.
  OnKeyDown(key);
}

void UIManager::OnChar(uint32_t code) {
  // A character outside the basic plane does not fit one UTF-16 unit of the text box.
  if (!visible || code > 0xFFFF || !CanEditText()) return;
  // Example: U+00E9 is passed on, while U+1F600 was rejected above.
  editedText_->OnChar(static_cast<char16_t>(code));
}

void UIManager::OnKeyUp(const input::KeyRecord& key) {
  if (!visible) return;
  int32_t editEvent = -1;
  int32_t panelEvent = -1;
  // Tab, Up and Down go only to the edited block's owner. Return, Left and Right go only to
  // panels. Every other key returns here.
  switch (key.code) {
    case VK_TAB:
      editEvent = kEventTabKey;
      break;
    case VK_UP:
      editEvent = kEventUpKey;
      break;
    case VK_DOWN:
      editEvent = kEventDownKey;
      break;
    case VK_RETURN:
      panelEvent = kEventTextEnter;
      break;
    case VK_LEFT:
      panelEvent = kEventLeftKey;
      break;
    case VK_RIGHT:
      panelEvent = kEventRightKey;
      break;
    default:
      return;
  }
  if (editEvent >= 0) {
    if (CanEditText()) editedText_->owner->FireEvent(editEvent);
    return;
  }
  // While any text block is being edited, panel keys are held back, even if the block cannot take
  // keys right now.
  if (editedText_) return;
  UiPanelsTopFirst(panels_, [panelEvent](UIWidget* panel) {
    if (!panel->IsShown()) return false;
    if (panel->FireEvent(panelEvent)) return true;
    // A key has no place on screen: what blocks every click everywhere (the dimming under a
    // popup) keeps the keys from the panels below it too.
    return BlocksWholeScreen(*panel);
  });
}

// --- Mouse --------------------------------------------------------------------------------

void UIManager::OnButtonDown(const input::ButtonRecord& button, const Vec2& position) {
  if (!visible) return;
  const int32_t b = static_cast<int32_t>(button.button);
  if (capture_) {
    // A press outside the capture widget ends the capture only for an open drop-down, and that
    // press is consumed. Otherwise it falls through, and the capture stays.
    if (!capture_->HitTest(position)) {
      auto* dropDown = dynamic_cast<UIDropDown*>(capture_);
      if (dropDown && dropDown->open) {
        dropDown->open = false;
        capture_ = nullptr;
        return;
      }
    } else {
      capture_->OnButtonDown(position, b);
      return;
    }
  }
  // A press inside the edited block places the caret there, and the panels never see it.
  if (editedText_ && editedText_->HitTest(position)) {
    editedText_->OnClick(position);
    return;
  }
  // Panels from the top until one reports it handled the press.
  UiPanelsTopFirst(panels_, [&](UIWidget* panel) { return panel->OnButtonDown(position, b); });
}

void UIManager::OnDoubleClick(const input::ButtonRecord& button, const Vec2& position) {
  const int32_t b = static_cast<int32_t>(button.button);
  if (capture_ && capture_->HitTest(position)) {
    capture_->OnDoubleClick(position, b);
    return;
  }
  if (editedText_ && editedText_->HitTest(position)) {
    // A double-click inside the edited block selects all of its text.
    editedText_->SelectAll();
    return;
  }
  UiPanelsTopFirst(panels_, [&](UIWidget* panel) { return panel->OnDoubleClick(position, b); });
}

void UIManager::OnButtonUp(const input::ButtonRecord& button, const Vec2& position) {
  if (!visible) return;
  const int32_t b = static_cast<int32_t>(button.button);
  if (capture_ && capture_->HitTest(position)) {
    capture_->OnButtonUp(position, b);
    return;
  }
  UiPanelsTopFirst(panels_, [&](UIWidget* panel) { return panel->OnButtonUp(position, b); });
}

void UIManager::OnButtonHeld(const input::ButtonRecord& button, const Vec2& position) {
  // Any held button hides and forgets the tip before the hold is routed.
  if (currentTip_) currentTip_->Visible = false;
  currentTip_ = nullptr;
  currentTipName_.clear();
  const int32_t b = static_cast<int32_t>(button.button);
  if (capture_ && capture_->HitTest(position)) {
    capture_->OnButtonHeld(position, b);
    return;
  }
  UiPanelsTopFirst(panels_, [&](UIWidget* panel) { return panel->OnButtonHeld(position, b); });
}

void UIManager::OnButtonRepeat(const input::ButtonRecord& button, const Vec2& position) {
  if (!visible) return;
  const int32_t b = static_cast<int32_t>(button.button);
  if (capture_ && capture_->HitTest(position)) {
    capture_->OnRepeat(position, b);
    return;
  }
  UiPanelsTopFirst(panels_, [&](UIWidget* panel) { return panel->OnRepeat(position, b); });
}

// Wheel steps are ignored.
void UIManager::OnWheel(int /*step*/, const Vec2& /*position*/) {}

void UIManager::OnRest(const Vec2& position) {
  if (!visible) return;
  // Every panel gets the rest; none stops the walk.
  UiPanelsTopFirst(panels_, [&](UIWidget* panel) {
    panel->OnMouseRest(position);
    return false;
  });
}

void UIManager::OnMove(const Vec2& from, const Vec2& to) {
  if (!visible) return;
  // While the capture widget contains the cursor it takes the move alone, and `cursorPos` is not
  // updated.
  if (capture_ && capture_->HitTest(to)) {
    capture_->OnMouseMove(from, to);
    return;
  }
  cursorPos = to;

  // Each pass stops below the first visible panel that blocks everything under the cursor.
  auto pass = [this, &to](auto&& step) {
    UiPanelsTopFirst(panels_, [&](UIWidget* panel) {
      if (!panel->Visible) return false;
      step(panel);
      return panel->BlockAll && panel->HitTest(to);
    });
  };
  // Four passes in order: move, hover cleanup, leave, enter. Each pass except the cleanup stops
  // below the first visible panel that blocks everything under the cursor.
  pass([&](UIWidget* panel) { panel->OnMouseMove(from, to); });
  bool blocked = false;
  // Visits every panel. Example: with [A,B,C] where C blocks everything and contains the cursor, C
  // keeps its hover look and B and A lose theirs.
  UiPanelsTopFirst(panels_, [&](UIWidget* panel) {
    if (blocked || !panel->Visible) {
      ClearHoverLook(panel);
    } else {
      blocked = panel->BlockAll && panel->HitTest(to);
    }
    return false;
  });
  pass([](UIWidget* panel) { panel->DispatchLeave(); });

  // The old tip is remembered and cleared, and `ChooseTip` then looks up whatever name the enter
  // pass left in `currentTipName_`.
  previousTip_ = currentTip_;
  currentTipName_.clear();
  currentTip_ = nullptr;
  pass([](UIWidget* panel) { panel->DispatchEnter(); });
  ChooseTip(previousTip_);
  previousTip_ = nullptr;
}

void UIManager::ChooseTip(UIWidget* previousTip) {
  if (tipsPanel_ && !currentTipName_.empty()) {
    currentTip_ = tipsPanel_->FindByName(currentTipName_);
  }
  if (currentTip_) {
    // The countdown restarts on every move that finds a tip, even the same tip.
    tipCountdown_ = math::Counter(0.0f, 0.0f);
    if (currentTip_ == previousTip) {
      for (size_t i = 0; i < tipsPanel_->Size(); ++i) {
        UIWidget* child = tipsPanel_->At(i);
        // The same tip as before: every other child of the tips panel is hidden.
        if (child != currentTip_) child->Visible = false;
      }
    } else {
      VLOG(MSG_COMMENT, "TIP: new tip set. Name = " << currentTipName_);
      VLOG(MSG_COMMENT,
           "TIP: m_CurTipID = " << static_cast<uint64_t>(reinterpret_cast<uintptr_t>(currentTip_)));
      VLOG(MSG_COMMENT, "TIP: tips panel children count = " << tipsPanel_->Size());
      VLOG(MSG_COMMENT, "TIP: tips panel name = " << tipsPanel_->name);
    }
  }
  // A different tip, or none, hides the previous one.
  if (previousTip && previousTip != currentTip_) previousTip->Visible = false;
}

void UIManager::OnDrag(const Vec2& start, const Vec2& position) {
  if (!visible) return;
  // Drags over the edited block select text; otherwise a running drag goes to the drag widget, and
  // only then to the panels.
  if (editedText_ && editedText_->HitTest(position)) {
    editedText_->OnDrag(start, position);
    return;
  }
  if (drag_) {
    drag_->OnDrag(start, position);
    return;
  }
  UiPanelsTopFirst(panels_, [&](UIWidget* panel) { return panel->OnDrag(start, position); });
}

void UIManager::OnDrop(const Vec2& start, const Vec2& position) {
  if (!visible) return;
  // Every panel sees the drop; none stops the walk.
  UiPanelsTopFirst(panels_, [&](UIWidget* panel) {
    // The drag widget is read again for each panel: a handler may have destroyed it.
    panel->OnDrop(start, position, drag_);
    return false;
  });
  if (drag_) {
    const bool handled = drag_->FireEvent(kEventDrop);
    // The handler may have destroyed the widget, which clears drag_.
    if (!handled && drag_) {
      Vec2 back = dragOrigin;
      // An unhandled drop goes back to where it started, relative to the parent. Example: origin
      // (0.5,0.4) with the parent at (0.3,0.1) gives `SetPos(0.2,0.3)`.
      if (drag_->parent) back = back - drag_->parent->position;
      drag_->SetPos(back);
    }
  }
  // The drag ends after every drop, handled or not.
  drag_ = nullptr;
}

// Entering and leaving the window are ignored.
void UIManager::OnEnterWindow(const Vec2& /*position*/) {}

void UIManager::OnLeaveWindow(const Vec2& /*position*/) {}

}  // namespace ui
