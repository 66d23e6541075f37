// A thin wrapper of Lua 5.1 states and values: a state object and a value object that keeps
// its Lua value alive through a registry reference while the host holds it.
//
// Lua raises errors with longjmp. Every call of this wrapper that can raise runs inside
// lua_cpcall, and the protected functions hold only plain data, so no C++ object with a
// destructor is live across a longjmp. Values are typed when they are read out of Lua, so
// the type tests and the number, boolean and string reads make no Lua call at all.
#pragma once

#include <cstddef>
#include <lua.hpp>
#include <stdexcept>
#include <string>

namespace LuaPlus {

class LuaState;

// A failed internal check of the wrapper (for example a raw field read on a non-table).
class LuaException : public std::runtime_error {
 public:
  explicit LuaException(const std::string& what) : std::runtime_error(what) {}
};

// One Lua value held by the host. An empty object belongs to no state and reads like nil.
class LuaObject {
 public:
  LuaObject() = default;
  ~LuaObject() { Reset(); }
  LuaObject(const LuaObject& other);
  LuaObject(LuaObject&& other) noexcept;
  LuaObject& operator=(const LuaObject& other);
  LuaObject& operator=(LuaObject&& other) noexcept;

  // Lua type code (LUA_TNIL ...); LUA_TNONE for an empty object.
  int Type() const { return type_; }
  bool IsEmpty() const { return type_ == LUA_TNONE; }
  bool IsNil() const { return type_ == LUA_TNIL || type_ == LUA_TNONE; }
  bool IsBoolean() const { return type_ == LUA_TBOOLEAN; }
  bool IsNumber() const { return type_ == LUA_TNUMBER; }
  bool IsString() const { return type_ == LUA_TSTRING; }
  bool IsTable() const { return type_ == LUA_TTABLE; }
  bool IsFunction() const { return type_ == LUA_TFUNCTION; }
  bool IsUserData() const { return type_ == LUA_TUSERDATA || type_ == LUA_TLIGHTUSERDATA; }

  LuaState* GetState() const { return state_; }

  // Typed reads; each throws LuaException when the object is not of that type.
  double GetNumber() const;
  bool GetBoolean() const;
  const char* GetString() const;
  size_t GetStringLength() const;

  // A string as it is, a number in Lua's number format ("%.14g"); anything else gives
  // false and leaves out untouched.
  bool ToString(std::string& out) const;

  // Table access; each throws LuaException when the object is not a table. A read that
  // fails inside Lua (out of memory, an erroring metamethod) gives an empty object.
  LuaObject RawGet(const char* key) const;
  LuaObject RawGet(const std::string& key) const { return RawGet(key.c_str()); }
  LuaObject RawGetByIndex(int index) const;
  // An ordinary index read (metamethods apply).
  LuaObject GetByIndex(int index) const;
  // The number of key and value pairs, whatever their keys.
  int GetTableCount() const;
  // The length operator (#) of the table, raw.
  int GetLength() const;

  // Lets go of the value; the object becomes empty.
  void Reset();

 private:
  friend class LuaState;
  void Attach(LuaState* state, int ref, int type, double number, bool boolean, const char* str,
              size_t len);
  void Link();
  void Unlink();
  void Detach();  // the state is going away: forget the reference without touching Lua
  void CopyFrom(const LuaObject& other);
  void MoveFrom(LuaObject& other);
  void RequireTable(const char* what) const;

  LuaState* state_ = nullptr;
  int ref_ = LUA_NOREF;
  int type_ = LUA_TNONE;
  double number_ = 0.0;
  bool boolean_ = false;
  const char* str_ = nullptr;  // valid while the reference holds the string
  size_t len_ = 0;
  LuaObject* prev_ = nullptr;  // live objects of the state
  LuaObject* next_ = nullptr;
};

class LuaState {
 public:
  // The allocator every later Create uses; none restores the wrapper's own.
  static void SetDefaultAllocator(lua_Alloc alloc, void* user);
  // The allocator Create uses now and its user word.
  static lua_Alloc GetDefaultAllocator(void** user);

  // A new state (standard libraries opened when asked), or none.
  static LuaState* Create(bool initStandardLibrary);
  // Closes the state and frees the object; objects still held become empty.
  static void Destroy(LuaState* state);
  // The wrapper of a state made by Create, or none.
  static LuaState* CastState(lua_State* L);

  lua_State* GetCState() const { return L_; }

  LuaObject GetGlobals();
  // The global of that name, read raw; nil when absent.
  LuaObject GetGlobal(const char* name);

  // Stores a C function without upvalues under a global name. False when Lua failed.
  bool Register(const char* name, lua_CFunction fn);

  // Loads a chunk (text only; a precompiled chunk is refused with LUA_ERRSYNTAX) and leaves
  // it on the stack. Loops that use `continue` are rewritten first. 0 on success; on failure
  // nothing is left on the stack and LastError() tells why.
  int LoadBuffer(const char* data, size_t size, const char* chunkName);
  // lua_pcall; on failure the error value is popped and kept in LastError().
  int PCall(int nargs, int nresults, int errfunc);
  // LoadBuffer then PCall with no arguments and no results.
  int DoBuffer(const char* data, size_t size, const char* chunkName);

  const std::string& LastError() const { return lastError_; }

  // Runs fn in protected mode with user data; the Lua error code (0 when fine).
  int ProtectedCall(lua_CFunction fn, void* user);
  // Runs an operation that leaves one value as its result and wraps that value; empty when
  // the operation fails.
  LuaObject Fetch(lua_CFunction fn, void* op);

 private:
  friend class LuaObject;
  LuaState() = default;
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;
  void TakeError(int status);

  lua_State* L_ = nullptr;
  LuaObject* objects_ = nullptr;  // head of the live objects
  std::string lastError_;
};

}  // namespace LuaPlus
