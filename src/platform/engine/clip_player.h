#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/engine/script.h"
#include "platform/engine/short_list.h"

namespace cinder {

class Reader;

/// `once` stops at its end; `hold` stays there and goes on "playing".
enum class WrapMode : std::uint8_t { Once, Loop, PingPong, Hold };
constexpr const char* EnumNames(WrapMode) { return "once loop pingpong hold"; }

enum class PlayMode : std::uint8_t { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };

/// In content: [time, name] or [time, name, value].
struct ClipEvent {
    void Read(Reader& reader);

    float time = 0;
    Message message;
    Value value;
};

/// What every kind of clip has. Subclasses add what it moves.
struct Clip {
    float length = 0;  ///< Seconds, at `frameRate`.
    float frameRate = 60;
    WrapMode wrapMode = WrapMode::Once;
    int layer = 0;
    std::vector<ClipEvent> events;
};

/// One clip on one player. Its settings persist from play to play.
class ClipState {
public:
    /// Seconds at speed 1; a higher frame rate shortens it.
    float Length() const { return clip->length * clip->frameRate / frameRate; }
    float NormalizedTime() const { return Length() > 0 ? time / Length() : 0; }
    void SetNormalizedTime(float value) { time = value * Length(); }
    /// Where in the clip's own timeline the state stands, after wrapping.
    float ClipTime() const;

    ClipName name;
    const Clip* clip = nullptr;
    float time = 0;  ///< Writing it poses the clip in the same step, also at time scale 0.
    float speed = 1, frameRate = 60, weight = 0;
    int layer = 0;
    WrapMode wrapMode = WrapMode::Once;
    bool additive = false;
    bool enabled = false;

private:
    friend class ClipPlayer;

    float targetWeight = 0, fadeRate = 0;
    bool isCopy = false, waiting = false, fresh = false, finished = false;
    PlayMode queuedMode = PlayMode::StopSameLayer;
};
static_assert(sizeof(ClipState) <= 64, "a step reads a playing state whole");

/// Plays named clips on layers: the shared half of object animation and bone animation.
/// A name that the player lacks logs an error once and does nothing.
class ClipPlayer : public Script {
public:
    /// Gives the field `play`: a clip that starts whenever the object is switched on.
    static void Describe(ScriptType<ClipPlayer>& type);

    /// Does not rewind a clip that is playing.
    void Play(ClipName name, PlayMode mode = PlayMode::StopSameLayer);
    /// Plays the default clip.
    void Play() { Play(defaultClip); }
    void CrossFade(ClipName name, float seconds = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    /// Queues a copy with its own speed, which counts as playing. Use the result at once; never keep it.
    ClipState& PlayQueued(ClipName name, QueueMode queue = QueueMode::CompleteOthers,
                          PlayMode mode = PlayMode::StopSameLayer);
    /// Stops and rewinds. Like `IsPlaying`, it takes any name.
    void Stop(ClipName name);
    void StopAll();
    /// Plays from the start, even if it is playing.
    void Replay(ClipName name) {
        Stop(name);
        Play(name);
    }
    void Rewind(ClipName name) { State(name).time = 0; }
    bool IsPlaying(ClipName name) const;
    bool IsPlaying() const;
    bool IsPlayingAny(std::span<const ClipName> names) const;

    bool HasClip(ClipName name) { return FindClip(name) != nullptr; }
    /// Valid as long as the player. Throws if the clip is unknown.
    ClipState& State(ClipName name);
    float Length(ClipName name) { return State(name).Length(); }
    /// Poses the enabled clips now.
    void Sample();
    /// The wrap of every clip it holds and of those it takes up later; none gives each clip back its own.
    void SetWrapMode(std::optional<WrapMode> mode);

    ClipName defaultClip;
    bool playAutomatically = false;
    bool realTime = false;  ///< Ignores the time scale: for what moves during a pause.

protected:
    /// The clip of that name, or null. It must live as long as the player.
    virtual const Clip* FindClip(ClipName name) = 0;
    /// Applies the states that have weight, lowest layer first. Runs every step while any plays; a clip's last step
    /// poses its end.
    virtual void Pose(std::span<const ClipState* const> playing) = 0;
    /// By default, sends the event to the object.
    virtual void Fire(const ClipEvent& event);
    /// Drops every state, for a player whose clips have been replaced.
    void ForgetStates();

private:
    ClipState* FindOrAddState(ClipName name);
    ClipState* StateToPlay(ClipName name);
    void Begin(ClipState& state, PlayMode mode);
    void Halt(ClipState& state);
    void StartWaiting();
    void Advance(ClipState& state, float seconds);
    void CollectEvents(const ClipState& state, float from, float to);
    void Animate();

    /// States never move, so that a reference to one stays valid. The first few lie in the player itself: a step
    /// then reads its playing clips without a trip to a block of their own.
    static constexpr std::size_t kNearStates = 8;
    ClipState& StateAt(std::size_t i) { return i < kNearStates ? nearStates[i] : *farStates[i - kNearStates]; }
    /// Its own name is what a search by name finds; a queued copy has none.
    ClipState& AddState(ClipName ownName);

    // What a step reads first: the playing states, then the names that a search goes through, then the states.
    ShortList<ClipState*, 4> running;  ///< Enabled or waiting.
    /// Beside the near states, each one's own name: a search by name touches no state.
    std::array<ClipName, kNearStates> nearNames;
    std::size_t stateCount = 0;
    std::array<ClipState, kNearStates> nearStates;
    std::vector<std::unique_ptr<ClipState>> farStates;
    std::vector<ClipName> farNames;
    std::vector<const ClipEvent*> due;
    std::vector<ClipName> reportedMissing;
    std::optional<WrapMode> wrapMode;
};

}  // namespace cinder
