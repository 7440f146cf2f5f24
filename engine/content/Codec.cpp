// Field readers for the scene-file formats.
#include "engine/content/Codec.h"

#include <algorithm>
#include <limits>

#include "engine/content/Registry.h"
#include "engine/core/Object.h"

namespace jp {

// Turns JSON values into typed fields and throws LoadError at the first value that does not fit.
// Plain values are written at once, but a reference to an object cannot be, since its target may
// come later in the file. Such readers pass a path and a callback to Defer, which stores them with
// the current object and field paths. Once the whole tree stands, ResolveAll looks up each path
// and runs its callback. Readers of nested values extend ctx.fieldPath as they go and leave it
// extended when they throw, so the catcher can name the exact spot.
void LoadContext::Defer(std::string path, std::function<void(Object&)> resolve) {
  pending_.push_back({std::move(path), objectPath, fieldPath, std::move(resolve)});
}

// Runs the callbacks in the order they were deferred. A path such as "Root/Arm/Hand" is split at
// its first slash: "Root" picks the root by name and "Arm/Hand" is searched below it.
void LoadContext::ResolveAll(const std::vector<Object*>& roots) {
  for (Pending& p : pending_) {
    // Puts back the place where the reference was read, so that an error here or in the callback
    // names that field and not the last one read.
    objectPath = p.objectPath;
    fieldPath = p.fieldPath;
    const std::size_t slash = p.path.find('/');
    const std::string first = p.path.substr(0, slash);
    Object* found = nullptr;
    for (Object* root : roots)
      if (root->name == first) {
        // A path without a slash means the root itself. If a root of the right name lacks the
        // child, the loop goes on to later roots of the same name.
        found = slash == std::string::npos ? root : root->Find(std::string_view(p.path).substr(slash + 1));
        if (found) break;
      }
    if (!found) throw LoadError("no object " + p.path + " in this file");
    p.resolve(*found);
  }
  // Reached only when every reference resolved; a throw above leaves the list as it was.
  pending_.clear();
}

// Gives the type with its article, ready to follow "found" in a message. Signed and unsigned
// integers read the same, because the library's split between them means nothing to someone
// editing the file.
std::string JsonTypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

void ThrowWrongType(const nlohmann::json& j, const char* wanted) {
  throw LoadError(std::string("expected ") + wanted + ", found " + JsonTypeName(j));
}

// A float such as 3.0 is refused too, since the library stores it as a float and not as an
// integer.
int ReadInt(const nlohmann::json& j, const char* wanted) {
  if (!j.is_number_integer()) ThrowWrongType(j, wanted);
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  // The library keeps non-negative parsed integers as unsigned 64-bit, so these are compared
  // unsigned. Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
  // With this test 3000000000 is refused, as it exceeds 2147483647.
  const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                                           : j.get<std::int64_t>() >= kMin && j.get<std::int64_t>() <= kMax;
  if (!fits) throw LoadError(std::string("expected ") + wanted + " from " + std::to_string(kMin) + " to " +
                             std::to_string(kMax) + ", found " + j.dump());
  return static_cast<int>(j.get<std::int64_t>());
}

// The caller must provide room for count floats. Integers are accepted as numbers. Elements are
// written one by one, so a bad third element leaves the first two already stored.
void ReadFloats(const nlohmann::json& j, float* out, int count) {
  // The length must match exactly. A list of the wrong length gets its size in the message, as in
  // "expected a list of 3 numbers, found a list of 2".
  if (!j.is_array() || static_cast<int>(j.size()) != count)
    throw LoadError("expected a list of " + std::to_string(count) + " numbers, found " + JsonTypeName(j) +
                    (j.is_array() ? " of " + std::to_string(j.size()) : ""));
  for (int i = 0; i < count; ++i) {
    if (!j[i].is_number()) throw LoadError("expected a number at [" + std::to_string(i) + "], found " + JsonTypeName(j[i]));
    out[i] = j[i].get<float>();
  }
}

// Also takes a list of three numbers and makes it opaque. List values are stored as given, with no
// clamping.
void ReadColor(const nlohmann::json& j, glm::vec4& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Checks every character after the # before any conversion, because std::stoi would throw its
    // own exception type on a non-digit, and nothing here turns that into a LoadError.
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) throw LoadError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    auto byte = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
    // Each pair of digits becomes a share of 255: "#FF8000" gives 1, 128/255 (about 0.502), 0, and
    // alpha 1 because it has no fourth pair.
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  if (j.is_array() && j.size() == 3) {
    ReadFloats(j, &out[0], 3);
    out.a = 1;
    return;
  }
  // Everything else ends here, so a wrong type or length is reported as a list of 4 numbers being
  // expected.
  ReadFloats(j, &out[0], 4);
}

void FieldCodec<glm::quat>::Read(const nlohmann::json& j, glm::quat& out, LoadContext&) {
  glm::vec3 degrees;
  ReadFloats(j, &degrees[0], 3);
  out = EulerToQuat(degrees);
}

// The field stays null until ResolveAll runs. The callback keeps the address of out, so the field
// must not move or be destroyed before then.
void FieldCodec<Ref<Object>>::Read(const nlohmann::json& j, Ref<Object>& out, LoadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return;
  if (!j.is_string()) ThrowWrongType(j, "an object path");
  Ref<Object>* slot = &out;
  ctx.Defer(j.get<std::string>(), [slot](Object& o) { *slot = &o; });
}

