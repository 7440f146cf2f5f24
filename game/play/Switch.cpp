// Scene-reference helpers shared by the game's components.
#include "game/play/Switch.h"

#include <string>

#include "engine/core/Log.h"

namespace jp {

bool MissingReference(const Component& owner, std::string_view field) {
  // Path and field together form the key, so two unset fields of one object each get a warning,
  // while a step repeated every frame logs once.
  const std::string where = owner.GetObject().Path() + " field " + std::string(field);
  owner.GetLog().WarningOnce("missing:" + where, "object " + owner.GetObject().Path() + ", field " +
                                                     std::string(field) + ": the reference is not set; step skipped");
  return false;
}

bool SetActive(const Ref<Object>& target, bool on, const Component& owner, std::string_view field) {
  Object* o = target.Get();
  // MissingReference returns false, so this one line both warns and reports failure.
  if (!o) return MissingReference(owner, field);
  o->SetActive(on);
  return true;
}

}  // namespace jp
