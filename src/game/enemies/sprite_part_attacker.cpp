/*
 * Moves a figure along x each frame, strikes whatever a short sphere sweep around it meets, and
 * hands it back to the effect pool once it is past a bound. Leaving the pool starts a set-up that
 * finds the bounds and arms the leaving check a second later. A run has two halves, each started
 * by its own message: the routine sets direction, speed and the looping sound, while the run and
 * walk set-ups draw direction and speed again, start the clips and turn footsteps on. Whichever
 * comes last decides direction and speed. Stopping ends sounds, not movement.
 */
#include "game/combat/common.h"
#include "game/names/combat.h"
#include "game/names/enemies.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

// Sizes along x only; the sign put in front picks the plain or the mirrored side.
constexpr float kFacing = 0.000992f, kFlip = 0.09953238f;
constexpr Vector3 kBobRest{0, -0.033f, -0.023f};
constexpr float kSwingRestTilt = 35;
constexpr float kLeavesPast = 0.3f, kArmAfter = 1;
// The x is a distance against the run, so HitTest turns its sign with the direction; y is a plain
// drop.
constexpr Vector3 kSweepBehind{0.08f, -0.06f, 0};
constexpr float kSweepRadius = 0.05f, kSweepDistance = 0.12f;
constexpr float kFootDown = -0.03f;
constexpr float kTurnWait = 1.5f, kLoopFade = 2;
constexpr FloatRange kBobSpeeds{1, 1.1f}, kSwingSpeeds{0.9f, 1.2f};
constexpr float kLookY = -0.103f;

/// Where each look puts its picture, and how large.
struct Look {
    float z;
    Vector3 scale;
};
// Row n - 1 belongs to look n. The table's size also sets how many SetLook messages are
// registered, so a new row needs a sprite of the same number.
constexpr Look kLooks[] = {
    {-0.011f, {2.574f, 3.144f, 2.279f}}, {-0.018f, {1.330f, 2.205f, 1.519f}}, {0.028f, {1.684f, 4.068f, 2.881f}},
    {0.004f, {2.149f, 3.730f, 4.765f}},  {0.012f, {2.310f, 3.127f, 4.765f}},  {-0.010f, {1.272f, 1.966f, 2.997f}},
    {-0.010f, {1.272f, 1.966f, 2.997f}}, {-0.018f, {1.175f, 1.461f, 2.997f}}, {-0.021f, {0.949f, 0.949f, 0.949f}},
    {-0.011f, {1.214f, 1.491f, 3.656f}}, {-0.011f, {1.214f, 1.491f, 3.656f}}, {-0.011f, {1.214f, 1.491f, 3.656f}},
    {-0.011f, {1.214f, 1.491f, 3.656f}}, {-0.011f, {1.214f, 1.491f, 3.656f}},
};
constexpr int kTickingLook = 8;  ///< The only one whose steps sound the other way.

bool Coin() { return Random::Range(1, 3) == 1; }

/// The stampede: one of fourteen little figures of a stage, put together from a picture and two swaying parts, that
/// runs straight across once the stage sets it going and tramples whatever it meets. Nothing can hurt it; it goes
/// back to its pool past the stage's bounds.
class SpritePartAttacker final : public Script {
public:
    static void Describe(ScriptType<SpritePartAttacker>& type) {
        using Self = SpritePartAttacker;
        type.Field("root", &Self::root);
        type.Field("leftBound", &Self::leftBound);
        type.Field("rightBound", &Self::rightBound);
        type.Field("resetPoseOnRun", &Self::resetPoseOnRun);
        type.Field("turnBeforeRun", &Self::turnBeforeRun);
        type.Field("figure", &Self::figure);
        type.Field("bobAnimation", &Self::bobAnimation);
        type.Field("bobPart", &Self::bobPart);
        type.Field("swingAnimation", &Self::swingAnimation);
        type.Field("swingPart", &Self::swingPart);
        type.Field("partSprite", &Self::partSprite);
        type.Field("flipPart", &Self::flipPart);
        type.Field("spriteTransform", &Self::spriteTransform);
        type.Field("hitMask", &Self::hitMask);
        type.Field("minSpeed", &Self::minSpeed);
        type.Field("maxSpeed", &Self::maxSpeed);
        type.Field("foot", &Self::foot);
        type.On(msg::Update, &Self::Update);
        // Its shooters never call the set-up by name: each runner sets itself up as it leaves the pool.
        type.On(msg::SpawnedMessage, &Self::SetupRoutine);
        type.On(msg::SetupRoutine, &Self::SetupRoutine);
        type.On(msg::RunLeftRoutine, [](Self& self) { return self.RunRoutine(false); });
        type.On(msg::RunRightRoutine, [](Self& self) { return self.RunRoutine(true); });
        type.On(msg::RunLeft, [](Self& self) { self.SetUpRun(false, &Self::PlaySwingClipC); });
        type.On(msg::RunRight, [](Self& self) { self.SetUpRun(true, &Self::PlaySwingClipD); });
        type.On(msg::WalkLeft, [](Self& self) { self.SetUpRun(false, &Self::RestSwing); });
        type.On(msg::WalkRight, [](Self& self) { self.SetUpRun(true, &Self::RestSwing); });
        type.On(msg::PlayBobClipA, &Self::PlayBobClipA);
        type.On(msg::PlayBobClipB, &Self::PlayBobClipB);
        type.On(msg::PlaySwingClipC, &Self::PlaySwingClipC);
        type.On(msg::PlaySwingClipD, &Self::PlaySwingClipD);
        type.On(msg::RandomFlip, &Self::RandomFlip);
        type.On(msg::Stop, &Self::Stop);
        // The number is captured by value because the handler runs long after the loop variable is
        // gone.
        for (int look = 1; look <= static_cast<int>(std::size(kLooks)); ++look)
            type.On(msg::SetLook.Numbered(look, 2), [look](Self& self) { self.SetLook(look); });
    }

private:
    // Movement comes first, so the bounds and the sweep both use this frame's new place.
    // Despawning does not end the call: the sweep, and the footstep if it is on, still run once
    // after it.
    void Update() {
        root->Translate((facingRight ? kRight : kLeft) * (Time::Delta() * speed));
        if (boundsCheck) {
            const float x = root->Position().x;
            // Either bound counts, whichever way it runs. With bounds at -2 and 2 it leaves at x
            // of -2.3 or less, or 2.3 or more.
            if (x <= leftBound->Position().x - kLeavesPast || x >= rightBound->Position().x + kLeavesPast) {
                // Cleared before the hand-over, so a further Update cannot return the same object
                // twice.
                boundsCheck = false;
                Pool(pool::EffectPool).Despawn(root);
            }
        }
        HitTest();
        if (stepping) StepSound();
    }

