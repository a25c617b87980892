/*
 * Takes a pooled piece through one life: a spawn resets and launches it, updates move, spin and
 * bounce it, and touching the ground can lead to rest, another bounce or the return to a pool. The
 * kind passed at registration decides which messages are bound and which branches run. Hop holds
 * the motion, and its bounce count decides when the flight ends; resting and fading carry the
 * stages after that. A spawn has to precede the updates of a life, because it clears resting and
 * sets the piece flying.
 */
#include "game/combat/debris/debris_piece.h"

#include <algorithm>

#include "game/combat/common.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

using Start = DebrisKind::Start;
constexpr float kGroundMargin = 0.005f, kRestTime = 4, kFadeRate = 1;
constexpr int kAlwaysHopBounces = 5;

}  // namespace

void DebrisPiece::Describe(ScriptType<DebrisPiece>& type, const DebrisKind& kind) {
    using T = DebrisPiece;
    type.Field("body", &T::body);
    type.Field("speed", &T::speed);
    type.Field(
        "gravity", [](T & self) -> auto& { return self.hop.gravity; });
    type.Field("looks", &T::looks);
    type.Field("frames", &T::frames);
    type.Field("restFrames", &T::restFrames);
    if (kind.findsStage || kind.findsBodyAsItWakes) type.On(msg::Awake, &T::Wake);
    type.On(msg::SpawnedMessage, &T::ResetForSpawn);
    type.On(msg::Update, &T::Update);

    for (int number = 1; number <= kind.frames; ++number)
        type.On(msg::ShowFrame.Numbered(number), [number](T& self) { self.ShowFrame(number); });
    // Pairs names with ranges by position and copies each range into its handler, so the weight is
    // drawn when the message arrives. It dereferences kind.weights, so a fighterPart kind must
    // have weights as well.
    const auto bindWeights = [&](std::array<Message, 3> names) {
        for (std::size_t i = 0; i < names.size(); ++i)
            type.On(names[i], [range = (*kind.weights)[i]](T& self) { self.hop.gravity = range.Draw(); });
    };
    if (kind.weights) bindWeights({msg::PickGravityLight, msg::PickGravityMedium, msg::PickGravityHeavy});
    if (kind.fighterPart) {
        // Numbers follow the list order: ScatterMessageB shows frame 1, ScatterMessageE frame 3
        // and ScatterMessageH frame 5. The capture copies the number, so each handler keeps its
        // own.
        int number = 0;
        for (Message name : {msg::ScatterMessageB, msg::ScatterMessageC, msg::ScatterMessageE, msg::ScatterMessageF,
                             msg::ScatterMessageH})
            type.On(name, [frame = ++number](T& self) { self.ShowFrame(frame); });
        bindWeights({msg::ScatterMessageA, msg::ScatterMessageD, msg::ScatterMessageG});
    }
    if (kind.randomSpin) {
        type.On(msg::SetTilt, [](T& self, float z) { self.body->Object()->SetLocalEulerAngles({kTiltDegrees, 0, z}); });
    } else {
        type.On(msg::ClampSpin, [](T& self) { self.hop.ClampSpin(*self.Object(), *self.body->Object()); });
        if (kind.start == Start::AlwaysHop) type.On(msg::StartRest, &T::RestTimer);
    }
    if (kind.calmsDown) type.On(msg::DespawnedMessage, &T::ResetFlight);
    if (kind.start == Start::TossedInAir) type.On(msg::ResetFlight, &T::ResetFlight);
    if (kind.knockable) type.On(msg::ScatterTargetMessage, &T::KnockFrom);
}

void DebrisPiece::Wake() {
    // The dereference itself is the check; its result is discarded.
    if (kind.findsBodyAsItWakes) static_cast<void>(*body);
    if (kind.findsStage) FindStage();
}

// Only looked for: a scene without a stage stops the piece here, before it flies.
void DebrisPiece::FindStage() {
    Require(tag::StageStateTag);
    stageFound = true;
}

void DebrisPiece::ResetForSpawn() {
    if (kind.findsStage && !stageFound) FindStage();
    SetFlatScale(*Object(), kind.scale);
    if (!looks.empty()) body->SetSprite(PickOne(looks));
    const auto weigh = [this] {
        if (!kind.gravity.empty()) hop.gravity = PickOne(kind.gravity).Draw();
    };
    if (!kind.weighedLast) weigh();
    // Only the pieces that can fade start each life opaque; the others keep the colour they have.
    if (kind.start == Start::AlwaysHop) body->color.a = 1;
    resting = false;
    // A tossed piece returns early and so gets no pending hop. Its rise comes from y, written
    // after Launch so that a toss drawn there could not replace it.
    if (kind.start == Start::TossedInAir) {
        SetRoll(*body->Object(), static_cast<float>(Random::Range(0, 360)));
        Launch();
        hop.velocity.y = hop.jumpSpeed;
        return;
    }
    Launch();
    if (kind.weighedLast) weigh();
    SetRoll(*body->Object(), 0);
    hop.hopOnLanding = true;
    // Without a toss, Launch leaves y alone, so speed left from an earlier life is cleared here.
    if (kind.start == Start::AlwaysHop) hop.velocity.y = 0;
    if (kind.start == Start::AlwaysHop || !hop.grounded) hop.hopNow = true;
}

