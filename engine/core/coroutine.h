// C++20 coroutines under one name of ours, whichever standard library builds the game: <coroutine>
// where it has one, and otherwise the same names from <experimental/coroutine> (the libc++ of
// Debian's emscripten, whose clang compiles co_await against them).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>

namespace sevens::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sevens::coro
#else
#include <experimental/coroutine>

namespace sevens::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sevens::coro
#endif
