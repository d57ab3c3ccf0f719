#include "app/sim/scenario.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "app/sim/loopback_server.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/net/http_module.h"

namespace sevens::sim {
namespace {

// A bad script: reported as FILE:LINE: message, exit status 2.
struct ScriptError {
  std::string message;
};

struct Line {
  int number;
  std::vector<std::string> words;
  std::vector<bool> quoted;
};

std::vector<Line> Tokenize(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    Line line{number, {}, {}};
    size_t i = 0;
    while (i < raw.size()) {
      char c = raw[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#' && (line.words.empty() || i + 1 == raw.size() || raw[i + 1] == ' ' ||
                              raw[i + 1] == '\t')) {
        // A comment; "#Tag" inside a command is a selector.
        break;
      } else if (c == '"') {
        std::string word;
        ++i;
        bool closed = false;
        while (i < raw.size()) {
          if (raw[i] == '\\' && i + 1 < raw.size()) {
            char e = raw[i + 1];
            word += e == 'n' ? '\n' : e;
            i += 2;
          } else if (raw[i] == '"') {
            closed = true;
            ++i;
            break;
          } else {
            word += raw[i++];
          }
        }
        if (!closed) throw std::make_pair(number, std::string("unterminated quoted text"));
        line.words.push_back(word);
        line.quoted.push_back(true);
      } else if (c == '(') {
        // A vector keeps its spaces: (x, y, z).
        size_t close = raw.find(')', i);
        if (close == std::string::npos) throw std::make_pair(number, std::string("missing ')'"));
        line.words.push_back(raw.substr(i, close - i + 1));
        line.quoted.push_back(false);
        i = close + 1;
      } else {
        // A bare word may quote a part that holds spaces: @"Main Camera".position.
        std::string word;
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') {
          if (raw[i] == '"') {
            size_t close = raw.find('"', i + 1);
            if (close == std::string::npos) {
              throw std::make_pair(number, std::string("unterminated quoted text"));
            }
            word += raw.substr(i + 1, close - i - 1);
            i = close + 1;
          } else {
            word += raw[i++];
          }
        }
        line.words.push_back(word);
        line.quoted.push_back(false);
      }
    }
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<double> ParseNumber(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool IsInteger(const std::string& word) {
  size_t i = (word[0] == '-' || word[0] == '+') ? 1 : 0;
  if (i >= word.size()) return false;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
  }
  return true;
}

double NeedNumber(const std::string& word) {
  auto v = ParseNumber(word);
  if (!v) throw ScriptError{"bad number '" + word + "'"};
  return *v;
}

std::string Shown(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

// A number of a command's argument, within what the command can do with it: a value past the
// range is a mistake in the script, never a silent wrap or an endless run.
double NeedNumberIn(const std::string& word, double min, double max, const std::string& what) {
  const double v = NeedNumber(word);
  if (v < min || v > max) {
    throw ScriptError{what + " takes a number from " + Shown(min) + " to " + Shown(max) +
                      ", got '" + word + "'"};
  }
  return v;
}

int64_t NeedWholeIn(const std::string& word, int64_t min, int64_t max, const std::string& what) {
  const auto range = [&] {
    return ScriptError{what + " takes a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max) + ", got '" + word + "'"};
  };
  if (word.empty() || !IsInteger(word)) {
    if (ParseNumber(word)) throw range();
    throw ScriptError{"bad number '" + word + "'"};
  }
  errno = 0;
  const long long v = std::strtoll(word.c_str(), nullptr, 10);
  if (errno == ERANGE || v < min || v > max) throw range();
  return v;
}

// Longest a single frames, wait or until may run: a day of game time.
constexpr double kLongestRun = 86400;
constexpr int64_t kMostFrames = 10'000'000;
// Positions and speeds beyond this are no place in a stadium and lose a float's precision.
constexpr double kFarthest = 1e6;

Value ParseValue(const std::string& word, bool quoted) {
  if (quoted) return word;
  if (word == "true") return true;
  if (word == "false") return false;
  if (word == "none") return std::monostate{};
  if (word.front() == '(') {
    std::string inner = word.substr(1, word.size() - 2);
    float c[3];
    std::istringstream in(inner);
    std::string part;
    int n = 0;
    while (std::getline(in, part, ',')) {
      if (n == 3) throw ScriptError{"bad vector '" + word + "'"};
      size_t a = part.find_first_not_of(' '), b = part.find_last_not_of(' ');
      if (a == std::string::npos) throw ScriptError{"bad vector '" + word + "'"};
      auto v = ParseNumber(part.substr(a, b - a + 1));
      if (!v) throw ScriptError{"bad vector '" + word + "'"};
      c[n++] = static_cast<float>(*v);
    }
    if (n != 3) throw ScriptError{"bad vector '" + word + "'"};
    return Vec3{c[0], c[1], c[2]};
  }
  if (IsInteger(word)) {
    errno = 0;
    const long long v = std::strtoll(word.c_str(), nullptr, 10);
    if (errno == ERANGE) throw ScriptError{"number out of range '" + word + "'"};
    return static_cast<int64_t>(v);
  }
  if (auto v = ParseNumber(word)) return *v;
  throw ScriptError{"bad value '" + word + "' (texts are written in double quotes)"};
}

// A resolved path: what can be read, written or called there.
struct Target {
  using Getter = std::function<Value()>;
  using Setter = std::function<std::optional<std::string>(const Value&)>;
  using Caller = std::function<Value(const std::vector<Value>&, std::string&)>;

  Target(Getter g, Setter s = nullptr, Caller c = nullptr)
      : get(std::move(g)), set(std::move(s)), call(std::move(c)) {}

  Getter get;
  Setter set;
  Caller call;
};

// A path that names something real but that is not there now (no such object yet).
struct Missing {
  std::string what;
};

using Resolution = std::variant<Target, Missing>;

class Runner {
 public:
  Runner(ScenarioWorld& world, const ScenarioOptions& options, std::ostream& out)
      : world_(world), engine_(world.engine()), options_(options), out_(out) {}

  ScenarioResult Run(const std::string& text) {
    Log::AddSink(&capture_);
    if (options_.tracePath) {
      trace_.open(*options_.tracePath);
      if (!trace_) {
        Report(0, "cannot write the trace to " + *options_.tracePath);
        result_.scriptError = true;
      }
    }
    std::vector<Line> lines;
    try {
      lines = Tokenize(text);
    } catch (const std::pair<int, std::string>& e) {
      Report(e.first, e.second);
      result_.scriptError = true;
    }
    for (const Line& line : lines) {
      if (result_.scriptError) break;
      try {
        Execute(Expanded(line));
      } catch (const ScriptError& e) {
        Report(line.number, e.message);
        result_.scriptError = true;
      }
    }
    // The last of the trace reaches the file only as it closes; a full disk shows then.
    if (trace_.is_open()) {
      trace_.close();
      if (trace_.fail()) {
        Report(0, "cannot write the trace to " + *options_.tracePath);
        result_.scriptError = true;
      }
    }
    Log::RemoveSink(&capture_);
    out_ << result_.passed << " passed, " << result_.failed << " failed" << std::endl;
    return result_;
  }

 private:
  void Report(int line, const std::string& message) {
    out_ << options_.fileName << ":" << line << ": " << message << std::endl;
  }
  void Fail(int line, const std::string& message) {
    Report(line, message);
    ++result_.failed;
  }

  static void Arity(const Line& l, size_t min, size_t max) {
    size_t n = l.words.size() - 1;
    if (n < min || n > max) {
      throw ScriptError{
          "'" + l.words[0] + "' takes " +
          (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
          " argument(s), got " + std::to_string(n)};
    }
  }

  void Frame() {
    if (options_.frameLimit > 0 && frames_ >= options_.frameLimit) {
      throw ScriptError{"the script runs past its limit of " + std::to_string(options_.frameLimit) +
                        " frames"};
    }
    engine_.Frame(1.0f / fps_);
    ++frames_;
    if (trace_.is_open()) {
      nlohmann::json j;
      j["frame"] = frames_;
      j["time"] = engine_.time().time;
      for (const std::string& path : watches_) {
        Resolution r = Resolve(path);
        if (auto* t = std::get_if<Target>(&r)) {
          j[path] = FormatValue(t->get());
        } else {
          j[path] = nullptr;
        }
      }
      // A script's words and the game's texts need not be UTF-8; JSON must be.
      trace_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    }
  }

  void RunFor(double seconds) {
    // Unscaled time, so a paused game can still be driven.
    double end = engine_.time().unscaledTime + seconds - 1e-9;
    while (engine_.time().unscaledTime < end) Frame();
  }

  void Execute(const Line& l) {
    const std::string& cmd = l.words[0];
    if (cmd == "seed") {
      Arity(l, 1, 1);
      world_.Seed(static_cast<uint64_t>(
          NeedWholeIn(l.words[1], 0, std::numeric_limits<int64_t>::max(), "seed")));
    } else if (cmd == "fps") {
      Arity(l, 1, 1);
      fps_ = NeedNumberIn(l.words[1], 1, 1000, "fps");
    } else if (cmd == "prefs") {
      ExecutePrefs(l);
    } else if (cmd == "boot") {
      Arity(l, 0, 0);
      world_.Boot();
      WaitForLoad(l, "");
    } else if (cmd == "scene") {
      Arity(l, 1, 1);
      if (!engine_.LoadScene(l.words[1])) throw ScriptError{"no scene named '" + l.words[1] + "'"};
      WaitForLoad(l, l.words[1]);
    } else if (cmd == "frames") {
      Arity(l, 1, 1);
      const int64_t n = NeedWholeIn(l.words[1], 0, kMostFrames, "frames");
      for (int64_t i = 0; i < n; ++i) Frame();
    } else if (cmd == "wait") {
      Arity(l, 1, 1);
      RunFor(NeedNumberIn(l.words[1], 0, kLongestRun, "wait"));
    } else if (cmd == "until") {
      ExecuteUntil(l);
    } else if (cmd == "set") {
      Arity(l, 2, 2);
      Value v = ParseValue(l.words[2], l.quoted[2]);
      Resolution r = Resolve(l.words[1]);
      if (auto* m = std::get_if<Missing>(&r)) return Fail(l.number, m->what);
      Target& t = std::get<Target>(r);
      if (!t.set) throw ScriptError{"'" + l.words[1] + "' cannot be written"};
      if (auto e = t.set(v)) throw ScriptError{"set " + l.words[1] + ": " + *e};
    } else if (cmd == "call") {
      ExecuteCall(l);
    } else if (cmd == "touch") {
      Arity(l, 4, 5);
      const int taps =
          l.words.size() > 5 ? static_cast<int>(NeedWholeIn(l.words[5], 1, 100, "taps")) : 1;
      const int finger = static_cast<int>(NeedWholeIn(l.words[1], 0, 63, "finger"));
      const Vec2 at{static_cast<float>(NeedNumberIn(l.words[3], -kFarthest, kFarthest, "x")),
                    static_cast<float>(NeedNumberIn(l.words[4], -kFarthest, kFarthest, "y"))};
      std::string error;
      if (!world_.InjectTouch(finger, l.words[2], at, taps, error)) {
        throw ScriptError{error};
      }
    } else if (cmd == "key") {
      Arity(l, 2, 2);
      if (l.words[2] != "down" && l.words[2] != "up") throw ScriptError{"key: expected down or up"};
      std::string error;
      if (!world_.InjectKey(l.words[1], l.words[2] == "down", error)) throw ScriptError{error};
    } else if (cmd == "screen") {
      Arity(l, 2, 2);
      world_.SetScreenSize(static_cast<int>(NeedWholeIn(l.words[1], 1, 16384, "screen width")),
                           static_cast<int>(NeedWholeIn(l.words[2], 1, 16384, "screen height")));
    } else if (cmd == "teleport" || cmd == "velocity") {
      Arity(l, 4, 4);
      Vec3 v{static_cast<float>(NeedNumberIn(l.words[2], -kFarthest, kFarthest, cmd)),
             static_cast<float>(NeedNumberIn(l.words[3], -kFarthest, kFarthest, cmd)),
             static_cast<float>(NeedNumberIn(l.words[4], -kFarthest, kFarthest, cmd))};
      GameObject* o = SelectOrFail(l, l.words[1]);
      if (!o) return;
      if (cmd == "teleport") {
        world_.Teleport(*o, v);
      } else {
        std::string error;
        if (!world_.SetVelocity(*o, v, error)) Fail(l.number, error);
      }
    } else if (cmd == "watch") {
      Arity(l, 1, 1);
      Resolution r = Resolve(l.words[1]);
      if (auto* t = std::get_if<Target>(&r); t && !t->get) Read(*t, l.words[1]);
      watches_.push_back(l.words[1]);
    } else if (cmd == "print") {
      Arity(l, 1, 1);
      Resolution r = Resolve(l.words[1]);
      if (auto* m = std::get_if<Missing>(&r)) {
        out_ << l.words[1] << " = <" << m->what << ">" << std::endl;
      } else {
        out_ << l.words[1] << " = " << FormatValue(Read(std::get<Target>(r), l.words[1]))
             << std::endl;
      }
    } else if (cmd == "expect") {
      Arity(l, 3, 3);
      std::string actual;
      if (Check(l, actual)) {
        ++result_.passed;
      } else {
        Fail(l.number,
             "expected " + l.words[1] + " " + l.words[2] + " " + l.words[3] + ", got " + actual);
      }
    } else if (cmd == "expect-log" || cmd == "expect-no-log") {
      Arity(l, 1, 1);
      auto records = capture_.Records();
      bool found = false;
      for (size_t i = logMark_; i < records.size(); ++i) {
        if (records[i].text.find(l.words[1]) != std::string::npos) found = true;
      }
      logMark_ = records.size();
      bool wanted = cmd == "expect-log";
      if (found == wanted) {
        ++result_.passed;
      } else {
        Fail(l.number, std::string(wanted ? "expected a log line containing "
                                          : "expected no log line containing ") +
                           "\"" + l.words[1] + "\"");
      }
    } else if (cmd == "serve") {
      ExecuteServe(l);
    } else if (cmd == "fetch") {
      ExecuteFetch(l);
    } else if (cmd == "http") {
      ExecuteHttp(l);
    } else if (cmd == "server") {
      Arity(l, 1, 1);
      if (l.words[1] != "https") throw ScriptError{"server: expected https"};
      std::string error;
      if (!world_.ServeHttps(error)) throw ScriptError{"server https: " + error};
    } else {
      throw ScriptError{"unknown command '" + cmd + "'"};
    }
  }

  // `text` with every "{server}" replaced by the loopback server's address.
  std::string ExpandServer(std::string text) {
    static constexpr std::string_view kServer = "{server}";
    for (size_t at = text.find(kServer); at != std::string::npos; at = text.find(kServer, at)) {
      const std::string& base = world_.Server().BaseUrl();
      text.replace(at, kServer.size(), base);
      at += base.size();
    }
    return text;
  }

  // The line with "{server}" expanded in its quoted words.
  Line Expanded(const Line& l) {
    Line expanded = l;
    for (size_t i = 0; i < expanded.words.size(); ++i) {
      if (expanded.quoted[i]) expanded.words[i] = ExpandServer(std::move(expanded.words[i]));
    }
    return expanded;
  }

  // A number of seconds from 0 to `max`.
  static double Seconds(const std::string& word, const std::string& what, double max) {
    const double v = NeedNumber(word);
    if (v < 0 || v > max) {
      throw ScriptError{what + " takes seconds from 0 to " + FormatValue(max) + ", got " + word};
    }
    return v;
  }

  // A file named relative to the script's own folder.
  std::string ReadScriptFile(const std::string& name) const {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(options_.fileName).parent_path() / name;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    constexpr std::uintmax_t kMaxFile = std::uintmax_t{64} << 20;
    if (ec || size > kMaxFile) {
      throw ScriptError{"cannot serve the file " + path.string() +
                        (ec ? ": " + ec.message() : ": larger than 64 MB")};
    }
    std::ifstream in(path, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw ScriptError{"cannot read the file " + path.string()};
    return body;
  }

  // serve PATH (STATUS | hang | close) [text TEXT] [file FILE] [latency S] [delay S]
  //   [header "Name: value"]...
  void ExecuteServe(const Line& l) {
    if (l.words.size() < 3) throw ScriptError{"serve: expected a path and a status, hang or close"};
    const std::string& path = l.words[1];
    if (path.empty() || path[0] != '/' || path.find_first_of("?# \t\r\n") != std::string::npos) {
      throw ScriptError{"serve: a path starts with / and holds no query, got '" + path + "'"};
    }
    ServedPath served;
    const std::string& what = l.words[2];
    if (what == "hang") {
      served.behaviour = ServedPath::Behaviour::Hang;
    } else if (what == "close") {
      served.behaviour = ServedPath::Behaviour::Close;
    } else if (IsInteger(what) && std::atoll(what.c_str()) >= 100 &&
               std::atoll(what.c_str()) <= 599) {
      served.status = std::atoi(what.c_str());
    } else {
      throw ScriptError{"serve: expected a status from 100 to 599, hang or close, got '" + what +
                        "'"};
    }
    for (size_t i = 3; i < l.words.size(); i += 2) {
      const std::string& option = l.words[i];
      if (i + 1 >= l.words.size()) throw ScriptError{"serve: " + option + " needs a value"};
      const std::string& value = l.words[i + 1];
      if (option == "text") {
        served.body = value;
      } else if (option == "file") {
        // A document may point at other paths of the server ("{server}/menuad.png").
        served.body = ExpandServer(ReadScriptFile(value));
      } else if (option == "latency") {
        served.latency = Seconds(value, "latency", 3600);
      } else if (option == "delay") {
        served.delay = Seconds(value, "delay", 60);
      } else if (option == "header") {
        const size_t colon = value.find(':');
        if (colon == 0 || colon == std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos ||
            value.substr(0, colon).find_first_of(" \t") != std::string::npos) {
          throw ScriptError{"serve: a header reads \"Name: value\" on one line, got \"" +
                            OutsideText(value) + "\""};
        }
        const size_t start = value.find_first_not_of(' ', colon + 1);
        served.headers.emplace_back(value.substr(0, colon),
                                    start == std::string::npos ? "" : value.substr(start));
      } else {
        throw ScriptError{"serve: unknown option '" + option +
                          "' (text, file, latency, delay or header)"};
      }
    }
    world_.Server().Serve(path, std::move(served));
  }

  // fetch NAME URL [image]: a request through the game's own HTTP client, read back as
  // Fetch.NAME.done, .ok, .status, .error, .text, .width, .height and .frame.
  void ExecuteFetch(const Line& l) {
    Arity(l, 2, 3);
    const std::string& name = l.words[1];
    if (name.empty() || name.find_first_of(". \t") != std::string::npos) {
      throw ScriptError{"fetch: a name holds no dots or spaces, got '" + name + "'"};
    }
    if (l.words.size() > 3 && l.words[3] != "image") {
      throw ScriptError{"fetch: expected image or nothing after the address"};
    }
    auto* http = engine_.Module<HttpModule>();
    if (!http) throw ScriptError{"this runner has no HTTP client"};
    // The frame belongs to this request, even when a later fetch takes its name.
    auto frame = std::make_shared<int64_t>(-1);
    auto done = [this, name, frame](const HttpRequest& request) {
      *frame = static_cast<int64_t>(engine_.time().frameCount);
      Log::Info("fetch " + name +
                (request.Ok() ? " arrived" : " failed: " + OutsideText(request.Error())));
    };
    Fetch& fetch = fetches_[name];
    fetch.frame = frame;
    fetch.request = l.words.size() > 3 ? http->client().GetImage(l.words[2], done)
                                       : http->client().GetText(l.words[2], done);
  }

  // http timeout SECONDS: the game's requests made from now on give up after that long.
  void ExecuteHttp(const Line& l) {
    if (l.words.size() < 2 || l.words[1] != "timeout") throw ScriptError{"http: expected timeout"};
    Arity(l, 2, 2);
    auto* http = engine_.Module<HttpModule>();
    if (!http) throw ScriptError{"this runner has no HTTP client"};
    const double seconds = Seconds(l.words[2], "http timeout", 600);
    if (seconds < 0.01) throw ScriptError{"http timeout takes at least 0.01 seconds"};
    HttpSettings settings = http->settings();
    settings.totalTimeout = std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
    settings.connectTimeout = std::min(settings.connectTimeout, settings.totalTimeout);
    http->SetSettings(settings);
  }

  void ExecutePrefs(const Line& l) {
    if (l.words.size() < 2) throw ScriptError{"prefs: expected set-int, set-string or clear"};
    const std::string& sub = l.words[1];
    bool ok;
    if (sub == "set-int") {
      Arity(l, 3, 3);
      if (!IsInteger(l.words[3])) throw ScriptError{"bad integer '" + l.words[3] + "'"};
      ok = world_.PrefsSetInt(l.words[2],
                              NeedWholeIn(l.words[3], std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max(), "prefs set-int"));
    } else if (sub == "set-string") {
      Arity(l, 3, 3);
      ok = world_.PrefsSetString(l.words[2], l.words[3]);
    } else if (sub == "clear") {
      Arity(l, 1, 1);
      ok = world_.PrefsClear();
    } else {
      throw ScriptError{"prefs: unknown action '" + sub + "'"};
    }
    if (!ok) Fail(l.number, "the preference store could not be saved");
  }

  void WaitForLoad(const Line& l, const std::string& name) {
    // A load happens at the end of a frame; give it a few seconds of frames at most.
    for (int i = 0; i < 10 * fps_ && (engine_.sceneLoadPending() || i == 0); ++i) Frame();
    if (!name.empty() && engine_.activeScene().name != name) {
      Fail(l.number,
           "scene " + name + " did not load (active: " + engine_.activeScene().name + ")");
    }
  }

  void ExecuteUntil(const Line& l) {
    Arity(l, 3, 4);
    double limit = l.words.size() > 4 ? NeedNumberIn(l.words[4], 0, kLongestRun, "until") : 30.0;
    double end = engine_.time().unscaledTime + limit;
    std::string actual;
    while (!Check(l, actual)) {
      if (engine_.time().unscaledTime >= end - 1e-9) {
        return Fail(l.number, "expected " + l.words[1] + " " + l.words[2] + " " + l.words[3] +
                                  " within " + l.words.back() + " s, got " + actual);
      }
      Frame();
    }
    ++result_.passed;
  }

  void ExecuteCall(const Line& l) {
    if (l.words.size() < 2) throw ScriptError{"call: expected a path"};
    std::vector<Value> args;
    for (size_t i = 2; i < l.words.size(); ++i) {
      const std::string& w = l.words[i];
      if (!l.quoted[i] && !w.empty() && (w[0] == '@' || w[0] == '#' || w[0] == '$')) {
        GameObject* o = SelectOrFail(l, w);
        if (!o) return;
        args.push_back(ObjectRef{Handle<GameObject>(o)});
      } else {
        args.push_back(ParseValue(w, l.quoted[i]));
      }
    }
    Resolution r = Resolve(l.words[1]);
    if (auto* m = std::get_if<Missing>(&r)) return Fail(l.number, m->what);
    Target& t = std::get<Target>(r);
    if (!t.call) throw ScriptError{"'" + l.words[1] + "' is not an operation"};
    std::string error;
    t.call(args, error);
    if (!error.empty()) throw ScriptError{"call " + l.words[1] + ": " + error};
  }

  // What `print`, `expect`, `until` and `watch` see at a path. An operation that takes no
  // arguments and returns something reads as its result; any other is for `call` only.
  static Value Read(const Target& target, const std::string& path) {
    if (!target.get) {
      throw ScriptError{"'" + path + "' " +
                        (target.call ? "is an operation that takes arguments or returns nothing: "
                                       "use call"
                                     : "cannot be read")};
    }
    return target.get();
  }

  // An operation as a target: called by `call`, and read by the others when it takes no
  // arguments and returns a value. A static operation has no `instance`.
  static Target OperationTarget(const MethodInfo& m, std::function<void*()> instance) {
    Target::Caller call = [instance, &m](const std::vector<Value>& args,
                                         std::string& err) -> Value {
      void* p = instance ? instance() : nullptr;
      if (instance && !p) {
        err = "the object is gone";
        return {};
      }
      return m.call(p, args, err);
    };
    Target::Getter get;
    if (m.arity == 0 && m.returnsValue) {
      get = [call]() -> Value {
        std::string error;
        Value v = call({}, error);
        return error.empty() ? v : Value{};
      };
    }
    return Target{get, nullptr, call};
  }

  // Evaluates `PATH OP VALUE`; `actual` receives what was found.
  bool Check(const Line& l, std::string& actual) {
    const std::string& op = l.words[2];
    static const char* kOps[] = {"==", "!=", "<", "<=", ">", ">=", "~="};
    if (std::find(std::begin(kOps), std::end(kOps), op) == std::end(kOps)) {
      throw ScriptError{"unknown comparison '" + op + "'"};
    }
    Value expected = ParseValue(l.words[3], l.quoted[3]);
    Resolution r = Resolve(l.words[1]);
    if (auto* m = std::get_if<Missing>(&r)) {
      actual = "<" + m->what + ">";
      return false;
    }
    Value a = Read(std::get<Target>(r), l.words[1]);
    actual = FormatValue(a);
    return Compare(a, op, expected);
  }

  static bool Compare(const Value& a, const std::string& op, const Value& b) {
    auto na = reflect::AsNumber(a), nb = reflect::AsNumber(b);
    if (na && nb) {
      double x = *na, y = *nb;
      if (op == "==") return x == y;
      if (op == "!=") return x != y;
      if (op == "<") return x < y;
      if (op == "<=") return x <= y;
      if (op == ">") return x > y;
      if (op == ">=") return x >= y;
      return std::fabs(x - y) <= 0.001;
    }
    auto* va = std::get_if<Vec3>(&a);
    auto* vb = std::get_if<Vec3>(&b);
    if (va && vb) {
      if (op == "==") return *va == *vb;
      if (op == "!=") return !(*va == *vb);
      if (op == "~=") {
        return std::fabs(va->x - vb->x) <= 0.001f && std::fabs(va->y - vb->y) <= 0.001f &&
               std::fabs(va->z - vb->z) <= 0.001f;
      }
      throw ScriptError{"vectors compare only with ==, != and ~="};
    }
    bool eq;
    if (auto* ra = std::get_if<ObjectRef>(&a)) {
      if (auto* s = std::get_if<std::string>(&b)) {
        eq = ra->object && ra->object->name() == *s;
      } else if (std::holds_alternative<std::monostate>(b)) {
        eq = !ra->object;
      } else if (auto* rb = std::get_if<ObjectRef>(&b)) {
        eq = *ra == *rb;
      } else {
        throw ScriptError{"a reference compares with an object name or none"};
      }
    } else if (std::holds_alternative<std::monostate>(a)) {
      eq = std::holds_alternative<std::monostate>(b);
    } else if (a.index() == b.index()) {
      if (auto* sa = std::get_if<std::string>(&a)) {
        const std::string& sb = std::get<std::string>(b);
        if (op == "<") return *sa < sb;
        if (op == "<=") return *sa <= sb;
        if (op == ">") return *sa > sb;
        if (op == ">=") return *sa >= sb;
      }
      eq = a == b;
    } else {
      throw ScriptError{"cannot compare " + FormatValue(a) + " with " + FormatValue(b)};
    }
    if (op == "==" || op == "~=") return eq;
    if (op == "!=") return !eq;
    throw ScriptError{"'" + op + "' needs numbers"};
  }

  // Picks the object a selector names (@Name, #Tag, $Class, optional [k]), inactive ones too.
  GameObject* Select(const std::string& selector, std::string& missing) {
    if (selector.size() < 2) throw ScriptError{"bad selector '" + selector + "'"};
    char kind = selector[0];
    std::string name = selector.substr(1);
    int index = 0;
    if (!name.empty() && name.back() == ']') {
      size_t open = name.rfind('[');
      if (open == std::string::npos) throw ScriptError{"bad selector '" + selector + "'"};
      std::string k = name.substr(open + 1, name.size() - open - 2);
      if (!IsInteger(k)) throw ScriptError{"bad index in '" + selector + "'"};
      index = std::atoi(k.c_str());
      name = name.substr(0, open);
    }
    if (kind == '$' && !engine_.types().Find(name)) {
      throw ScriptError{"unknown class '" + name + "'"};
    }
    int seen = 0;
    for (GameObject* o : engine_.AllObjects()) {
      bool match = kind == '@'   ? o->name() == name
                   : kind == '#' ? o->tag() == name
                                 : o->GetComponentByName(name) != nullptr;
      if (match && seen++ == index) return o;
    }
    missing = "no object " + selector;
    return nullptr;
  }

  GameObject* SelectOrFail(const Line& l, const std::string& selector) {
    std::string missing;
    GameObject* o = Select(selector, missing);
    if (!o) Fail(l.number, missing);
    return o;
  }

  static std::pair<std::string, std::string> SplitFirst(const std::string& path) {
    size_t dot = path.find('.');
    if (dot == std::string::npos) return {path, ""};
    return {path.substr(0, dot), path.substr(dot + 1)};
  }

  Resolution Resolve(const std::string& path) {
    if (path.empty()) throw ScriptError{"empty path"};
    // PATH.x, .y and .z pick one component of a vector.
    if (path.size() > 2 && path[path.size() - 2] == '.' &&
        (path.back() == 'x' || path.back() == 'y' || path.back() == 'z')) {
      if (auto r = ResolveComponentOf(path.substr(0, path.size() - 2), path.back())) return *r;
    }
    return ResolveWhole(path);
  }

  std::optional<Resolution> ResolveComponentOf(const std::string& base, char axis) {
    Resolution r = Missing{};
    try {
      r = ResolveWhole(base);
    } catch (const ScriptError&) {
      return std::nullopt;
    }
    auto* t = std::get_if<Target>(&r);
    if (!t) return r;
    if (!t->get || !std::holds_alternative<Vec3>(t->get())) return std::nullopt;
    auto get = t->get;
    return Target{[get, axis]() -> Value {
      Value v = get();
      auto* p = std::get_if<Vec3>(&v);
      if (!p) return {};
      return double(axis == 'x' ? p->x : axis == 'y' ? p->y : p->z);
    }};
  }

  Resolution ResolveWhole(const std::string& path) {
    if (path[0] == '@' || path[0] == '#' || path[0] == '$') return ResolveObjectPath(path);
    auto [root, rest] = SplitFirst(path);
    if (root == "Time") return ResolveTime(rest);
    if (root == "Scene") {
      if (rest == "name") return Target{[this] { return Value(engine_.activeScene().name); }};
      if (rest == "buildIndex") {
        return Target{[this] { return Value(int64_t(engine_.activeScene().buildIndex)); }};
      }
      throw ScriptError{"unknown name '" + path + "'"};
    }
    if (root == "Anim") {
      // Anim.SELECTOR.CLIP: the clip is whatever follows the last dot.
      size_t last = rest.rfind('.');
      if (last == std::string::npos) throw ScriptError{"expected Anim.SELECTOR.CLIP"};
      std::string selector = rest.substr(0, last), clip = rest.substr(last + 1);
      std::string missing;
      GameObject* o = Select(selector, missing);
      if (!o) return Missing{missing};
      Handle<GameObject> h(o);
      if (!world_.IsClipPlaying(*o, clip)) return Missing{selector + " has no clip player"};
      return Target{[this, h, clip]() -> Value {
        if (!h) return std::monostate{};
        return Value(world_.IsClipPlaying(*h, clip).value_or(false));
      }};
    }
    if (root == "Server") return ResolveServer(rest, path);
    if (root == "Fetch") return ResolveFetch(rest, path);
    if (root == "Audio" || root == "Prefs") {
      std::string error;
      if (!world_.ReadService(path, error)) throw ScriptError{error};
      return Target{[this, path]() -> Value {
        std::string e;
        return world_.ReadService(path, e).value_or(std::monostate{});
      }};
    }
    return ResolveClassPath(root, rest, path);
  }

  // Server.url, Server.requests (every path), Server.requests./PATH.
  Resolution ResolveServer(const std::string& member, const std::string& path) {
    static constexpr std::string_view kRequests = "requests.";
    if (member == "url") return Target{[this] { return Value(world_.Server().BaseUrl()); }};
    if (member == "requests") {
      return Target{[this] { return Value(int64_t(world_.Server().Requests())); }};
    }
    if (member.starts_with(kRequests) && member.size() > kRequests.size()) {
      std::string served = member.substr(kRequests.size());
      return Target{[this, served] { return Value(int64_t(world_.Server().Requests(served))); }};
    }
    throw ScriptError{"unknown name '" + path + "' (Server.url, Server.requests, " +
                      "Server.requests./PATH)"};
  }

  // Fetch.NAME.MEMBER of a `fetch` made earlier in the script.
  Resolution ResolveFetch(const std::string& rest, const std::string& path) {
    // Named copies rather than a structured binding: clang 14, which builds the fuzzing
    // targets, cannot capture a binding in a lambda.
    const auto split = SplitFirst(rest);
    const std::string name = split.first, member = split.second;
    if (!fetches_.count(name)) throw ScriptError{"no fetch named '" + name + "' yet"};
    auto request = [this, name]() -> const HttpRequest& { return *fetches_.at(name).request; };
    if (member == "done") return Target{[request] { return Value(request().IsDone()); }};
    if (member == "ok") return Target{[request] { return Value(request().Ok()); }};
    if (member == "status") {
      return Target{[request] { return Value(int64_t(request().StatusCode())); }};
    }
    if (member == "error") return Target{[request] { return Value(request().Error()); }};
    if (member == "text") return Target{[request] { return Value(request().Text()); }};
    if (member == "width") {
      return Target{[request] { return Value(int64_t(request().Image().width)); }};
    }
    if (member == "height") {
      return Target{[request] { return Value(int64_t(request().Image().height)); }};
    }
    if (member == "frame") {
      return Target{[this, name] { return Value(*fetches_.at(name).frame); }};
    }
    throw ScriptError{"unknown name '" + path +
                      "' (done, ok, status, error, text, width, height or frame)"};
  }

  Resolution ResolveTime(const std::string& member) {
    Time& t = engine_.time();
    if (member == "time") return Target{[&t] { return Value(t.time); }};
    if (member == "unscaledTime") return Target{[&t] { return Value(t.unscaledTime); }};
    if (member == "deltaTime") return Target{[&t] { return Value(double(t.deltaTime)); }};
    if (member == "frameCount") return Target{[&t] { return Value(int64_t(t.frameCount)); }};
    if (member == "timeScale") {
      return Target{[&t] { return Value(double(t.timeScale)); },
                    [&t](const Value& v) -> std::optional<std::string> {
                      auto n = reflect::AsNumber(v);
                      if (!n || *n < 0 || *n > 100) return "expected a number from 0 to 100";
                      t.timeScale = static_cast<float>(*n);
                      return std::nullopt;
                    }};
    }
    throw ScriptError{"unknown name 'Time." + member + "'"};
  }

  static Target MemberTarget(const TypeInfo& type, const std::string& member,
                             std::function<void*()> instance, const std::string& path) {
    if (auto it = type.fields.find(member); it != type.fields.end()) {
      const FieldInfo& f = it->second;
      return Target{[instance, &f]() -> Value {
                      void* p = instance();
                      return p ? f.get(p) : Value{};
                    },
                    [instance, &f](const Value& v) -> std::optional<std::string> {
                      void* p = instance();
                      if (!p) return "the object is gone";
                      return f.set(p, v);
                    }};
    }
    if (auto it = type.methods.find(member); it != type.methods.end()) {
      return OperationTarget(it->second, instance);
    }
    throw ScriptError{"unknown name '" + path + "'"};
  }

  Resolution ResolveClassPath(const std::string& root, const std::string& member,
                              const std::string& path) {
    const TypeInfo* type = engine_.types().Find(root);
    if (!type) throw ScriptError{"unknown name '" + path + "'"};
    if (member.empty()) throw ScriptError{"'" + path + "' names a class, not a member"};
    if (auto it = type->statics.find(member); it != type->statics.end()) {
      const FieldInfo& f = it->second;
      return Target{[&f] { return f.get(nullptr); },
                    [&f](const Value& v) { return f.set(nullptr, v); }};
    }
    if (auto it = type->staticMethods.find(member); it != type->staticMethods.end()) {
      return OperationTarget(it->second, nullptr);
    }
    if (!type->fields.count(member) && !type->methods.count(member)) {
      throw ScriptError{"unknown name '" + path + "'"};
    }
    std::function<void*()> instance;
    if (type->singleton) {
      instance = type->singleton;
    } else if (type->isComponent) {
      // A component class without a singleton: its first instance in find order.
      instance = [this, type]() -> void* {
        for (GameObject* o : engine_.AllObjects()) {
          if (Component* c = o->GetComponentByName(type->name)) return type->fromComponent(c);
        }
        return nullptr;
      };
      if (!instance()) return Missing{"no " + type->name + " in the scene"};
    } else {
      throw ScriptError{"'" + root + "' has no instance to read '" + member + "' from"};
    }
    if (!instance()) return Missing{root + " has no instance now"};
    return MemberTarget(*type, member, instance, path);
  }

  Resolution ResolveObjectPath(const std::string& path) {
    // The selector ends at the first dot after its name (names may hold spaces, not dots).
    auto [selector, member] = SplitFirst(path);
    if (member.empty()) throw ScriptError{"'" + path + "' needs a member"};
    std::string missing;
    GameObject* found = Select(selector, missing);
    auto [first, rest] = SplitFirst(member);
    const TypeInfo* type = nullptr;
    bool builtin =
        rest.empty() &&
        (first == "position" || first == "rotation" || first == "active" || first == "velocity" ||
         first == "name" || first == "tag" || first == "localPosition" || first == "localScale");
    if (!builtin) {
      type = engine_.types().Find(first);
      if (!type || !type->isComponent) throw ScriptError{"unknown component '" + first + "'"};
      if (rest.empty()) throw ScriptError{"'" + path + "' needs a member of " + first};
      if (rest != "enabled" && !type->fields.count(rest) && !type->methods.count(rest)) {
        throw ScriptError{"unknown name '" + rest + "' of " + first};
      }
    }
    if (!found) return Missing{missing};
    Handle<GameObject> h(found);
    if (builtin) return BuiltinTarget(h, first);
    Component* component = found->GetComponentByName(first);
    if (!component) return Missing{selector + " has no " + first};
    Handle<Component> hc(component);
    if (rest == "enabled") {
      return Target{[hc]() -> Value { return hc ? Value(hc->enabled()) : Value{}; },
                    [hc](const Value& v) -> std::optional<std::string> {
                      auto* b = std::get_if<bool>(&v);
                      if (!b) return "expected true or false";
                      if (!hc) return "the component is gone";
                      hc->setEnabled(*b);
                      return std::nullopt;
                    }};
    }
    auto instance = [hc, type]() -> void* { return hc ? type->fromComponent(hc.get()) : nullptr; };
    return MemberTarget(*type, rest, instance, path);
  }

  Target BuiltinTarget(Handle<GameObject> h, const std::string& member) {
    auto expectVec = [](const Value& v, Vec3& out) -> std::optional<std::string> {
      return reflect::FromValue(v, out);
    };
    if (member == "position" || member == "localPosition") {
      bool local = member == "localPosition";
      return Target{[h, local]() -> Value {
                      if (!h) return {};
                      return local ? h->transform().localPosition() : h->transform().position();
                    },
                    [h, local, expectVec](const Value& v) -> std::optional<std::string> {
                      Vec3 p;
                      if (auto e = expectVec(v, p)) return e;
                      if (!h) return "the object is gone";
                      local ? h->transform().setLocalPosition(p) : h->transform().setPosition(p);
                      return std::nullopt;
                    }};
    }
    if (member == "localScale") {
      return Target{[h]() -> Value { return h ? Value(h->transform().localScale()) : Value{}; },
                    [h, expectVec](const Value& v) -> std::optional<std::string> {
                      Vec3 scale;
                      if (auto e = expectVec(v, scale)) return e;
                      if (!h) return "the object is gone";
                      h->transform().setLocalScale(scale);
                      return std::nullopt;
                    }};
    }
    if (member == "rotation") {
      return Target{[h]() -> Value { return h ? Value(h->transform().eulerAngles()) : Value{}; },
                    [h, expectVec](const Value& v) -> std::optional<std::string> {
                      Vec3 e;
                      if (auto err = expectVec(v, e)) return err;
                      if (!h) return "the object is gone";
                      h->transform().setEulerAngles(e);
                      return std::nullopt;
                    }};
    }
    if (member == "active") {
      return Target{[h]() -> Value { return h ? Value(h->activeSelf()) : Value{}; },
                    [h](const Value& v) -> std::optional<std::string> {
                      auto* b = std::get_if<bool>(&v);
                      if (!b) return "expected true or false";
                      if (!h) return "the object is gone";
                      h->SetActive(*b);
                      return std::nullopt;
                    }};
    }
    if (member == "name") return Target{[h]() -> Value { return h ? Value(h->name()) : Value{}; }};
    if (member == "tag") return Target{[h]() -> Value { return h ? Value(h->tag()) : Value{}; }};
    return Target{[this, h]() -> Value {
                    if (!h) return {};
                    auto v = world_.Velocity(*h);
                    return v ? Value(*v) : Value{};
                  },
                  [this, h](const Value& v) -> std::optional<std::string> {
                    Vec3 vel;
                    if (auto e = reflect::FromValue(v, vel)) return e;
                    if (!h) return "the object is gone";
                    std::string error;
                    if (!world_.SetVelocity(*h, vel, error)) return error;
                    return std::nullopt;
                  }};
  }

  ScenarioWorld& world_;
  Engine& engine_;
  const ScenarioOptions& options_;
  std::ostream& out_;
  ScenarioResult result_;
  CaptureSink capture_;
  size_t logMark_ = 0;
  double fps_ = 60;
  int64_t frames_ = 0;
  std::vector<std::string> watches_;
  std::ofstream trace_;

  // A request made with `fetch`, and the frame it arrived in (-1 until then).
  struct Fetch {
    std::optional<HttpRequest> request;
    std::shared_ptr<int64_t> frame;
  };
  std::map<std::string, Fetch, std::less<>> fetches_;
};

}  // namespace

ScenarioResult RunScenario(ScenarioWorld& world, const std::string& text,
                           const ScenarioOptions& options, std::ostream& out) {
  Runner runner(world, options, out);
  return runner.Run(text);
}

}  // namespace sevens::sim
