// The tangram lattice: element bases (shapes), seed placements with displacement vectors,
// and the closure of every allowed place they generate inside the bounds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "editor/editor_main.h"
#include "hom/puzzles/hom_tanagram_element_base.h"

namespace hom {

struct TanagramGridElement {
  TanagramElementBase* base = nullptr;
  Vec2 Pos{0.0f, 0.0f};
  int32_t Rotation = 0;
  std::vector<Vec2> Displacements;
};

struct TanagramPosition {
  virtual ~TanagramPosition() = default;
  TanagramElementBase* base = nullptr;
  Vec2 position{0.0f, 0.0f};
  Vec2 offset{0.0f, 0.0f};
  int32_t rotation = 0;
  bool marked = false;
};

struct TanagramSearchNode {
  TanagramPosition* position = nullptr;
  TanagramGridElement* element = nullptr;
  bool selected = false;
};

class TanagramGrid : public editor::GameBase {
 public:
  static constexpr int32_t kMaxRotationCount = 12;
  static constexpr size_t kMaxNodes = 10000;

  TanagramGrid() = default;
  ~TanagramGrid() override;

  bool Save(const std::string& fileName) override;
  bool Load(const std::string& fileName) override;
  // Steps 2..5 of Load over a state that holds the file's globals; the label names the file
  // in log lines. True when at least one element base was read.
  bool ReadFromState(LuaPlus::LuaState* state, const std::string& label);
  bool Clear();
  bool Reset() override { return Clear(); }
  void DetachEditor() { gridEditor = nullptr; }
  // A grid editor shown as the parent's dialog; the caller hands it to the parent, which
  // deletes an older one.
  std::unique_ptr<editor::ChildEditor> OpenEditor(editor::EditorMain* parent);

  void BuildPositions();
  bool PositionMatches(const TanagramPosition& a, const TanagramPosition& b, int32_t rotationOffset,
                       float tolerance) const;
  void Update();

  TanagramGridElement* AddElement(const std::string& imageName, int32_t rotation);
  void RemoveElement(TanagramGridElement* element);
  void RotateElement(TanagramGridElement* element, int32_t delta);
  void SetElementPos(TanagramGridElement* element, const Vec2& position);
  int32_t SetDisplacement(TanagramGridElement* element, const Vec2& vector, int32_t index);
  Vec2 GetDisplacement(const TanagramGridElement* element, int32_t index) const;
  void ClearDisplacements(TanagramGridElement* element);
  void SetRotationCount(int32_t n);
  void TogglePositionsAt(const Vec2& point, bool all);
  void CollectMarked(std::vector<TanagramPosition*>& out) const;
  void DrawPositions(const Vec2& offset, float extra);

  TanagramElementBase* GetBase(int32_t i) const {
    return i >= 0 && static_cast<size_t>(i) < bases.size() ? bases[static_cast<size_t>(i)].get()
                                                            : nullptr;
  }

  int32_t RotationCount = 1;
  std::string fileName;
  std::vector<std::unique_ptr<TanagramElementBase>> bases;
  std::vector<std::unique_ptr<TanagramGridElement>> elements;
  std::vector<std::unique_ptr<TanagramPosition>> positions;
  std::vector<std::unique_ptr<TanagramSearchNode>> nodes;
  void* gridEditor = nullptr;  // the open grid editor, not owned
  bool dirty = false;
  Vec2 boundsMin{0.2f, 0.15f};
  Vec2 boundsMax{0.8f, 0.8f};

 private:
  void ClearNodes();
};

// "folder/file" from a written path: the last folder name and the file name, split at "/"
// and "\\".
std::string TanagramDataPath(const std::string& path);

}  // namespace hom
