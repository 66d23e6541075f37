/*
 * Fills the BipedAnimSet singleton with bone animations and writes them out again. When a pack
 * file exists at kPakPath and loads, it alone supplies the set; otherwise LoadAll reads every
 * binary .bpp from the archives' anim and bganim folders, then every Lua .sbp description, and
 * writePak then has the result saved as a pack. A binary is a 40-byte header followed, per bone,
 * by a 136-byte record and one 16-byte frame for each of the header's frames; a pack is a 12-byte
 * head followed by entries of a 64-byte name, a size and one binary image. Each loader skips a
 * base name the set already holds, so the first source loaded wins.
 */
#include "ui/biped_file.h"

#include <algorithm>
#include <cstring>

#include "core/directory.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/string_util.h"
#include "platform/kernel/byte_reader.h"
#include "script/script_runtime.h"
#include "ui/ui_sprite.h"

namespace bones {

namespace {

constexpr uint32_t kBinaryMagic = 0x62697062;  // "bpib"
constexpr int32_t kBinaryVersion = 8;
constexpr int32_t kBinaryVersion2 = 2;
// The header holds ten 4-byte fields: the magic, two versions, the duration, four extents, the
// frame count and the bone count, 10 × 4 = 40.
constexpr uint32_t kHeaderSize = 40;
// A bone record is a 64-byte name, a 4-byte height, a 64-byte default image and two 2-byte sort
// values, 64 + 4 + 64 + 2 + 2 = 136.
constexpr uint32_t kBoneRecordSize = 136;
// A frame is rotation, x and y (4 bytes each) plus one flags byte, 13 bytes, padded with 3 unused
// bytes.
constexpr uint32_t kFrameSize = 16;
constexpr uint32_t kPakMagic = 0x42494742;  // "BGIB"
constexpr uint32_t kPakVersion = 2;
// A pack entry head is a 64-byte name followed by a 4-byte size.
constexpr uint32_t kPakEntryHead = 68;
constexpr float kSecondsPerFrame = 0.033333335f;

// Counted over all binary loads so that LoadBinary calls the loading callback on every tenth;
// GetBinaryLoadCount and SetBinaryLoadCount read and reset it.
int g_binaryLoads = 0;

// A value times 1000, truncated toward zero, kept inside 32 bits.
int32_t Milli(float v) {
  // The product is taken in double so that large values keep their digits; 1.2345f gives 1234 and
  // -0.0019f gives -1.
  double m = static_cast<double>(v) * 1000.0;
  // NaN is the only value unequal to itself and becomes 0.
  if (!(m == m)) return 0;
  // Out of range the cast would be undefined, so 5e9 is clamped to 2147483647 first.
  m = std::clamp(m, -2147483648.0, 2147483647.0);
  return static_cast<int32_t>(m);
}

// A zero-terminated text field of n bytes; a field without a zero ends at n.
std::string FieldText(const uint8_t* p, size_t n) {
  const void* zero = std::memchr(p, 0, n);
  size_t len = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : n;
  return std::string(reinterpret_cast<const char*>(p), len);
}

// A text field of n bytes: the text's last 63 characters at most, zero-filled.
void PutField(platform::ByteWriter& w, size_t n, const std::string& text) {
  std::string t = CopyTail63(text);
  // Keeping at most n - 1 bytes leaves room for the zero that FieldText looks for, and the n - len
  // zeros then make the writer advance by exactly n.
  const size_t len = std::min(t.size(), n - 1);
  w.Bytes(t.data(), len);
  w.Zeros(n - len);
}

// A 64-byte text field read from the reader.
std::string ReadField(platform::ByteReader& in) {
  uint8_t field[64];
  in.Bytes(field, sizeof(field));
  return FieldText(field, sizeof(field));
}

// The box is shared by all bones of the animation and grows to take in each frame position.
void WidenExtents(BipedAnimation& a, float x, float y) {
  a.extentsMin.x = std::min(a.extentsMin.x, x);
  a.extentsMin.y = std::min(a.extentsMin.y, y);
  a.extentsMax.x = std::max(a.extentsMax.x, x);
  a.extentsMax.y = std::max(a.extentsMax.y, y);
}

// Fills one bone from an AnimationData entry and widens the animation's extents, duration and
// frame count so that they cover this bone too.
void ReadBoneDescription(const LuaPlus::LuaObject& entry, BipedAnimation& anim,
                         BipedBoneDef& bone) {
  bone.name = CopyTail63(script::ReadString(entry, "Name", ""));
  bone.nameHash = HashName(bone.name, true);
  bone.height = script::ReadFloat(entry, "Height", 0.0f);
  bone.defaultImage = CopyTail63(script::ReadString(entry, "DefaultImg", ""));
  int32_t sortL = script::ReadInt(entry, "DefaultsortL", 0);
  bone.sortLeft = static_cast<int16_t>(sortL);
  // The right sort value defaults to the left one, so a description that gives only DefaultsortL
  // uses it for both.
  bone.sortRight = static_cast<int16_t>(script::ReadInt(entry, "DefaultsortR", sortL));

  LuaPlus::LuaObject frames = script::GetField(entry, "Frames");
  if (frames.IsTable()) {
    // A negative length counts as empty; Lua numbers the frames from 1, hence j + 1 below.
    int count = std::max(0, frames.GetLength());
    bone.frames.assign(static_cast<size_t>(count), BipedFrame{});
    for (int j = 0; j < count; ++j) {
      LuaPlus::LuaObject f = frames.RawGetByIndex(j + 1);
      // A slot that is not a table keeps a default BipedFrame, so the frame indices stay aligned
      // with the Lua list.
      if (!f.IsTable()) continue;
      BipedFrame& frame = bone.frames[static_cast<size_t>(j)];
      Vec2 pos = script::ReadVec2(f, "Pos", Vec2(0.0f, 0.0f));
      float rot = script::ReadFloat(f, "Rot", 0.0f);
      // Negative angles are shifted once: -90 becomes 270, while anything below -360 stays
      // negative.
      if (rot < 0.0f) rot += 360.0f;
      frame.rotation = rot;
      frame.x = pos.x;
      frame.y = pos.y;
      frame.flags = script::ReadBool(f, "Visible", true) ? kFrameVisible : 0;
      WidenExtents(anim, pos.x, pos.y);
    }
  }
  int n = bone.FrameCount();
  // The longest bone decides the animation: 30 frames give 30 × 0.033333335 ≈ 1.0 seconds and a
  // frameCount of at least 30.
  anim.duration = std::max(anim.duration, static_cast<float>(n) * kSecondsPerFrame);
  anim.frameCount = std::max(anim.frameCount, n);
  if (n < 1) {
    VLOG(MSG_WARNING,
         "Bone " << bone.name << " in animation " << anim.name << " has no animations!");
  }
}

// Appends the plain files matching the pattern to out, with directories left out.
void ListDiskDescriptions(const std::string& pattern, std::vector<std::string>& out) {
  DirectoryList list;
  list.Scan(pattern);
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const DirectoryList::Entry* e = list.GetEntryRecord(i);
    if (e && !(e->flags & DIR_FLAG_DIRECTORY)) names.push_back(e->name);
  }
  // The platform's order is not fixed here; a sorted list keeps "first found wins" stable.
  std::sort(names.begin(), names.end());
  out.insert(out.end(), names.begin(), names.end());
}

}  // namespace

