// Reading field values from scene-file JSON, with messages that name the field.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace jp {

class ComponentRegistry;
class World;
class Object;

// Thrown inside the loader only; the loader turns it into one message naming
// file, object path and field, and the load fails cleanly.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field reader may need while a file is being built.
class LoadContext {
 public:
  World* world = nullptr;
  const ComponentRegistry* registry = nullptr;
  std::function<TemplateRef(const std::string& file)> loadTemplate;                       // throws LoadError
  std::function<std::shared_ptr<const void>(const std::string& file, std::type_index)> loadAsset;  // throws LoadError
  std::function<std::shared_ptr<const void>(const nlohmann::json& inline_, std::type_index)> loadInlineAsset;

  std::string file;        // the file being read, relative to content/
  std::string objectPath;  // the object being read
  std::string fieldPath;   // the field being read ("onClick[0].target")

  // A reference by object path, resolved once every object of the file exists.
  // `resolve` may throw LoadError (for example: no such component on the object).
  void Defer(std::string path, std::function<void(Object&)> resolve);
  // Resolves every deferred reference against `roots`; throws LoadError naming
  // the object and field that referred to a missing object.
  void ResolveAll(const std::vector<Object*>& roots);

 private:
  struct Pending {
    std::string path;
    std::string objectPath;
    std::string fieldPath;
    std::function<void(Object&)> resolve;
  };
  std::vector<Pending> pending_;
};

// Type names for messages.
std::string JsonTypeName(const nlohmann::json& j);
[[noreturn]] void ThrowWrongType(const nlohmann::json& j, const char* wanted);
// A JSON integer that fits a 32-bit int; anything else (a fraction, a number out
// of range, another type) is refused with `wanted` in the message.
int ReadInt(const nlohmann::json& j, const char* wanted);

template <class E>
E ReadEnum(const nlohmann::json& j, const std::vector<std::pair<std::string, E>>& names) {
  if (j.is_number_integer()) return static_cast<E>(ReadInt(j, "a name or an integer"));
  if (j.is_string()) {
    for (const auto& [name, value] : names)
      if (name == j.get<std::string>()) return value;
    std::string known;
    for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + name;
    throw LoadError("unknown value \"" + j.get<std::string>() + "\" (one of: " + known + ")");
  }
  ThrowWrongType(j, "a name or an integer");
}

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void Read(const nlohmann::json& j, bool& out, LoadContext&) {
    if (!j.is_boolean()) ThrowWrongType(j, "true or false");
    out = j.get<bool>();
  }
};
template <>
struct FieldCodec<int> {
  static void Read(const nlohmann::json& j, int& out, LoadContext&) {
    out = ReadInt(j, "an integer");
  }
};
template <>
struct FieldCodec<float> {
  static void Read(const nlohmann::json& j, float& out, LoadContext&) {
    if (!j.is_number()) ThrowWrongType(j, "a number");
    out = j.get<float>();
  }
};
template <>
struct FieldCodec<double> {
  static void Read(const nlohmann::json& j, double& out, LoadContext&) {
    if (!j.is_number()) ThrowWrongType(j, "a number");
    out = j.get<double>();
  }
};
template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) ThrowWrongType(j, "a string");
    out = j.get<std::string>();
  }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const nlohmann::json& j, E& out, LoadContext&) {
    out = static_cast<E>(ReadInt(j, "an integer"));
  }
};

void ReadFloats(const nlohmann::json& j, float* out, int count);
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  static void Read(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& out, LoadContext&) {
    ReadFloats(j, &out[0], N);
  }
};
// Colours: [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
void ReadColor(const nlohmann::json& j, glm::vec4& out);
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
  static void Read(const nlohmann::json& j, glm::quat& out, LoadContext& ctx);
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void Read(const nlohmann::json& j, std::vector<V>& out, LoadContext& ctx) {
    if (!j.is_array()) ThrowWrongType(j, "a list");
    out.clear();
    out.resize(j.size());
    const std::string base = ctx.fieldPath;
    for (std::size_t i = 0; i < j.size(); ++i) {
      ctx.fieldPath = base + "[" + std::to_string(i) + "]";
      if constexpr (std::is_same_v<V, bool>) {
        bool b = false;
        FieldCodec<bool>::Read(j[i], b, ctx);
        out[i] = b;
      } else {
        FieldCodec<V>::Read(j[i], out[i], ctx);
      }
    }
    ctx.fieldPath = base;
  }
};

template <>
struct FieldCodec<Ref<Object>> {
  static void Read(const nlohmann::json& j, Ref<Object>& out, LoadContext& ctx);
};

// The registered name of a component type, for messages (defined in Registry.cpp).
std::string RegisteredName(const ComponentRegistry* registry, std::type_index type);

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void Read(const nlohmann::json& j, Ref<C>& out, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) ThrowWrongType(j, "an object path");
    const ComponentRegistry* registry = ctx.registry;
    Ref<C>* slot = &out;
    ctx.Defer(j.get<std::string>(), [slot, registry](Object& o) {
      C* c = o.template GetComponent<C>();
      if (!c) throw LoadError("no component " + RegisteredName(registry, typeid(C)) + " on that object");
      *slot = c;
    });
  }
};

template <>
struct FieldCodec<TemplateRef> {
  static void Read(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx);
};

template <class A>
struct FieldCodec<std::shared_ptr<const A>, std::enable_if_t<!std::is_base_of_v<ObjectTemplate, A>>> {
  static void Read(const nlohmann::json& j, std::shared_ptr<const A>& out, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    std::shared_ptr<const void> asset;
    if (j.is_string()) asset = ctx.loadAsset(j.get<std::string>(), typeid(A));
    else if (j.is_object()) asset = ctx.loadInlineAsset(j, typeid(A));
    else ThrowWrongType(j, "an asset file name or an inline asset");
    out = std::static_pointer_cast<const A>(asset);
  }
};

template <>
struct FieldCodec<SceneEvent> {
  static void Read(const nlohmann::json& j, SceneEvent& out, LoadContext& ctx);
};

// Reading a plain record (data assets, nested settings) field by field.
template <class A>
struct FieldReader {
  std::string name;
  std::function<void(A&, const nlohmann::json&, LoadContext&)> read;
};

// A field of a plain record, for ReadRecord: RecordField("textCash", &GamePlay::textCash).
template <class A, class M>
FieldReader<A> RecordField(std::string name, M A::*member) {
  return {std::move(name), [member](A& a, const nlohmann::json& j, LoadContext& ctx) { FieldCodec<M>::Read(j, a.*member, ctx); }};
}

template <class A>
void ReadRecord(const nlohmann::json& j, A& record, const std::vector<FieldReader<A>>& fields, LoadContext& ctx,
                const std::string& typeName) {
  if (!j.is_object()) ThrowWrongType(j, "an object of fields");
  const std::string base = ctx.fieldPath;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldReader<A>* field = nullptr;
    for (const auto& f : fields)
      if (f.name == it.key()) field = &f;
    ctx.fieldPath = base.empty() ? it.key() : base + "." + it.key();
    if (!field) throw LoadError(typeName + " has no field " + it.key());
    field->read(record, it.value(), ctx);
  }
  ctx.fieldPath = base;
}

}  // namespace jp
