/*
 * Answers a browser test's questions about the running game as JSON text. The constructor puts
 * window.sevensTest on the page together with the hook's address, and each function there passes
 * that address back through Module.ccall to one of the exported C functions at the end, which
 * forwards to the hook. Reads and calls resolve their path in AtPath and fill a JSON object, while
 * buttons and rects are converted to page coordinates by OnPage. Each reply goes through Answer,
 * which keeps the text in one shared buffer, so a reply must be copied before the next question is
 * asked.
 */
#include "app/web/test_hook.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "app/sim/scenario.h"
#include "app/sim/scenario/names.h"
#include "app/sim/scenario/script.h"
#include "engine/anim/animation.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/preferences.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_system.h"
#include "platform/gl/menu_focus.h"
#include "platform/web/page_input.h"

namespace sevens::app {
namespace {

using nlohmann::json;
namespace scenario = sim::scenario;

// The engine as the names reach it on a page: bodies, clips and the preference store.
class PageWorld : public sim::NamedWorld {
 public:
  explicit PageWorld(Engine& engine) : engine_(engine) {}

  Engine& engine() override { return engine_; }
  // Refuses by filling `error` and returning false, so a velocity is never changed through this
  // world.
  bool SetVelocity(GameObject& object, Vec3, std::string& error) override {
    error = "the page's test hook only reads " + object.name();
    return false;
  }
  // An object without a Rigidbody gives nullopt, which keeps "no body" apart from a body at rest.
  std::optional<Vec3> Velocity(GameObject& object) override {
    auto* body = object.GetComponent<Rigidbody>();
    return body ? std::optional(body->velocity()) : std::nullopt;
  }
  std::optional<bool> IsClipPlaying(GameObject& object, std::string_view clip) override {
    auto* animation = object.GetComponent<Animation>();
    return animation ? std::optional(animation->IsPlaying(clip)) : std::nullopt;
  }
  // The prefix chooses the type to read and the rest is the key: "Prefs.int.matchNumber" asks the
  // store for the integer "matchNumber". Other paths set `error` and give nullopt.
  std::optional<Value> ReadService(std::string_view path, std::string& error) override {
    constexpr std::string_view kInt = "Prefs.int.";
    constexpr std::string_view kString = "Prefs.string.";
    PreferenceStore& store = engine_.Module<Preferences>()->store();
    if (path.starts_with(kInt)) return Value(int64_t(store.GetInt(path.substr(kInt.size()))));
    if (path.starts_with(kString)) return Value(store.GetString(path.substr(kString.size())));
    error = "a page reads Prefs.int.KEY and Prefs.string.KEY, not '" + std::string(path) + "'";
    return std::nullopt;
  }

 private:
  Engine& engine_;
};

// The branches are chosen at compile time by the type held. A type without a branch of its own
// goes to the JSON library's conversion, so a new alternative in Value needs a branch here if the
// library cannot convert it.
json ToJson(const Value& value) {
  return std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, Vec3>) {
          return json::array({v.x, v.y, v.z});
        } else if constexpr (std::is_same_v<T, ObjectRef>) {
          // A reference to no object reads as null, just as an empty value does.
          return v.object ? json(v.object->name()) : json(nullptr);
        } else {
          return v;
        }
      },
      value);
}

// Reads the page with: window.sevensTest.read(PATH), .buttons(), .rect(NAME), .call(PATH), each
// answering with what the C++ side wrote as JSON.
// clang-format off
EM_JS(void, sevens_test_expose, (void* hook), {
  const ask = (name, ...texts) => JSON.parse(Module.ccall(name, 'string',
      ['number', ...texts.map(() => 'string')], [hook, ...texts]));
  window.sevensTest = {
    read: (path) => ask('sevens_test_read', path),
    buttons: () => ask('sevens_test_buttons'),
    rect: (name) => ask('sevens_test_rect', name),
    call: (path) => ask('sevens_test_call', path),
  };
});

// Runs from the hook's destructor, because the address held by those functions is no longer valid
// after it.
EM_JS(void, sevens_test_withdraw, (), { delete window.sevensTest; });
// clang-format on

}  // namespace

class PageTestHook : public EngineModule {
 public:
  PageTestHook(Engine& engine, const platform::GameHooks& hooks, const char* canvas)
      : engine_(engine),
        canvas_(canvas),
        focus_(hooks.buttons, hooks.pressable),
        world_(engine),
        names_(world_, fetches_) {
    // Comes last, when all members that a question from the page uses have been built.
    sevens_test_expose(this);
  }
  ~PageTestHook() override { sevens_test_withdraw(); }

  const char* Read(const std::string& path) {
    return AtPath(path, [&](const scenario::Target& target, json& answer) {
      answer["value"] = ToJson(scenario::Names::Read(target, path));
    });
  }

  // Runs the operation at PATH with no arguments, as a scenario's `call` does.
  const char* Call(const std::string& path) {
    return AtPath(path, [&](const scenario::Target& target, json& answer) {
      // A name can resolve and still have no operation behind it; that is answered as an error,
      // not as missing.
      if (!target.call) {
        answer["error"] = path + " cannot be called";
        return;
      }
      std::string error;
      const auto value = target.call({}, error);
      // The error text decides the outcome, not the value: an operation that leaves it empty has
      // succeeded, even when its value is null.
      if (error.empty()) {
        answer["value"] = ToJson(value);
      } else {
        answer["error"] = error;
      }
    });
  }

