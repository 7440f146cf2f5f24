// Layout, hit testing and press routing for every live canvas.
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <typeinfo>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace jp {
namespace {

// The layout runs over every element every frame; an exact type match is
// several times cheaper than GetComponent's dynamic_cast. The types looked up
// this way are final, so an exact match finds every one of them.
template <class T>
T* Find(const Object& o) {
  static_assert(std::is_final_v<T>);
  for (std::size_t i = 0, n = o.ComponentCount(); i < n; ++i) {
    Component* c = o.ComponentAt(i);
    if (typeid(*c) == typeid(T)) return static_cast<T*>(c);
  }
  return nullptr;
}

// A canvas under another canvas is laid out as part of that one.
bool IsNested(const Canvas& canvas) {
  for (Object* p = canvas.GetObject().Parent(); p; p = p->Parent())
    if (Canvas* c = Find<Canvas>(*p); c && c->IsLive()) return true;
  return false;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Inside a convex quad (or on its edge), whichever way its corners wind.
bool InsideQuad(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
  bool anyPositive = false, anyNegative = false;
  for (std::size_t i = 0; i < 4; ++i) {
    const float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
    anyPositive |= c > 0;
    anyNegative |= c < 0;
  }
  return !(anyPositive && anyNegative);
}

// Whether presses can land on this element: a graphic that is a raycast
// target, or, on an element with no graphic at all, a pointer target (an
// invisible hit area such as a joystick's drag panel).
bool TakesHits(const Object& o) {
  const Image* image = Find<Image>(o);
  const Text* text = Find<Text>(o);
  if (image && image->IsLive() && image->raycastTarget) return true;
  if (text && text->IsLive() && text->raycastTarget) return true;
  if (image || text) return false;
  const PointerTarget* target = o.GetComponent<PointerTarget>();
  return target && target->IsLive();
}

PointerTarget* LiveTarget(const Object& o) {
  for (std::size_t i = 0; i < o.ComponentCount(); ++i)
    if (auto* t = dynamic_cast<PointerTarget*>(o.ComponentAt(i)); t && t->IsLive()) return t;
  return nullptr;
}

// The nearest live pointer target on the element or its ancestors, up to the canvas.
PointerTarget* TargetFor(Object& element) {
  for (Object* o = &element; o; o = o->Parent()) {
    if (PointerTarget* t = LiveTarget(*o)) return t->TakesPresses() ? t : nullptr;
    if (Canvas* c = Find<Canvas>(*o); c && c->IsLive()) break;
  }
  return nullptr;
}

}  // namespace

void UiDrawListChanged(World& world) {
  if (UiSystem* ui = world.GetService<UiSystem>()) ui->drawListDirty_ = true;
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (canvas.registered_) return;
  canvas.registered_ = true;
  canvases_.push_back({Ref<Canvas>(&canvas), nextOrder_++});
  drawListDirty_ = true;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  canvas.registered_ = false;
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return e.canvas.Get() == &canvas; });
  drawListDirty_ = true;
}

std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> out;
  for (const auto& e : canvases_)
    if (Canvas* c = e.canvas.Get(); c && c->IsLive() && !IsNested(*c)) out.push_back(c);
  return out;
}

void UiSystem::SortCanvases() {
  // Insertion sort: stable, allocation-free, and the list is short and nearly always sorted.
  auto before = [](const CanvasEntry& a, const CanvasEntry& b) {
    const Canvas* ca = a.canvas.Get();
    const Canvas* cb = b.canvas.Get();
    const int sa = ca ? ca->sortOrder : 0, sb = cb ? cb->sortOrder : 0;
    return sa != sb ? sa < sb : a.order < b.order;
  };
  for (std::size_t i = 1; i < canvases_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(canvases_[j], canvases_[j - 1]); --j) {
      std::swap(canvases_[j], canvases_[j - 1]);
      drawListDirty_ = true;
    }
  for (CanvasEntry& e : canvases_)
    if (const Canvas* c = e.canvas.Get(); c && c->sortOrder != e.sortOrder) {
      e.sortOrder = c->sortOrder;  // the draw items carry it
      drawListDirty_ = true;
    }
}

