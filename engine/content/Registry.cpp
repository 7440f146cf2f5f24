// The component and asset registry.
#include "engine/content/Registry.h"

#include <algorithm>

namespace jp {

// Answers lookups in the tables that Add and AddAsset fill. A C++ type is first mapped to its
// registered name and the name to the entry, so both kinds of search end at the same description.
// A failed search adds nothing to the maps. FindField scans in registration order, so the first of
// two equal names wins.
const FieldInfo* ComponentTypeInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

const AssetTypeInfo* ComponentRegistry::FindAsset(std::string_view name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : &it->second;
}

const AssetTypeInfo* ComponentRegistry::FindAsset(std::type_index type) const {
  auto it = assetByType_.find(type);
  return it == assetByType_.end() ? nullptr : FindAsset(it->second);
}

std::string ComponentRegistry::NameOf(const Component& component) const {
  auto it = byType_.find(typeid(component));
  return it == byType_.end() ? std::string() : it->second;
}

std::vector<std::string> ComponentRegistry::AllCommands() const {
  std::vector<std::string> all;
  for (const auto& [name, type] : types_)
    for (const auto& [op, info] : type.operations) all.insert(all.end(), info.commands.begin(), info.commands.end());
  std::sort(all.begin(), all.end());
  // Only neighbouring duplicates are dropped, so the sort must come first: Play, Back, Play
  // becomes Back, Play, Play, then Back, Play.
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

std::string RegisteredName(const ComponentRegistry* registry, std::type_index type) {
  if (registry)
    if (const ComponentTypeInfo* info = registry->Find(type)) return info->name;
  // Reached without a registry or for an unregistered type; this text varies between compilers.
  return type.name();
}

}  // namespace jp
