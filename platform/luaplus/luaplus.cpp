/*
 * Wraps a Lua 5.1 state and host-held Lua values so that nothing that can raise a Lua error runs
 * outside lua_cpcall. A caller fills a plain Op with its inputs and hands one of the Op* functions
 * to ProtectedCall or Fetch. The Op* function runs inside the protected call and reads the Op from
 * stack index 1. TakeResult copies the value's type and scalar contents into the Op and pins the
 * value with a registry reference. Fetch turns that into a LuaObject, which links itself into its
 * state's intrusive list, so that destroying the state can detach every live object before the Lua
 * state is closed. Errors are popped into lastError_.
 */
#include "platform/luaplus/luaplus.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/kernel/kernel.h"
#include "platform/luaplus/lua_continue.h"

namespace LuaPlus {
namespace {

// Follows the lua_Alloc contract: a new size of zero frees the block and returns null. realloc
// with a null block allocates fresh memory.
void* PlainAlloc(void*, void* block, size_t, size_t size) {
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

// Read by every later Create. States already made keep the allocator they were created with.
lua_Alloc g_alloc = &PlainAlloc;
void* g_allocUser = nullptr;

// Registry key of the wrapper pointer of a state.
char g_stateKey;

// Logs the error value when it is a string. Lua 5.1 calls this only for an error raised outside
// any protected call.
int DefaultPanic(lua_State* L) {
  const char* msg = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(no message)";
  OutputDebugStringA("Lua panic: ");
  OutputDebugStringA(msg);
  OutputDebugStringA("\n");
  return 0;
}

// Plain data handed to the protected functions below. Nothing here has a destructor.
struct Op {
  // The remaining input fields are key, index and fn. Each Op* function reads only the ones it
  // needs.
  int ref = LUA_NOREF;  // the value worked on
  const char* key = nullptr;
  int index = 0;
  lua_CFunction fn = nullptr;
  // Results.
  int outRef = LUA_NOREF;
  int outType = LUA_TNONE;
  double number = 0.0;
  int boolean = 0;
  // Points into the Lua string that outRef keeps alive.
  const char* str = nullptr;
  size_t len = 0;
  int count = 0;
};

// Takes the value on top of the stack as the result of op and pops it.
void TakeResult(lua_State* L, Op* op) {
  // The scalars are copied before luaL_ref pops the value, because the stack slot is gone
  // afterwards.
  op->outType = lua_type(L, -1);
  switch (op->outType) {
    case LUA_TNUMBER:
      op->number = lua_tonumber(L, -1);
      break;
    case LUA_TBOOLEAN:
      op->boolean = lua_toboolean(L, -1);
      break;
    case LUA_TSTRING:
      op->str = lua_tolstring(L, -1, &op->len);  // no conversion: it is a string
      break;
    default:
      break;
  }
  // For a nil value this gives LUA_REFNIL and takes no registry slot, so Reset has nothing to
  // free.
  op->outRef = luaL_ref(L, LUA_REGISTRYINDEX);  // pops; LUA_REFNIL for nil
}

int OpGlobals(lua_State* L) {
  // lua_cpcall passes its user pointer as the only argument, a light userdata at index 1. Any
  // extra values an Op* function leaves on the stack are discarded when it returns.
  Op* op = static_cast<Op*>(lua_touserdata(L, 1));
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  TakeResult(L, op);
  return 0;
}

int OpGlobal(lua_State* L) {
  Op* op = static_cast<Op*>(lua_touserdata(L, 1));
  lua_pushstring(L, op->key);
  // Raw read, so a metatable on the globals table is not consulted.
  lua_rawget(L, LUA_GLOBALSINDEX);
  TakeResult(L, op);
  return 0;
}

int OpRawGet(lua_State* L) {
  Op* op = static_cast<Op*>(lua_touserdata(L, 1));
  lua_rawgeti(L, LUA_REGISTRYINDEX, op->ref);
  lua_pushstring(L, op->key);
  // The key is read from the table pushed just below it (-2). Raw access means no __index is
  // called.
  lua_rawget(L, -2);
  TakeResult(L, op);
  return 0;
}

int OpRawGetIndex(lua_State* L) {
  Op* op = static_cast<Op*>(lua_touserdata(L, 1));
  lua_rawgeti(L, LUA_REGISTRYINDEX, op->ref);
  lua_rawgeti(L, -1, op->index);
  TakeResult(L, op);
  return 0;
}

int OpGetIndex(lua_State* L) {
  Op* op = static_cast<Op*>(lua_touserdata(L, 1));
  lua_rawgeti(L, LUA_REGISTRYINDEX, op->ref);
  lua_pushinteger(L, op->index);
  // lua_gettable can run an __index metamethod, which may raise. The protected call turns that
  // into an empty result.
  lua_gettable(L, -2);
  TakeResult(L, op);
  return 0;
}

int OpCount(lua_State* L) {
  Op* op = static_cast<Op*>(lua_touserdata(L, 1));
  lua_rawgeti(L, LUA_REGISTRYINDEX, op->ref);
  int t = lua_gettop(L);
  int n = 0;
  lua_pushnil(L);
  // Counts every pair, array and hash part alike. Each round pops the value and keeps the key for
  // lua_next. For example, {1, 2, x = 3} gives 3.
  while (lua_next(L, t) != 0) {
    ++n;
    lua_pop(L, 1);
  }
  op->count = n;
  return 0;
}

int OpLength(lua_State* L) {
  Op* op = static_cast<Op*>(lua_touserdata(L, 1));
  lua_rawgeti(L, LUA_REGISTRYINDEX, op->ref);
  size_t n = lua_objlen(L, -1);
  // Clamped to the int range, so a length above 2^31-1 reads as 2147483647.
  op->count = n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n);
  return 0;
}

int OpDup(lua_State* L) {
  Op* op = static_cast<Op*>(lua_touserdata(L, 1));
  lua_rawgeti(L, LUA_REGISTRYINDEX, op->ref);
  TakeResult(L, op);
  return 0;
}

int OpRegister(lua_State* L) {
  Op* op = static_cast<Op*>(lua_touserdata(L, 1));
  lua_pushstring(L, op->key);
  lua_pushcfunction(L, op->fn);
  // Raw set, so a __newindex on the globals is bypassed.
  lua_rawset(L, LUA_GLOBALSINDEX);
  return 0;
}

int OpOpenLibs(lua_State* L) {
  luaL_openlibs(L);
  return 0;
}

int OpSetPointer(lua_State* L) {
  void* self = lua_touserdata(L, 1);
  lua_pushlightuserdata(L, &g_stateKey);
  lua_pushlightuserdata(L, self);
  lua_rawset(L, LUA_REGISTRYINDEX);
  // The free-list slot of luaL_ref exists from the start, so that luaL_unref only
  // overwrites existing slots and never needs memory.
  lua_pushinteger(L, 0);
  lua_rawseti(L, LUA_REGISTRYINDEX, 0);
  return 0;
}

// Lua 5.1 precompiled chunks start with the escape byte; their loader trusts the bytes.
bool IsBinaryChunk(const char* data, size_t size) {
  // Compares only the first byte, so empty input is never treated as binary.
  return size > 0 && data[0] == LUA_SIGNATURE[0];
}

}  // namespace

// ---------------------------------------------------------------------------- LuaObject

LuaObject::LuaObject(const LuaObject& other) {
  CopyFrom(other);
}

LuaObject::LuaObject(LuaObject&& other) noexcept {
  MoveFrom(other);
}

LuaObject& LuaObject::operator=(const LuaObject& other) {
  if (this != &other) {
    Reset();
    CopyFrom(other);
  }
  return *this;
}

LuaObject& LuaObject::operator=(LuaObject&& other) noexcept {
  if (this != &other) {
    Reset();
    MoveFrom(other);
  }
  return *this;
}

void LuaObject::CopyFrom(const LuaObject& other) {
  // An empty source leaves this object empty too.
  if (!other.state_) return;
  Op op;
  op.ref = other.ref_;
  // Nil and empty values own no registry slot, so the fields are copied as they are. Two objects
  // with LUA_REFNIL never unref anything.
  if (other.ref_ == LUA_REFNIL || other.ref_ == LUA_NOREF) {
    Attach(other.state_, other.ref_, other.type_, other.number_, other.boolean_, other.str_,
           other.len_);
    return;
  }
  // OpDup pushes the same value and refs it again, which gives this copy its own slot. Resetting
  // either object then leaves the other alive.
  if (other.state_->ProtectedCall(&OpDup, &op) != 0) return;  // stays empty
  Attach(other.state_, op.outRef, op.outType, op.number, op.boolean != 0, op.str, op.len);
}

void LuaObject::MoveFrom(LuaObject& other) {
  if (!other.state_) return;
  LuaState* s = other.state_;
  int ref = other.ref_;
  // The source is unlinked before Attach links this object, so the state's list never holds both.
  // The ref moves over without any Lua call, which is why the move operations can be noexcept.
  other.Unlink();
  other.state_ = nullptr;
  other.ref_ = LUA_NOREF;
  Attach(s, ref, other.type_, other.number_, other.boolean_, other.str_, other.len_);
  other.type_ = LUA_TNONE;
  other.str_ = nullptr;
  other.len_ = 0;
}

void LuaObject::Attach(LuaState* state, int ref, int type, double number, bool boolean,
                       const char* str, size_t len) {
  state_ = state;
  ref_ = ref;
  type_ = type;
  number_ = number;
  boolean_ = boolean;
  str_ = str;
  len_ = len;
  // Every attached object sits in its state's list, including nil-typed ones. The state's
  // destructor relies on this to reach and detach all of them.
  Link();
}

void LuaObject::Link() {
  // Pushes at the head of the list in constant time.
  prev_ = nullptr;
  next_ = state_->objects_;
  if (next_) next_->prev_ = this;
  state_->objects_ = this;
}

void LuaObject::Unlink() {
  if (!state_) return;
  if (prev_) {
    prev_->next_ = next_;
  } else if (state_->objects_ == this) {
    state_->objects_ = next_;
  }
  if (next_) next_->prev_ = prev_;
  prev_ = next_ = nullptr;
}

void LuaObject::Detach() {
  // Makes no Lua call: it runs while the state is being torn down.
  state_ = nullptr;
  ref_ = LUA_NOREF;
  type_ = LUA_TNONE;
  str_ = nullptr;
  len_ = 0;
  prev_ = next_ = nullptr;
}

void LuaObject::Reset() {
  if (!state_) return;
  // Only slots from luaL_ref are non-negative. LUA_REFNIL (-1) and LUA_NOREF (-2) are skipped.
  if (ref_ >= 0 && state_->L_) {
    // Clearing an existing registry slot allocates nothing, so it cannot raise.
    luaL_unref(state_->L_, LUA_REGISTRYINDEX, ref_);
  }
  Unlink();
  Detach();
}

double LuaObject::GetNumber() const {
  if (!IsNumber()) throw LuaException("LuaObject::GetNumber: not a number");
  return number_;
}

bool LuaObject::GetBoolean() const {
  if (!IsBoolean()) throw LuaException("LuaObject::GetBoolean: not a boolean");
  return boolean_;
}

const char* LuaObject::GetString() const {
  if (!IsString()) throw LuaException("LuaObject::GetString: not a string");
  return str_;
}

size_t LuaObject::GetStringLength() const {
  if (!IsString()) throw LuaException("LuaObject::GetStringLength: not a string");
  return len_;
}

bool LuaObject::ToString(std::string& out) const {
  if (IsString()) {
    out.assign(str_, len_);
    return true;
  }
  if (IsNumber()) {
    char buf[64];
    // A buffer of 64 bytes fits any %.14g output. For example, 3 prints as "3" and 0.5 as "0.5".
    std::snprintf(buf, sizeof(buf), LUA_NUMBER_FMT, number_);
    out = buf;
    return true;
  }
  return false;
}

void LuaObject::RequireTable(const char* what) const {
  if (!IsTable()) throw LuaException(std::string("LuaObject::") + what + ": not a table");
}

LuaObject LuaObject::RawGet(const char* key) const {
  RequireTable("RawGet");
  // A null key gives an empty object without entering Lua.
  if (!key) return LuaObject();
  Op op;
  op.ref = ref_;
  op.key = key;
  return state_->Fetch(&OpRawGet, &op);
}

LuaObject LuaObject::RawGetByIndex(int index) const {
  RequireTable("RawGetByIndex");
  Op op;
  op.ref = ref_;
  op.index = index;
  return state_->Fetch(&OpRawGetIndex, &op);
}

LuaObject LuaObject::GetByIndex(int index) const {
  RequireTable("GetByIndex");
  Op op;
  op.ref = ref_;
  op.index = index;
  return state_->Fetch(&OpGetIndex, &op);
}

int LuaObject::GetTableCount() const {
  RequireTable("GetTableCount");
  Op op;
  op.ref = ref_;
  // A failure inside Lua reads as 0, the same as an empty table.
  return state_->ProtectedCall(&OpCount, &op) == 0 ? op.count : 0;
}

int LuaObject::GetLength() const {
  RequireTable("GetLength");
  Op op;
  op.ref = ref_;
  return state_->ProtectedCall(&OpLength, &op) == 0 ? op.count : 0;
}

// ----------------------------------------------------------------------------- LuaState

void LuaState::SetDefaultAllocator(lua_Alloc alloc, void* user) {
  // Passing no allocator also clears the user word, so PlainAlloc never receives a stale one.
  g_alloc = alloc ? alloc : &PlainAlloc;
  g_allocUser = alloc ? user : nullptr;
}

lua_Alloc LuaState::GetDefaultAllocator(void** user) {
  if (user) *user = g_allocUser;
  return g_alloc;
}

LuaState* LuaState::Create(bool initStandardLibrary) {
  lua_State* L = lua_newstate(g_alloc, g_allocUser);
  if (!L) return nullptr;
  // Installed before the first Lua call on the new state.
  lua_atpanic(L, &DefaultPanic);
  auto* state = new LuaState();
  state->L_ = L;
  // Storing the wrapper pointer writes to the registry and may allocate, so it runs protected. If
  // it or opening the libraries fails, Destroy closes L.
  if (lua_cpcall(L, &OpSetPointer, state) != 0 ||
      (initStandardLibrary && lua_cpcall(L, &OpOpenLibs, nullptr) != 0)) {
    Destroy(state);
    return nullptr;
  }
  return state;
}

void LuaState::Destroy(LuaState* state) {
  delete state;
}

LuaState::~LuaState() {
  // Every live object is detached before lua_close. This stops their later destructors from
  // calling luaL_unref on a closed state. next is read first because Detach clears next_.
  for (LuaObject* o = objects_; o;) {
    LuaObject* next = o->next_;
    o->Detach();
    o = next;
  }
  objects_ = nullptr;
  if (L_) lua_close(L_);
  L_ = nullptr;
}

LuaState* LuaState::CastState(lua_State* L) {
  if (!L) return nullptr;
  // A light-userdata key: the lookup allocates nothing.
  lua_pushlightuserdata(L, &g_stateKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  // Gives null when the key is absent (the value is nil), as for a state not made by Create.
  auto* state = static_cast<LuaState*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return state;
}

int LuaState::ProtectedCall(lua_CFunction fn, void* user) {
  int status = lua_cpcall(L_, fn, user);
  // On failure lua_cpcall leaves the error value on top of the stack. TakeError records it and
  // pops it.
  if (status != 0) TakeError(status);
  return status;
}

void LuaState::TakeError(int status) {
  if (lua_type(L_, -1) == LUA_TSTRING) {
    size_t len = 0;
    const char* s = lua_tolstring(L_, -1, &len);
    lastError_.assign(s, len);
  } else {
    // For a non-string error value, such as a table, only the status code survives.
    lastError_ = "Lua error " + std::to_string(status);
  }
  lua_pop(L_, 1);
}

LuaObject LuaState::Fetch(lua_CFunction fn, void* user) {
  LuaObject result;
  // user must point to an Op.
  Op& op = *static_cast<Op*>(user);
  if (ProtectedCall(fn, &op) == 0) {
    // A nil result still attaches with LUA_REFNIL and type nil. So a successful read of nil is
    // nil, while a failed one stays empty.
    result.Attach(this, op.outRef, op.outType, op.number, op.boolean != 0, op.str, op.len);
  }
  return result;
}

LuaObject LuaState::GetGlobals() {
  Op op;
  return Fetch(&OpGlobals, &op);
}

LuaObject LuaState::GetGlobal(const char* name) {
  if (!name) return LuaObject();
  Op op;
  op.key = name;
  return Fetch(&OpGlobal, &op);
}

bool LuaState::Register(const char* name, lua_CFunction fn) {
  Op op;
  op.key = name;
  op.fn = fn;
  // The null checks come before the call, so a missing name or function never enters Lua.
  return name && fn && ProtectedCall(&OpRegister, &op) == 0;
}

int LuaState::LoadBuffer(const char* data, size_t size, const char* chunkName) {
  // Null data is treated as empty, and "" is passed below in its place.
  if (!data) size = 0;
  // The binary check runs before the rewrite and on the caller's bytes.
  if (IsBinaryChunk(data, size)) {
    lastError_ = "precompiled chunks are not accepted";
    return LUA_ERRSYNTAX;
  }
  std::string rewritten;
  // rewritten lives until the end of this function, so the pointer stays valid through
  // luaL_loadbuffer.
  if (RewriteContinue(data, size, rewritten)) {
    data = rewritten.data();
    size = rewritten.size();
  }
  int status = luaL_loadbuffer(L_, data ? data : "", size, chunkName);  // protected inside
  if (status != 0) TakeError(status);
  return status;
}

int LuaState::PCall(int nargs, int nresults, int errfunc) {
  int status = lua_pcall(L_, nargs, nresults, errfunc);
  if (status != 0) TakeError(status);
  return status;
}

int LuaState::DoBuffer(const char* data, size_t size, const char* chunkName) {
  int status = LoadBuffer(data, size, chunkName);
  if (status != 0) return status;
  // The loaded chunk is the function PCall calls, with no arguments.
  return PCall(0, 0, 0);
}

}  // namespace LuaPlus
