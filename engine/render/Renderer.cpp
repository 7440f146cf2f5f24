// The renderer: gathers the world's drawables once per frame, batches meshes by
// mesh and material into instanced draws, and draws sky, shadows, opaque and
// transparent geometry, water, lines and effects into an off-screen view (scaled
// and multisampled as the quality preset says), then the UI at full resolution
// into the frame buffer that screenshots read and the window is shown from.
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectBurst.h"
#include "engine/render/GlUtil.h"
#include "engine/render/GpuCache.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Shaders.h"
#include "engine/render/Terrain.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Water.h"

namespace jp {

// Declared by hand, so the signature must match the definition exactly or the link fails. It
// stands outside the unnamed namespace below for the same reason: inside it, the name would refer
// to a different function. SaveScreenshot passes rows bottom first, as glReadPixels delivers them.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgbaBottomUp, int width, int height,
              std::string* error);  // Screenshot.cpp

namespace {

// Vertex format of the sprite stream, shared by effect sprites, lines and blob shadows. Init
// describes these members to GL as attributes 0, 1 and 2, so a change of type or a new member
// needs a matching change there.
struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// One draw call over a range of spriteVertices. `first` and `count` are in vertices, six to a
// quad. The order of the entries is the order of drawing: blobs, then effects, then lines, as
// DrawFrame adds them.
struct SpriteDraw {
  GLuint texture;
  BlendMode blend;
  GLint first;
  GLsizei count;
  bool groundDecal;  // blob shadows: pulled towards the camera in depth so they win over the ground
};

// Everything that must be equal for two objects to share one instanced draw. Colour, tiling and
// offset are absent because they travel in InstanceData, so fifty boxes in fifty colours still
// make one batch. castsShadow is part of the key because the shadow pass takes or skips a whole
// batch.
struct BatchKey {
  const GpuMesh* mesh;
  GLuint texture;
  BlendMode blend;
  // Compared exactly, so emissions of 0.30 and 0.31 end up in two batches. DrawFrame stores 1 here
  // for unlit materials.
  float unlit;
  bool castsShadow;
  bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
  std::size_t operator()(const BatchKey& k) const {
    // Mixes the same five members that operator== compares. Equal keys must hash alike, so nothing
    // may enter here that the comparison ignores.
    std::size_t h = std::hash<const void*>()(k.mesh);
    h = h * 31 + k.texture;
    h = h * 31 + static_cast<std::size_t>(k.blend);
    h = h * 31 + std::hash<float>()(k.unlit);
    // Doubling frees the lowest bit for the shadow flag: a mixed value of 10 becomes 20 without
    // shadows and 21 with them.
    return h * 2 + (k.castsShadow ? 1 : 0);
  }
};

// Batches outlive the frame. DrawFrame empties `instances` but keeps the entry, so its capacity is
// reused, and the drawing passes skip a batch that received nothing this time.
struct Batch {
  BatchKey key;
  std::vector<InstanceData> instances;
  std::size_t offset = 0;  // bytes into this frame's instance upload
};

// Frustum planes (normal.xyz, d) from a view-projection matrix; inside is >= 0.
void FrustumPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
  // glm stores columns, so after the transpose t[i] is row i of the matrix. A point is inside when
  // -w <= x <= w, which gives the planes row3 + row0 and row3 - row0; y and z follow the same way.
  const glm::mat4 t = glm::transpose(m);
  planes[0] = t[3] + t[0];
  planes[1] = t[3] - t[0];
  planes[2] = t[3] + t[1];
  planes[3] = t[3] - t[1];
  planes[4] = t[3] + t[2];
  planes[5] = t[3] - t[2];
  // Dividing by the normal's length turns the plane value into a distance in world units.
  // SphereVisible compares it directly with a radius and would cull wrongly without this step.
  for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

// Conservative test: a sphere is rejected when its centre lies more than r behind one plane. With
// r = 2, a distance of -1.5 is kept and -2.5 is dropped. Near a frustum corner a sphere just
// outside can still pass, which costs a draw but hides nothing.
bool SphereVisible(const glm::vec4 planes[6], const glm::vec3& c, float r) {
  for (int i = 0; i < 6; ++i)
    if (glm::dot(glm::vec3(planes[i]), c) + planes[i].w < -r) return false;
  return true;
}

// Length of the longest basis column, used to grow a mesh's bounding radius. Squared lengths are
// compared so one square root is enough: a scale of (1, 3, 2) gives max(1, 9, 4) = 9 and returns
// 3, so a radius of 0.5 becomes 1.5.
float MaxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Writes the per-object data that the instanced draws read. `tint` multiplies the material colour:
// white for meshes and terrain, the particle's own colour for effect pieces.
void FillInstance(InstanceData& d, const glm::mat4& model, const Material& material, const glm::vec4& tint) {
  for (int i = 0; i < 4; ++i) d.model[i] = model[i];
  // Normals need the inverse transpose to stay perpendicular to a surface under uneven scale. A
  // scale of (2, 1, 1) halves the x part of the normal instead of doubling it. The result is not
  // normalised here.
  const glm::mat3 n = glm::inverseTranspose(glm::mat3(model));
  for (int i = 0; i < 3; ++i) d.normal[i] = n[i];
  d.color = material.color * tint;
  d.uvST = {material.tiling, material.offset};
}

}  // namespace

struct Renderer::Impl {
  explicit Impl(const TextureLibrary& library) : textures(library) {}

  // Turned on near the end of Init and off in Shutdown. DrawFrame and ReadPixels return early
  // while it is false, so neither touches GL without resources.
  bool ready = false;
  int width = 0, height = 0;
  std::string device;
  GLuint presentTarget = 0;
  RenderStats stats;
  Quality fallbackQuality;
  Light defaultSun;  // the light of a scene without one (made once: components are not free to make)
  std::int64_t frames = 0;

  // The uniform locations hold no usable value until CreatePrograms has run. It fills most of
  // these program structs by position, so the member order here and the order of the initialisers
  // there must change together.
  struct {
    GLuint id = 0;
    GLint viewProj, lightViewProj, tex, shadow, sunDir, sunColor, ambientSky, ambientGround, cameraPos, fogColor, fog,
        shadowOn, shadowStrength, shadowTexel, unlit;
  } lit;
  struct {
    GLuint id = 0;
    GLint viewProj;
  } depth;
  struct {
    GLuint id = 0;
    GLint viewProj, tex, cameraPos, fogColor, fog, additive;
  } sprite;
  struct {
    GLuint id = 0;
    GLint invViewProj, cameraPos, top, horizon, sunDir, sunColor;
  } sky;
  struct {
    GLuint id = 0;
    GLint model, viewProj, size, time, wave, cameraPos, sunDir, sunColor, shallow, deep, fogColor, fog, round, openEnds;
  } water;

  TextureCache textures;
  MeshCache meshes;
  UiPainter ui;
  gl::StreamBuffer instanceBuffer;
  gl::StreamBuffer spriteBuffer;
  GLuint spriteVao = 0;
  // Bound for the sky draw, which issues three vertices without any attribute array.
  GLuint emptyVao = 0;
  struct WaterGrid {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  std::unordered_map<int, WaterGrid> waterGrids;  // by cells along each side