// When set, a constructor that had to load the individual files writes them into the pack
// afterwards.
bool BipedAnimSet::writePak = false;

int GetBinaryLoadCount() {
  return g_binaryLoads;
}

void SetBinaryLoadCount(int count) {
  g_binaryLoads = count;
}

std::string CopyTail63(const std::string& text) {
  return text.size() <= 63 ? text : text.substr(text.size() - 63);
}

// As a function-local static, the set is built, and its files loaded, on the first call.
BipedAnimSet& BipedAnimSet::Instance() {
  static BipedAnimSet set;
  return set;
}

BipedAnimSet::BipedAnimSet() : BipedAnimSet(true) {}

// With loadFiles false nothing is read and the set starts empty.
BipedAnimSet::BipedAnimSet(bool loadFiles) {
  if (!loadFiles) return;
  // A pack that exists and loads stands in for every individual file; if it is absent or refused,
  // LoadAll reads the files and writePak may then rewrite the pack.
  if (util::FileIO::Exists(kPakPath) && LoadPak(kPakPath)) {
    VLOG(MSG_INIT, "Loaded animations from PAK file");
    return;
  }
  LoadAll();
  if (writePak) SavePak(kPakPath);
}

// Binaries are read before descriptions, so when a .bpp and an .sbp share a base name the binary
// is kept, because each loader skips names already held.
void BipedAnimSet::LoadAll() {
  vfs::FileSystem& fs = vfs::FileSystem::Instance();
  std::vector<std::string> names;
  fs.ListArchiveFiles("anim", "bpp", names);
  fs.ListArchiveFiles("bganim", "bpp", names);
  for (const std::string& name : names) {
    vfs::FileData data;
    if (!fs.Open(name, data)) {
      // One missing file does not cost the others.
      VLOG(MSG_ERROR, "+Unable to load Animation " << name << "!");
      continue;
    }
    LoadBinary(name, data);
  }

  names.clear();
  fs.ListArchiveFiles("anim", "sbp", names);
  fs.ListArchiveFiles("bganim", "sbp", names);
  // The disk folders are scanned only when the archives hold no descriptions at all.
  if (names.empty()) {
    ListDiskDescriptions("anim/*.sbp", names);
    ListDiskDescriptions("bganim/*.sbp", names);
  }
  for (const std::string& name : names) LoadScript(name);
}

