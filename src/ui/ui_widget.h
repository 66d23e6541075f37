// The base of every user-interface element. A panel is a tree of widgets: each owns its
// children, draws its skin or state picture with its text on top and then its children,
// takes mouse input for its subtree and raises named events through a native delegate or a
// Lua chunk. Widgets are built from Lua tables (".ui" panels) or in code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/delegate.h"
#include "core/math_vector.h"
#include "core/named_set.h"
#include "ui/ui_skin.h"
#include "ui/ui_sprite.h"
#include "ui/ui_text_block.h"

class WriteLua;

namespace LuaPlus {
class LuaObject;
}

namespace ui {

class UIManager;
class UIMover;
class UIWidget;

// Widget event ids; EventName gives the Lua key of each.
enum WidgetEvent : int32_t {
  kEventOnLoad = 0,
  kEventGainFocus = 1,
  kEventLooseFocus = 2,
  kEventDrag = 3,
  kEventDrop = 4,
  kEventMouseOver = 5,
  kEventMouseOff = 6,
  kEventHoover = 7,
  kEventLmbClick = 8,
  kEventLmbDblClick = 9,
  kEventLmbRepeat = 10,
  kEventRmbClick = 11,
  kEventRmbDblClick = 12,
  kEventRmbRepeat = 13,
  kEventLmbRelease = 14,
  kEventRmbRelease = 15,
  kEventSliderChange = 16,
  kEventClipEnded = 17,
  kEventTextEnter = 18,
  kEventTextInput = 19,
  kEventSelected = 20,
  kEventUpKey = 21,
  kEventDownKey = 22,
  kEventLeftKey = 23,
  kEventRightKey = 24,
  kEventTabKey = 25,
  kEventGraphRisen = 26,
  kEventGraphDropped = 27,
  kEventCount = 28,
};

// Widget class type ids; TypeName gives the name of each.
enum WidgetType : int32_t {
  kTypeWidget = 0,
  kTypeProgress = 1,
  kTypeSlider = 2,
  kTypeVerSlider = 3,
  kTypeDropDown = 4,
  kTypeMultiLine = 5,
  kTypeCheckBox = 6,
  kTypeFlash = 7,
  kTypeVideo = 8,
  kTypeMovie = 9,
  kTypePartSys = 10,
  kTypePart2D = 11,
  kTypeCalendar = 12,
  kTypeGraph = 13,
  kTypePolyLine = 14,
  kTypeFlexEffect = 15,
  kTypeList = 16,
  kTypeBiped = 17,
  kTypeDrag = 18,
  kTypeRoller = 19,
  kTypeScrollList = 20,
  kTypeCount = 21,
};

// "unknown" outside 0..27.
const char* EventName(int32_t eventId);

// A native event handler: called with the event id and the widget that raised it.
using EventDelegate = Delegate<void(int32_t, UIWidget*)>;

// Runs an event's Lua chunk for the widget in the console (its command handlers first). The
// result is whether it ran: false for an empty chunk, and false after a "not connected:
// console" ERROR line when the console can run nothing yet (no script state, no handler).
bool RunChunk(const std::string& chunk, UIWidget* widget);

// Whether the console is open, and the interface sounds, are asked of the text block's
// functions (IsConsoleOpen, PlayUISound), which call the console and the sound output directly.

// Process-wide counters of generated names: "Clone_" + clone counter (from 0) and
// "Noname_widget" + noname counter (from 1). The getters and setters let tests restore them.
int32_t GetCloneCounter();
void SetCloneCounter(int32_t value);
int32_t GetNonameCounter();
void SetNonameCounter(int32_t value);

class UIWidget : public num::NamedList<UIWidget*> {
 public:
  static constexpr int32_t kSpriteCount = 9;
  // Visual states and the sprite indices they choose.
  static constexpr int32_t kStateOff = 0;
  static constexpr int32_t kStateOver = 1;
  static constexpr int32_t kStateClick = 2;
  // Snap modes of SnapToHorz and SnapToVert.
  static constexpr int32_t kSnapNone = 0;
  static constexpr int32_t kSnapLeft = 1;  // top for SnapToVert
  static constexpr int32_t kSnapCenter = 2;
  static constexpr int32_t kSnapRight = 3;  // bottom for SnapToVert
  static constexpr int32_t kSnapTop = 1;
  static constexpr int32_t kSnapBottom = 3;