  // Render targets.
  GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;          // window size, what is shown and read back; 0 unless frames are kept
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;          // scaled and/or multisampled 3D view
  GLuint resolveFbo = 0, resolveColor = 0;                      // single-sampled copy of a scaled MSAA view
  GLuint shadowFbo = 0, shadowTex = 0;
  int frameW = 0, frameH = 0, sceneW = 0, sceneH = 0, sceneSamples = 0, shadowSize = 0, maxSamples = 0;
  // True when the 3D view is neither scaled nor multisampled; the scene target is then not made at
  // all and the final blit is skipped.
  bool direct = true;  // the 3D view goes straight into the frame buffer
  bool keepFrames = true;   // asked for: a copy of each finished frame for ReadPixels
  // keepFrames may change at any moment, but the targets change in EnsureTargets. Keeping the two
  // apart lets FrameTarget go on naming a frame buffer that exists until the next frame rebuilds
  // them.
  bool keptFrames = false;  // what the targets were made for
  bool targetsMade = false;
  // Where the finished frame is drawn: our own frame buffer when frames are
  // kept, else straight into the present target (one full-screen copy less).
  GLuint FrameTarget() const { return keptFrames ? frameFbo : presentTarget; }

  // This frame's gathered work; containers keep their capacity across frames.
  std::vector<Batch> batches;
  // Maps a key to a position in `batches`, not to an address, since growing the vector may move
  // its elements.
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchIndex;
  std::vector<InstanceData> instanceUpload;
  std::vector<SpriteVertex> spriteVertices;
  std::vector<SpriteDraw> spriteDraws;
  // The pointers in these lists are borrowed from the world and are meant for the current frame.
  // Gather empties them before refilling, so nothing may read them between frames, when the
  // objects may be gone.
  std::vector<MeshRenderer*> meshRenderers;
  std::vector<Terrain*> terrains;
  std::vector<LineRenderer*> lines;
  std::vector<EffectBurst*> effects;
  std::vector<Water*> waters;
  std::vector<Camera*> cameras;
  Camera* gatheredCamera = nullptr;
  Light* gatheredSun = nullptr;

  bool CreatePrograms(std::string& error);
  void EnsureTargets(const QualityPreset& preset);
  void DestroyTargets();
  const WaterGrid& Grid(int cells);
  void Gather(World& world, Camera*& camera, Light*& sun);
  Batch& BatchFor(const BatchKey& key);
  void AddSprites(const EffectBurst& effect, const glm::vec3& camRight, const glm::vec3& camUp);
  void AddLine(const LineRenderer& line, const glm::vec3& camPos);
  void AddBlob(const MeshRenderer& mr, const GpuMesh& mesh, const glm::mat4& model, const Terrain* terrain);
  void DrawBatches(bool transparent, const glm::mat4& viewProj);
  void DrawSprites(const glm::mat4& viewProj);
  // Books one draw call and its triangles. An indexed box of 36 indices drawn 10 times adds 36 / 3
  // * 10 = 120 triangles. Shadow-pass draws are counted too, so an object that also casts adds its
  // triangles twice.
  void Count(GLsizei indexOrVertexCount, GLsizei instances = 1) {
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(indexOrVertexCount / 3) * instances;
  }
};

// Each program is built after the one before it succeeded. The first failure turns all later ids
// into 0, so testing water.id covers all five, and `error` still holds the message of the program
// that failed.
bool Renderer::Impl::CreatePrograms(std::string& error) {
  lit.id = gl::MakeProgram("lit", shaders::kLitVertex, shaders::kLitFragment, error);
  depth.id = lit.id ? gl::MakeProgram("depth", shaders::kDepthVertex, shaders::kDepthFragment, error) : 0;
  sprite.id = depth.id ? gl::MakeProgram("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error) : 0;
  sky.id = sprite.id ? gl::MakeProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) : 0;
  water.id = sky.id ? gl::MakeProgram("water", shaders::kWaterVertex, shaders::kWaterFragment, error) : 0;
  if (!water.id) return false;
  auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
  // The list is matched to the struct's members by position, with the id repeated first because
  // the assignment overwrites the whole struct. A swapped pair would still compile and send values
  // to the wrong uniforms.
  lit = {lit.id, u(lit.id, "uViewProj"), u(lit.id, "uLightViewProj"), u(lit.id, "uTex"), u(lit.id, "uShadow"),
         u(lit.id, "uSunDir"), u(lit.id, "uSunColor"), u(lit.id, "uAmbientSky"), u(lit.id, "uAmbientGround"),
         u(lit.id, "uCameraPos"), u(lit.id, "uFogColor"), u(lit.id, "uFog"), u(lit.id, "uShadowOn"),
         u(lit.id, "uShadowStrength"), u(lit.id, "uShadowTexel"), u(lit.id, "uUnlit")};
  depth.viewProj = u(depth.id, "uViewProj");
  sprite = {sprite.id, u(sprite.id, "uViewProj"), u(sprite.id, "uTex"), u(sprite.id, "uCameraPos"),
            u(sprite.id, "uFogColor"), u(sprite.id, "uFog"), u(sprite.id, "uAdditive")};
  sky = {sky.id, u(sky.id, "uInvViewProj"), u(sky.id, "uCameraPos"), u(sky.id, "uTop"), u(sky.id, "uHorizon"),
         u(sky.id, "uSunDir"), u(sky.id, "uSunColor")};
  water = {water.id, u(water.id, "uModel"), u(water.id, "uViewProj"), u(water.id, "uSize"), u(water.id, "uTime"),
           u(water.id, "uWave"), u(water.id, "uCameraPos"), u(water.id, "uSunDir"), u(water.id, "uSunColor"),
           u(water.id, "uShallow"), u(water.id, "uDeep"), u(water.id, "uFogColor"), u(water.id, "uFog"),
           u(water.id, "uRound"), u(water.id, "uOpenEnds")};
  return true;
}

// Safe to call when some or none of the targets exist, since GL ignores the name 0 in these
// deletes. Zeroing the names and sizes afterwards keeps a second call from deleting names that GL
// may have handed out again.
void Renderer::Impl::DestroyTargets() {
  GLuint fbos[] = {frameFbo, sceneFbo, resolveFbo, shadowFbo};
  glDeleteFramebuffers(4, fbos);
  GLuint rbs[] = {frameColor, frameDepth, sceneColor, sceneDepth, resolveColor};
  glDeleteRenderbuffers(5, rbs);
  if (shadowTex) glDeleteTextures(1, &shadowTex);
  frameFbo = frameColor = frameDepth = sceneFbo = sceneColor = sceneDepth = resolveFbo = resolveColor = 0;
  shadowFbo = shadowTex = 0;
  frameW = frameH = sceneW = sceneH = sceneSamples = shadowSize = 0;
  targetsMade = false;
}

// Rebuilds the render targets when the window size, the preset or the wish to keep frames has
// changed, and returns at once otherwise, so DrawFrame can call it every frame.
void Renderer::Impl::EnsureTargets(const QualityPreset& preset) {
  // The scale is held within 0.25 to 1: at 0.75 a 1920 x 1080 window gets a 1440 x 810 view. The
  // max with 1 below keeps a tiny window from asking for a target of size zero.
  const float scale = std::clamp(preset.resolutionScale, 0.25f, 1.0f);
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  // Zero stands for no multisampling, so presets of 0 and 1 both give 0. A request for 8 on a
  // device whose limit is 4 gives 4.
  const int samples = std::min(preset.msaa > 1 ? preset.msaa : 0, maxSamples);
  // Zero means that no shadow map is made, which the code below and the comparison with shadowSize
  // both rely on.
  const int shadow = preset.shadows == ShadowMode::Map ? std::clamp(preset.shadowMapSize, 256, 4096) : 0;
  if (targetsMade && width == frameW && height == frameH && w == sceneW && h == sceneH && samples == sceneSamples &&
      shadow == shadowSize && keepFrames == keptFrames)
    return;
  DestroyTargets();

  auto renderbuffer = [](GLenum format, int sw, int sh, int s) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (s > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, sw, sh);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, sw, sh);
    return rb;
  };
  auto framebuffer = [](GLuint color, GLuint depthRb) {
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    // The packed depth and stencil format serves both attachments at once. The stencil half is
    // needed by the water pass. The resolve target passes 0 because it receives colour alone.
    if (depthRb) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    return fb;
  };
  if (keepFrames) {
    frameColor = renderbuffer(GL_RGBA8, width, height, 0);
    frameDepth = renderbuffer(GL_DEPTH24_STENCIL8, width, height, 0);
    frameFbo = framebuffer(frameColor, frameDepth);
  }
  keptFrames = keepFrames;
  // Must be decided afresh at each rebuild, since DrawFrame picks its draw target and the closing
  // blit from this flag.
  direct = samples == 0 && w == width && h == height;
  if (!direct) {
    sceneColor = renderbuffer(GL_RGBA8, w, h, samples);
    sceneDepth = renderbuffer(GL_DEPTH24_STENCIL8, w, h, samples);
    sceneFbo = framebuffer(sceneColor, sceneDepth);
    if (samples > 0 && (w != width || h != height)) {
      // A multisampled view can only be resolved at its own size; scale afterwards.
      resolveColor = renderbuffer(GL_RGBA8, w, h, 0);
      resolveFbo = framebuffer(resolveColor, 0);
    }
  }
  if (shadow > 0) {
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow, shadow, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode makes a lookup return the result of a depth test instead of the stored
    // depth, as a shadow sampler requires. With linear filtering the driver may blend the results
    // of neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    GLenum none = GL_NONE;
    // This frame buffer has depth but no colour attachment, so colour output and reading are
    // switched off for it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Records what the targets were made for. The window size is stored even when no frame copy is
  // kept, because the early return above compares against it.
  frameW = width;
  frameH = height;
  sceneW = w;
  sceneH = h;
  sceneSamples = samples;
  shadowSize = shadow;
  targetsMade = true;
}

