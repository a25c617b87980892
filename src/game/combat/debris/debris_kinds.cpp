#include "game/combat/debris/debris_piece.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

using enum DebrisKind::Start;

// clang-format off
//                          bounces left: 0   1             2             3             4             5
constexpr HopTable kHeavyLaunch       {{{}, {},           {1.5f, 1.6f}, {1.5f, 1.6f}, {1.2f, 1.3f}, {0.5f, 1.9f}}};
constexpr HopTable kHeavyBounce       {{{}, {1.0f, 1.1f}, {1.1f, 1.2f}, {1.3f, 1.4f}, {0.7f, 0.9f}, {1.1f, 1.2f}}};
constexpr HopTable kLightLaunch       {{{}, {1.0f, 1.1f}, {1.5f, 1.6f}, {1.5f, 1.6f}, {1.6f, 1.7f}, {0.5f, 1.9f}}};
constexpr HopTable kLowerLaunch       {{{}, {},           {1.5f, 1.6f}, {1.5f, 1.6f}, {1.6f, 1.7f}, {0.5f, 1.8f}}};
constexpr HopTable kSingleArc         {{{}, {},           {0.9f, 1.2f}, {},           {},           {}}};
constexpr HopTable kHighLaunch        {{{}, {},           {1.5f, 1.6f}, {1.5f, 1.9f}, {1.5f, 2.0f}, {1.5f, 2.0f}}};
constexpr HopTable kLively            {{{}, {1.2f, 2.0f}, {1.2f, 2.0f}, {1.2f, 2.0f}, {1.2f, 2.0f}, {1.2f, 2.0f}}};
constexpr HopTable kGentleLaunch      {{{}, {},           {1.5f, 1.6f}, {1.5f, 1.6f}, {1.2f, 1.3f}, {0.5f, 0.6f}}};
constexpr HopTable kDyingDown         {{{}, {0.4f, 0.5f}, {0.6f, 0.7f}, {0.7f, 0.8f}, {0.9f, 1.0f}, {1.1f, 1.2f}}};
// clang-format on

constexpr DebrisKind::Weights kWeightsA{{{4.6f, 4.7f}, {4.8f, 5}, {5.4f, 5.5f}}};
constexpr DebrisKind::Weights kWeightsB{{{4.6f, 4.7f}, {4.8f, 5}, {4.4f, 4.5f}}};
constexpr DebrisKind::Weights kWeights{{{5, 5.1f}, {5.1f, 5.2f}, {6, 6.2f}}};
constexpr FloatRange kFloatyGravity[] = {{3.5f, 4}, {2, 2.5f}};

/// Frames 1 to 10 lie down as one of the first three rest frames, the others as one of the last three.
int RestByLandingFrame(int landingFrame, int /*askedFrame*/) {
    if (landingFrame == 13) return 4;
    const float roll = Random::Value();
    return (landingFrame > 10 ? 3 : 0) + (roll < 0.33f ? 1 : roll < 0.66f ? 2 : 3);
}

/// One of the three common rest frames, or else 0: the rarest.
int CommonRest(float roll) { return roll < 0.35f ? 1 : roll < 0.7f ? 2 : roll < 0.8f ? 3 : 0; }

/// The rarest rest frame is the fourth, whatever the piece showed.
int RestByChance(int /*landingFrame*/, int /*askedFrame*/) {
    const int common = CommonRest(Random::Value());
    return common ? common : 4;
}

/// The rarest rest frame belongs to the set of five frames that the piece was last asked to show; one never asked
/// keeps the picture it has.
int RestByKind(int /*landingFrame*/, int askedFrame) {
    const int common = CommonRest(Random::Value());
    return common || askedFrame < 1 ? common : 4 + (askedFrame - 1) / 5;
}

constexpr int kStopFramesA[] = {1, 5, 6, 11, 12, 13, 14}, kOddFrames[] = {1, 3, 5};
constexpr DebrisRest kRestA{RestByLandingFrame, kStopFramesA, {0.95f, 1.05f}};
constexpr DebrisRest kRestI{RestByChance, kOddFrames, {0.95f, 1.15f}};
// What lies down is the look: the third and fifth frames of every kind show the first kind's.
constexpr DebrisRest kRestN{RestByKind, kOddFrames, {0.95f, 1.15f}, true};

