// The resource manager: file resources kept by name for the program's life,
// created through creator functions registered per file extension.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/named_set.h"

namespace res {

// The root class of resources.
class Tracked {
 public:
  virtual ~Tracked() = default;
  virtual void Reload() {}
};

enum ResourceState : int32_t {
  RES_STATE_NEW = 0,
  RES_STATE_LOADING = 1,
  RES_STATE_LOADED = 2,    // bytes loaded
  RES_STATE_PREPARED = 3,  // made usable (surfaces: texture created)
  RES_STATE_UNLOADED = 4,
  RES_STATE_FAILED = 5,
};

constexpr int32_t RES_KIND_SURFACE = 0;
constexpr int32_t RES_KIND_FILE = 2;

// A resource read from one file; subclasses make it usable from the bytes.
class ResourceFile : public Tracked {
 public:
  ResourceFile() = default;
  ~ResourceFile() override = default;
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  // Unload, then Load.
  void Reload() override;
  // Makes the resource usable from its loaded bytes.
  virtual void Prepare() = 0;
  // Drops what the resource holds so that it can be loaded again.
  virtual void Unload() = 0;
  // State 1; reads the file at the path through the file system; state 2 and Prepare when
  // it was read and is not empty, else an error line and state 5.
  virtual void Load();

  // Names the resource (lower-cased name, path = name as given, extension) and loads it.
  // False when the name is empty or the load failed.
  bool Open(const std::string& name);
  // Makes the resource from a copy of a memory block: name "FROM_MEMORY", path "MEMORY",
  // state 2; Prepare is not called.
  void SetFromMemory(const void* bytes, uint32_t size);

  const std::string& GetName() const { return name; }
  const std::string& GetPath() const { return path; }
  const std::string& GetExtension() const { return extension; }
  int32_t GetKind() const { return kind; }
  int32_t GetState() const { return state; }

  std::string name;
  std::string path;
  std::string extension;
  int32_t kind = RES_KIND_FILE;
  int32_t state = RES_STATE_NEW;
  vfs::FileData file;
};

// Makes a new, empty resource of one kind (or none).
using CreateFunction = std::unique_ptr<ResourceFile> (*)();

class ResMan {
 public:
  struct CreatorEntry {
    CreateFunction create = nullptr;
  };

  static ResMan& Instance();
  ~ResMan();
  ResMan(const ResMan&) = delete;
  ResMan& operator=(const ResMan&) = delete;

  // Registers the function for the extension (given without a dot); a second registration
  // of one extension warns and replaces the function.
  void RegisterExtension(CreateFunction create, const std::string& extension);
  // The resource held under the name (case folded); loads nothing.
  ResourceFile* FindResource(const std::string& name) const;
  // Creates, opens and keeps a resource; none (with an error line) when that fails. A name
  // held already gives the held resource.
  ResourceFile* Load(const std::string& name);
  // Unloads the resource held under the name, if any.
  void UnloadResource(const std::string& name);

  // The resource set walked by position, in the order resources were added.
  uint32_t GetCount() const { return static_cast<uint32_t>(order_.size()); }
  ResourceFile* GetAt(int32_t index) const;

  // Deletes every resource and creator entry (program exit; tests start clean with it).
  void Reset();

 private:
  ResMan() = default;

  num::NamedSet<CreatorEntry*> creators_;
  num::NamedSet<ResourceFile*> resources_;
  std::vector<ResourceFile*> order_;  // the resources again, in the order they were added
};

}  // namespace res
