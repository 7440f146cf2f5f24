// The content library: the build list, scene files, object templates and data
// assets under content/, built through the component registry.
//
// File formats (JSON):
//   build.json      {"scenes": ["scenes/startup.json", "scenes/menu.json", ...]}  index = position
//   scene file      {"objects": [object, ...]}
//   template file   {"object": object}
//   asset file      {"type": "LevelManager", "fields": {...}}
//   object          {"name", "tag", "active", "position": [x,y,z], "rotation": [x,y,z] (Euler degrees),
//                    "scale": [x,y,z], "components": [{"type": "Button", field: value, ...}],
//                    "children": [object, ...]}
//                   or {"template": "templates/coin.json", plus any of name/tag/active/position/rotation/scale,
//                       "fields": {"[child path/]Component": {field: value}} set on the template's components,
//                       "jitter" (engine/content/Placement.h), and components/children added to the template's own}
//                   "yaw": degrees about +Y may stand for "rotation"; "scale" may be one number
//   template file   may also give {"jitter": {"yaw": [min, max], "scale": [min, max]}}: see Placement.h
//   Any of these files may start with "generated": the script that writes it; the game skips it.
// References name an object by its path from the file's roots ("Canvas/GamePlay/PathOnButton").
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Scene.h"

namespace jp {

class Content : public SceneSource {
 public:
  Content(std::filesystem::path root, const ComponentRegistry& registry);

  // Reads build.json. On failure says why and keeps the old list.
  bool LoadBuildList(std::string& error);
  const std::filesystem::path& Root() const { return root_; }
  const ComponentRegistry& Registry() const { return registry_; }

  // SceneSource
  int SceneCount() const override { return static_cast<int>(scenes_.size()); }
  std::string SceneName(int buildIndex) const override;
  bool BuildScene(int buildIndex, World& world, std::vector<std::unique_ptr<Object>>& roots,
                  std::string& error) override;

  // Builds every root object of a scene file, detached; nothing is left behind on failure.
  bool BuildSceneFile(const std::string& file, World& world, std::vector<std::unique_ptr<Object>>& roots,
                      std::string& error);
  // A template file, parsed once and cached. Null with a message on failure.
  TemplateRef LoadTemplate(const std::string& file, std::string& error);
  // A data asset file, loaded once and cached. Null with a message on failure.
  template <class A>
  std::shared_ptr<const A> LoadAsset(const std::string& file, std::string& error) {
    return std::static_pointer_cast<const A>(LoadAssetOf(file, typeid(A), error));
  }
  std::shared_ptr<const void> LoadAssetOf(const std::string& file, std::type_index type, std::string& error);

  // Builds one object description (used by templates). Throws LoadError.
  std::unique_ptr<Object> BuildObject(const nlohmann::json& j, LoadContext& ctx, const std::string& parentPath);
  LoadContext MakeContext(World* world, const std::string& file);

 private:
  std::filesystem::path Resolve(const std::string& file) const;  // throws LoadError on unsafe paths
  nlohmann::json ReadJson(const std::string& file) const;        // throws LoadError
  void ReadComponent(Object& object, const nlohmann::json& j, LoadContext& ctx, std::size_t index);
  void ReadFields(Component& component, const ComponentTypeInfo& type, const nlohmann::json& j, LoadContext& ctx,
                  const std::string& fieldPrefix);
  // An instance's "fields": {"Child/Path/Component": {field: value}}, "" for the instance itself.
  void OverrideFields(Object& instance, const nlohmann::json& j, LoadContext& ctx);
  std::shared_ptr<const void> LoadInlineAsset(const nlohmann::json& j, std::type_index type, LoadContext& ctx);

  std::filesystem::path root_;
  const ComponentRegistry& registry_;
  std::vector<std::string> scenes_;
  std::map<std::string, TemplateRef> templates_;
  struct CachedAsset {
    std::type_index type;
    std::shared_ptr<const void> asset;
  };
  std::map<std::string, CachedAsset> assets_;
  std::vector<std::string> loadingTemplates_;  // guards against a template that contains itself
};

// How deep JSON of the content may nest (objects and lists together).
inline constexpr int kMaxContentDepth = 256;
// Parses a content file's text. Throws LoadError for anything the JSON library refuses
// (syntax, numbers out of range) and for nesting deeper than kMaxContentDepth.
nlohmann::json ParseContentJson(const std::string& text);

// Formats "<kind> <file>, object <path>, field <field>: <reason>", leaving out empty parts.
std::string LoadMessage(const std::string& kind, const std::string& file, const std::string& objectPath,
                        const std::string& fieldPath, const std::string& reason);

}  // namespace jp
