// The world's frame loop and lifecycle dispatcher.
#include "engine/core/World.h"

#include <algorithm>

namespace jp {

namespace {
// What a level's busiest moments queue at once; past these the lists grow (and allocate).
constexpr std::size_t kReservedDestroys = 256;
// Also the mark ReserveForPlay tests to see whether it has already run.
constexpr std::size_t kReservedPooled = 128;
constexpr std::size_t kReservedFirstRuns = 256;
}  // namespace

World::World() : keptScene_(std::make_unique<Scene>(-1, "KeptAcrossLoads")) {}

// With the first scene, not in the constructor: the loader's scratch worlds, one
// per template, never play.
void World::ReserveForPlay() {
  // The pool's capacity doubles as the "already reserved" flag. Erasing entries does not lower a
  // vector's capacity, so later scene loads return here.
  if (pool_.capacity() >= kReservedPooled) return;
  pendingDestroys_.reserve(kReservedDestroys);
  pendingComponentDestroys_.reserve(kReservedDestroys);
  pool_.reserve(kReservedPooled);
  firstRunQueue_.reserve(kReservedFirstRuns);
  firstRunWork_.reserve(kReservedFirstRuns);
}

// Frees the loaded scenes before the kept one, and reports nothing to scene listeners. OnQuit and
// the unloaded handlers run from Quit, which has to be called before this.
World::~World() {
  // Free everything without callbacks; Quit() is the orderly way out.
  scenes_.clear();
  keptScene_.reset();
}

// One frame, in this order (architecture.md):
void World::RunFrame(float realDelta) {
  // Comes first so that every phase below sees the same delta and game time.
  time.BeginFrame(realDelta);

  // 1. Input.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeFrame(*this);

  // 2. Fixed physics steps of game time, with their trigger, contact and tap callbacks.
  fixedAccumulator_ += time.DeltaTime();
  // Caps the catch-up work of one frame. At time scale 1 the longest delta, 0.1 s, needs 5 steps;
  // at scale 2 it becomes 0.2 s, which would need 10, and the loop stops at 8.
  int steps = 0;
  // The small tolerance lets a sum that rounding left just under 0.02 still count as a full step,
  // so the accumulator may end slightly below zero.
  while (fixedAccumulator_ + 1e-6f >= kFixedStep && steps < 8) {
    fixedAccumulator_ -= kFixedStep;
    ++steps;
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(*this, kFixedStep);
  }
  // A remainder of up to one step is carried to the next frame. A larger one means the cap was
  // hit, and the backlog is dropped: 0.2 s less 8 steps leaves 0.04, which becomes 0.
  if (fixedAccumulator_ > kFixedStep) fixedAccumulator_ = 0;

  // 3. First-run callbacks of components created since the last frame.
  RunFirstRuns();

  // 4. Every-frame callbacks.
  RunEveryFrame(false);

  // 5. Routines and delayed calls that are due.
  routines_.Tick(*this);
  delayed_.Tick(time);

  // 6. Tweens.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterRoutines(*this);

  // 7. Late work: components' late callbacks, then camera follow and layout systems.
  RunEveryFrame(true);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateWork(*this);

  // 8. Render.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render(*this);

  // 9. End of frame: deferred destroys, then requested scene switches.
  FlushDestroys();
  RunSceneOps();
  // Scene switches run callbacks that may call Destroy. Game time has not moved, so their
  // undelayed requests are due already and are carried out in this frame.
  FlushDestroys();
  routines_.Sweep();
  // Must stay outside RunEveryFrame, which walks these lists by index; compacting there would
  // shift components under the loop.
  CompactFrameList();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame(*this);
}

void World::Quit() {
  if (quitDone_) return;
  // Set before any callback, so an OnQuit that calls Quit again returns at once.
  quitDone_ = true;
  // This is a walk, so objects and components that OnQuit adds are held back and join when it
  // ends, before the scenes are unloaded.
  ForEachObject([](Object& o) {
    for (std::size_t i = 0; i < o.ComponentCount(); ++i)
      if (Component* c = o.ComponentAt(i); c && c->IsCreated()) c->OnQuit();
  });
  while (!scenes_.empty()) UnloadScene(*scenes_.back());
  for (auto& root : keptScene_->roots_) DestroyNow(*root);
  keptScene_->roots_.clear();
  routines_.Sweep();
}

void World::AddSystem(System* system) {
  // Adding a system twice keeps its first place. Within each phase, systems run in the order they
  // were added.
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(System* system) { std::erase(systems_, system); }

// --- objects ---

Object& World::Attach(std::unique_ptr<Object> object, Object* parent) {
  Object& ref = *object;
  if (walking_ > 0) {
    // It belongs to this world at once (its components can reach it), and joins the tree after the walk.
    ref.parent_ = nullptr;
    ref.SetWorldRecursive(this, parent ? parent->scene_ : activeScene_);
    Deferred d;
    d.parent = Ref<Object>(parent);
    // Tells a deliberate root apart from a parent that dies before the walk ends; in both cases
    // the stored Ref reads null.
    d.toRoot = parent == nullptr;
    d.attached = std::move(object);
    deferred_.push_back(std::move(d));
    return ref;
  }
  LinkAttached(*object.release(), parent);
  return ref;
}

// Takes ownership of `object` (released by the caller) into the tree.
void World::LinkAttached(Object& object, Object* parent) {
  // Takes ownership on entry, so the raw reference is owned again before anything else happens.
  std::unique_ptr<Object> owned(&object);
  if (parent) {
    object.parent_ = parent;
    object.SetWorldRecursive(this, parent->scene_);
    parent->children_.push_back(std::move(owned));
    // Under an inactive parent no callbacks run now; they come when the parent switches on and its
    // walk reaches this child.
    if (parent->activeInHierarchy_ && object.activeSelf_) ActivateTree(object);
    return;
  }
  if (!activeScene_) {
    scenes_.push_back(std::make_unique<Scene>(-1, "Untitled"));
    activeScene_ = scenes_.back().get();
  }
  object.parent_ = nullptr;
  object.SetWorldRecursive(this, activeScene_);
  activeScene_->roots_.push_back(std::move(owned));
  if (object.activeSelf_) ActivateTree(object);
}

Object* World::Instantiate(const ObjectTemplate& tmpl, Object* parent) {
  std::string error;
  std::unique_ptr<Object> built = tmpl.Build(*this, error);
  if (!built) {
    log.Warning("cannot instantiate template " + tmpl.Name() + ": " + error);
    return nullptr;
  }
  return &Attach(std::move(built), parent);
}

Object* World::Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation,
                           Object* parent) {
  std::string error;
  std::unique_ptr<Object> built = tmpl.Build(*this, error);
  if (!built) {
    log.Warning("cannot instantiate template " + tmpl.Name() + ": " + error);
    return nullptr;
  }
  // Place it before callbacks run, so creation sees its final position.
  if (parent) {
    // Turns the world position into the parent's space; w = 1 makes the parent's translation
    // count. With an unrotated, unscaled parent at (10, 0, 0), a position of (12, 0, 0) becomes
    // local (2, 0, 0).
    const glm::mat4 inv = glm::inverse(parent->WorldMatrix());
    built->localPosition_ = glm::vec3(inv * glm::vec4(position, 1));
    // Takes the parent's rotation out of the wanted one: if both are 90 degrees about the same
    // axis, the local rotation is the identity. Scale is left as the template built it.
    built->localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * rotation);
  } else {
    built->localPosition_ = position;
    built->localRotation_ = glm::normalize(rotation);
  }
  return &Attach(std::move(built), parent);
}

