#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Object.h"
#include "engine/Services.h"
#include "engine/Widgets.h"
#include "engine/ZoomView.h"

namespace engine {

struct Services {
  IPrefs* prefs = nullptr;
  ILog* log = nullptr;
  IRandom* random = nullptr;
  IResources* resources = nullptr;
  IAudio* audio = nullptr;
  IUrlOpener* urls = nullptr;
  IScreen* screen = nullptr;
  ITransfer* transfer = nullptr;  // none where the platform has no way to hand text over
  ICalendar* calendar = nullptr;
};

// Lays its scene out for the screen in hand (the canvas's shape, a finger's size on it): Fit runs
// before a layout pass whenever either changed since the last fit, and after Engine::RequestFit. A
// scene puts it on one of its root objects.
class ScreenFit : public Component {
 public:
  virtual void Fit() = 0;
};

struct Camera {
  float orthographicSize = 5.0f;
};

// Owns the object tree, the virtual clock with its timed routines and the scenes. Front ends hand
// it taps and elapsed time; everything the game does happens inside one of those events.
class Engine {
 public:
  explicit Engine(Services services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine whose event runs: the one that the game's static operations (the store, the random
  // generator, the registered instances) use. A scope is entered by every event, advance and scene
  // load, and by a front end or test that reads the game between events; scopes nest.
  class Scope {
   public:
    explicit Scope(Engine& engine);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Engine* previous_;
  };
  // Throws when no engine's scope is entered.
  static Engine& Get();
  static Engine* Current();

  // State kept per engine, made on first use: two engines in one process share nothing.
  template <class T>
  T& Local() {
    auto& slot = locals_[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  IPrefs& prefs() const { return *services_.prefs; }
  ILog& log() const { return *services_.log; }
  IRandom& random() const { return *services_.random; }
  IResources& resources() const { return *services_.resources; }
  IAudio& audio() const { return *services_.audio; }
  IUrlOpener& urls() const { return *services_.urls; }
  IScreen& screen() const { return *services_.screen; }
  ITransfer* transfer() const { return services_.transfer; }
  ICalendar& calendar() const { return *services_.calendar; }
  void Log(const std::string& line, LogLevel level = LogLevel::Info) { services_.log->Write(level, line); }

  Camera camera;
  int targetFrameRate = -1;
  // What shows where the scene draws nothing: a scene sets its own background.
  Color screenColour{0.0f, 0.0f, 0.0f, 1.0f};

  // ---- objects
  Object* CreateObject(const std::string& name, Object* parent = nullptr);
  // Deferred: the object and everything below it go at the end of the current event.
  void Destroy(Object* object);
  // The object (a root) survives scene loads.
  void DontDestroyOnLoad(Object* object);
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  // Roots in drawing order: by sortOrder, then by creation.
  std::vector<Object*> RootsInDrawOrder() const;
  // A root object of the current scene, or a surviving one, with that name.
  Object* FindRoot(const std::string& name) const;

  // ---- scenes
  using SceneBuilder = std::function<void(Engine&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  // Takes effect at the end of the current event (at once outside of one).
  void LoadScene(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  // How many scenes were loaded so far: input aimed at a scene that was replaced since is stale.
  uint64_t sceneLoads() const { return sceneLoads_; }

  // ---- time
  // The clock stops here (some 146,000 years on), so that no advance and no deadline can wrap.
  static constexpr int64_t kClockEndMicros = std::numeric_limits<int64_t>::max() / 2;
  // Whether the clock can move on by the span without passing its end.
  bool CanAdvance(double seconds) const { return seconds <= static_cast<double>(kClockEndMicros - now_) / 1e6; }
  int64_t nowMicros() const { return now_; }
  double now() const { return static_cast<double>(now_) / 1e6; }
  // Moves the clock on and runs every routine that falls due, by deadline, then by start.
  // Routines started while this runs wait at least for the next advance.
  void Advance(double seconds);
  void AdvanceMicros(int64_t micros);
  // Moves the clock on by the span and runs every routine that falls due within it, also those
  // started on the way, each at its own deadline: as if frames came as often as the routines need.
  // A span holds at most maxSteps advances, so a routine that keeps restarting itself cannot hang it.
  void AdvanceThrough(double seconds, int maxSteps = 100000);
  // Seconds until the next routine is due, or nothing.
  std::optional<double> SecondsToNextRoutine() const;
  size_t pendingRoutines() const { return routines_.size(); }
  void StartRoutine(Component* owner, double seconds, std::function<void()> body);
  // The span between two steps of an animation; see Component::Animate.
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  void Animate(Component* owner, double seconds, std::function<void(float t)> step);

  // ---- the game in front
  // Whether the game is in front of the player: a front end says so when its window or page goes to
  // the background and comes back (as an event, its clock brought up to date first).
  bool inFront() const { return inFront_; }
  void SetInFront(bool inFront);
  // Runs after every event (taps, routines, scene loads, a front end's own work) while the owner
  // lives: what follows the game's state over time samples it when it may have changed.
  void AfterEachEvent(Component* owner, std::function<void()> watch);

  // ---- input
  // The topmost raycast target under the canvas point (origin bottom left), or nothing.
  Object* TopmostTargetAt(Vec2 canvasPoint);
  // The button that a tap at the canvas point reaches, or nothing.
  Button* HitTest(Vec2 canvasPoint);
  // A tap at a canvas point: the button under it is clicked. True when one was.
  bool Tap(Vec2 canvasPoint);
  // The scroll view that a drag starting at the point moves, or nothing.
  ScrollRect* ScrollRectAt(Vec2 canvasPoint);
  // Runs a front end's own work as one event (pending starts, destroys and loads follow).
  void RunEvent(const std::function<void()>& work);

  // ---- geometry
  // The object's rectangle on the canvas, origin bottom left.
  Rect WorldRect(const Object* object);
  // The clip rectangle that applies to the object's drawing (the canvas when none).
  Rect ClipRect(const Object* object);
  // Whether the object is on screen: active, living, its centre inside its clip, and not an item that
  // a scroll view hides because it is cut.
  bool IsShown(const Object* object);
  // A widget's position as a screen-space canvas reports it: pixels, origin bottom left.
  Vec2 ScreenPosition(const Object* object);
  // The canvas for the screen's shape, covering it: the shorter side 750 units and the longer as the
  // shape asks, at least 1334 (a 390 x 844 phone gets 750 x 1623, turned 1623 x 750); a shape squarer
  // than the reference keeps 1334 on its longer side (768 x 1024 gets 1000 x 1334). Turning a screen
  // keeps the size of a canvas unit on it.
  Vec2 CanvasSize() const;
  float CanvasWidth() const { return CanvasSize().x; }
  float CanvasHeight() const { return CanvasSize().y; }
  Rect Canvas() const {
    const Vec2 size = CanvasSize();
    return {0.0f, 0.0f, size.x, size.y};
  }
  // Pixels per canvas unit; the canvas is centred on the screen, within a pixel of each edge.
  float CanvasScale() const;
  Vec2 CanvasOffset() const;
  // The least size of what a finger presses, in pixels (44 points, a pixel never counting for more
  // than a point) and in canvas units.
  float TouchTargetPixels() const;
  float TouchTarget() const { return TouchTargetPixels() / CanvasScale(); }
  void Layout();
  // The scene's ScreenFit components fit it again before the next layout pass.
  void RequestFit() {
    fitRequested_ = true;
    MarkLayoutDirty();
  }
  void MarkLayoutDirty() {
    layoutDirty_ = true;
    ++changes_;
  }
  // Grows on every visible change; a front end redraws when it moved.
  uint64_t changes() const { return changes_; }
  void MarkChanged() { ++changes_; }

  // Visits active, living objects in drawing order with the clip that applies to each.
  void VisitDrawOrder(const std::function<void(Object&, const Rect& clip)>& visit);

  // Runs pending Awake and Start calls, destroys, and a pending scene load.
  void EndEvent();

 private:
  friend class Object;
  struct Routine {
    int64_t deadline;
    uint64_t seq;
    std::weak_ptr<char> ownerLife;
    Component* owner;
    std::function<void()> body;
  };
  struct Pending {
    std::weak_ptr<char> life;
    Component* component;
  };

  void QueueAwake(Component* component);
  bool RunPendingStarts();
  void FlushDestroyed();
  void DoLoadScene(const std::string& name);
  void LayoutObject(Object& object, const Rect& parentRect);
  void FitToScreen();
  void FitSizes(Object& object);
  void ZoomChildren(Object& view, ZoomView& zoom);
  void Visit(Object& object, Rect clip, const Object* wholeItemsOf,
             const std::function<void(Object&, const Rect&)>& visit);
  Object* TargetAt(Object& object, Vec2 p, Rect clip, const Object* wholeItemsOf);

  Services services_;
  std::map<std::type_index, std::shared_ptr<void>> locals_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Pending> pendingAwake_;
  std::vector<Pending> pendingStart_;
  std::vector<std::pair<std::weak_ptr<char>, Object*>> toDestroy_;
  std::map<std::string, SceneBuilder> scenes_;
  std::string sceneName_;
  std::optional<std::string> sceneToLoad_;
  uint64_t sceneLoads_ = 0;
  int eventDepth_ = 0;
  int64_t now_ = 0;
  uint64_t nextSeq_ = 0;
  std::vector<Routine> routines_;
  struct Watcher {
    std::weak_ptr<char> ownerLife;
    Component* owner;
    std::function<void()> watch;
  };
  std::vector<Watcher> watchers_;
  bool inFront_ = true;
  bool layoutDirty_ = true;
  Vec2 laidOutSize_{};  // the canvas of the last layout
  // The canvas and finger that the scene was last fitted to; a fit is running.
  Vec2 fittedSize_{};
  float fittedTouch_ = 0.0f;
  bool fitRequested_ = false;
  bool fitting_ = false;
  bool pendingDirty_ = false;  // components queued or objects activated since the last pass
  uint64_t changes_ = 0;
};

}  // namespace engine
