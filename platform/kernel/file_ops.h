// Whole-file operations on the disk: move, delete, copy and a durable write. Every result
// is the real outcome; a fault hook lets tests fail any one step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Moves a file, replacing the target when it exists; the target is never missing in
// between (rename semantics). False when the move did not happen.
bool MoveFileReplace(const std::string& from, const std::string& to);
// Deletes a file. True when it was deleted or did not exist.
bool DeleteDiskFile(const std::string& path);
// Copies a file's bytes to a new or emptied target (written durably as below).
bool CopyDiskFile(const std::string& from, const std::string& to);
// Creates or empties the file and writes the bytes, then flushes them to the disk and
// closes it; false when any of these steps fails (the file may then hold part of the data).
// When given, opened tells whether the file could be opened for writing at all.
bool WriteFileDurable(const std::string& path, const void* data, uint32_t size,
                      bool* opened = nullptr);

// The steps the fault hook is asked about.
enum class FileOp { kOpen, kWrite, kSync, kClose, kMove, kDelete, kCopy };

// Asked before each step with the path it acts on (the source of a move or copy); false
// makes that step fail. A failed kWrite writes half of the bytes first, as a full disk
// would. An empty hook restores normal operation. Returns the previous hook.
using FileOpFaultHook = std::function<bool(FileOp op, const std::string& path)>;
FileOpFaultHook SetFileOpFaultHook(FileOpFaultHook hook);

}  // namespace platform