Object& World::CreateObject(std::string name, Object* parent) {
  return Attach(std::make_unique<Object>(std::move(name)), parent);
}

Object* World::Spawn(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation) {
  if (!tmpl) return nullptr;
  std::erase_if(pool_, [](const Pooled& p) { return !p.object; });  // gone with their scene
  for (Pooled& p : pool_) {
    Object* o = p.object.Get();
    // Copies match by template pointer, not by content. One in use, already marked for
    // destruction, or living outside the active scene (moved by KeepAcrossLoads, say) is passed
    // over.
    if (!p.idle || p.tmpl.get() != tmpl.get() || o->destroyRequested_ || o->scene_ != activeScene_) continue;
    // Claimed before SetActive, whose callbacks may call Spawn and would otherwise be handed this
    // same copy. They may also grow pool_, so `p` must not be used after that call.
    p.idle = false;
    // Written before switching on, so callbacks see the new place. Copies are attached as roots,
    // which makes local and world values the same.
    o->localPosition_ = position;
    o->localRotation_ = glm::normalize(rotation);
    o->SetActive(true);
    return o;
  }
  Object* made = Instantiate(*tmpl, position, rotation);
  if (made) pool_.push_back({tmpl, Ref<Object>(made), false});
  return made;
}

void World::Prewarm(const TemplateRef& tmpl, int copies) {
  if (!tmpl) return;
  std::erase_if(pool_, [](const Pooled& p) { return !p.object; });
  int have = 0;
  // Counts idle and busy copies alike: with 3 present and `copies` at 8, 5 are built. Copies in
  // other scenes do not count.
  for (const Pooled& p : pool_)
    if (p.tmpl.get() == tmpl.get() && p.object->scene_ == activeScene_ && !p.object->destroyRequested_) ++have;
  for (; have < copies; ++have) {
    std::string error;
    std::unique_ptr<Object> built = tmpl->Build(*this, error);
    if (!built) {
      log.Warning("cannot instantiate template " + tmpl->Name() + ": " + error);
      return;
    }
    // Cleared before Attach, which then skips activation, so no creation or switch-on callback
    // runs here.
    built->activeSelf_ = false;
    Object& copy = Attach(std::move(built), nullptr);
    pool_.push_back({tmpl, Ref<Object>(&copy), true});
  }
}

