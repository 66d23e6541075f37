// The layout editor's plugin for the puzzles of the room under the layout: the puzzle editor
// on the room's first puzzle item (one covering the screen is made when the room has none),
// with PgUp and PgDn stepping through the room's puzzle items.
#pragma once

#include <string>

#include "puzzle/puzzle_editor.h"

namespace hom {

class HOMLayout;

class HOMLayoutPuzzlePlugin : public PuzzleEditor {
 public:
  static constexpr const char* kPluginHelp =
      "\t\t\t\t\t\t\t\t\t\t\n(PgUp) : Prev Puzzle                   \n"
      "(PgDn) : Next Puzzle                   \n";
  static constexpr const char* kEditorItemName = "__editor_puzzle_item";
  static constexpr const char* kNewPuzzle = "new_puzzle";

  HOMLayoutPuzzlePlugin(HOMLayout* layout, editor::EditorMain* owner, PuzzleSystem* puzzle);
  ~HOMLayoutPuzzlePlugin() override;

  // The editor's key hook and last drawing hook.
  bool OnKey(const input::KeyRecord& key) override { return OnEditorKey(key); }
  void RenderOverlay(const Vec2& origin, float scale) override { DrawLayerName(origin, scale); }
  // PgUp and PgDn step through the room's puzzles; other keys go to the puzzle editor.
  bool OnEditorKey(const input::KeyRecord& key);
  // "Layer: <name>" at the top of the screen.
  void DrawLayerName(const Vec2& origin, float scale);

  // The name of the room item holding the edited puzzle; "" when none does.
  std::string GetLayerName() const;
  // The puzzle of the next (+1) or previous (-1) puzzle item of the room, wrapping round;
  // null when there is no other.
  PuzzleSystem* FindSiblingPuzzle(int step) const;

  const std::string& LayerName() const { return layerName_; }
  HOMLayout* GetLayout() const { return layout_; }

 private:
  HOMLayout* layout_ = nullptr;
  std::string layerName_;
};

}  // namespace hom
