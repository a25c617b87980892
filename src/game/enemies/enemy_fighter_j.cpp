#include "game/enemies/hit_effects.h"
#include "game/enemies/juggling_fighter.h"
#include "game/names/enemies.h"
#include "game/names/hero_cues.h"
#include "game/names/keys.h"
#include "game/stage/stage_state.h"
#include "platform/audio/audio_controller.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/prelude.h"
#include "platform/pools/spawn_pool.h"

namespace cinder {
namespace {

constexpr ClipName kBusyClips[] = {
    clip::EnemyClipGuard,          clip::FighterJClipWindUpD,
    clip::FighterJClipAttackD,     clip::FighterJClipLandingStrike,
    clip::FighterJClipBurstWindUp, clip::FighterJClipBurstStrike,
    clip::FighterJClipRoar,        clip::FighterJClipTaunt,
    clip::FinisherClipHoldA,       clip::FinisherClipHoldB,
    clip::FinisherClipHit,         clip::FinisherClipStrike,
    clip::FinisherClipPoseA,       clip::FinisherClipPoseB,
    clip::FinisherClipThrow,
};

/// Its drowned voice, and the lighter one that some bosuns have.
struct BosunVoice {
    SoundId hurt, defeat, grunt, leap, taunt;
};
constexpr BosunVoice kDrowned{sound::FighterJSoundHurt, sound::FighterJSoundDefeat, sound::FighterJSoundVoice,
                              sound::FighterJSoundLeap, sound::FighterJSoundTaunt};
constexpr BosunVoice kLight{sound::FighterJSoundHurtAlt, sound::FighterJSoundDefeatAlt, sound::FighterJSoundVoiceAlt,
                            sound::FighterJSoundLeapAlt, sound::FighterJSoundTauntAlt};

constexpr JugglerKind Bosun(const BosunVoice& voice, const JugglerKind* other = nullptr) {
    return {
        .traits =
            {
                // It keeps its side: the stage never walks it round the hero to even out the crowd.
                .member = {.changesSides = false,
                           .dropsForHeroes = true,
                           .yieldsToken = false,
                           .attackPicksAtStart = 4,
                           .findsPrefabsAtStart = true,
                           .findsDebrisAtStart = true,
                           .keepsLastStep = true},
                .launches = kJugglerLaunches,
                .hold = {.loud = true, .refusedInAir = true, .breaksQuietly = true, .endsWithItsClips = true},
                .outOfReachAfter = 1.5f,
                .overlayAfterStun = 4,
                .gateThrowHops = true,
                .hopsInPlace = true,
                .soundsOnBodyHits = true,
                .breakShowsBones = true,
                .advanceTurnsWithStep = clip::FighterJClipAdvance,
                .fallsFastInClips = true,
                .busyClips = kBusyClips,
            },
        .voices = {voice.hurt, voice.defeat, sound::FighterJSoundFinalBlow, sound::FighterJSoundGuard,
                   sound::FighterJSoundFinalBlowB},
        .followHero = msg::FighterJFollowRoutine,
        .followMark = msg::FighterJFollowMarkRoutine,
        .followClip = clip::FighterJClipAdvance,
        .followClipFadesAtMark = true,
        .followVoice = voice.grunt,
        .leapVoice = voice.leap,
        .landSound = sound::FighterJSoundLand,
        .swingSound = sound::FighterJSoundSwing,
        .strikeVoice = voice.grunt,
        .landingStrike = clip::FighterJClipLandingStrike,
        .landingThud = sound::EnemySoundLand,
        .landRattle = sound::FighterJSoundLandSplash,
        .pose = msg::FighterJRoarRoutine,
        .poseClip = clip::FighterJClipRoar,
        .poseVoice = voice.grunt,
        .poseSlash = prefab::FighterJPrefabRoarSlash,
        .poseSlashRoutine = msg::FighterJSlashFanRoutine,
        .tauntClip = clip::FighterJClipTaunt,
        .tauntVoice = voice.taunt,
        .comboLingers = true,
        .leapRollsAgain = true,
        .otherVoice = other,
        .markKey = key::Digit1Key,
    };
}
constexpr JugglerKind kLightBosun = Bosun(kLight);
constexpr JugglerKind kKind = Bosun(kDrowned, &kLightBosun);

constexpr Approach kAtRange[] = {{0.5f, 0.51f, 0.03f}, {0.37f, 0.38f, 0.03f}, {0.37f, 0.38f, 0.03f}};
constexpr Approach kNoRange{0, 0.01f, 0.03f};
/// Its burst goes off from well beside the target, at its very depth, whatever the target is doing.
constexpr Approach kBurstFrom{.offset = 0.48f, .reachX = 0.49f, .reachZ = 0.01f, .standOff = true};
constexpr float kBurstWindUp = 0.48f;
/// The flare bursts a step ahead; its blast reaches back up and in, to the bosun's own lane at its feet.
constexpr float kFlareAhead = 0.3f, kFlareHeight = 0.18317661f, kFlareDepth = 0.09f, kFlareLife = 0.88f;

/// The bosun: an ink spirit in oilskins that trades oar combos, leaps on the hero from afar and guards. Its charged
/// blow throws a rivet, cracks the ground under the hero or fires a flare, by variant. A hit may open it to a finisher.
class EnemyFighterJ final : public JugglingFighter {
public:
    /// It stands from the start: only a follow sets the pace of its first steps.
    EnemyFighterJ() : JugglingFighter(kKind) {
        moveSpeed = 0;
        roaming.lockAbove = 0.4f;
        flungByFinisher = false;
        bar.clampsAtOnce = true;
    }