bool World::Despawn(Object& object) {
  for (Pooled& p : pool_) {
    if (p.object.Get() != &object) continue;
    // A copy that is already idle still returns true, without a second SetActive. The flag is set
    // first, so a switch-off callback that calls Despawn again stops here.
    if (!p.idle) {
      p.idle = true;
      object.SetActive(false);
    }
    return true;
  }
  return false;
}

void World::Destroy(Object* object, float delay) {
  if (!object) return;
  // Only queues; FlushDestroys does the work. A delay of 2 asked for at game time 12.5 is due at
  // 14.5, and does not come closer while the time scale is 0. Negative delays count as 0.
  pendingDestroys_.push_back({Ref<Object>(object), time.GameTime() + std::max(0.0f, delay)});
}

void World::Destroy(Component* component) {
  if (!component) return;
  pendingComponentDestroys_.push_back(Ref<Component>(component));
}

void World::KeepAcrossLoads(Object& object) {
  // Children are ignored: only a root that sits in some other scene can move.
  if (object.parent_ || !object.scene_ || object.scene_ == keptScene_.get()) return;
  auto& roots = object.scene_->roots_;
  for (auto it = roots.begin(); it != roots.end(); ++it)
    if (it->get() == &object) {
      // Moved out before the erase, which would otherwise free the object. No lifecycle callbacks
      // are dispatched here; the object keeps its active state while changing scene.
      std::unique_ptr<Object> owned = std::move(*it);
      roots.erase(it);
      owned->SetWorldRecursive(this, keptScene_.get());
      owned->keepAcrossLoads_ = true;
      keptScene_->roots_.push_back(std::move(owned));
      return;
    }
}

Object* World::FindObject(std::string_view path) const {
  // Loaded scenes are searched in load order and the kept scene last, so on equal paths the
  // earliest loaded scene wins.
  for (const auto& scene : scenes_)
    if (Object* o = scene->Find(path)) return o;
  return keptScene_->Find(path);
}