void UiSystem::UpdateLayout(World& world) {
  laidOutFrame_ = static_cast<std::uint64_t>(world.time.FrameCount());
  stats_ = {};
  if (std::erase_if(canvases_, [](const CanvasEntry& e) { return !e.canvas; }) > 0) drawListDirty_ = true;
  SortCanvases();
  remaking_ = drawListDirty_;
  drawListDirty_ = false;
  if (remaking_) drawList_.clear();
  stats_.drawListRemade = remaking_;

  const ScreenSize* screen = world.GetService<ScreenSize>();
  const glm::vec2 window = screen ? glm::vec2(screen->width, screen->height) : glm::vec2(1280, 720);
  for (CanvasEntry& entry : canvases_) {
    Canvas* canvas = entry.canvas.Get();
    if (canvas->IsLive() && !IsNested(*canvas)) LayOutCanvas(entry, window);
  }
  remaking_ = false;
}

void UiSystem::LayOutCanvas(CanvasEntry& entry, glm::vec2 window) {
  Canvas& canvas = *entry.canvas.Get();
  const glm::vec2 ref = glm::max(canvas.referenceResolution, glm::vec2(1));
  float scale = 1;
  switch (canvas.scaleMode) {
    case CanvasScale::Fit: scale = std::min(window.x / ref.x, window.y / ref.y); break;
    case CanvasScale::MatchHeight: scale = window.y / ref.y; break;
    case CanvasScale::MatchWidth: scale = window.x / ref.x; break;
    case CanvasScale::PixelSize: scale = 1; break;
  }
  if (!(scale > 0)) scale = 1;
  canvas.scaleFactor_ = scale;

  Object& root = canvas.GetObject();
  RectTransform* rt = Find<RectTransform>(root);
  // A new window size or scale places everything anew; so does a canvas just
  // switched on, or one without a rect of its own to keep its placement in.
  const bool moved = !rt || rt->dirty_ || !entry.laidOut || entry.window != window || entry.scale != scale;
  entry.laidOut = true;
  entry.window = window;
  entry.scale = scale;
  if (!moved && !remaking_ && !rt->belowDirty_) return;

  // The canvas covers the window: its object sits at the window's origin and
  // scales reference units to pixels.
  const Rect rect{{0, 0}, window / scale};
  if (moved) {
    if (rt) rt->placing_ = true;
    root.SetPosition({0, 0, 0});
    root.SetRotation(glm::quat(1, 0, 0, 0));
    root.SetLocalScale({scale, scale, 1});
    if (rt) rt->placing_ = false;
    ++stats_.placed;
  }
  const glm::mat4 world = rt && !moved ? rt->world_ : root.WorldMatrix();
  if (rt) {
    if (moved) {
      // The canvas's own rect is the window; its anchors and size are ignored.
      rt->pivot_ = {0, 0};
      rt->anchoredPosition_ = {0, 0};
      rt->sizeDelta_ = rect.max;
      rt->lastAnchored_ = {0, 0};
      rt->lastLocal_ = {0, 0};
      rt->localRect_ = rect;
      rt->corners_ = {glm::vec2(0), glm::vec2(0, window.y), window, glm::vec2(window.x, 0)};
      rt->screenRect_ = {{0, 0}, window};
      rt->screenScale_ = scale;
      rt->world_ = world;
      rt->laidOut_ = true;
      ++rt->placements_;
    }
    rt->dirty_ = rt->belowDirty_ = false;
    if (remaking_) AddDrawItems(root, *rt, canvas.sortOrder);
  }
  for (std::size_t i = 0; i < root.ChildCount(); ++i) LayoutTree(*root.Child(i), rect, world, canvas.sortOrder, moved);
}

void UiSystem::AddDrawItems(Object& o, const RectTransform& rt, int sortOrder) {
  if (const Image* image = Find<Image>(o); image && image->IsLive())
    drawList_.push_back({&rt, image, nullptr, sortOrder});
  if (const Text* text = Find<Text>(o); text && text->IsLive())
    drawList_.push_back({&rt, nullptr, text, sortOrder});
}

void UiSystem::LayoutTree(Object& o, const Rect& parentRect, const glm::mat4& parentWorld, int sortOrder,
                          bool moved) {
  if (!o.ActiveInHierarchy()) return;
  RectTransform* rt = Find<RectTransform>(o);
  if (!rt) return;
  const bool place = moved || rt->dirty_;
  if (place) {
    Place(o, *rt, parentRect, parentWorld);
    ++stats_.placed;
  }
  // Nothing changed here or below, and the draw list stands: the walk of this branch ends.
  if (!place && !rt->belowDirty_ && !remaking_) return;
  rt->dirty_ = rt->belowDirty_ = false;
  if (remaking_) AddDrawItems(o, *rt, sortOrder);
  for (std::size_t i = 0; i < o.ChildCount(); ++i) LayoutTree(*o.Child(i), rt->localRect_, rt->world_, sortOrder, place);
}