// Returns a flat unit grid from -0.5 to 0.5 in x and z, built on first use and cached by cell
// count. Water surfaces with the same resolution share one grid and apply their own size through
// uniforms.
const Renderer::Impl::WaterGrid& Renderer::Impl::Grid(int cells) {
  // Clamped before the lookup so that requests of 200 and 128 find the same entry. The largest
  // grid has 129 x 129 = 16641 points and 128 x 128 x 6 = 98304 indices, which is beyond nothing a
  // 32-bit index can hold.
  cells = std::clamp(cells, 1, 128);
  auto it = waterGrids.find(cells);
  if (it != waterGrids.end()) return it->second;
  std::vector<glm::vec2> points;
  std::vector<std::uint32_t> indices;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      points.push_back({static_cast<float>(x) / static_cast<float>(cells) - 0.5f,
                        static_cast<float>(z) / static_cast<float>(cells) - 0.5f});
  const auto row = static_cast<std::uint32_t>(cells + 1);
  for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z)
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
      // a and b are neighbours in one row, c and d lie one row further. With 2 cells a row has 3
      // points, so the cell at x = 0, z = 1 uses a = 3, b = 4, c = 6, d = 7.
      std::uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  WaterGrid g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec2)), points.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  // The index buffer binding is stored in the vertex array, so it has to be bound while g.vao is.
  // DrawFrame later binds the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(indices.size());
  // The reference points into the map. Elements of an unordered_map stay where they are when
  // others are added, so it remains valid until Shutdown clears the grids.
  return waterGrids[cells] = g;
}

// Walks the world once and sorts the live, active components into the lists, picking the camera
// and sun along the way. Either result stays null when the world has none, and DrawFrame handles
// both cases.
void Renderer::Impl::Gather(World& world, Camera*& camera, Light*& sun) {
  meshRenderers.clear();
  terrains.clear();
  lines.clear();
  effects.clear();
  waters.clear();
  cameras.clear();
  gatheredCamera = nullptr;
  gatheredSun = nullptr;
  // Capturing only `this` keeps the visitor inside std::function's own storage:
  // no allocation per frame.
  world.ForEachObject([this](Object& o) {
    // Leaves this object alone; the walk itself goes on to the next one.
    if (!o.ActiveInHierarchy()) return;
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
      Component* c = o.ComponentAt(i);
      if (!c->IsLive()) continue;
      // Renderable types are recognised first so that `visible` is tested in one place. Cameras,
      // waters and lights take the other branches and are not subject to that flag.
      if (auto* r = dynamic_cast<Renderable*>(c)) {
        if (!r->visible) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) meshRenderers.push_back(mr);
        else if (auto* line = dynamic_cast<LineRenderer*>(r)) lines.push_back(line);
        else if (auto* fx = dynamic_cast<EffectBurst*>(r)) effects.push_back(fx);
        else if (auto* t = dynamic_cast<Terrain*>(r)) terrains.push_back(t);
      } else if (auto* cam = dynamic_cast<Camera*>(c)) {
        cameras.push_back(cam);
        // The strict comparison lets the first camera met win a tie: priorities 0, 5, 5 select the
        // second one. The sun is chosen by the same rule.
        if (!gatheredCamera || cam->priority > gatheredCamera->priority) gatheredCamera = cam;
      } else if (auto* w = dynamic_cast<Water*>(c)) {
        waters.push_back(w);
      } else if (auto* l = dynamic_cast<Light*>(c)) {
        if (!gatheredSun || l->priority > gatheredSun->priority) gatheredSun = l;
      }
    }
  });
  camera = gatheredCamera;
  sun = gatheredSun;
}

