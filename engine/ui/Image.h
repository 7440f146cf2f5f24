// A coloured, optionally textured rectangle; also the usual hit area of a widget.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FloatTarget.h"

namespace jp {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

class Image final : public Component, public FloatTarget {
 public:
  glm::vec4 color{1, 1, 1, 1};  // rgba in 0..1
  // Multiplied with color when drawn; a Button or Toggle writes it for its
  // pressed and disabled looks. (1,1,1,1) when nothing tints the image.
  glm::vec4 tint{1, 1, 1, 1};
  std::string sprite;           // name of a generated texture; empty draws plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;    // Radial360 only
  float fillAmount = 1;         // 0..1, Filled only
  bool raycastTarget = true;    // takes presses (and so blocks what is below)
  float cornerRadius = 0;       // reference units; 0 is square corners
  bool preserveAspect = false;

  // The colour to draw: color × tint.
  glm::vec4 DrawColor() const { return color * tint; }

  void SetFillAmount(float amount);  // clamped to 0..1
  void SetColor(glm::vec4 c) { color = c; }
  void SetAlpha(float a) { color.a = a; }
  void SetSprite(const std::string& name) { sprite = name; }
  void SetRaycastTarget(bool on) { raycastTarget = on; }

  void OnSwitchOn() override;   // joins the draw list
  void OnSwitchOff() override;  // leaves it

  // FloatTarget: "fillAmount", "alpha", "color.r", "color.g", "color.b", "color.a".
  bool GetFloat(std::string_view property, float& out) const override;
  bool SetFloat(std::string_view property, float value) override;
};

}  // namespace jp
