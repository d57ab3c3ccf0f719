/*
 * Carries calls from the engine to plug-ins and messages from plug-ins back to game objects.
 * CallPluginStatic opens a class through the bridge, calls it and logs a failure. Messages go the
 * other way: SendMessage queues them, and BeginFrame delivers them to the named object's
 * components through their registered methods.
 */
#include "engine/services/plugin_bridge.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"

namespace sevens {
namespace {

// A static inside a function, returned by reference so that the constructor and destructor can
// replace it.
PluginHost*& Active() {
  static PluginHost* active = nullptr;
  return active;
}

}  // namespace

PluginCallResult CallPluginStatic(PluginBridge& bridge, std::string_view className,
                                  std::string_view method,
                                  const std::vector<PluginArgument>& arguments) {
  const std::string call = std::string(className) + "." + std::string(method);
  std::string error;
  PluginCallResult result;
  {
    // A null handle means the class could not be opened, and error then becomes the result. The
    // handle is released before the result is logged.
    std::unique_ptr<PluginClass> handle = bridge.Open(className, error);
    result = handle ? handle->CallStatic(method, arguments) : PluginCallResult::Failure(error);
  }
  if (!result) {
    result.error = call + ": " + result.error;
    Log::Warning("plug-in call failed: " + result.error);
  }
  return result;
}

// Remembers the host that was current, so hosts can nest: after A and then B, Current() gives B
// until B is destroyed, then A again.
PluginHost::PluginHost(Engine& engine, std::unique_ptr<PluginBridge> bridge)
    : engine_(engine), bridge_(std::move(bridge)), previous_(Active()) {
  Active() = this;
}

PluginHost::~PluginHost() {
  if (Active() == this) Active() = previous_;
}

PluginHost* PluginHost::Current() { return Active(); }

// Null is ignored, so the bridge already in place stays.
void PluginHost::setBridge(std::unique_ptr<PluginBridge> bridge) {
  if (bridge) bridge_ = std::move(bridge);
}

void PluginHost::SendMessage(PluginMessage message) { pending_.push_back(std::move(message)); }

void PluginHost::BeginFrame(Engine&) {
  // A message a handler sends waits for the next frame.
  std::deque<PluginMessage> due;
  // Swapping empties pending_ before any handler runs, so the loop walks a list that handlers
  // can't change.
  due.swap(pending_);
  for (const PluginMessage& message : due) Deliver(message);
}

// Offers the message to every component the object had at the start, not just the first that takes
// it.
void PluginHost::Deliver(const PluginMessage& message) {
  const std::string what = OutsideText(message.objectName) + "." + OutsideText(message.methodName);
  GameObject* target = engine_.Find(message.objectName);
  if (!target) {
    Log::Warning("plug-in message " + what + ": no active object of that name");
    return;
  }
  // A handler may add components to the object: walk the ones it had.
  std::vector<Handle<Component>> components;
  for (const auto& component : target->components()) components.emplace_back(component.get());
  bool delivered = false;
  for (const Handle<Component>& component : components) {
    // An earlier handler may have destroyed this component; its handle then tests false.
    if (!component) continue;
    const TypeInfo* type = engine_.types().Find(component->TypeName());
    if (!type || !type->fromComponent) continue;
    const auto method = type->methods.find(message.methodName);
    // A method may take no argument or just the text; those with more are passed over.
    if (method == type->methods.end() || method->second.arity > 1) continue;
    std::string error;
    std::vector<Value> arguments;
    if (method->second.arity == 1) arguments.emplace_back(message.text);
    method->second.call(type->fromComponent(component.get()), arguments, error);
    if (!error.empty()) {
      Log::Warning("plug-in message " + what + ": " + error);
    }
    // Counts even when the call reported an error, so the final warning means that no component
    // had a fitting method.
    delivered = true;
  }
  if (!delivered) Log::Warning("plug-in message " + what + ": nothing on the object takes it");
}

}  // namespace sevens
