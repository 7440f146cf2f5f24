// Uploads of generated textures and CPU meshes, cached for the renderer's life.
#include "engine/render/GpuCache.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Textures.h"

namespace jp {

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  // Unknown names share the white texture's id, so one id can come up several times here; GL
  // ignores a name already deleted.
  for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
  textures_.clear();
}

GLuint TextureCache::Get(const std::string& name, Log* log) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  TextureImage image;
  if (!library_.Get(name, image)) {
    if (log) log->WarningOnce("texture:" + name, "Renderer: no texture named \"" + name + "\"; drawing it plain white");
    // A missing "white" gets id 0, because calling White() for it would come straight back here
    // and recurse without end.
    GLuint white = name == "white" ? 0 : White();
    // Stored under the unknown name too, so the next request returns from the lookup above without
    // asking the library again.
    textures_[name] = white;
    return white;
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const TextureWrap wrap = library_.Wrap(name);
  // Clamp holds both axes at the edge and Repeat tiles both; any other mode tiles along S and
  // clamps T.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  textures_[name] = id;
  return id;
}

MeshCache::~MeshCache() { Clear(); }

// GpuMesh has no destructor, so an entry must pass through here before it leaves its map. Zeroed
// ids make a second call do nothing.
void MeshCache::Free(GpuMesh& mesh) {
  if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
  if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
  if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
  mesh = {};
}

void MeshCache::Clear() {
  for (auto& [key, mesh] : shapes_) Free(mesh);
  for (auto& [key, mesh] : custom_) Free(mesh);
  shapes_.clear();
  custom_.clear();
}

GpuMesh MeshCache::Upload(const MeshData& data) {
  GpuMesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  glBindVertexArray(mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.ibo);
  // The vertex array records this binding, so it must be bound now and unbound before another
  // index buffer is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  // These locations advance once per instance instead of per vertex. They have no buffer until
  // BindInstances points them at one, so that call must come before a draw.
  for (GLuint loc = 4; loc <= 12; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  glm::vec3 lo = data.boundsMin, hi = data.boundsMax;
  // Equal corners usually mean the bounds were never computed, so they are measured from the
  // vertices; an empty mesh keeps what it came with.
  if (data.vertices.size() && lo == hi) {
    lo = hi = data.vertices[0].position;
    for (const auto& v : data.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
  }
  mesh.boundsCenter = (lo + hi) * 0.5f;
  // Half the box's diagonal: corners (-1,-1,-1) and (1,1,1) give a radius of about 1.73, with half
  // extents of 1.
  mesh.boundsRadius = glm::length(hi - lo) * 0.5f;
  mesh.boundsHalf = (hi - lo) * 0.5f;
  return mesh;
}

// The mesh's vertex array must already be bound, since it records these pointers. A batch starting
// at instance 10 of a shared buffer passes 10 * sizeof(InstanceData) as the offset.
void MeshCache::BindInstances(GLuint instanceBuffer, std::size_t offset) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(InstanceData, model) + i * sizeof(glm::vec4)));
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + offsetof(InstanceData, normal) + i * sizeof(glm::vec3)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(InstanceData, color)));
  glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(InstanceData, uvST)));
}

const GpuMesh& MeshCache::Shape(jp::Shape shape, bool flat) {
  // An icosphere is faceted already, so both values of `flat` map to one entry and it is uploaded
  // once.
  auto key = std::make_pair(shape, flat && shape != jp::Shape::Icosphere);
  auto it = shapes_.find(key);
  if (it != shapes_.end()) return it->second;
  MeshData data = BuildShape(shape);
  if (key.second) {
    data.MakeFlat();
    data.ComputeBounds();
  }
  return shapes_[key] = Upload(data);
}

// `mesh` must not be null, as an upload dereferences it. The returned reference lasts until the
// entry is replaced, swept or cleared.
const GpuMesh& MeshCache::Custom(const MeshRef& mesh) {
  auto it = custom_.find(mesh.get());
  if (it != custom_.end()) {
    // Same address, but is it the same mesh? A freed mesh's address can come back.
    if (it->second.source.lock() == mesh) return it->second;
    Free(it->second);
    custom_.erase(it);
  }
  GpuMesh gpu = Upload(*mesh);
  // Held weakly, so the cache never keeps a mesh alive and SweepUnused can tell when its last
  // owner has gone.
  gpu.source = mesh;
  return custom_[mesh.get()] = gpu;
}

void MeshCache::SweepUnused() {
  for (auto it = custom_.begin(); it != custom_.end();) {
    if (it->second.source.expired()) {
      Free(it->second);
      it = custom_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace jp
