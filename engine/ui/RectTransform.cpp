// Rect transform helpers and the marks that tell the layout what to place;
// the layout itself is in UiSystem.cpp.
#include "engine/ui/RectTransform.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace jp {

void RectTransform::SetScreenPosition(glm::vec2 windowPoint) {
  Object& o = GetObject();
  o.SetPosition({windowPoint.x, windowPoint.y, o.Position().z});
}

void RectTransform::MarkDirty() {
  dirty_ = true;
  // Up to the first rect that already knows (everything above it knows too, or
  // it is switched off and is placed whole when it comes on).
  for (Object* p = GetObject().Parent(); p; p = p->Parent()) {
    RectTransform* above = p->GetComponent<RectTransform>();
    if (!above || above->belowDirty_) break;
    above->belowDirty_ = true;
  }
}

void RectTransform::OnCreate() { GetObject().SetTransformWatcher(this); }

void RectTransform::OnSwitchOn() {
  MarkDirty();
  UiDrawListChanged(GetWorld());
}

void RectTransform::OnSwitchOff() { UiDrawListChanged(GetWorld()); }

void RectTransform::OnDestroyed() {
  if (GetObject().GetTransformWatcher() == this) GetObject().SetTransformWatcher(nullptr);
}

void RectTransform::TransformChanged() {
  if (!placing_) MarkDirty();
}

void RectTransform::ParentChanged() {
  MarkDirty();
  UiDrawListChanged(GetWorld());
}

void RectTransform::BeforeRead() {
  if (UiSystem* ui = GetWorld().GetService<UiSystem>()) ui->LayOutElement(GetWorld(), GetObject());
}

}  // namespace jp
