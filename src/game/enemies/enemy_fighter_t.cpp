#include "game/enemies/juggling_fighter.h"
#include "game/names/effects.h"
#include "game/names/enemies.h"
#include "game/names/scene_objects.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {
    clip::EnemyClipGuard,      clip::FighterTClipStomp,      clip::FighterTClipPose,  clip::FighterTClipTaunt,
    clip::FighterTClipSwagger, clip::FighterTClipSwaggerEnd, clip::FinisherClipHoldA, clip::FinisherClipHoldB,
    clip::FinisherClipHit,     clip::FinisherClipStrike,     clip::FinisherClipPoseA, clip::FinisherClipPoseB,
    clip::FinisherClipThrow,
};
constexpr float kSwaggerSwing = 0.48f;

/// His voice, and the younger one that some warders have.
struct WarderVoice {
    SoundId hurt, defeat, bark, jump, jeer;
};
constexpr WarderVoice kGruff{sound::FighterTSoundHurt, sound::FighterTSoundDefeat, sound::FighterTSoundVoice,
                             sound::FighterTSoundJump, sound::FighterTSoundJeer};
constexpr WarderVoice kYoung{sound::FighterTSoundHurtAlt, sound::FighterTSoundDefeatAlt, sound::FighterTSoundVoiceAlt,
                             sound::FighterTSoundJumpAlt, sound::FighterTSoundJeerAlt};

/// Where his roll in starts from: well to one side of the target, at its very depth.
constexpr Approach kRollFrom{.offset = 0.48f, .reachX = 0.49f, .reachZ = 0.01f, .standOff = true, .arrivesLevel = true};
/// Level with the hero, he has reached him, where the bosun waits until it stands to one side.
constexpr Approach kLevelApproach = [] {
    Approach approach = kCloseApproach;
    approach.arrivesLevel = true;
    return approach;
}();

constexpr JugglerKind Warder(const WarderVoice& voice, const JugglerKind* other = nullptr) {
    return {
        .traits =
            {
                .member = {.dropsForHeroes = true,
                           .yieldsToken = false,
                           .attackPicksAtStart = 2,
                           .findsDebrisAtStart = true,
                           .keepsLastStep = true},
                .launches = kThrownLowLaunches,
                .hold = {.loud = true, .refusedInAir = true},
                .outOfReachAfter = 1.5f,
                .wallSpentOnFoot = true,
                .gateThrowHops = true,
                .heldBarsDodge = true,
                .soundsOnBodyHits = true,
                .breakShowsBones = true,
                .fallsFastInClips = true,
                .busyClips = kBusyClips,
            },
        // A finisher's kill cries with its hurt voice, as its throws do; the defeat voice is for a fall.
        .voices = {voice.hurt, voice.defeat, sound::FighterTSoundFinalBlow, sound::EnemySoundClank,
                   sound::FighterTSoundFinalBlowB, voice.hurt, sound::EnemySoundHitB},
        .followHero = msg::FighterTRushRoutine,
        .followMark = msg::FighterTRushToPointRoutine,
        .followClip = clip::FighterTClipRush,
        .followVoice = voice.bark,
        .leapVoice = voice.jump,
        .landSound = sound::FighterTSoundLand,
        .swingSound = sound::FighterTSoundSwing,
        .strikeVoice = voice.bark,
        .landingStrike = clip::FighterTClipStomp,
        // His stomp strikes with the blow he deals, after the clank of his own landing.
        .landingThud = sound::EnemySoundHitB,
        .landRattle = sound::FighterTSoundLandKeys,
        .pose = msg::FighterTPoseRoutine,
        .poseClip = clip::FighterTClipPose,
        .poseVoice = voice.bark,
        .poseSlash = prefab::FighterTPrefabSlash,
        .tauntClip = clip::FighterTClipTaunt,
        .tauntVoice = voice.jeer,
        .leapRollsAgain = true,
        .hopCries = true,
        .finisherHoldSpeed = 1.21f,
        .threePickups = true,
        .rareItemFrom = 0.97f,
        .close = kLevelApproach,
        .otherVoice = other,
    };
}
constexpr JugglerKind kYoungWarder = Warder(kYoung);
constexpr JugglerKind kKind = Warder(kGruff, &kYoungWarder);

