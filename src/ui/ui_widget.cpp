/*
 * Implements the base widget of the UI tree. Each widget holds named children, an absolute
 * position and size, per-state sprites or a skin, text, and a queue of movers. Tick retires
 * finished movers and advances the front one, using LifeWatch to detect that a script destroyed
 * the widget; it then animates the current state's sprite, the text and the children. Render
 * follows the same order and lets the front mover decide whether the image and the text are drawn.
 * Because positions are stored as absolute values, SetPos shifts every descendant, and lookups,
 * hit tests and reload passes all walk the tree recursively.
 */
#include "ui/ui_widget.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/string_util.h"
#include "graphics/quad_builder.h"
#include "ui/ui_widget_clone.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"

namespace ui {

namespace {

// Indexed by widget type id. TypeName falls back to entry 0 for ids outside 0..kTypeCount-1.
const char* const kWidgetTypeNames[kTypeCount] = {
    "widget",   "progress",   "slider", "verslider", "dropdown", "multiline", "checkbox",
    "flash",    "video",      "movie",  "partsys",   "part2d",   "calendar",  "graph",
    "polyline", "flexeffect", "list",   "biped",     "drag",     "roller",    "scrolllist"};

// Shared by all widgets and exposed through GetCloneCounter and SetCloneCounter.
int32_t gWidgetCloneCounter = 0;

// A sprite index that a derived GetImageSlot cannot push out of the array.
int32_t ClampWidgetSlot(int32_t slot) {
  // For example, a slot of -1 or kSpriteCount maps to sprite 0.
  return (slot < 0 || slot >= UIWidget::kSpriteCount) ? 0 : slot;
}

UIWidget* FindOfType(UIWidget* root, const std::string& name, int32_t type) {
  // The search covers the whole subtree, this widget included. If the first widget of that name
  // has another type, the result is null and the search does not continue.
  UIWidget* w = root->FindByName(name);
  return (w && w->GetType() == type) ? w : nullptr;
}

}  // namespace

int32_t GetCloneCounter() {
  return gWidgetCloneCounter;
}
void SetCloneCounter(int32_t value) {
  gWidgetCloneCounter = value;
}

UIWidget::UIWidget(UIWidget* parentWidget, const std::string& widgetName)
    : manager(&UIManager::Instance()), parent(parentWidget), name(widgetName) {
  // text.owner is set again in SetTextW.
  text.owner = this;
}

// Head of an intrusive singly linked list of live watches, newest first. Each watch records one
// widget until Forget clears it.
UIWidget::LifeWatch* UIWidget::LifeWatch::head_ = nullptr;

UIWidget::LifeWatch::LifeWatch(const UIWidget* watched) : widget_(watched), next_(head_) {
  head_ = this;
}

UIWidget::LifeWatch::~LifeWatch() {
  // Walking link pointers lets a watch anywhere in the list, the head included, unlink itself
  // through the same path.
  for (LifeWatch** link = &head_; *link; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
}

void UIWidget::LifeWatch::Forget(const UIWidget* destroyed) {
  for (LifeWatch* w = head_; w; w = w->next_) {
    // Every watch on the destroyed widget is cleared, including nested ones.
    if (w->widget_ == destroyed) w->widget_ = nullptr;
  }
}

UIWidget::~UIWidget() {
  // This runs first, so a Tick further up the stack learns of the destruction before anything is
  // torn down.
  LifeWatch::Forget(this);
  // Listeners (the manager's own pointers, list widgets) forget the widget first.
  if (manager) manager->widgetDestroyed.Fire(this);
  Clear();
  // Movers are owned through raw pointers and deleted here.
  for (UIMover* m : movers) delete m;
  movers.clear();
  skinInstance.reset();
}

const char* UIWidget::TypeName(int32_t id) {
  if (id < 0 || id >= kTypeCount) return kWidgetTypeNames[0];
  return kWidgetTypeNames[id];
}

bool UIWidget::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  SetPos(pos);
  SetSize(sz);
  uv1 = Vec2(0.0f, 0.0f);
  uv2 = Vec2(1.0f, 1.0f);
  SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  rotation = 0.0f;
  text.rotation = 0.0f;
  name = widgetName;
  if (manager) text.SetFont(manager->defaultFontName);
  SetTextW(std::u16string());
  Active = true;
  // Each state's texture rectangle goes to the sprite the state maps to; states that share a slot
  // write the same sprite.
  for (int32_t s = kStateOff; s <= kStateClick; ++s) {
    UISprite& sprite = sprites[ClampWidgetSlot(GetImageSlot(s))];
    sprite.uv1 = uv1;
    sprite.uv2 = uv2;
  }
  typeName = "unknown";
  return true;
}

void UIWidget::ResolveLinks() {
  // Children first, then this widget's Next link: the target of that name anywhere under the root
  // gets this widget's name as previous. An unknown name is ignored.
  for (size_t i = 0; i < Size(); ++i) At(i)->ResolveLinks();
  if (Next.empty()) return;
  if (UIWidget* target = GetRoot()->FindByName(Next)) target->previous = name;
}

bool UIWidget::Tick(float dt) {
  // Done actions go first (back to front), but never one whose finish script is running.
  for (size_t i = movers.size(); i-- > 0;) {
    UIMover* m = movers[i];
    if (m->done && !m->runningScript) {
      // Erasing from the back keeps the indices of the movers not yet visited valid.
      movers.erase(movers.begin() + static_cast<long>(i));
      delete m;
    }
  }
  // Only the front mover advances; the others wait their turn.
  if (!movers.empty() && !movers.front()->done) {
    UIMover* front = movers.front();
    LifeWatch watch(this);
    front->Tick(dt);
    // Its finish may have run a script that deleted the widget or cleared the queue.
    if (watch.Gone()) return false;
    // Stop is called only for a front mover that is still queued and has just finished.
    if (std::find(movers.begin(), movers.end(), front) != movers.end() && front->done) {
      front->Stop();
    }
  }
  // Movers advance even for an invisible widget, but the state flags, sprites, text and children
  // do not.
  if (!Visible) return false;
  entered = false;
  left = false;
  UISprite& current = sprites[ClampWidgetSlot(GetImageSlot(visualState))];
  // A state without its own picture animates sprite 0, the sprite Render falls back to.
  if (current.HasImage()) {
    current.Animate(dt);
  } else {
    sprites[0].Animate(dt);
  }
  text.Tick(dt);
  for (size_t i = 0; i < Size(); ++i) At(i)->Tick(dt);
  return true;
}

bool UIWidget::Render(bool force) {
  // force skips the visibility and drag checks and is passed on to the children.
  if (!force) {
    if (!Visible) return false;
    // The manager draws the dragged widget last, on top of everything.
    if (manager && manager->GetDragWidget() == this) return false;
  }
  UIMover* front = movers.empty() ? nullptr : movers.front();
  // The front mover wraps the drawing with RenderBefore and RenderAfter and may suppress the
  // image, or the text together with the children.
  if (front) front->RenderBefore();
  if (!front || front->drawImage) {
    if (skinInstance) {
      // A skin replaces the sprites entirely.
      RenderSkinElement(skinInstance.get(), visualState, position, size, color);
    } else {
      UISprite& current = sprites[ClampWidgetSlot(GetImageSlot(visualState))];
      if (current.HasImage()) {
        current.SetRect(position, size, rotation, color);
        current.Render();
      } else if (sprites[0].HasImage()) {
        sprites[0].BindTexture();
        sprites[0].SetRect(position, size, rotation, color);
        sprites[0].Render();
      }
    }
  }
  // A cross-fade changes this widget's colour only: its text and children keep their own.
  if (!front || front->drawText) {
    text.Render();
    for (size_t i = 0; i < Size(); ++i) At(i)->Render(force);
  }
  if (front) front->RenderAfter();
  return true;
}

void UIWidget::RenderOverlay() {
  // An inactive or hidden widget suppresses the overlays of its whole subtree.
  if (!Active || !Visible) return;
  for (size_t i = 0; i < Size(); ++i) At(i)->RenderOverlay();
}

bool UIWidget::OnNotify(uint32_t value) {
  if (Active) {
    // Children are notified only while the widget is active; the base widget never claims the
    // value.
    for (size_t i = 0; i < Size(); ++i) At(i)->OnNotify(value);
  }
  return false;
}

void UIWidget::OnRestore() {
  for (size_t i = 0; i < Size(); ++i) At(i)->OnRestore();
}

bool UIWidget::HitTest(const Vec2& point) {
  // The bounds include the edges: position 0.2 and size 0.1 accept x from 0.2 to 0.3.
  if (point.x < position.x || point.x > position.x + size.x || point.y < position.y ||
      point.y > position.y + size.y) {
    return false;
  }
  // With UseMask, the pixel mask of the drawn sprite decides; a sprite without a mask, or no
  // picture at all, accepts the point.
  if (!UseMask) return true;
  UISprite& current = sprites[ClampWidgetSlot(GetImageSlot(visualState))];
  if (current.HasImage() && current.hitMask) return current.HitTestPixel(point, false, 0.0f);
  // For kStateOff the current sprite already is sprite 0, so the fallback is skipped.
  if (visualState != kStateOff && sprites[0].HasImage() && sprites[0].hitMask) {
    return sprites[0].HitTestPixel(point, false, 0.0f);
  }
  return true;
}

void UIWidget::SetPos(const Vec2& relativePos) {
  Vec2 old = position;
  // The stored position is absolute: the relative position plus the parent's.
  position = parent ? relativePos + parent->position : relativePos;
  text.SetRect(position, size);
  for (size_t i = 0; i < Size(); ++i) {
    UIWidget* child = At(i);
    // Children keep their offset. A child at 0.15 under a parent moving from 0.1 to 0.3 is passed
    // 0.05 and ends at 0.35.
    child->SetPos(child->position - old);
  }
}

void UIWidget::SetScreenPos(const Vec2& absolutePos) {
  SetPos(parent ? absolutePos - parent->position : absolutePos);
}

void UIWidget::SetColor(float r, float g, float b, float a) {
  color = PackColorARGB(r, g, b, a);
}

bool UIWidget::IsClickable() {
  if (skinInstance) return true;
  if (sprites[ClampWidgetSlot(GetImageSlot(visualState))].HasImage()) return true;
  return sprites[0].HasImage();
}

bool UIWidget::PaintsAt(const Vec2& point) {
  // Alpha sits in the top byte of the packed colour, so a fully transparent widget paints nothing.
  if (!Visible || (color >> 24) == 0) return false;
  UIMover* front = movers.empty() ? nullptr : movers.front();
  if (!front || front->drawImage) {
    // The picture Render draws.
    if (skinInstance) {
      if (SkinElementOpaqueAt(skinInstance.get(), visualState, position, size, point)) return true;
    } else {
      UISprite& current = sprites[ClampWidgetSlot(GetImageSlot(visualState))];
      // Uses the same fallback as Render: the state's sprite if it has a picture, otherwise sprite
      // 0.
      UISprite& drawn = current.HasImage() ? current : sprites[0];
      if (drawn.OpaqueAt(point, position, size)) return true;
    }
  }
  // The text counts only when the front mover lets the text draw.
  return (!front || front->drawText) && text.DrawsAt(point);
}

bool CoversPoint(UIWidget& widget, const Vec2& point) {
  // A hidden widget hides its subtree. Otherwise the point is covered if the widget or any visible
  // descendant paints there.
  if (!widget.Visible) return false;
  if (widget.PaintsAt(point)) return true;
  for (size_t i = 0; i < widget.Size(); ++i) {
    if (CoversPoint(*widget.At(i), point)) return true;
  }
  return false;
}

void UIWidget::SetText(const std::string& utf8) {
  SetTextW(util::Utf8ToWide(utf8));
}

void UIWidget::SetTextW(const std::u16string& wide) {
  // The owner and rectangle are refreshed first, so the layout uses the current position and size.
  text.owner = this;
  text.SetRect(position, size);
  text.SetText(wide);
}

void UIWidget::AppendText(const std::string& utf8) {
  AppendTextW(util::Utf8ToWide(utf8));
}

void UIWidget::AppendTextW(const std::u16string& wide) {
  text.AppendText(wide);
}

void UIWidget::RefreshText() {
  text.Relayout();
  for (size_t i = 0; i < Size(); ++i) At(i)->RefreshText();
}

UIWidget* UIWidget::Clone() {
  auto* copy = new UIWidget(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  return copy;
}

UIWidget* UIWidget::CloneTree() {
  UIWidget* copy = Clone();
  if (!copy) return nullptr;
  for (size_t i = 0; i < Size(); ++i) {
    UIWidget* child = At(i);
    UIWidget* childCopy = child->CloneTree();
    if (!childCopy) continue;
    // Clone gave the copy a generated name; the child copy takes back the original child's name.
    childCopy->name = child->name;
    // A child copy that AddChild refuses is deleted.
    if (!copy->AddChild(childCopy)) delete childCopy;
  }
  return copy;
}

void UIWidget::ReloadImages() {
  for (UISprite& s : sprites) s.ReloadIfLocalized();
  for (size_t i = 0; i < Size(); ++i) At(i)->ReloadImages();
}

void UIWidget::ReloadFonts() {
  std::string fontName = text.fontName;
  text.SetFont(fontName);
  for (size_t i = 0; i < Size(); ++i) At(i)->ReloadFonts();
}

void UIWidget::RenderAllSprites() {
  for (UISprite& s : sprites) {
    // Animate(0) advances no time; every sprite is then drawn, whatever the current state.
    s.Animate(0.0f);
    s.Render();
  }
  for (size_t i = 0; i < Size(); ++i) At(i)->RenderAllSprites();
}

void UIWidget::ApplySnap(const Vec2& rectMin, const Vec2& rectMax) {
  Vec2 snapped = position;
  bool moved = true;
  // Targets are absolute: kSnapCenter with a rectangle from 0 to 1 and width 0.2 gives x 0.4.
  // moved is cleared only by the horizontal default and set again by every vertical case, so the
  // widget moves only when some axis snaps.
  switch (SnapToHorz) {
    case kSnapLeft:
      snapped.x = rectMin.x;
      break;
    case kSnapCenter:
      snapped.x = (rectMin.x + rectMax.x - size.x) * 0.5f;
      break;
    case kSnapRight:
      snapped.x = rectMax.x - size.x;
      break;
    default:
      moved = false;
      break;
  }
  switch (SnapToVert) {
    case kSnapTop:
      snapped.y = rectMin.y;
      moved = true;
      break;
    case kSnapCenter:
      snapped.y = (rectMin.y + rectMax.y - size.y) * 0.5f;
      moved = true;
      break;
    case kSnapBottom:
      snapped.y = rectMax.y - size.y;
      moved = true;
      break;
    default:
      break;
  }
  // SetScreenPos turns the absolute target back into a parent-relative position.
  if (moved) SetScreenPos(snapped);
  if (Empty()) return;
  // Children snap within the intersection of the given rectangle and this widget's new rectangle.
  Vec2 childMin(std::max(rectMin.x, position.x), std::max(rectMin.y, position.y));
  Vec2 childMax(std::min(rectMax.x, position.x + size.x), std::min(rectMax.y, position.y + size.y));
  for (size_t i = 0; i < Size(); ++i) At(i)->ApplySnap(childMin, childMax);
}

bool UIWidget::SaveTypeKeys(WriteLua& /*writer*/) {
  return true;
}

int32_t UIWidget::GetImageSlot(int32_t state) {
  // In the base widget only the over and click states have their own sprite; every other state
  // uses the off sprite.
  return (state == kStateOver || state == kStateClick) ? state : kStateOff;
}

bool UIWidget::AddChild(UIWidget* child) {
  return InsertChild(child, std::string(), false);
}

bool UIWidget::InsertChild(UIWidget* child, const std::string& beforeName, bool atFront) {
  // Children are keyed by name, so a nameless child is refused.
  if (!child || child->name.empty()) return false;
  std::unique_ptr<UIWidget> held(child);
  bool added;
  if (atFront) {
    added = AddFront(child->name, std::move(held));
  } else if (!beforeName.empty()) {
    added = AddBefore(beforeName, child->name, std::move(held));
  } else {
    added = AddBack(child->name, std::move(held));
  }
  if (!added) {
    // A refused child stays the caller's.
    (void)held.release();
    return false;
  }
  // Only an accepted child is reparented.
  child->parent = this;
  return true;
}

bool UIWidget::RemoveChild(UIWidget* child, bool deleteIt) {
  if (!child || child->name.empty()) return false;
  std::unique_ptr<UIWidget> taken = Remove(child->name);
  if (!taken) return false;
  // With deleteIt false the caller takes ownership; otherwise taken deletes the child.
  if (!deleteIt) (void)taken.release();
  return true;
}

void UIWidget::CollectChildren(std::vector<UIWidget*>& out) const {
  out.clear();
  for (size_t i = 0; i < Size(); ++i) out.push_back(At(i));
}

UIWidget* UIWidget::FindByName(const std::string& widgetName) {
  if (name == widgetName) return this;
  for (size_t i = 0; i < Size(); ++i) {
    if (UIWidget* hit = At(i)->FindByName(widgetName)) return hit;
  }
  return nullptr;
}

UIWidget* UIWidget::FindByNameF(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts the name to 1023 characters before the search.
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  return FindByName(buffer);
}

UIWidget* UIWidget::FindSlider(const std::string& n) {
  return FindOfType(this, n, kTypeSlider);
}
UIWidget* UIWidget::FindProgress(const std::string& n) {
  return FindOfType(this, n, kTypeProgress);
}
UIWidget* UIWidget::FindCheckBox(const std::string& n) {
  return FindOfType(this, n, kTypeCheckBox);
}
UIWidget* UIWidget::FindList(const std::string& n) {
  return FindOfType(this, n, kTypeList);
}
UIWidget* UIWidget::FindRoller(const std::string& n) {
  return FindOfType(this, n, kTypeRoller);
}

UIWidget* UIWidget::GetRoot() {
  UIWidget* w = this;
  while (w->parent) w = w->parent;
  return w;
}

bool UIWidget::IsShown() const {
  // Any inactive or invisible widget on the way to the root hides this one.
  for (const UIWidget* w = this; w; w = w->parent) {
    if (!w->Active || !w->Visible) return false;
  }
  return true;
}

bool UIWidget::IsVisibleInTree() const {
  // Unlike IsShown, this ignores Active.
  for (const UIWidget* w = this; w; w = w->parent) {
    if (!w->Visible) return false;
  }
  return true;
}

UIWidget* UIWidget::FindTabChainHead() {
  if (!IsShown()) return nullptr;
  if (!Next.empty()) return this;
  // Only shown widgets count. A widget's own Next link beats its children's, and children are
  // searched last to first.
  for (size_t i = Size(); i-- > 0;) {
    if (UIWidget* hit = At(i)->FindTabChainHead()) return hit;
  }
  return nullptr;
}

bool UIWidget::ContainsPoint(const Vec2& point) {
  if (!Visible) return false;
  // The point counts where this widget is hit and clickable, or where any child contains it.
  if (HitTest(point) && IsClickable()) return true;
  for (size_t i = 0; i < Size(); ++i) {
    if (At(i)->ContainsPoint(point)) return true;
  }
  return false;
}

bool UIWidget::TakesInputAt(const Vec2& point) {
  if (!Visible) return false;
  if (HitTest(point) && IsClickable()) {
    // Besides a hit, the widget must block all input or have a left-click or left-release handler,
    // either as a script chunk or as a delegate.
    if (BlockAll || !eventChunks[kEventLmbClick].empty() ||
        !eventChunks[kEventLmbRelease].empty() || delegates[kEventLmbClick].IsSet() ||
        delegates[kEventLmbRelease].IsSet()) {
      return true;
    }
  }
  for (size_t i = 0; i < Size(); ++i) {
    if (At(i)->TakesInputAt(point)) return true;
  }
  return false;
}

Vec2 UIWidget::GetRelativePos() const {
  return parent ? position - parent->position : position;
}

void UIWidget::SetSize(const Vec2& sz) {
  size = sz;
  // The next layout measures the text again.
  text.textSize = sz;
}

void UIWidget::SetTextColor(float r, float g, float b, float a) {
  text.textColor = PackColorARGB(r, g, b, a);
}

void UIWidget::SetFont(const std::string& fontName) {
  text.SetFont(fontName);
}

std::string UIWidget::GetText() const {
  return util::WideToUtf8(text.sourceText);
}

std::string UIWidget::GetDisplayText() const {
  return util::WideToUtf8(text.displayText);
}

const std::u16string& UIWidget::GetDisplayTextW() const {
  return text.displayText;
}

void UIWidget::FitToText(bool vertical) {
  // Empty display text leaves the size unchanged.
  if (text.displayText.empty()) return;
  if (vertical) {
    size.y = 1.0f;
  } else {
    size.x = 1.0f;
  }
  // The fitted axis is set to 1.0 and the source text is laid out again, so textSize reports the
  // text's extent. The size becomes that extent plus 0.01: text 0.23 wide gives width 0.24.
  std::u16string source = text.sourceText;
  text.SetRect(position, size);
  text.SetText(source);
  if (vertical) {
    size.y = text.textSize.y + 0.01f;
  } else {
    size.x = text.textSize.x + 0.01f;
  }
  text.SetRect(position, size);
}

void UIWidget::SetSpritePicture(UISprite& sprite, const std::string& imageName) {
  sprite.Load(imageName);
  // HitTest reads the mask, so it is rebuilt from the new picture.
  if (UseMask) sprite.BuildHitMask();
}

void UIWidget::SetStateImage(int32_t state, const std::string& imageName) {
  SetSpritePicture(sprites[ClampWidgetSlot(GetImageSlot(state))], imageName);
}

void UIWidget::SetSpriteImage(int32_t spriteIndex, const std::string& imageName) {
  // Out-of-range indices are ignored, whereas SetStateImage falls back to sprite 0.
  if (spriteIndex < 0 || spriteIndex >= kSpriteCount) return;
  SetSpritePicture(sprites[spriteIndex], imageName);
}

void UIWidget::ReleaseImages() {
  for (UISprite& s : sprites) s.UnloadResource();
  for (size_t i = 0; i < Size(); ++i) At(i)->ReleaseImages();
}

void UIWidget::SetSkinElement(const std::string& skinName) {
  // The old skin is dropped even for an empty name, which leaves the widget drawing its sprites.
  skinInstance.reset();
  if (!skinName.empty()) skinInstance = CreateSkinInstance(skinName);
}

std::string UIWidget::GetSkinElementName() const {
  return skinInstance ? skinInstance->skinName : std::string();
}

void UIWidget::AddMover(UIMover* mover) {
  // The widget takes ownership; null is ignored. Movers run one at a time, from the front.
  if (mover) movers.push_back(mover);
}

bool UIWidget::HasBlockingMover() const {
  for (UIMover* m : movers) {
    if (m->BlocksInput()) return true;
  }
  return false;
}

void UIWidget::StopMovers() {
  // Every mover is stopped but stays queued.
  for (UIMover* m : movers) m->Stop();
}

void UIWidget::ClearMovers() {
  std::vector<UIMover*> keep;
  for (UIMover* m : movers) {
    if (m->runningScript) {
      // Its own finish script cleared the queue: it goes on the next tick instead.
      m->Stop();
      m->done = true;
      keep.push_back(m);
    } else {
      delete m;
    }
  }
  movers.swap(keep);
}

void SetTextF(UIWidget* widget, const char* format, ...) {
  // A null widget is ignored; formatted text longer than 1023 bytes is truncated.
  if (!widget) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  widget->SetText(buffer);
}

}  // namespace ui
