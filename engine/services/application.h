// The application as a whole: asking it to quit and the identifier it is published under.
#pragma once

#include <string>

namespace sevens {

class Application {
 public:
  // Asks the main loop to end after the current frame. Safe from any thread and from a signal
  // handler.
  static void Quit();
  static bool QuitRequested();

  // The store identifier ("com.sevens.football" unless set), which the rating screen turns into
  // a market:// address. Main thread only.
  static const std::string& identifier();
  static void setIdentifier(std::string identifier);

  // Puts both back to how the process started, for tests that share a process. The game never
  // calls it: a quit request is final.
  static void ResetForTesting();
};

}  // namespace sevens