void World::ForEachObject(FunctionRef<void(Object&)> visit) const {
  // A counter rather than a flag, because `visit` may start another walk. Just the outermost one,
  // which brings it back to 0, applies the changes.
  ++walking_;
  for (std::size_t s = 0; s < scenes_.size(); ++s)
    for (std::size_t i = 0; i < scenes_[s]->roots_.size(); ++i) WalkTree(*scenes_[s]->roots_[i], visit);
  for (std::size_t i = 0; i < keptScene_->roots_.size(); ++i) WalkTree(*keptScene_->roots_[i], visit);
  if (--walking_ == 0 && !deferred_.empty()) {
    // A world is never const in fact; a walk is a read that may have asked for changes.
    const_cast<World*>(this)->ApplyDeferred();
  }
}

void World::WalkTree(Object& object, FunctionRef<void(Object&)> visit) const {
  visit(object);
  for (std::size_t i = 0; i < object.children_.size(); ++i) WalkTree(*object.children_[i], visit);
}

void World::DeferReparent(Object& object, Object* parent, bool keepWorld) {
  Deferred d;
  d.object = Ref<Object>(&object);
  d.parent = Ref<Object>(parent);
  d.toRoot = parent == nullptr;
  d.keepWorld = keepWorld;
  deferred_.push_back(std::move(d));
}

void World::DeferComponent(Object& object, std::unique_ptr<Component> component) {
  Deferred d;
  d.object = Ref<Object>(&object);
  d.component = std::move(component);
  deferred_.push_back(std::move(d));
}

void World::ApplyDeferred() {
  // The changes run callbacks, which may walk and ask for more: those come in the next round.
  while (!deferred_.empty()) {
    // Works on a local list because a callback below may finish a walk of its own and enter this
    // function again; that inner call then finds only the new requests in deferred_.
    std::vector<Deferred> work;
    work.swap(deferred_);
    for (Deferred& d : work) {
      Object* parent = d.parent.Get();
      if (d.attached) {
        // If the intended parent died meanwhile, `parent` is null here too, and the object becomes
        // a root of the active scene.
        LinkAttached(*d.attached.release(), d.toRoot ? nullptr : parent);
        continue;
      }
      Object* object = d.object.Get();
      if (!object || object->destroyRequested_) continue;  // gone meanwhile: nothing to change
      if (d.component) {
        object->AttachComponent(std::move(d.component));
        continue;
      }
      if (!d.toRoot && !parent) {
        log.Warning("cannot move " + object->Path() + " after the walk: its new parent is gone");
        continue;
      }
      object->SetParent(parent, d.keepWorld);
    }
  }
}

// --- lifecycle dispatch ---

void World::OnObjectSwitched(Object& object, bool on) {
  if (on) ActivateTree(object);
  else DeactivateTree(object);
}

void World::OnComponentAttached(Component& c) {
  // Runs even on an inactive object. Creation does not: created_ stays false there, and
  // RunActivation creates the component when the object switches on.
  c.Prepare();
  if (!c.object_->activeInHierarchy_) return;
  // Set before the callback, so an activation started from inside OnCreate does not create the
  // component twice.
  c.created_ = true;
  c.OnCreate();
  if (c.IsLive()) SwitchOn(c);
}

void World::OnComponentEnabled(Component& c, bool on) {
  // On an inactive or not yet created component nothing is dispatched; RunActivation reads
  // enabled_ when its turn comes.
  if (!c.object_->activeInHierarchy_ || !c.created_) return;
  if (on) SwitchOn(c);
  else SwitchOff(c);
}

