/*
 * Carries out the commands of a scenario script. Execute looks up a line's first word in kCommands
 * and calls the handler beside it, which checks its arguments and then acts on the world, the
 * engine or the state kept in ScriptRun. Mistakes in the script throw ScriptError and end it,
 * while a condition that does not hold in the game goes to run.Fail with the line number. Game
 * time moves where a handler calls run.Frame or run.RunFor, so commands that call neither take
 * effect between two frames.
 */
#include "app/sim/scenario/commands.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string_view>

#include "app/sim/loopback_server.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/net/http_module.h"

namespace sevens::sim::scenario {
namespace {

// Longest a single frames, wait or until may run: a day of game time.
constexpr double kLongestRun = 86400;
// `frames` is bounded by count, so the time it covers depends on fps: at 1000 frames a second this
// is 10,000 s.
constexpr int64_t kMostFrames = 10'000'000;
// Positions and speeds beyond this are no place in a stadium and lose a float's precision.
constexpr double kFarthest = 1e6;

// A number of seconds from 0 to `max`.
double Seconds(const std::string& word, const std::string& what, double max) {
  const double v = NeedNumber(word);
  if (v < 0 || v > max) {
    throw ScriptError{what + " takes seconds from 0 to " + FormatValue(max) + ", got " + word};
  }
  return v;
}

// A file named relative to the script's own folder.
std::string ReadScriptFile(const ScriptRun& run, const std::string& name) {
  namespace fs = std::filesystem;
  // A script named without a folder has an empty parent path, so the name is then looked up from
  // the working directory. An absolute name replaces the folder altogether.
  const fs::path path = fs::path(run.options.fileName).parent_path() / name;
  std::error_code ec;
  // Asking for the size first refuses a missing file, or one beyond 67,108,864 bytes, before
  // anything is read into memory.
  const auto size = fs::file_size(path, ec);
  constexpr std::uintmax_t kMaxFile = std::uintmax_t{64} << 20;
  if (ec || size > kMaxFile) {
    throw ScriptError{"cannot serve the file " + path.string() +
                      (ec ? ": " + ec.message() : ": larger than 64 MB")};
  }
  std::ifstream in(path, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A stream that failed to open is neither good nor at its end, which is how a file that has a
  // size but cannot be opened is caught here.
  if (!in.good() && !in.eof()) throw ScriptError{"cannot read the file " + path.string()};
  return body;
}

// Evaluates `PATH OP VALUE`; `actual` receives what was found.
bool Check(ScriptRun& run, const ScriptLine& l, std::string& actual) {
  // The command itself is word 0, so path, operator and value are words 1 to 3. `expect` and
  // `until` share this layout.
  const std::string& op = l.words[2];
  if (!IsComparison(op)) throw ScriptError{"unknown comparison '" + op + "'"};
  Value expected = ParseValue(l.words[3], l.quoted[3]);
  // Resolved afresh on every call, so that `until` notices an object that appears while it waits.
  // A missing name makes the check false whatever the operator, even for an inequality, and does
  // not end the script.
  Resolution r = run.names.Resolve(l.words[1]);
  if (auto* m = std::get_if<Missing>(&r)) {
    actual = "<" + m->what + ">";
    return false;
  }
  Value a = Names::Read(std::get<Target>(r), l.words[1]);
  actual = FormatValue(a);
  return Compare(a, op, expected);
}

// Runs at least one frame even when no load is pending, then goes on while one is, up to ten
// seconds' worth: at 60 fps that is 600 frames. An empty name, as `boot` passes, skips the check
// on which scene became active.
void WaitForLoad(ScriptRun& run, const ScriptLine& l, const std::string& name) {
  // A load happens at the end of a frame; give it a few seconds of frames at most.
  for (int i = 0; i < 10 * run.fps && (run.engine.sceneLoadPending() || i == 0); ++i) run.Frame();
  if (!name.empty() && run.engine.activeScene().name != name) {
    run.Fail(l.number,
             "scene " + name + " did not load (active: " + run.engine.activeScene().name + ")");
  }
}

HttpModule& NeedHttp(ScriptRun& run) {
  auto* http = run.engine.Module<HttpModule>();
  if (!http) throw ScriptError{"this runner has no HTTP client"};
  return *http;
}

void Seed(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 1, 1);
  // Seeds stop at the largest signed 64-bit value, so the cast to unsigned never changes the
  // number.
  run.world.Seed(static_cast<uint64_t>(
      NeedWholeIn(l.words[1], 0, std::numeric_limits<int64_t>::max(), "seed")));
}

void Fps(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 1, 1);
  // This also moves the cap in WaitForLoad, which is ten times the rate.
  run.fps = NeedNumberIn(l.words[1], 1, 1000, "fps");
}

void Prefs(ScriptRun& run, const ScriptLine& l) {
  // The action is looked at before the arity, because the set forms take three arguments and clear
  // takes one.
  if (l.words.size() < 2) throw ScriptError{"prefs: expected set-int, set-string or clear"};
  const std::string& sub = l.words[1];
  bool ok;
  if (sub == "set-int") {
    CheckArity(l, 3, 3);
    if (!IsInteger(l.words[3])) throw ScriptError{"bad integer '" + l.words[3] + "'"};
    ok = run.world.PrefsSetInt(l.words[2],
                               NeedWholeIn(l.words[3], std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max(), "prefs set-int"));
  } else if (sub == "set-string") {
    CheckArity(l, 3, 3);
    ok = run.world.PrefsSetString(l.words[2], l.words[3]);
  } else if (sub == "clear") {
    CheckArity(l, 1, 1);
    ok = run.world.PrefsClear();
  } else {
    throw ScriptError{"prefs: unknown action '" + sub + "'"};
  }
  // A store that cannot save counts as a failed check, not as a bad script, so the lines after it
  // still run.
  if (!ok) run.Fail(l.number, "the preference store could not be saved");
}

void Boot(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 0, 0);
  run.world.Boot();
  WaitForLoad(run, l, "");
}

