// Animator parameters and looks; SkeletonAnimation tracks, queues and listeners.
//
// [SECTION] Animator   [SECTION] SkeletonAnimation
#include "engine/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/time.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// [SECTION] Animator
// ---------------------------------------------------------------------------------------------
Animator::Param* Animator::FindSlot(std::string_view name) {
  // a look asks for several parameters a tick: the length and first letter tell most apart
  const size_t size = name.size();
  // A linear search; an empty name matches only an empty name, and the size test keeps n[0] from
  // being read in that case.
  for (auto& [n, p] : params_)
    if (n.size() == size && (size == 0 || (n[0] == name[0] && n.compare(0, size, name) == 0))) return &p;
  return nullptr;
}
const Animator::Param* Animator::Find(std::string_view name) const { return const_cast<Animator*>(this)->FindSlot(name); }
// Finds or creates the parameter. The last setter decides its kind: SetBool on a former trigger
// makes it a Bool, which ConsumeTrigger and ResetTrigger then ignore.
Animator::Param& Animator::Slot(std::string_view name, Param::Kind kind) {
  Param* p = FindSlot(name);
  if (!p) p = &params_.emplace_back(std::string(name), Param{kind, 0}).second;
  p->kind = kind;
  return *p;
}

void Animator::SetBool(std::string_view n, bool v) { Slot(n, Param::Bool).value = v ? 1.f : 0.f; }
void Animator::SetFloat(std::string_view n, float v) { Slot(n, Param::Float).value = v; }
void Animator::SetInteger(std::string_view n, int v) { Slot(n, Param::Int).value = float(v); }
void Animator::SetTrigger(std::string_view n) { Slot(n, Param::Trigger).value = 1; }
void Animator::ResetTrigger(std::string_view n) {
  // Only an existing trigger is cleared; unknown names are not created, and parameters of another
  // kind keep their value.
  if (Param* p = FindSlot(n); p && p->kind == Param::Trigger) p->value = 0;
}
bool Animator::GetBool(std::string_view n) const {
  const Param* p = Find(n);
  return p && p->value != 0;
}
float Animator::GetFloat(std::string_view n) const {
  const Param* p = Find(n);
  return p ? p->value : 0.f;
}
int Animator::GetInteger(std::string_view n) const {
  const Param* p = Find(n);
  // All kinds share one float, so an integer read rounds to the nearest: a stored 2.6 gives 3.
  return p ? int(std::lround(p->value)) : 0;
}
bool Animator::IsTriggerSet(std::string_view n) const {
  const Param* p = Find(n);
  return p && p->kind == Param::Trigger && p->value != 0;
}
bool Animator::HasParameter(std::string_view n) const { return Find(n) != nullptr; }
// Tests and clears in one step, so when several looks ask for the same trigger only the first gets
// true.
bool Animator::ConsumeTrigger(std::string_view n) {
  Param* p = FindSlot(n);
  if (!p || p->kind != Param::Trigger || p->value == 0) return false;
  p->value = 0;
  return true;
}

bool Animator::AnyTriggerSet() const {
  for (const auto& [n, p] : params_)
    if (p.kind == Param::Trigger && p.value != 0) return true;
  return false;
}

// Playing the state that is already current also restarts its time at zero.
void Animator::Play(std::string_view state) {
  state_ = std::string(state);
  stateTime_ = 0;
}

int Animator::AddLook(std::function<void(Animator&, float)> look) {
  int id = nextLook_++;
  // Held by shared pointer so that Tick can keep its own hold on the function while a look removes
  // itself or others.
  looks_.emplace_back(id, std::make_shared<const std::function<void(Animator&, float)>>(std::move(look)));
  return id;
}
void Animator::RemoveLook(int id) {
  looks_.erase(std::remove_if(looks_.begin(), looks_.end(), [&](auto& l) { return l.first == id; }), looks_.end());
}