void BipedAnimSet::LoadScript(const std::string& path) {
  std::string baseName = util::GetFileBaseName(path);
  // A name already held, whether from a binary or an earlier description, is kept and this file is
  // not read.
  if (Find(baseName)) return;

  // A state of its own, deliberately past the script state cache: the data is copied out
  // and the state destroyed below.
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load biped data " << path << "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return;
  }

  {
    LuaPlus::LuaObject data = script::GetGlobal(state, "AnimationData");
    if (data.IsTable()) {
      auto anim = std::make_unique<BipedAnimation>();
      anim->name = CopyTail63(baseName);
      anim->path = CopyTail63(path);
      // Each array entry is one bone; an entry that is not a table leaves a default bone in its
      // place.
      int count = std::max(0, data.GetLength());
      anim->bones.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) {
        LuaPlus::LuaObject entry = data.RawGetByIndex(i + 1);
        if (entry.IsTable()) ReadBoneDescription(entry, *anim, anim->bones[static_cast<size_t>(i)]);
      }
      Add(anim->name, std::move(anim));  // a name held already keeps its animation
    }
  }
  // The callback runs once per description that loaded, while the state still exists.
  ui::CallLoadingCallback();
  LuaPlus::LuaState::Destroy(state);
}

// Reads one binary image starting at data.position and moves the position past the bones read,
// leaving the set unchanged on any refusal.
void BipedAnimSet::LoadBinary(const std::string& path, vfs::FileData& data) {
  std::string baseName = util::GetFileBaseName(path);
  if (BipedAnimation* existing = Find(baseName)) {
    VLOG(MSG_ERROR, "+Animation " << path << " already exists as " << existing->name);
    return;
  }

  uint8_t header[kHeaderSize] = {};
  // The header buffer starts zeroed, so a short Read leaves no uninitialised bytes for the reader,
  // and such a file is refused through whole.
  const bool whole = data.Read(header, kHeaderSize);
  platform::ByteReader head(header, kHeaderSize);
  const uint32_t magic = head.U32();
  const int32_t version = head.I32();
  const int32_t version2 = head.I32();
  const int32_t duration = head.I32();
  const int32_t minX = head.I32();
  const int32_t minY = head.I32();
  const int32_t maxX = head.I32();
  const int32_t maxY = head.I32();
  const int32_t frameCount = head.I32();
  const int32_t boneCount = head.I32();
  if (!whole || magic != kBinaryMagic || version != kBinaryVersion || version2 != kBinaryVersion2) {
    VLOG(MSG_ERROR, "+Animation file has invalid magic or version ID");
    return;
  }
  // The counts must fit in the bytes that follow the header.
  const uint64_t remaining = data.position <= data.size ? data.size - data.position : 0;
  // For example, 3 bones of 20 frames need 3 × (136 + 20 × 16) = 1368 bytes; the 64-bit product
  // keeps large counts from wrapping.
  const uint64_t perBone =
      kBoneRecordSize + static_cast<uint64_t>(std::max(frameCount, 0)) * kFrameSize;
  if (frameCount < 0 || boneCount < 0 || static_cast<uint64_t>(boneCount) * perBone > remaining) {
    VLOG(MSG_ERROR, "+Animation file " << path << " is shorter than its bone and frame counts");
    return;
  }

  auto anim = std::make_unique<BipedAnimation>();
  anim->name = CopyTail63(baseName);
  anim->path = CopyTail63(path);
  anim->frameCount = frameCount;
  // Stored values are thousandths, so 1500 becomes 1.5 seconds.
  anim->duration = static_cast<float>(duration) * 0.001f;
  anim->extentsMin =
      Vec2(static_cast<float>(minX) * 0.001f, static_cast<float>(minY) * 0.001f);
  anim->extentsMax =
      Vec2(static_cast<float>(maxX) * 0.001f, static_cast<float>(maxY) * 0.001f);
  anim->bones.resize(static_cast<size_t>(boneCount));
  platform::ByteReader in(data.data + data.position, static_cast<size_t>(remaining));
  for (BipedBoneDef& bone : anim->bones) {
    bone.nameHash = HashName(ReadField(in), true);
    bone.height = static_cast<float>(in.I32()) * 0.001f;
    bone.defaultImage = ReadField(in);
    bone.sortLeft = in.I16();
    bone.sortRight = in.I16();
    bone.frames.resize(static_cast<size_t>(frameCount));
    for (BipedFrame& f : bone.frames) {
      f.rotation = in.F32();
      f.x = in.F32();
      f.y = in.F32();
      f.flags = in.U8();
      in.Skip(kFrameSize - 13);  // unused bytes fill the frame
    }
  }
  // The advance is the same product the size test checked, so it never passes the end of data.
  data.position += static_cast<uint32_t>(static_cast<uint64_t>(boneCount) * perBone);

  // Since the counter spans all calls, the callback falls on every tenth binary overall, whichever
  // source it came from.
  if (++g_binaryLoads % 10 == 0) ui::CallLoadingCallback();
  Add(anim->name, std::move(anim));
}