void World::SwitchOn(Component& c) {
  // Together with the same test in SwitchOff, keeps OnSwitchOn and OnSwitchOff strictly
  // alternating.
  if (c.switchedOn_) return;
  c.switchedOn_ = true;
  c.OnSwitchOn();
  // OnSwitchOn may have turned the component off again; queueing or listing it now would be out of
  // step with its state.
  if (!c.IsLive()) return;
  // Until the first run is done the component stays out of the frame lists, so OnFrame cannot come
  // before OnFirstRun. The queued flag prevents a second entry when it goes off and on while
  // waiting.
  if (!c.firstRunDone_) {
    if (!c.firstRunQueued_) {
      c.firstRunQueued_ = true;
      firstRunQueue_.push_back(Ref<Component>(&c));
    }
  } else {
    JoinFrameLists(c);
  }
}

void World::JoinFrameLists(Component& c) {
  // The component remembers its own index, with -1 for "not listed". That makes joining twice
  // harmless and lets LeaveFrameLists find the slot without a search.
  if ((c.frameCallbacks_ & kOnFrame) && c.frameSlot_ < 0) {
    c.frameSlot_ = static_cast<std::int32_t>(frameList_.size());
    frameList_.push_back(&c);
  }
  if ((c.frameCallbacks_ & kOnLateFrame) && c.lateSlot_ < 0) {
    c.lateSlot_ = static_cast<std::int32_t>(lateList_.size());
    lateList_.push_back(&c);
  }
}

void World::LeaveFrameLists(Component& c) {
  if (c.frameSlot_ >= 0) {
    // Nulled, not erased, since RunEveryFrame may be walking the list and other components' stored
    // indices must hold. When B leaves [A, B, C], C keeps slot 2 until CompactFrameList moves it
    // to 1.
    frameList_[static_cast<std::size_t>(c.frameSlot_)] = nullptr;
    c.frameSlot_ = -1;
  }
  if (c.lateSlot_ >= 0) {
    lateList_[static_cast<std::size_t>(c.lateSlot_)] = nullptr;
    c.lateSlot_ = -1;
  }
}

void World::SwitchOff(Component& c) {
  if (!c.switchedOn_) return;
  c.switchedOn_ = false;
  // Off the lists before the callback, so a component switched off ahead of its turn is not called
  // again this frame.
  LeaveFrameLists(c);
  c.OnSwitchOff();
}

// The whole tree that switches on is on in its hierarchy before the first
// callback runs, so a callback may start routines on children that switch on
// with it. Then parent before children; each component gets creation (first
// time) then switched-on before the next component is touched. A callback that
// switches an object off again stops that object's walk.
void World::ActivateTree(Object& object) {
  if (object.activeInHierarchy_ || object.destroyRequested_) return;
  MarkActiveInHierarchy(object);
  RunActivation(object);
}

void World::MarkActiveInHierarchy(Object& object) {
  // A child that is off itself ends the descent, so its whole subtree stays inactive. This keeps
  // the rule that an active object has active ancestors.
  object.activeInHierarchy_ = true;
  for (const auto& child : object.children_)
    if (child->activeSelf_ && !child->destroyRequested_ && !child->activeInHierarchy_) MarkActiveInHierarchy(*child);
}

void World::RunActivation(Object& object) {
  // Indexed, with the size read each time, because callbacks may add components. Component
  // destroys wait for FlushDestroys, so `c` stays valid across OnCreate.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy_) return;
    Component& c = *object.components_[i];
    if (c.destroyRequested_) continue;
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
    }
    if (object.activeInHierarchy_ && c.enabled_ && !c.destroyRequested_) SwitchOn(c);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    if (!object.activeInHierarchy_) return;
    Object& child = *object.children_[i];
    // A child that a callback attached may have been activated already; created_ and switchedOn_
    // keep its callbacks from running twice.
    if (child.activeInHierarchy_ && !child.destroyRequested_) RunActivation(child);
  }
}

void World::DeactivateTree(Object& object) {
  // An inactive object has no active descendants, so the subtree can be skipped.
  if (!object.activeInHierarchy_) return;
  object.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // Stops routines of disabled components as well. Delayed calls are left alone here;
    // ForgetComponent cancels those.
    routines_.StopAllOf(c);
    SwitchOff(c);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) DeactivateTree(*object.children_[i]);
}

