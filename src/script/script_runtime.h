// The script runtime: Lua states with the engine's allocator and its four global functions,
// script files loaded through the virtual file system, raw lookups, and typed readers that
// give the caller's default for anything missing or of the wrong type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "platform/luaplus/luaplus.h"

namespace vfs {
struct FileData;
}

namespace script {

// State and files.
LuaPlus::LuaState* CreateState(bool withStandardLibraries);
bool LoadScriptFile(LuaPlus::LuaState* state, const std::string& path);
bool RunScriptBuffer(LuaPlus::LuaState* state, const vfs::FileData& file);
void* LuaAllocate(void* user, void* block, size_t oldSize, size_t newSize);

// Lookups, both raw.
LuaPlus::LuaObject GetGlobal(LuaPlus::LuaState* state, const std::string& name);
LuaPlus::LuaObject GetField(const LuaPlus::LuaObject& table, const std::string& key);

// Readers of one field; the default when the field is absent or not of the accepted type,
// and also when the table argument is not a table.
int32_t ReadInt(const LuaPlus::LuaObject& table, const std::string& key, int32_t def);
bool ReadBool(const LuaPlus::LuaObject& table, const std::string& key, bool def);
float ReadFloat(const LuaPlus::LuaObject& table, const std::string& key, float def);
std::string ReadString(const LuaPlus::LuaObject& table, const std::string& key,
                       const std::string& def);
math::Vec4 ReadColor(const LuaPlus::LuaObject& table, const std::string& key,
                     const math::Vec4& def);
Vec2 ReadVec2(const LuaPlus::LuaObject& table, const std::string& key, const Vec2& def);
float ReadGlobalFloat(LuaPlus::LuaState* state, const std::string& tableName,
                      const std::string& key, float def);

// Converters of one object, with the same rules.
int32_t ObjectToInt(const LuaPlus::LuaObject& object, int32_t def);
bool ObjectToBool(const LuaPlus::LuaObject& object, bool def);
float ObjectToFloat(const LuaPlus::LuaObject& object, float def);
std::string ObjectToString(const LuaPlus::LuaObject& object, const std::string& def);
math::Vec4 ObjectToColor(const LuaPlus::LuaObject& object, const math::Vec4& def);
Vec2 ObjectToVec2(const LuaPlus::LuaObject& object, const Vec2& def);

// The Lua functions of every state: LOG, _ALERT and print; dofile.
int LuaLogPrint(lua_State* L);
int LuaDoFile(lua_State* L);

}  // namespace script
