// Scene-file fields of the render components. Material fields sit flat on each
// component ("color", "texture", "tiling", ...), as a scene author thinks of them.
#include "engine/render/RenderTypes.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectBurst.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/content/TextureNames.h"
#include "engine/render/Water.h"

namespace jp {

namespace {

// Sits between the field lambdas and ReadColor, so the four-component colours of the material,
// camera, water and terrain fields share one entry point. The value is written in place, with
// alpha included, unlike ReadRgb, which drops it.
void ReadColorField(const nlohmann::json& j, glm::vec4& out) { ReadColor(j, out); }

// Serves the Light colours, which have no alpha, while ReadColor works on four components. The
// value goes through a temporary vec4 and its first three components are copied back.
void ReadRgb(const nlohmann::json& j, glm::vec3& out) {
  // Seeding with the present value and alpha 1 means that a component ReadColor leaves untouched
  // keeps what the component held before the read.
  glm::vec4 c{out, 1};
  ReadColor(j, c);
  out = glm::vec3(c);
}

// Shared by the "shape" fields of MeshRenderer and EffectBurst, so both accept the same names and
// report the same errors.
void ReadShape(const nlohmann::json& j, Shape& out) {
  // The type is tested first because the JSON library's own get<std::string>() throws its own type
  // error on a number or list, which would bypass the load error that names what was expected.
  if (!j.is_string()) ThrowWrongType(j, "a shape name");
  // On an unknown name the LoadError quotes the text as written and lists the accepted ones. A new
  // shape has to be added to that list by hand, as nothing ties it to ShapeFromName.
  if (!ShapeFromName(j.get<std::string>(), out))
    throw LoadError("unknown shape \"" + j.get<std::string>() +
                    "\" (one of: Box, Sphere, Icosphere, Capsule, Cylinder, Cone, Plane, Quad)");
}

// Adds the shared material fields to a component's builder. T must have a `material` and a
// `visible` member. Because the fields sit flat beside the component's own, the caller must not
// register another field under one of these names; that is why EffectBurst uses "colors" and
// Terrain "lowColor" and "highColor".
template <class T>
void MaterialFields(TypeBuilder<T>& b, const TextureNames& textures) {
  // The lambda below outlives this call, so it captures a plain pointer to the caller's library by
  // value. That avoids copying the library, and ties the lambda to the lifetime of the object
  // passed in.
  const TextureNames* library = &textures;
  b.Custom("color", [](T& c, const nlohmann::json& j, LoadContext&) { ReadColorField(j, c.material.color); })
      .Custom("texture",
              [library](T& c, const nlohmann::json& j, LoadContext&) { ReadTextureName(j, *library, c.material.texture); })
      .Custom("tiling", [](T& c, const nlohmann::json& j, LoadContext&) { ReadFloats(j, &c.material.tiling[0], 2); })
      .Custom("offset", [](T& c, const nlohmann::json& j, LoadContext&) { ReadFloats(j, &c.material.offset[0], 2); })
      .Custom("blend",
              [](T& c, const nlohmann::json& j, LoadContext&) {
                // The scene spelling of each blend mode is fixed here. Renderer::DrawFrame treats
                // Opaque as the mode that is drawn first and may cast into the shadow map; the
                // other two go to the blended pass.
                c.material.blend = ReadEnum<BlendMode>(
                    j, {{"Opaque", BlendMode::Opaque}, {"Transparent", BlendMode::Transparent}, {"Additive", BlendMode::Additive}});
              })
      .Custom("unlit", [](T& c, const nlohmann::json& j, LoadContext& ctx) { FieldCodec<bool>::Read(j, c.material.unlit, ctx); })
      .Custom("emission",
              [](T& c, const nlohmann::json& j, LoadContext& ctx) { FieldCodec<float>::Read(j, c.material.emission, ctx); })
      .Custom("visible", [](T& c, const nlohmann::json& j, LoadContext& ctx) { FieldCodec<bool>::Read(j, c.visible, ctx); });
}

}  // namespace

// Each component gets its scene name and field table. Types that draw with a Material keep their
// builder in a local `b`, adding their own fields first and then handing it to MaterialFields;
// Camera, Light and Water have no shared material fields and finish in a single chain.
void RegisterRenderTypes(ComponentRegistry& registry, const TextureNames& textures) {
  {
    auto b = registry.Add<MeshRenderer>("MeshRenderer");
    b.Custom("shape", [](MeshRenderer& c, const nlohmann::json& j, LoadContext&) { ReadShape(j, c.shape); })
        .Field("flatShading", &MeshRenderer::flatShading)
        .Field("castsShadow", &MeshRenderer::castsShadow)
        .Field("castsBlobShadow", &MeshRenderer::castsBlobShadow)
        .Field("blobShadowSize", &MeshRenderer::blobShadowSize);
    MaterialFields(b, textures);
  }
  registry.Add<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("priority", &Camera::priority)
      .Field("useSkyGradient", &Camera::useSkyGradient)
      .Custom("clearColor", [](Camera& c, const nlohmann::json& j, LoadContext&) { ReadColorField(j, c.clearColor); })
      .Custom("skyTopColor", [](Camera& c, const nlohmann::json& j, LoadContext&) { ReadColorField(j, c.skyTopColor); })
      .Custom("skyHorizonColor",
              [](Camera& c, const nlohmann::json& j, LoadContext&) { ReadColorField(j, c.skyHorizonColor); });
  registry.Add<Light>("Light")
      .Custom("color", [](Light& c, const nlohmann::json& j, LoadContext&) { ReadRgb(j, c.color); })
      .Field("intensity", &Light::intensity)
      .Custom("ambientSky", [](Light& c, const nlohmann::json& j, LoadContext&) { ReadRgb(j, c.ambientSky); })
      .Custom("ambientGround", [](Light& c, const nlohmann::json& j, LoadContext&) { ReadRgb(j, c.ambientGround); })
      .Field("fog", &Light::fog)
      .Custom("fogColor", [](Light& c, const nlohmann::json& j, LoadContext&) { ReadRgb(j, c.fogColor); })
      .Field("fogStart", &Light::fogStart)
      .Field("fogEnd", &Light::fogEnd)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("priority", &Light::priority);
  {
    auto b = registry.Add<LineRenderer>("LineRenderer");
    // The enum fields pair each scene word with its value. Renderer::Impl::AddLine reads both:
    // alignment picks which way the ribbon faces, and textureMode picks whether the texture
    // repeats by length or spans the whole line once.
    b.Field("width", &LineRenderer::width)
        .EnumField("alignment", &LineRenderer::alignment,
                   {{"View", LineAlignment::View}, {"Ground", LineAlignment::Ground}})
        .EnumField("textureMode", &LineRenderer::textureMode,
                   {{"Tile", LineTextureMode::Tile}, {"Stretch", LineTextureMode::Stretch}})
        .Custom("positions", [](LineRenderer& c, const nlohmann::json& j, LoadContext& ctx) {
          // The points are read into a local list and handed over through SetPositions, so the
          // component's setter sees one complete list. If the read throws, the setter is not
          // reached and the line keeps its former points.
          std::vector<glm::vec3> points;
          FieldCodec<std::vector<glm::vec3>>::Read(j, points, ctx);
          c.SetPositions(points);
        });
    MaterialFields(b, textures);
  }
  registry.Add<Water>("Water")
      .Field("size", &Water::size)
      .Field("resolution", &Water::resolution)
      .Custom("shallowColor", [](Water& c, const nlohmann::json& j, LoadContext&) { ReadColorField(j, c.shallowColor); })
      .Custom("deepColor", [](Water& c, const nlohmann::json& j, LoadContext&) { ReadColorField(j, c.deepColor); })
      .Field("waveHeight", &Water::waveHeight)
      .Field("waveLength", &Water::waveLength)
      .Field("waveSpeed", &Water::waveSpeed)
      .Field("round", &Water::round)
      .Field("openEnds", &Water::openEnds);
  {
    auto b = registry.Add<EffectBurst>("EffectBurst");
    b.Field("count", &EffectBurst::count)
        .Field("emitDuration", &EffectBurst::emitDuration)
        .Field("lifetime", &EffectBurst::lifetime)
        .Field("lifetimeJitter", &EffectBurst::lifetimeJitter)
        .Field("speed", &EffectBurst::speed)
        .Field("speedJitter", &EffectBurst::speedJitter)
        .Field("direction", &EffectBurst::direction)
        .Field("spreadAngle", &EffectBurst::spreadAngle)
        .Field("emitRadius", &EffectBurst::emitRadius)
        .Field("gravity", &EffectBurst::gravity)
        .Field("drag", &EffectBurst::drag)
        .Field("startSize", &EffectBurst::startSize)
        .Field("sizeJitter", &EffectBurst::sizeJitter)
        .Field("endSize", &EffectBurst::endSize)
        .Field("fadeOut", &EffectBurst::fadeOut)
        .Field("spinSpeed", &EffectBurst::spinSpeed)
        .Custom("colors",
                [](EffectBurst& c, const nlohmann::json& j, LoadContext&) {
                  // Checked by hand because iterating a JSON object would visit its values and
                  // iterating a lone number would visit that number, so a wrong type could
                  // otherwise slip through as a colour list.
                  if (!j.is_array()) ThrowWrongType(j, "a list of colours");
                  // The scene's list replaces the former colours instead of adding to them. An
                  // empty list in the scene therefore leaves `colors` empty.
                  c.colors.clear();
                  for (const auto& item : j) {
                    // Every entry starts as opaque white, so components that ReadColor does not
                    // set stay at 1 and nothing carries over from the entry before.
                    glm::vec4 color{1};
                    ReadColor(item, color);
                    c.colors.push_back(color);
                  }
                })
        .Field("sprites", &EffectBurst::sprites)
        .Custom("shape", [](EffectBurst& c, const nlohmann::json& j, LoadContext&) { ReadShape(j, c.shape); })
        .Field("meshScale", &EffectBurst::meshScale)
        .Field("useRealTime", &EffectBurst::useRealTime)
        .Field("destroyWhenDone", &EffectBurst::destroyWhenDone)
        .Field("playOnSwitchOn", &EffectBurst::playOnSwitchOn)
        .Op("Play", &EffectBurst::Play);
    MaterialFields(b, textures);
  }
  {
    auto b = registry.Add<Terrain>("Terrain");
    b.Field("size", &Terrain::size)
        .Field("resolution", &Terrain::resolution)
        .Field("height", &Terrain::height)
        .Field("noiseScale", &Terrain::noiseScale)
        .Field("seed", &Terrain::seed)
        .Field("flatRadius", &Terrain::flatRadius)
        .Custom("lowColor", [](Terrain& c, const nlohmann::json& j, LoadContext&) { ReadColorField(j, c.lowColor); })
        .Custom("highColor", [](Terrain& c, const nlohmann::json& j, LoadContext&) { ReadColorField(j, c.highColor); });
    MaterialFields(b, textures);
  }
}

}  // namespace jp