// The whole pack is cached in memory; each entry points into that buffer, which lives until
// return, while LoadBinary copies what it keeps into vectors and strings.
bool BipedAnimSet::LoadPak(const std::string& path) {
  util::FileIO file;
  util::MemoryFile memory;
  if (!file.Open(path, util::FILE_READ | util::FILE_BINARY) || !memory.CacheFrom(file)) {
    VLOG(MSG_ERROR, "Unable to load Pak file " << path);
    return false;
  }
  file.Close();
  const uint8_t* bytes = memory.GetBuffer();
  const uint32_t size = memory.GetCapacity();
  platform::ByteReader in(bytes, size);
  const uint32_t magic = in.U32();
  const uint32_t version = in.U32();
  const uint32_t count = in.U32();
  // A file shorter than the 12-byte head fails the reader and is refused like a wrong magic.
  if (in.Failed() || magic != kPakMagic) {
    VLOG(MSG_ERROR, "Error in PAK File Magic #");
    return false;
  }
  if (version != kPakVersion) {
    VLOG(MSG_ERROR, "Error in PAK Version #");
    return false;
  }
  const size_t firstEntry = in.Position();

  // Walk the directory first: a pack whose entries do not fit its bytes is refused whole,
  // before any of it joins the set. An entry is a 64-byte name, its size and its bytes; a
  // short name or size fails the reader, and so the skip of the bytes too.
  for (uint32_t i = 0; i < count; ++i) {
    in.Skip(64);
    const uint32_t entrySize = in.U32();
    if (!in.Skip(entrySize)) {
      VLOG(MSG_ERROR, "Error in PAK File " << path << ": entry " << static_cast<int32_t>(i)
                                           << " runs past the end of the file");
      return false;
    }
  }

  // The second pass reruns the same entries, which the walk has shown all lie inside the buffer.
  in.Seek(firstEntry);
  for (uint32_t i = 0; i < count; ++i) {
    std::string name = ReadField(in);
    uint32_t entrySize = in.U32();
    vfs::FileData entry;
    // The entry only borrows the pack's bytes; data is set back to null after the load so that it
    // holds no pointer into memory.
    entry.ownsData = false;
    entry.name = name;
    entry.data = const_cast<uint8_t*>(bytes + in.Position());
    entry.size = entrySize;
    entry.position = 0;
    // A faulty entry is only logged inside LoadBinary; the later entries still load, and the pack
    // still counts as loaded.
    LoadBinary(name, entry);
    entry.data = nullptr;
    // The skip uses the stated size, not what LoadBinary consumed, so the next entry starts in the
    // right place.
    in.Skip(entrySize);
  }
  return true;
}