// Unlike an object reference, a template is a file of its own, so it is loaded here and now and
// nothing is deferred.
void FieldCodec<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return;
  if (!j.is_string()) ThrowWrongType(j, "a template file name");
  out = ctx.loadTemplate(j.get<std::string>());
}

namespace {

// The operation's declared kind decides which JSON type is accepted. An operation without an
// argument refuses even a null "arg", as only the key's presence is tested.
Argument ReadArgument(const nlohmann::json& call, ArgKind kind, const std::string& op) {
  const bool has = call.contains("arg");
  if (kind == ArgKind::None) {
    if (has) throw LoadError("operation " + op + " takes no argument");
    return {};
  }
  if (!has) return {};  // the operation gets its type's zero value
  const nlohmann::json& a = call["arg"];
  switch (kind) {
    case ArgKind::Bool:
      if (!a.is_boolean()) ThrowWrongType(a, "true or false for the argument");
      return a.get<bool>();
    case ArgKind::Int:
      return ReadInt(a, "an integer argument");
    case ArgKind::Float:
      if (!a.is_number()) ThrowWrongType(a, "a number argument");
      return a.get<float>();
    case ArgKind::String:
      if (!a.is_string()) ThrowWrongType(a, "a string argument");
      return a.get<std::string>();
    case ArgKind::None: break;
  }
  return {};
}

}  // namespace

// Checks everything about a call that the file alone can show, then defers finding the target and
// adding the call. The event is therefore empty until ResolveAll, and must stay at the same
// address until then.
void FieldCodec<SceneEvent>::Read(const nlohmann::json& j, SceneEvent& out, LoadContext& ctx) {
  out.Clear();
  if (!j.is_array()) ThrowWrongType(j, "a list of calls");
  const std::string base = ctx.fieldPath;
  SceneEvent* event = &out;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& call = j[i];
    ctx.fieldPath = base + "[" + std::to_string(i) + "]";
    if (!call.is_object()) ThrowWrongType(call, "a call {target, component, op, arg}");
    // Unknown keys are refused, so a misspelt optional key such as "dynamic" cannot pass
    // unnoticed.
    for (auto it = call.begin(); it != call.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg" &&
          it.key() != "dynamic")
        throw LoadError("a call has no field " + it.key());
    // The presence test comes first because the library's const operator[] must not be given a
    // missing key.
    for (const char* key : {"target", "component", "op"})
      if (!call.contains(key) || !call[key].is_string()) {
        ctx.fieldPath += std::string(".") + key;
        throw LoadError("expected a string");
      }
    const std::string typeName = call["component"].get<std::string>();
    const std::string opName = call["op"].get<std::string>();
    const ComponentTypeInfo* type = ctx.registry->Find(typeName);
    if (!type) {
      ctx.fieldPath += ".component";
      throw LoadError("unknown component type " + typeName);
    }
    auto op = type->operations.find(opName);
    if (op == type->operations.end()) {
      std::string known;
      for (const auto& [name, info] : type->operations) known += (known.empty() ? "" : ", ") + name;
      ctx.fieldPath += ".op";
      throw LoadError(typeName + " has no operation " + opName + (known.empty() ? "" : " (it has: " + known + ")"));
    }
    const bool dynamic = call.contains("dynamic") && call["dynamic"].is_boolean() && call["dynamic"].get<bool>();
    ctx.fieldPath = base + "[" + std::to_string(i) + "].arg";
    Argument argument = ReadArgument(call, op->second.arg, opName);
    const std::vector<std::string>& commands = op->second.commands;
    const bool command = !commands.empty();
    // An operation that lists commands accepts only one of those strings, written in the file. A
    // value given at run time could not be checked while loading, so dynamic is refused.
    if (command) {
      const std::string* text = std::get_if<std::string>(&argument);
      if (dynamic || !text || std::find(commands.begin(), commands.end(), *text) == commands.end()) {
        std::string known;
        for (const std::string& c : commands) known += (known.empty() ? "" : ", ") + c;
        const std::string why = dynamic ? " needs a fixed command, not the value given at run time"
                                : !text ? " needs a command"
                                        : " knows no command \"" + *text + "\"";
        throw LoadError(typeName + "." + opName + why + " (it knows: " + known + ")");
      }
    }
    // Set before Defer, which copies it: a missing object or component found later is then
    // reported at this call's target.
    ctx.fieldPath = base + "[" + std::to_string(i) + "].target";
    EventCall::Invoker invoke = op->second.invoke;
    std::string opLabel = typeName + "." + opName;
    // The lambda below captures by value, because these locals change or vanish before it runs.
    auto findOn = type->findOn;
    // Calls are added in file order because deferred references resolve in order.
    ctx.Defer(call["target"].get<std::string>(), [=](Object& target) {
      Component* c = findOn(target);
      if (!c) throw LoadError("no component " + typeName + " on that object");
      event->AddCall({Ref<Component>(c), opLabel, argument, dynamic, invoke, command});
    });
  }
  ctx.fieldPath = base;
}

}  // namespace jp
