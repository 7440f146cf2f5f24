// The world: time, log, random source, scenes, lifecycle dispatch, routines and
// delayed calls, and the frame loop that runs them in one fixed order.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/DelayedCalls.h"
#include "engine/core/Event.h"
#include "engine/core/FunctionRef.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace jp {

class World;

// A module that takes part in the frame (input, physics, tweens, camera, render).
// Every phase is optional; the order is World::RunFrame's.
class System {
 public:
  virtual ~System() = default;
  virtual void BeforeFrame(World&) {}            // input
  virtual void FixedStep(World&, float) {}       // physics, with its callbacks
  virtual void AfterRoutines(World&) {}          // tweens
  virtual void LateWork(World&) {}               // camera follow, UI layout
  virtual void Render(World&) {}
  virtual void EndOfFrame(World&) {}             // after destroys and scene switches
};

class World {
 public:
  static constexpr float kFixedStep = 0.02f;  // physics runs at 50 Hz of game time

  World();
  World(const World&) = delete;
  ~World();

  Time time;
  Log log;
  Random random;

  // --- the frame ---
  // One frame of `realDelta` seconds (ignored in fixed-delta mode).
  void RunFrame(float realDelta);
  // Calls OnQuit on every created component, then unloads everything.
  void Quit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // --- systems and services (non-owning; the owner outlives the world's use) ---
  void AddSystem(System* system);
  void RemoveSystem(System* system);
  template <class T>
  void SetService(T* service) { services_[typeid(T)] = service; }
  template <class T>
  T* GetService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // --- objects ---
  // Attaches a detached object (built by a template or code) as a root of the
  // active scene, or under `parent`; callbacks run at once if it is active.
  // During a walk (ForEachObject) it joins when the walk ends.
  Object& Attach(std::unique_ptr<Object> object, Object* parent = nullptr);
  // Builds a template and attaches it. Position and rotation are world values;
  // without them the template's own are kept. Returns null (and logs) on failure.
  Object* Instantiate(const ObjectTemplate& tmpl, Object* parent = nullptr);
  Object* Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation,
                      Object* parent = nullptr);
  // Like Instantiate, but reuses a copy of `tmpl` given back by Despawn when
  // there is one: short-lived effects that come again and again (a pickup's
  // sparkle) cost no build and no allocation once the pool holds enough copies.
  // The copies are roots of the active scene and go with it.
  Object* Spawn(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation);
  // Makes switched-off copies of `tmpl` until the active scene's pool holds `copies`
  // of it (given back or in use), so that the first Spawns in play build nothing
  // either. A copy is created (its components' creation callbacks) when first spawned.
  void Prewarm(const TemplateRef& tmpl, int copies);
  // Switches a copy made by Spawn off and keeps it for the next Spawn of its
  // template. False (and nothing done) for an object Spawn did not make.
  bool Despawn(Object& object);
  // Destroys at the end of this frame, or at the end of the frame in which
  // `delay` seconds of game time have passed.
  void Destroy(Object* object, float delay = 0);
  void Destroy(Component* component);
  // Moves a root object to the scene that outlives scene loads.
  void KeepAcrossLoads(Object& object);
  // Creates a new empty object as a root of the active scene.
  Object& CreateObject(std::string name, Object* parent = nullptr);

  // First live-in-hierarchy component of type T in the loaded scenes, in scene
  // and hierarchy order.
  template <class T>
  T* FindFirst() const {
    T* found = nullptr;
    ForEachObject([&](Object& o) {
      if (found || !o.ActiveInHierarchy()) return;
      found = o.GetComponent<T>();
    });
    return found;
  }
  // Finds an object by its path ("Canvas/GamePlay/PathOnButton") in the loaded scenes.
  Object* FindObject(std::string_view path) const;
  // Visits every object of every loaded scene, parents before children, each
  // exactly once: objects attached, moved (SetParent) or given components while
  // the walk runs take their new place when the outermost walk ends, and
  // destroys wait for the end of the frame as always. `visit` is borrowed for
  // the call, so a walk allocates nothing whatever the lambda captures.
  void ForEachObject(FunctionRef<void(Object&)> visit) const;
  bool IsWalking() const { return walking_ > 0; }

  // --- scenes ---
  void SetSceneSource(SceneSource* source) { source_ = source; }
  SceneSource* GetSceneSource() const { return source_; }
  // Loads at the end of this frame. A bad index is logged and ignored.
  void LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
  void ReloadActiveScene();
  Scene* ActiveScene() const { return activeScene_; }
  std::vector<Scene*> LoadedScenes() const;  // in load order, without the kept-objects scene
  Scene& KeptScene() { return *keptScene_; }
  // Loads a scene at once, outside the frame (the app's first scene, tests).
  bool LoadSceneNow(int buildIndex, LoadMode mode = LoadMode::Single);
  // Scene files read so far, one a load: benchmarks leave the frames that read one out.
  std::uint64_t ScenesRead() const { return scenesRead_; }

  using LoadedHandler = std::function<void(Scene&, LoadMode)>;
  using UnloadedHandler = std::function<void(Scene&)>;
  int SubscribeSceneLoaded(LoadedHandler handler);
  int SubscribeSceneUnloaded(UnloadedHandler handler);
  void Unsubscribe(int token);

  // --- used by Object and Component ---
  Routines& GetRoutines() { return routines_; }
  DelayedCalls& GetDelayedCalls() { return delayed_; }
  void OnObjectSwitched(Object& object, bool on);
  void OnComponentAttached(Component& component);
  void OnComponentEnabled(Component& component, bool on);
  // Changes asked for during a walk, applied in order when it ends.
  void DeferReparent(Object& object, Object* parent, bool keepWorld);
  void DeferComponent(Object& object, std::unique_ptr<Component> component);
  // Components in the every-frame and late lists (those with such callbacks); for tests.
  std::size_t FrameListSize() const;

 private:
  void ReserveForPlay();
  void ActivateTree(Object& object);
  void MarkActiveInHierarchy(Object& object);
  void RunActivation(Object& object);
  void DeactivateTree(Object& object);
  void SwitchOn(Component& c);
  void SwitchOff(Component& c);
  void RunFirstRuns();
  void RunEveryFrame(bool late);
  void FlushDestroys();
  void DestroyNow(Object& object);
  void DestroyComponentNow(Component& component);
  void ForgetComponent(Component& component);
  void RunSceneOps();
  void UnloadScene(Scene& scene);
  bool StageScene(AsyncOperation& op);
  void ActivateStaged(AsyncOperation& op);
  void CompactFrameList();
  void JoinFrameLists(Component& c);
  void LeaveFrameLists(Component& c);
  void WalkTree(Object& object, FunctionRef<void(Object&)> visit) const;
  void ApplyDeferred();
  void LinkAttached(Object& object, Object* parent);
  Scene* FindLoadedScene(int buildIndex) const;

  struct PendingDestroy {
    Ref<Object> object;
    double due;  // game time
  };
  // A change asked for during a walk: a move, a component or an attach.
  struct Deferred {
    Ref<Object> object;                    // the one moved or given a component
    Ref<Object> parent;                    // the new parent; empty with toRoot
    bool toRoot = false;
    bool keepWorld = true;
    std::unique_ptr<Component> component;  // set for a component
    std::unique_ptr<Object> attached;      // set for an attach
  };
  struct Pooled {
    TemplateRef tmpl;
    Ref<Object> object;
    bool idle = false;
  };
  struct Subscriber {
    int token;
    LoadedHandler loaded;
    UnloadedHandler unloaded;
  };

  Routines routines_;
  DelayedCalls delayed_;
  std::vector<System*> systems_;
  std::unordered_map<std::type_index, void*> services_;
  SceneSource* source_ = nullptr;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> keptScene_;
  Scene* activeScene_ = nullptr;
  std::vector<Component*> frameList_;  // live components past first run with OnFrame; null slots are removed at frame end
  std::vector<Component*> lateList_;   // the same for OnLateFrame
  std::vector<Ref<Component>> firstRunQueue_;
  std::vector<Ref<Component>> firstRunWork_;
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  std::vector<std::shared_ptr<AsyncOperation>> sceneOps_;
  std::vector<std::shared_ptr<AsyncOperation>> runningOps_;  // this frame's, kept for its capacity
  std::uint64_t scenesRead_ = 0;
  std::vector<Subscriber> subscribers_;
  int nextToken_ = 1;
  mutable int walking_ = 0;                 // ForEachObject calls under way
  mutable std::vector<Deferred> deferred_;  // changes asked for while walking
  std::vector<Pooled> pool_;
  float fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool quitDone_ = false;
};

}  // namespace jp
