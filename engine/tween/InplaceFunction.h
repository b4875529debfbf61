#pragma once
// A move-only callable wrapper that keeps callables of up to Capacity bytes in
// its own storage, so tween callbacks capturing a few pointers never touch the
// heap. Bigger callables still work: they are boxed on the heap once, when the
// wrapper is made, never when it is called. The wrapper owns its callable.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
 public:
  InplaceFunction() = default;
  InplaceFunction(std::nullptr_t) {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
    Emplace<D>(std::forward<F>(f));
  }

  InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
  InplaceFunction& operator=(InplaceFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InplaceFunction(const InplaceFunction&) = delete;
  InplaceFunction& operator=(const InplaceFunction&) = delete;
  ~InplaceFunction() { Reset(); }

  InplaceFunction& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  explicit operator bool() const { return invoke_ != nullptr; }

  R operator()(Args... args) const { return invoke_(const_cast<Storage*>(&storage_), std::forward<Args>(args)...); }

  void Reset() {
    if (manage_) manage_(Op::Destroy, &storage_, nullptr);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

  // True when the callable lives in the wrapper's own storage (no heap box).
  bool IsInline() const { return invoke_ && !manage_(Op::IsBoxed, nullptr, nullptr); }

 private:
  // Pointer-aligned, so the wrapper is Capacity + two pointers with no padding.
  struct alignas(void*) Storage {
    unsigned char bytes[Capacity];
  };
  enum class Op { Move, Destroy, IsBoxed };
  // Arguments by value, so small ones (a vec4, an id) travel in registers.
  using Invoker = R (*)(Storage*, Args...);
  using Manager = bool (*)(Op, Storage*, Storage*);

  template <class D>
  static constexpr bool kFitsInline = sizeof(D) <= Capacity &&
                                      alignof(D) <= alignof(Storage) && std::is_nothrow_move_constructible_v<D>;

  template <class D, class F>
  void Emplace(F&& f) {
    if constexpr (kFitsInline<D>) {
      ::new (static_cast<void*>(&storage_)) D(std::forward<F>(f));
      invoke_ = [](Storage* s, Args... args) -> R {
        return (*std::launder(reinterpret_cast<D*>(s)))(std::forward<Args>(args)...);
      };
      manage_ = [](Op op, Storage* self, Storage* to) {
        if (op == Op::IsBoxed) return false;
        D* d = std::launder(reinterpret_cast<D*>(self));
        if (op == Op::Move) ::new (static_cast<void*>(to)) D(std::move(*d));
        d->~D();
        return false;
      };
    } else {
      D* box = new D(std::forward<F>(f));
      ::new (static_cast<void*>(&storage_)) D*(box);
      invoke_ = [](Storage* s, Args... args) -> R {
        return (**std::launder(reinterpret_cast<D**>(s)))(std::forward<Args>(args)...);
      };
      manage_ = [](Op op, Storage* self, Storage* to) {
        if (op == Op::IsBoxed) return true;
        D** p = std::launder(reinterpret_cast<D**>(self));
        if (op == Op::Move)
          ::new (static_cast<void*>(to)) D*(*p);
        else
          delete *p;
        return true;
      };
    }
  }

  void MoveFrom(InplaceFunction& other) noexcept {
    if (!other.invoke_) return;
    other.manage_(Op::Move, &other.storage_, &storage_);
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    other.invoke_ = nullptr;
    other.manage_ = nullptr;
  }

  // The invoker first: a call reads it and the start of the storage, one cache line.
  Invoker invoke_ = nullptr;
  Manager manage_ = nullptr;
  Storage storage_;
};

}  // namespace engine
