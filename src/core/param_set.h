// Parameter strings: "Speed[1.5],Count[3],Title['two words'],Pos[(10,20)],Loop"
// turned into named, typed values read with defaults. Numbers are read in the C locale,
// whatever the process locale is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/named_set.h"

namespace num {

class ParamSet {
 public:
  enum Type : int32_t { TYPE_TEXT = 0, TYPE_NUMBER = 1, TYPE_PAIR = 2, TYPE_FLAG = 3 };
  enum Rounding : int32_t { ROUND_TRUNCATE = 0, ROUND_HALF_UP = 1, ROUND_CEIL = 2 };

  struct ParamSetData {
    int32_t type = TYPE_FLAG;
    std::string text;
    float fValue = 0.0f;
    int32_t iValue = 0;
    float x = 0.0f;
    float y = 0.0f;
  };

  explicit ParamSet(const std::string& text = std::string(), int32_t rounding = ROUND_TRUNCATE);
  ParamSet(const ParamSet&) = delete;
  ParamSet& operator=(const ParamSet&) = delete;

  // Adds the parameters of the text (the first of a repeated name wins); clears first when
  // asked.
  void Parse(const std::string& text, bool clear = false);

  std::string GetString(const std::string& name, const std::string& def) const;
  float GetFloat(const std::string& name, float def) const;
  int32_t GetInt(const std::string& name, int32_t def) const;
  bool GetFlag(const std::string& name, bool def) const;
  // The record of the name when it has exactly that type; none otherwise.
  ParamSetData* FindTyped(const std::string& name, int32_t type) const;

  void SetString(const std::string& name, const std::string& text, bool replace);
  void SetFloat(const std::string& name, float value, bool replace);
  void SetInt(const std::string& name, int32_t value, bool replace);
  void SetPair(const std::string& name, float x, float y, bool replace);
  void SetFlag(const std::string& name);
  // Inserts the record unless the name is present (false then; the record stays the
  // caller's).
  bool AddValue(const std::string& name, std::unique_ptr<ParamSetData>&& record);

  // The integer copy of a float by the rounding mode (clamped to the 32-bit range).
  int32_t ToInt(float value) const;

  int32_t GetRounding() const { return rounding_; }
  const NamedSet<ParamSetData*>& Values() const { return values_; }
  void Clear() { values_.Clear(); }

  // Decimal text to number as atof and atoi read it, but always in the C locale.
  static double ReadFloat(const std::string& text);
  static int32_t ReadInt(const std::string& text);

 private:
  int32_t rounding_;
  NamedSet<ParamSetData*> values_;
};

}  // namespace num
