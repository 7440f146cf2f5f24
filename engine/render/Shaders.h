// GLSL ES 3.00 sources of the renderer's programs. Internal to engine/render.
#pragma once

namespace jp::shaders {

// Instanced lit meshes. Per vertex: position, normal, uv, colour; per instance:
// model matrix, normal matrix, colour, uv scale/offset.
inline constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iUvST;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPos;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv * iUvST.xy + iUvST.zw;
  vColor = aColor * iColor;
  vLightPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// Light is built in steps: sun diffuse, dimmed by the shadow, plus ambient blended by how far the
// normal faces up. uSunDir must be a unit vector towards the sun; a surface side-on to it still
// gets 0.25 / 1.25 = 0.2. Four compared shadow samples are averaged, and the depth bias grows from
// 0.0015 facing the sun to 0.0045 edge-on, which keeps surfaces from shadowing themselves. Points
// outside the map count as lit. With uShadowStrength 0.6, full shadow leaves 0.4 of the diffuse.
// Fog comes after the uUnlit mix, so glowing surfaces fade with distance too.
inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;          // start, end; end <= start: no fog
uniform float uShadowOn;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uUnlit;       // 0 lit .. 1 unlit (emission)
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPos;
out vec4 oColor;
void main() {
  vec4 base = texture(uTex, vUv) * vColor;
  vec3 n = normalize(vNormal);
  // Wrapped diffuse: the shaded side keeps some form instead of going flat dark.
  float diffuse = clamp((dot(n, uSunDir) + 0.25) / 1.25, 0.0, 1.0);
  float lit = 1.0;
  if (uShadowOn > 0.5) {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
      float bias = 0.0015 + 0.003 * (1.0 - abs(dot(n, uSunDir)));
      float z = p.z - bias;
      float t = uShadowTexel;
      lit = 0.25 * (texture(uShadow, vec3(p.xy + vec2(-t, -t), z)) + texture(uShadow, vec3(p.xy + vec2(t, -t), z)) +
                    texture(uShadow, vec3(p.xy + vec2(-t, t), z)) + texture(uShadow, vec3(p.xy + vec2(t, t), z)));
      // Fade out towards the edge of the map so its end is not a hard line on the ground.
      vec2 edge = abs(p.xy * 2.0 - 1.0);
      lit = mix(lit, 1.0, smoothstep(0.8, 1.0, max(edge.x, edge.y)));
    }
  }
  float shade = diffuse * mix(1.0 - uShadowStrength, 1.0, lit);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 color = base.rgb * (ambient + uSunColor * shade);
  color = mix(color, base.rgb, uUnlit);
  if (uFog.y > uFog.x) {
    float f = clamp((distance(vWorld, uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  oColor = vec4(color, base.a);
}
)";

// Depth only, for the shadow map; same inputs as the lit program.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
}
)";

// The body is empty because the rasteriser writes depth by itself. Nothing is sampled or
// discarded, so a mesh casts the shadow of its full triangles, whatever its texture's alpha.
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// World-space coloured, textured triangles built on the CPU: lines, sprites,
// blob shadows. Fog fades them like everything else.
inline constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPos;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// No lighting here: texture times vertex colour, then fog. uAdditive changes only the colour that
// fog fades to; the blending itself is GL state that has to agree with it. Added light must fade
// to black, which adds nothing, because fading to uFogColor would add the haze on top of a
// background that already has it. With fog from 20 to 100, a point 60 away gets f = 0.5, so an
// additive sprite keeps half its colour. Alpha is left alone, and the test on uFog also keeps the
// division from meeting zero.
inline constexpr const char* kSpriteFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTex;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uAdditive;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
  vec4 c = texture(uTex, vUv) * vColor;
  if (uFog.y > uFog.x) {
    float f = clamp((distance(vWorld, uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    c.rgb = mix(c.rgb, uAdditive > 0.5 ? vec3(0.0) : uFogColor, f);
  }
  oColor = c;
}
)";

// The sky: a full-screen triangle behind everything, a gradient from the
// horizon to the zenith with a soft glow around the sun.
inline constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Each pixel is taken back to a world point on the far plane, and the direction to it from the
// camera picks the colour, so uInvViewProj and uCameraPos must belong to the same camera. The
// power 0.55 makes the zenith colour come in fast: at dir.y = 0.1 it already has about 28 percent.
// The lower haze starts at zero on the horizon, so there is no seam, and is full at dir.y = -0.25.
// The sun is a tight core (power 300) inside a wide halo (power 12); the max keeps pow from
// getting a negative base.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
in vec2 vNdc;
out vec4 oColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 c = mix(uHorizon, uTop, pow(up, 0.55));
  // Below the horizon the haze thickens a little, so distant ground edges melt in.
  c = mix(c, uHorizon * 0.92, clamp(-dir.y * 4.0, 0.0, 1.0));
  float s = max(dot(dir, uSunDir), 0.0);
  c += uSunColor * (pow(s, 300.0) * 0.8 + pow(s, 12.0) * 0.18);
  oColor = vec4(c, 1.0);
}
)";