void Scene(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 1, 1);
  // An unknown name ends the script here, whereas a known scene that does not become active in
  // time is a failure reported by WaitForLoad.
  if (!run.engine.LoadScene(l.words[1])) throw ScriptError{"no scene named '" + l.words[1] + "'"};
  WaitForLoad(run, l, l.words[1]);
}

void Frames(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 1, 1);
  const int64_t n = NeedWholeIn(l.words[1], 0, kMostFrames, "frames");
  for (int64_t i = 0; i < n; ++i) run.Frame();
}

void Wait(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 1, 1);
  run.RunFor(NeedNumberIn(l.words[1], 0, kLongestRun, "wait"));
}

// Tests the condition before running any frame, so one that already holds costs no game time, and
// a limit of 0 means a single test. However many tries it takes, success counts as one pass.
void Until(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 3, 4);
  double limit = l.words.size() > 4 ? NeedNumberIn(l.words[4], 0, kLongestRun, "until") : 30.0;
  // Measured in unscaled time, so that a game that slows or stops its own time scale still reaches
  // the limit.
  double end = run.engine.time().unscaledTime + limit;
  std::string actual;
  while (!Check(run, l, actual)) {
    // Frame durations added up in floating point can land a hair short of the limit; the tolerance
    // keeps that from costing an extra frame.
    if (run.engine.time().unscaledTime >= end - 1e-9) {
      return run.Fail(l.number, "expected " + l.words[1] + " " + l.words[2] + " " + l.words[3] +
                                    " within " + l.words.back() + " s, got " + actual);
    }
    run.Frame();
  }
  ++run.result.passed;
}

void Set(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 2, 2);
  Value v = ParseValue(l.words[2], l.quoted[2]);
  Resolution r = run.names.Resolve(l.words[1]);
  // Whether a name stands for something can depend on the state of the game, so a missing one is a
  // failure. A target that cannot be written, or that refuses the value, is a mistake in the
  // script and ends it.
  if (auto* m = std::get_if<Missing>(&r)) return run.Fail(l.number, m->what);
  Target& t = std::get<Target>(r);
  if (!t.set) throw ScriptError{"'" + l.words[1] + "' cannot be written"};
  if (auto e = t.set(v)) throw ScriptError{"set " + l.words[1] + ": " + *e};
}

void Call(ScriptRun& run, const ScriptLine& l) {
  if (l.words.size() < 2) throw ScriptError{"call: expected a path"};
  std::vector<Value> args;
  for (size_t i = 2; i < l.words.size(); ++i) {
    const std::string& w = l.words[i];
    // An unquoted word starting with @, # or $ selects an object and is passed as a reference.
    // Quoting turns this off: #7 is a selector, while "#7" goes to ParseValue.
    if (!l.quoted[i] && !w.empty() && (w[0] == '@' || w[0] == '#' || w[0] == '$')) {
      GameObject* o = run.SelectOrFail(l, w);
      // SelectOrFail has already reported the failure, so the operation is dropped without a
      // second message.
      if (!o) return;
      args.push_back(ObjectRef{Handle<GameObject>(o)});
    } else {
      args.push_back(ParseValue(w, l.quoted[i]));
    }
  }
  Resolution r = run.names.Resolve(l.words[1]);
  if (auto* m = std::get_if<Missing>(&r)) return run.Fail(l.number, m->what);
  Target& t = std::get<Target>(r);
  if (!t.call) throw ScriptError{"'" + l.words[1] + "' is not an operation"};
  std::string error;
  t.call(args, error);
  // Success is judged by the text left in `error`, which therefore has to start out empty.
  if (!error.empty()) throw ScriptError{"call " + l.words[1] + ": " + error};
}

