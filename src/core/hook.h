// Entries through which a lower layer reaches the layer above: a function pointer that
// knows its own name. An entry that is still empty when it is asked for or called logs one
// ERROR line naming it ("not connected: NavigationHooks.startRoomEffect") instead of quietly
// doing nothing, and every table of entries registers itself so the program can list the
// ones still empty (the developer's start-up list, the scenario check).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vantor {

// The entry's name as a template argument: the name lives in the type, so tables stay
// plain aggregates that copy, compare and brace-initialise as before.
template <std::size_t N>
struct HookName {
  char text[N];
  constexpr HookName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// Logs "not connected: NAME" as an ERROR, once per name until ForgetHookReports.
void ReportNotConnected(const char* name);
// The reports made so far are forgotten (tests).
void ForgetHookReports();
// The names reported since start-up (or the last ForgetHookReports).
std::vector<std::string> ReportedHooks();

template <HookName kName, typename Fn>
class Hook;

template <HookName kName, typename R, typename... A>
class Hook<kName, R (*)(A...)> {
 public:
  using Fn = R (*)(A...);

  constexpr Hook() = default;
  constexpr Hook(std::nullptr_t) {}
  template <typename F>
    requires std::is_convertible_v<F, Fn>
  constexpr Hook(F fn) : fn_(fn) {}
  // The same function from another table's entry.
  template <HookName Other>
  constexpr Hook(const Hook<Other, Fn>& other) : fn_(other.Get()) {}

  static constexpr const char* Name() { return kName.text; }

  // Asking whether the entry is there is the caller's way of calling it: an empty entry
  // reports itself here.
  explicit operator bool() const {
    if (!fn_) ReportNotConnected(kName.text);
    return fn_ != nullptr;
  }
  // Filled or not, without a report (installers and lists).
  bool IsSet() const { return fn_ != nullptr; }
  Fn Get() const { return fn_; }

  R operator()(A... args) const {
    if (!fn_) {
      ReportNotConnected(kName.text);
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R();
      }
    }
    return fn_(std::forward<A>(args)...);
  }

  friend bool operator==(const Hook& a, const Hook& b) { return a.fn_ == b.fn_; }
  friend bool operator==(const Hook& a, Fn b) { return a.fn_ == b; }
  friend bool operator==(const Hook& a, std::nullptr_t) { return a.fn_ == nullptr; }

 private:
  Fn fn_ = nullptr;
};

// One entry of a table as the lists see it.
struct HookState {
  std::string name;
  bool set = false;
};

// Adds the entries' states to a list (a table's lister names its entries once).
template <typename... H>
void CollectHooks(std::vector<HookState>& out, const H&... hooks) {
  (out.push_back(HookState{H::Name(), hooks.IsSet()}), ...);
}

using HookLister = void (*)(std::vector<HookState>& out);
// A table: its lister runs whenever the entries are listed.
void RegisterHookTable(const char* table, HookLister lister);
// Registers at static initialisation, beside the table's own definition.
struct HookTableRegistration {
  HookTableRegistration(const char* table, HookLister lister) { RegisterHookTable(table, lister); }
};

// Every registered entry with its state, in registration order.
std::vector<HookState> ListHooks();
// The names of the entries still empty.
std::vector<std::string> EmptyHooks();
// One WARNING line for each empty entry, and a count; the number of empty entries.
std::size_t LogEmptyHooks();

}  // namespace vantor
