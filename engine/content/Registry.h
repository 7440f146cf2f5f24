// The component registry: each component type declares, once and next to its
// class, its scene-file name, its fields with the defaults its code gives, and
// the operations that scene events may call.
//
//   void Button::Register(ComponentRegistry& registry) {
//     registry.Add<Button>("Button")
//         .Field("interactable", &Button::interactable)
//         .Field("onClick", &Button::onClick)
//         .Op("Press", &Button::Press);
//   }
//
// Field types understood: bool, int, float, double, std::string, glm::vec2/3/4,
// glm::quat (Euler degrees in files), enums (as int or via EnumField), std::vector
// of any of these, Ref<Object>, Ref<T> for a component type T (an object path;
// the first T on that object), TemplateRef (a template file), std::shared_ptr<const
// A> for a registered data asset type A (an asset file), SceneEvent, and any type
// with a FieldCodec specialisation.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace jp {

class Object;

// The kind of fixed argument an operation takes.
enum class ArgKind { None, Bool, Int, Float, String };

struct OperationInfo {
  ArgKind arg = ArgKind::None;
  EventCall::Invoker invoke;
  // A command dispatcher's operation: its string argument must be one of these
  // (a scene naming any other does not load). Empty: any argument.
  std::vector<std::string> commands;
};

struct FieldInfo {
  std::string name;
  // Reads the JSON value into the component; throws LoadError (with a field-relative message).
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

struct ComponentTypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<Component*(const Object&)> findOn;  // the first component of this type on an object
  std::vector<FieldInfo> fields;
  std::map<std::string, OperationInfo, std::less<>> operations;

  const FieldInfo* FindField(std::string_view field) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentTypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    return Push({std::move(name), [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                   FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
                 }});
  }
  // An enum stored as one of the given names (or its integer value).
  template <class E>
  TypeBuilder& EnumField(std::string name, E T::*member, std::vector<std::pair<std::string, E>> names) {
    return Push({std::move(name), [member, names](Component& c, const nlohmann::json& j, LoadContext&) {
                   static_cast<T&>(c).*member = ReadEnum<E>(j, names);
                 }});
  }
  // A field with its own reader (computed setters, nested records).
  TypeBuilder& Custom(std::string name, std::function<void(T&, const nlohmann::json&, LoadContext&)> read) {
    return Push({std::move(name), [read](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                   read(static_cast<T&>(c), j, ctx);
                 }});
  }

  TypeBuilder& Op(std::string name, void (T::*fn)()) {
    SetOp(std::move(name), ArgKind::None, [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); });
    return *this;
  }
  TypeBuilder& Op(std::string name, void (T::*fn)(bool)) { return OpWith<bool>(std::move(name), ArgKind::Bool, fn); }
  TypeBuilder& Op(std::string name, void (T::*fn)(int)) { return OpWith<int>(std::move(name), ArgKind::Int, fn); }
  TypeBuilder& Op(std::string name, void (T::*fn)(float)) { return OpWith<float>(std::move(name), ArgKind::Float, fn); }
  TypeBuilder& Op(std::string name, void (T::*fn)(std::string)) {
    return OpWith<std::string>(std::move(name), ArgKind::String, fn);
  }
  TypeBuilder& Op(std::string name, void (T::*fn)(const std::string&)) {
    SetOp(std::move(name), ArgKind::String, [fn](Component& c, const Argument& a) {
                                           (static_cast<T&>(c).*fn)(ArgText(a));
                                         });
    return *this;
  }
  // Declares the string operation `op` (registered before) a command dispatcher
  // answering exactly `commands`.
  TypeBuilder& Commands(std::string_view op, std::vector<std::string> commands) {
    auto it = info_.operations.find(op);
    if (it == info_.operations.end() || it->second.arg != ArgKind::String)
      throw std::logic_error(info_.name + ": commands for " + std::string(op) + ", which is no string operation");
    it->second.commands = std::move(commands);
    return *this;
  }
  // Any callable taking (T&, const Argument&), for operations that return a
  // routine or need adapting (the lambda starts the routine, for example).
  TypeBuilder& Op(std::string name, ArgKind kind, std::function<void(T&, const Argument&)> fn) {
    SetOp(std::move(name), kind, [fn](Component& c, const Argument& a) { fn(static_cast<T&>(c), a); });
    return *this;
  }

 private:
  // "type" names the component in a scene file; a field of that name could never be set.
  TypeBuilder& Push(FieldInfo field) {
    if (field.name == "type")
      throw std::logic_error(info_.name + ": a field cannot be called \"type\" in scene files");
    info_.fields.push_back(std::move(field));
    return *this;
  }
  template <class A, class F>
  TypeBuilder& OpWith(std::string name, ArgKind kind, F fn) {
    SetOp(std::move(name), kind, [fn](Component& c, const Argument& a) {
                                           (static_cast<T&>(c).*fn)(ArgAs<A>(a));
                                         });
    return *this;
  }
  void SetOp(std::string name, ArgKind kind, EventCall::Invoker invoke) {
    OperationInfo& op = info_.operations[std::move(name)];
    op.arg = kind;
    op.invoke = std::move(invoke);
  }
  ComponentTypeInfo& info_;
};

