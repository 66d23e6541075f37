/*
 * Drives each smoke puff through a run of pictures. A hold timer decides when NextPicture moves
 * the shown picture into the previous slot and loads a random new one. Render draws both slots at
 * one spot with complementary alpha so that they cross-fade. Update moves the puff by its drift,
 * turns both pictures and advances the hold timer. The generator spawns puffs on its own timer and
 * must set their picture counts before SetImageName loads the first picture. It drops each puff
 * once NextPicture has marked it finished.
 */
#include "vfx/smoke.h"

#include <algorithm>
#include <cstdio>

#include "core/random_gen.h"

namespace vfx {

namespace {

// Scales a 0..1 value to a byte, truncating, so 0.5 gives 127. The negated test sends NaN as well
// as zero and negatives to 0.
uint32_t SmokeChannel(float value) {
  const float v = value * 255.0f;
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint32_t>(v);
}

// Packs alpha, red, green and blue from the high byte to the low one. The fade factor multiplies
// the colour's own alpha, so a fade of 0.5 with w of 1 puts 127 in the top byte.
uint32_t SmokeColour(const math::Vec4& rgba, float alpha) {
  return SmokeChannel(alpha * rgba.w) << 24 | SmokeChannel(rgba.x) << 16 |
         SmokeChannel(rgba.y) << 8 | SmokeChannel(rgba.z);
}

}  // namespace

Smoke::Smoke() {
  // Sideways drift in position units per second, since Update adds velocity times dt.
  velocity.x = RandomGen::Instance().RangeFloat(-0.05f, 0.05f);
}

void Smoke::ResetDrift() {
  velocity.x = RandomGen::Instance().RangeFloat(-0.05f, 0.05f);
}

void Smoke::SetImageName(const std::string& name) {
  imageName = name;
  NextPicture();
}

void Smoke::SetSpin(float maximum) {
  if (maximum <= 0.0f) {
    spinEnabled = false;
    return;
  }
  spinEnabled = true;
  maxSpin = maximum;
  currentSpin = RandomGen::Instance().RangeFloat(-maximum, maximum);
  previousSpin = RandomGen::Instance().RangeFloat(-maximum, maximum);
}

void Smoke::NextPicture() {
  // framesLeft reaches 0 only after the call below has released the current picture, so the puff
  // ends once that final fade-out has run.
  if (framesLeft == 0) {
    finished = true;
    return;
  }
  RandomGen& rng = RandomGen::Instance();
  // Endless puffs (-1) never count down. A count of 5 shows four pictures, and the call that takes
  // it from 1 to 0 shows none, leaving only the previous picture to fade out.
  const bool last = framesLeft > 0 && --framesLeft == 0;
  if (current.HasImage()) {
    // The outgoing picture moves to the previous slot, which Render fades out while the new one
    // fades in.
    previous.SetImage(current.name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  } else {
    previous.Release();
  }
  previousAngle = currentAngle;
  previousSpin = currentSpin;
  if (!last) {
    currentAngle = rng.RangeFloat(0.0f, 360.0f);
    currentSpin = rng.RangeFloat(-maxSpin, maxSpin);
    // Without pictures to choose from the puff keeps its timing and shows nothing.
    if (frameCount > 0) {
      int32_t k = static_cast<int32_t>(rng.Next() % static_cast<uint32_t>(frameCount)) + 1;
      // Redraws a repeat of the shown picture: with 4 pictures and frame 2, a draw of 2 becomes (3
      // % 4) + 1 = 4.
      if (k == frame) k = ((frame + 1) % frameCount) + 1;
      char file[512];
      std::snprintf(file, sizeof(file), "effects/%s_%i.png", imageName.c_str(), k);
      current.SetImage(file, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
      // Cleared so nothing of the last picture's size is kept if GetSize leaves it untouched.
      naturalSize = Vec2(0.0f, 0.0f);
      current.GetSize(naturalSize, 1.0f);
      frame = k;
      rect.z = naturalSize.x;
      rect.w = naturalSize.y;
    } else {
      current.Release();
    }
  } else {
    current.Release();
  }
  // Each picture holds for a random time between holdMin and holdMax. This also replaces the reset
  // that Update made before calling.
  frameTimer.duration = frameTimer.remaining = rng.RangeFloat(holdMin, holdMax);
}

void Smoke::Update(float dt) {
  if (spinEnabled) {
    previousAngle += dt * previousSpin;
    currentAngle += dt * currentSpin;
  }
  SetPosition(GetPosition() + velocity * dt);
  current.Animate(dt);
  previous.Animate(dt);
  frameTimer.Advance(dt);
  if (frameTimer.remaining < 0.0f) {
    // The reset keeps the timer running even when NextPicture returns early for a finished puff.
    frameTimer.remaining = frameTimer.duration;
    NextPicture();
  }
}

void Smoke::Render(const Vec2& origin, float scale) {
  const float t = frameTimer.GetProgress();
  const Vec2 size = naturalSize * (scale * sizeFactor);
  // Both pictures share one centre, shifted by -0.4 of the scaled height in y from the puff's
  // position.
  const Vec2 centre = (GetPosition() + Vec2(0.0f, -0.4f * size.y) - origin) * scale;
  current.position = centre;
  current.size = size;
  current.rotation = currentAngle;
  // Progress t goes to the incoming picture and 1 - t to the outgoing one, so the two cross-fade
  // over each hold.
  current.color = SmokeColour(colour, t);
  current.RenderRotated();
  previous.position = centre;
  previous.size = size;
  previous.rotation = previousAngle;
  previous.color = SmokeColour(colour, 1.0f - t);
  previous.RenderRotated();
}

// --- Generator -------------------------------------------------------------------------------

void SmokeGenerator::Setup(float interval, int32_t frames, const std::string& name,
                           int32_t pictures) {
  imageName = name;
  spawnTimer.duration = spawnTimer.remaining = interval;
  framesPerPuff = frames;
  pictureCount = pictures;
}

void SmokeGenerator::Update(float dt) {
  spawnTimer.Advance(dt);
  if (spawnTimer.remaining < 0.0f) {
    spawnTimer.remaining = spawnTimer.duration;
    std::unique_ptr<Smoke> puff = CreateSmoke();
    if (puff) {
      // Set before SetImageName, because its first NextPicture reads both counts.
      puff->framesLeft = framesPerPuff;
      puff->frameCount = pictureCount;
      puff->SetImageName(imageName);
      puff->SetPosition(position);
      puffs_.push_back(std::move(puff));
    }
  }
  // Walking backwards lets erase remove a finished puff without skipping the next one.
  for (size_t i = puffs_.size(); i-- > 0;) {
    puffs_[i]->Update(dt);
    if (puffs_[i]->finished) puffs_.erase(puffs_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void SmokeGenerator::Render(const Vec2& origin, float scale) {
  // Newest first, so older puffs are drawn over newer ones.
  for (size_t i = puffs_.size(); i-- > 0;) puffs_[i]->Render(origin, scale);
}

}  // namespace vfx
