// Puts the program's global state back after every test.
//
// Every test of a test program may run in one process, shuffled and repeated
// (tools/run_shuffled.sh), so whatever one test leaves in a global reaches the tests that run
// after it. The GlobalReset listener takes the value of every registered global when the test
// program starts and puts that value back after each test, once its fixture is destroyed
// (OnTestEnd). Each test therefore starts from the program's start state, whatever ran
// before it.
//
// Consequences for tests:
//  - A test that needs a global in some state sets it up itself (SetUp or the test body);
//    it need not undo it, though restoring what it changed is still good manners.
//  - Suite-wide setup (SetUpTestSuite, global environments) of a registered global lasts
//    for one test only. Set such state up per test.
//
// Registering: a global is a name, a save function that returns its value (any copyable
// type) and a restore function that takes that value back. Globals are saved and restored
// in registration order. The engine's and the platform stand-ins' globals are registered in
// one place, RegisterEngineGlobals in global_reset.cpp: a new subsystem with a global adds
// its lines there. A test file may register a global of its own with a GlobalRegistration
// object at namespace scope (not from a support library file: the linker drops objects of
// a static library that nothing refers to).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace testing_support {

// Puts one saved value back.
using Restorer = std::function<void()>;
// Takes a global's value now and returns how to put it back.
using Saver = std::function<Restorer()>;

// The basic form: the saver captures whatever it needs. A global registered after the
// program-start snapshot is saved at once.
void RegisterGlobalSaver(std::string name, Saver save);

// save() returns the value (a copy); restore(value) puts it back.
template <typename Save, typename Restore>
void RegisterGlobal(std::string name, Save save, Restore restore) {
  RegisterGlobalSaver(std::move(name), [save = std::move(save),
                                        restore = std::move(restore)]() -> Restorer {
    using Value = std::decay_t<std::invoke_result_t<Save&>>;
    auto value = std::make_shared<const Value>(save());
    return [value, restore] { restore(*value); };
  });
}

// A global whose start state needs no snapshot: reset() puts it there. prepare() runs when
// the snapshot is taken (to make a singleton then, say); it may be empty.
void RegisterReset(std::string name, std::function<void()> reset,
                   std::function<void()> prepare = nullptr);

// Names of the registered globals, in registration order.
std::vector<std::string> RegisteredGlobals();

// Saves every registered global (the program-start snapshot) / puts every one back.
void SnapshotGlobals();
void RestoreGlobals();

// Registers a global from a test file at static initialisation.
class GlobalRegistration {
 public:
  template <typename Save, typename Restore>
  GlobalRegistration(std::string name, Save save, Restore restore) {
    RegisterGlobal(std::move(name), std::move(save), std::move(restore));
  }
};

// The listener: snapshot when the program starts, restore after each test and at the end.
class GlobalReset : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const ::testing::UnitTest& unit) override;
  void OnTestEnd(const ::testing::TestInfo& test) override;
  void OnTestProgramEnd(const ::testing::UnitTest& unit) override;
};

// Registers the engine's globals (once) and appends a GlobalReset to GoogleTest's
// listeners. Call after InitGoogleTest and after main has set up what every test starts
// with (that state is part of the snapshot).
void InstallGlobalReset();

// The engine's and the platform stand-ins' globals; InstallGlobalReset calls it.
void RegisterEngineGlobals();

}  // namespace testing_support