// The words are finger, phase, x, y and an optional tap count, which is 1 when left out. The phase
// goes to the world as written, and the message the world leaves in `error` becomes the script
// error.
void Touch(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 4, 5);
  const int taps =
      l.words.size() > 5 ? static_cast<int>(NeedWholeIn(l.words[5], 1, 100, "taps")) : 1;
  const int finger = static_cast<int>(NeedWholeIn(l.words[1], 0, 63, "finger"));
  const Vec2 at{static_cast<float>(NeedNumberIn(l.words[3], -kFarthest, kFarthest, "x")),
                static_cast<float>(NeedNumberIn(l.words[4], -kFarthest, kFarthest, "y"))};
  std::string error;
  if (!run.world.InjectTouch(finger, l.words[2], at, taps, error)) throw ScriptError{error};
}

void Key(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 2, 2);
  // The world receives only a bool, so without this test a misspelt `down` would be taken as a key
  // release.
  if (l.words[2] != "down" && l.words[2] != "up") throw ScriptError{"key: expected down or up"};
  std::string error;
  if (!run.world.InjectKey(l.words[1], l.words[2] == "down", error)) throw ScriptError{error};
}

void Screen(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 2, 2);
  run.world.SetScreenSize(static_cast<int>(NeedWholeIn(l.words[1], 1, 16384, "screen width")),
                          static_cast<int>(NeedWholeIn(l.words[2], 1, 16384, "screen height")));
}

// SELECTOR X Y Z, for `teleport` and `velocity`: the object, or null once the line has failed.
GameObject* ObjectAndVector(ScriptRun& run, const ScriptLine& l, Vec3& v) {
  // The numbers are read before the object is looked for, so a bad number ends the script even
  // when the selector would match nothing. The command's own word labels the numbers, so that an
  // error names `teleport` or `velocity` as the script does.
  CheckArity(l, 4, 4);
  const std::string& cmd = l.words[0];
  v = Vec3{static_cast<float>(NeedNumberIn(l.words[2], -kFarthest, kFarthest, cmd)),
           static_cast<float>(NeedNumberIn(l.words[3], -kFarthest, kFarthest, cmd)),
           static_cast<float>(NeedNumberIn(l.words[4], -kFarthest, kFarthest, cmd))};
  return run.SelectOrFail(l, l.words[1]);
}

void Teleport(ScriptRun& run, const ScriptLine& l) {
  Vec3 v;
  if (GameObject* o = ObjectAndVector(run, l, v)) run.world.Teleport(*o, v);
}

void Velocity(ScriptRun& run, const ScriptLine& l) {
  Vec3 v;
  GameObject* o = ObjectAndVector(run, l, v);
  if (!o) return;
  std::string error;
  // A refusal by the world is a failed check here, unlike in `touch` and `key`, where it ends the
  // script.
  if (!run.world.SetVelocity(*o, v, error)) run.Fail(l.number, error);
}

void Watch(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 1, 1);
  Resolution r = run.names.Resolve(l.words[1]);
  // A target without a getter is put through Read at once, so that a complaint about it belongs to
  // this line and not to a later frame. A name that is still missing is accepted, since it may
  // come to stand for something later.
  if (auto* t = std::get_if<Target>(&r); t && !t->get) Names::Read(*t, l.words[1]);
  run.watches.push_back(l.words[1]);
}

void Print(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 1, 1);
  Resolution r = run.names.Resolve(l.words[1]);
  // A missing name is printed as its reason in angle brackets and counts as neither a pass nor a
  // failure.
  if (auto* m = std::get_if<Missing>(&r)) {
    run.out << l.words[1] << " = <" << m->what << ">" << std::endl;
  } else {
    run.out << l.words[1] << " = " << FormatValue(Names::Read(std::get<Target>(r), l.words[1]))
            << std::endl;
  }
}

void Expect(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 3, 3);
  std::string actual;
  if (Check(run, l, actual)) {
    ++run.result.passed;
  } else {
    run.Fail(l.number,
             "expected " + l.words[1] + " " + l.words[2] + " " + l.words[3] + ", got " + actual);
  }
}