// Water: a grid whose waves move on the GPU, shaded by a view-angle blend from
// the shallow to the deep colour with a sun glint and soft ripple bands.
inline constexpr const char* kWaterVertex = R"(#version 300 es
layout(location = 0) in vec2 aGrid;  // -0.5..0.5
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uSize;
uniform float uTime;
uniform vec3 uWave;  // height, length, speed
uniform float uRound;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vLocal;
void main() {
  vec2 p = aGrid * uSize;
  float k = 6.2831853 / max(uWave.y, 0.01);
  float t = uTime * uWave.z * k;
  // Waves calm down towards the shore, so the water's outline stays put.
  vec2 q = abs(p / (uSize * 0.5));
  float shore = uRound > 0.5 ? length(q) : max(q.x, q.y);
  float a = uWave.x * (1.0 - smoothstep(0.55, 0.95, shore));
  float w1 = sin(p.x * k + t) * a;
  float w2 = sin((p.x * 0.6 + p.y * 0.8) * k * 1.37 - t * 0.8) * a * 0.6;
  float dx = cos(p.x * k + t) * a * k + cos((p.x * 0.6 + p.y * 0.8) * k * 1.37 - t * 0.8) * a * 0.6 * k * 1.37 * 0.6;
  float dz = cos((p.x * 0.6 + p.y * 0.8) * k * 1.37 - t * 0.8) * a * 0.6 * k * 1.37 * 0.8;
  // Waves rise from the object's height, never below it, so water laid flush
  // with the ground does not let the ground show through in the troughs.
  vec4 world = uModel * vec4(p.x, w1 + w2 + uWave.x * 1.6, p.y, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(mat3(uModel) * vec3(-dx, 1.0, -dz));
  vLocal = p;
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kWaterFragment = R"(#version 300 es
precision highp float;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec4 uShallow;
uniform vec4 uDeep;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uTime;
uniform vec2 uSize;
uniform float uRound;
uniform float uOpenEnds;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vLocal;
out vec4 oColor;
void main() {
  vec2 q = abs(vLocal / (uSize * 0.5));
  float e = uRound > 0.5 ? length(q) : (uOpenEnds > 0.5 ? q.y : max(q.x, q.y));
  // A pond is the ellipse inside the rectangle; its shore fades out softly.
  if (e > 1.0) discard;
  float edge = uRound > 0.5 ? smoothstep(1.0, 0.9, e) : 1.0;
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPos - vWorld);
  float facing = clamp(dot(n, v), 0.0, 1.0);
  vec4 c = mix(uDeep, uShallow, facing * facing);
  vec3 h = normalize(v + uSunDir);
  float glint = pow(max(dot(n, h), 0.0), 90.0);
  float bands = sin(vLocal.x * 1.7 + uTime * 0.9) * sin(vLocal.y * 1.3 - uTime * 0.7);
  c.rgb += vec3(0.06) * smoothstep(0.6, 0.95, bands);
  c.rgb += uSunColor * glint * 0.7;
  // A pale band along the shore, the stylised look of shallow water.
  c.rgb = mix(c.rgb, vec3(0.86, 0.95, 0.93), smoothstep(0.8, 0.92, e) * 0.35);
  c.a = clamp(c.a + glint * 0.3, 0.0, 1.0) * edge;
  if (uFog.y > uFog.x) {
    float f = clamp((distance(vWorld, uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  oColor = c;
}
)";

// UI: window-pixel triangles. Mode 0 samples an RGBA texture, mode 1 a glyph
// atlas's coverage. A rounded-rectangle distance field cuts soft, sharp corners
// at any size, so panels need no corner textures.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;  // pixels from the rect's centre, in the rect's own axes
layout(location = 4) in vec4 aShape;  // half width, half height, corner radius (pixels), mode
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In glyph mode the atlas's red channel scales alpha only, so text keeps the vertex colour right
// to its edges. The shape is passed flat, so the corners of one rectangle must all carry the same
// values. d is the signed distance to the outline in pixels, negative inside: with half width 50
// and radius 10, a point at x = 50 on the middle line has q.x = 10 and d = 0, which gives coverage
// 0.5. The soft edge is thus one pixel wide at any size. Radius 0 skips the cut, leaving plain
// quads and glyphs untouched.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
out vec4 oColor;
void main() {
  vec4 c;
  if (vShape.w > 0.5) {
    c = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
  } else {
    c = texture(uTex, vUv) * vColor;
  }
  float r = vShape.z;
  if (r > 0.0) {
    vec2 q = abs(vLocal) - vShape.xy + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  oColor = c;
}
)";

}  // namespace jp::shaders
