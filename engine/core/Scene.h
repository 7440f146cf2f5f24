// Scenes, object templates and the source that builds scenes from the build list.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace jp {

enum class LoadMode { Single, Additive };

class Scene {
 public:
  Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  const LifeToken& Life() const { return life_; }

  int BuildIndex() const { return buildIndex_; }  // -1 for the objects kept across loads
  const std::string& Name() const { return name_; }
  std::size_t RootCount() const { return roots_.size(); }
  Object* Root(std::size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
  // Finds an object by its path from this scene's roots ("Canvas/GamePlay").
  Object* Find(std::string_view path) const;

 private:
  friend class World;
  friend class Object;
  LifeToken life_;
  int buildIndex_;
  std::string name_;
  std::vector<std::unique_ptr<Object>> roots_;
};

// A stored scene object that is instantiated at run time. Build() makes a fresh,
// detached deep copy (no callbacks have run; internal references point into the
// copy). A template that cannot be built returns null and says why in `error`.
class ObjectTemplate {
 public:
  virtual ~ObjectTemplate() = default;
  virtual const std::string& Name() const = 0;
  virtual std::unique_ptr<Object> Build(World& world, std::string& error) const = 0;
};
using TemplateRef = std::shared_ptr<const ObjectTemplate>;

// Builds the scenes of the build list. Implemented by the content module.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int SceneCount() const = 0;
  virtual std::string SceneName(int buildIndex) const = 0;
  // Builds the root objects of scene `buildIndex`, detached. On failure returns
  // false with a message naming the file, object path and field, and leaves
  // `roots` empty.
  virtual bool BuildScene(int buildIndex, World& world, std::vector<std::unique_ptr<Object>>& roots,
                          std::string& error) = 0;
};

// A scene load or unload under way (SceneChange, the loading screen).
struct AsyncOperation {
  int buildIndex = -1;
  LoadMode mode = LoadMode::Single;
  bool unload = false;
  // Progress in [0, 1]; stops at 0.9 while activation is held.
  float progress = 0;
  // Set false before the load finishes to hold the new scene back; set true to let it in.
  bool allowSceneActivation = true;
  bool isDone = false;
  bool failed = false;
  std::string error;

 private:
  friend class World;
  bool staged = false;
  std::vector<std::unique_ptr<Object>> stagedRoots;
};

}  // namespace jp
