// Carries tiles one after another from a common start to their places on the board, playing
// a step sound as each arrives. While the board has one, it draws in place of the layers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"

class TableTile;

class TableMoveAnimation {
 public:
  struct Node {
    Vec2 target{0.0f, 0.0f};  // the tile's screen position when the node was made
    Vec2 current{0.0f, 0.0f};
    TableTile* tile = nullptr;  // not owned
    bool active = false;
    bool moving = false;
  };

  TableMoveAnimation() = default;
  // Stops a step sound still playing unless sounds restart on each step.
  virtual ~TableMoveAnimation();
  TableMoveAnimation(const TableMoveAnimation&) = delete;
  TableMoveAnimation& operator=(const TableMoveAnimation&) = delete;

  virtual void AddFront(TableTile* tile, bool active);
  virtual void AddBack(TableTile* tile, bool active);
  // Active nodes start at (x, y), the others at their targets.
  virtual void Start(float x, float y, float moveSpeed);
  virtual void Tick(float dt);
  virtual void Render();
  // To the next active node; false at the end.
  virtual bool Next();
  virtual void PlayStepSound();

  bool IsFinished() const { return finished; }
  const std::vector<Node>& GetNodes() const { return nodes_; }
  int32_t GetCurrent() const { return current_; }

  std::string stepSound;
  uint32_t soundHandle = 0;
  bool restartSound = false;
  bool nodesMoving = false;  // the moving flag new nodes get
  bool finished = false;
  bool stepped = false;  // a node arrived in the last tick
  float speed = 0.0f;    // screen fractions per second

 private:
  Node MakeNode(TableTile* tile, bool active) const;

  std::vector<Node> nodes_;
  int32_t current_ = 0;
};
