// Scene-file names, fields and event operations of the UI components.
#include "engine/ui/UiTypes.h"

#include "engine/content/Registry.h"
#include "engine/content/TextureNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace jp {
namespace {

// Colours read as "#RRGGBB[AA]" or [r, g, b(, a)].
template <class T>
void ColorField(TypeBuilder<T>& type, std::string name, glm::vec4 T::*member) {
  // The lambda holds the member pointer by value, so it stays usable after this function returns.
  // For Image's "color", `c.*member` is that image's own `color`, which ReadColor fills in place.
  type.Custom(std::move(name), [member](T& c, const nlohmann::json& j, LoadContext&) { ReadColor(j, c.*member); });
}

// Every UI component can be switched by a scene event (the tutorial locks controls this way).
template <class T>
void SwitchOp(TypeBuilder<T>& type) {
  // Calls the component's own SetEnabled instead of writing a flag, so whatever work the component
  // does on switching also runs when a scene event asks for it. T needs only a SetEnabled that
  // takes a bool.
  type.Op("SetEnabled", ArgKind::Bool, [](T& c, const Argument& a) { c.SetEnabled(ArgAs<bool>(a)); });
}

// Adds what Button, Toggle and Slider have in common to a builder the caller has already started,
// so T must derive from Selectable. A field added here appears in all three scene types at once.
template <class T>
void SelectableFields(TypeBuilder<T>& type) {
  // Members of the base need their derived member type spelled out for deduction.
  type.Field("interactable", static_cast<bool T::*>(&Selectable::interactable))
      .EnumField("transition", static_cast<Transition T::*>(&Selectable::transition),
                 {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}})
      .Field("targetGraphic", static_cast<Ref<Image> T::*>(&Selectable::targetGraphic))
      .Op("SetInteractable", &T::SetInteractable);
  // T is named so that it is not deduced: the builder would give Button, say, while a colour
  // declared in the base would give Selectable, and the two would clash. With T fixed, the base
  // member pointer simply converts.
  ColorField<T>(type, "normalColor", &T::normalColor);
  ColorField<T>(type, "pressedColor", &T::pressedColor);
  ColorField<T>(type, "disabledColor", &T::disabledColor);
  // Gives the three selectable types their SetEnabled, which is why their blocks below don't call
  // SwitchOp themselves.
  SwitchOp(type);
}

}  // namespace

