// One reference to a counted object (AddRef/Release): released when the holder is reset,
// assigned over or destroyed. Move-only, so a reference has one holder and is released once.
#pragma once

#include <cstddef>

template <class T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(std::nullptr_t) {}  // NOLINT: a null reference reads as nullptr
  // Takes over a reference the caller holds (what a Create or Get call handed out).
  explicit ComRef(T* object) : object_(object) {}
  ~ComRef() { reset(); }

  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ComRef(ComRef&& other) noexcept : object_(other.detach()) {}
  ComRef& operator=(ComRef&& other) noexcept {
    if (this != &other) reset(other.detach());
    return *this;
  }
  ComRef& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(std::nullptr_t) const { return object_ == nullptr; }

  // Releases the held reference, if any, and takes over object's.
  void reset(T* object = nullptr) {
    T* old = object_;
    object_ = object;
    if (old) old->Release();
  }
  // Gives the reference up without releasing it.
  T* detach() {
    T* object = object_;
    object_ = nullptr;
    return object;
  }
  // The slot for an out parameter: what was held is released first, so a reference the
  // call writes is the only one held.
  T** put() {
    reset();
    return &object_;
  }

 private:
  T* object_ = nullptr;
};
