/*
 * An editor for a well's level. EditableWell owns at most one WellEditor and forwards mouse and
 * key events to it, and the editor holds at most one brush, deleting it before taking another. A
 * DecalBrush keeps its preview inside the well's decoration list. Placing leaves that decoration
 * behind and makes a new preview, and Hide and Show take the preview out of the well and back
 * around erasing, clearing and level loads. A BlockBrush owns a loose preview block until Place
 * hands it to the grid. Abstract hooks leave loading, saving, clearing and brush menus to a
 * derived editor.
 */
#include "hom/puzzles/hom_well_editor.h"

#include <algorithm>

#include "core/screen_metrics.h"
#include "editor/editor_main.h"
#include "graphics/debug_draw.h"
#include "graphics/font.h"
#include "hom/puzzles/hom_well.h"
#include "hom/puzzles/hom_well_block.h"
#include "ui/font_manager.h"

namespace well {

namespace {

// OnKeyDown drops any code below kKeyControl or above kKeyFullStop, so these two bound every key
// the editor handles.
constexpr uint32_t kKeyControl = 17;
constexpr uint32_t kKeyPageUp = 33;
constexpr uint32_t kKeyPageDown = 34;
constexpr uint32_t kKeyLeft = 37;
constexpr uint32_t kKeyUp = 38;
constexpr uint32_t kKeyRight = 39;
constexpr uint32_t kKeyDown = 40;
constexpr uint32_t kKeyPaintMode = 47;
constexpr uint32_t kKeyB = 66;
constexpr uint32_t kKeyD = 68;
constexpr uint32_t kKeyK = 75;
constexpr uint32_t kKeyX = 88;
constexpr uint32_t kKeyF7 = 118;
constexpr uint32_t kKeyF8 = 119;
constexpr uint32_t kKeyF9 = 120;
constexpr uint32_t kKeyComma = 188;
constexpr uint32_t kKeyFullStop = 190;

// Used when there is no default font or its line height is not positive.
constexpr float kFallbackLineHeight = 0.02f;

}  // namespace

// ---- the editable well ---------------------------------------------------------------------

EditableWell::~EditableWell() {
  // The derived well is gone already: a brush must not reach back into it.
  if (editor) editor->wellGone = true;
  // Deleting the editor deletes its brush. Because of the flag, a DecalBrush then forgets its
  // preview without calling RemoveDecoration.
  delete editor;
  editor = nullptr;
}

// The member is nulled before the delete, so anything reaching the well during teardown sees no
// editor. wellGone stays false here, so a decal preview is still removed from the well.
void EditableWell::DeleteEditor() {
  WellEditor* gone = editor;
  editor = nullptr;
  delete gone;
}

void EditableWell::SetCursorImage(const std::string& imageName) {
  // An empty name keeps the current cursor image.
  if (!imageName.empty()) cursor.SetImage(imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

void EditableWell::OnMouseDrag(int32_t button, const Vec2& point) {
  if (editor) editor->OnMouseDrag(button, point);
}

void EditableWell::OnMouseUp(int32_t button, const Vec2& point) {
  if (editor) editor->OnMouseUp(button, point);
}

void EditableWell::OnMouseWheel(int32_t delta, const Vec2& point) {
  if (editor) editor->OnMouseWheel(delta, point);
}

void EditableWell::OnMouseDown(int32_t button, const Vec2& point) {
  if (editor) editor->OnMouseDown(button, point);
}

void EditableWell::OnMouseMove(int32_t button, const Vec2& point) {
  if (editor) editor->OnMouseMove(button, point);
}

void EditableWell::OnKey(const input::KeyRecord& key) {
  if (key.code == kToggleKey) {
    // Asks for the editor on when none exists and off otherwise. The toggle key never reaches the
    // editor.
    ToggleEditor(editor == nullptr);
    return;
  }
  if (editor) editor->OnKeyDown(key);
}

// ---- brushes -------------------------------------------------------------------------------

WellBrush::WellBrush(WellEditor* owner, const std::string& brushName)
    : editor(owner), name(brushName) {}

DecalBrush::DecalBrush(WellEditor* owner, const std::string& imageName)
    : WellBrush(owner, imageName) {
  // The preview exists from construction and sits among the well's decorations; its layer is the
  // editor's brush layer, never below 0.
  preview = editor->edited->CreateDecoration(name);
  if (preview) preview->layer = std::max(editor->brushLayer, 0);
}

DecalBrush::~DecalBrush() { Clear(); }

void DecalBrush::Clear() {
  BaseDecoration* gone = preview;
  preview = nullptr;
  // The pointer is cleared before removal. Removal is skipped once the well is being destroyed.
  if (gone && !editor->wellGone) editor->edited->RemoveDecoration(gone);
}

void DecalBrush::MakePreview() {
  preview = editor->edited->CreateDecoration(name);
  if (!preview) return;
  preview->SetPosition(position);
  preview->rotation = rotation;
  preview->layer = std::max(editor->brushLayer, 0);
}

void DecalBrush::SetPosition(const Vec2& point) {
  // The cursor holds the decoration's centre.
  position = preview ? point - preview->size * 0.5f : point;
  if (preview) preview->SetPosition(position);
}

void DecalBrush::Place() {
  if (preview) {
    preview->SetPosition(position);
    preview->rotation = rotation;
    preview = nullptr;  // the well keeps it
  }
  // The new preview takes the same position and rotation, so the next Place drops a copy in the
  // same spot.
  MakePreview();
}

void DecalBrush::Rotate(int32_t step) {
  const int32_t current = preview ? preview->rotation : rotation;
  // Quarter turns modulo 4. A step below 1 (zero or a negative wheel delta) goes back, 0 to 3; a
  // positive step goes forward, 3 to 0.
  rotation = step < 1 ? (current + 3) % 4 : (current + 1) % 4;
  if (preview) preview->rotation = rotation;
}

void DecalBrush::SetLayer(int32_t layer) {
  // Only the current preview changes. MakePreview later takes the layer from the editor's
  // brushLayer, not from here.
  if (preview) preview->layer = std::max(layer, 0);
}

void DecalBrush::Show() {
  // Recreates the preview that Hide removed from the well.
  if (!preview) MakePreview();
}

void DecalBrush::Hide() { Clear(); }

BlockBrush::BlockBrush(WellEditor* owner, const std::string& typeName)
    : WellBrush(owner, typeName) {
  // The block is not in the grid; the brush owns it until Place.
  preview = editor->edited->CreateBlock(name);
}

BlockBrush::~BlockBrush() { Clear(); }

void BlockBrush::Clear() {
  // The preview never entered the grid, so deleting it directly leaves the well untouched.
  delete preview;
  preview = nullptr;
}

void BlockBrush::Update(float dt) {
  if (preview) preview->Update(dt);
}

void BlockBrush::Draw() {
  // A preview whose sprite has no image is not drawn.
  if (preview && preview->sprite.HasImage()) preview->DrawAt(preview->GetDrawPosition());
}

void BlockBrush::SetPosition(const Vec2& point) {
  position = point;
  if (!preview) return;
  BaseWell* w = editor->edited->GetWell();
  if (!w) return;
  int32_t x = 0;
  int32_t y = 0;
  w->PositionToCell(point, x, y);
  // Pulled back by whole cells so that the block's far edge stays on the grid.
  const int32_t overX = x + preview->width - w->width;
  const int32_t overY = y + preview->height - w->height;
  if (overX > 0) position.x -= static_cast<float>(overX) * w->cellSize.x;
  if (overY > 0) position.y -= static_cast<float>(overY) * w->cellSize.y;
  // Half a cell is taken off here; Place adds it back to find the cell the preview covers.
  position = position - w->cellSize * 0.5f;
  preview->SetPosition(position);
}

void BlockBrush::Place() {
  BaseWell* w = editor->edited->GetWell();
  if (!w) return;
  if (preview) {
    int32_t x = 0;
    int32_t y = 0;
    w->PositionToCell(position + w->cellSize * 0.5f, x, y);
    // Outside the grid nothing is placed; the preview stays on the cursor.
    if (!w->IsAreaInside(x, y, preview->width, preview->height)) return;
    std::vector<BaseBlock*> covered;
    // Any block overlapping the preview's rectangle is removed first, so the new block never
    // shares a cell.
    w->CollectBlocks(x, y, x + preview->width - 1, y + preview->height - 1, covered);
    for (BaseBlock* block : covered) w->RemoveBlock(block, true);
    BaseBlock* placed = preview;
    preview = nullptr;
    w->PutBlock(placed, x, y);
  }
  // A fresh preview of the same type stays on the cursor for the next placement.
  preview = editor->edited->CreateBlock(name);
  if (preview) preview->SetPosition(position);
}

// ---- the editor ----------------------------------------------------------------------------

WellEditor::WellEditor(EditableWell* editedWell) : edited(editedWell) {}

WellEditor::~WellEditor() { ClearBrush(); }

void WellEditor::ClearBrush() {
  WellBrush* gone = brush;
  brush = nullptr;
  // The member is nulled before the delete, so brush code run during deletion sees no brush.
  delete gone;
}

void WellEditor::ReplaceBrush(WellBrush* next) {
  ClearBrush();
  brush = next;
}

void WellEditor::Update(float dt) {
  // Only a visible brush updates or draws.
  if (brush && brush->visible) brush->Update(dt);
}

void WellEditor::Draw() {
  if (brush && brush->visible) brush->Draw();
  DrawStatus();
  DrawHistory();
  DrawFileName();
  DrawGuides();
}

float WellEditor::LineHeight() {
  Font* font = FontManager::Instance().defaultFont;
  const float height = font ? font->GetLineHeight() : 0.0f;
  return height > 0.0f ? height : kFallbackLineHeight;
}

void WellEditor::AddHistory(const std::string& text) {
  // Ring buffer: the tenth entry wraps the index to 0 and overwrites the oldest.
  history[static_cast<size_t>(historyIndex)] = text;
  historyIndex = (historyIndex + 1) % kHistorySize;
}

bool WellEditor::SetLastCell(int32_t x, int32_t y) {
  // (-1, -1) means no last cell, so the first call after a reset always succeeds. This lets a
  // paint drag act once per cell.
  if (lastCellX != -1 && lastCellY != -1 && lastCellX == x && lastCellY == y) return false;
  lastCellX = x;
  lastCellY = y;
  return true;
}

void WellEditor::SetPaintMode(bool on) {
  paintMode = on;
  // Resets the last cell so the next drag starts a fresh stroke.
  lastCellX = lastCellY = -1;
}

bool WellEditor::EraseAt(const Vec2& point, bool withHistory) {
  // The derived editor gets the first chance and, with retry true, the last. withHistory is false
  // for erasing while dragging.
  if (HandleErase(point, false)) return true;
  BaseWell* w = edited->GetWell();
  if (BaseBlock* block = w ? w->GetBlockAtPoint(point) : nullptr) {
    if (withHistory) AddHistory("Delete block");
    w->RemoveBlock(block, true);
    return true;
  }
  if (BaseDecoration* decoration = edited->GetDecorationAt(point)) {
    if (withHistory) AddHistory("Delete decal");
    edited->RemoveDecoration(decoration);
    return true;
  }
  return HandleErase(point, true);
}

void WellEditor::OnMouseDown(int32_t button, const Vec2& point) {
  mouse = point;
  if (brush) brush->SetPosition(point);
  // Each press starts a new stroke.
  lastCellX = lastCellY = -1;
  BaseWell* w = edited->GetWell();
  int32_t x = -1;
  int32_t y = -1;
  if (w) w->PositionToCell(point, x, y);
  if (button == 0) {
    if (!brush) {
      // With no brush, the derived editor is asked first. Next, a block under the point is copied
      // into a BlockBrush (mode 3), else a decoration into a DecalBrush (mode 2), else the derived
      // editor is asked again. When all of these fail, the press ends without recording a cell.
      if (!HandlePlace(point, false)) {
        if (BaseBlock* block = w ? w->GetBlockAtPoint(point) : nullptr) {
          mode = 3;
          AddHistory("Copy block");
          ReplaceBrush(new BlockBrush(this, block->GetTypeName()));
          brush->SetPosition(point);
        } else if (BaseDecoration* decoration = edited->GetDecorationAt(point)) {
          mode = 2;
          AddHistory("Copy brush");
          const std::string image = decoration->image;
          ReplaceBrush(new DecalBrush(this, image));
          brush->SetPosition(point);
        } else if (!HandlePlace(point, true)) {
          return;
        }
        // Runs for any pick made here, including the derived editor's second chance.
        OnBrushPicked();
      }
    } else {
      AddHistory("Place brush");
      brush->Place();
      if (brush) brush->SetPosition(point);
    }
    // Recording the cell stops a paint drag from placing again in the cell just pressed.
    SetLastCell(x, y);
    return;
  }
  if (button == 1) {
    // Hiding takes a decal preview out of the well, so the erase cannot hit the preview itself.
    if (brush) brush->Hide();
    const bool taken = EraseAt(point, true);
    if (taken) SetLastCell(x, y);
    if (brush) brush->Show();
  }
}

void WellEditor::OnMouseDrag(int32_t button, const Vec2& point) {
  mouse = point;
  if (brush) brush->SetPosition(point);
  // Dragging only acts in paint mode, and only once for each new cell entered.
  if (!paintMode) return;
  BaseWell* w = edited->GetWell();
  if (!w) return;
  int32_t x = 0;
  int32_t y = 0;
  w->PositionToCell(point, x, y);
  if (!SetLastCell(x, y)) return;
  if (button == 0) {
    if (!brush) return;
    brush->Place();
    brush->SetPosition(point);
  } else if (button == 1) {
    if (brush) brush->Hide();
    EraseAt(point, false);
    if (brush) brush->Show();
  }
}

void WellEditor::OnMouseUp(int32_t /*button*/, const Vec2& point) {
  mouse = point;
  if (brush) brush->SetPosition(point);
  // Clears the last cell so the next press or drag begins a new stroke.
  lastCellX = lastCellY = -1;
}

void WellEditor::OnMouseWheel(int32_t delta, const Vec2& point) {
  mouse = point;
  if (!brush) return;
  brush->SetPosition(point);
  // The raw wheel delta is the rotation step.
  brush->Rotate(delta);
}

void WellEditor::OnMouseMove(int32_t /*button*/, const Vec2& point) {
  mouse = point;
  if (brush) brush->SetPosition(point);
}

void WellEditor::OnKeyDown(const input::KeyRecord& key) {
  const uint32_t code = key.code;
  if (code < kKeyControl || code > kKeyFullStop) return;
  const bool ctrl = editor::IsCtrlDown();
  switch (code) {
    case kKeyControl:
      if (brush) brush->OnControlKey();
      break;
    case kKeyPageUp:
    case kKeyPageDown:
      if (!ctrl) break;
      AddHistory(code == kKeyPageUp ? "Load Prev level" : "Load Next level");
      // A load may replace the decorations a brush's preview lives among: the preview leaves
      // the well for it and comes back; the brush stays (an editor with no adjacent levels
      // loads nothing here).
      if (brush) brush->Hide();
      LoadAdjacentLevel(code == kKeyPageDown);
      if (brush) brush->Show();
      break;
    case kKeyLeft:
    case kKeyRight:
      if (brush) brush->NudgeX(code == kKeyLeft ? -1 : 1);
      break;
    case kKeyUp:
    case kKeyDown:
      // Up nudges by +1 and Down by -1.
      if (brush) brush->NudgeY(code == kKeyUp ? 1 : -1);
      break;
    case kKeyPaintMode:
      SetPaintMode(!paintMode);
      break;
    case kKeyB:
      AddHistory("Edit background");
      EditBackground();
      break;
    case kKeyD:
      AddHistory("Edit decals");
      EditDecals();
      break;
    case kKeyK:
      AddHistory("Edit blocks");
      EditBlocks();
      break;
    case kKeyX:
      if (ctrl) {
        // Clearing empties the level, not the brush: its preview leaves the well while the
        // well is cleared and comes back.
        AddHistory("Clear all");
        if (brush) brush->Hide();
        ClearAll();
        if (brush) brush->Show();
      } else {
        AddHistory("Clear brush");
        ClearBrush();
      }
      break;
    case kKeyF7:
      AddHistory("Load level");
      // Unlike the page keys, a full load drops the brush instead of hiding it.
      ClearBrush();
      LoadLevel();
      break;
    case kKeyF8:
      AddHistory("Save level");
      SaveLevel(ctrl);
      break;
    case kKeyF9:
      AddHistory("Exit Editor");
      // Nothing after this call touches the editor's members.
      ExitEditor();  // may delete this editor
      break;
    case kKeyComma:
      // The comma key lowers the layer but not below 0; the full stop key raises it with no upper
      // bound.
      brushLayer = std::max(brushLayer - 1, 0);
      if (brush) brush->SetLayer(brushLayer);
      break;
    case kKeyFullStop:
      ++brushLayer;
      if (brush) brush->SetLayer(brushLayer);
      break;
    default:
      break;
  }
}

void WellEditor::SelectDecal(const std::string& imageName, const std::string& typeName) {
  AddHistory("Decal selected");
  ReplaceBrush(new DecalBrush(this, imageName));
  // The new brush appears at the last known mouse position.
  brush->SetPosition(mouse);
  brush->SetLayer(brushLayer);
  // A given type is recorded as the last decal type. An empty type reuses the last one.
  if (!typeName.empty()) {
    AddDecalType(typeName);
  } else {
    brush->type = lastDecalType;
  }
}

void WellEditor::SelectBlock(const std::string& typeName, const std::string& group) {
  AddHistory("Block selected");
  ReplaceBrush(new BlockBrush(this, typeName));
  brush->SetPosition(mouse);
  // A given group is recorded as the last block type. An empty group reuses the last one.
  if (!group.empty()) {
    AddBlockType(group);
  } else {
    brush->type = lastBlockType;
  }
}

void WellEditor::AddDecalType(const std::string& typeName) {
  AddHistory("Add decal to type: [" + typeName + "]");
  lastDecalType = typeName;
  if (brush) brush->type = typeName;
}

void WellEditor::AddBlockType(const std::string& group) {
  AddHistory("Add block to type: [" + group + "]");
  lastBlockType = group;
  if (brush) brush->type = group;
}

void WellEditor::DrawStatus() {
  std::string text = title;
  if (!subtitle.empty()) text += "\n" + subtitle;
  // The joined text goes in as a %s argument, so a % inside a title is printed as it stands.
  FontManager::Instance().DrawTextF(statusPosition, "%s", text.c_str());
}

std::array<std::string, WellEditor::kHistorySize - 1> WellEditor::ShownHistory() const {
  std::array<std::string, kHistorySize - 1> lines;
  // historyIndex marks the oldest slot, which is skipped. For example, after 12 entries the index
  // is 2, so slots 3 to 9, then 0 and 1, are shown: entries 4 to 12.
  for (int32_t i = 1; i < kHistorySize; ++i) {
    const std::string& entry = history[static_cast<size_t>((historyIndex + i) % kHistorySize)];
    lines[static_cast<size_t>(i - 1)] = entry.empty() ? "." : entry;
  }
  return lines;
}

void WellEditor::DrawHistory() {
  const float line = LineHeight();
  Vec2 at = historyPosition;
  FontManager& fonts = FontManager::Instance();
  for (const std::string& entry : ShownHistory()) {
    fonts.DrawTextF(at, "%s", entry.c_str());
    at.y += line;
  }
  // A prompt line after the history shows the brush layer and whether dragging paints.
  fonts.DrawTextF(at, "> \n[ Brush Layer: %d ] [ Brush Mode: %s ]", brushLayer,
                  paintMode ? "paint" : "single");
}

void WellEditor::DrawFileName() {
  const float line = LineHeight();
  std::string file = edited->GetFileName();
  if (file.empty()) file = "none";
  // Drawn two lines up from the bottom and one line in; "none" stands for an empty file name.
  FontManager::Instance().DrawTextF(Vec2(line, 1.0f - 2.0f * line), "CURRENT FILE: %s",
                                    file.c_str());
}

void WellEditor::DrawGuides() {
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  // One vertical and one horizontal guide cross at the centre. The horizontal guide is half of
  // ScreenMetrics.invHeight thick.
  draw.AddBox2D(Vec2(0.5f, 0.0f), Vec2(0.5f + 0.000625f, 1.0f), kGuideColour, true);
  draw.AddBox2D(Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f + 0.5f * ScreenMetrics.invHeight), kGuideColour,
                true);
}

}  // namespace well