/// The warder: a hulking clockwork gaoler who swings his ring of keys in three two-step combos, charges up beside the
/// hero, leaps on him and rolls clear of his blows. A hit may open him to a finisher.
class EnemyFighterT final : public JugglingFighter {
public:
    // Only half its chances to strike from nearby are taken; it stands until a follow sets its pace.
    EnemyFighterT() : JugglingFighter(kKind) {
        moveSpeed = 0;
        roaming.lockAbove = 0.5f;
    }

    static void Describe(ScriptType<EnemyFighterT>& type) {
        type.Include<JugglingFighter>();
        type.On(msg::AfterUpdate, &EnemyFighterT::DecideAction);
        type.On(msg::EnemyAttackRoutine, &EnemyFighterT::AttackRoutine);
        type.On(msg::FighterTRushRoutine, &EnemyFighterT::FollowHeroRoutine);
        type.On(msg::FighterTRushToPointRoutine, &EnemyFighterT::FollowMarkRoutine);
        type.On(msg::FighterTPoseRoutine, &EnemyFighterT::PoseRoutine);
        // Asked for by name only: a swagger with his keys, a show of moods, and a fall to his end.
        type.On(msg::FighterTSwaggerRoutine, &EnemyFighterT::SwaggerRoutine);
        type.On(msg::FighterTMoodsRoutine, &EnemyFighterT::MoodsRoutine);
        type.On(msg::FighterTFallBackRoutine, [](EnemyFighterT& self) { self.BeginLaunch(kFallBack, 0); });
        // Asked for by name only: other ways in to strike, his third combo alone and his roll.
        type.On(msg::FighterTStrikeGroundedStep, &EnemyFighterT::StrikeGroundedStep);
        type.On(msg::FighterTSideRollStep, &EnemyFighterT::SideRollStep);
        type.On(msg::FighterTThirdComboRoutine, &EnemyFighterT::StartThirdCombo);
        type.On(msg::FighterTSideRoll, &EnemyFighterT::StartSideRoll);
        type.On(msg::FighterTDodgeRollRoutine, [](EnemyFighterT& self) { return self.DodgeRoutine(); });
        // Told its target is lost, he takes the hero again at his next step, as when told to retarget.
        type.On(msg::SetTargetLost, [](EnemyFighterT& self) { self.Send(msg::RequestRetarget); });
    }

private:
    // All that it spawns, before its start draws how it roams.
    void RequireOwnPrefabs() const override {
        RequireFamilyPrefabs();
        for (const PrefabName each :
             {prefab::DefeatBurstPrefab, prefab::HitEffectPrefabC, prefab::FighterTPrefabSlash, prefab::RunDustPrefab})
            RequirePrefab(pool::StagePool, each);
    }

    // Each ready wait that runs out draws which of two walks in to take, though both go in alike.
    void WaitsRanOut(Roaming::RanOut ranOut) override {
        for (const bool ran : {ranOut.rest, ranOut.action})
            if (ran) attackPick = Random::Range(0, 2);
    }

    /// As his close-in, but he strikes any target that is on the ground, and stands before one that is not.
    void StrikeGroundedStep() {
        roaming.mode = Roaming::Mode::Approach;
        if (ToTarget().Length() > 0 && targetStatus->grounded) AimBeside(target->Position(), kLevelApproach.offset);
        if (TargetWithin(kLevelApproach.reachX, kLevelApproach.reachZ)) {
            if (targetStatus->grounded)
                StartRandomAttack();
            else
                moveVector.x = moveVector.z = 0;
        }
        Walk();
    }

    /// He makes for a place well beside the target, in the air or not, and rolls at it from there.
    void SideRollStep() {
        if (AimApproach(kRollFrom)) StartSideRoll();
        Walk();
    }

    void StartSideRoll() {
        if (!clipBusy) StartRoutine(msg::FighterTDodgeRollRoutine);
    }

    /// He shakes his keys and swings them through the air, and gives up the attack he was due.
    Routine SwaggerRoutine() {
        bones->Play(clip::FighterTClipSwagger, PlayMode::StopAll);
        co_yield Seconds{kSwaggerSwing};
        OpenStrike();
        bones->Play(clip::FighterTClipSwaggerEnd, PlayMode::StopAll);
        roaming.charging = false;
    }

    // An air blow finds him as a plain one does: on his feet and free, he only staggers.
    bool StaysOnFeet(Hit hit) override { return hit == Hit::Air || JugglingFighter::StaysOnFeet(hit); }
};

}  // namespace

void RegisterEnemyFighterT(ScriptRegistry& registry) { registry.Add<EnemyFighterT>(); }

}  // namespace cinder
