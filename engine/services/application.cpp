/*
 * Holds the quit request and the identifier for the whole process; the request is an atomic flag,
 * the identifier a plain string without a lock.
 */
#include "engine/services/application.h"

#include <atomic>
#include <utility>

namespace sevens {
namespace {

constexpr char kDefaultIdentifier[] = "com.sevens.football";

std::atomic<bool> quitRequested{false};

// Built on first use, so it is ready even during static initialization.
std::string& Identifier() {
  static std::string identifier = kDefaultIdentifier;
  return identifier;
}

}  // namespace

void Application::Quit() { quitRequested.store(true); }

bool Application::QuitRequested() { return quitRequested.load(); }

const std::string& Application::identifier() { return Identifier(); }

void Application::setIdentifier(std::string identifier) { Identifier() = std::move(identifier); }

void Application::ResetForTesting() {
  quitRequested.store(false);
  Identifier() = kDefaultIdentifier;
}

}  // namespace sevens