// Finds or creates the batch for a key. The returned reference holds until the next call that adds
// a batch, because push_back may move the vector's elements.
Batch& Renderer::Impl::BatchFor(const BatchKey& key) {
  auto it = batchIndex.find(key);
  if (it != batchIndex.end()) return batches[it->second];
  // The index is taken before push_back, when size() is exactly the position the new batch will
  // get.
  batchIndex.emplace(key, batches.size());
  batches.push_back({key, {}, 0});
  return batches.back();
}

// Turns each living particle into a camera-facing quad, and the whole effect into one draw. The
// camera's right and up vectors span the plane in which the quads lie.
void Renderer::Impl::AddSprites(const EffectBurst& effect, const glm::vec3& camRight, const glm::vec3& camUp) {
  const GLint first = static_cast<GLint>(spriteVertices.size());
  for (const Particle& p : effect.Particles()) {
    // Skips particles that are finished or still waiting to start. It also keeps a lifetime of 0
    // at age 0 away from the division below.
    if (p.age >= p.lifetime || p.delay > 0) continue;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // The factor 0.5 makes this a half extent, since the corners lie on both sides of the centre.
    // With startSize 0.4, endSize 0.5 and t = 0.5, it is 0.4 * 0.75 * 0.5 = 0.15.
    const float size = p.startSize * glm::mix(1.0f, effect.endSize, t) * 0.5f;
    glm::vec4 color = p.color;
    // fadeOut is the closing share of the life over which alpha falls. At 0.25 a particle keeps
    // its alpha until t = 0.75, and at t = 0.9 it is down to 0.1 / 0.25 = 0.4 of it.
    if (effect.fadeOut > 0) color.a *= std::clamp((1 - t) / effect.fadeOut, 0.0f, 1.0f);
    const float a = glm::radians(p.angle);
    const glm::vec3 r = (camRight * std::cos(a) + camUp * std::sin(a)) * size;
    const glm::vec3 u = (camUp * std::cos(a) - camRight * std::sin(a)) * size;
    const SpriteVertex v0{p.position - r - u, {0, 1}, color}, v1{p.position + r - u, {1, 1}, color};
    const SpriteVertex v2{p.position + r + u, {1, 0}, color}, v3{p.position - r + u, {0, 0}, color};
    spriteVertices.insert(spriteVertices.end(), {v0, v1, v2, v0, v2, v3});
  }
  const auto count = static_cast<GLsizei>(spriteVertices.size()) - first;
  // An effect without a living particle adds no draw, so the texture is not requested and the draw
  // list gets no empty range.
  if (count > 0) spriteDraws.push_back({textures.Get(effect.material.texture.empty() ? "sparkle" : effect.material.texture),
                                        effect.material.blend, first, count, false});
}

// Builds a ribbon of quads along the points. Each point yields a left and a right vertex that both
// adjoining segments share, so the ribbon has no gaps at bends.
void Renderer::Impl::AddLine(const LineRenderer& line, const glm::vec3& camPos) {
  const auto& pts = line.Positions();
  if (pts.size() < 2) return;
  const GLint first = static_cast<GLint>(spriteVertices.size());
  const Material& m = line.material;
  const float half = line.width * 0.5f;
  float total = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
  // Stops a line whose points all coincide, which would otherwise divide by a total of zero in
  // Stretch mode.
  if (total <= 1e-5f) return;
  float along = 0;
  SpriteVertex prevL{}, prevR{};
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (i > 0) along += glm::length(pts[i] - pts[i - 1]);
    // The direction at an inner point runs from its previous to its next neighbour, so the ribbon
    // turns smoothly; the end points use their single neighbour. Should the two neighbours
    // coincide, the z axis stands in, as a zero vector cannot be normalised.
    const glm::vec3 a = pts[i > 0 ? i - 1 : 0], b = pts[i + 1 < pts.size() ? i + 1 : i];
    glm::vec3 tangent = b - a;
    if (glm::length(tangent) < 1e-6f) tangent = glm::vec3(0, 0, 1);
    tangent = glm::normalize(tangent);
    const glm::vec3 facing = line.alignment == LineAlignment::Ground ? glm::vec3(0, 1, 0) : glm::normalize(camPos - pts[i]);
    glm::vec3 side = glm::cross(facing, tangent);
    // The cross product vanishes when the line runs straight along the facing direction, for
    // instance a vertical line with Ground alignment. The x axis then gives the ribbon its width.
    side = glm::length(side) > 1e-6f ? glm::normalize(side) * half : glm::vec3(half, 0, 0);
    const float u = (line.textureMode == LineTextureMode::Tile ? along / std::max(line.width, 1e-3f) : along / total) *
                        m.tiling.x + m.offset.x;
    const SpriteVertex l{pts[i] - side, {u, m.offset.y}, m.color};
    const SpriteVertex r{pts[i] + side, {u, m.tiling.y + m.offset.y}, m.color};
    // The first point has no segment behind it and merely sets prevL and prevR. A line of n points
    // adds 6 * (n - 1) vertices, so 4 points make 18.
    if (i > 0) spriteVertices.insert(spriteVertices.end(), {prevL, prevR, r, prevL, r, l});
    prevL = l;
    prevR = r;
  }
  spriteDraws.push_back({textures.Get(m.texture.empty() ? "white" : m.texture), m.blend, first,
                         static_cast<GLsizei>(spriteVertices.size()) - first, false});
}