void UiSystem::Place(Object& o, RectTransform& rt, const Rect& parentRect, const glm::mat4& parentWorld) {
  const glm::vec2 parentSize = parentRect.Size();
  const glm::vec2 aMin = parentRect.min + rt.anchorMin_ * parentSize;
  const glm::vec2 aMax = parentRect.min + rt.anchorMax_ * parentSize;
  const glm::vec2 size = (aMax - aMin) + rt.sizeDelta_;
  const glm::vec2 reference = aMin + (aMax - aMin) * rt.pivot_;

  // Whoever changed the position last wins: anchoredPosition written since the
  // last layout, else the object moved by a tween or game code, else nothing
  // changed and the anchors (which may have moved with the window) decide.
  const glm::vec3 local = o.LocalPosition();
  const glm::vec2 localXY{local.x, local.y};
  if (rt.laidOut_ && rt.anchoredPosition_ == rt.lastAnchored_ && localXY != rt.lastLocal_)
    rt.anchoredPosition_ = localXY - reference;
  const glm::vec2 placed = reference + rt.anchoredPosition_;
  rt.placing_ = true;
  o.SetLocalPosition({placed.x, placed.y, local.z});
  rt.placing_ = false;
  rt.lastLocal_ = placed;
  rt.lastAnchored_ = rt.anchoredPosition_;

  rt.localRect_ = {-rt.pivot_ * size, (glm::vec2(1) - rt.pivot_) * size};
  const glm::mat4 world = parentWorld * o.LocalMatrix();
  const Rect& r = rt.localRect_;
  const glm::vec2 local4[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
  for (std::size_t i = 0; i < 4; ++i) rt.corners_[i] = glm::vec2(world * glm::vec4(local4[i], 0, 1));
  rt.screenRect_.min = glm::min(glm::min(rt.corners_[0], rt.corners_[1]), glm::min(rt.corners_[2], rt.corners_[3]));
  rt.screenRect_.max = glm::max(glm::max(rt.corners_[0], rt.corners_[1]), glm::max(rt.corners_[2], rt.corners_[3]));
  rt.screenScale_ = glm::length(glm::vec3(world[0]));
  rt.laidOut_ = true;
  rt.world_ = world;
  ++rt.placements_;
}

bool UiSystem::LayOutElement(World& world, Object& element) {
  RectTransform* rt = Find<RectTransform>(element);
  if (!rt) return false;
  Object* parent = element.Parent();
  if (!parent || Find<Canvas>(element)) {
    // A canvas's own rect comes from the window: a full layout places it.
    if (!rt->laidOut_) UpdateLayout(world);
    return rt->laidOut_;
  }
  if (!LayOutElement(world, *parent)) return false;
  const RectTransform* above = Find<RectTransform>(*parent);
  Place(element, *rt, above->localRect_, parent->WorldMatrix());
  return true;
}

bool UiSystem::HitTree(Object& o, glm::vec2 point, UiHit& hit) const {
  if (!o.ActiveInHierarchy()) return false;
  const RectTransform* rt = Find<RectTransform>(o);
  if (!rt) return false;
  // Children are drawn over their parent, later siblings over earlier ones.
  for (std::size_t i = o.ChildCount(); i-- > 0;)
    if (HitTree(*o.Child(i), point, hit)) return true;
  if (!rt->LaidOut() || !InsideQuad(rt->ScreenCorners(), point) || !TakesHits(o)) return false;
  hit.element = &o;
  hit.target = TargetFor(o);
  return true;
}

UiHit UiSystem::ElementAt(glm::vec2 windowPoint) const {
  UiHit hit;
  for (std::size_t i = canvases_.size(); i-- > 0;) {
    Canvas* canvas = canvases_[i].canvas.Get();
    if (!canvas || !canvas->IsLive() || IsNested(*canvas)) continue;
    Object& root = canvas->GetObject();
    for (std::size_t c = root.ChildCount(); c-- > 0;)
      if (HitTree(*root.Child(c), windowPoint, hit)) return hit;
    // A canvas's own graphic (a full-window backdrop) blocks too.
    if (const RectTransform* rt = Find<RectTransform>(root);
        rt && rt->LaidOut() && rt->ScreenRect().Contains(windowPoint) && TakesHits(root)) {
      hit.element = &root;
      hit.target = TargetFor(root);
      return hit;
    }
  }
  return hit;
}

ClickTarget UiSystem::ClickTargetOf(Object& object) const {
  ClickTarget t;
  Selectable* selectable = nullptr;
  if (Button* b = object.GetComponent<Button>(); b && b->IsLive()) {
    t.button = b;
    t.clickEvent = &b->onClick;
    selectable = b;
  } else if (Toggle* g = object.GetComponent<Toggle>(); g && g->IsLive()) {
    t.toggle = g;
    t.clickEvent = &g->onValueChanged;
    selectable = g;
  } else {
    return t;
  }
  t.object = &object;
  t.interactable = selectable->interactable;
  if (const RectTransform* rt = Find<RectTransform>(object); rt && rt->LaidOut()) {
    const auto& c = rt->ScreenCorners();
    t.centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    t.screenRect = rt->ScreenRect();
  }
  return t;
}

std::vector<ClickTarget> UiSystem::ClickTargets() const {
  std::vector<ClickTarget> out;
  // Draw order, so the last one found is the top-most.
  auto visit = [&](auto& self, Object& o) -> void {
    if (!o.ActiveInHierarchy() || !Find<RectTransform>(o)) return;
    if (ClickTarget t = ClickTargetOf(o); t.object) out.push_back(t);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.Child(i));
  };
  for (const CanvasEntry& e : canvases_) {
    Canvas* canvas = e.canvas.Get();
    if (!canvas || !canvas->IsLive() || IsNested(*canvas)) continue;
    Object& root = canvas->GetObject();
    if (ClickTarget t = ClickTargetOf(root); t.object) out.push_back(t);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) visit(visit, *root.Child(i));
  }
  return out;
}

