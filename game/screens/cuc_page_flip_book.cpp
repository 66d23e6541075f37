/*
 * Frames a minigame's room as a page and steps the one page-turn book through its states: made,
 * front captured, back captured, turning and turned. Each step checks the state and answers false
 * when it comes out of order. Release drops the book and returns to made.
 */
#include "game/screens/cuc_page_flip_book.h"

#include <algorithm>

#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace {

// The box starts inverted, so the first shown item sets it; with no shown items it stays inverted
// and the corner and size remain zero. For example, items at (10,20) with size (30,40) and at
// (50,5) with size (10,10) give corner (10,5) and size (50,55).
constexpr float kBoxStart = 9999.0f;

}  // namespace

CucBookGameObj::CucBookGameObj(hom::HOMMinigameBase* minigame) : minigame_(minigame) {
  if (!minigame_ || !minigame_->room) return;
  Vec2 low(kBoxStart, kBoxStart);
  Vec2 high(-kBoxStart, -kBoxStart);
  for (hom::HOMItem* item : minigame_->room->Items.Items()) {
    if (!item || !item->IsShown()) continue;
    const Vec2 at = item->GetPosition(true);
    const Vec2 far = at + item->GetSize();
    low = Vec2(std::min(low.x, at.x), std::min(low.y, at.y));
    high = Vec2(std::max(high.x, far.x), std::max(high.y, far.y));
  }
  if (low.x < high.x && low.y < high.y) {
    corner_ = low;
    size_ = high - low;
  }
}

void CucBookGameObj::Render(const Vec2& offset) {
  if (minigame_ && minigame_->room) minigame_->room->Draw(offset, 1.0f);
}

bool PageFlipBook::Create(vfx::VFXBookObj& page) {
  // Any earlier book is replaced, and the state goes back to made.
  book_ = std::make_unique<vfx::VFXBook>();
  book_->SetupFromObject(page);
  state_ = kMade;
  return true;
}

bool PageFlipBook::CaptureFront(vfx::VFXBookObj& page) {
  // A new front is taken only in made or turned.
  if (state_ == kFrontCaptured || state_ == kBackCaptured || state_ == kTurning) return false;
  if (!book_) return false;
  book_->CaptureFront(page);
  state_ = kFrontCaptured;
  return true;
}

bool PageFlipBook::CaptureBack(vfx::VFXBookObj& page) {
  if (state_ != kFrontCaptured || !book_) return false;
  book_->CaptureBack(page);
  state_ = kBackCaptured;
  return true;
}

bool PageFlipBook::StartFlip(float speed, bool reverse) {
  if (!book_) return false;
  if (state_ == kBackCaptured) {
    // The speed becomes a duration: speed 2 gives 0.5, and any speed of 0 or less gives 1. If the
    // book does not report turning, the state stays at back captured.
    book_->StartTurn(speed > 0.0f ? 1.0f / speed : 1.0f, reverse);
    if (book_->IsTurning()) state_ = kTurning;
  } else if (state_ == kTurning) {
    // The state stays at turning; the next Update sees the stop and moves the book to turned.
    book_->StopTurn();
  }
  return false;
}

bool PageFlipBook::Update(float dt) {
  if (state_ != kTurning || !book_) return false;
  book_->Tick(dt);
  if (book_->IsTurning()) return true;
  state_ = kTurned;
  return false;
}

bool PageFlipBook::Render(const Vec2& offset, float /*alpha*/) {
  // The alpha argument is ignored and the page is drawn at 1.0.
  if (state_ != kTurning || !book_) return false;
  book_->Render(offset, 1.0f);
  return true;
}

void PageFlipBook::Release() {
  book_.reset();
  state_ = kMade;
}

PageFlipBook& GetPageFlipBook() {
  static PageFlipBook* book = new PageFlipBook();  // outlives every static that may release it
  return *book;
}

void ReleasePageFlipBook() {
  GetPageFlipBook().Release();
}