void World::RunFirstRuns() {
  firstRunWork_.clear();
  // Components queued by the callbacks below land in the other list and wait for the next frame.
  // Swapping also keeps the capacity of both lists.
  std::swap(firstRunWork_, firstRunQueue_);
  for (std::size_t i = 0; i < firstRunWork_.size(); ++i) {
    Component* c = firstRunWork_[i].Get();
    if (!c) continue;
    // Cleared before the live test; otherwise a component skipped while off could never be queued
    // again by SwitchOn.
    c->firstRunQueued_ = false;
    if (c->firstRunDone_ || !c->IsLive()) continue;  // queued again when it is switched on
    // Set before the callback, so going off and on inside OnFirstRun joins the frame lists instead
    // of queueing another first run.
    c->firstRunDone_ = true;
    c->OnFirstRun();
    if (c->IsLive()) JoinFrameLists(*c);
  }
}

void World::RunEveryFrame(bool late) {
  std::vector<Component*>& list = late ? lateList_ : frameList_;
  const std::size_t count = list.size();  // components joining now start next frame
  // Reads by index because joins may reallocate the list. A component that leaves and rejoins
  // during the loop gets a new slot past `count` and waits for the next frame.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c) continue;
    if (late) c->OnLateFrame();
    else c->OnFrame();
  }
}

void World::CompactFrameList() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < frameList_.size(); ++i)
    if (Component* c = frameList_[i]) {
      // Live entries slide forward in order and their stored index follows. `out` never passes
      // `i`, so nothing unread is overwritten.
      c->frameSlot_ = static_cast<std::int32_t>(out);
      frameList_[out++] = c;
    }
  frameList_.resize(out);
  out = 0;
  for (std::size_t i = 0; i < lateList_.size(); ++i)
    if (Component* c = lateList_[i]) {
      c->lateSlot_ = static_cast<std::int32_t>(out);
      lateList_[out++] = c;
    }
  lateList_.resize(out);
}

std::size_t World::FrameListSize() const { return frameList_.size() + lateList_.size(); }

void World::ForgetComponent(Component& c) {
  // Has to run before a component is freed: the frame lists hold raw pointers that would be left
  // dangling.
  routines_.StopAllOf(c);
  delayed_.CancelAll(c);
  LeaveFrameLists(c);
}

void World::FlushDestroys() {
  // Components first, then objects; destroy callbacks may queue more.
  for (std::size_t i = 0; i < pendingComponentDestroys_.size(); ++i)
    if (Component* c = pendingComponentDestroys_[i].Get()) DestroyComponentNow(*c);
  pendingComponentDestroys_.clear();

  const double now = time.GameTime();
  for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
    // The tolerance absorbs rounding in the summed game time: an entry due at 14.5 goes when the
    // clock reads 14.499995.
    if (pendingDestroys_[i].due > now + 1e-5) continue;
    Object* o = pendingDestroys_[i].object.Get();
    // Emptied before destroying, which marks the entry for the erase below. Entries not yet due
    // keep their Ref, unless their object has died some other way.
    pendingDestroys_[i].object.Reset();
    if (o && !o->destroyRequested_) DestroyNow(*o);
  }
  std::erase_if(pendingDestroys_, [](const PendingDestroy& d) { return !d.object; });
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyRequested_) return;
  c.destroyRequested_ = true;
  SwitchOff(c);
  // A component that was never created gets no OnDestroyed. ForgetComponent follows the callback
  // so that routines and delayed calls it started are cancelled too.
  if (c.created_) c.OnDestroyed();
  ForgetComponent(c);
  auto& list = c.object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &c) {
      list.erase(it);
      break;
    }
}

