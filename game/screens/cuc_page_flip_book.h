// The game's one page-turn book: the page-flip panels capture the screen of one game as the
// front page and of the next as the back page and let the page turn between them. The holder
// refuses steps out of order, so a panel that opens or closes out of sequence only releases
// the book.
#pragma once

#include <cstdint>
#include <memory>

#include "core/math_vector.h"
#include "vfx/page_flip_book.h"

namespace hom {
class HOMMinigameBase;
}

// The room of a minigame as page content, framed by the box of its shown items.
class CucBookGameObj : public vfx::VFXBookObj {
 public:
  explicit CucBookGameObj(hom::HOMMinigameBase* minigame);

  void Render(const Vec2& offset) override;
  Vec2 GetPosition() const override { return corner_; }
  Vec2 GetSize() const override { return size_; }

 private:
  hom::HOMMinigameBase* minigame_;  // not owned
  Vec2 corner_{0.0f, 0.0f};
  Vec2 size_{0.0f, 0.0f};
};

class PageFlipBook {
 public:
  enum State : int32_t { kMade = 0, kFrontCaptured = 1, kBackCaptured = 2, kTurning = 3, kTurned = 4 };

  bool Create(vfx::VFXBookObj& page);
  bool CaptureFront(vfx::VFXBookObj& page);
  bool CaptureBack(vfx::VFXBookObj& page);
  // Starts the turn in state 2 and stops it in state 3; the answer is always false.
  bool StartFlip(float speed, bool reverse);
  // True while the book still turns.
  bool Update(float dt);
  bool Render(const Vec2& offset, float alpha);
  void Release();

  int32_t GetState() const { return state_; }
  vfx::VFXBook* GetBook() const { return book_.get(); }

 private:
  std::unique_ptr<vfx::VFXBook> book_;
  int32_t state_ = kMade;
};

// Built on first use; the book inside is deleted only by ReleasePageFlipBook.
PageFlipBook& GetPageFlipBook();
void ReleasePageFlipBook();
