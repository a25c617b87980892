/*
 * Runs named clips as states with a time, weight and layer, and hands the weighted ones to the
 * subclass's Pose. Play, CrossFade and PlayQueued set states up and put them on the running list;
 * Animate does the work of each step. It advances the enabled states while collecting the events
 * they pass, poses them, halts the finished ones, starts queued copies whose layer is free, drops
 * idle states from the list and fires the events last.
 */
#include "platform/engine/clip_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/prelude.h"

namespace cinder {
namespace {

// Tolerance in seconds for rounding, used where summed step times are compared with event times
// and clip ends.
constexpr float kEndSlack = 1e-5f;

bool Repeats(WrapMode mode) { return mode == WrapMode::Loop || mode == WrapMode::PingPong; }

}  // namespace

void ClipEvent::Read(Reader& reader) {
    const std::vector<Node>& parts = reader.Source().List();
    if (parts.size() < 2 || parts.size() > 3) reader.Fail("an event is [time, message] or [time, message, value]");
    time = parts[0].Float();
    Reader(parts[1]).Into(message);
    if (parts.size() == 3) Reader(parts[2]).Into(value);
}

float ClipState::ClipTime() const {
    // Converts the state's time to the clip's own: a clip made at 60 frames per second and played
    // at a frameRate of 30 stands at 1 * 30 / 60 = 0.5 after one second.
    const float length = clip->length, own = time * frameRate / clip->frameRate;
    if (length <= 0) return 0;
    if (wrapMode == WrapMode::Loop) return Repeat(own, length);
    // Runs up and then back: with length 2 and own 3, Repeat gives 3 and the result is 2 - |3 - 2|
    // = 1, on the way back.
    if (wrapMode == WrapMode::PingPong) return length - Abs(Repeat(own, 2 * length) - length);
    return Clamp(own, 0.f, length);
}

void ClipPlayer::Describe(ScriptType<ClipPlayer>& type) {
    type.Property(
        "play", [](ClipPlayer& self) { return self.defaultClip; },
        [](ClipPlayer& self, ClipName name) {
            self.defaultClip = name;
            // Writing an empty name turns automatic play off.
            self.playAutomatically = static_cast<bool>(name);
        });
    type.Field("defaultClip", &ClipPlayer::defaultClip);
    type.Field("realTime", &ClipPlayer::realTime);
    type.On(msg::OnEnable, [](ClipPlayer& self) {
        if (self.playAutomatically) self.Play();
    });
    type.On(msg::OnDisable, &ClipPlayer::StopAll);
    type.On(msg::Animate, &ClipPlayer::Animate);
}

ClipState& ClipPlayer::AddState(ClipName ownName) {
    // Far states are allocated one by one, so when farStates grows its pointers move but the
    // states don't, and the pointers in running stay valid.
    if (stateCount < kNearStates) {
        nearNames[stateCount] = ownName;
        return nearStates[stateCount++];
    }
    ++stateCount;
    farNames.push_back(ownName);
    return *farStates.emplace_back(std::make_unique<ClipState>());
}

ClipState* ClipPlayer::FindOrAddState(ClipName name) {
    const auto find = [&](std::span<const ClipName> names, std::size_t first) -> ClipState* {
        // Queued copies are stored under an empty own name, so a search for the empty name must
        // check isCopy or it could return one of them.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name && (name || !StateAt(first + i).isCopy)) return &StateAt(first + i);
        return nullptr;
    };
    if (ClipState* found = find(std::span(nearNames).first(Min(stateCount, kNearStates)), 0)) return found;
    if (ClipState* found = find(farNames, kNearStates)) return found;
    const Clip* clip = FindClip(name);
    if (!clip) return nullptr;
    ClipState& state = AddState(name);
    state.name = name;
    state.clip = clip;
    state.frameRate = clip->frameRate;
    state.wrapMode = wrapMode.value_or(clip->wrapMode);
    state.layer = clip->layer;
    return &state;
}

void ClipPlayer::SetWrapMode(std::optional<WrapMode> mode) {
    wrapMode = mode;
    for (std::size_t i = 0; i < stateCount; ++i)
        if (ClipState& state = StateAt(i); state.clip) state.wrapMode = mode.value_or(state.clip->wrapMode);
}

// Returns null both for an unknown clip and for an inactive object; only the unknown clip is
// logged, once per name.
ClipState* ClipPlayer::StateToPlay(ClipName name) {
    ClipState* state = FindOrAddState(name);
    if (!state && std::ranges::find(reportedMissing, name) == reportedMissing.end()) {
        reportedMissing.push_back(name);
        Log::Error(ClassName(), " on '", Object()->GetName(), "' has no clip '", name, "'");
    }
    return Object()->IsActive() ? state : nullptr;
}

ClipState& ClipPlayer::State(ClipName name) {
    ClipState* state = FindOrAddState(name);
    if (!state) throw Error(Concat("'", Object()->GetName(), "' has no clip '", name, "'"));
    // The caller may switch it on by hand.
    if (std::ranges::find(running, state) == running.end()) running.push_back(state);
    return *state;
}

// running points at states and due at events inside clips, so both must be emptied with the
// states. Emptying due also ends a firing loop in Animate that is under way, since it rereads the
// size.
void ClipPlayer::ForgetStates() {
    running.clear();
    nearStates.fill({});
    nearNames.fill({});
    farStates.clear();
    farNames.clear();
    stateCount = 0;
    due.clear();
}

void ClipPlayer::Halt(ClipState& state) {
    // Speed, layer, wrap mode and frame rate are kept for the next play. The state also stays in
    // running until Animate drops it.
    state.enabled = state.waiting = state.finished = state.fresh = false;
    state.time = state.weight = state.targetWeight = state.fadeRate = 0;
}

void ClipPlayer::Begin(ClipState& state, PlayMode mode) {
    const bool fromQueue = std::exchange(state.waiting, false);
    for (ClipState* other : running) {
        // A direct play also cancels copies waiting on its layer, whereas a state that comes from
        // the queue leaves the others in line.
        if (other == &state || !(other->enabled || (other->waiting && !fromQueue))) continue;
        if (mode == PlayMode::StopAll || other->layer == state.layer) Halt(*other);
    }
    // fresh makes Advance hold the starting pose for one step, so a state that is already playing
    // must not get it again.
    if (!state.enabled) state.fresh = true;
    state.enabled = true;
    state.weight = state.targetWeight = 1;
    state.fadeRate = 0;
    // StartWaiting calls this while looping over running. Its states are listed already, so
    // nothing is appended and the loop stays valid.
    if (std::ranges::find(running, &state) == running.end()) running.push_back(&state);
}

void ClipPlayer::Play(ClipName name, PlayMode mode) {
    if (ClipState* state = StateToPlay(name)) Begin(*state, mode);
}

void ClipPlayer::CrossFade(ClipName name, float seconds, PlayMode mode) {
    ClipState* state = StateToPlay(name);
    if (!state) return;
    // Also keeps 1 / seconds below from dividing by zero.
    if (seconds <= 0) return Begin(*state, mode);
    for (ClipState* other : running) {
        if (other == state || (mode != PlayMode::StopAll && other->layer != state->layer)) continue;
        if (other->waiting) Halt(*other);
        if (!other->enabled) continue;
        // The others are not halted here; Advance halts each one when its weight reaches 0.
        other->targetWeight = 0;
        other->fadeRate = 1 / seconds;
    }
    if (!state->enabled) {
        state->enabled = state->fresh = true;
        state->weight = 0;
        // Moved to the end of the list so that Sample places it after the others of its layer.
        running.Erase(state);
        running.push_back(state);
    }
    state->targetWeight = 1;
    // Fades from whatever weight the state has now. Over 0.3 seconds the rate is 3.33 per second,
    // so a step of 1/60 second adds about 0.056 and a full fade takes 18 steps.
    state->fadeRate = 1 / seconds;
}

ClipState& ClipPlayer::PlayQueued(ClipName name, QueueMode queue, PlayMode mode) {
    const ClipState& original = State(name);
    ClipState* spare = nullptr;
    // Idle copies are reused, so queueing again and again doesn't add a state each time.
    for (std::size_t i = 0; i < stateCount && !spare; ++i)
        if (ClipState& state = StateAt(i); state.isCopy && !state.enabled && !state.waiting) spare = &state;
    ClipState& copy = spare ? *spare : AddState({});
    copy = original;
    // The assignment brought over the original's time, weight and flags along with its settings,
    // so these are cleared.
    Halt(copy);
    copy.isCopy = true;
    copy.queuedMode = mode;
    // A reused copy may still be listed if it was halted since the last Animate; without this it
    // could be listed twice.
    running.Erase(&copy);
    if (!Object()->IsActive()) return copy;
    running.push_back(&copy);
    if (queue == QueueMode::PlayNow) {
        Begin(copy, mode);
    } else {
        copy.waiting = true;
        // Tried at once, so a copy with nothing to wait for starts without delay.
        StartWaiting();
    }
    return copy;
}

void ClipPlayer::StartWaiting() {
    // States are taken in list order: the first waiting one starts and, if it is a Once clip,
    // blocks those behind it on the same layer.
    for (ClipState* state : running) {
        // A looping clip never completes, so it does not hold the queue up.
        const auto blocks = [state](const ClipState* other) {
            // A Once clip blocks until it is halted. A Hold clip stays enabled at its end, so it
            // blocks only until its time reaches its length.
            return other->enabled && other->layer == state->layer && !Repeats(other->wrapMode) &&
                   (other->wrapMode == WrapMode::Once || other->time < other->Length());
        };
        if (state->waiting && std::ranges::none_of(running, blocks)) Begin(*state, state->queuedMode);
    }
}

void ClipPlayer::Stop(ClipName name) {
    // Compares state.name, which a queued copy shares with its original, so copies stop as well.
    for (std::size_t i = 0; i < stateCount; ++i)
        if (ClipState& state = StateAt(i); state.name == name) Halt(state);
}

void ClipPlayer::StopAll() {
    for (ClipState* state : running) Halt(*state);
}

bool ClipPlayer::IsPlaying(ClipName name) const {
    return std::ranges::any_of(running,
                               [name](const ClipState* s) { return s->name == name && (s->enabled || s->waiting); });
}

bool ClipPlayer::IsPlaying() const {
    return std::ranges::any_of(running, [](const ClipState* s) { return s->enabled || s->waiting; });
}

bool ClipPlayer::IsPlayingAny(std::span<const ClipName> names) const {
    // Few states play at once, so each playing one looks through the names rather than each name through them all.
    return std::ranges::any_of(running, [names](const ClipState* s) {
        return (s->enabled || s->waiting) && std::ranges::find(names, s->name) != names.end();
    });
}

void ClipPlayer::Fire(const ClipEvent& event) { Object()->SendRequired(event.message, event.value); }

// Events that lie after `from` and up to `to`, in either direction.
void ClipPlayer::CollectEvents(const ClipState& state, float from, float to) {
    // rate turns event times, which are in the clip's own seconds, into the state's seconds.
    const float length = state.Length(), rate = state.clip->frameRate / state.frameRate;
    const bool repeats = Repeats(state.wrapMode) && length > 0;
    const float period = state.wrapMode == WrapMode::PingPong ? 2 * length : length, direction = Sign(to - from);
    const auto passes = [&](float at) {
        // Each end is measured from the event and is negative before it. A repeating clip passes
        // it when the number of whole periods changes: with length 1 and an event at 0.2, moving
        // from 1.15 to 1.25 gives 0.95 and 1.05, which floor to 0 and 1. The slack counts an event
        // exactly at `to` now and not again in the next step.
        const float a = direction * (from - at) + kEndSlack, b = direction * (to - at) + kEndSlack;
        return repeats ? std::floor(a / period) != std::floor(b / period) : a < 0 && b >= 0;
    };
    // A ping-pong clip meets each event twice in a period: with length 2, one at 0.5 comes again
    // at 4 - 0.5 = 3.5. An event is added at most once per call.
    for (const ClipEvent& event : state.clip->events)
        if (passes(event.time * rate) || (state.wrapMode == WrapMode::PingPong && passes(period - event.time * rate)))
            due.push_back(&event);
}

void ClipPlayer::Advance(ClipState& state, float seconds) {
    const float length = state.Length();
    float from = state.time;
    if (std::exchange(state.fresh, false)) {
        // The first step shows the first pose. A routine that waits the clip's length then resumes just before it ends.
        if (state.speed < 0 && state.time == 0) state.time = length;
        // Starting a little behind brings an event at the starting time into range: for one at 0,
        // a is -3e-5 + 1e-5, below 0, and b is 1e-5.
        from = state.time - Sign(state.speed) * 3 * kEndSlack;
    } else {
        state.time += seconds * state.speed;
    }
    if (from != state.time) CollectEvents(state, from, state.time);

    if (state.fadeRate > 0) {
        state.weight = MoveTowards(state.weight, state.targetWeight, state.fadeRate * seconds);
        // A clip that is fading in has a target of 1, so a weight of 0 doesn't stop it here.
        if (state.weight == 0 && state.targetWeight == 0) return Halt(state);
    }
    const bool atEnd = state.speed > 0 ? state.time >= length - kEndSlack : state.speed < 0 && state.time <= kEndSlack;
    if (state.wrapMode == WrapMode::Once && atEnd) {
        state.time = state.speed > 0 ? length : 0;
        // Marked rather than halted, because Sample must still pose the end; Animate halts it
        // afterwards.
        state.finished = true;
    }
}

void ClipPlayer::Sample() {
    // One list serves every player, so that a step writes no list of its own. A pose that samples another player
    // meanwhile gets a fresh one.
    static thread_local std::vector<const ClipState*> spare;
    std::vector<const ClipState*> posed = std::move(spare);
    posed.clear();
    for (const ClipState* state : running) {
        if (!state->enabled || state->weight <= 0) continue;
        // Inserting after equal layers sorts by layer and keeps the order of running within each
        // one.
        posed.insert(std::ranges::upper_bound(posed, state->layer, {}, &ClipState::layer), state);
    }
    if (!posed.empty()) Pose(posed);
    spare = std::move(posed);
}

void ClipPlayer::Animate() {
    if (running.empty()) return;
    due.clear();
    for (ClipState* state : running)
        if (state->enabled) Advance(*state, realTime ? kStepSeconds : Time::Delta());
    Sample();
    for (ClipState* state : running)
        if (state->finished) Halt(*state);
    // Comes after the halts, so a copy waiting for a clip that has just ended starts now and shows
    // its first pose in the next step.
    StartWaiting();
    // Also drops states that State() listed but nobody switched on.
    running.EraseIf([](const ClipState* state) { return !state->enabled && !state->waiting; });
    // Last, since a receiver may play, stop or despawn anything.
    for (std::size_t i = 0; i < due.size() && Object()->IsActive(); ++i) Fire(*due[i]);
}

}  // namespace cinder
