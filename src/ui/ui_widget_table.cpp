// The widget table of ".ui" panels: Load reads the base keys, Save writes them back.
#include <cstdint>
#include <string>

#include "core/log.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace ui {

namespace {

// Suffix for generated "Noname_widget" names; it starts at 1 and grows by one with each unnamed
// table that is loaded.
int32_t gNonameWidgetCounter = 1;

// Panels nest a handful of levels; a table nested deeper than this (built by a script, not
// written by hand) would exhaust the stack, so its deeper children are left out.
constexpr int32_t kMaxWidgetTableDepth = 64;
// Nesting level of the loads that are reading Children; the guard below keeps it balanced on every
// way out of Load.
int32_t gWidgetTableDepth = 0;
// A table listed as its own child many times over grows a panel exponentially; the
// children one outermost load may create are counted against this.
constexpr int32_t kMaxWidgetTableChildren = 20000;
// Reset only when the outermost load reaches its children, so it counts across the whole nested
// load.
int32_t gWidgetTableChildren = 0;

struct WidgetTableDepthGuard {
  WidgetTableDepthGuard() { ++gWidgetTableDepth; }
  ~WidgetTableDepthGuard() { --gWidgetTableDepth; }
  WidgetTableDepthGuard(const WidgetTableDepthGuard&) = delete;
  WidgetTableDepthGuard& operator=(const WidgetTableDepthGuard&) = delete;
};

// Maps table text to snap modes; any other text, such as "none", gives kSnapNone.
int32_t TableSnapHorz(const std::string& mode) {
  if (mode == "left") return UIWidget::kSnapLeft;
  if (mode == "center") return UIWidget::kSnapCenter;
  if (mode == "right") return UIWidget::kSnapRight;
  return UIWidget::kSnapNone;
}

int32_t TableSnapVert(const std::string& mode) {
  if (mode == "top") return UIWidget::kSnapTop;
  if (mode == "center") return UIWidget::kSnapCenter;
  if (mode == "bottom") return UIWidget::kSnapBottom;
  return UIWidget::kSnapNone;
}

// Null for kSnapNone or an unknown mode, so Save writes no key and Load's "none" default applies.
const char* TableSnapName(int32_t mode, bool vertical) {
  switch (mode) {
    case UIWidget::kSnapLeft:
      return vertical ? "top" : "left";
    case UIWidget::kSnapCenter:
      return "center";
    case UIWidget::kSnapRight:
      return vertical ? "bottom" : "right";
    default:
      return nullptr;
  }
}

// The color is packed as ARGB with alpha in the top byte: 0x80FF0000 gives red 1, green 0, blue 0
// and alpha about 0.502.
math::Vec4 TableUnpackColor(uint32_t argb) {
  return math::Vec4(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                    static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                    static_cast<float>(argb & 0xFF) / 255.0f,
                    static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
}

}  // namespace

int32_t GetNonameCounter() {
  return gNonameWidgetCounter;
}
void SetNonameCounter(int32_t value) {
  gNonameWidgetCounter = value;
}

// Reads the base keys in an order the later steps depend on. Position, color and skin come before
// pictures, and pictures before size, so an off picture can supply a default size. Size comes
// before justification sets the text rect. Children come before the flags and the on-load event.
// Missing keys take the defaults given here.
bool UIWidget::Load(const LuaPlus::LuaObject& table) {
  using script::ReadBool;
  using script::ReadColor;
  using script::ReadFloat;
  using script::ReadInt;
  using script::ReadString;
  using script::ReadVec2;
  const math::Vec4 white(1.0f, 1.0f, 1.0f, 1.0f);

  SetPos(ReadVec2(table, "Pos", Vec2(0.0f, 0.0f)));
  uv1 = ReadVec2(table, "UV1", Vec2(0.0f, 0.0f));
  uv2 = ReadVec2(table, "UV2", Vec2(1.0f, 1.0f));
  PlaySoundEvent = ReadBool(table, "PlaySoundEvent", true);
  DisableOverSound = ReadBool(table, "DisableOverSound", false);
  DisableClickSound = ReadBool(table, "DisableClickSound", false);
  Next = ReadString(table, "Next", std::string());
  IsPassword = ReadBool(table, "IsPassword", false);
  text.password = IsPassword;
  BlockAll = ReadBool(table, "BlockAll", false);
  math::Vec4 tint = ReadColor(table, "Color", white);
  math::Vec4 textTint = ReadColor(table, "TextColor", white);
  SetColor(tint.x, tint.y, tint.z, tint.w);
  rotation = ReadFloat(table, "Rotation", 0.0f);
  text.rotation = rotation;

  std::string skin = ReadString(table, "SkinElement", std::string());
  if (!skin.empty()) SetSkinElement(skin);
  UseMask = ReadBool(table, "UseMask", false);

  const std::string pictures[3] = {ReadString(table, "MouseOff", std::string()),
                                   ReadString(table, "MouseOver", std::string()),
                                   ReadString(table, "MouseClick", std::string())};
  // Each state asks the derived class for its sprite slot, and a slot outside 0..8 falls back to
  // 0. Slots 0 to 2 take the picture of their own index, higher slots the state's picture: slot 5
  // for state 1 loads MouseOver into sprites[5].
  for (int32_t s = kStateOff; s <= kStateClick; ++s) {
    int32_t slot = GetImageSlot(s);
    if (slot < 0 || slot >= kSpriteCount) slot = 0;
    const std::string& picture = pictures[slot < 3 ? slot : s];
    if (picture.empty()) continue;
    UISprite& sprite = sprites[slot];
    sprite.SetImage(picture, uv1, uv2, false);
    if (UseMask) sprite.BuildHitMask();
    sprite.GetSize(sprite.size, 1.0f);
  }

  Vec2 sz = ReadVec2(table, "Size", Vec2(0.0f, 0.0f));
  // A skin may adjust the requested size before the zero check below.
  if (skinInstance) sz = SnapSize(skinInstance.get(), sz);
  // A size of near-zero length counts as unset: the off picture's size is used, or else 0.3 by
  // 0.3.
  if (sz.Length() < 1e-6f) {
    sz = Vec2(0.3f, 0.3f);
    if (sprites[0].HasImage()) sprites[0].GetSize(sz, 1.0f);
  }
  SetSize(sz);

  name = ReadString(table, "Name", std::string());
  // Because of the post-increment, the first unnamed widget is Noname_widget1 and the counter then
  // reads 2.
  if (name.empty()) name = "Noname_widget" + std::to_string(gNonameWidgetCounter++);

  std::string defaultFont = manager ? manager->defaultFontName : std::string("SmallFont");
  text.SetFont(ReadString(table, "Font", defaultFont));
  text.scale = ReadFloat(table, "FontScale", 1.0f);
  text.borderSize = ReadVec2(table, "BorderSize", Vec2(0.005f, 0.005f));
  std::string hJust = ReadString(table, "HJust", std::string());
  std::string vJust = ReadString(table, "VJust", std::string());
  int32_t maxInput = ReadInt(table, "MaxInput", 0);
  bool canEdit = ReadBool(table, "CanEdit", false);
  bool canEditMultiline = ReadBool(table, "CanEditMultiline", false);
  SetTextColor(textTint.x, textTint.y, textTint.z, textTint.w);
  // Justification changes only when a key is given, and the text rect is then set from the
  // position and size already loaded.
  if (!hJust.empty() || !vJust.empty()) {
    if (!hJust.empty()) text.hJust = UITextBlock::HJustFromName(hJust);
    if (!vJust.empty()) text.vJust = UITextBlock::VJustFromName(vJust);
    text.SetRect(position, size);
  }
  if (maxInput > 0) text.maxInput = maxInput;
  // Editing also turns on filtering; multi-line editing forces both on even when CanEdit is false.
  text.editable = canEdit;
  text.filtered = canEdit;
  text.multiLine = canEditMultiline;
  if (canEditMultiline) {
    text.editable = true;
    text.filtered = true;
  }

  SetText(ReadString(table, "Text", std::string()));
  text.underline = ReadBool(table, "Underline", false);
  bool additive = ReadBool(table, "Additive", false);
  // One Additive flag applies to all nine sprites, including those without a picture.
  for (UISprite& s : sprites) s.additive = additive;

  // Only string values are kept as event chunks; any other value under an event key is ignored.
  for (int32_t id = 0; id < kEventCount; ++id) {
    LuaPlus::LuaObject chunk = script::GetField(table, EventName(id));
    if (chunk.IsString()) eventChunks[id] = script::ObjectToString(chunk, std::string());
  }

  LuaPlus::LuaObject children = script::GetField(table, "Children");
  // At the depth limit the children are skipped with a warning, but this widget still finishes
  // loading.
  if (children.IsTable() && gWidgetTableDepth >= kMaxWidgetTableDepth) {
    VLOG(MSG_WARNING, "Children of " << name << " nested too deeply: left out");
  } else if (children.IsTable()) {
    if (gWidgetTableDepth == 0) gWidgetTableChildren = 0;
    WidgetTableDepthGuard nested;
    UIManager& ui = manager ? *manager : UIManager::Instance();
    const int count = children.GetLength();
    for (int i = 1; i <= count; ++i) {
      // Raised before the child is created, so entries that fail to build count against the limit
      // too.
      if (++gWidgetTableChildren > kMaxWidgetTableChildren) {
        VLOG(MSG_WARNING, "Too many widgets in the panel of " << name << ": the rest left out");
        break;
      }
      // Each child is built from its entry with this widget as parent and then added. A failed
      // build is skipped, and a child whose name is already taken is deleted here because AddChild
      // refused it.
      UIWidget* child = ui.CreateWidgetFromTable(children.RawGetByIndex(i), this);
      if (!child) {
        VLOG(MSG_WARNING, "Unable to create child!");
        continue;
      }
      if (!AddChild(child)) {
        VLOG(MSG_WARNING, "Child " << child->name << " of " << name << " has a taken name");
        delete child;
      }
    }
  }

  CanDrag = ReadInt(table, "CanDrag", 0) != 0;
  // Active and Visible stay on only for exactly 1; any other number, such as 2, turns them off.
  Active = ReadInt(table, "Active", 1) == 1;
  Visible = ReadInt(table, "Visible", 1) == 1;
  tip = ReadString(table, "Tip", std::string());
  SnapToHorz = TableSnapHorz(ReadString(table, "SnapToHorz", "none"));
  SnapToVert = TableSnapVert(ReadString(table, "SnapToVert", "none"));

  // Fires after every key and child of this table is in place.
  FireEvent(kEventOnLoad);
  return true;
}

// Writes the keys Load reads, many flags only when they differ from Load's defaults. Derived keys
// come after the base ones, followed by the event chunks and then the children.
bool UIWidget::Save(WriteLua& writer) {
  writer.WriteString("Name", name);
  writer.WriteString("Font", text.fontName);
  writer.WriteFloat("FontScale", text.scale);
  writer.WriteWideString("Text", text.sourceText);
  writer.WriteInt("Underline", text.underline ? 1 : 0);
  writer.WriteInt("BlockAll", BlockAll ? 1 : 0);
  if (skinInstance) writer.WriteString("SkinElement", skinInstance->skinName);
  if (UseMask) writer.WriteInt("UseMask", 1);
  writer.WriteVec2("BorderSize", text.borderSize);
  // Stored relative to the parent, since Load passes Pos to SetPos.
  writer.WriteVec2("Pos", GetRelativePos());
  writer.WriteVec2("Size", size);
  writer.WriteVec2("UV1", uv1);
  writer.WriteVec2("UV2", uv2);
  writer.WriteColor("Color", TableUnpackColor(color));
  // Taken from the first sprite that has a picture, since Load gives every sprite the same flag.
  bool additive = false;
  for (const UISprite& s : sprites) {
    if (s.HasImage()) {
      additive = s.additive;
      break;
    }
  }
  writer.WriteInt("Additive", additive ? 1 : 0);
  writer.WriteFloat("Rotation", rotation);
  if (!Next.empty()) writer.WriteString("Next", Next);
  // Only values 0 to 2 have names; any other value writes no key, so Load leaves the justification
  // unchanged.
  if (text.hJust >= 0 && text.hJust <= 2) {
    writer.WriteString("HJust", UITextBlock::HJustName(text.hJust));
  }
  if (text.vJust >= 0 && text.vJust <= 2) {
    writer.WriteString("VJust", UITextBlock::VJustName(text.vJust));
  }
  if (text.maxInput != UITextBlock::kDefaultMaxInput) writer.WriteInt("MaxInput", text.maxInput);
  if (text.editable) writer.WriteInt("CanEdit", 1);
  if (text.multiLine) writer.WriteInt("CanEditMultiline", 1);
  if (CanDrag) writer.WriteInt("CanDrag", 1);
  if (!Active) writer.WriteInt("Active", 0);
  if (!Visible) writer.WriteInt("Visible", 0);
  if (IsPassword) writer.WriteInt("IsPassword", 1);
  if (!PlaySoundEvent) writer.WriteInt("PlaySoundEvent", 0);
  if (DisableOverSound) writer.WriteInt("DisableOverSound", 1);
  if (DisableClickSound) writer.WriteInt("DisableClickSound", 1);
  writer.WriteColor("TextColor", TableUnpackColor(text.textColor));
  writer.WriteString("Type", TypeName(typeId));
  static const char* const kPictureKeys[3] = {"MouseOff", "MouseOver", "MouseClick"};
  // Pictures are saved from sprites 0 to 2 by index, not through GetImageSlot.
  for (int32_t i = 0; i < 3; ++i) {
    if (sprites[i].HasImage()) writer.WriteString(kPictureKeys[i], sprites[i].name);
  }
  if (const char* h = TableSnapName(SnapToHorz, false)) writer.WriteString("SnapToHorz", h);
  if (const char* v = TableSnapName(SnapToVert, true)) writer.WriteString("SnapToVert", v);
  SaveTypeKeys(writer);
  for (int32_t id = 0; id < kEventCount; ++id) {
    if (!eventChunks[id].empty()) writer.WriteString(EventName(id), eventChunks[id]);
  }
  if (!Empty()) {
    writer.BeginTable("Children");
    for (size_t i = 0; i < Size(); ++i) {
      // The entry's name line is a Lua comment, so the table is an unnamed list entry.
      writer.BeginTable("-- Child entry");
      At(i)->Save(writer);
      writer.EndTable(true);
    }
    writer.EndTable(true);
  }
  return true;
}

}  // namespace ui
