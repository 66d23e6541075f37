/*
 * Turns parameter text into typed records kept in a NamedSet by name, and reads them back with
 * defaults. Parse splits the text into tokens and separates each into a name and a bracketed
 * value. It classifies the value as quoted text, a parenthesized pair, a float or an int and hands
 * it to the matching Set method; all of these go through AddValue, so the first record of a name
 * stays. Numbers are read through a C locale made once, so a locale with a comma decimal point
 * does not change them. Getters look a name up with FindTyped, so a record of another type reads
 * as the default.
 */
#include "core/param_set.h"

#include <locale.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/string_util.h"

namespace num {

namespace {

// Separators between parameters; kPairs is passed to the tokenizer with them as opening and
// closing pairs.
const char* const kSeparators = ",:|";
const char* const kPairs = "''[]()";

// A double as a float; beyond the float range it becomes an infinity of its sign.
float ToFloat(double v) {
  // Example: 1e39 is above the float maximum, so it becomes +infinity instead of an out-of-range
  // conversion.
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

locale_t CLocale() {
  // Created once on the first call and kept for the process; newlocale gives null on failure,
  // which ReadFloat checks.
  static locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

double ParamSet::ReadFloat(const std::string& text) {
  // strtod_l in the C locale reads exactly what atof reads there: leading white space, a
  // sign, digits with "." as the decimal point, an exponent; 0 without digits.
  const char* s = text.c_str();
  locale_t c = CLocale();
  if (c) return ::strtod_l(s, nullptr, c);
  // Without a C locale every float reads as 0.
  return 0.0;
}

int32_t ParamSet::ReadInt(const std::string& text) {
  return util::ParseInt(text);
}

ParamSet::ParamSet(const std::string& text, int32_t rounding) : rounding_(rounding) {
  if (!text.empty()) Parse(text, false);
}

int32_t ParamSet::ToInt(float value) const {
  double v = value;
  if (rounding_ == ROUND_HALF_UP) {
    // Rounding examples: half-up gives floor(3.0) = 3 for 2.5 and -2 for -2.5; ceil gives 3 for
    // 2.1; truncate gives -2 for -2.7.
    v = std::floor(v + 0.5);
  } else if (rounding_ == ROUND_CEIL) {
    v = std::ceil(v);
  } else {
    v = std::trunc(v);
  }
  // A NaN survives floor, ceil and trunc, so it is caught after rounding and gives 0.
  if (std::isnan(v)) return 0;
  // Values beyond the 32-bit range clamp, e.g. 3e9 gives INT32_MAX, so the cast below only sees
  // values in range.
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void ParamSet::Parse(const std::string& text, bool clear) {
  // Without clear, names already present keep their records, since every Set call below passes
  // replace = false.
  if (clear) values_.Clear();
  for (const std::string& token : util::Tokenize(text, kSeparators, true, kPairs)) {
    std::string name, value;
    util::SplitEnclosed(token, '[', ']', name, value);
    if (name.empty()) continue;
    // A name without a value, such as "Loop", becomes a flag.
    if (value.empty()) {
      SetFlag(name);
      continue;
    }
    size_t q1 = value.find('\'');
    size_t q2 = value.rfind('\'');
    // Two or more quotes keep the text between the first and the last, e.g. "'two words'" gives
    // "two words"; a single quote falls through to the number cases.
    if (q1 != std::string::npos && q2 != q1) {
      SetString(name, value.substr(q1 + 1, q2 - q1 - 1), false);
      continue;
    }
    size_t p1 = value.find('(');
    size_t p2 = value.rfind(')');
    // "(10,20)" splits at the comma into "10" and "20" and becomes the pair (10, 20); any other
    // count of parts stores nothing for the name.
    if (p1 != std::string::npos && p2 != std::string::npos && p2 > p1) {
      std::vector<std::string> xy =
          util::Tokenize(value.substr(p1 + 1, p2 - p1 - 1), ",", true, "");
      if (xy.size() == 2) {
        SetPair(name, ToFloat(ReadFloat(xy[0])), ToFloat(ReadFloat(xy[1])), false);
      }
      continue;
    }
    // A dot after the first character makes a float ("1.5"); a value with no dot is read as an int
    // ("3").
    size_t dot = value.rfind('.');
    if (dot != std::string::npos && dot > 0) {
      SetFloat(name, ToFloat(ReadFloat(value)), false);
    } else {
      SetInt(name, ReadInt(value), false);
    }
  }
}

ParamSet::ParamSetData* ParamSet::FindTyped(const std::string& name, int32_t type) const {
  ParamSetData* d = values_.Find(name);
  // A name held with another type gives null, so "Count[3]" read through GetString returns the
  // default.
  return (d && d->type == type) ? d : nullptr;
}

std::string ParamSet::GetString(const std::string& name, const std::string& def) const {
  ParamSetData* d = FindTyped(name, TYPE_TEXT);
  return d ? d->text : def;
}

float ParamSet::GetFloat(const std::string& name, float def) const {
  ParamSetData* d = FindTyped(name, TYPE_NUMBER);
  return d ? d->fValue : def;
}

int32_t ParamSet::GetInt(const std::string& name, int32_t def) const {
  ParamSetData* d = FindTyped(name, TYPE_NUMBER);
  // For a float record this is the rounded copy made by ToInt when the value was set, e.g. 1.5
  // truncated gives 1.
  return d ? d->iValue : def;
}

bool ParamSet::GetFlag(const std::string& name, bool def) const {
  // The flag record holds no value; its presence alone makes the result true.
  return FindTyped(name, TYPE_FLAG) ? true : def;
}

bool ParamSet::AddValue(const std::string& name, std::unique_ptr<ParamSetData>&& record) {
  // A refused record is not moved from, so it stays with the caller.
  if (!record || values_.Find(name)) return false;
  return values_.Add(name, std::move(record));
}

void ParamSet::SetString(const std::string& name, const std::string& text, bool replace) {
  // An existing name is overwritten only when replace is set and the types match; a record of
  // another type is left alone.
  if (ParamSetData* d = values_.Find(name)) {
    if (replace && d->type == TYPE_TEXT) d->text = text;
    return;
  }
  auto d = std::make_unique<ParamSetData>();
  d->type = TYPE_TEXT;
  d->text = text;
  AddValue(name, std::move(d));
}

void ParamSet::SetFloat(const std::string& name, float value, bool replace) {
  if (ParamSetData* d = values_.Find(name)) {
    if (replace && d->type == TYPE_NUMBER) {
      d->fValue = value;
      // Keeps the integer copy in step, using the rounding mode of this set.
      d->iValue = ToInt(value);
    }
    return;
  }
  auto d = std::make_unique<ParamSetData>();
  d->type = TYPE_NUMBER;
  d->fValue = value;
  d->iValue = ToInt(value);
  AddValue(name, std::move(d));
}

void ParamSet::SetInt(const std::string& name, int32_t value, bool replace) {
  if (ParamSetData* d = values_.Find(name)) {
    if (replace && d->type == TYPE_NUMBER) {
      d->iValue = value;
      // The float copy loses precision for large ints, e.g. 16777217 is stored as 16777216.
      d->fValue = static_cast<float>(value);
    }
    return;
  }
  auto d = std::make_unique<ParamSetData>();
  d->type = TYPE_NUMBER;
  d->iValue = value;
  d->fValue = static_cast<float>(value);
  AddValue(name, std::move(d));
}

void ParamSet::SetPair(const std::string& name, float x, float y, bool replace) {
  if (ParamSetData* d = values_.Find(name)) {
    if (replace && d->type == TYPE_PAIR) {
      d->x = x;
      d->y = y;
    }
    return;
  }
  auto d = std::make_unique<ParamSetData>();
  d->type = TYPE_PAIR;
  d->x = x;
  d->y = y;
  AddValue(name, std::move(d));
}

void ParamSet::SetFlag(const std::string& name) {
  if (values_.Find(name)) return;
  auto d = std::make_unique<ParamSetData>();
  d->type = TYPE_FLAG;
  AddValue(name, std::move(d));
}

}  // namespace num
