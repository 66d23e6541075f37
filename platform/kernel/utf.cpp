/*
 * Converts between UTF-8 and UTF-16 by decoding one code point at a time and encoding it in the
 * other form. With dstCap 0, both directions only count units. Otherwise they write, returning 0
 * as soon as the next code point would not fit, so the units already written stay in dst. An
 * srcLen of -1 counts the terminating zero, so the zero is converted too.
 */
#include "platform/kernel/utf.h"

#include <cstdint>

namespace {

// Decodes one code point from UTF-8; returns bytes consumed (at least 1).
int DecodeUtf8(const unsigned char* s, int n, uint32_t* cp) {
  // The lead byte picks the length: 110xxxxx means two bytes, 1110xxxx three and 11110xxx four. A
  // stray continuation byte or 0xF8 and above becomes U+FFFD and consumes one byte.
  unsigned char c = s[0];
  int len;
  uint32_t v;
  if (c < 0x80) {
    *cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2;
    v = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    v = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    v = c & 0x07;
  } else {
    *cp = 0xFFFD;
    return 1;
  }
  // A sequence cut short by the end of input gives U+FFFD for the lead byte only; each byte after
  // it is then decoded on its own.
  if (len > n) {
    *cp = 0xFFFD;
    return 1;
  }
  for (int i = 1; i < len; ++i) {
    // The bad byte is not consumed, so it is decoded afresh as the start of the next character.
    if ((s[i] & 0xC0) != 0x80) {
      *cp = 0xFFFD;
      return i;
    }
    v = (v << 6) | (s[i] & 0x3F);
  }
  // Overlong forms such as C0 80, values above U+10FFFF and surrogate halves become U+FFFD; kMin
  // is indexed by sequence length.
  static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
  *cp = v;
  return len;
}

int Utf8Length(const char* s) {
  int n = 0;
  while (s[n]) ++n;
  return n + 1;  // with the zero byte
}

int Utf16Length(const char16_t* s) {
  int n = 0;
  while (s[n]) ++n;
  return n + 1;
}

}  // namespace

int MultiByteToWideChar(unsigned, unsigned, const char* src, int srcLen, char16_t* dst,
                        int dstCap) {
  if (!src || dstCap < 0) return 0;
  if (srcLen < 0) srcLen = Utf8Length(src);
  const auto* s = reinterpret_cast<const unsigned char*>(src);
  int out = 0;
  int i = 0;
  while (i < srcLen) {
    uint32_t cp;
    i += DecodeUtf8(s + i, srcLen - i, &cp);
    // Code points from U+10000 up take a surrogate pair; U+1F600 becomes 0xD83D 0xDE00.
    int units = cp >= 0x10000 ? 2 : 1;
    if (dstCap > 0) {
      if (!dst || out + units > dstCap) return 0;
      if (units == 2) {
        cp -= 0x10000;
        dst[out] = static_cast<char16_t>(0xD800 + (cp >> 10));
        dst[out + 1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      } else {
        dst[out] = static_cast<char16_t>(cp);
      }
    }
    out += units;
  }
  return out;
}

int WideCharToMultiByte(unsigned, unsigned, const char16_t* src, int srcLen, char* dst,
                        int dstCap, const char*, bool* usedDefault) {
  if (usedDefault) *usedDefault = false;
  if (!src || dstCap < 0) return 0;
  if (srcLen < 0) srcLen = Utf16Length(src);
  int out = 0;
  for (int i = 0; i < srcLen; ++i) {
    uint32_t cp = src[i];
    // A high surrogate followed by a low one joins into one code point. Any other surrogate
    // becomes U+FFFD, written as EF BF BD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < srcLen && src[i + 1] >= 0xDC00 &&
        src[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (src[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    unsigned char buf[4];
    int n;
    if (cp < 0x80) {
      buf[0] = static_cast<unsigned char>(cp);
      n = 1;
    } else if (cp < 0x800) {
      buf[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
      buf[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      n = 2;
    } else if (cp < 0x10000) {
      buf[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
      buf[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      buf[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      n = 3;
    } else {
      buf[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
      buf[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      buf[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      buf[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      n = 4;
    }
    if (dstCap > 0) {
      if (!dst || out + n > dstCap) return 0;
      for (int k = 0; k < n; ++k) dst[out + k] = static_cast<char>(buf[k]);
    }
    out += n;
  }
  return out;
}
