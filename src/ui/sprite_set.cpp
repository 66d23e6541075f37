/*
 * Keeps a named set of sprite records, each naming an image file and describing how that image
 * splits into animation frames, and loads the images up front or on demand. Records come either
 * from a Lua script's Sprites table, each as an owned object, or from a binary file read as one
 * block of fixed-size records. Both kinds are registered under a name key in the base map and
 * appended to an index order list. A SpriteInstance turns its image size, clip and flip flags into
 * a UV rectangle and divides it into equal frames along x, or along y when vertical, and time maps
 * to a frame index through frames per second. Localized sprites put the UI language in the first
 * folder of their path and can be reset to reload after the language changes.
 */
#include "ui/sprite_set.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/file.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "platform/kernel/byte_reader.h"
#include "script/script_runtime.h"
#include "ui/ui_sprite.h"

namespace ui {

namespace sprite_set_detail {

// The text's last 63 characters at most into a zero-terminated 64-byte field.
void CopyNameField(char (&field)[kSpriteNameSize], const std::string& text) {
  // Keeps the end when the text is too long: a 70-character text keeps its last 63 characters from
  // offset 7, and the zeroed 64th byte ends the string.
  const size_t keep = std::min(text.size(), kSpriteNameSize - 1);
  std::memset(field, 0, kSpriteNameSize);
  std::memcpy(field, text.data() + (text.size() - keep), keep);
}

std::string Tail63(const std::string& text) {
  // The same last 63 characters, so a map key matches the name field that CopyNameField stores.
  return text.size() < kSpriteNameSize ? text : text.substr(text.size() - (kSpriteNameSize - 1));
}

// A language name must be one plain folder name: it comes from the save, the configuration
// or the system and ends up in a path.
bool IsPlainFolderName(const std::string& language) {
  // Rejects empty and dot names, any '..', separators, drive colons and embedded NUL, so the
  // language stays one folder.
  if (language.empty() || language == "." || language == "..") return false;
  if (language.find("..") != std::string::npos) return false;
  for (char c : language) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace sprite_set_detail

// --- SpriteInstance -------------------------------------------------------------------------

std::string SpriteInstance::GetImagePath() const {
  std::string path(imageFile, strnlen(imageFile, kSpriteNameSize));
  if (!IsLocalized()) return path;
  const std::string& language = GetUILanguage();
  // An empty path tells LoadImage that the language was refused.
  if (!sprite_set_detail::IsPlainFolderName(language)) return std::string();
  // The first folder becomes the language: with language de, ui/a.png turns into de/a.png, and
  // a.png also into de/a.png; the whole path is then lowercased.
  const size_t slash = path.find('/');
  if (slash == std::string::npos) {
    path = language + "/" + path;
  } else {
    path = language + "/" + path.substr(slash + 1);
  }
  return sprite_set_detail::LowerCase(path);
}

void SpriteInstance::LoadImage() {
  // Each load is tried once: a loaded or failed sprite is left alone until ResetLocalized clears
  // both.
  if (image || HasFailed()) return;
  const std::string path = GetImagePath();
  if (path.empty()) {
    VLOG(MSG_ERROR, "Refused language name \"" << GetUILanguage() << "\" for sprite " << name);
    flags |= kSpriteFailed;
    return;
  }
  Graphics* graphics = Graphics::Instance();
  std::unique_ptr<Image> loaded = graphics ? graphics->LoadTexture(path) : nullptr;
  // An image without pixels behind it is as good as none.
  if (loaded && (!loaded->GetSurface() || loaded->GetWidth() <= 0 || loaded->GetHeight() <= 0)) {
    loaded.reset();
  }
  if (!loaded) {
    flags |= kSpriteFailed;
    return;
  }
  const float w = static_cast<float>(loaded->GetWidth());
  const float h = static_cast<float>(loaded->GetHeight());
  uvMin = Vec2(0.0f, 0.0f);
  // Clip pixels come off the right and the bottom: width 256 with clipX 64 gives uvMax.x 0.75.
  uvMax = Vec2((w - static_cast<float>(clipX)) / w, (h - static_cast<float>(clipY)) / h);
  // Flipping swaps the bounds, so the spans below go negative and the frames run backwards along
  // that axis.
  if (flags & kSpriteFlipU) std::swap(uvMin.x, uvMax.x);
  if (flags & kSpriteFlipV) std::swap(uvMin.y, uvMax.y);
  image = std::move(loaded);
}

// Returns true while the cycle runs. When looping, 4 frames at 8 fps make a 0.5 s cycle: once time
// reaches it, time restarts at 0, cycles grows and false comes back once. When not looping, time
// stops at the cycle, false comes back once on reaching it (true for a single frame), and true
// after that.
bool SpriteInstance::Advance(int32_t& cycles, float& time, float dt, bool looping) const {
  if (framesPerSecond <= 0) {
    // A still picture: the cycle never ends.
    time += dt;
    return true;
  }
  const float cycle = static_cast<float>(Frames()) / static_cast<float>(framesPerSecond);
  if (looping) {
    time += dt;
    if (time < cycle) return true;
    time = 0.0f;
    ++cycles;
    return false;
  }
  if (time >= cycle) return true;
  time += dt;
  if (time < cycle) return true;
  time = cycle;
  ++cycles;
  return Frames() == 1;
}

void SpriteInstance::GetFrameSize(Vec2& out) const {
  if (!image) return;
  const float w = static_cast<float>(image->GetWidth()) * ScreenMetrics.invWidth;
  const float h = static_cast<float>(image->GetHeight()) * ScreenMetrics.invHeight;
  const float n = static_cast<float>(Frames());
  out.x = std::fabs((uvMax.x - uvMin.x) * w);
  out.y = std::fabs((uvMax.y - uvMin.y) * h);
  if (IsVertical()) {
    out.y /= n;
  } else {
    out.x /= n;
  }
}

int32_t SpriteInstance::FrameIndexAt(float time) const {
  // Index from time: 10 fps at 0.35 s gives 3. NaN fails f == f and yields 0, and huge values are
  // clamped to the int32 range before the cast.
  const double f = std::trunc(static_cast<double>(framesPerSecond) * static_cast<double>(time));
  if (!(f == f)) return 0;
  return static_cast<int32_t>(std::clamp(f, -2147483648.0, 2147483647.0));
}

void SpriteInstance::GetFrameUV(float time, Vec2& outUV1, Vec2& outUV2) const {
  GetFrameUVByIndex(FrameIndexAt(time), outUV1, outUV2);
}

void SpriteInstance::GetFrameUVByIndex(int32_t index, Vec2& outUV1, Vec2& outUV2) const {
  if (!image) return;
  const int32_t count = Frames();
  if (count == 1) {
    outUV1 = uvMin;
    outUV2 = uvMax;
    return;
  }
  // Wraps both ways: index -1 with 4 frames gives -1 % 4 = -1, then 3.
  int32_t f = index % count;
  if (f < 0) f += count;
  // Frame 1 of 4 covers the fractions 0.25 to 0.5 of the span.
  const float a = static_cast<float>(f) / static_cast<float>(count);
  const float b = static_cast<float>(f + 1) / static_cast<float>(count);
  if (IsVertical()) {
    const float span = uvMax.y - uvMin.y;
    outUV1 = Vec2(uvMin.x, uvMin.y + span * a);
    outUV2 = Vec2(uvMax.x, uvMin.y + span * b);
  } else {
    const float span = uvMax.x - uvMin.x;
    outUV1 = Vec2(uvMin.x + span * a, uvMin.y);
    outUV2 = Vec2(uvMin.x + span * b, uvMax.y);
  }
}

// --- SpriteSet ------------------------------------------------------------------------------

SpriteSet::SpriteSet() : Base(true) {}

SpriteSet::~SpriteSet() { Clear(); }

SpriteSet& SpriteSet::Instance() {
  static SpriteSet set;
  return set;
}

void SpriteSet::Clear() {
  // Drops the map entries, the order and the owned records together; records loaded from a binary
  // file go with their block, so pointers taken before a Clear do not outlive it.
  Base::Clear();
  order_.clear();
  owned_.clear();
  binaryBlock_.reset();
  loadedFiles_.clear();
}

SpriteInstance* SpriteSet::Find(const std::string& spriteName) {
  SpriteInstance* entry = Base::Find(spriteName);
  // With lazy loading the first Find loads the image; after a failed load the entry is still
  // returned, without an image.
  if (entry && lazyLoading_ && !entry->IsLoaded()) entry->LoadImage();
  return entry;
}

SpriteInstance* SpriteSet::GetByIndex(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= order_.size()) return nullptr;
  return order_[static_cast<size_t>(index)];
}

void SpriteSet::ResetLocalized(SpriteInstance* entry) {
  if (!entry || !entry->IsLocalized()) return;
  // Dropping the image and the failed flag lets the next load take the current language's file.
  entry->image.reset();
  entry->flags &= ~kSpriteFailed;
}

void SpriteSet::ResetAllLocalized() {
  for (SpriteInstance* entry : order_) ResetLocalized(entry);
}

SpriteInstance* SpriteSet::CreateInstance(const std::string& spriteName,
                                          const std::string& imageFile, int32_t count,
                                          int32_t fps, bool flipU, bool flipV, int32_t clipX,
                                          int32_t clipY, bool force, int32_t fileIndex,
                                          bool isLocalized) {
  const std::string key = sprite_set_detail::Tail63(spriteName);
  // A duplicate gives null, the same result as a failed eager load.
  if (Base::Find(key)) return nullptr;
  auto entry = std::make_unique<SpriteInstance>();
  sprite_set_detail::CopyNameField(entry->name, spriteName);
  sprite_set_detail::CopyNameField(entry->imageFile, imageFile);
  // Magnitudes of the most negative 32-bit value do not fit: keep the largest.
  auto magnitude = [](int32_t v) { return v == INT32_MIN ? INT32_MAX : std::abs(v); };
  entry->frameCount = magnitude(count);
  entry->framesPerSecond = magnitude(fps);
  if (force) entry->flags |= kSpriteForced;
  if (flipU) entry->flags |= kSpriteFlipU;
  if (flipV) entry->flags |= kSpriteFlipV;
  // A negative count marks frames stacked vertically; the stored count is its magnitude.
  if (count < 0) entry->flags |= kSpriteVertical;
  if (isLocalized) entry->flags |= kSpriteLocalized;
  entry->clipX = clipX;
  entry->clipY = clipY;
  entry->fileIndex = fileIndex;
  // Loaded now unless lazy and not forced; if this load fails, the entry is freed with its
  // unique_ptr and nothing is registered.
  if (!lazyLoading_ || force) {
    entry->LoadImage();
    if (!entry->IsLoaded()) return nullptr;
  }
  SpriteInstance* raw = entry.get();
  // The key is the name's last 63 characters, the same as the stored name field.
  Base::Add(key, raw);
  order_.push_back(raw);
  owned_.push_back(std::move(entry));
  return raw;
}

void SpriteSet::Load(const std::string& fileName, bool remember) {
  // The state is destroyed on both the failure and the success path.
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, fileName)) {
    VLOG(MSG_ERROR, "Unable to load Sprite set " << fileName << "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return;
  }
  ReadState(state, fileName, remember);
  LuaPlus::LuaState::Destroy(state);
}

void SpriteSet::ReadState(LuaPlus::LuaState* state, const std::string& fileName, bool remember) {
  if (remember) loadedFiles_.push_back(fileName);
  // A remembered file gets its own position; otherwise the index is that of the last remembered
  // file, or -1 when there is none.
  const int32_t fileIndex = static_cast<int32_t>(loadedFiles_.size()) - 1;

  std::vector<std::string> missing;
  {
    LuaPlus::LuaObject sprites = script::GetGlobal(state, "Sprites");
    if (sprites.IsTable()) {
      // A negative length counts as an empty table.
      const int count = std::max(0, sprites.GetLength());
      for (int i = 1; i <= count; ++i) {
        LuaPlus::LuaObject e = sprites.RawGetByIndex(i);
        if (!e.IsTable()) continue;
        const std::string spriteName = script::ReadString(e, "Name", "");
        const std::string imageFile = script::ReadString(e, "ImageFile", "");
        // Named duplicates are logged and skipped; an empty name passes here and is dropped by the
        // check below.
        if (SpriteInstance* existing = Base::Find(sprite_set_detail::Tail63(spriteName));
            existing && !spriteName.empty()) {
          VLOG(MSG_ERROR, "Duplicate sprite found " << spriteName << "(" << imageFile
                                                    << "). Already exists as ("
                                                    << existing->imageFile);
          continue;
        }
        const int32_t frames = script::ReadInt(e, "SpriteC", 0);
        // Without FrameTime the sprite plays at 10 frames per second, the value stored as
        // framesPerSecond.
        const int32_t fps = script::ReadInt(e, "FrameTime", 10);
        const bool flipU = script::ReadBool(e, "FlipU", false);
        const bool flipV = script::ReadBool(e, "FlipV", false);
        const bool force = script::ReadBool(e, "Force", false);
        const int32_t clipX = script::ReadInt(e, "ClipX", 0);
        const int32_t clipY = script::ReadInt(e, "ClipY", 0);
        const bool isLocalized = script::ReadBool(e, "Localized", false);
        if (frames == 0 || spriteName.empty() || imageFile.empty()) continue;
        SpriteInstance* entry = CreateInstance(spriteName, imageFile, frames, fps, flipU, flipV,
                                               clipX, clipY, force, fileIndex, isLocalized);
        if (!entry) {
          // Collected here and logged after the table walk.
          missing.push_back("Missing Sprite " + spriteName + " : " + imageFile);
          continue;
        }
        if (entry->IsLoaded()) {
          // The loading callback runs once for each sprite that has an image now, and a forced
          // sprite's surface is marked to stay loaded.
          CallLoadingCallback();
          if (force && entry->image->GetSurface()) entry->image->GetSurface()->keepLoaded = true;
        }
      }
    }
  }
  for (const std::string& line : missing) VLOG(MSG_ERROR, line);
}

bool SpriteSet::LoadBinary(const std::string& fileName) {
  // Clear comes first, so a failed load leaves the set empty.
  Clear();
  util::FileIO file;
  util::MemoryFile memory;
  if (!file.Open(fileName, util::FILE_READ | util::FILE_BINARY) || !memory.CacheFrom(file)) {
    VLOG(MSG_ERROR, "Unable to load sprite file " << fileName);
    return false;
  }
  file.Close();
  return LoadBinaryData(memory.GetBuffer(), memory.GetCapacity(), fileName);
}

bool SpriteSet::LoadBinaryData(const uint8_t* data, size_t size, const std::string& fileName) {
  Clear();
  platform::ByteReader in(data, size);
  const uint32_t magic = in.U32();
  const uint32_t version = in.U32();
  const uint32_t count = in.U32();
  // The reader's failure is checked once, after all three reads.
  if (in.Failed() || magic != kSpriteFileMagic || version != kSpriteFileVersion) {
    VLOG(MSG_ERROR, "Sprite file " << fileName << " has a wrong magic or version");
    return false;
  }
  // Widened to 64 bits so a huge count cannot wrap the product past the check.
  if (static_cast<uint64_t>(count) * kSpriteRecordSize > in.Remaining()) {
    VLOG(MSG_ERROR, "Sprite file " << fileName << " is shorter than its " << count
                                   << " records");
    return false;
  }

  auto block = std::make_unique<SpriteInstance[]>(count);
  for (uint32_t i = 0; i < count; ++i) {
    SpriteInstance& r = block[i];
    in.Bytes(r.name, kSpriteNameSize);
    in.Bytes(r.imageFile, kSpriteNameSize);
    // Terminated by hand, whatever the file holds.
    r.name[kSpriteNameSize - 1] = '\0';
    r.imageFile[kSpriteNameSize - 1] = '\0';
    in.Skip(4);  // the writer's picture slot
    r.uvMin.x = in.F32();
    r.uvMin.y = in.F32();
    r.uvMax.x = in.F32();
    r.uvMax.y = in.F32();
    r.frameCount = in.I32();
    r.framesPerSecond = in.I32();
    r.clipX = in.I32();
    r.clipY = in.I32();
    // The failed flag is not taken from the file, so every record may try to load.
    r.flags = in.U32() & ~kSpriteFailed;
    r.fileIndex = in.I32();
  }
  // One failure check after the loop covers every read in it.
  if (in.Failed()) {
    VLOG(MSG_ERROR, "Sprite file " << fileName << " is cut short");
    return false;
  }

  // The block now owns every record; the map and order_ point into it until the next Clear.
  binaryBlock_ = std::move(block);
  for (uint32_t i = 0; i < count; ++i) {
    SpriteInstance* r = &binaryBlock_[i];
    // A name held already keeps its first record.
    if (!Base::Add(r->name, r)) continue;
    order_.push_back(r);
    // Forced records load now; the rest load only when something calls LoadImage, such as Find
    // under lazy loading.
    if (r->IsForced()) r->LoadImage();
  }
  return true;
}

// Loads into the shared set and remembers the file.
void LoadSpriteSet(const std::string& fileName) { SpriteSet::Instance().Load(fileName, true); }

}  // namespace ui
