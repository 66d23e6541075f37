// A small dictionary of typed strings built from one definition such as
// "img,%BASE%_hi[hover],%BASE%_dn[down]": entries without a bracketed type form the default,
// and "%BASE%" in a typed value stands for the default at lookup time. Types fold case.
#pragma once

#include <string>

#include "core/named_set.h"

namespace num {

class StringSet;

namespace string_set_detail {
class StringSetNode;
}

class StringSet : public NamedSet<string_set_detail::StringSetNode*> {
 public:
  using StringSetNode = string_set_detail::StringSetNode;

  StringSet() : NamedSet(true) {}
  explicit StringSet(const std::string& definition);

  // Adds every comma-separated entry; with clear, the old entries and default go first.
  void Parse(const std::string& definition, bool clear);
  // "value[type]" stores the value under the type, anything else is the default. The
  // first default and the first value of each type are kept; later ones are logged.
  void AddEntry(const std::string& entry);

  // The resolved value of the type; for an empty or unknown type the default when
  // useDefault is set, else "". Also stored in out.
  std::string& Get(std::string& out, const std::string& type, bool useDefault) const;
  std::string Get(const std::string& type, bool useDefault = true) const {
    std::string out;
    return Get(out, type, useDefault);
  }

  const std::string& GetDefault() const { return default_; }

 private:
  std::string default_;
};

namespace string_set_detail {

class StringSetNode {
 public:
  explicit StringSetNode(const std::string& value);

  // prefix + the set's current default + suffix when the value held the marker, else the
  // plain value.
  std::string Resolve(const StringSet& set) const;

  std::string plain;
  std::string prefix;
  std::string suffix;
  bool hasBase = false;
};

}  // namespace string_set_detail

}  // namespace num
