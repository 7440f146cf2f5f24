// GPU copies of generated textures (by name) and meshes (built-in shapes and
// custom meshes by address). Internal to engine/render; needs a current context.
#pragma once

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace jp {

class Log;
class TextureLibrary;

class TextureCache {
 public:
  // The library must outlive the cache.
  explicit TextureCache(const TextureLibrary& library) : library_(library) {}
  ~TextureCache();
  // The texture of that name, made on first use; "white" for an unknown name
  // (logged once per name through `log` when given).
  GLuint Get(const std::string& name, Log* log = nullptr);
  GLuint White() { return Get("white"); }
  void Clear();

 private:
  const TextureLibrary& library_;
  std::unordered_map<std::string, GLuint> textures_;
};

struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
  glm::vec3 boundsCenter{0};  // object space
  float boundsRadius = 0;
  glm::vec3 boundsHalf{0};    // half extents, object space
  std::weak_ptr<const MeshData> source;  // empty for built-in shapes
};

class MeshCache {
 public:
  ~MeshCache();
  const GpuMesh& Shape(jp::Shape shape, bool flat);
  // A custom mesh; uploaded once per MeshData (a new address or a freed one
  // uploads again).
  const GpuMesh& Custom(const MeshRef& mesh);
  // Frees GPU copies of custom meshes nobody holds any more.
  void SweepUnused();
  void Clear();

  // Binds the per-instance attributes (locations 4..12) of `vao` to an instance
  // buffer at byte offset `offset`.
  static void BindInstances(GLuint instanceBuffer, std::size_t offset);

 private:
  GpuMesh Upload(const MeshData& data);
  static void Free(GpuMesh& mesh);

  std::map<std::pair<jp::Shape, bool>, GpuMesh> shapes_;
  std::unordered_map<const MeshData*, GpuMesh> custom_;
};

// What one mesh instance sends to the lit and depth programs.
struct InstanceData {
  glm::vec4 model[4];
  glm::vec3 normal[3];
  glm::vec4 color;
  glm::vec4 uvST;  // tiling.xy, offset.zw
};

}  // namespace jp
