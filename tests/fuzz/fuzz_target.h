// The fuzz targets share one program: each registers its input function under its name,
// and the program runs the one VANTOR_FUZZ_TARGET names (see fuzz_main.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

using OneInput = int (*)(const uint8_t* data, size_t size);
using Initialize = int (*)(int* argc, char*** argv);

struct Registration {
  Registration(const char* name, OneInput run);
  Registration(const char* name, Initialize init);
};

}  // namespace fuzz

// VANTOR_FUZZ_TARGET(name)(const uint8_t* data, size_t size) { ... }
#define VANTOR_FUZZ_TARGET(name)                                                     \
  int name##_one_input(const uint8_t* data, size_t size);                           \
  const ::fuzz::Registration name##_run_registration(#name, &name##_one_input);     \
  int name##_one_input
// VANTOR_FUZZ_INIT(name)(int* argc, char*** argv) { ... }: once, before the first input.
#define VANTOR_FUZZ_INIT(name)                                                       \
  int name##_initialize(int* argc, char*** argv);                                   \
  const ::fuzz::Registration name##_init_registration(#name, &name##_initialize);   \
  int name##_initialize