namespace {
// Look components on the object and below it, leaving out subtrees driven by an animator of
// their own. Whether each is enabled and active is asked when it runs.
void CollectLooks(GameObject& g, const Animator* self, std::vector<std::pair<Ref<Component>, AnimatorLook*>>& out) {
  // Own components come before those of the children, which sets the order in which looks run.
  for (auto& c : g.components())
    if (auto* look = dynamic_cast<AnimatorLook*>(c.get())) out.emplace_back(c.get(), look);
  for (Transform* ch : g.transform().children()) {
    GameObject& cg = ch->gameObject();
    if (Animator* other = cg.GetComponent<Animator>(); other && other != self) continue;
    CollectLooks(cg, self, out);
  }
}
}  // namespace

// Advances the state time, then runs the registered functions, then the look components of the
// subtree. Any of them may destroy this animator, so `self` is tested after each call before a
// member is touched again.
void Animator::Tick(float dt) {
  // Marks this frame as done, so that Run does not tick a second time after a direct call.
  lastTickFrame_ = Time::frameCount;
  dt *= speed;
  stateTime_ += dt;
  Ref<Component> self(this);
  // the looks as they stand now: one added while they run waits for the next tick, one removed
  // meanwhile still runs this tick, and each stays alive while it runs whatever it does
  using Look = std::shared_ptr<const std::function<void(Animator&, float)>>;
  // Up to four looks are copied into the local array, which spares the usual tick a heap
  // allocation; more go to the vector.
  const size_t n = looks_.size();
  Look few[4];
  std::vector<Look> many;
  Look* now = few;
  if (n > std::size(few)) {
    many.reserve(n);
    for (auto& l : looks_) many.push_back(l.second);
    now = many.data();
  } else {
    for (size_t i = 0; i < n; ++i) few[i] = looks_[i].second;
  }
  for (size_t i = 0; i < n; ++i) {
    (*now[i])(*this, dt);
    if (!self) return;
  }
  const uint32_t version = transform().treeVersion();
  // The subtree is walked again only when the tree version has moved since the last walk. The
  // version was read before collecting and is stored with the result.
  if (!lookCacheValid_ || lookCacheVersion_ != version) {
    lookCache_.clear();
    CollectLooks(gameObject(), this, lookCache_);
    lookCacheVersion_ = version;
    lookCacheValid_ = true;
  }
  if (lookCache_.empty()) return;
  // the looks that run this tick, chosen before any of them runs
  std::vector<std::pair<Ref<Component>, AnimatorLook*>> due;
  due.reserve(lookCache_.size());
  GameObject* own = &gameObject();
  for (auto& [ref, look] : lookCache_) {
    Component* c = ref.get();
    if (!c || !c->enabled() || c->gameObject().destroyPending()) continue;
    // The activity test applies to looks on objects below; those on the animator's own object need
    // only be enabled and not about to be destroyed.
    if (&c->gameObject() != own && !c->gameObject().activeInHierarchy()) continue;
    due.emplace_back(ref, look);
  }
  for (auto& [ref, look] : due) {
    // The reference is asked again because an earlier look may have destroyed this one; the raw
    // `look` pointer is used only after that.
    if (ref.get()) look->Animate(*this, dt);
    if (!self) return;
  }
}

void Animator::OnEnable() {
  // Stops the earlier loop first, so that enabling again does not leave two Run loops. This ends
  // the component's other coroutines as well.
  StopAllCoroutines();
  StartCoroutine(Run());
}

