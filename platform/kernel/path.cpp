/*
 * Splits a path by taking off a leading letter-and-colon drive, then the folder up to the last
 * separator, then the extension from the last dot.
 */
#include "platform/kernel/path.h"

namespace platform {

SplitPathParts SplitPath(const std::string& path) {
  SplitPathParts parts;
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= 'A' && rest[0] <= 'Z'))) {
    parts.drive = rest.substr(0, 2);
    rest = rest.substr(2);
  }
  size_t sep = rest.find_last_of("/\\");
  std::string file = rest;
  if (sep != std::string::npos) {
    parts.dir = rest.substr(0, sep + 1);
    file = rest.substr(sep + 1);
  }
  // Only the file part is searched, so "x.d/f" has no extension, and "a.tar.gz" gives name "a.tar"
  // and extension ".gz".
  size_t dot = file.find_last_of('.');
  if (dot == std::string::npos) {
    parts.name = file;
  } else {
    parts.name = file.substr(0, dot);
    parts.ext = file.substr(dot);
  }
  return parts;
}

}  // namespace platform