    static void Describe(ScriptType<EnemyFighterJ>& type) {
        type.Include<JugglingFighter>();
        type.Field("attackVariant", &EnemyFighterJ::attackVariant);
        type.On(msg::Start, &EnemyFighterJ::Start);
        type.On(msg::AfterUpdate, &EnemyFighterJ::DecideAction);
        type.On(msg::EnemyAttackRoutine, &EnemyFighterJ::AttackRoutine);
        type.On(msg::FighterJFollowRoutine, &EnemyFighterJ::FollowHeroRoutine);
        type.On(msg::FighterJFollowMarkRoutine, &EnemyFighterJ::FollowMarkRoutine);
        type.On(msg::FighterJRoarRoutine, &EnemyFighterJ::PoseRoutine);
        type.On(msg::FighterJSlashFanRoutine,
                [](EnemyFighterJ& self) { return self.SlashVolleyRoutine(prefab::FighterJPrefabRoarSlash); });
        // Scattered, it shows either mood, and may roar or jeer after.
        type.On(msg::ScatterMessage, &EnemyFighterJ::MoodsRoutine);
        // Asked for by name only: a fall to its end, other ways to strike, and a facing held until its next step.
        type.On(msg::FighterJFallBackRoutine, [](EnemyFighterJ& self) { self.BeginLaunch(kFallBack, 0); });
        type.On(msg::FighterJBurstStep, &EnemyFighterJ::BurstStep);
        type.On(msg::FighterJBurstAttack, &EnemyFighterJ::StartBurst);
        type.On(msg::FighterJThirdComboRoutine, &EnemyFighterJ::StartThirdCombo);
        type.On(msg::FighterJLockFacingLeft, [](EnemyFighterJ& self) { self.TurnToBlow(-1); });
        type.On(msg::FighterJLockFacingRight, [](EnemyFighterJ& self) { self.TurnToBlow(1); });
    }

private:
    /// With the family's, all that it spawns, so that a scene short of one stops as it starts.
    void Start() {
        JugglingFighter::Start();
        for (const PrefabName each : {prefab::HitEffectPrefabC, prefab::DefeatBurstPrefab, prefab::FighterJPrefabFlash,
                                      prefab::FighterJPrefabRoarSlash, prefab::RunDustPrefab})
            RequirePrefab(pool::StagePool, each);
    }

    // The walk to an attack is chosen as each chance comes, and kept until an attack begins.
    void WaitsRanOut(Roaming::RanOut ranOut) override {
        if (ranOut.rest) attackPick = Random::Range(0, 4);
        if (!ranOut.action) return;
        if (roaming.actionLocked) closeInAtRange = Random::Value() > 0.4f;
        attackPick = Random::Range(0, 4);
    }

