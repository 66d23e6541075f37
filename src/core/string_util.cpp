/*
 * Helpers for converting between UTF-8 and UTF-16, formatting and parsing integers, splitting text
 * into tokens and ranges, and cutting paths into pieces. The conversions run the platform
 * converter twice, once to size the buffer and once to fill it. They then cut the result to at
 * most 1,023 units without splitting a character.
 */
#include "core/string_util.h"

#include <cstdio>
#include <cstring>

#include "platform/kernel/path.h"
#include "platform/kernel/utf.h"

namespace util {

namespace {

const char* const kSeparators = "/\\";
const char* const kWhite = " \t";

bool IsWhite(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::u16string Utf8ToWide(const std::string& text) {
  if (text.empty()) return std::u16string();
  int n = static_cast<int>(text.size());
  // A first pass with a null buffer only returns the number of units needed.
  int need = MultiByteToWideChar(CP_UTF8, 0, text.data(), n, nullptr, 0);
  std::u16string out(static_cast<size_t>(need), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), n, out.data(), need);
  // Stop at an embedded zero, as a zero-terminated buffer would.
  size_t z = out.find(u'\0');
  if (z != std::u16string::npos) out.resize(z);
  if (out.size() > kConvertUnits - 1) {
    size_t cut = kConvertUnits - 1;
    // Example: for 1,500 units the cut is at 1,023, or at 1,022 when unit 1,022 is a high
    // surrogate whose pair would otherwise be split.
    if (out[cut - 1] >= 0xD800 && out[cut - 1] <= 0xDBFF) --cut;  // no half surrogate pair
    out.resize(cut);
  }
  return out;
}

std::string WideToUtf8(const std::u16string& text) {
  if (text.empty()) return std::string();
  std::u16string in = text;
  // Over-long input is cut at 1014 units, short of the 1023 the result may hold; deliberate.
  if (in.size() > kConvertUnits) in.resize(1014);
  size_t z = in.find(u'\0');
  if (z != std::u16string::npos) in.resize(z);
  if (in.empty()) return std::string();
  int n = static_cast<int>(in.size());
  int need = WideCharToMultiByte(CP_UTF8, 0, in.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(need), '\0');
  WideCharToMultiByte(CP_UTF8, 0, in.data(), n, out.data(), need, nullptr, nullptr);
  if (out.size() > kConvertUnits - 1) {
    size_t cut = kConvertUnits - 1;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

std::string IntToGroupedString(int32_t value, char separator, int groupSize) {
  // Widened to 64 bits so that negating the smallest 32-bit value does not overflow.
  int64_t v = value;
  bool negative = v < 0;
  if (negative) v = -v;
  std::string digits = std::to_string(v);
  std::string out;
  if (separator == 0 || groupSize <= 0) {
    out = digits;
  } else {
    size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
      // A separator goes before each digit that has a whole number of groups to its right: 1234567
      // with ',' and 3 gives "1,234,567".
      if (i > 0 && (n - i) % static_cast<size_t>(groupSize) == 0) out += separator;
      out += digits[i];
    }
  }
  return negative ? "-" + out : out;
}

std::string IntToString(int32_t value, bool grouped) {
  if (grouped) return IntToGroupedString(value, ',', 3);
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%d", value);
  return buf;
}

std::string SecondsToClockText(int32_t seconds) {
  char buf[64];
  // The "%.2d" fields pad to two digits, e.g. 3725 seconds gives "1:02:05"; the hour field is not
  // padded.
  std::snprintf(buf, sizeof(buf), "%d:%.2d:%.2d", seconds / 3600, (seconds / 60) % 60,
                seconds % 60);
  return buf;
}

std::vector<std::string> Tokenize(const std::string& text, const std::string& separators,
                                  bool trim, const std::string& pairs) {
  std::vector<std::string> out;
  const size_t npos = std::string::npos;
  // If an opening pair character lies inside the current token and its closing partner lies beyond
  // the token end, the end moves to the first separator after the closing one. With "," and "()",
  // "a(b,c),d" gives "a(b,c)" and "d". Only the first pair whose opener is found is tried.
  auto applyPairs = [&](size_t start, size_t end) -> size_t {
    if (pairs.empty() || end == npos) return end;
    for (size_t p = 0; p + 1 < pairs.size(); p += 2) {
      size_t open = text.find(pairs[p], start);
      if (open != npos && open < end && open + 1 < text.size()) {
        size_t close = text.find(pairs[p + 1], open + 1);
        if (close != npos && close > end) end = text.find_first_of(separators, close);
        break;
      }
    }
    return end;
  };
  size_t start = text.find_first_not_of(separators, 0);
  size_t end = start == npos ? npos : text.find_first_of(separators, start);
  end = applyPairs(start, end);
  while (start != npos || end != npos) {
    if (start == npos) break;
    std::string token = text.substr(start, end == npos ? npos : end - start);
    // Trimming removes only spaces and tabs; tokens that end up empty are dropped.
    if (trim) token = TrimRight(TrimLeft(token));
    if (!token.empty()) out.push_back(token);
    if (end == npos) break;
    start = text.find_first_not_of(separators, end);
    end = start == npos ? npos : text.find_first_of(separators, start);
    end = applyPairs(start, end);
  }
  return out;
}

void SplitEnclosed(const std::string& text, char open, char close, std::string& head,
                   std::string& inner) {
  size_t a = text.find(open);
  size_t b = text.rfind(close);
  // The opening bracket is the first one and the closing bracket the last one. Example:
  // "%BASE%_hi[hover]" gives head "%BASE%_hi" and inner "hover".
  if (a != std::string::npos && a > 0 && b != std::string::npos && b > a) {
    head = text.substr(0, a);
    inner = text.substr(a + 1, b - a - 1);
  } else {
    head = text;
    inner.clear();
  }
}

int32_t ParseInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (IsWhite(text[i]) || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\v' || text[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    v = v * 10 + (text[i] - '0');
    // Capping at 2^31 keeps long digit strings from overflowing and still lets "-2147483648" come
    // out exact after negation.
    if (v > 2147483648LL) v = 2147483648LL;
    ++i;
  }
  if (negative) v = -v;
  // Example: "99999999999" gives 2147483647 and "-99999999999" gives -2147483648.
  if (v > 2147483647LL) v = 2147483647LL;
  return static_cast<int32_t>(v);
}

std::vector<std::pair<int32_t, int32_t>> ParseIntRanges(const std::string& text) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const std::string& token : Tokenize(text, ",;|/ ", true, "")) {
    size_t dash = token.find('-');
    // A dash at the start is a sign, not a range, so "-5" gives (-5,-5).
    if (dash != std::string::npos && dash > 0) {
      // Tokens with two range dashes, such as "1-2-3", are skipped.
      if (token.find('-', dash + 1) != std::string::npos) continue;
      std::string lo = token.substr(0, dash);
      std::string hi = token.substr(dash + 1);
      if (lo.empty() || hi.empty()) continue;
      int32_t a = ParseInt(lo);
      int32_t b = ParseInt(hi);
      // Bounds are put in order, so "5-2" gives (2,5).
      out.emplace_back(a < b ? a : b, a < b ? b : a);
    } else {
      int32_t v = ParseInt(token);
      out.emplace_back(v, v);
    }
  }
  return out;
}