struct AssetTypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  // Builds the asset from its "fields" object; throws LoadError.
  std::function<std::shared_ptr<const void>(const nlohmann::json&, LoadContext&)> load;
};

// Fields of a data asset (plain struct A, default-constructed with its defaults).
template <class A>
class AssetBuilder {
 public:
  explicit AssetBuilder(std::vector<FieldReader<A>>& fields) : fields_(fields) {}
  template <class M>
  AssetBuilder& Field(std::string name, M A::*member) {
    fields_.push_back({std::move(name), [member](A& a, const nlohmann::json& j, LoadContext& ctx) {
                         FieldCodec<M>::Read(j, a.*member, ctx);
                       }});
    return *this;
  }

 private:
  std::vector<FieldReader<A>>& fields_;
};

class ComponentRegistry {
 public:
  template <class T>
  TypeBuilder<T> Add(std::string name) {
    ComponentTypeInfo& info = types_[name];
    info.name = name;
    info.type = typeid(T);
    info.create = [] { return MakeComponent<T>(); };
    info.findOn = [](const Object& o) -> Component* { return o.template GetComponent<T>(); };
    byType_[typeid(T)] = name;
    return TypeBuilder<T>(info);
  }

  // A data asset type: a plain struct whose default constructor gives its defaults.
  template <class A>
  AssetBuilder<A> AddAsset(std::string name) {
    auto fields = std::make_shared<std::vector<FieldReader<A>>>();
    AssetTypeInfo& info = assets_[name];
    info.name = name;
    info.type = typeid(A);
    info.load = [fields, name](const nlohmann::json& j, LoadContext& ctx) -> std::shared_ptr<const void> {
      auto asset = std::make_shared<A>();
      ReadRecord(j, *asset, *fields, ctx, name);
      return asset;
    };
    assetByType_[typeid(A)] = name;
    return AssetBuilder<A>(*fields);
  }

  const ComponentTypeInfo* Find(std::string_view name) const;
  const ComponentTypeInfo* Find(std::type_index type) const;
  const AssetTypeInfo* FindAsset(std::string_view name) const;
  const AssetTypeInfo* FindAsset(std::type_index type) const;
  // The registered name of a component's type, or "" when unregistered.
  std::string NameOf(const Component& component) const;
  // Every command some dispatcher answers, sorted, each once.
  std::vector<std::string> AllCommands() const;

 private:
  std::map<std::string, ComponentTypeInfo, std::less<>> types_;
  std::unordered_map<std::type_index, std::string> byType_;
  std::map<std::string, AssetTypeInfo, std::less<>> assets_;
  std::unordered_map<std::type_index, std::string> assetByType_;
};

}  // namespace jp
