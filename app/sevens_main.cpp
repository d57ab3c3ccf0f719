// sevens: the desktop game.
#include <chrono>

#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "engine/store/data_directory.h"
#include "game/game.h"
#include "platform/window.h"

int main(int, char**) {
  auto window = sevens::platform::Window::Open({});
  if (!window) return 1;
  sevens::Engine engine;
  sevens::RuntimeOptions runtime;
  runtime.dataDir = sevens::DataDirectory::Resolve();
  sevens::InstallEngineModules(engine, std::move(runtime));
  sevens::InstallGame(engine);
  auto last = std::chrono::steady_clock::now();
  while (window->PumpEvents()) {
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.Frame(dt);
    window->Clear(0.12f, 0.45f, 0.18f);
    window->Present();
  }
  return 0;
}
