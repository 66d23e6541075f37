/*
 * Creates, loads and keeps file resources by name. Creator functions are registered per extension,
 * and Load picks one by the text after the name's last dot. It opens the new resource, which reads
 * its file through the file system and prepares itself. The resource is kept in a name set and, as
 * a raw pointer, in an order list for access by position. Resources stay held until Reset;
 * UnloadResource only drops their contents.
 */
#include "core/res_man.h"

#include <cstring>
#include <new>

#include "core/log.h"
#include "core/string_util.h"

namespace res {

namespace {

// Text after the last ".", or the whole text when there is none.
std::string ExtensionOf(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

void ResourceFile::Reload() {
  Unload();
  Load();
}

void ResourceFile::Load() {
  state = RES_STATE_LOADING;
  // A file that opens but is empty counts as a failure.
  if (vfs::FileSystem::Instance().Open(path, file) && file.size > 0) {
    state = RES_STATE_LOADED;
    Prepare();
    return;
  }
  VLOG(MSG_ERROR, "Unable to load surface " << name);
  state = RES_STATE_FAILED;
}

bool ResourceFile::Open(const std::string& resourceName) {
  // The name is lower-cased while the path keeps the case given, so the file is opened under the
  // original spelling.
  name = util::ToLower(resourceName);
  path = resourceName;
  extension = ExtensionOf(name);
  if (path.empty()) {
    VLOG(MSG_WARNING, "Unable to find resource " << resourceName);
    return false;
  }
  Load();
  return state != RES_STATE_FAILED;
}

void ResourceFile::SetFromMemory(const void* bytes, uint32_t size) {
  name = "FROM_MEMORY";
  path = "MEMORY";
  extension.clear();
  file.FreeData();
  file.ownsData = true;
  // At least one byte is allocated so a zero-size block still gets a buffer; if allocation fails
  // the size is set to 0.
  auto* copy = new (std::nothrow) uint8_t[size ? size : 1];
  if (copy && size > 0 && bytes) std::memcpy(copy, bytes, size);
  file.data = copy;
  file.size = copy ? size : 0;
  file.position = 0;
  file.name = "FROM_MEMORY";
  state = RES_STATE_LOADED;
}

ResMan& ResMan::Instance() {
  static ResMan manager;
  return manager;
}

ResMan::~ResMan() {
  Reset();
}

void ResMan::Reset() {
  order_.clear();
  // order_ holds raw pointers to the records in resources_, so it is emptied before those records
  // are deleted.
  resources_.Clear();
  creators_.Clear();
}

void ResMan::RegisterExtension(CreateFunction create, const std::string& extension) {
  if (CreatorEntry* e = creators_.Find(extension)) {
    VLOG(MSG_WARNING, "Double register extension " << extension << " in resource manager");
    // The existing entry keeps its place; only its function changes.
    e->create = create;
    return;
  }
  creators_.Add(extension, std::make_unique<CreatorEntry>(CreatorEntry{create}));
  VLOG(MSG_INIT, "Register extension " << extension << " in resource manager");
}

ResourceFile* ResMan::FindResource(const std::string& name) const {
  return resources_.Find(name);
}

ResourceFile* ResMan::Load(const std::string& name) {
  if (ResourceFile* held = resources_.Find(name)) return held;
  // A name without a dot uses the whole name as its extension.
  CreatorEntry* creator = creators_.Find(ExtensionOf(name));
  if (!creator || !creator->create) {
    VLOG(MSG_ERROR, "Unable to find loader function for resource " << name);
    return nullptr;
  }
  std::unique_ptr<ResourceFile> resource = creator->create();
  if (!resource) {
    VLOG(MSG_ERROR, "Unable to find create resource " << name);
    return nullptr;
  }
  // On a failed open the new resource is destroyed here and nothing is kept, so a later Load of
  // the name tries again.
  if (!resource->Open(name)) {
    VLOG(MSG_ERROR, "Error loading resource " << name);
    return nullptr;
  }
  ResourceFile* held = resource.get();
  // Opening cannot have added the name; should it have, the first resource stays.
  if (!resources_.Add(name, std::move(resource))) return resources_.Find(name);
  // Only newly added resources enter the order list, so each appears once.
  order_.push_back(held);
  return held;
}

void ResMan::UnloadResource(const std::string& name) {
  // The resource stays in the set and in the order list; only its contents go.
  if (ResourceFile* r = resources_.Find(name)) r->Unload();
}

ResourceFile* ResMan::GetAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= order_.size()) return nullptr;
  return order_[static_cast<size_t>(index)];
}

}  // namespace res
