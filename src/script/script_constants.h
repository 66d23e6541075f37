// Named tuning constants of the game, read once from "infos/constants.lua".
#pragma once

#include <string>

#include "core/named_set.h"
#include "script/state_holder.h"

namespace script {

class ScriptConstants : public StateHolder {
 public:
  struct ValueSet {
    std::string name;
    float data = 0.0f;
  };

  // The one object; the first call reads the file and closes its state again.
  static ScriptConstants& Instance();
  // Drops the one object, so the next Instance reads the file again. For tests.
  static void ResetInstance();
  // Get on the one object.
  static float Lookup(const std::string& name, float def);

  // Reads the constants at once and closes the state; only the records remain.
  ScriptConstants();

  void Load() override;
  // The value of the constant of that name (letter case aside), or the default.
  float Get(const std::string& name, float def) const;
  size_t Size() const { return records_.Size(); }

 private:
  num::NamedSet<ValueSet*> records_;
};

}  // namespace script
