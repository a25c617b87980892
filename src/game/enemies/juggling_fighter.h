#pragma once

#include "game/enemies/marked_fighter.h"

namespace cinder {

/// What sets one juggler apart, besides its own attacks.
struct JugglerKind {
    FighterTraits traits;
    VictimVoices voices;
    Message followHero, followMark;  ///< The names of its two runs at the hero.
    ClipName followClip;
    /// At the end of its run to where the hero stood, its run clip is left to fade into its stance rather than cut.
    bool followClipFadesAtMark = false;
    SoundId followVoice, leapVoice, landSound, swingSound, strikeVoice;
    ClipName landingStrike;
    SoundId landingThud{};  ///< Of the landing strike, if not `landSound`.
    SoundId landRattle{};   ///< With `landSound`, as a jump lands.
    /// Its pose, now and then: a clip, then a voice and four slashes, under the routine name `pose`.
    Message pose;
    ClipName poseClip;
    SoundId poseVoice;
    PrefabName poseSlash;
    /// When set, the slashes run on their own under this name, which the kind binds; else within the pose.
    Message poseSlashRoutine{};
    /// When another has hit the hero.
    ClipName tauntClip;
    SoundId tauntVoice;
    /// Its combo lasts one step past the blow.
    bool comboLingers = false;
    /// A leap that loses its roll is rolled for again at once, rather than a whole wait later.
    bool leapRollsAgain = false;
    /// Half the hops that take off at its next decision step cry out with its leap voice.
    bool hopCries = false;
    /// Of the first hold of a finisher, in which it recoils and lies out.
    float finisherHoldSpeed = 1;
    /// It leaves three pickups rather than one.
    bool threePickups = false;
    /// It leaves its blade (`itemType`) on a roll above this, while the stage still allows rare items.
    float rareItemFrom = 0.95f;
    /// Its walk up beside the hero, for a combo or at the end of a run.
    Approach close = kCloseApproach;
    /// The same with its other voice, which a prefab may choose with `altVoice`.
    const JugglerKind* otherVoice = nullptr;
    /// Shows its mark at once, for trying out finishers.
    Key markKey{};
};

/// A fighter that the hero can juggle and finish. It trades two-step combos, runs up beside the hero or along the floor
/// to where he stood, and leaps on him from nearby to strike as it lands. A member is its `JugglerKind` and may close
/// in for attacks of its own.
class JugglingFighter : public MarkedFighter {
public:
    static void Describe(ScriptType<JugglingFighter>& type);

protected:
    /// A member binds `EnemyAttackRoutine` and `AfterUpdate`, so that it may add an attack or a step of its own; it
    /// may have two attacks of its own.
    enum class Attack { Combo, Landing, Own, LastCombo, OwnSecond };

    /// `kind` must be a constant with static storage.
    explicit JugglingFighter(const JugglerKind& kind) : MarkedFighter(kind.traits, kind.voices), kind(&kind) {}

    void Start();
    void Activate();
    void Update();
    void DecideAction();
    bool IsPursuing() const override { return follow != Follow::None; }
    void CloseIn() override;
    /// Every hit, guarded or not, first ends its run and a leap's strike; a burn's tick only the strike.
    bool Blocks(Hit hit, int amount) override;
    void DropPlans() override;
    /// Held on its feet, a blow it tried to guard only staggers it.
    bool StaysOnFeet(Hit hit) override { return guardTriedWhileHeld || MarkedFighter::StaysOnFeet(hit); }
    void TouchGround() override;
    /// A run at the hero breaks off; one to where he stood runs its course.
    void EnterHold() override;
    /// A hop ends either run at the hero.
    void BeginHop(bool lifted) override;
    /// A shock takes away the drift that its next leap would keep.
    void EnterStun() override;
    void LeapAtHero();
    void OpenStrike();
    void Vanish() override;
    /// Three times in ten it breaks as it falls.
    void Defeat() override;
    void EndFollow();
    /// Walks to the hero and begins a combo there, or the member's own attack.
    void CloseInFor(const Approach& approach, bool own);
    /// Ends its run, and begins a combo unless it is busy or about to land on the hero.
    void StartRandomAttack();
    /// Ends its run, and begins its third combo unless it is busy.
    void StartThirdCombo();

    /// A combo or the landing strike.
    Routine AttackRoutine(int which);
    Routine PoseRoutine();
    Routine FollowHeroRoutine() { return FollowRoutine(Follow::Hero); }
    Routine FollowMarkRoutine() { return FollowRoutine(Follow::Mark); }
    /// Its jeer when another has hit the hero.
    void HitTaunt();
    /// A mood or two over its head, and now and then a pose or a jeer after them.
    Routine MoodsRoutine();

    const JugglerKind* kind;  ///< With the voice that the prefab chose.
    int itemType = 0;         ///< The blade that it rarely leaves.
    bool leapAttackPending = false;

private:
    /// It steps up beside the hero, or along the floor to where the hero stood.
    enum class Follow { None, Hero, Mark };

    Routine SpawnGuardRoutine();
    Routine FollowRoutine(Follow run);
    void FollowStep();
    /// Every 10 to 15 seconds of its own time it poses, and tells the others.
    void PoseTimer();

    bool altVoice = false;
    float idleTimer = 0, idleInterval = 4, leapTimer = 0, leapInterval = 8;
    float dustTimer = 0, poseTimer = 0;
    Vector3 markPosition;
    Follow follow = Follow::None;
};

}  // namespace cinder
