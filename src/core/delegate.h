// A bound callback of two words: an object and an invoker for one of its member functions,
// or a plain function and a fixed invoker. Empty when both words are null.
#pragma once

#include <utility>

template <typename Sig>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
 public:
  using Function = R (*)(Args...);

  Delegate() = default;

  // Binds obj->Method.
  template <auto Method, typename C>
  static Delegate Make(C* obj) {
    Delegate d;
    d.Bind<Method>(obj);
    return d;
  }
  template <auto Method, typename C>
  void Bind(C* obj) {
    object_ = obj;
    invoker_ = [](void* o, void*, Args... args) -> R {
      return (static_cast<C*>(o)->*Method)(std::forward<Args>(args)...);
    };
    function_ = nullptr;
  }
  // Binds a plain function; a null function clears the delegate.
  void BindFunction(Function fn) {
    if (!fn) {
      Clear();
      return;
    }
    object_ = nullptr;
    function_ = reinterpret_cast<void*>(fn);
    invoker_ = [](void*, void* f, Args... args) -> R {
      return reinterpret_cast<Function>(f)(std::forward<Args>(args)...);
    };
  }
  void Clear() {
    object_ = nullptr;
    function_ = nullptr;
    invoker_ = nullptr;
  }

  bool IsSet() const { return invoker_ != nullptr; }
  bool IsBound() const { return IsSet(); }
  explicit operator bool() const { return IsSet(); }

  // Calling an empty delegate does nothing and gives a default result.
  R operator()(Args... args) const {
    if (!invoker_) return R();
    return invoker_(object_, function_, std::forward<Args>(args)...);
  }

  bool operator==(const Delegate& o) const {
    return object_ == o.object_ && function_ == o.function_ && invoker_ == o.invoker_;
  }

 private:
  void* object_ = nullptr;
  void* function_ = nullptr;
  R (*invoker_)(void*, void*, Args...) = nullptr;
};