  // Answers with a bare array, empty when nothing can be pressed, where the other questions answer
  // with an object.
  const char* Buttons() {
    json buttons = json::array();
    for (const platform::MenuFocus::Target& target : focus_.Targets(engine_)) {
      json button = OnPage(target.rect);
      // A target without an object is named by its caption.
      button["name"] = target.object ? target.object->name() : target.caption;
      buttons.push_back(std::move(button));
    }
    return Answer(buttons);
  }

  // A UiRect is preferred to a ScreenTexture when the object has both. An unknown name and an
  // object with neither get the same "missing" answer.
  const char* RectOf(const std::string& name) {
    GameObject* object = engine_.Find(name);
    auto* ui = engine_.Module<UiSystem>();
    if (object && ui) {
      if (const auto* rect = object->GetComponent<UiRect>())
        return Answer(OnPage(ui->ScreenRect(rect)));
      if (const auto* picture = object->GetComponent<ScreenTexture>()) {
        const Input& input = *engine_.Module<Input>();
        return Answer(OnPage(picture->ScreenRect(static_cast<float>(input.screenWidth()),
                                                 static_cast<float>(input.screenHeight()))));
      }
    }
    return Answer(json{{"missing", "no object " + name + " with a place on the screen"}});
  }

 private:
  // A rect of the engine's pixels (origin at the bottom left) in the page's CSS pixels (origin
  // at the top left), with its middle.
  json OnPage(const Rect& rect) const {
    // Measured anew for each rect, so positions follow a canvas that has been resized.
    const web::CanvasPixels pixels = web::MeasureCanvas(canvas_);
    // The horizontal scale serves both axes, which relies on the canvas being scaled evenly.
    const double scale = pixels.perCssX;
    const double left = rect.x / scale;
    // rect.y is the bottom edge, so the height is subtracted too to reach the top. With 2 pixels
    // per CSS pixel and a canvas 1200 high, a rect at y 100 of height 200 has its top at (1200 -
    // 100 - 200) / 2 = 450.
    const double top = (pixels.height - rect.y - rect.height) / scale;
    return {{"left", left},
            {"top", top},
            {"width", rect.width / scale},
            {"height", rect.height / scale},
            {"x", left + rect.width / scale / 2},
            {"y", top + rect.height / scale / 2}};
  }

  // The answer of `use` for what PATH names now, or why there is nothing there.
  template <typename Use>
  const char* AtPath(const std::string& path, Use use) {
    json answer;
    // Covers `use` as well as Resolve, so a ScriptError thrown while reading or calling also
    // reaches the page as "error".
    try {
      const scenario::Resolution resolved = names_.Resolve(path);
      if (const auto* missing = std::get_if<scenario::Missing>(&resolved)) {
        answer["missing"] = missing->what;
      } else {
        use(std::get<scenario::Target>(resolved), answer);
      }
    } catch (const scenario::ScriptError& e) {
      answer["error"] = e.message;
    }
    return Answer(answer);
  }

  const char* Answer(const json& answer) {
    // Bytes that are not valid UTF-8 are replaced; with the default handler dump would throw on
    // them.
    answer_ = answer.dump(-1, ' ', false, json::error_handler_t::replace);
    // The pointer leads into answer_ and holds until the next answer; ccall turns it into a
    // JavaScript string before it returns.
    return answer_.c_str();
  }

  Engine& engine_;
  // Only the pointer is kept, so the selector's text must outlive the hook.
  const char* canvas_;
  platform::MenuFocus focus_;
  PageWorld world_;
  // Declared before names_, as world_ is, because members are built in this order and the
  // constructor of names_ is given both.
  scenario::Fetches fetches_;
  scenario::Names names_;
  std::string answer_;
};

void InstallTestHook(Engine& engine, const platform::GameHooks& hooks, const char* canvas) {
  engine.AddModule<PageTestHook>(engine, hooks, canvas);
}

}  // namespace sevens::app

extern "C" {

// EMSCRIPTEN_KEEPALIVE keeps the function in the build although no C++ code calls it, and C
// linkage keeps the plain name that ccall looks up.
EMSCRIPTEN_KEEPALIVE const char* sevens_test_read(sevens::app::PageTestHook* hook,
                                                  const char* path) {
  return hook->Read(path);
}

EMSCRIPTEN_KEEPALIVE const char* sevens_test_call(sevens::app::PageTestHook* hook,
                                                  const char* path) {
  return hook->Call(path);
}

EMSCRIPTEN_KEEPALIVE const char* sevens_test_buttons(sevens::app::PageTestHook* hook) {
  return hook->Buttons();
}

EMSCRIPTEN_KEEPALIVE const char* sevens_test_rect(sevens::app::PageTestHook* hook,
                                                  const char* name) {
  return hook->RectOf(name);
}
}
