// A seam: an abstract class through which a lower layer calls the layer above it. The upper
// layer implements it and registers its one object in one place; the lower layer asks for it
// with Get. Asking while nothing is registered logs one ERROR line ("not connected: NAME")
// and gives null, so an unwired call shows in the log instead of quietly doing nothing.
//
//   class SoundOutput {
//     VANTOR_SEAM(SoundOutput)
//    public:
//     virtual void Play(...) = 0;
//   };
//   // in one .cpp of the lower layer, at global scope:
//   VANTOR_SEAM_DEFINE(ui::SoundOutput, "ui::SoundOutput")
//
// Every header that declares a seam is listed, with its reason, in tools/layering_exceptions.txt;
// the layering check fails on one that is not. Registered seams appear in the hook lists
// (ListHooks / EmptyHooks) beside the hook entries.
#pragma once

#include <vector>

#include "core/hook.h"

#define VANTOR_SEAM(Class)                                                 \
 public:                                                                   \
  /* Registers the implementation (not owned; null unregisters); returns \
     the one registered before. */                                         \
  static Class* Register(Class* impl);                                     \
  /* The registered implementation; null after an ERROR line when none. */ \
  static Class* Get();                                                     \
  static bool IsRegistered();                                              \
                                                                           \
 private:                                                                  \
  static Class*& SeamSlot();

#define VANTOR_SEAM_CONCAT_INNER(a, b) a##b
#define VANTOR_SEAM_CONCAT(a, b) VANTOR_SEAM_CONCAT_INNER(a, b)

#define VANTOR_SEAM_DEFINE(Class, Name)                                             \
  Class*& Class::SeamSlot() {                                                       \
    static Class* impl = nullptr;                                                   \
    return impl;                                                                    \
  }                                                                                 \
  Class* Class::Register(Class* impl) {                                             \
    Class* old = SeamSlot();                                                        \
    SeamSlot() = impl;                                                              \
    return old;                                                                     \
  }                                                                                 \
  Class* Class::Get() {                                                             \
    Class* impl = SeamSlot();                                                       \
    if (!impl) ::vantor::ReportNotConnected(Name);                                  \
    return impl;                                                                    \
  }                                                                                 \
  bool Class::IsRegistered() { return SeamSlot() != nullptr; }                      \
  static const ::vantor::HookTableRegistration VANTOR_SEAM_CONCAT(kSeamTable_, __COUNTER__)( \
      Name, [](std::vector<::vantor::HookState>& out) {                              \
        out.push_back(::vantor::HookState{Name, Class::IsRegistered()});             \
      });