/// The same piece, looking for the stage as it wakes.
constexpr DebrisKind WithStage(DebrisKind kind) {
    kind.findsStage = true;
    return kind;
}

/// The same piece, going back to the effects pool by name.
constexpr DebrisKind ToEffects(DebrisKind kind) {
    kind.leavesToEffects = true;
    return kind;
}

/// A piece whose speed comes from its prefab and whose look and weight come by message.
constexpr DebrisKind Heavy(int frames, const DebrisKind::Weights* weights, const DebrisRest* rest = nullptr,
                           bool fighterPart = false, const HopTable& launch = kHeavyLaunch) {
    return {.launchSpeeds = launch,
            .bounceSpeeds = kHeavyBounce,
            .start = AlwaysHop,
            .lastBounce = 3,
            .depthDrift = {-0.1f, 0.1f},
            .frames = frames,
            .weights = weights,
            .fighterPart = fighterPart,
            .rest = rest};
}

/// A piece that flies one way, spins either way and draws its own weight.
constexpr DebrisKind Chip(const HopTable& launch, const HopTable& bounce, int lastBounce, int frames) {
    return {.launchSpeeds = launch,
            .bounceSpeeds = bounce,
            .start = AlwaysHop,
            .lastBounce = lastBounce,
            .eitherSide = false,
            .depthDrift = {-0.05f, 0.05f},
            .randomSpin = true,
            .frames = frames,
            .weights = &kWeights,
            .gravity = kWeights,
            .weighedLast = true};
}

/// Both layouts of the plain pieces take their body's sprite as they wake, so one without its body stops there.
constexpr DebrisKind WithBody(DebrisKind kind) {
    kind.findsBodyAsItWakes = true;
    return kind;
}

/// A piece that needs nothing but its prefab.
constexpr DebrisKind Light(const HopTable& launch, std::array<int, 3> bounces = {5, 5, 5}) {
    return {.launchSpeeds = launch,
            .bounceSpeeds = kLightBounce,
            .bounces = bounces,
            .lastBounce = 2,
            .speed = {0.1f, 0.2f},
            .toss = {0.5f, 1.9f},
            .calmsDown = true};
}

// C, D, E and H always launch with five and leave at two, so C's fifth bounce row, the first launch rows of D, E
// and H and H's leaving at 0 are never reached, and those pieces share the nearest table.
constexpr DebrisKind kA = WithBody(ToEffects(Heavy(14, &kWeightsA, &kRestA)));
constexpr DebrisKind kB = WithBody(ToEffects(Light(kLightLaunch, {5, 4, 3})));
constexpr DebrisKind kC = WithBody(ToEffects(Light(kLowerLaunch)));
constexpr DebrisKind kD = WithBody(ToEffects(Light(kLightLaunch)));
constexpr DebrisKind kE = WithBody(
    ToEffects({.launchSpeeds = kLightLaunch, .bounceSpeeds = kLightBounce, .lastBounce = 2, .speed = {0.1f, 0.2f}}));
constexpr DebrisKind kF = WithBody(ToEffects(Heavy(3, &kWeights)));
constexpr DebrisKind kG = WithBody(ToEffects(Heavy(5, &kWeights)));
constexpr DebrisKind kH = WithBody(ToEffects(Chip(kDyingDown, kDyingDown, 2, 6)));
// Back to the pool that served it, not always the effects pool: partner G throws these from the stage pool, which
// the effects pool would refuse, leaving the pieces in view for good (a plainly wrong result).
constexpr DebrisKind kI = WithBody(Heavy(5, &kWeights, &kRestI, true));
constexpr DebrisKind kJ{.launchSpeeds = kLightLaunch,
                        .bounceSpeeds = kLightBounce,
                        .start = AlwaysHop,
                        .lastBounce = 3,
                        .depthDrift = {-0.1f, 0.1f},
                        .frames = 6,
                        .drawsRestWait = true};