  // Not added to the parent's children: AddChild does that.
  UIWidget(UIWidget* parentWidget, const std::string& widgetName);
  // Tells the manager's widget-destroyed listeners, then deletes the children, the queued
  // timed actions (unfinished) and the skin instance.
  ~UIWidget() override;

  // "widget" outside 0..20.
  static const char* TypeName(int32_t typeId);

  // Set-up and persistence.
  virtual bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz);
  virtual bool Load(const LuaPlus::LuaObject& table);
  virtual void ResolveLinks();
  virtual bool Save(WriteLua& writer);

  // Frame.
  virtual bool Tick(float dt);
  virtual bool Render(bool force);
  virtual void RenderOverlay();

  // Mouse handlers: each returns true when it consumed the event.
  virtual bool OnMouseMove(const Vec2& from, const Vec2& to);
  virtual bool OnDrag(const Vec2& start, const Vec2& point);
  virtual bool OnDrop(const Vec2& start, const Vec2& point, UIWidget* dragWidget);
  virtual bool OnMouseRest(const Vec2& point);
  virtual bool OnButtonDown(const Vec2& point, int32_t button);
  virtual bool OnDoubleClick(const Vec2& point, int32_t button);
  virtual bool OnButtonUp(const Vec2& point, int32_t button);
  virtual bool OnButtonHeld(const Vec2& point, int32_t button);
  virtual bool OnRepeat(const Vec2& point, int32_t button);
  virtual bool OnNotify(uint32_t value);
  virtual void OnRestore();

  // Geometry and picture.
  virtual bool HitTest(const Vec2& point);
  virtual void SetPos(const Vec2& relativePos);
  virtual void SetScreenPos(const Vec2& absolutePos);
  virtual void SetColor(float r, float g, float b, float a);
  virtual bool IsClickable();
  // Whether the widget's own drawing, not its children's, shows a pixel that is not
  // transparent at the point: where its skin or picture is not transparent, over its text's
  // lines. A hidden widget or one faded out shows none.
  virtual bool PaintsAt(const Vec2& point);

  // Text.
  virtual void SetText(const std::string& utf8);
  virtual void SetTextW(const std::u16string& wide);
  virtual void AppendText(const std::string& utf8);
  virtual void AppendTextW(const std::u16string& wide);
  virtual void RefreshText();

  // Copies: Clone makes a base widget without children, CloneTree copies the subtree.
  virtual UIWidget* Clone();
  virtual UIWidget* CloneTree();

  virtual void ReloadImages();
  virtual void ReloadFonts();
  virtual void RenderAllSprites();
  virtual void ApplySnap(const Vec2& rectMin, const Vec2& rectMax);
  // Keys of a derived class, written after the base keys.
  virtual bool SaveTypeKeys(WriteLua& writer);
  virtual int32_t GetImageSlot(int32_t state);

  // Children.
  bool AddChild(UIWidget* child);
  bool InsertChild(UIWidget* child, const std::string& beforeName, bool atFront);
  bool RemoveChild(UIWidget* child, bool deleteIt);
  void CollectChildren(std::vector<UIWidget*>& out) const;

  // Lookups.
  UIWidget* FindByName(const std::string& widgetName);
  UIWidget* FindByNameF(const char* format, ...) __attribute__((format(printf, 2, 3)));
  UIWidget* FindSlider(const std::string& widgetName);
  UIWidget* FindProgress(const std::string& widgetName);
  UIWidget* FindCheckBox(const std::string& widgetName);
  UIWidget* FindList(const std::string& widgetName);
  UIWidget* FindRoller(const std::string& widgetName);
  UIWidget* GetRoot();
  int32_t GetType() const { return typeId; }
  bool IsShown() const;
  bool IsVisibleInTree() const;
  UIWidget* FindTabChainHead();
  bool ContainsPoint(const Vec2& point);
  bool TakesInputAt(const Vec2& point);