// `expect-log TEXT` (`wanted`) and `expect-no-log TEXT`, over the lines since the last of either.
void ExpectLogLine(ScriptRun& run, const ScriptLine& l, bool wanted) {
  CheckArity(l, 1, 1);
  auto records = run.log.sink().Records();
  bool found = false;
  for (size_t i = run.logMark; i < records.size(); ++i) {
    if (records[i].text.find(l.words[1]) != std::string::npos) found = true;
  }
  // The mark moves on whether or not the text was found, so each record is judged once. With "one"
  // and "two" logged in that order, `expect-log two` passes, but an `expect-log one` right after
  // it fails because both records are already behind the mark.
  run.logMark = records.size();
  // When nothing was logged since the mark, `found` stays false, which passes `expect-no-log` and
  // fails `expect-log`.
  if (found == wanted) {
    ++run.result.passed;
  } else {
    run.Fail(l.number, std::string(wanted ? "expected a log line containing "
                                          : "expected no log line containing ") +
                           "\"" + l.words[1] + "\"");
  }
}

void ExpectLog(ScriptRun& run, const ScriptLine& l) { ExpectLogLine(run, l, true); }
void ExpectNoLog(ScriptRun& run, const ScriptLine& l) { ExpectLogLine(run, l, false); }

// serve PATH (STATUS | hang | close) [text TEXT] [file FILE] [latency S] [delay S]
//   [header "Name: value"]...
void Serve(ScriptRun& run, const ScriptLine& l) {
  if (l.words.size() < 3) throw ScriptError{"serve: expected a path and a status, hang or close"};
  const std::string& path = l.words[1];
  if (path.empty() || path[0] != '/' || path.find_first_of("?# \t\r\n") != std::string::npos) {
    throw ScriptError{"serve: a path starts with / and holds no query, got '" + path + "'"};
  }
  // Filled in completely before it is handed to the server at the end, so a bad option throws
  // without leaving the path half described.
  ServedPath served;
  const std::string& what = l.words[2];
  if (what == "hang") {
    served.behaviour = ServedPath::Behaviour::Hang;
  } else if (what == "close") {
    served.behaviour = ServedPath::Behaviour::Close;
  } else if (IsInteger(what) && std::atoll(what.c_str()) >= 100 &&
             std::atoll(what.c_str()) <= 599) {
    // The range was checked in the wider type first, so narrowing to int cannot change the value.
    // IsInteger has to come before that, because atoll would read 200x as 200.
    served.status = std::atoi(what.c_str());
  } else {
    throw ScriptError{"serve: expected a status from 100 to 599, hang or close, got '" + what +
                      "'"};
  }
  // Options come in pairs from word 3 on. `text` and `file` fill the same body, so the later one
  // wins, while each `header` adds another entry.
  for (size_t i = 3; i < l.words.size(); i += 2) {
    const std::string& option = l.words[i];
    if (i + 1 >= l.words.size()) throw ScriptError{"serve: " + option + " needs a value"};
    const std::string& value = l.words[i + 1];
    if (option == "text") {
      served.body = value;
    } else if (option == "file") {
      // A document may point at other paths of the server ("{server}/menuad.png").
      served.body = run.ExpandServer(ReadScriptFile(run, value));
    } else if (option == "latency") {
      served.latency = Seconds(value, "latency", 3600);
    } else if (option == "delay") {
      served.delay = Seconds(value, "delay", 60);
    } else if (option == "header") {
      const size_t colon = value.find(':');
      // A colon at position 0 would mean an empty name, and a line break in the value would begin
      // another header line. Spaces and tabs are refused in the name only.
      if (colon == 0 || colon == std::string::npos ||
          value.find_first_of("\r\n") != std::string::npos ||
          value.substr(0, colon).find_first_of(" \t") != std::string::npos) {
        throw ScriptError{"serve: a header reads \"Name: value\" on one line, got \"" +
                          OutsideText(value) + "\""};
      }
      // The first colon splits the header and later ones stay in the value. Spaces after it are
      // dropped, so "X-Note:  a:b" gives X-Note and a:b, and "X-Note:" gives an empty value.
      const size_t start = value.find_first_not_of(' ', colon + 1);
      served.headers.emplace_back(value.substr(0, colon),
                                  start == std::string::npos ? "" : value.substr(start));
    } else {
      throw ScriptError{"serve: unknown option '" + option +
                        "' (text, file, latency, delay or header)"};
    }
  }
  run.world.Server().Serve(path, std::move(served));
}