    void CloseIn() override {
        const bool known = attackVariant >= 0 && attackVariant <= 2;
        // A coat of none of the three variants goes in only for a due attack, and a pick of 2 holds it still.
        if (!closingInToCharge && !known) return;
        if (closingInToCharge && attackPick == 2 && !known) return;
        const bool atRange =
            closingInToCharge ? attackPick < 2 || (attackPick == 2 && attackVariant != 2) : closeInAtRange;
        // Its range is never set without a variant: it walks right up to the target.
        CloseInFor(atRange ? (known ? kAtRange[attackVariant] : kNoRange) : kCloseApproach, atRange);
    }

    void BurstStep() {
        if (AimApproach(kBurstFrom)) StartBurst();
        Walk();
    }

    void StartBurst() {
        if (!clipBusy) StartRoutine(msg::EnemyAttackRoutine, static_cast<int>(Attack::OwnSecond));
    }

    /// Its charged blow, its burst, or a combo or landing strike.
    Routine AttackRoutine(int which) {
        if (static_cast<Attack>(which) == Attack::OwnSecond) {
            // A burst of steam that strikes nothing; it winds up without giving up a run or a plan.
            bones->Play(clip::FighterJClipBurstWindUp, PlayMode::StopAll);
            co_yield Seconds{kBurstWindUp};
            OpenStrike();
            bones->Play(clip::FighterJClipBurstStrike, PlayMode::StopAll);
            roaming.charging = false;
            co_yield kNextFrame;
            co_return;
        }
        if (static_cast<Attack>(which) != Attack::Own) {
            co_yield JugglingFighter::AttackRoutine(which);
            co_return;
        }
        EndFollow();
        // The charged wind-up plays at its own pace but is cut off at the sweeps' pace.
        WindUp(clip::FighterJClipWindUpD);
        co_yield Seconds{bones->Length(clip::FighterJClipWindUpD) / bones->State(clip::EnemyClipWindUpA).speed};
        OpenStrike();
        bones->Play(clip::FighterJClipAttackD, PlayMode::StopAll);
        LetLoose();
        roaming.mode = Roaming::Mode::Wander;
        co_yield kNextFrame;
    }

    /// The charged blow's missile, by variant: a bolt, a crack under the target, or a flare.
    void LetLoose() const {
        const float side = Facing();
        const Vector3 place = Position();
        if (attackVariant == 0) {
            if (const auto bolt =
                    Pool(pool::EffectPool)
                        .Spawn(prefab::FighterJPrefabBolt, place + Vector3{0.1f * side, 0.065f, 0.0384f}, kTilt))
                bolt->Send(side > 0 ? msg::GoRightMessage : msg::GoLeftMessage);
        } else if (attackVariant == 1) {
            Pool(pool::EffectPool)
                .Spawn(prefab::FighterJPrefabCrack, {target->Position().x, kGroundY, place.z},
                       Quaternion::Euler(90, 0, 0));
        } else if (attackVariant == 2) {
            const auto flare = SpawnFor(kFlareLife, pool::EffectPool, prefab::FighterJPrefabFlare,
                                        {place.x + kFlareAhead * side, kFlareHeight, place.z + kFlareDepth});
            if (flare) flare->Send(side > 0 ? msg::FaceRightMessage : msg::FaceLeftMessage);
            // The flash sees itself out as its clip ends.
            if (const auto flash = Pool(pool::StagePool)
                                       .Spawn(prefab::FighterJPrefabFlash,
                                              {place.x + 0.29f * side, 0.3381766f, place.z - 0.05f}, kTilt)) {
                flash->Send(msg::ShotFlashMessage);
                if (flare) flare->SetScaleX(side);
            }
        }
    }

    int attackVariant = 0;
    bool closeInAtRange = false;
};

}  // namespace

void RegisterEnemyFighterJ(ScriptRegistry& registry) { registry.Add<EnemyFighterJ>(); }

}  // namespace cinder
