#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

thread_local Engine* current = nullptr;

void CallOnDestroy(Object& object) {
  for (const auto& child : object.children()) CallOnDestroy(*child);
  for (const auto& component : object.components()) component->OnDestroy();
}

}  // namespace

Engine::Engine(Services services) : services_(services) {
  if (!services_.prefs || !services_.log || !services_.random || !services_.resources || !services_.audio ||
      !services_.urls || !services_.screen || !services_.calendar)
    throw std::invalid_argument("every engine service must be given");
}

Engine::~Engine() {
  Scope scope(*this);
  routines_.clear();
  watchers_.clear();
  roots_.clear();
  locals_.clear();
}

Engine::Scope::Scope(Engine& engine) : previous_(current) { current = &engine; }

Engine::Scope::~Scope() { current = previous_; }

Engine* Engine::Current() { return current; }

Engine& Engine::Get() {
  if (current == nullptr) throw std::logic_error("no engine's event is running");
  return *current;
}

Object* Engine::CreateObject(const std::string& name, Object* parent) {
  auto object = std::make_unique<Object>(*this, name, parent);
  Object* raw = object.get();
  if (parent != nullptr)
    parent->children_.push_back(std::move(object));
  else
    roots_.push_back(std::move(object));
  MarkLayoutDirty();
  return raw;
}

void Engine::Destroy(Object* object) {
  if (object == nullptr || object->destroyed_) return;
  object->destroyed_ = true;
  toDestroy_.emplace_back(object->life_, object);
  MarkLayoutDirty();
  if (eventDepth_ == 0) EndEvent();
}

void Engine::DontDestroyOnLoad(Object* object) {
  Object* root = object;
  while (root->parent_ != nullptr) root = root->parent_;
  root->persistent_ = true;
}

std::vector<Object*> Engine::RootsInDrawOrder() const {
  std::vector<Object*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  std::stable_sort(out.begin(), out.end(), [](Object* a, Object* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

Object* Engine::FindRoot(const std::string& name) const {
  for (const auto& r : roots_)
    if (r->name() == name && !r->destroyed()) return r.get();
  return nullptr;
}

void Engine::QueueAwake(Component* component) {
  pendingAwake_.push_back({component->object()->life_, component});
  pendingDirty_ = true;
}

bool Engine::RunPendingStarts() {
  bool ran = false;
  while (pendingDirty_) {
    pendingDirty_ = false;
    // Awake every component whose object is active, then Start them, in creation order. Components
    // of inactive objects wait for their object to be activated.
    auto ready = [](const Pending& p) { return p.component->object()->activeInHierarchy(); };
    auto gone = [](const Pending& p) { return p.life.expired() || p.component->object()->destroyedInHierarchy(); };
    std::vector<Pending> batch = std::move(pendingAwake_);
    pendingAwake_.clear();
    std::vector<Pending> waiting;
    for (const Pending& p : batch) {
      if (gone(p)) continue;
      if (!ready(p)) {
        waiting.push_back(p);
        continue;
      }
      p.component->awoken_ = true;
      pendingStart_.push_back(p);
      p.component->Awake();
      ran = true;
    }
    waiting.insert(waiting.end(), pendingAwake_.begin(), pendingAwake_.end());
    pendingAwake_ = std::move(waiting);

    batch = std::move(pendingStart_);
    pendingStart_.clear();
    waiting.clear();
    for (const Pending& p : batch) {
      if (gone(p)) continue;
      if (!ready(p)) {
        waiting.push_back(p);
        continue;
      }
      p.component->started_ = true;
      p.component->Start();
      ran = true;
    }
    waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_ = std::move(waiting);
  }
  return ran;
}

void Engine::FlushDestroyed() {
  while (!toDestroy_.empty()) {
    auto batch = std::move(toDestroy_);
    toDestroy_.clear();
    for (auto& [life, object] : batch) {
      if (life.expired()) continue;
      CallOnDestroy(*object);
      if (life.expired()) continue;
      auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [o = object](const auto& p) { return p.get() == o; });
      if (it != siblings.end()) siblings.erase(it);
    }
    MarkLayoutDirty();
  }
}

void Engine::EndEvent() {
  Scope scope(*this);
  ++eventDepth_;
  for (int guard = 0; guard < 64; ++guard) {
    bool started = RunPendingStarts();
    bool destroyed = !toDestroy_.empty();
    FlushDestroyed();
    bool loaded = false;
    if (sceneToLoad_) {
      std::string name = *sceneToLoad_;
      sceneToLoad_.reset();
      DoLoadScene(name);
      loaded = true;
    }
    if (!started && !destroyed && !loaded) break;
  }
  --eventDepth_;
  if (eventDepth_ > 0) return;
  std::erase_if(watchers_, [](const Watcher& w) { return w.ownerLife.expired(); });
  // A watcher may start or destroy things; what it changes waits for the next event's end.
  const std::vector<Watcher> watchers = watchers_;
  ++eventDepth_;
  for (const Watcher& w : watchers)
    if (!w.ownerLife.expired() && !w.owner->object()->destroyedInHierarchy()) w.watch();
  --eventDepth_;
}

void Engine::SetInFront(bool inFront) {
  if (inFront_ == inFront) return;
  inFront_ = inFront;
  MarkChanged();
}

void Engine::AfterEachEvent(Component* owner, std::function<void()> watch) {
  watchers_.push_back({owner->object()->life_, owner, std::move(watch)});
}

void Engine::RunEvent(const std::function<void()>& work) {
  Scope scope(*this);
  ++eventDepth_;
  try {
    work();
  } catch (...) {
    --eventDepth_;
    throw;
  }
  --eventDepth_;
  if (eventDepth_ == 0) EndEvent();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) {
  if (!scenes_.count(name)) throw std::invalid_argument("no scene named " + name);
  sceneToLoad_ = name;
  if (eventDepth_ == 0) EndEvent();
}

void Engine::DoLoadScene(const std::string& name) {
  for (const auto& root : roots_)
    if (!root->persistent_) Destroy(root.get());
  FlushDestroyed();
  sceneName_ = name;
  ++sceneLoads_;
  scenes_.at(name)(*this);
  MarkLayoutDirty();
}

}  // namespace engine