void DebrisPiece::Launch() {
    hop.flying = true;
    hop.velocity.x = speed.Draw();
    const FloatRange drift = kind.depthDrift;
    hop.velocity.z = drift.from != 0 || drift.to != 0 ? drift.Draw() : 0;
    if (kind.toss.to > 0) hop.velocity.y = kind.toss.Draw();
    // A piece that always hops, or has one count, draws none, so its launch speed is the draw after its drift.
    const auto& counts = kind.bounces;
    const bool oneCount = counts[0] == counts[1] && counts[1] == counts[2];
    hop.bouncesLeft = kind.start == Start::AlwaysHop ? kAlwaysHopBounces : oneCount ? counts[0] : PickOne(counts);
    hop.PickSpeed(kind.launchSpeeds);
    if (kind.eitherSide) hop.velocity.x *= RandomSign();
    if (kind.randomSpin) spinNegative = CoinFlip();
}

void DebrisPiece::Update() {
    // Linear, on x and y only: a shrink of 0.5 takes half a unit per second, so a scale of 1
    // reaches 0 after two seconds.
    SetLocalScale(LocalScale() - Vector3{1, 1, 0} * kind.shrink * Time::Delta());
    const bool gravityFirst = kind.start == Start::AlwaysHop;
    // A resting piece skips the snap and this gravity step, so neither disturbs the height that
    // Settle gives it.
    if (!resting) {
        hop.SnapToGround(*Object(), kGroundMargin);
        if (gravityFirst) hop.Fall();
    }
    hop.Bounce(*Object(), kind.bounceSpeeds);
    if (!gravityFirst) hop.Fall();
    if (hop.flying) FlightStep();
    if (fading && FadeStep(*body, kFadeRate)) {
        // Cleared before leaving, or the pooled copy would carry the fade into its next life.
        fading = false;
        Leave();
    }
}

void DebrisPiece::FlightStep() {
    if (kind.randomSpin)
        body->Rotate({0, 0, (spinNegative ? -kind.spin : kind.spin) * Time::Delta()});
    else
        hop.Spin(*body->Object(), kind.spin);
    // Landing is handled before the finish test. A piece that comes to rest skips both that test
    // and the move for this frame; Settle repeats the test on the next one.
    if (hop.grounded && hop.bouncesLeft >= 1 && Land()) return;
    if (HasFinished()) {
        hop.flying = false;
        Leave();
    }
    hop.Move(*Object());
}

bool DebrisPiece::Land() {
    if (!kind.keepsDrift) hop.velocity.z = 0;
    if (kind.rest && TryRest()) return true;
    if (kind.bouncy) hop.ArmBounce();
    return false;
}

bool DebrisPiece::HasFinished() const {
    // Equality, not "at most": with lastBounce 2, a grounded piece leaves at 2 or at 0, but not at
    // 1. In the air the count alone does not end the flight.
    return hop.grounded && (hop.bouncesLeft == kind.lastBounce || hop.bouncesLeft == 0);
}

bool DebrisPiece::TryRest() {
    const auto shown = std::ranges::find(frames, body->GetSprite());
    // Counted from 1, so the third sprite gives 3, which rests if stopFrames is {1, 3, 5}. A
    // sprite missing from frames gives one past the last number, which the end test below rejects.
    const int frame = static_cast<int>(shown - frames.begin()) + 1;
    if (shown == frames.end() || std::ranges::count(kind.rest->stopFrames, frame) == 0) return false;

    hop.flying = false;
    resting = true;
    if (const int restFrame = kind.rest->pickFrame(frame, askedFrame))
        body->SetSprite(restFrames.at(static_cast<std::size_t>(restFrame - 1)));
    SetRoll(*body->Object(), 0);
    hop.velocity.x = 0;
    const DebrisRest& rest = *kind.rest;
    // Separate variables fix the order of the two random draws, which C++ would not guarantee
    // inside one product. The result is the same either way: a width of 1.05 becomes 1.05 or
    // -1.05, the minus mirroring the piece.
    const float first = rest.widthFirst ? rest.width.Draw() : RandomSign();
    const float second = rest.widthFirst ? RandomSign() : rest.width.Draw();
    Object()->SetScaleX(first * second);
    StartRoutine(RestTimer());
    StartRoutine(Settle());
    return true;
}

Routine DebrisPiece::Settle() {
    co_yield kNextFrame;
    Object()->SetY(kGroundY);
    // A piece that rested on its last count leaves now instead of lying until it fades.
    if (HasFinished()) Leave();
}

Routine DebrisPiece::RestTimer() {
    const float wait = kind.drawsRestWait ? static_cast<float>(Random::Range(4, 5)) : kRestTime;
    // Only the flag is set here; Update does the fading. From full opacity at a rate of 1 per
    // second, a four-second wait makes about five seconds in all.
    co_yield Seconds{wait};
    fading = true;
}

void DebrisPiece::ShowFrame(int number) {
    askedFrame = number;
    body->SetSprite(frames.at(static_cast<std::size_t>(number - 1)));
}

void DebrisPiece::ResetFlight() {
    hop.hopOnLanding = hop.hopNow = false;
    hop.velocity.y = 0;
}

void DebrisPiece::Leave() {
    if (kind.leavesToEffects)
        Pool(pool::EffectPool).Despawn(Object());
    else
        ReturnToPool(Object());
}

void DebrisPiece::KnockFrom(Vector3 point) {
    // The offset is used as the velocity without normalizing, so a piece 0.3 to the right of the
    // point gets 0.3 sideways, and a more distant piece flies off faster. Its vertical speed is
    // kept.
    hop.velocity = (Position() - point).WithY(hop.velocity.y);
    // The integer range leaves out its upper end, so this gives 4 or 5.
    hop.bouncesLeft = Random::Range(4, 6);
}

}  // namespace cinder
