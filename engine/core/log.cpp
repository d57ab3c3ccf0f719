/*
 * Sends each log text to stderr, when enabled, and then to the added sinks in the order they were
 * added. The Log methods work on one process-wide state and hold its mutex while they do, so
 * records reach the sinks one at a time. CaptureSink has a mutex of its own because its readers do
 * not go through the log's.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace sevens {
namespace {

struct LogState {
  std::mutex mutex;
  StderrSink stderrSink;
  bool stderrEnabled = true;
  std::vector<LogSink*> sinks;
};

// Built on first use, so logging also works during the static initialisation of other files.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void StderrSink::Write(const LogRecord& record) {
  std::fprintf(stderr, "[%s] %s\n", LogLevelName(record.level).data(), record.text.c_str());
}

void CaptureSink::Write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

std::vector<LogRecord> CaptureSink::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

bool CaptureSink::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(records_.begin(), records_.end(),
                     [&](const LogRecord& r) { return r.text.find(text) != std::string::npos; });
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  LogRecord record{level, std::string(text)};
  // Held through the sink calls: a sink that calls Log from its Write would lock the same
  // non-recursive mutex again.
  std::lock_guard lock(s.mutex);
  if (s.stderrEnabled) s.stderrSink.Write(record);
  for (LogSink* sink : s.sinks) sink->Write(record);
}

void Log::AddSink(LogSink* sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Drops every entry of a sink that was added twice.
  s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::SetStderrEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = enabled;
}

}  // namespace sevens
