// The built-in procedural poses. Angles are degrees about the part's own
// origin; a positive pitch (X) turns a hanging leg's foot backwards, a head's
// nose down, a jaw open and a backward tail up. A positive roll (Z) of the
// model lays it on its left (-X) side.
#include "engine/anim/Pose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Object.h"

namespace jp::anim {

namespace {

constexpr std::array<std::string_view, kPartCount> kPartNames = {
    "Model", "Body", "Head", "Mouth", "Mane", "Tail", "LegFL", "LegFR", "LegBL", "LegBR", "WingL", "WingR"};

constexpr std::array<StateInfo, kStateCount> kStates = {{
    {"Idle", 3.0f, true},
    {"Idle2", 4.0f, true},
    {"Walk", 1.0f, true},
    {"Run", 0.6f, true},
    {"Eat", 1.6f, true},
    {"Death", 1.2f, false},
    {"Sit", 3.0f, true},
    {"Sit1", 3.0f, true},
    {"Sit2", 3.0f, true},
    {"Sit3", 3.0f, true},
    {"Sleep", 4.0f, true},
    {"Jump", 0.8f, false},
    {"Attack", 0.6f, false},
    {"Stand", 1.6f, true},
    {"Roar", 2.0f, true},
}};

// One full cycle per unit of `phase`.
float Wave(float phase) { return std::sin(glm::two_pi<float>() * phase); }

float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

// Eased piecewise curve through (times[i], values[i]); holds the ends.
template <std::size_t N>
float Keys(float t, const float (&times)[N], const float (&values)[N]) {
  if (t <= times[0]) return values[0];
  for (std::size_t i = 1; i < N; ++i)
    if (t < times[i]) {
      const float u = (t - times[i - 1]) / (times[i] - times[i - 1]);
      return values[i - 1] + (values[i] - values[i - 1]) * Smooth(u);
    }
  return values[N - 1];
}

// Turns the whole model by `euler` about `pivot` (model space), so the pivot
// stays where it was: a sitting lion keeps its shoulders, a rearing one its hips.
void TurnModel(PoseSample& out, const glm::vec3& euler, const glm::vec3& pivot, const glm::vec3& extra = glm::vec3(0)) {
  PartPose& m = out[Part::Model];
  m.euler = euler;
  m.offset = extra + pivot - EulerToQuat(euler) * pivot;
}

void Breathe(PoseSample& out, float amount) {
  out[Part::Body].scale = glm::vec3(1 + 0.6f * amount, 1 + amount, 1);
}

void Legs(PoseSample& out, float fl, float fr, float bl, float br) {
  out[Part::LegFL].euler.x = fl;
  out[Part::LegFR].euler.x = fr;
  out[Part::LegBL].euler.x = bl;
  out[Part::LegBR].euler.x = br;
}

void Wings(PoseSample& out, float spread) {
  out[Part::WingL].euler.z = spread;
  out[Part::WingR].euler.z = -spread;
}

void Idle(float p, PoseSample& out) {
  Breathe(out, 0.02f * Wave(p));
  out[Part::Head].euler = {2 * Wave(p), 6 * Wave(p), 0};
  out[Part::Tail].euler.y = 12 * Wave(p);
  out[Part::Mane].scale = glm::vec3(1 + 0.01f * Wave(p));
}

void Idle2(float p, PoseSample& out) {
  Breathe(out, 0.02f * Wave(2 * p));
  out[Part::Head].euler = {-6 * Wave(2 * p), 35 * Wave(p), 0};
  out[Part::Tail].euler = {10 * Wave(4 * p), 20 * Wave(2 * p), 0};
}

void Sitting(float p, const ModelMetrics& m, PoseSample& out) {
  TurnModel(out, {-35, 0, 0}, {0, m.hipHeight, m.frontZ}, {0, -0.02f * m.hipHeight, 0});
  Legs(out, 35, 35, -40, -40);  // front legs stay upright, hind legs fold forward along the ground
  Breathe(out, 0.02f * Wave(p));
  out[Part::Head].euler = {30, 5 * Wave(p), 0};
  out[Part::Tail].euler = {30, 8 * Wave(p), 0};
}

}  // namespace

std::string_view PartName(Part part) { return kPartNames[static_cast<std::size_t>(part)]; }

const StateInfo& Info(State state) { return kStates[static_cast<std::size_t>(state)]; }

State FindState(std::string_view name) {
  for (std::size_t i = 0; i < kStateCount; ++i)
    if (kStates[i].name == name) return static_cast<State>(i);
  return State::Count;
}

void Blend(const PoseSample& a, const PoseSample& b, float w, PoseSample& out) {
  for (std::size_t i = 0; i < kPartCount; ++i) {
    out.parts[i].euler = glm::mix(a.parts[i].euler, b.parts[i].euler, w);
    out.parts[i].offset = glm::mix(a.parts[i].offset, b.parts[i].offset, w);
    out.parts[i].scale = glm::mix(a.parts[i].scale, b.parts[i].scale, w);
  }
}

void Evaluate(State state, float t, const ModelMetrics& m, PoseSample& out) {
  out.Reset();
  if (state == State::Count) return;
  const StateInfo& info = Info(state);
  const float p = t / info.length;  // cycles since the state began
  const float h = m.hipHeight;
  switch (state) {
    case State::Idle:
      Idle(p, out);
      break;
    case State::Idle2:
      Idle2(p, out);
      break;
    case State::Walk: {
      const float a = 22;  // diagonal pairs swing together
      Legs(out, a * Wave(p), a * Wave(p + 0.5f), a * Wave(p + 0.5f), a * Wave(p));
      out[Part::Model].offset.y = 0.02f * h * Wave(2 * p + 0.25f);
      out[Part::Model].euler.z = 1.5f * Wave(p);
      out[Part::Head].euler.x = 4 * Wave(2 * p);
      out[Part::Tail].euler.y = 10 * Wave(p);
      Wings(out, 5 * Wave(2 * p));
      break;
    }
    case State::Run: {
      const float a = 42;  // a gallop: the fronts land together, then the hinds
      Legs(out, a * Wave(p), a * Wave(p + 0.08f), a * Wave(p + 0.5f), a * Wave(p + 0.58f));
      TurnModel(out, {5 * Wave(p + 0.25f), 0, 0}, {0, h, 0}, {0, 0.07f * h * (0.5f + 0.5f * Wave(2 * p)), 0});
      out[Part::Head].euler.x = -5 * Wave(p);
      out[Part::Tail].euler = {25 + 8 * Wave(2 * p), 6 * Wave(p), 0};
      Wings(out, 50 * Wave(2 * p));
      break;
    }
    case State::Eat:
      // Shoulders dip a little and the front legs brace forward; the head goes
      // down to the ground and the jaw chews twice a cycle.
      TurnModel(out, {8, 0, 0}, {0, h, m.backZ});
      Legs(out, -43, -43, -8, -8);  // splayed just enough to keep the front feet on the ground
      out[Part::Head].euler.x = 55 + 5 * Wave(2 * p);
      out[Part::Mouth].euler.x = 14 * (0.5f + 0.5f * Wave(2 * p));
      out[Part::Tail].euler.y = 10 * Wave(p);
      break;
    case State::Death: {
      const float u = std::clamp(t / 0.8f, 0.0f, 1.0f);
      const float settle = t > 0.8f ? 5 * std::sin(glm::pi<float>() * std::min(1.0f, (t - 0.8f) / 0.4f)) : 0;
      TurnModel(out, {0, 0, 90 * u * u - settle}, {-m.halfWidth, 0, 0});
      Legs(out, -15 * u, -25 * u, 15 * u, 25 * u);
      out[Part::Head].euler.x = 15 * u;
      out[Part::Mouth].euler.x = 10 * u;
      break;
    }
    case State::Sleep:
      TurnModel(out, {0, 0, 90}, {-m.halfWidth, 0, 0});
      Legs(out, -45, -35, -55, -45);  // curled towards the belly
      out[Part::Body].scale = glm::vec3(1 + 0.03f * Wave(p), 1 + 0.03f * Wave(p), 1);
      out[Part::Head].euler = {25, -20, 0};
      out[Part::Tail].euler.y = 50;
      break;
    case State::Sit:
    case State::Sit1:
      Sitting(p, m, out);
      break;
    case State::Sit2:
      Sitting(p, m, out);
      out[Part::Head].euler = {20, 35, 0};
      out[Part::Tail].euler.y = 15 * Wave(p);
      break;
    case State::Sit3:
      // Lying on the belly with the forelegs stretched out in front.
      out[Part::Model].offset.y = -0.6f * h;
      Legs(out, -80, -80, -75, -75);
      Breathe(out, 0.02f * Wave(p));
      out[Part::Head].euler = {-5, 8 * Wave(p), 0};
      out[Part::Tail].euler = {10, 25, 0};
      break;
    case State::Jump: {
      static constexpr float k[] = {0, 0.15f, 0.3f, 0.6f, 0.8f};
      TurnModel(out, {Keys(t, k, {0, 3, -12, 8, 0}), 0, 0}, {0, h, 0},
                {0, h * Keys(t, k, {0, -0.12f, 0.02f, 0, 0}), 0});
      const float front = Keys(t, k, {0, -15, -45, -25, 0});
      const float hind = Keys(t, k, {0, 20, 45, 10, 0});
      Legs(out, front, front, hind, hind);
      out[Part::Head].euler.x = Keys(t, k, {0, 10, -10, 5, 0});
      out[Part::Tail].euler.x = Keys(t, k, {0, 0, 25, 15, 0});
      Wings(out, Keys(t, k, {0, 0, 60, -40, 0}));
      break;
    }
    case State::Attack: {
      // Rear the front half up with a paw raised, then lunge and swipe down.
      static constexpr float k[] = {0, 0.15f, 0.28f, 0.45f, 0.6f};
      const float pitch = Keys(t, k, {0, -18, 8, 3, 0});
      TurnModel(out, {pitch, 0, 0}, {0, h, m.backZ}, {0, 0, h * Keys(t, k, {0, -0.05f, 0.2f, 0.1f, 0})});
      Legs(out, Keys(t, k, {0, -80, 10, -10, 0}), Keys(t, k, {0, -30, 5, -5, 0}), -pitch, -pitch);
      out[Part::Head].euler.x = Keys(t, k, {0, -15, 15, 5, 0});
      out[Part::Mouth].euler.x = Keys(t, k, {0, 25, 30, 10, 0});
      out[Part::Tail].euler.x = Keys(t, k, {0, 20, 35, 15, 0});
      Wings(out, Keys(t, k, {0, 40, -20, 10, 0}));
      break;
    }
    case State::Stand: {
      // Rear up on the hind legs and paw the air.
      const float e = Smooth(t / 0.5f);
      TurnModel(out, {-55 * e, 0, 0}, {0, h, m.backZ});
      Legs(out, e * (-20 + 25 * Wave(p)), e * (-20 + 25 * Wave(p + 0.5f)), 55 * e, 55 * e);
      out[Part::Head].euler.x = 40 * e;
      out[Part::Tail].euler.x = 45 * e;
      Wings(out, 30 * e);
      break;
    }
    case State::Roar: {
      const float r = 0.5f + 0.5f * Wave(p - 0.25f);  // 0 when the state begins, 1 at the peak
      TurnModel(out, {-5, 0, 0}, {0, h, m.backZ});
      Legs(out, 5, 5, 5, 5);
      out[Part::Head].euler.x = -28 - 4 * r;
      out[Part::Mouth].euler.x = 8 + 28 * r;
      out[Part::Mane].scale = glm::vec3(1 + 0.14f * r);
      out[Part::Tail].euler.x = 20 + 10 * r;
      Breathe(out, 0.03f * r);
      break;
    }
    case State::Count:
      break;
  }
}

}  // namespace jp::anim