    int DrawDamage() const { return Random::Range(damage + 1, damage - 1); }

    /// Every step, so whatever stays in its way is struck again and again.
    void HitTest() const {
        const float ahead = facingRight ? 1.f : -1.f;
        // The sweep starts behind the figure and ends in front of it. Running right at x = 1, the
        // sphere's centre goes from 0.92 to 1.04 and, with its radius of 0.05, reaches 1.09;
        // running left mirrors this.
        const Vector3 origin = root->Position() + Vector3{-ahead * kSweepBehind.x, kSweepBehind.y, 0};
        for (const RaycastHit& hit :
             Physics::SphereCastAll(origin, kSweepRadius, kRight * ahead, kSweepDistance, hitMask)) {
            const Ref<GameObject> struck = hit.collider->Object();
            if (struck->Layer() == layer::kHero) {
                struck->Send(facingRight ? msg::HeroDamageMessageD : msg::HeroDamageMessageC, DrawDamage());
            } else {
                // Anything but the hero gets the side and the damage as two messages, side first;
                // the hero's single message carries both.
                struck->Send(facingRight ? msg::HitSideBMessage : msg::HitSideAMessage);
                struck->Send(msg::DamageMessageD, DrawDamage());
            }
        }
    }

    // One sound for each time the foot comes down. At a local y of -0.02 it is armed, at -0.03 it
    // sounds and disarms, at -0.04 it stays silent, and rising above -0.03 arms it again.
    void StepSound() {
        const float y = foot->LocalPosition().y;
        if (stepArmed && y <= kFootDown) {
            AudioController::Play(useAltStep ? sound::RunnerStepSoundB : sound::RunnerStepSoundA);
            stepArmed = false;
        } else if (!stepArmed && y > kFootDown) {
            stepArmed = true;
        }
    }

    // Both clips of the pair are stopped first, so the other one cannot go on moving the same
    // part. The speed is drawn anew at each start, which keeps a crowd of runners out of step.
    static void PlayAtRandomSpeed(Animation& animation, ClipName clip, ClipName other, FloatRange speeds) {
        animation.Stop(clip);
        animation.Stop(other);
        animation.State(clip).speed = speeds.Draw();
        animation.Play(clip);
    }

    void PlayBobClipA() { PlayAtRandomSpeed(*Bob(), clip::RunnerBobClipA, clip::RunnerBobClipB, kBobSpeeds); }
    void PlayBobClipB() { PlayAtRandomSpeed(*Bob(), clip::RunnerBobClipB, clip::RunnerBobClipA, kBobSpeeds); }
    void PlaySwingClipC() { PlayAtRandomSpeed(*Swing(), clip::RunnerSwingClipC, clip::RunnerSwingClipD, kSwingSpeeds); }
    void PlaySwingClipD() { PlayAtRandomSpeed(*Swing(), clip::RunnerSwingClipD, clip::RunnerSwingClipC, kSwingSpeeds); }

