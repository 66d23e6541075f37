/*
 * Wraps LuaPlus for the game: CreateState makes a state with this allocator, a logging panic
 * handler and replacements for print, _ALERT, LOG and dofile. LoadScriptFile reads a file through
 * the virtual file system for RunScriptBuffer to parse and run under a protected call. The Object*
 * and Read* helpers turn Lua values into C++ values, giving the default for absent or mistyped
 * ones; since GetField yields an empty object for non-tables, any Read* on a non-table gives its
 * default. Doubles are range-checked before casting, so out-of-range values become infinities or
 * defaults.
 */
#include "script/script_runtime.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/file_system.h"
#include "core/log.h"

namespace script {
namespace {

int LuaPanic(lua_State* L) {
  const char* msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(no message)";
  VLOG(MSG_FATAL, "Lua panic: " << msg);
  // Lua aborts once a panic handler returns; this only logs the message first.
  return 0;
}

// Double to float without leaving the float range undefined.
float NarrowToFloat(double d) {
  if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
  // Example: 1e39 becomes +infinity.
  if (d > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (d < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

// Truncation toward zero; false when the value has no 32-bit integer (NaN, out of range).
bool TruncateToInt(double d, int32_t& out) {
  if (std::isnan(d)) return false;
  double t = std::trunc(d);
  // Example: -2.7 gives -2; 3e9 fails.
  if (t < -2147483648.0 || t > 2147483647.0) return false;
  out = static_cast<int32_t>(t);
  return true;
}

}  // namespace

void* LuaAllocate(void*, void* block, size_t, size_t newSize) {
  // Freeing on a zero size and returning null is what Lua's allocator contract asks.
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  void* p = std::realloc(block, newSize);
  // Only new blocks are zeroed; the added bytes of a grown block are not.
  if (p && !block) std::memset(p, 0, newSize);
  return p;
}

LuaPlus::LuaState* CreateState(bool withStandardLibraries) {
  // Set before Create so the new state allocates through it.
  LuaPlus::LuaState::SetDefaultAllocator(&LuaAllocate, nullptr);
  LuaPlus::LuaState* state = LuaPlus::LuaState::Create(withStandardLibraries);
  if (!state) return nullptr;
  lua_atpanic(state->GetCState(), &LuaPanic);
  // If any name fails to register, the half-built state is destroyed and null returned.
  if (!state->Register("LOG", &LuaLogPrint) || !state->Register("_ALERT", &LuaLogPrint) ||
      !state->Register("print", &LuaLogPrint) || !state->Register("dofile", &LuaDoFile)) {
    LuaPlus::LuaState::Destroy(state);
    return nullptr;
  }
  return state;
}

bool LoadScriptFile(LuaPlus::LuaState* state, const std::string& path) {
  if (path.empty()) {
    VLOG(MSG_ERROR, "Failed to load script file " << path << ". Program may become unstable.");
    return false;
  }
  vfs::FileData file;
  file.ownsData = true;
  if (!vfs::FileSystem::Instance().Open(path, file)) {
    VLOG(MSG_SCRIPT, "Unable to load script file " << path);
    return false;
  }
  bool ok = RunScriptBuffer(state, file);
  file.Release();
  return ok;
}

bool RunScriptBuffer(LuaPlus::LuaState* state, const vfs::FileData& file) {
  const char* data = reinterpret_cast<const char*>(file.data);
  // A null buffer is treated as empty.
  size_t size = data ? file.size : 0;
  // Named "@file" so that Lua's messages say "file:line:".
  const std::string chunkName = "@" + file.name;
  // Parsed and run apart, so that the log tells a syntax error from one of the run.
  const bool parsed =
      state && state->LoadBuffer(data, size, file.name.empty() ? nullptr : chunkName.c_str()) == 0;
  // No arguments, no results kept, no error handler.
  if (parsed && state->PCall(0, 0, 0) == 0) {
    VLOG(MSG_INIT, "LUA Script loaded from " << file.name);
    return true;
  }
  if (parsed) {
    VLOG(MSG_SCRIPT, "Error running script file " << file.name);
  } else {
    VLOG(MSG_SCRIPT, "Unable to parse script file " << file.name);
  }
  // Where and what: the parser's or the run's own message.
  if (state && !state->LastError().empty()) VLOG(MSG_SCRIPT, state->LastError());
  return false;
}

LuaPlus::LuaObject GetGlobal(LuaPlus::LuaState* state, const std::string& name) {
  if (!state) return LuaPlus::LuaObject();
  return state->GetGlobal(name.c_str());
}

LuaPlus::LuaObject GetField(const LuaPlus::LuaObject& table, const std::string& key) {
  // Only a table has fields; anything else reads as absent.
  if (!table.IsTable()) return LuaPlus::LuaObject();
  // A raw lookup, so no __index metamethod runs.
  return table.RawGet(key.c_str());
}

int32_t ObjectToInt(const LuaPlus::LuaObject& object, int32_t def) {
  int32_t v = def;
  // 2.9 gives 2; 1e10 or a string gives the default.
  if (object.IsNumber() && TruncateToInt(object.GetNumber(), v)) return v;
  return def;
}

bool ObjectToBool(const LuaPlus::LuaObject& object, bool def) {
  if (object.IsBoolean()) return object.GetBoolean();
  if (object.IsNumber()) {
    double d = object.GetNumber();
    if (std::isnan(d)) return def;
    // Truncated first, so 0.5 and -0.5 both read false; NaN gives the default.
    return std::trunc(d) != 0.0;
  }
  return def;
}

float ObjectToFloat(const LuaPlus::LuaObject& object, float def) {
  return object.IsNumber() ? NarrowToFloat(object.GetNumber()) : def;
}

std::string ObjectToString(const LuaPlus::LuaObject& object, const std::string& def) {
  if (!object.IsString()) return def;
  // The length keeps bytes past an embedded zero; numbers are not turned into strings.
  return std::string(object.GetString(), object.GetStringLength());
}

namespace {

// Reads entries 1..n of a table of exactly n entries into the components.
bool ReadComponents(const LuaPlus::LuaObject& object, int n, float* components) {
  if (!object.IsTable() || object.GetTableCount() != n) return false;
  for (int i = 0; i < n; ++i) {
    LuaPlus::LuaObject entry = object.RawGetByIndex(i + 1);
    // A non-number entry keeps its default: {1, "x"} read as a Vec2 gives (1, def.y).
    if (entry.IsNumber()) components[i] = NarrowToFloat(entry.GetNumber());
  }
  return true;
}

}  // namespace

math::Vec4 ObjectToColor(const LuaPlus::LuaObject& object, const math::Vec4& def) {
  float c[4] = {def.x, def.y, def.z, def.w};
  if (!ReadComponents(object, 4, c)) return def;
  return math::Vec4(c[0], c[1], c[2], c[3]);
}

Vec2 ObjectToVec2(const LuaPlus::LuaObject& object, const Vec2& def) {
  float c[2] = {def.x, def.y};
  if (!ReadComponents(object, 2, c)) return def;
  return Vec2(c[0], c[1]);
}

int32_t ReadInt(const LuaPlus::LuaObject& table, const std::string& key, int32_t def) {
  return ObjectToInt(GetField(table, key), def);
}

bool ReadBool(const LuaPlus::LuaObject& table, const std::string& key, bool def) {
  return ObjectToBool(GetField(table, key), def);
}

float ReadFloat(const LuaPlus::LuaObject& table, const std::string& key, float def) {
  return ObjectToFloat(GetField(table, key), def);
}

std::string ReadString(const LuaPlus::LuaObject& table, const std::string& key,
                       const std::string& def) {
  return ObjectToString(GetField(table, key), def);
}

math::Vec4 ReadColor(const LuaPlus::LuaObject& table, const std::string& key,
                     const math::Vec4& def) {
  return ObjectToColor(GetField(table, key), def);
}

Vec2 ReadVec2(const LuaPlus::LuaObject& table, const std::string& key, const Vec2& def) {
  return ObjectToVec2(GetField(table, key), def);
}

float ReadGlobalFloat(LuaPlus::LuaState* state, const std::string& tableName,
                      const std::string& key, float def) {
  // A missing global table or key also gives the default.
  if (!state) return def;
  return ObjectToFloat(GetField(GetGlobal(state, tableName), key), def);
}

// Reads only what needs no conversion inside Lua (strings as they are, numbers formatted
// here), so nothing in it can raise.
int LuaLogPrint(lua_State* L) {
  std::string text;
  int n = lua_gettop(L);
  for (int i = 1; i <= n; ++i) {
    int t = lua_type(L, i);
    if (t == LUA_TSTRING) {
      size_t len = 0;
      const char* s = lua_tolstring(L, i, &len);
      text.append(s, len);
    } else if (t == LUA_TNUMBER) {
      char buf[64];
      // Arguments are joined without separators; nil, booleans and tables are dropped.
      std::snprintf(buf, sizeof(buf), LUA_NUMBER_FMT, lua_tonumber(L, i));
      text += buf;
    }
  }
  if (!text.empty()) VLOG(MSG_SCRIPT, text);
  return 0;
}

int LuaDoFile(lua_State* L) {
  // A non-string first argument is logged and ignored.
  if (lua_gettop(L) < 1 || lua_type(L, 1) != LUA_TSTRING) {
    VLOG(MSG_SCRIPT, "Unable to load file!");
    return 0;
  }
  size_t len = 0;
  const char* s = lua_tolstring(L, 1, &len);
  std::string path(s, len);
  // The chunk runs under its own protected call, so no error unwinds through here.
  LoadScriptFile(LuaPlus::LuaState::CastState(L), path);
  // dofile hands the script no results, whether the file ran or not.
  return 0;
}

}  // namespace script