  Vec2 GetRelativePos() const;
  void SetActive(bool flag) { Active = flag; }
  void SetVisible(bool flag) { Visible = flag; }
  void SetSize(const Vec2& sz);
  void SetTextColor(float r, float g, float b, float a);
  void SetFont(const std::string& fontName);
  std::string GetText() const;
  std::string GetDisplayText() const;
  const std::u16string& GetDisplayTextW() const;
  void FitToText(bool vertical);

  void SetStateImage(int32_t state, const std::string& imageName);
  void SetSpriteImage(int32_t spriteIndex, const std::string& imageName);
  void ReleaseImages();

  // Events.
  bool SetEventDelegate(int32_t eventId, const EventDelegate& callback);
  bool FireEvent(int32_t eventId);

  void SetSkinElement(const std::string& skinName);
  std::string GetSkinElementName() const;

  // The queue of timed actions; the widget owns what is added.
  void AddMover(UIMover* mover);
  bool HasMovers() const { return !movers.empty(); }
  bool HasBlockingMover() const;
  void StopMovers();
  void ClearMovers();

  // Hover passes after a mouse move: leave first, then enter.
  bool DispatchEnter();
  bool DispatchLeave();

  const std::string& GetName() const { return name; }

  UIManager* manager = nullptr;
  UIWidget* parent = nullptr;  // not owned; null for a panel's root
  UISprite sprites[kSpriteCount];
  int32_t visualState = kStateOff;
  UITextBlock text;
  int32_t typeId = kTypeWidget;
  std::string eventChunks[kEventCount];
  EventDelegate delegates[kEventCount];
  std::string name;
  std::string tip;
  std::string typeName;
  bool hovered = false;
  bool Active = true;
  bool Visible = true;
  bool CanDrag = false;
  bool PlaySoundEvent = true;
  bool DisableOverSound = false;
  bool DisableClickSound = false;
  Vec2 position{0.0f, 0.0f};
  Vec2 size{0.0f, 0.0f};
  Vec2 uv1{0.0f, 0.0f};
  Vec2 uv2{1.0f, 1.0f};
  float rotation = 0.0f;
  uint32_t color = 0xFFFFFFFF;
  bool entered = false;
  bool left = false;
  bool BlockAll = false;
  std::vector<UIMover*> movers;  // owned, front first
  std::string Next;
  std::string previous;
  bool IsPassword = false;
  std::unique_ptr<UISkinInstance> skinInstance;
  bool UseMask = false;
  int32_t SnapToHorz = kSnapNone;
  int32_t SnapToVert = kSnapNone;
  // The panel file a root widget was loaded from (the manager stores it); not cloned.
  std::string fileName;

 private:
  // Notices when its widget is destroyed while it lives: an event's delegate or chunk may
  // delete the widget that raised it (a close button removing its panel).
  class LifeWatch {
   public:
    explicit LifeWatch(const UIWidget* watched);
    ~LifeWatch();
    LifeWatch(const LifeWatch&) = delete;
    LifeWatch& operator=(const LifeWatch&) = delete;
    bool Gone() const { return widget_ == nullptr; }
    // Called by the widget's destructor.
    static void Forget(const UIWidget* destroyed);

   private:
    const UIWidget* widget_;
    LifeWatch* next_;
    static LifeWatch* head_;
  };

  void MoveFocusTo(UIWidget* target);
  void SetSpritePicture(UISprite& sprite, const std::string& imageName);
};

// Formats the text printf-style (below 1024 characters) and sets it; nothing for a null
// widget.
void SetTextF(UIWidget* widget, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Whether the widget or one of its shown children covers the point: paints a pixel there that
// is not transparent. What the interface draws hides the room from a press and a slot from a
// click by this one rule.
bool CoversPoint(UIWidget& widget, const Vec2& point);

}  // namespace ui