    // The walkers' choice in place of a swing clip: the part is held at its resting tilt while the
    // bob still plays.
    void RestSwing() {
        Swing()->Stop(clip::RunnerSwingClipC);
        Swing()->Stop(clip::RunnerSwingClipD);
        swingPart->SetLocalRotation(Quaternion::Euler(kSwingRestTilt, 0, 0));
    }

    void RandomFlip() { flipPart->SetScaleX(Coin() ? kFlip : -kFlip); }

    // `ownStep` is what sets the four messages apart: swing clip C to the left, D to the right, or
    // a resting swing for walkers. This neither arms the bounds check nor starts the looping
    // sound.
    void SetUpRun(bool right, void (SpritePartAttacker::*ownStep)()) {
        facingRight = right;
        speed = Random::Range(minSpeed, maxSpeed);
        if (Coin())
            PlayBobClipA();
        else
            PlayBobClipB();
        (this->*ownStep)();
        RandomFlip();
        stepping = true;
    }

    // Takes 1 to the table's size, unchecked. Look 9 reads row 8, so its picture sits at z -0.021
    // with a scale of 0.949 on each axis.
    void SetLook(int number) {
        const Look& look = kLooks[number - 1];
        partSprite->Get<Sprite>()->SetSprite(sprite::RunnerLook.Numbered(number, 2));
        spriteTransform->SetLocalPosition({0, kLookY, look.z});
        spriteTransform->SetLocalScale(look.scale);
        if (number == kTickingLook) useAltStep = true;
    }

    // The clips are stopped before the parts are placed, since a clip still playing would
    // overwrite the pose.
    void RestPose() {
        for (ClipName clip : {clip::RunnerBobClipA, clip::RunnerBobClipB}) Bob()->Stop(clip);
        for (ClipName clip : {clip::RunnerSwingClipC, clip::RunnerSwingClipD}) Swing()->Stop(clip);
        bobPart->SetLocalPosition(kBobRest);
        swingPart->SetLocalRotation(Quaternion::Euler(kSwingRestTilt, 0, 0));
    }

    /// It runs from the first step on; clips and footsteps are the run set-ups' to start.
    Routine RunRoutine(bool right) {
        facingRight = right;
        speed = Random::Range(minSpeed, maxSpeed);
        // This also stops clips that a run set-up has already started, so with this field on the
        // set-up has to come after the routine for its clips to last.
        if (resetPoseOnRun) {
            RestPose();
            RandomFlip();
        }
        if (turnBeforeRun) {
            // The side shown is drawn by chance, not taken from `right`. Speed is already set, so
            // the figure moves on through the wait, and the looping sound starts only after it.
            figure->SetScaleX(Coin() ? kFacing : -kFacing);
            co_yield Seconds{kTurnWait};
            AudioController::Play(sound::RunnerCrySound);
        }
        loopSound = AudioController::Play(sound::RunnerLoopSound);
    }

    /// Only this arms the bounds check: a runner taken from the pool must be set up again to leave.
    Routine SetupRoutine() {
        // References set beforehand are kept, and only empty ones are filled. Update uses `root`
        // unchecked, so it must be filled before the first frame.
        if (!root) root = Object();
        if (!leftBound) leftBound = Require(object::LeftBoundMarker);
        if (!rightBound) rightBound = Require(object::RightBoundMarker);
        // Gives a runner placed outside the bounds time to come in. With the left bound at -2, one
        // starting at -2.5 would otherwise be returned on its first frame.
        co_yield Seconds{kArmAfter};
        boundsCheck = true;
    }

    /// It keeps running and striking; only its sounds end. Until this, even a runner back from the pool steps as its
    /// last look did.
    void Stop() {
        stepping = useAltStep = false;
        // Empty if no looping sound was started or an earlier stop let go of it; clearing it below
        // keeps a second stop from fading it again.
        if (loopSound) loopSound.FadeOut(kLoopFade);
        loopSound = {};
        if (resetPoseOnRun) RestPose();
    }

    Ref<Animation> Bob() const { return bobAnimation->Get<Animation>(); }
    Ref<Animation> Swing() const { return swingAnimation->Get<Animation>(); }

    // `bobAnimation` and `swingAnimation` carry the Animation components; `bobPart` and
    // `swingPart` are the objects put back into the resting pose.
    Ref<GameObject> root, leftBound, rightBound, figure, bobAnimation, bobPart, swingAnimation, swingPart;
    Ref<GameObject> partSprite, flipPart, spriteTransform, foot;
    bool resetPoseOnRun = false, turnBeforeRun = false;
    // Filters the sweep: the runner passes through layers left out of it without striking.
    LayerMask hitMask;
    float minSpeed = 0, maxSpeed = 0, speed = 0;
    // `stepArmed` starts true, so the first time the foot is found down it sounds.
    bool boundsCheck = false, facingRight = false, stepping = false, useAltStep = false, stepArmed = true;
    int damage = 5;
    AudioObject loopSound;
};

}  // namespace

void RegisterSpritePartAttacker(ScriptRegistry& registry) { registry.Add<SpritePartAttacker>(); }

}  // namespace cinder