void World::DestroyNow(Object& object) {
  if (object.destroyRequested_) return;
  // Switch-off callbacks for the whole subtree come before the first OnDestroyed.
  if (object.activeInHierarchy_) DeactivateTree(object);
  // Mark the subtree, then run destroyed callbacks parent first.
  std::function<void(Object&)> mark = [&](Object& o) {
    // Marking everything first means a destroyed callback finds each child already flagged, and
    // cannot switch it on or destroy it separately.
    o.destroyRequested_ = true;
    for (auto& child : o.children_) mark(*child);
  };
  mark(object);
  std::function<void(Object&)> destroyed = [&](Object& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.created_ && !c.destroyRequested_) {
        c.destroyRequested_ = true;
        c.OnDestroyed();
      }
      ForgetComponent(c);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) destroyed(*o.children_[i]);
  };
  destroyed(object);
  routines_.Sweep();
  // Free it: take it out of its owner's list.
  std::vector<std::unique_ptr<Object>>* owner =
      object.parent_ ? &object.parent_->children_ : (object.scene_ ? &object.scene_->roots_ : nullptr);
  if (!owner) return;
  for (auto it = owner->begin(); it != owner->end(); ++it)
    if (it->get() == &object) {
      // Held in a local while the list is erased, so the owner's list is already consistent when
      // the destructors run.
      std::unique_ptr<Object> doomed = std::move(*it);
      owner->erase(it);
      return;  // freed here
    }
}

// --- scenes ---

Scene* World::FindLoadedScene(int buildIndex) const {
  // The same scene may be loaded additively more than once; the earliest load is the one found.
  for (const auto& s : scenes_)
    if (s->buildIndex_ == buildIndex) return s.get();
  return nullptr;
}

std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

void World::LoadScene(int buildIndex, LoadMode mode) { LoadSceneAsync(buildIndex, mode); }

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex, LoadMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  op->mode = mode;
  if (!source_ || buildIndex < 0 || buildIndex >= source_->SceneCount()) {
    log.Warning("cannot load scene " + std::to_string(buildIndex) + ": no such scene in the build list");
    op->failed = true;
    // The returned operation is already finished, so a caller polling isDone does not wait
    // forever.
    op->isDone = true;
    op->error = "no such scene";
    return op;
  }
  sceneOps_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex = buildIndex;
  op->unload = true;
  // The index is not checked here. If the scene is not loaded when the operation runs, a warning
  // is logged and it still ends as done.
  sceneOps_.push_back(op);
  return op;
}

void World::ReloadActiveScene() {
  if (activeScene_) LoadScene(activeScene_->buildIndex_, LoadMode::Single);
}

bool World::LoadSceneNow(int buildIndex, LoadMode mode) {
  AsyncOperation op;
  op.buildIndex = buildIndex;
  op.mode = mode;
  if (!source_ || buildIndex < 0 || buildIndex >= source_->SceneCount()) {
    log.Warning("cannot load scene " + std::to_string(buildIndex) + ": no such scene in the build list");
    return false;
  }
  // Building comes before anything is unloaded, so a failed read leaves the current scenes as they
  // were.
  if (!StageScene(op)) return false;
  ActivateStaged(op);
  return true;
}

bool World::StageScene(AsyncOperation& op) {
  std::string error;
  std::vector<std::unique_ptr<Object>> roots;
  // Counts attempts, including those that fail.
  ++scenesRead_;
  if (!source_->BuildScene(op.buildIndex, *this, roots, error)) {
    log.Warning("cannot load scene " + std::to_string(op.buildIndex) + ": " + error);
    op.failed = true;
    op.isDone = true;
    op.error = error;
    return false;
  }
  op.stagedRoots = std::move(roots);
  op.staged = true;
  // Built but not attached. A load held by allowSceneActivation stays at this value until it is
  // activated.
  op.progress = 0.9f;
  return true;
}