// Lays a soft dark quad on the ground under a mesh, for presets without a shadow map. The ground
// is the height of the terrain passed in, or y = 0 without one.
void Renderer::Impl::AddBlob(const MeshRenderer& mr, const GpuMesh& mesh, const glm::mat4& model, const Terrain* terrain) {
  const glm::vec3 p = glm::vec3(model * glm::vec4(mesh.boundsCenter, 1));
  const float ground = terrain ? terrain->HeightAt(p.x, p.z) : 0.0f;
  const float height = p.y - ground;
  // Parts sunk more than half a unit below the ground, or more than 8 units above it, get no blob.
  // The alpha below reaches 0 at the same height of 8, so a rising part fades out without a jump.
  if (height < -0.5f || height > 8) return;
  // The blob follows the part's footprint on the ground: round under a ball,
  // an oval along the body of a long animal, turned as the part turns.
  glm::vec2 axes[3];
  // The model's columns are the part's scaled local axes. Dropping y projects them onto the
  // ground, and twice the half bounds gives the box's full extent along each.
  for (int i = 0; i < 3; ++i) axes[i] = glm::vec2(model[i].x, model[i].z) * (mesh.boundsHalf[i] * 2);
  int longest = 0;
  for (int i = 1; i < 3; ++i)
    if (glm::length(axes[i]) > glm::length(axes[longest])) longest = i;
  const float length = glm::length(axes[longest]);
  // An axis of nearly no length on the ground cannot be normalised, so a fixed direction along z
  // takes its place.
  glm::vec2 along = length > 1e-5f ? axes[longest] / length : glm::vec2(0, 1);
  const glm::vec2 across{-along.y, along.x};
  float width = 0;
  for (int i = 0; i < 3; ++i)
    if (i != longest) width += std::abs(glm::dot(axes[i], across));
  // The footprint sits well inside the blob's dark middle, or the part would
  // hide its own shadow; higher parts cast smaller, fainter blobs, as a soft sun
  // shadow would.
  const float shrink = 1 + std::max(height, 0.0f) * 0.15f;
  // For blobShadowSize 1, a length of 1 and height 0 this is max(0.5, 0.8) = 0.8. At height 2
  // shrink is 1.3 and the result about 0.62. The width below is kept to at least 0.55 of it, so a
  // thin part does not get a mere streak.
  const float halfLength = std::max(mr.blobShadowSize * 0.5f, length * 0.8f) / shrink;
  const float halfWidth = std::max(width / shrink, halfLength * 0.55f);
  const glm::vec3 u = glm::vec3(along.x, 0, along.y) * halfLength, v = glm::vec3(across.x, 0, across.y) * halfWidth;
  // Falls in a straight line with height: 0.65 on the ground, 0.325 at 4 units. Parts slightly
  // below the ground count as height 0.
  const float alpha = 0.65f * std::clamp(1 - std::max(height, 0.0f) / 8, 0.0f, 1.0f);
  const glm::vec4 color{0.12f, 0.09f, 0.04f, alpha};
  // The small lift keeps the quad from lying exactly in the plane of flat ground, where the two
  // would flicker against each other.
  const glm::vec3 c{p.x, ground + 0.02f, p.z};
  const SpriteVertex v0{c - u - v, {0, 0}, color}, v1{c + u - v, {1, 0}, color};
  const SpriteVertex v2{c + u + v, {1, 1}, color}, v3{c - u + v, {0, 1}, color};
  const GLuint tex = textures.Get("soft_circle");
  // Consecutive blobs share one draw.
  if (!spriteDraws.empty() && spriteDraws.back().groundDecal) spriteDraws.back().count += 6;
  else spriteDraws.push_back({tex, BlendMode::Transparent, static_cast<GLint>(spriteVertices.size()), 6, true});
  // Appended after the draw entry, whose `first` is the vertex count before these six. Widening
  // the previous entry works because nothing but blobs is added while DrawFrame walks the meshes,
  // so their vertices are contiguous.
  spriteVertices.insert(spriteVertices.end(), {v0, v1, v2, v0, v2, v3});
}

