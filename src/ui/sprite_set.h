// The one set of named sprites: pictures cut from image files, optionally strips of
// animation frames, flipped, trimmed or localized. Filled from Lua sprite files ("Sprites")
// and from the binary sprite file (magic 0x24505448, version 1, 172-byte records).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "graphics/image.h"

namespace LuaPlus {
class LuaState;
}

namespace ui {

// Flags of a sprite entry.
constexpr uint32_t kSpriteForced = 0x01;
constexpr uint32_t kSpriteFlipU = 0x02;
constexpr uint32_t kSpriteFlipV = 0x04;
constexpr uint32_t kSpriteVertical = 0x08;
constexpr uint32_t kSpriteFailed = 0x10;
constexpr uint32_t kSpriteLocalized = 0x20;

// Binary sprite file layout.
constexpr uint32_t kSpriteFileMagic = 0x24505448;
constexpr uint32_t kSpriteFileVersion = 1;
constexpr size_t kSpriteFileHeaderSize = 12;
constexpr size_t kSpriteRecordSize = 172;
constexpr size_t kSpriteNameSize = 64;

// One sprite. The fields follow the file record; the picture slot of a record is never
// read (a 64-bit build could not hold it anyway), the entry owns what it loads.
struct SpriteInstance {
  char name[kSpriteNameSize] = {};
  char imageFile[kSpriteNameSize] = {};
  std::unique_ptr<Image> image;
  Vec2 uvMin{0.0f, 0.0f};
  Vec2 uvMax{0.0f, 0.0f};
  int32_t frameCount = 0;
  int32_t framesPerSecond = 0;
  int32_t clipX = 0;
  int32_t clipY = 0;
  uint32_t flags = 0;
  int32_t fileIndex = -1;

  bool IsForced() const { return (flags & kSpriteForced) != 0; }
  bool IsLocalized() const { return (flags & kSpriteLocalized) != 0; }
  bool IsVertical() const { return (flags & kSpriteVertical) != 0; }
  bool HasFailed() const { return (flags & kSpriteFailed) != 0; }
  bool IsLoaded() const { return image != nullptr; }
  // The frame count used for maths: never below 1.
  int32_t Frames() const { return frameCount > 0 ? frameCount : 1; }

  // The path LoadImage would load: the image file, or for a localized entry its first
  // folder replaced by the UI language, lower-cased. Empty when the language is refused.
  std::string GetImagePath() const;
  // Loads the picture unless it is loaded or failed before; sets the failure flag on failure.
  void LoadImage();
  // Moves time on by dt over a cycle of frameCount / framesPerSecond seconds; false when a
  // looping cycle ended, or (not looping) when a multi-frame cycle reached its end.
  bool Advance(int32_t& cycles, float& time, float dt, bool looping) const;
  void GetFrameSize(Vec2& out) const;
  void GetFrameUV(float time, Vec2& outUV1, Vec2& outUV2) const;
  void GetFrameUVByIndex(int32_t index, Vec2& outUV1, Vec2& outUV2) const;
  // trunc(framesPerSecond * time), kept inside 32 bits.
  int32_t FrameIndexAt(float time) const;
};

// Entries keyed by the case-folded hash of their name; the set owns them (loaded from Lua
// one by one, from the binary file as one block).
class SpriteSet : protected num::NamedSet<SpriteInstance*, num::Holding::kBorrowed> {
  using Base = num::NamedSet<SpriteInstance*, num::Holding::kBorrowed>;

 public:
  SpriteSet();
  ~SpriteSet() override;

  static SpriteSet& Instance();

  // Reads a Lua sprite file; with remember set its name is added to the loaded files.
  void Load(const std::string& fileName, bool remember);
  // Reads the records of a sprite file already run in the state (its global table Sprites).
  void ReadState(LuaPlus::LuaState* state, const std::string& fileName, bool remember);
  // Replaces the set with the records of a binary sprite file; false when it cannot be
  // read or does not hold a whole, well-formed set (the set is then empty).
  bool LoadBinary(const std::string& fileName);
  // The same from bytes in memory; fileName only names the file in log lines.
  bool LoadBinaryData(const uint8_t* data, size_t size, const std::string& fileName);

  // The entry of the name; with lazy loading its picture is loaded now.
  SpriteInstance* Find(const std::string& spriteName);
  // Without loading anything.
  SpriteInstance* Peek(const std::string& spriteName) const { return Base::Find(spriteName); }
  // The i-th entry in load order; null outside 0..count-1.
  SpriteInstance* GetByIndex(int32_t index) const;
  int32_t GetCount() const { return static_cast<int32_t>(order_.size()); }
  // A localized entry forgets its picture and its failure, so the next use loads the
  // current language's picture.
  void ResetLocalized(SpriteInstance* entry);
  void ResetAllLocalized();

  // Null when the name is held already or the picture (when loaded now) does not load.
  SpriteInstance* CreateInstance(const std::string& spriteName, const std::string& imageFile,
                                 int32_t count, int32_t fps, bool flipU, bool flipV,
                                 int32_t clipX, int32_t clipY, bool force, int32_t fileIndex,
                                 bool isLocalized);

  // Deletes every entry and the binary block, forgets the loaded files.
  void Clear();

  const std::vector<std::string>& GetLoadedFiles() const { return loadedFiles_; }
  bool IsLazyLoading() const { return lazyLoading_; }
  void SetLazyLoading(bool on) { lazyLoading_ = on; }

  using Base::Contains;
  using Base::Size;

 private:
  std::vector<std::string> loadedFiles_;
  bool lazyLoading_ = false;
  std::unique_ptr<SpriteInstance[]> binaryBlock_;
  std::vector<std::unique_ptr<SpriteInstance>> owned_;
  std::vector<SpriteInstance*> order_;
};

// Load(fileName, true) on the shared set.
void LoadSpriteSet(const std::string& fileName);

}  // namespace ui
