/*
 * Moves a list of nodes, each a tile and the screen point it aims at, one at a time. Start puts
 * every active node at a shared start point, and Tick carries only the current node toward its
 * target at speed × dt. On arrival Tick steps to the next active node and plays the step sound,
 * and Render draws the nodes marked moving. Start sets starting points only for the nodes present
 * when it is called.
 */
#include "puzzle/table_move_animation.h"

#include <cmath>

#include "audio/audio.h"
#include "puzzle/table_tile.h"

TableMoveAnimation::~TableMoveAnimation() {
  if (!restartSound && soundHandle != 0) {
    audio::Audio& sound = audio::Audio::Instance();
    if (sound.IsPlaying(soundHandle)) sound.StopChannel(soundHandle);
  }
}

TableMoveAnimation::Node TableMoveAnimation::MakeNode(TableTile* tile, bool active) const {
  Node node;
  // The target is fixed when the node is made; a null tile, or one on no board, aims at the
  // origin.
  node.target = tile ? tile->GetScreenPosition() : Vec2(0.0f, 0.0f);
  node.tile = tile;
  node.active = active;
  node.moving = nodesMoving;
  return node;
}

void TableMoveAnimation::AddFront(TableTile* tile, bool active) {
  nodes_.insert(nodes_.begin(), MakeNode(tile, active));
}

void TableMoveAnimation::AddBack(TableTile* tile, bool active) {
  nodes_.push_back(MakeNode(tile, active));
}

void TableMoveAnimation::Start(float x, float y, float moveSpeed) {
  speed = moveSpeed;
  finished = false;
  for (Node& node : nodes_) node.current = node.active ? Vec2(x, y) : node.target;
  current_ = 0;
  if (!nodes_.empty() && !nodes_[0].active) Next();
}

void TableMoveAnimation::Tick(float dt) {
  if (finished) return;
  stepped = false;
  if (current_ < 0 || current_ >= static_cast<int32_t>(nodes_.size())) {
    finished = true;
    return;
  }
  Node& node = nodes_[current_];
  if (node.active) {
    node.moving = true;
    const float step = dt * speed;
    const Vec2 d = node.target - node.current;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // Example: speed 0.5 and dt 0.02 give a step of 0.01; at distance 0.004 the node snaps to its
    // target, at 0.3 it moves 0.01 closer and the tick ends.
    if (distance < step) {
      node.current = node.target;
    } else {
      // With a zero step at the target both values are 0, and the guard keeps from dividing by
      // zero.
      if (distance > 0.0f) node.current = node.current + d * (step / distance);
      return;
    }
  }
  if (current_ + 1 < static_cast<int32_t>(nodes_.size())) {
    if (!Next()) finished = true;
    stepped = true;
    PlayStepSound();
  } else {
    finished = true;
    PlayStepSound();
  }
}

void TableMoveAnimation::Render() {
  const int32_t count = static_cast<int32_t>(nodes_.size());
  for (int32_t i = 0; i < count; ++i) {
    const Node& node = nodes_[i];
    // The current node is drawn after the loop so it lies over the rest.
    if (i != current_ && node.moving && node.tile) node.tile->RenderAt(node.current);
  }
  if (current_ >= 0 && current_ < count) {
    const Node& node = nodes_[current_];
    if (node.moving && node.tile) node.tile->RenderAt(node.current);
  }
}

bool TableMoveAnimation::Next() {
  const int32_t count = static_cast<int32_t>(nodes_.size());
  for (int32_t i = current_ + 1; i < count; ++i) {
    if (nodes_[i].active) {
      current_ = i;
      return true;
    }
  }
  return false;
}

void TableMoveAnimation::PlayStepSound() {
  if (stepSound.empty()) return;
  audio::Audio& sound = audio::Audio::Instance();
  if (soundHandle != 0 && sound.IsPlaying(soundHandle)) {
    if (!restartSound) return;
    sound.StopChannel(soundHandle);
  }
  soundHandle = sound.PlaySample(stepSound, 1.0f);
}
