// Little-endian fields read from and written to byte buffers, never past their ends.
// Every binary file reader (archive, string table, saved game, biped files, images) goes
// through these; the bytes are outside input, so every read is checked against the size.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

namespace byte_detail {
// The value of the n (at most 4) little-endian bytes at p; the caller has checked they exist.
inline uint32_t LoadLE(const uint8_t* p, size_t n) {
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}
inline void StoreLE(uint8_t* p, size_t n, uint32_t v) {
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace byte_detail

// Reads fields in order from (data, size). A read that does not fit sets the failure flag,
// gives zero (an out buffer is zero-filled) and leaves the position where it was. The flag
// stays set: once a read has failed, every later read, skip or seek fails too, so a caller
// may read a whole record and test Failed() once at the end.
class ByteReader {
 public:
  // A null data pointer reads as an empty buffer.
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

  uint8_t U8() {
    const uint8_t* p = nullptr;
    return Take(1, &p) ? p[0] : 0;
  }
  uint16_t U16() {
    const uint8_t* p = nullptr;
    return Take(2, &p) ? static_cast<uint16_t>(byte_detail::LoadLE(p, 2)) : 0;
  }
  uint32_t U32() {
    const uint8_t* p = nullptr;
    return Take(4, &p) ? byte_detail::LoadLE(p, 4) : 0;
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // The four bytes' bits as a float, whatever they hold (NaNs included).
  float F32() { return std::bit_cast<float>(U32()); }

  // Copies the next n bytes to out; false (out zero-filled) when they are not all there.
  bool Bytes(void* out, size_t n) {
    const uint8_t* p = nullptr;
    const bool ok = Take(n, &p);
    if (n > 0) {
      if (ok) {
        std::memcpy(out, p, n);
      } else {
        std::memset(out, 0, n);
      }
    }
    return ok;
  }
  // Steps over n bytes; false when fewer remain.
  bool Skip(size_t n) {
    const uint8_t* p = nullptr;
    return Take(n, &p);
  }
  // Moves to an absolute position; the end itself (position == size) is allowed.
  bool Seek(size_t position) {
    if (failed_ || position > size_) {
      failed_ = true;
      return false;
    }
    pos_ = position;
    return true;
  }

  size_t Position() const { return pos_; }
  size_t Size() const { return size_; }
  size_t Remaining() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  bool Failed() const { return failed_; }

 private:
  // Points *p at the next n bytes and steps over them; false (and the flag set) when they
  // are not all there.
  bool Take(size_t n, const uint8_t** p) {
    if (failed_ || n > size_ - pos_) {
      failed_ = true;
      return false;
    }
    *p = data_ + pos_;
    pos_ += n;
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Single fields at an offset, for formats read out of order. False (and *out zero) when
// the field does not lie wholly inside (data, size).
inline bool ReadU16At(const uint8_t* data, size_t size, size_t offset, uint16_t* out) {
  ByteReader in(data, size);
  in.Seek(offset);
  *out = in.U16();
  return !in.Failed();
}
inline bool ReadU32At(const uint8_t* data, size_t size, size_t offset, uint32_t* out) {
  ByteReader in(data, size);
  in.Seek(offset);
  *out = in.U32();
  return !in.Failed();
}

// Writes fields in order into a buffer of a fixed capacity. A write that does not fit
// writes nothing and sets the failure flag, which stays set (later writes write nothing).
class ByteWriter {
 public:
  ByteWriter(uint8_t* out, size_t capacity) : out_(out), capacity_(out ? capacity : 0) {}

  bool U8(uint8_t v) { return Put(1, v); }
  bool U16(uint16_t v) { return Put(2, v); }
  bool U32(uint32_t v) { return Put(4, v); }
  bool I16(int16_t v) { return Put(2, static_cast<uint16_t>(v)); }
  bool I32(int32_t v) { return Put(4, static_cast<uint32_t>(v)); }
  bool F32(float v) { return Put(4, std::bit_cast<uint32_t>(v)); }
  bool Bytes(const void* data, size_t n) {
    uint8_t* p = nullptr;
    if (!Take(n, &p)) return false;
    if (n > 0) std::memcpy(p, data, n);
    return true;
  }
  bool Zeros(size_t n) {
    uint8_t* p = nullptr;
    if (!Take(n, &p)) return false;
    if (n > 0) std::memset(p, 0, n);
    return true;
  }

  size_t Position() const { return pos_; }
  size_t Remaining() const { return capacity_ - pos_; }
  bool Failed() const { return failed_; }

 private:
  bool Put(size_t n, uint32_t v) {
    uint8_t* p = nullptr;
    if (!Take(n, &p)) return false;
    byte_detail::StoreLE(p, n, v);
    return true;
  }
  // Points *p at where the next n bytes go; false (and the flag set) when they do not fit.
  bool Take(size_t n, uint8_t** p) {
    if (failed_ || n > capacity_ - pos_) {
      failed_ = true;
      return false;
    }
    *p = out_ + pos_;
    pos_ += n;
    return true;
  }

  uint8_t* out_;
  size_t capacity_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace platform
