// Registers the race board with the content registry.
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterLeaderBoardTypes(ComponentRegistry& registry);
}  // namespace jp
