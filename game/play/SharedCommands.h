// The commands the gameplay and the menu dispatchers both answer, written once:
// the rate-us panel, the three links and the three settings toggles. Each
// dispatcher's table starts with this block.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/CommandTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "game/play/LinkSettings.h"
#include "game/play/Switch.h"

namespace jp {

class World;

// The address `link` of the deployment's links, or "" when the world has none.
std::string LinkOf(World& world, std::string LinkSettings::*link);

// Stores the state of the settings toggle `field` of `screen` through `store`;
// a missing toggle ends the step with the usual warning.
void StoreToggleState(const Component& screen, const Ref<Toggle>& toggle, std::string_view field, void (*store)(bool));

// `D` is a dispatcher with SetMusic, SetSound, SetVibration and OpenLink; its
// member `Screen` (a Ref) holds the screen with RateUsPanel, music, sound and
// vibration. The dispatcher checks that the screen is set before any command runs.
template <class D, auto Screen>
std::vector<typename CommandTable<D>::Command> SharedCommands() {
  return {
      {"RateUs", [](D& d) { SetActive((d.*Screen)->RateUsPanel, true, *(d.*Screen), "RateUsPanel"); }},
      {"RateHere", [](D&) {}},
      {"RateOnStore", [](D& d) { d.OpenLink(LinkOf(d.GetWorld(), &LinkSettings::storePage)); }},
      {"PrivacyPolicy", [](D& d) { d.OpenLink(LinkOf(d.GetWorld(), &LinkSettings::privacyPolicy)); }},
      {"MoreGames", [](D& d) { d.OpenLink(LinkOf(d.GetWorld(), &LinkSettings::developerPage)); }},
      {"CloseRateUsPanel", [](D& d) { SetActive((d.*Screen)->RateUsPanel, false, *(d.*Screen), "RateUsPanel"); }},
      {"Music", [](D& d) { d.SetMusic(); }},
      {"Sound", [](D& d) { d.SetSound(); }},
      {"Vibration", [](D& d) { d.SetVibration(); }},
  };
}

}  // namespace jp