// An empty set writes no file; otherwise each animation's image is built in memory first, so its
// size can precede it.
void BipedAnimSet::SavePak(const std::string& path) {
  if (Empty()) return;
  util::FileIO file;
  if (!file.Open(path, util::FILE_WRITE | util::FILE_BINARY)) {
    VLOG(MSG_ERROR, "unable to save Pak file " << path);
    return;
  }
  uint8_t header[12];
  platform::ByteWriter w(header, sizeof(header));
  w.U32(kPakMagic);
  w.U32(kPakVersion);
  w.U32(static_cast<uint32_t>(Size()));
  file.Write(header, sizeof(header));
  for (const auto& kv : *this) {
    const BipedAnimation* anim = kv.second.get();
    if (!anim) continue;
    util::MemoryFile memory;
    memory.Open("Memfile", util::FILE_WRITE | util::FILE_BINARY);
    WriteBipedAnimation(*anim, memory);
    uint8_t head[kPakEntryHead];
    platform::ByteWriter hw(head, sizeof(head));
    // A name longer than 63 characters keeps its last 63, as CopyTail63 does on loading.
    PutField(hw, 64, anim->name);
    hw.U32(memory.GetSize());
    file.Write(head, sizeof(head));
    if (memory.GetSize() > 0) file.Write(memory.GetBuffer(), memory.GetSize());
  }
  file.Close();
}

void WriteBipedAnimation(const BipedAnimation& animation, util::AbstractFile& file) {
  uint8_t header[kHeaderSize];
  // A negative frame count is written as 0, which passes the reader's count test.
  const int32_t frameCount = std::max(animation.frameCount, 0);
  platform::ByteWriter w(header, sizeof(header));
  w.U32(kBinaryMagic);
  w.I32(kBinaryVersion);
  w.I32(kBinaryVersion2);
  w.I32(Milli(animation.duration));
  w.I32(Milli(animation.extentsMin.x));
  w.I32(Milli(animation.extentsMin.y));
  w.I32(Milli(animation.extentsMax.x));
  w.I32(Milli(animation.extentsMax.y));
  w.I32(frameCount);
  w.U32(static_cast<uint32_t>(animation.bones.size()));
  file.Write(header, sizeof(header));

  for (const BipedBoneDef& bone : animation.bones) {
    uint8_t record[kBoneRecordSize];
    platform::ByteWriter rw(record, sizeof(record));
    PutField(rw, 64, bone.name);
    rw.I32(Milli(bone.height));
    PutField(rw, 64, bone.defaultImage);
    rw.I16(bone.sortLeft);
    rw.I16(bone.sortRight);
    file.Write(record, sizeof(record));
    // The reader takes the header's frame count for every bone; a shorter bone repeats
    // its frames (a bone without any gets invisible ones).
    const size_t own = bone.frames.size();
    for (int32_t j = 0; j < frameCount; ++j) {
      // A bone of 2 frames in a 5-frame animation writes its frames 0, 1, 0, 1, 0.
      BipedFrame f = own ? bone.frames[static_cast<size_t>(j) % own] : BipedFrame{};
      uint8_t out[kFrameSize];
      platform::ByteWriter fw(out, sizeof(out));
      fw.F32(f.rotation);
      fw.F32(f.x);
      fw.F32(f.y);
      fw.U8(f.flags);
      // The zeros fill bytes 13 to 15, which LoadBinary skips.
      fw.Zeros(fw.Remaining());
      file.Write(out, sizeof(out));
    }
  }
}

}  // namespace bones
