/*
 * Forwards the clip helpers to the figure's animator and stage messages to the stage state, so the
 * parts share one animator.
 */
#include "game/hero/controller/hero_parts.h"

namespace cinder {

void HeroPart::Play(ClipName name) const { parts.figure.Animator().Play(name); }
void HeroPart::PlayAlone(ClipName name) const { parts.figure.Animator().Play(name, PlayMode::StopAll); }
void HeroPart::StopClip(ClipName name) const { parts.figure.Animator().Stop(name); }
bool HeroPart::IsPlaying(ClipName name) const { return parts.figure.Animator().IsPlaying(name); }
bool HeroPart::IsPlayingAny(std::initializer_list<ClipName> names) const {
    return parts.figure.Animator().IsPlayingAny(names);
}
float HeroPart::Length(ClipName name) const { return parts.figure.Animator().Length(name); }
void HeroPart::SetSpeed(ClipName name, float speed) const { parts.figure.Animator().State(name).speed = speed; }
// True if at least one of the asked bits is set. The flags are polled once a frame, so a clip just
// started may not show yet.
bool HeroPart::Doing(unsigned anyOf) const { return parts.figure.ClipFlags() & anyOf; }
void HeroPart::TellStage(Message message) const { hero.stageState->Send(message); }

}  // namespace cinder
