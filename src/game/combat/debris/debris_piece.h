#pragma once

#include <span>

#include "game/combat/hop.h"

namespace cinder {

class Sprite;

/// How a piece that lands showing certain frames comes to rest.
struct DebrisRest {
    /// The rest frame, from 1, for a landing frame and the last frame asked for. 0 keeps the picture.
    int (*pickFrame)(int landingFrame, int askedFrame);
    std::span<const int> stopFrames;
    FloatRange width;
    bool widthFirst = false;  ///< Its width is drawn before the side it lies on.
};

/// How a class of debris flies. Its pictures, and some speeds and weights, come from the prefab.
struct DebrisKind {
    enum class Start {
        Hop,          ///< Takes off unless its last life ended on the ground, and bounces at its first landing.
        AlwaysHop,    ///< Takes off in any case, always with five bounces; gravity acts before the take-off.
        TossedInAir,  ///< Is thrown up with a random roll.
    };
    /// Light, medium and heavy.
    using Weights = std::array<FloatRange, 3>;

    const HopTable& launchSpeeds;
    const HopTable& bounceSpeeds;
    Start start = Start::Hop;
    std::array<int, 3> bounces{5, 5, 5};  ///< One of these is drawn at the launch, unless it always hops or all agree.
    int lastBounce;                       ///< The count at which it leaves.
    bool bouncy = true;
    FloatRange speed{};
    bool eitherSide = true;
    FloatRange depthDrift{};  ///< None, and no draw, when both ends are 0.
    bool keepsDrift = false;  ///< Else its first landing ends the drift.
    FloatRange toss{};        ///< The vertical speed with which it starts.
    float spin = 600;
    bool randomSpin = false;  ///< Else it spins against its travel.
    float scale = 1, shrink = 0;
    int frames = 0;                         ///< How many `ShowFrame` messages it answers.
    const Weights* weights = nullptr;       ///< What the `PickGravity` messages draw from.
    std::span<const FloatRange> gravity{};  ///< One of these is drawn at each spawn,
    bool weighedLast = false;               ///< after the launch rather than before it.
    bool calmsDown = false;                 ///< Forgets its pending hops when it leaves.
    bool knockable = false;
    bool fighterPart = false;         ///< Also takes its look and weight from the scatter messages.
    bool findsStage = false;          ///< Looks for the stage as it wakes, and again at a spawn until it has found it.
    bool findsBodyAsItWakes = false;  ///< Else a missing body first fails at a spawn.
    bool drawsRestWait = false;       ///< Its rest wait is a whole-second draw, though the draw can only give four.
    bool leavesToEffects = false;     ///< Goes back to the effects pool by name, whichever pool served it.
    const DebrisRest* rest = nullptr;
};

/// A pooled fragment that spins through the air, bounces a few times and leaves, or lies a while and fades.
class DebrisPiece final : public Script {
public:
    explicit DebrisPiece(const DebrisKind& kind) : kind(kind), speed(kind.speed) {}
    static void Describe(ScriptType<DebrisPiece>& type, const DebrisKind& kind);

private:
    void Wake();
    void FindStage();
    void ResetForSpawn();
    void Launch();
    void Update();
    void FlightStep();
    /// Says whether the piece has come to rest.
    bool Land();
    bool TryRest();
    bool HasFinished() const;
    Routine Settle();
    Routine RestTimer();
    void ShowFrame(int number);
    void ResetFlight();
    void KnockFrom(Vector3 point);
    void Leave();

    const DebrisKind& kind;
    FloatRange speed;
    Ref<Sprite> body;               ///< The child that spins.
    std::vector<SpriteName> looks;  ///< One is drawn at each spawn.
    std::vector<SpriteName> frames, restFrames;
    Hop hop;
    int askedFrame = 0;
    bool resting = false, fading = false, spinNegative = false, stageFound = false;
};

}  // namespace cinder
