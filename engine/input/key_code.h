// Keyboard keys by code, and their names as scenario scripts and the desktop backend write them
// ("Escape", "UpArrow", "Alpha1", "F5").
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace sevens {

// One list gives both the enum and the names, so they cannot drift apart. The parameter is
// not named after a key: a parameter X would swallow the key X.
// clang-format off
#define SEVENS_KEY_CODES(KEY)                                                                  \
  KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M)   \
  KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z)   \
  KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4)                                  \
  KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9)                                  \
  KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow)                                   \
  KEY(Space) KEY(Return) KEY(Escape) KEY(Backspace) KEY(Tab) KEY(Delete)                       \
  KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt) \
  KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12)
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
