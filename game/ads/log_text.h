// How values read in the advertising subsystem's log lines: flags as "True" and "False", times
// in seconds with as few digits as they need ("91.5", "-90").
#pragma once

#include <cstdio>
#include <string>

namespace sevens {

inline const char* BoolText(bool value) { return value ? "True" : "False"; }

inline std::string NumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  return buffer;
}

}  // namespace sevens
