// The engine's log: three levels, any number of sinks. Game code writes fixed texts; tests
// attach a CaptureSink and look for them.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sevens {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogRecord {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogRecord& record) = 0;
};

// Writes "[info] text" lines to stderr.
class StderrSink : public LogSink {
 public:
  void Write(const LogRecord& record) override;
};

// Keeps every record for later inspection.
class CaptureSink : public LogSink {
 public:
  void Write(const LogRecord& record) override;
  std::vector<LogRecord> Records() const;
  bool Contains(std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

// The process log. Sinks are borrowed: remove a sink before destroying it.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
  // Whether the default stderr sink is attached (on by default).
  static void SetStderrEnabled(bool enabled);
};

// Attaches a CaptureSink for the lifetime of the scope.
class ScopedLogCapture {
 public:
  ScopedLogCapture() { Log::AddSink(&sink_); }
  ~ScopedLogCapture() { Log::RemoveSink(&sink_); }
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureSink& sink() { return sink_; }
  bool Contains(std::string_view text) const { return sink_.Contains(text); }

 private:
  CaptureSink sink_;
};

}  // namespace sevens