Routine Animator::Run() {
  for (;;) {
    // Waiting comes first, so enabling does not itself tick; the first automatic tick follows on a
    // later frame.
    co_await NextFrame();
    if (enabled() && lastTickFrame_ != Time::frameCount)
      Tick(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] SkeletonAnimation
// ---------------------------------------------------------------------------------------------
float TrackEntry::animationTime() const {
  // Track time may be negative while a start delay runs, and then shows the first pose. At track
  // time 1.2 a looping entry of length 0.5 stands at 0.2, a single one holds at 0.5.
  if (trackTime <= 0 || duration <= 0) return 0;
  if (loop) return std::fmod(trackTime, duration);
  return std::min(trackTime, duration);
}

void SkeletonAnimation::DefineAnimation(std::string name, float duration) {
  animations_[std::move(name)] = std::max(0.f, duration);
}
bool SkeletonAnimation::HasAnimation(std::string_view name) const { return animations_.count(name) > 0; }
float SkeletonAnimation::AnimationLength(std::string_view name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? 0.f : it->second;
}
std::vector<std::string> SkeletonAnimation::AnimationNames() const {
  std::vector<std::string> out;
  for (auto& [n, d] : animations_) out.push_back(n);
  return out;
}

SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int track) { return tracks_[track]; }

// An unknown name is logged and gives null before the caller has touched the track, so what is
// playing goes on undisturbed.
std::unique_ptr<TrackEntry> SkeletonAnimation::MakeEntry(int track, std::string_view name, bool loop) {
  auto it = animations_.find(name);
  if (it == animations_.end()) {
    Log::Error("SkeletonAnimation: no animation named \"" + std::string(name) + "\" on " + gameObject().name);
    return nullptr;
  }
  auto e = std::make_unique<TrackEntry>();
  e->animation = std::string(name);
  e->loop = loop;
  e->duration = it->second;
  e->track = track;
  return e;
}

// Makes the entry current and tells the start listeners. They run from a copy, so they may add or
// remove listeners. The version and pointer tests stop the round once a listener has replaced or
// cleared the track, as `cur` is then no longer playing.
void SkeletonAnimation::Begin(Track& t, std::unique_ptr<TrackEntry> e) {
  t.current = std::move(e);
  ++t.version;
  TrackEntry* cur = t.current.get();
  uint64_t v = t.version;
  auto ls = startListeners_;
  for (auto& l : ls) {
    if (t.version != v || t.current.get() != cur) return;
    l.second(*cur);
  }
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  auto e = MakeEntry(track, name, loop);
  if (!e) return nullptr;
  Track& t = TrackAt(track);
  t.queue.clear();
  TrackEntry* raw = e.get();
  // the old entry stays alive until the next frame: a listener may be running on it
  if (t.current) retired_.push_back(std::move(t.current));
  Begin(t, std::move(e));
  // Null also when a start listener has already put something else on the track.
  return t.current.get() == raw ? raw : nullptr;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  auto e = MakeEntry(track, name, loop);
  if (!e) return nullptr;
  Track& t = TrackAt(track);
  TrackEntry* last = !t.queue.empty() ? t.queue.back().get() : t.current.get();
  TrackEntry* raw = e.get();
  // With nothing to wait for, the entry becomes current at once and its delay turns into negative
  // track time: a delay of 0.5 starts it at -0.5. Start listeners hear of it now, not when the
  // delay ends.
  if (!last) {
    e->trackTime = -std::max(0.f, delay);
    Begin(t, std::move(e));
    return t.current.get() == raw ? raw : nullptr;
  }
  // The delay counts on the previous entry's track time. A positive one is taken as given; zero or
  // less counts back from its end, so after a length of 1.0 a delay of -0.2 becomes 0.8.
  e->delay = delay > 0 ? delay : std::max(0.f, last->duration + delay);
  t.queue.push_back(std::move(e));
  return raw;
}

void SkeletonAnimation::ClearTrack(int track) {
  auto it = tracks_.find(track);
  if (it == tracks_.end()) return;
  // The entry is retired, not destroyed, since a listener may be running on it; the new version
  // tells Begin and Tick that the track has changed.
  if (it->second.current) retired_.push_back(std::move(it->second.current));
  it->second.queue.clear();
  ++it->second.version;
}
void SkeletonAnimation::ClearTracks() {
  for (auto& [i, t] : tracks_) {
    if (t.current) retired_.push_back(std::move(t.current));
    t.queue.clear();
    ++t.version;
  }
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : it->second.current.get();
}
const TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : it->second.current.get();
}
std::string SkeletonAnimation::AnimationName(int track) const {
  const TrackEntry* e = GetCurrent(track);
  return e ? e->animation : std::string();
}
float SkeletonAnimation::AnimationTime(int track) const {
  const TrackEntry* e = GetCurrent(track);
  return e ? e->animationTime() : 0.f;
}

