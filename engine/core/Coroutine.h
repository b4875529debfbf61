#pragma once
// The coroutine vocabulary routines are written with (Coroutine::Handle,
// SuspendAlways), taken from <coroutine> where the standard library has it.
// Debian's emscripten ships libc++ 13, which has only the Coroutines TS
// header; its clang finds the TS types itself, so aliases are all it takes.
#if __has_include(<coroutine>)
#include <coroutine>
#define ENGINE_COROUTINE_NAMESPACE std
#else
#include <experimental/coroutine>
#define ENGINE_COROUTINE_NAMESPACE std::experimental
#endif

namespace engine {

template <class Promise = void>
using CoroutineHandle = ENGINE_COROUTINE_NAMESPACE::coroutine_handle<Promise>;
using SuspendAlways = ENGINE_COROUTINE_NAMESPACE::suspend_always;

}  // namespace engine

#undef ENGINE_COROUTINE_NAMESPACE