constexpr DebrisKind kK{.launchSpeeds = kSingleArc,
                        .bounceSpeeds = kLightBounce,
                        .bounces = {2, 2, 2},
                        .lastBounce = 2,
                        .bouncy = false,
                        .speed = {0, 0.2f},
                        .spin = 180,
                        .gravity = kFloatyGravity};
constexpr DebrisKind kL{.launchSpeeds = kLightLaunch,
                        .bounceSpeeds = kLightBounce,
                        .lastBounce = 2,
                        .speed = {0.1f, 0.2f},
                        .depthDrift = {-0.2f, 0.2f},
                        .keepsDrift = true,
                        .shrink = 0.5f,
                        .knockable = true};
constexpr DebrisKind kM{.launchSpeeds = kLively,
                        .bounceSpeeds = kLively,
                        .bounces = {4, 3, 3},
                        .lastBounce = 2,
                        .speed = {-0.4f, 0.4f},
                        .eitherSide = false,
                        .depthDrift = {0, 0.1f},
                        .keepsDrift = true,
                        .spin = 1000,
                        .shrink = 0.7f};
constexpr DebrisKind kN = [] {
    DebrisKind kind = Heavy(15, &kWeights, &kRestN);
    kind.findsBodyAsItWakes = true;
    return kind;
}();
constexpr DebrisKind kTossed{.launchSpeeds = kHighLaunch,
                             .bounceSpeeds = kLightBounce,
                             .start = TossedInAir,
                             .lastBounce = 1,
                             .speed = {0, 0.2f},
                             .scale = 0.8f};
// Back to the pool that served it, not always the effects pool: a chip from the stage pool sent to the effects pool
// would fail its despawn and lie on the ground for good (a plainly wrong result).
constexpr DebrisKind kChip = Chip(kHeavyLaunch, kHeavyBounce, 0, 7);
// What a breaking engine throws: eight looks, three weights, no rest.
constexpr DebrisKind kBouncing = ToEffects(WithStage(Heavy(8, &kWeightsA)));
// What a summon's burst throws: the same, but it starts with a low hop, its heaviest weight is the lightest and it
// draws its rest wait, needs its body as it wakes, and goes back to the effects pool that its summons take it from.
// Its bounce speed for five differs from the heavy table's, but a counted landing leaves at most four, so the shared
// table serves.
constexpr DebrisKind kBouncingB = [] {
    DebrisKind kind = ToEffects(WithStage(Heavy(8, &kWeightsB, nullptr, false, kGentleLaunch)));
    kind.drawsRestWait = true;
    kind.findsBodyAsItWakes = true;
    return kind;
}();

}  // namespace

void RegisterDebris(ScriptRegistry& registry) {
    registry.Add<DebrisPiece, kA>("DebrisPieceA");
    registry.Add<DebrisPiece, kB>("DebrisPieceB");
    registry.Add<DebrisPiece, kC>("DebrisPieceC");
    registry.Add<DebrisPiece, kD>("DebrisPieceD");
    registry.Add<DebrisPiece, kE>("DebrisPieceE");
    registry.Add<DebrisPiece, kF>("DebrisPieceF");
    registry.Add<DebrisPiece, kG>("DebrisPieceG");
    registry.Add<DebrisPiece, kH>("DebrisPieceH");
    registry.Add<DebrisPiece, kI>("DebrisPieceI");
    registry.Add<DebrisPiece, kJ>("DebrisPieceJ");
    registry.Add<DebrisPiece, kK>("DebrisPieceK");
    registry.Add<DebrisPiece, kL>("DebrisPieceL");
    registry.Add<DebrisPiece, kM>("DebrisPieceM");
    registry.Add<DebrisPiece, kN>("DebrisPieceN");
    registry.Add<DebrisPiece, kTossed>("RandomSpriteEffect");
    registry.Add<DebrisPiece, kChip>("RandomSpriteColorEffect");
    registry.Add<DebrisPiece, kBouncing>("BouncingDebris");
    registry.Add<DebrisPiece, kBouncingB>("BouncingDebrisB");
}

}  // namespace cinder
