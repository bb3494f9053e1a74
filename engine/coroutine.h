// <coroutine> for every build: a standard library that ships only the Coroutines TS header
// (the web build's libc++ 13, used by clang 14 in C++20 mode) gets its names put into std, so
// the engine and the game write std::coroutine_handle and friends everywhere.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
