/*
 * Parses a comma-separated definition into a default string plus typed entries, each stored as a
 * node that keeps its value either whole or split around the first "%BASE%" marker. Get looks the
 * node up by type and resolves it against the set's default at call time, so a default added or
 * changed after an entry still shows up in that entry's result.
 */
#include "core/string_set.h"

#include <memory>

#include "core/log.h"
#include "core/string_util.h"

namespace num {

namespace string_set_detail {

constexpr char kBaseMarker[] = "%BASE%";
constexpr size_t kBaseMarkerLength = sizeof(kBaseMarker) - 1;

StringSetNode::StringSetNode(const std::string& value) {
  // Only the first marker is split out; a later "%BASE%" stays literally in the suffix.
  const size_t at = value.find(kBaseMarker);
  if (at == std::string::npos) {
    plain = value;
    return;
  }
  hasBase = true;
  prefix = value.substr(0, at);
  suffix = value.substr(at + kBaseMarkerLength);
}

std::string StringSetNode::Resolve(const StringSet& set) const {
  if (!hasBase) return plain;
  // The default is read on every call, e.g. default "img" and value "%BASE%_hi" give "img_hi".
  return prefix + set.GetDefault() + suffix;
}

}  // namespace string_set_detail

StringSet::StringSet(const std::string& definition) : NamedSet(true) {
  if (!definition.empty()) Parse(definition, true);
}

void StringSet::Parse(const std::string& definition, bool clear) {
  if (clear) {
    Clear();
    // The default is kept outside the named entries, so Clear alone would leave it in place.
    default_.clear();
  }
  // Entries are taken as written: spaces belong to values and types.
  for (const std::string& entry : util::Tokenize(definition, ",", false, "")) AddEntry(entry);
}

void StringSet::AddEntry(const std::string& entry) {
  // Tokenize already drops empty tokens; this also covers direct callers.
  if (entry.empty()) return;
  std::string value;
  std::string type;
  // SplitEnclosed needs text before the opening bracket, so "[x]" alone has no type and is taken
  // as a default, brackets and all.
  util::SplitEnclosed(entry, '[', ']', value, type);
  if (type.empty()) {
    if (default_.empty()) {
      default_ = entry;
    } else {
      VLOG(MSG_WARNING, "Warning!! String set already has default '"
                            << default_ << "', ignoring new default '" << entry
                            << "' !!");
    }
    return;
  }
  if (Find(type)) {
    VLOG(MSG_WARNING,
         "Warning!! String set already has type for '" << entry << "', ignoring!!");
    return;
  }
  Add(type, std::make_unique<StringSetNode>(value));
}

std::string& StringSet::Get(std::string& out, const std::string& type, bool useDefault) const {
  // An empty type skips the lookup and goes straight to the default or "".
  const StringSetNode* node = type.empty() ? nullptr : Find(type);
  if (node) {
    out = node->Resolve(*this);
  } else if (useDefault) {
    out = default_;
  } else {
    out.clear();
  }
  return out;
}

}  // namespace num
