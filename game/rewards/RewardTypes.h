// Registers the cash payout, the offline reward, the offers and the break countdown with the content registry.
#pragma once

namespace jp {
class ComponentRegistry;
void RegisterRewardTypes(ComponentRegistry& registry);
}  // namespace jp
