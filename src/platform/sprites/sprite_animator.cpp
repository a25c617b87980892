/*
 * Plays named clips by setting the sprite's drawing and motion from the time within the clip.
 * PlayFrom and Animate both end in Show, which wraps or ends the time and then samples the clip.
 * While the sprite is hidden the time still runs, but sampling is put off and only noted as due.
 */
#include "platform/sprites/sprite_animator.h"

#include <algorithm>

#include "platform/engine/prelude.h"
#include "platform/sprites/art.h"

namespace cinder {
namespace {

/// Keeps a time that is exactly on a frame from rounding down to the one before.
constexpr float kRounding = 0.001f;

}  // namespace

void SpriteClip::Read(Reader& reader) {
    name = ClipName::From(reader.Source().key);
    reader.Field("frames", frames);
    reader.Field("fps", fps);
    // Without a given length, each frame lasts 1 / fps: 6 frames at 12 fps make 0.5 seconds. A
    // clip without frames counts as one, so that its curves have time to run.
    if (!reader.Field("length", length)) length = static_cast<float>(Max<std::size_t>(frames.size(), 1)) / fps;
    // Put as a negated test, so that a value that is not a number fails too. Later code divides by
    // both.
    if (!(length > 0 && fps > 0)) reader.Fail("length and fps must be above 0");
    reader.Field("loop", loop);
    reader.Field("scale", scale);
    reader.Field("scaleX", scaleX);
    reader.Field("scaleY", scaleY);
    reader.Field("spin", spin);
    reader.Field("alpha", alpha);
}

void SpriteAnimator::Clips::Read(Reader& reader) {
    for (const Node& entry : reader.Source().Map()) all.push_back(Reader(entry).As<SpriteClip>());
}

void SpriteAnimator::Describe(ScriptType<SpriteAnimator>& type) {
    type.Field("clips", &SpriteAnimator::clips);
    type.Property(
        "play", [](SpriteAnimator& self) { return std::string(self.defaultClip.Text()); },
        [](SpriteAnimator& self, const std::string& text) { self.defaultClip = ClipName::From(text); });
    type.On(msg::OnEnable, [](SpriteAnimator& self) {
        if (self.defaultClip) self.Play(self.defaultClip);
    });
    type.On(msg::OnDisable, &SpriteAnimator::Stop);
    type.On(msg::Animate, &SpriteAnimator::Animate);
}

// Leaves a clip that is already playing alone, where PlayFrom would start it over.
void SpriteAnimator::Play(ClipName clip) {
    if (!IsPlaying(clip)) PlayFrom(clip, 0);
}

void SpriteAnimator::PlayFrom(ClipName clip, int frame) {
    const auto found = std::ranges::find(clips.all, clip, &SpriteClip::name);
    if (found == clips.all.end()) return Log::Error(Object()->GetName(), " has no sprite clip '", clip, "'");
    // Points into the clip list, so the list must not change while a clip is current. An unknown
    // name has returned by now, leaving the earlier clip as it was.
    current = &*found;
    length = current->length;
    loop = current->loop;
    time = static_cast<float>(frame) / current->fps;
    playing = true;
    Show();
}

int SpriteAnimator::CurrentFrame() const { return current ? static_cast<int>(time * current->fps + kRounding) : 0; }

void SpriteAnimator::Animate() {
    if (!playing) return;
    time += Time::Delta();
    Show();
}

void SpriteAnimator::Show() {
    // Wrapping keeps a loop's time below its length, so it goes on. Otherwise reaching the length
    // ends play, and the clamped time is still sampled below, which leaves the clip's final look
    // in place.
    if (loop) time = Repeat(time, length);
    playing = time < length;
    time = Clamp(time, 0.f, length);
    // Found once: the search would be made every step.
    if (!target) {
        target = Get<Sprite>();
        hidden = behind = false;
        // The first animator to claim the sprite is the one it tells about hiding. A second one
        // keeps hidden false and samples each time.
        if (!target->animator) {
            target->animator = this;
            hidden = !target->drawn;
        }
    }
    // The time has already moved on, so catching up takes one sample of the present, not a replay
    // of what was missed.
    if (hidden) {
        behind = true;
        return;
    }
    Sample();
}

void SpriteAnimator::Sample() {
    const float t = time / length;
    // Frames share the length evenly: of 4 frames, t = 0.5 picks index 2. At t = 1 the index would
    // be 4, past the end, so it is held to the last.
    if (const std::size_t count = current->frames.size())
        target->SetSprite(
            current->frames[Min(static_cast<std::size_t>(t * static_cast<float>(count) + kRounding), count - 1)]);
    const Vector2 stretch{SampleEvenly(current->scaleX, t, 1), SampleEvenly(current->scaleY, t, 1)};
    // Replaces the whole motion, so nothing from an earlier clip lingers.
    target->motion = {stretch * SampleEvenly(current->scale, t, 1), SampleEvenly(current->spin, t, 0),
                      SampleEvenly(current->alpha, t, 1)};
}

}  // namespace cinder