std::string ToLower(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // Only ASCII letters change; other bytes, including UTF-8 sequences, are left as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

std::string ToUpper(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

std::string TrimLeft(const std::string& text) {
  size_t i = text.find_first_not_of(kWhite);
  return i == std::string::npos ? std::string() : text.substr(i);
}

std::string TrimRight(const std::string& text) {
  size_t i = text.find_last_not_of(kWhite);
  return i == std::string::npos ? std::string() : text.substr(0, i + 1);
}

std::string Trim(const std::string& text) { return TrimRight(TrimLeft(text)); }

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string GetFileName(const std::string& path) {
  // Both separators count: "a/b\\c.txt" gives "c.txt".
  size_t s = path.find_last_of(kSeparators);
  return s == std::string::npos ? path : path.substr(s + 1);
}

std::string GetFileFolder(const std::string& path) {
  size_t s = path.find_last_of(kSeparators);
  // Without a separator the result is "./"; otherwise it is the folder without its trailing
  // separator.
  return s == std::string::npos ? std::string("./") : path.substr(0, s);
}

std::string GetFileBaseName(const std::string& path) {
  std::string name = GetFileName(path);
  // Only the last extension goes: "archive.tar.gz" gives "archive.tar".
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetLowerExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos) return std::string();
  // At most three characters after the last dot are kept, lowercased, so "Image.PNG" gives "png".
  return ToLower(path.substr(dot + 1, 3));
}

std::string GetPathNoExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  // Without a dot the result is empty, not the path; the kept part is lowercased.
  if (dot == std::string::npos) return std::string();
  return ToLower(path.substr(0, dot));
}

std::string GetFolderFileName(const std::string& path) {
  std::string folder = GetFileFolder(path);
  // Only a backslash trims the folder to its last component: "c:\\data\\maps/x.lua" gives
  // "maps/x.lua".
  size_t b = folder.rfind('\\');
  if (b != std::string::npos && b > 0) folder = folder.substr(b + 1);
  return folder + "/" + GetFileName(path);
}

std::string GetPathFileName(const std::string& path, bool withExtension) {
  platform::SplitPathParts parts = platform::SplitPath(path);
  return withExtension ? parts.name + parts.ext : parts.name;
}

}  // namespace util
