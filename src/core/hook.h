// The lists behind the seams (core/seam.h), the abstract classes through which a lower layer
// reaches the layer above it. A seam asked for while nothing is registered logs one ERROR
// line naming it ("not connected: HOMSceneView") instead of quietly doing nothing, and every
// seam registers a lister so the program can name the ones still unconnected (the
// developer's start-up list, the scenario check).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vantor {

// Logs "not connected: NAME" as an ERROR, once per name until ForgetHookReports.
void ReportNotConnected(const char* name);
// The reports made so far are forgotten (tests).
void ForgetHookReports();
// The names reported since start-up (or the last ForgetHookReports).
std::vector<std::string> ReportedHooks();

// One seam as the lists see it: connected or not.
struct HookState {
  std::string name;
  bool set = false;
};

using HookLister = void (*)(std::vector<HookState>& out);
// A lister runs whenever the seams are listed; registering the same one again adds nothing.
void RegisterHookTable(const char* table, HookLister lister);
// Registers at static initialisation, beside the seam's own definition.
struct HookTableRegistration {
  HookTableRegistration(const char* table, HookLister lister) { RegisterHookTable(table, lister); }
};

// Every registered seam with its state, in registration order.
std::vector<HookState> ListHooks();
// The names of the seams not connected.
std::vector<std::string> EmptyHooks();
// One WARNING line for each seam not connected, and a count; the number of them.
std::size_t LogEmptyHooks();

}  // namespace vantor
