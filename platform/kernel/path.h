// Splitting a path into drive, folder, name and extension; both "/" and "\" separate.
#pragma once

#include <string>

namespace platform {

struct SplitPathParts {
  std::string drive;  // "c:" when the path starts with a letter and a colon
  std::string dir;    // up to and including the last separator
  std::string name;   // after the folder, before the last "."
  std::string ext;    // from the last "." of the name part on, with the "."
};

SplitPathParts SplitPath(const std::string& path);

}  // namespace platform
