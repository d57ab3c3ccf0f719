// Keyboard keys by code, and their names as scenario scripts and the desktop backend write them
// ("Escape", "UpArrow", "Alpha1", "F5").
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace sevens {

// One list gives both the enum and the names, so they cannot drift apart.
// clang-format off
#define SEVENS_KEY_CODES(X)                                                                    \
  X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M)                             \
  X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                             \
  X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4)                                            \
  X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9)                                            \
  X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                                           \
  X(Space) X(Return) X(Escape) X(Backspace) X(Tab) X(Delete)                                   \
  X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)             \
  X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)
// clang-format on

// Escape doubles as the phone's back key: the platform reports the back button as Escape.
enum class KeyCode {
#define SEVENS_KEY_ENUM(name) name,
  SEVENS_KEY_CODES(SEVENS_KEY_ENUM)
#undef SEVENS_KEY_ENUM
};

inline constexpr size_t kKeyCodeCount = 0
#define SEVENS_KEY_COUNT(name) +1
    SEVENS_KEY_CODES(SEVENS_KEY_COUNT)
#undef SEVENS_KEY_COUNT
    ;

std::string_view KeyName(KeyCode key);
// Matches names regardless of case ("escape" is Escape); nullopt for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace sevens