// Draws either the opaque or the blended batches. The lit program must already be in use with its
// shared uniforms set, and the caller chooses depth writing, culling and whether blending is on.
void Renderer::Impl::DrawBatches(bool transparent, const glm::mat4& viewProj) {
  (void)viewProj;
  for (const Batch& b : batches) {
    if (b.instances.empty() || (b.key.blend != BlendMode::Opaque) != transparent) continue;
    if (transparent) {
      glBlendFunc(b.key.blend == BlendMode::Additive ? GL_SRC_ALPHA : GL_SRC_ALPHA,
                  b.key.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindVertexArray(b.key.mesh->vao);
    // All batches share one instance buffer. ES 3.0 instanced draws have no argument for a first
    // instance, so the batch's start is passed as a byte offset when the attributes are bound.
    MeshCache::BindInstances(instanceBuffer.Id(), b.offset);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.key.texture);
    glUniform1f(lit.unlit, b.key.unlit);
    const auto n = static_cast<GLsizei>(b.instances.size());
    glDrawElementsInstanced(GL_TRIANGLES, b.key.mesh->indexCount, GL_UNSIGNED_INT, nullptr, n);
    Count(b.key.mesh->indexCount, n);
    stats.instances += n;
  }
}

// Draws the sprite list in its stored order. Camera position and fog are not set here: DrawFrame
// sets them on this program beforehand, and uniform values stay with a program while others are in
// use.
void Renderer::Impl::DrawSprites(const glm::mat4& viewProj) {
  if (spriteDraws.empty()) return;
  glUseProgram(sprite.id);
  glUniformMatrix4fv(sprite.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(sprite.tex, 0);
  glBindVertexArray(spriteVao);
  glDisable(GL_CULL_FACE);
  // Depth is tested but not written, so sprites hide behind solid geometry without cutting holes
  // into one another. The state is left this way; DrawFrame restores depth writing and blending
  // afterwards.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  for (const SpriteDraw& d : spriteDraws) {
    const bool additive = d.blend == BlendMode::Additive;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(sprite.additive, additive ? 1.0f : 0.0f);
    if (d.groundDecal) {
      // Switched on for the blobs and off again after their draw, so that effects and lines keep
      // their true depth.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-2, -4);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    glDrawArrays(GL_TRIANGLES, d.first, d.count);
    Count(d.count);
    if (d.groundDecal) glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

// --- public ---

Renderer::Renderer(const TextureLibrary& textures) : impl_(std::make_unique<Impl>(textures)) {}
// Releases GL objects if Shutdown has not done so yet, so in that case the context must still be
// current when the renderer is destroyed.
Renderer::~Renderer() { Shutdown(); }

// Creates programs, buffers and vertex arrays, and needs a current GL context. A renderer that is
// already set up is shut down first, so calling it again does not leak. On failure it cleans up,
// returns false and fills `error` when that is not null.
bool Renderer::Init(int width, int height, std::string* error) {
  std::string message;
  Impl& m = *impl_;
  if (m.ready) Shutdown();
  // glGetString returns null when no context is current, which makes it a cheap test before any GL
  // object is made.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    if (error) *error = "Renderer: no current GL context (create the window's GLES 3 context before Init)";
    return false;
  }
  if (const auto* r = glGetString(GL_RENDERER)) m.device = reinterpret_cast<const char*>(r);
  glGetIntegerv(GL_MAX_SAMPLES, &m.maxSamples);
  if (!m.CreatePrograms(message) || !m.ui.Init(message)) {
    if (error) *error = "Renderer: " + message;
    // Works on a half-built renderer because Shutdown also looks at lit.id, which is set as soon
    // as the first program exists.
    Shutdown();
    return false;
  }
  m.instanceBuffer.Create(GL_ARRAY_BUFFER);
  m.spriteBuffer.Create(GL_ARRAY_BUFFER);
  glGenVertexArrays(1, &m.spriteVao);
  glBindVertexArray(m.spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.spriteBuffer.Id());
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound at this moment, so the sprite buffer must be
  // created first and keep its GL name for as long as this vertex array is used.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glGenVertexArrays(1, &m.emptyVao);
  glBindVertexArray(0);
  m.width = std::max(1, width);
  m.height = std::max(1, height);
  m.ready = true;
  // The render targets wait for the first frame, when the preset in force is known.
  const std::string glError = gl::ErrorString();
  // GL records errors instead of returning them, so the whole setup above is checked once, here.
  if (!glError.empty()) {
    if (error) *error = "Renderer: setting up GL resources failed (" + glError + ")";
    Shutdown();
    return false;
  }
  return true;
}

bool Renderer::IsReady() const { return impl_->ready; }

// Releases everything Init and later frames created. A second call finds ready false and lit.id 0
// and returns, so the destructor may follow an explicit call.
void Renderer::Shutdown() {
  Impl& m = *impl_;
  if (!m.ready && !m.lit.id) return;
  m.ui.Shutdown();
  m.textures.Clear();
  m.meshes.Clear();
  m.instanceBuffer.Destroy();
  m.spriteBuffer.Destroy();
  for (auto& [cells, g] : m.waterGrids) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  m.waterGrids.clear();
  if (m.spriteVao) glDeleteVertexArrays(1, &m.spriteVao);
  if (m.emptyVao) glDeleteVertexArrays(1, &m.emptyVao);
  m.spriteVao = m.emptyVao = 0;
  m.DestroyTargets();
  for (GLuint p : {m.lit.id, m.depth.id, m.sprite.id, m.sky.id, m.water.id})
    if (p) glDeleteProgram(p);
  m.lit.id = m.depth.id = m.sprite.id = m.sky.id = m.water.id = 0;
  m.ready = false;
}

// Stores the size and makes no GL call; EnsureTargets notices the difference at the next frame.
// The lower limit of 1 covers a minimised window that reports 0.
void Renderer::Resize(int width, int height) {
  impl_->width = std::max(1, width);
  impl_->height = std::max(1, height);
}

int Renderer::Width() const { return impl_->width; }
int Renderer::Height() const { return impl_->height; }
const std::string& Renderer::GraphicsDeviceName() const { return impl_->device; }
void Renderer::SetPresentTarget(unsigned framebuffer) { impl_->presentTarget = framebuffer; }
// Takes effect with the next drawn frame, when EnsureTargets compares the wish with what the
// targets were made for.
void Renderer::KeepFrames(bool keep) { impl_->keepFrames = keep; }
void Renderer::SetFonts(const std::string& regularPath, const std::string& boldPath) {
  impl_->ui.SetFonts(regularPath, boldPath);
}
const RenderStats& Renderer::Stats() const { return impl_->stats; }

void Renderer::Render(World& world) { DrawFrame(world); }

// Draws one frame in a fixed order: targets, gathering, batching, one upload, shadow map, sky,
// opaque geometry, water, blended batches, sprites, then the UI at window size. Without Init it
// returns and draws nothing.
void Renderer::DrawFrame(World& world) {
  Impl& m = *impl_;
  if (!m.ready) return;
  m.stats = {};
  ++m.frames;
  const Quality* quality = world.GetService<Quality>();
  // A world without a Quality service uses the renderer's own fallback, so a preset is at hand in
  // either case.
  const QualityPreset& preset = quality ? quality->Current() : m.fallbackQuality.Current();
  // Has to run before FrameTarget, direct or the scene sizes are read, as it may replace all of
  // them.
  m.EnsureTargets(preset);

  Camera* camera = nullptr;
  Light* sun = nullptr;
  m.Gather(world, camera, sun);
  const glm::vec2 pixels{static_cast<float>(m.width), static_cast<float>(m.height)};
  // Set on all gathered cameras, not just the one drawn, and before the projection matrix is asked
  // for below.
  for (Camera* c : m.cameras) c->pixelSize = pixels;

  // Sun, ambient and fog, with defaults when the scene has no light.
  const glm::vec3 sunDir = sun ? sun->DirectionToLight() : glm::normalize(glm::vec3(-0.4f, 0.8f, -0.45f));
  const Light& env = sun ? *sun : m.defaultSun;
  const glm::vec3 sunColor = env.color * env.intensity;
  // Fog must be complete where drawing stops, or objects would pop in. With fogStart 50, fogEnd
  // 100 and a draw distance of 60, the end becomes 60 and the start min(50, 36) = 36.
  float fogEnd = std::min(env.fogEnd, preset.drawDistance);
  float fogStart = std::min(env.fogStart, fogEnd * 0.6f);
  if (!env.fog) fogStart = fogEnd = 0;

  glBindFramebuffer(GL_FRAMEBUFFER, m.direct ? m.FrameTarget() : m.sceneFbo);
  glViewport(0, 0, m.sceneW, m.sceneH);
  // Clearing obeys the depth mask, colour mask and scissor test, so leftovers from the UI or from
  // other GL users would make the clear below incomplete.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  if (camera) {
    const glm::mat4 view = camera->ViewMatrix();
    const glm::mat4 proj = camera->ProjectionMatrix();
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 camPos = camera->GetObject().Position();
    const glm::vec3 camRight = camera->GetObject().Right(), camUp = camera->GetObject().Up();
    glm::vec4 planes[6];
    FrustumPlanes(viewProj, planes);
    const Terrain* terrain = m.terrains.empty() ? nullptr : m.terrains.front();
    const bool shadowMap = preset.shadows == ShadowMode::Map && m.shadowTex;
    const bool blobs = preset.shadows == ShadowMode::Blob;

    // Shadow map: an orthographic view from the sun over the area in front of the camera.
    glm::mat4 lightViewProj(1);
    const float shadowRadius = 22;
    if (shadowMap) {
      // The map covers a square of 44 units centred 19.8 units ahead of the camera, so little of
      // its resolution is spent on what lies behind the viewer.
      const glm::vec3 focus = camPos + camera->GetObject().Forward() * shadowRadius * 0.9f;
      // The view needs an up vector that is not parallel to its direction; with the sun almost
      // overhead, z replaces y.
      const glm::mat4 lightView = glm::lookAtLH(focus + sunDir * 80.0f, focus, std::abs(sunDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
      glm::mat4 lightProj = glm::orthoLH_NO(-shadowRadius, shadowRadius, -shadowRadius, shadowRadius, 1.0f, 200.0f);
      lightViewProj = lightProj * lightView;
      // Snap to whole texels so the shadow edges do not crawl as the camera moves.
      glm::vec4 origin = lightViewProj * glm::vec4(0, 0, 0, 1);
      // Clip space is 2 units wide, so half the map size is the number of texels per unit: 1024
      // for a map of 2048. Rounding the projected world origin to that grid gives the shift
      // applied to the projection.
      const float texels = static_cast<float>(m.shadowSize) * 0.5f;
      glm::vec2 snapped = glm::round(glm::vec2(origin) * texels) / texels;
      lightProj = glm::translate(glm::mat4(1), glm::vec3(snapped - glm::vec2(origin), 0)) * lightProj;
      lightViewProj = lightProj * lightView;
    }

    // Batches: every live mesh part in view, grouped by mesh and material.
    for (Batch& b : m.batches) b.instances.clear();
    m.spriteVertices.clear();
    m.spriteDraws.clear();
    const float cullDistance = preset.drawDistance;
    for (MeshRenderer* mr : m.meshRenderers) {
      // A custom mesh takes precedence over the named shape.
      const GpuMesh& mesh = mr->mesh ? m.meshes.Custom(mr->mesh) : m.meshes.Shape(mr->shape, mr->flatShading);
      const glm::mat4 model = mr->GetObject().WorldMatrix();
      const glm::vec3 center = glm::vec3(model * glm::vec4(mesh.boundsCenter, 1));
      const float radius = mesh.boundsRadius * MaxScale(model);
      // Comes before the visibility test because a part just outside the view can still have its
      // blob inside it.
      if (blobs && mr->castsBlobShadow) m.AddBlob(*mr, mesh, model, terrain);
      const bool inView = SphereVisible(planes, center, radius) && glm::distance(center, camPos) < cullDistance + radius;
      // Casters are kept out to 55 units plus their radius even when out of view, since their
      // shadows may fall into it. Such parts join the ordinary batches, so both passes draw them.
      const bool casts = shadowMap && mr->castsShadow && glm::distance(center, camPos) < shadowRadius * 2.5f + radius;
      if (!inView && !casts) continue;
      const Material& mat = mr->material;
      BatchKey key{&mesh, m.textures.Get(mat.texture.empty() ? "white" : mat.texture, &world.log), mat.blend,
                   mat.unlit ? 1.0f : std::clamp(mat.emission, 0.0f, 1.0f), mr->castsShadow};
      FillInstance(m.BatchFor(key).instances.emplace_back(), model, mat, glm::vec4(1));
    }
    for (Terrain* t : m.terrains) {
      // A terrain may not have a mesh yet and is then skipped. Those that have one are not tested
      // against the frustum.
      if (!t->Mesh()) continue;
      const GpuMesh& mesh = m.meshes.Custom(t->Mesh());
      const Material& mat = t->material;
      BatchKey key{&mesh, m.textures.Get(mat.texture.empty() ? "white" : mat.texture, &world.log), mat.blend,
                   mat.unlit ? 1.0f : 0.0f, true};
      FillInstance(m.BatchFor(key).instances.emplace_back(), t->GetObject().WorldMatrix(), mat, glm::vec4(1));
    }
    // Effects: sprites go to the sprite stream (after the blob shadows), small meshes join the batches.
    for (EffectBurst* fx : m.effects) {
      if (fx->sprites) {
        m.AddSprites(*fx, camRight, camUp);
        continue;
      }
      const GpuMesh& mesh = m.meshes.Shape(fx->shape, true);
      BatchKey key{&mesh, m.textures.Get(fx->material.texture.empty() ? "white" : fx->material.texture, &world.log),
                   BlendMode::Opaque, fx->material.unlit ? 1.0f : fx->material.emission, false};
      // The reference may be held through the loop because no other batch is requested inside it.
      Batch& b = m.BatchFor(key);
      for (const Particle& p : fx->Particles()) {
        if (p.age >= p.lifetime || p.delay > 0) continue;
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Mesh pieces shrink away instead of fading: they stay opaque and batch with the level.
        float size = p.startSize * glm::mix(1.0f, fx->endSize, t);
        if (fx->fadeOut > 0) size *= std::clamp((1 - t) / fx->fadeOut, 0.0f, 1.0f);
        // Read from right to left: scale the piece, turn it about its own axis, then move it to
        // the particle's position. Another order would make it orbit or shear.
        glm::mat4 model = glm::translate(glm::mat4(1), p.position) *
                          glm::mat4_cast(glm::angleAxis(glm::radians(p.angle), p.axis)) *
                          glm::scale(glm::mat4(1), fx->meshScale * size);
        FillInstance(b.instances.emplace_back(), model, fx->material, p.color);
      }
    }
    for (LineRenderer* line : m.lines) m.AddLine(*line, camPos);

    // One upload of every instance of the frame.
    m.instanceUpload.clear();
    for (Batch& b : m.batches) {
      // Offsets count bytes. Batches with 10, 0 and 5 instances start at 0, 10 and 10 times
      // sizeof(InstanceData); the empty one is skipped when drawing.
      b.offset = m.instanceUpload.size() * sizeof(InstanceData);
      m.instanceUpload.insert(m.instanceUpload.end(), b.instances.begin(), b.instances.end());
    }
    m.instanceBuffer.Upload(m.instanceUpload.data(), m.instanceUpload.size() * sizeof(InstanceData));
    m.spriteBuffer.Upload(m.spriteVertices.data(), m.spriteVertices.size() * sizeof(SpriteVertex));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // our meshes are clockwise seen from outside in the left-handed world
    if (shadowMap) {
      glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
      glViewport(0, 0, m.shadowSize, m.shadowSize);
      glClear(GL_DEPTH_BUFFER_BIT);
      glUseProgram(m.depth.id);
      glUniformMatrix4fv(m.depth.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
      // Both sides of each surface are drawn, so thin or open meshes cast a shadow from either
      // side. The polygon offset below pushes the stored depth away from the light, which keeps
      // surfaces from shadowing themselves.
      glDisable(GL_CULL_FACE);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.5f, 3.0f);
      for (const Batch& b : m.batches) {
        if (b.instances.empty() || !b.key.castsShadow || b.key.blend != BlendMode::Opaque) continue;
        glBindVertexArray(b.key.mesh->vao);
        MeshCache::BindInstances(m.instanceBuffer.Id(), b.offset);
        const auto n = static_cast<GLsizei>(b.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, b.key.mesh->indexCount, GL_UNSIGNED_INT, nullptr, n);
        m.Count(b.key.mesh->indexCount, n);
      }
      glDisable(GL_POLYGON_OFFSET_FILL);
      // The shadow pass changed both frame buffer and viewport, so the 3D view's own must return
      // before the clear.
      glBindFramebuffer(GL_FRAMEBUFFER, m.direct ? m.FrameTarget() : m.sceneFbo);
      glViewport(0, 0, m.sceneW, m.sceneH);
    }

    const glm::vec4 clear = camera->clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (camera->useSkyGradient) {
      // The sky is drawn right after the clear without testing or writing depth, so everything
      // drawn later covers it whatever its distance.
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glUseProgram(m.sky.id);
      glUniformMatrix4fv(m.sky.invViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
      glUniform3fv(m.sky.cameraPos, 1, glm::value_ptr(camPos));
      glUniform3fv(m.sky.top, 1, glm::value_ptr(glm::vec3(camera->skyTopColor)));
      glUniform3fv(m.sky.horizon, 1, glm::value_ptr(glm::vec3(camera->skyHorizonColor)));
      glUniform3fv(m.sky.sunDir, 1, glm::value_ptr(sunDir));
      glUniform3fv(m.sky.sunColor, 1, glm::value_ptr(env.color));
      glBindVertexArray(m.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      m.Count(3);
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
    }

    glUseProgram(m.lit.id);
    glUniformMatrix4fv(m.lit.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(m.lit.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform1i(m.lit.tex, 0);
    glUniform1i(m.lit.shadow, 1);
    glUniform3fv(m.lit.sunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(m.lit.sunColor, 1, glm::value_ptr(sunColor));
    glUniform3fv(m.lit.ambientSky, 1, glm::value_ptr(env.ambientSky));
    glUniform3fv(m.lit.ambientGround, 1, glm::value_ptr(env.ambientGround));
    glUniform3fv(m.lit.cameraPos, 1, glm::value_ptr(camPos));
    glUniform3fv(m.lit.fogColor, 1, glm::value_ptr(env.fogColor));
    // Both values are 0 when the light has fog turned off.
    glUniform2f(m.lit.fog, fogStart, fogEnd);
    glUniform1f(m.lit.shadowOn, shadowMap ? 1.0f : 0.0f);
    glUniform1f(m.lit.shadowStrength, std::clamp(env.shadowStrength, 0.0f, 1.0f));
    glUniform1f(m.lit.shadowTexel, m.shadowSize > 0 ? 0.75f / static_cast<float>(m.shadowSize) : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    // A sampler2DShadow must always see a depth texture; with no map it is never read.
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    m.DrawBatches(false, viewProj);

    // Blob shadows, water, then see-through things, none writing depth.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // These values are set now and used later by DrawSprites, after the water and lit programs
    // have been in use.
    glUseProgram(m.sprite.id);
    glUniform3fv(m.sprite.cameraPos, 1, glm::value_ptr(camPos));
    glUniform3fv(m.sprite.fogColor, 1, glm::value_ptr(env.fogColor));
    glUniform2f(m.sprite.fog, fogStart, fogEnd);

    if (!m.waters.empty()) {
      glUseProgram(m.water.id);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glUniformMatrix4fv(m.water.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniform3fv(m.water.cameraPos, 1, glm::value_ptr(camPos));
      glUniform3fv(m.water.sunDir, 1, glm::value_ptr(sunDir));
      glUniform3fv(m.water.sunColor, 1, glm::value_ptr(env.color));
      glUniform3fv(m.water.fogColor, 1, glm::value_ptr(env.fogColor));
      glUniform2f(m.water.fog, fogStart, fogEnd);
      // The game time wraps every hour because a float loses fine steps as it grows; at 3605
      // seconds the shader receives 5. Presets without animated water hold it at 0.
      const float time = preset.animatedWater ? static_cast<float>(std::fmod(world.time.GameTime(), 3600.0)) : 0.0f;
      glUniform1f(m.water.time, time);
      // Each pixel takes the water colour once: where two surfaces overlap (a river's
      // segments at a bend), the one drawn first marks the stencil and the other leaves
      // it, so the overlap shows no lighter band.
      glEnable(GL_STENCIL_TEST);
      // A pixel passes while its stencil is 0 and is then raised to 1, so a second surface fails
      // there. This relies on the stencil clear made at the start of the view. A pixel hidden by
      // depth leaves the stencil unchanged.
      glStencilFunc(GL_EQUAL, 0, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
      for (Water* w : m.waters) {
        // Still water has no waves to bend, so a single cell of two triangles is enough. Grid
        // applies the upper limit.
        const int cells = std::max(1, preset.animatedWater ? w->resolution : 1);
        const auto& grid = m.Grid(cells);
        const Object& o = w->GetObject();
        // Scale is left out of the matrix and goes into the size uniform below instead: a size of
        // (10, 4) on an object scaled by 2 in x and z is sent as (20, 8).
        const glm::mat4 model = glm::translate(glm::mat4(1), o.Position()) * glm::mat4_cast(o.Rotation());
        glUniformMatrix4fv(m.water.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniform2fv(m.water.size, 1, glm::value_ptr(w->size * glm::vec2(o.LossyScale().x, o.LossyScale().z)));
        glUniform3f(m.water.wave, preset.animatedWater ? w->waveHeight : 0.0f, w->waveLength, w->waveSpeed);
        glUniform4fv(m.water.shallow, 1, glm::value_ptr(w->shallowColor));
        glUniform4fv(m.water.deep, 1, glm::value_ptr(w->deepColor));
        glUniform1f(m.water.round, w->round ? 1.0f : 0.0f);
        glUniform1f(m.water.openEnds, w->openEnds ? 1.0f : 0.0f);
        glBindVertexArray(grid.vao);
        glDrawElements(GL_TRIANGLES, grid.count, GL_UNSIGNED_INT, nullptr);
        m.Count(grid.count);
      }
      glDisable(GL_STENCIL_TEST);
    }

    // The water pass may have left its own program in use, and DrawBatches writes uniforms of the
    // lit one.
    glUseProgram(m.lit.id);
    m.DrawBatches(true, viewProj);
    m.DrawSprites(viewProj);
    // Undoes the state of the blended passes, since the UI and the next frame's code start from
    // here.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  } else {
    // No camera: a calm backdrop instead of last frame's garbage.
    glClearColor(0.12f, 0.14f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Bring the 3D view to window size.
  if (!m.direct) {
    GLuint source = m.sceneFbo;
    // A resolve target exists when the view is both multisampled and scaled. The samples are first
    // merged at equal size, then the copy is stretched. A multisampled view at window size is
    // resolved by the second blit alone.
    if (m.resolveFbo) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, m.sceneFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.resolveFbo);
      glBlitFramebuffer(0, 0, m.sceneW, m.sceneH, 0, 0, m.sceneW, m.sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      source = m.resolveFbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.FrameTarget());
    const bool sameSize = m.sceneW == m.width && m.sceneH == m.height;
    glBlitFramebuffer(0, 0, m.sceneW, m.sceneH, 0, 0, m.width, m.height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
  }

  // The UI is drawn after the scaling step, so text stays sharp at any resolution scale.
  glBindFramebuffer(GL_FRAMEBUFFER, m.FrameTarget());
  glViewport(0, 0, m.width, m.height);
  m.ui.Draw(world, m.width, m.height, m.textures, m.stats);

  // Show it (a frame not kept is already where it is shown).
  if (m.keptFrames) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.presentTarget);
    glBlitFramebuffer(0, 0, m.width, m.height, 0, 0, m.width, m.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m.presentTarget);

  // Runs every 600th frame, about every 10 seconds at 60 frames per second. It comes after all
  // drawing because the batches hold pointers to cached meshes during the frame.
  if (m.frames % 600 == 0) m.meshes.SweepUnused();
}

// Copies the last kept frame, bottom row first, as GL orders it. It returns false until a frame
// has been drawn with frames kept, because frameFbo is 0 until then.
bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  const Impl& m = *impl_;
  if (!m.ready || !m.frameFbo) return false;
  width = m.width;
  height = m.height;
  // Four bytes per pixel: 1280 x 720 needs 3686400. The product is formed in size_t so that it
  // cannot overflow an int. RGBA rows are multiples of four bytes, so the pack alignment adds no
  // padding.
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frameFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // A frame is opaque; alpha left by cut-out textures would punch holes in a PNG.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.presentTarget);
  return true;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) const {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  // The message below tests the causes in the order in which they can occur: not set up, frames
  // not kept, nothing drawn yet. Nothing is written to `path` in these cases.
  if (!ReadPixels(rgba, w, h)) {
    if (error)
      *error = "screenshot " + path + (!impl_->ready       ? ": the renderer has not been set up (call Init first)"
                                       : !impl_->keepFrames ? ": frames are not kept (KeepFrames is off)"
                                                            : ": no frame has been drawn yet");
    return false;
  }
  return WritePng(path, rgba, w, h, error);
}

}  // namespace jp