int SkeletonAnimation::AddCompleteListener(std::function<void(TrackEntry&)> fn) {
  // Start and complete listeners draw ids from one counter, but each id can be removed only
  // through its own kind's function.
  int id = nextListener_++;
  completeListeners_.emplace_back(id, std::move(fn));
  return id;
}
void SkeletonAnimation::RemoveCompleteListener(int id) {
  auto& v = completeListeners_;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& l) { return l.first == id; }), v.end());
}
int SkeletonAnimation::AddStartListener(std::function<void(TrackEntry&)> fn) {
  int id = nextListener_++;
  startListeners_.emplace_back(id, std::move(fn));
  return id;
}
void SkeletonAnimation::RemoveStartListener(int id) {
  auto& v = startListeners_;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& l) { return l.first == id; }), v.end());
}

// Moves each track on by the scaled time, reports completions and lets queued entries take over.
// Listeners may replace tracks or destroy the component, hence the tests of `self` and the version
// after they run.
void SkeletonAnimation::Tick(float dt) {
  lastTickFrame_ = Time::frameCount;
  // Entries retired since the last tick are freed here, which bounds how long a replaced entry's
  // pointer stays valid.
  retired_.clear();
  dt *= timeScale;
  Ref<Component> self(this);
  std::vector<int> ids;
  // The ids are copied so that a listener may start a new track without upsetting this loop; that
  // track gets its first step on the next tick.
  for (auto& [i, t] : tracks_) ids.push_back(i);
  for (int id : ids) {
    // a track may see a queued entry take over and complete within one long frame
    for (int guard = 0; guard < 64; ++guard) {
      if (!self) return;
      auto it = tracks_.find(id);
      if (it == tracks_.end() || !it->second.current) break;
      Track& t = it->second;
      TrackEntry* e = t.current.get();
      const uint64_t v = t.version;
      // Time is added on the first pass only. An entry that takes over later in the loop already
      // carries its share of the frame.
      if (guard == 0) e->trackTime += dt * e->timeScale;
      // completions
      int passes;
      // Counts the passes due so far: a loop of 0.5 at track time 1.2 has 2. The small tolerance
      // keeps rounding from delaying a completion by a frame.
      if (e->duration <= 0) passes = e->trackTime >= 0 ? 1 : 0;
      else if (e->loop) passes = e->trackTime >= 0 ? int(std::floor(e->trackTime / e->duration + 1e-5f)) : 0;
      else passes = e->trackTime + 1e-5f >= e->duration ? 1 : 0;
      bool changed = false;
      while (e->completedPasses < passes && !changed) {
        ++e->completedPasses;
        // the entry's own listeners, then the skeleton's: all hear of the completion even
        // when one of them replaces the track (the entry stays alive until they are done)
        auto own = e->onComplete;
        auto ls = completeListeners_;
        for (auto& fn : own) {
          fn(*e);
          if (!self) return;
        }
        for (auto& l : ls) {
          l.second(*e);
          if (!self) return;
        }
        if (t.version != v) changed = true;
        // With 10 passes due, 9 remain after the first report and the rest are skipped; with 5
        // due, 4 remain and all are reported.
        if (passes - e->completedPasses > 4) e->completedPasses = passes;  // a very long frame
      }
      // The replacement keeps its starting time and is first advanced on the next tick.
      if (changed) break;
      // a queued entry takes over when the current one reaches its delay
      if (t.queue.empty() || e->trackTime + 1e-5f < t.queue.front()->delay) break;
      auto next = std::move(t.queue.front());
      t.queue.erase(t.queue.begin());
      // The overshoot is carried over: with a delay of 0.5 and the old entry at 0.8, the next one
      // starts at 0.3.
      next->trackTime = std::max(0.f, e->trackTime - next->delay);
      // Retired before Begin overwrites `current`, so pointers to the old entry outlive the start
      // listeners.
      retired_.push_back(std::move(t.current));
      Begin(t, std::move(next));
    }
  }
}

void SkeletonAnimation::OnEnable() {
  StopAllCoroutines();
  StartCoroutine(Run());
}

Routine SkeletonAnimation::Run() {
  for (;;) {
    co_await NextFrame();
    // Skips a frame in which Tick was already called directly, so time does not advance twice.
    if (enabled() && lastTickFrame_ != Time::frameCount)
      Tick(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  }
}

}  // namespace eng