// The quoted names are what scene files contain, so renaming one breaks the scenes that use it,
// while a C++ member can be renamed freely if its string stays. Canvas and RectTransform get
// fields only here, no operations.
void RegisterUiTypes(ComponentRegistry& registry, const TextureNames& sprites) {
  registry.Add<Canvas>("Canvas")
      .EnumField("scaleMode", &Canvas::scaleMode,
                 {{"Fit", CanvasScale::Fit},
                  {"MatchHeight", CanvasScale::MatchHeight},
                  {"MatchWidth", CanvasScale::MatchWidth},
                  {"PixelSize", CanvasScale::PixelSize}})
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("sortOrder", &Canvas::sortOrder);

  // The fields bind straight to the underscored members, not to setters, so this function needs
  // access to them.
  registry.Add<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);

  // The builder is kept in a variable because ColorField and SwitchOp take it by non-const
  // reference, which a temporary cannot bind to.
  auto image = registry.Add<Image>("Image");
  // The sprite reader captures this pointer, so the names are not copied and are looked up as they
  // stand when a scene is read, not as they stood at registration.
  const TextureNames* spriteNames = &sprites;
  image
      .Custom("sprite",
              [spriteNames](Image& i, const nlohmann::json& j, LoadContext&) { ReadTextureName(j, *spriteNames, i.sprite); })
      // "type" names the component in a scene file, so the image's own type is "imageType" there.
      .EnumField("imageType", &Image::type, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}})
      .EnumField("fillMethod", &Image::fillMethod,
                 {{"Horizontal", FillMethod::Horizontal},
                  {"Vertical", FillMethod::Vertical},
                  {"Radial360", FillMethod::Radial360}})
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillAmount", &Image::fillAmount)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("preserveAspect", &Image::preserveAspect)
      .Op("SetFillAmount", &Image::SetFillAmount)
      .Op("SetAlpha", &Image::SetAlpha)
      .Op("SetSprite", &Image::SetSprite)
      .Op("SetRaycastTarget", &Image::SetRaycastTarget);
  // No explicit type argument is needed here: `color` is declared in Image itself, so the builder
  // and the member pointer agree on T.
  ColorField(image, "color", &Image::color);
  SwitchOp(image);

  auto text = registry.Add<Text>("Text");
  text.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .EnumField("alignment", &Text::alignment,
                 {{"UpperLeft", TextAlignment::UpperLeft},
                  {"UpperCenter", TextAlignment::UpperCenter},
                  {"UpperRight", TextAlignment::UpperRight},
                  {"MiddleLeft", TextAlignment::MiddleLeft},
                  {"MiddleCenter", TextAlignment::MiddleCenter},
                  {"MiddleRight", TextAlignment::MiddleRight},
                  {"LowerLeft", TextAlignment::LowerLeft},
                  {"LowerCenter", TextAlignment::LowerCenter},
                  {"LowerRight", TextAlignment::LowerRight}})
      .Field("wrapping", &Text::wrapping)
      .Field("bold", &Text::bold)
      .Field("italic", &Text::italic)
      .Field("richText", &Text::richText)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("outline", &Text::outline)
      .Op("SetText", &Text::SetText)
      .Op("SetAlpha", &Text::SetAlpha);
  ColorField(text, "color", &Text::color);
  ColorField(text, "outlineColor", &Text::outlineColor);
  SwitchOp(text);

  auto button = registry.Add<Button>("Button");
  button.Field("onClick", &Button::onClick).Op("Press", &Button::Press);
  // Also registers SetEnabled, so a SwitchOp call here would add the same operation twice.
  SelectableFields(button);

  auto toggle = registry.Add<Toggle>("Toggle");
  // `isOn` is bound as a plain member, while scene events change it through the three operations
  // below.
  toggle.Field("isOn", &Toggle::isOn)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Field("graphic", &Toggle::graphic)
      .Op("SetIsOn", &Toggle::SetIsOn)
      .Op("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
      .Op("Flip", &Toggle::Flip);
  SelectableFields(toggle);

  auto slider = registry.Add<Slider>("Slider");
  slider.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .EnumField("direction", &Slider::direction,
                 {{"LeftToRight", SliderDirection::LeftToRight},
                  {"RightToLeft", SliderDirection::RightToLeft},
                  {"BottomToTop", SliderDirection::BottomToTop},
                  {"TopToBottom", SliderDirection::TopToBottom}})
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Op("SetValue", &Slider::SetValue)
      .Op("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
  SelectableFields(slider);

  auto trigger = registry.Add<EventTrigger>("EventTrigger");
  trigger.Field("onPointerDown", &EventTrigger::onPointerDown).Field("onPointerUp", &EventTrigger::onPointerUp);
  // EventTrigger does not go through SelectableFields, so it asks for SetEnabled itself.
  SwitchOp(trigger);

  auto joystick = registry.Add<Joystick>("Joystick");
  joystick.Field("radius", &Joystick::radius)
      .Field("knob", &Joystick::knob)
      .Field("ring", &Joystick::ring)
      .Field("fixedCentre", &Joystick::fixedCentre)
      .Custom("enabled", [](Joystick& j, const nlohmann::json& value, LoadContext& ctx) {
        // Starts as on, so a read that leaves `on` untouched switches the joystick on. With
        // "enabled": false, Read sets it to false and SetEnabled(false) follows.
        bool on = true;
        FieldCodec<bool>::Read(value, on, ctx);
        j.SetEnabled(on);
      });
  // The "enabled" field above sets the state while a scene loads; this operation lets events
  // change it afterwards, through the same SetEnabled.
  SwitchOp(joystick);
}

}  // namespace jp
