#pragma once

#include "game/enemies/fighter_body.h"
#include "game/enemies/pooled_enemy.h"

namespace cinder {

/// The launch for each kind of hit, survived and fatal. The defaults are what most fighters do.
struct Launches {
    using enum Launch::Direction;

    Launch blow{};
    Launch blowDefeat{.defeat = true, .marksDefeat = true, .drifts = true, .fromAir = {2, 2, 2}};
    Launch thrown{.speed = {0.5f, 0.6f}, .high = true, .direction = Forwards, .showsAmount = true};
    Launch thrownDefeat{.defeat = true,
                        .speed = {0.5f, 0.6f},
                        .fromAir = {2, 2, 2},
                        .high = true,
                        .direction = Backwards,
                        .showsAmount = true};
    Launch bumped{.speed = {0.2f, 0.3f}, .fromGround = {2, 3, 2}, .high = true, .direction = Backwards};
    Launch bumpedDefeat{
        .defeat = true, .speed = {0.2f, 0.3f}, .fromGround = {2, 3, 2}, .high = true, .direction = Backwards};
    Launch stunned{.speed = {0.2f, 0.3f}, .dust = false};
    Launch stunnedDefeat{.defeat = true, .drifts = true, .fromAir = {2, 2, 2}, .dust = false};
    /// The last flight of a finisher's victim.
    Launch finished{.defeat = true,
                    .drifts = true,
                    .fromAir = {3, 3, 3},
                    .takeOff = &kFinishTakeOff,
                    .dust = false,
                    .keepsClock = true};
};

/// The launches of the fighters that juggle alike: thrown, they fly low and backwards; bumped by a body, high and
/// forwards, showing the blow.
inline constexpr Launches kJugglerLaunches{
    .thrown = {.speed = {0.2f, 0.3f}, .fromGround = {3, 3, 4}, .high = true, .direction = Launch::Direction::Backwards},
    .thrownDefeat = {.defeat = true,
                     .speed = {0.2f, 0.3f},
                     .fromGround = {3, 3, 4},
                     .high = true,
                     .direction = Launch::Direction::Backwards},
    .bumped = {.speed = {0.5f, 0.6f}, .high = true, .direction = Launch::Direction::Forwards, .showsAmount = true},
    .bumpedDefeat = {.defeat = true,
                     .speed = {0.5f, 0.6f},
                     .fromAir = {2, 2, 2},
                     .high = true,
                     .direction = Launch::Direction::Backwards,
                     .showsAmount = true},
};

/// The jugglers' launches, but thrown they bounce two or three times, and a body knocks them backwards.
inline constexpr Launches kThrownLowLaunches = [] {
    Launches launches = kJugglerLaunches;
    launches.thrown.fromGround = launches.thrownDefeat.fromGround = {2, 3, 2};
    launches.bumped.direction = Launch::Direction::Backwards;
    return launches;
}();

/// A fall that no blow gives, started by name: backwards, as a body knocks it, and on to its end.
inline constexpr Launch kFallBack{
    .defeat = true, .drifts = true, .fromAir = {2, 2, 2}, .direction = Launch::Direction::Backwards};

/// A jab that knocks a fighter back from its feet, low and without a burst, for the kinds that do not flinch.
inline constexpr Launch kJabKnockBack{.speed = {0.2f, 0.3f}, .dust = false, .staggers = true};

/// How a fighter takes to being held in place.
struct HoldStyle {
    /// A loud hold sounds as it starts and ends, and ends even if another clip has taken over.
    bool loud = false;
    bool refusedWhileDown = true;
    bool refusedInAir = false;
    bool stopsAttacks = true;    ///< Even if the hit does not hold it.
    bool breaksQuietly = false;  ///< A hold hit that breaks the hold lets its effect go without the release sound.
    bool throwsInGrace = true;   ///< A second hold hit in the hold's first moment seizes it; otherwise it does nothing.
    bool endsWithItsClips = false;  ///< Its effect goes, silently, in the first step that no held clip plays.
};

/// A clip, and the one that stands in for it in the second stance.
struct StanceClip {
    ClipName plain, second;
};

/// Where a fighter's moods show, ahead of it as it faces and above its feet.
struct MoodPlace {
    float angerAhead = 0.07f;
    float alarmAhead = -0.02f;  ///< Behind it when negative.
    float height = 0.15f;
    bool alarmTurnedBack = false;  ///< Its alarm is drawn facing the other way.
};

/// What sets one kind of fighter apart, besides its attacks.
struct FighterTraits {
    MemberTraits member;
    Launches launches;
    BounceSpeeds speeds;
    HoldStyle hold;
    float windUpSpeed = 1.2f;
    float getUpSpeed = 1.2f;                     ///< Of the clip it rises in after a flight.
    float steadySpeed = 0;                       ///< When set, every step goes at this speed, whichever gait it shows.
    float restInterval = 1, actionInterval = 1;  ///< Set at the first `Start`, over whatever the stage's row gave.
    float outOfReachAfter = 0.8f;                ///< Seconds of a launch during which it can be juggled.
    float settleAfterRise = 0;                   ///< Seconds after it is up again before it moves.
    float groundTolerance = 0;
    /// A wall met on its feet uses up the bounce off it, and stops clearing its side changes, until its next number.
    bool wallSpentOnFoot = false;
    float overlayAfterStun = 2.5f;
    MoodPlace moods;
    int hurtClips = 4;
    bool jumps = true;  ///< It has jump and landing clips.
    /// A gate's throw is its hop, low, with the gate's drift and a step back in depth; otherwise a jump.
    bool gateThrowHops = false;
    bool hopsInPlace = false;  ///< Its hop by name rises straight up, rather than with a step back in depth.
    bool turnsOver = true;     ///< At every bounce.
    bool burns = true;         ///< Burning costs it hit points.
    bool stunnable = true;
    bool criesWhenStunned = false;
    bool pursuitHoldsDodgeTimer = false;  ///< Rather than only barring the dodge while it pursues.
    bool heldBarsDodge = false;           ///< Held, it does not dodge, even in the step its hold began.
    bool dodgeStopsAttacks = true;        ///< Otherwise an attack that it has begun goes on through its dodge.
    SoundId stunHitSound{};               ///< Played as a stunning hit lands.
    bool airBlowThrows = false;           ///< A blow from the air seizes it and throws it.
    bool soundsOnBlows = true;
    bool soundsOnBodyHits = false;   ///< A body thrown into it.
    bool quietBodyHits = false;      ///< A body hit or a throw shows no number; only its flight may.
    bool breakShowsBones = false;    ///< Its defeat bones are cracks that a break shows, not parts that it loses.
    bool breaksBothBones = true;     ///< A break changes its second defeat bone too, not only the first.
    bool flinchHolds = true;         ///< It neither moves nor turns while it flinches.
    bool flinchSnapsUp = true;       ///< Its stand after a flinch is over at once; else it plays at its own pace.
    bool gaitWaitsOutClips = false;  ///< While a busy clip plays it neither draws nor changes its gait.
    /// Its walk turns with each step, as its run does; otherwise only a sprint at its target turns the walk.
    bool walkTurnsWithStep = true;
    ClipName advanceTurnsWithStep;        ///< An advance clip its gait also turns with each step, at pace 1.
    bool fallsFastInClips = false;        ///< Aloft it follows its vertical speed itself, twice in its own clips.
    bool mayDashAsItRises = true;         ///< Getting up, it rolls against `counterRiseChance` to dash off.
    bool risesThroughAPose = true;        ///< Down for its last landing, it passes through the pose it rises from.
    std::span<const ClipName> busyClips;  ///< Its own, besides those that every fighter has.
    std::span<const StanceClip> stanceClips;
};

}  // namespace cinder