void World::ActivateStaged(AsyncOperation& op) {
  ReserveForPlay();
  if (op.mode == LoadMode::Single)
    while (!scenes_.empty()) UnloadScene(*scenes_.front());
  scenes_.push_back(std::make_unique<Scene>(op.buildIndex, source_->SceneName(op.buildIndex)));
  Scene& scene = *scenes_.back();
  // An additive load leaves the active scene alone unless there is none.
  if (op.mode == LoadMode::Single || !activeScene_) activeScene_ = &scene;
  // All roots are in place, with world and scene set, before the first is activated, so a creation
  // callback can find objects under later roots.
  scene.roots_ = std::move(op.stagedRoots);
  for (auto& root : scene.roots_) {
    root->parent_ = nullptr;
    root->SetWorldRecursive(this, &scene);
  }
  // Indexed because callbacks may attach more roots to this scene. `scene` itself stays valid,
  // being heap-allocated, even if scenes_ grows.
  for (std::size_t i = 0; i < scene.roots_.size(); ++i)
    if (scene.roots_[i]->activeSelf_) ActivateTree(*scene.roots_[i]);
  op.progress = 1;
  op.isDone = true;
  // Each handler is copied before the call, so one that subscribes or unsubscribes does not
  // destroy the function being run.
  for (std::size_t i = 0; i < subscribers_.size(); ++i)
    if (auto handler = subscribers_[i].loaded) handler(scene, op.mode);
}

void World::UnloadScene(Scene& scene) {
  // Destroy its objects (callbacks run), then drop the scene and tell listeners.
  while (!scene.roots_.empty()) {
    // Taking the last root until none are left also removes roots that destroy callbacks attach to
    // this scene.
    Object& root = *scene.roots_.back();
    DestroyNow(root);
    // DestroyNow returns at once for a root already marked. Popping it here lets the loop end.
    if (!scene.roots_.empty() && scene.roots_.back().get() == &root) scene.roots_.pop_back();
  }
  std::unique_ptr<Scene> owned;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
    if (it->get() == &scene) {
      // Kept alive past its removal from scenes_, so the unloaded handlers still receive a valid
      // Scene.
      owned = std::move(*it);
      scenes_.erase(it);
      break;
    }
  // Done before the handlers run, so they see the new active scene: the earliest one still loaded,
  // or null.
  if (activeScene_ == &scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
  if (!owned) return;
  for (std::size_t i = 0; i < subscribers_.size(); ++i)
    if (auto handler = subscribers_[i].unloaded) handler(*owned);
}

void World::RunSceneOps() {
  // Each operation is looked at once per frame; held loads wait for permission. The two
  // lists trade places, so a load held for seconds (the loading screen) allocates nothing.
  std::vector<std::shared_ptr<AsyncOperation>> ops = std::move(runningOps_);
  ops.clear();
  ops.swap(sceneOps_);
  for (auto& op : ops) {
    if (op->isDone) continue;
    if (op->unload) {
      if (Scene* s = FindLoadedScene(op->buildIndex)) UnloadScene(*s);
      else log.Warning("cannot unload scene " + std::to_string(op->buildIndex) + ": it is not loaded");
      op->progress = 1;
      op->isDone = true;
      continue;
    }
    // Staged once and then remembered, so a held load is not read again each frame. A failed one
    // is marked done and drops out of the queue.
    if (!op->staged && !StageScene(*op)) continue;
    if (!op->allowSceneActivation) {
      sceneOps_.push_back(op);  // look again next frame
      continue;
    }
    ActivateStaged(*op);
  }
  // Operations queued while these ran wait for the next frame.
  ops.clear();
  runningOps_ = std::move(ops);
}

int World::SubscribeSceneLoaded(LoadedHandler handler) {
  // Tokens start at 1 and are not reused, so 0 can stand for "not subscribed".
  subscribers_.push_back({nextToken_, std::move(handler), nullptr});
  return nextToken_++;
}

int World::SubscribeSceneUnloaded(UnloadedHandler handler) {
  subscribers_.push_back({nextToken_, nullptr, std::move(handler)});
  return nextToken_++;
}

void World::Unsubscribe(int token) {
  // An unknown or already removed token does nothing.
  std::erase_if(subscribers_, [token](const Subscriber& s) { return s.token == token; });
}

}  // namespace jp