void UiSystem::DropGoneHolds() {
  for (std::size_t i = 0; i < held_.size();) {
    PointerTarget* t = held_[i].target.Get();
    if (t && t->IsLive()) {
      ++i;
      continue;
    }
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
    if (t) {
      t->pressed_ = false;
      t->PointerCancel();
    }
  }
}

// Room for every canvas of a scene and every finger before play: a panel that
// switches on and a press add no room.
UiSystem::UiSystem() {
  constexpr std::size_t kCanvases = 32, kPointers = 10;
  canvases_.reserve(kCanvases);
  held_.reserve(kPointers);
}

void UiSystem::Install(World& world, Input& input, ScreenSize& screen) {
  world.SetService<ScreenSize>(&screen);
  world.SetService<Input>(&input);
  world.SetService<UiSystem>(this);
  input.SetPointerHandler(this);
  // Input first: the presses it gathers are routed here in the same phase.
  world.AddSystem(&input);
  world.AddSystem(this);
}

void UiSystem::BeforeFrame(World&) { DropGoneHolds(); }

void UiSystem::SetTextScale(float scale) {
  textScale_ = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
}

void UiSystem::LateWork(World& world) {
  DropGoneHolds();
  UpdateLayout(world);
}

bool UiSystem::HandlePointer(World& world, const PointerEvent& event) {
  // Scene loads and objects made since the last layout have no rects yet.
  if (laidOutFrame_ != static_cast<std::uint64_t>(world.time.FrameCount())) UpdateLayout(world);

  auto heldAt = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == event.id; });
  switch (event.phase) {
    case PointerPhase::Press: {
      if (heldAt != held_.end()) {
        // The finger's previous press never ended; let go of it first.
        PointerTarget* old = heldAt->target.Get();
        held_.erase(heldAt);
        if (old) {
          old->pressed_ = false;
          old->PointerCancel();
        }
      }
      const UiHit hit = ElementAt(event.position);
      if (!hit.element) return false;
      if (hit.target) {
        held_.push_back({event.id, Ref<PointerTarget>(hit.target)});
        hit.target->pressed_ = true;
        hit.target->PointerDown(event.position);
      }
      return true;
    }
    case PointerPhase::Move: {
      if (heldAt == held_.end()) return false;
      if (PointerTarget* t = heldAt->target.Get(); t && t->IsLive()) t->PointerMove(event.position);
      return true;
    }
    case PointerPhase::Release: {
      if (heldAt == held_.end()) return false;
      PointerTarget* t = heldAt->target.Get();
      // Let go before the callbacks run: a click may open a screen that is pressed next.
      held_.erase(heldAt);
      if (!t) return true;
      t->pressed_ = false;
      if (!t->IsLive()) {
        t->PointerCancel();
        return true;
      }
      const bool over = ElementAt(event.position).target == t;
      t->PointerUp(event.position, over);
      return true;
    }
  }
  return false;
}

}  // namespace jp
