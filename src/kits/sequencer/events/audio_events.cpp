// Events that work the object's own audio source, past the game's audio controller.

#include "kits/sequencer/events/sequence_event.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/engine/curve.h"

namespace cinder {
namespace {

constexpr std::string_view kSource = "audio source";

/// Keeps the sound in step with the sequence. Scrubbing places it without sounding it.
class PlayAudioEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<PlayAudioEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("clip", &PlayAudioEvent::clip);
        type.Field("loop", &PlayAudioEvent::loop);
    }

    // Pitch shortens the sound: 3 s at a pitch of 1.5 last 2 s. A looping or unknown sound gets -1
    // instead of a length.
    void SetUp() override {
        const Sound* sound = clip && !loop ? FindSound(clip) : nullptr;
        duration = sound ? sound->duration / sound->pitch : -1;
    }
    void Fire() override {
        AudioSource& source = LoadedSource();
        source.loop = loop;
        PlayFrom(source, 0);
    }
    void Process(float time) override {
        // A sound under way is left to run, not sought at each step. When the sequence is not
        // playing, `PlayFrom` only seeks, so each scrub moves the silent sound along.
        if (AudioSource& source = LoadedSource(); !source.IsPlaying()) PlayFrom(source, time);
    }
    void Pause() override {
        const auto source = Target<AudioSource>();
        if (!source) return;
        // Noted before the pause, so that `Resume` restarts only a sound that was playing.
        wasPlaying = source->IsPlaying();
        source->Pause();
    }
    void Resume() override {
        // Taken from the sequence's time, which may have been scrubbed during the pause: at 7 s,
        // an event fired at 4 s seeks to 3 s.
        SetTime(Sequence()->RunningTime() - FireTime());
        if (const auto source = Target<AudioSource>(); source && wasPlaying) source->Play();
    }
    void SetTime(float time) override {
        if (const auto source = Target<AudioSource>()) source->Seek(time);
    }
    // Stops the source at the event's end as well, so a looping sound does not outlast it.
    void End() override { Undo(); }
    void Undo() override {
        if (const auto source = Target<AudioSource>()) source->Stop();
    }

private:
    // Adds a source if the object has none, and sets the clip on every call, so the source goes
    // back to this event's sound if something else has changed it.
    AudioSource& LoadedSource() const {
        const auto existing = Target<AudioSource>();
        AudioSource& source = existing ? *existing : *AffectedObject()->Add<AudioSource>();
        source.clip = clip;
        return source;
    }
    void PlayFrom(AudioSource& source, float time) const {
        if (Sequence()->IsPlaying()) source.Play();
        source.Seek(time);
    }

    SoundId clip;
    bool loop = false, wasPlaying = false;
};

// Writes the curve's value as the volume itself, not as a share of the volume found at the fire: a
// source at 0.5 jumps to 1 where the default curve starts. Undo puts the saved volume back.
class FadeAudioEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<FadeAudioEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("curve", &FadeAudioEvent::curve);
    }

    // The event lasts as long as its curve, so a duration set before this is replaced.
    void SetUp() override { duration = curve.EndTime(); }
    void Fire() override {
        if (const auto source = Source()) savedVolume = source->volume;
    }
    void Process(float time) override {
        if (const auto source = Source()) source->volume = curve.Evaluate(time);
    }
    void Undo() override {
        if (const auto source = Source()) source->volume = savedVolume;
    }

private:
    Ref<AudioSource> Source() const { return NeededTarget<AudioSource>(kSource, LogLevel::Warning); }

    Curve curve{{{0, 1}, {1, 0}}};
    float savedVolume = 1;
};

// Pauses or plays the source once, when it fires; `pause` chooses which.
class PauseOrResumeAudioEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<PauseOrResumeAudioEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("pause", &PauseOrResumeAudioEvent::pause);
    }

    void Fire() override {
        if (const auto source = NeededTarget<AudioSource>(kSource)) pause ? source->Pause() : source->Play();
    }
    // Changes nothing on the source: the lookup is made only for its check that one is there.
    void Process(float /*time*/) override { NeededTarget<AudioSource>(kSource); }

private:
    bool pause = true;
};

class StopAudioEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<StopAudioEvent>& type) { type.Include<SequenceEventBase>(); }

    void Fire() override {
        if (const auto source = NeededTarget<AudioSource>(kSource)) source->Stop();
    }
};

}  // namespace

void RegisterAudioEvents(ScriptRegistry& registry) {
    registry.Add<PlayAudioEvent, FadeAudioEvent, PauseOrResumeAudioEvent, StopAudioEvent>();
}

}  // namespace cinder
