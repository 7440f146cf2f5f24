// Scrolling the guide path's stripes.
#include "game/guidance/MovePathTexture.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/play/Switch.h"

namespace jp {

// Finds the drawing component once, then sets its texture offset every frame from the total game
// time.
void MovePathTexture::OnFirstRun() {
  rend = GetObject().GetComponent<Renderable>();
  if (!rend) MissingReference(*this, "rend");
}

void MovePathTexture::OnFrame() {
  Renderable* r = rend.Get();
  if (!r) return;
  const double t = GetWorld().time.GameTime();
  // Computed afresh rather than summed, so no error builds up: at 10 seconds and -0.5 the offset
  // is -5.
  r->GetMaterial().SetTextureOffset("_MainTex", {static_cast<float>(t * scrollSpeed), 0});
}

}  // namespace jp