// fetch NAME URL [image]: a request through the game's own HTTP client, read back as
// Fetch.NAME.done, .ok, .status, .error, .text, .width, .height and .frame.
void FetchUrl(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 2, 3);
  const std::string& name = l.words[1];
  // The name becomes one part of the path Fetch.NAME.done, where a dot inside it would read as a
  // further part.
  if (name.empty() || name.find_first_of(". \t") != std::string::npos) {
    throw ScriptError{"fetch: a name holds no dots or spaces, got '" + name + "'"};
  }
  if (l.words.size() > 3 && l.words[3] != "image") {
    throw ScriptError{"fetch: expected image or nothing after the address"};
  }
  HttpModule& http = NeedHttp(run);
  // The frame belongs to this request, even when a later fetch takes its name.
  auto frame = std::make_shared<int64_t>(-1);
  // The callback can run long after this handler has returned, so it owns copies of the name and
  // of the shared frame counter, which stays at -1 until then. The engine is held by reference and
  // must outlive the request.
  auto done = [&engine = run.engine, name, frame](const HttpRequest& request) {
    *frame = static_cast<int64_t>(engine.time().frameCount);
    Log::Info("fetch " + name +
              (request.Ok() ? " arrived" : " failed: " + OutsideText(request.Error())));
  };
  // Using a name again overwrites its slot, so scripts then read the newer request under it.
  Fetch& fetch = run.fetches[name];
  fetch.frame = frame;
  fetch.request = l.words.size() > 3 ? http.client().GetImage(l.words[2], done)
                                     : http.client().GetText(l.words[2], done);
}

// http timeout SECONDS: the game's requests made from now on give up after that long.
void Http(ScriptRun& run, const ScriptLine& l) {
  if (l.words.size() < 2 || l.words[1] != "timeout") throw ScriptError{"http: expected timeout"};
  CheckArity(l, 2, 2);
  HttpModule& http = NeedHttp(run);
  const double seconds = Seconds(l.words[2], "http timeout", 600);
  // The timeout is cut to whole milliseconds below: 2.5 s gives 2500, but anything under 0.001 s
  // would give 0. The floor keeps well clear of that.
  if (seconds < 0.01) throw ScriptError{"http timeout takes at least 0.01 seconds"};
  HttpSettings settings = http.settings();
  settings.totalTimeout = std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
  // Connecting may not be allowed longer than the whole request. The connect limit is only ever
  // lowered here, so a longer timeout set afterwards does not raise it again.
  settings.connectTimeout = std::min(settings.connectTimeout, settings.totalTimeout);
  http.SetSettings(settings);
}

// server https: the loopback server speaks HTTPS from its start.
void Server(ScriptRun& run, const ScriptLine& l) {
  CheckArity(l, 1, 1);
  if (l.words[1] != "https") throw ScriptError{"server: expected https"};
  std::string error;
  // ServeHttps refuses once the server has started, so this line must come before the first
  // `serve` or {server} of the script.
  if (!run.world.ServeHttps(error)) throw ScriptError{"server https: " + error};
}

struct Command {
  std::string_view name;
  // A plain function pointer, which lets the whole table be a compile-time constant.
  void (*run)(ScriptRun& run, const ScriptLine& line);
};

// Names are compared whole, so `expect` and `expect-log` do not clash and the order of rows does
// not matter. A new command needs a handler above and a row here.
constexpr Command kCommands[] = {
    {"seed", Seed},
    {"fps", Fps},
    {"prefs", Prefs},
    {"boot", Boot},
    {"scene", Scene},
    {"frames", Frames},
    {"wait", Wait},
    {"until", Until},
    {"set", Set},
    {"call", Call},
    {"touch", Touch},
    {"key", Key},
    {"screen", Screen},
    {"teleport", Teleport},
    {"velocity", Velocity},
    {"watch", Watch},
    {"print", Print},
    {"expect", Expect},
    {"expect-log", ExpectLog},
    {"expect-no-log", ExpectNoLog},
    {"serve", Serve},
    {"fetch", FetchUrl},
    {"http", Http},
    {"server", Server},
};

}  // namespace

// The line must hold at least one word, as the first is read unchecked. Errors leave here without
// a line number; RunScenario adds it when it catches them.
void Execute(ScriptRun& run, const ScriptLine& line) {
  const std::string& name = line.words[0];
  const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&name](const Command& c) { return c.name == name; });
  if (command == std::end(kCommands)) throw ScriptError{"unknown command '" + name + "'"};
  command->run(run, line);
}

}  // namespace sevens::sim::scenario
