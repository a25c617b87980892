/*
 * Turns blows on one scene structure into staged ruin. OnDamage is the way in: it answers each
 * blow with flashes and rubble, lowers health, and compares what is left with the quarter marks,
 * while damageStage remembers which marks are passed so that none fires twice. The first mark
 * finishes at once; the half and quarter marks and the collapse run on as routines. The collapse
 * reads its rubble and pauses from kCollapse and tells the stage twice, at its beginning and at
 * its end. Start must have filled health before the first blow, since the marks are measured
 * against maxHealth.
 */
#include <array>

#include "game/combat/common.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// One beat of the collapse: what it throws, and how long it waits after.
struct CollapseBeat {
    int figureClip;  ///< 0: none.
    int randomPieces, largePieces;
    float wait;
};
// Beats 1, 14 and 17 do more than these.
constexpr CollapseBeat kCollapse[] = {
    {4, 6, 4, 0.3f}, {0, 2, 0, 0.3f}, {0, 2, 0, 0.2f}, {0, 2, 1, 0.2f}, {0, 0, 0, 0.2f}, {0, 4, 0, 0.2f},
    {4, 0, 0, 0.2f}, {0, 2, 0, 0.2f}, {0, 0, 0, 0.2f}, {4, 2, 1, 0.2f}, {0, 0, 0, 0.2f}, {0, 2, 1, 0.2f},
    {0, 0, 0, 0.2f}, {3, 0, 0, 0.2f}, {0, 0, 0, 0.2f}, {0, 0, 0, 0.2f}, {0, 6, 5, 0},
};
// Beats count from 1, as the loop does, not from the table's index. Were the parts to fall before
// the last restart of the hit clip, the next beat would start that clip again over the collapse
// clip.
constexpr int kLastHitClipBeat = 13, kPartsFallBeat = 14;

/// A big scene structure with health: every blow chips it, each quarter lost cracks it further with a burst of
/// rubble and a blast, and the last brings it down in seventeen blasts. It stays in the scene, broken.
class CollapsingStructure final : public Script {
public:
    static void Describe(ScriptType<CollapsingStructure>& type) {
        using T = CollapsingStructure;
        type.Field("maxHealth", &T::maxHealth);
        type.Field("bodySprite", &T::bodySprite);
        type.Field("partSpriteB", &T::partSpriteB);
        type.Field("partSpriteC", &T::partSpriteC);
        type.Field("partA", &T::partA);
        type.Field("partB", &T::partB);
        type.On(msg::Awake, [](T& self) {
            // Only their presence is wanted; neither result is kept.
            for (Tag controller : {tag::AudioControllerTag2, tag::AudioControllerTag})
                Require<AudioController>(controller);
            self.stage = StageState::Find();
            self.camera = Require<CameraController>(tag::CameraTag);
        });
        type.On(msg::Start, [](T& self) {
            for (PrefabName flash : {prefab::HitEffectPrefabC, prefab::HitEffectPrefabB})
                RequirePrefab(pool::StagePool, flash);
            RequirePrefab(pool::EffectPool, prefab::ExplosionPrefab);
            RequirePrefab(pool::StagePool, prefab::GroundFxPrefab);
            // The same range SpawnRandomPiece draws from: a twelfth kind needs the bound raised in
            // both places.
            for (int piece = 1; piece <= 11; ++piece)
                RequirePrefab(pool::EffectPool, prefab::StructurePiecePrefab.Numbered(piece));
            // maxHealth is a registered field, so its value is copied here and not in the
            // initialiser, which can only give 0.
            self.health = self.maxHealth;
        });
        type.On(msg::HitCountMessage, &T::OnDamage);
    }

private:
    // The marks are tested in falling order and not as alternatives, so one heavy blow can pass
    // several. With a maxHealth of 10, a blow of 6 leaves 4: that is under 7.5, so the stage goes
    // to 2, and under 5, so it goes on to 3, all in this call. Blows of 1 pass the marks on the
    // third, fifth, eighth and tenth.
    void OnDamage(int amount) {
        const Vector3 offset{Random::Range(-0.1f, 0.1f), Random::Range(-0.1f, 0.1f), 0};
        SpawnHitRays(Position() + offset);
        for (const Ref<GameObject>& shown : {bodySprite->Object(), partA, partB}) shown->Send(msg::DamageShownMessage);
        // The upper bound of a whole-number Range is left out, so this draws 1 or 2 and half the
        // blows shed a second piece. Both pieces are of kinds 1 to 7.
        if (Random::Range(1, 3) == 2) SpawnPiece(Random::Range(1, 8));
        SpawnPiece(Random::Range(1, 8));
        RandomCameraShake(*camera);
        camera->KickZoom15();
        health -= amount;

        const float left = static_cast<float>(health), full = static_cast<float>(maxHealth);
        if (left <= 0.75f * full && damageStage <= 1) {
            damageStage = 2;
            EnterDamageStage2();
        }
        if (left <= 0.5f * full && damageStage <= 2) {
            damageStage = 3;
            StartRoutine(CrackRoutine(sprite::StructureSprite50, sprite::StructureSpriteB50, true));
            AudioController::Play(sound::HalfDamageSound);
        }
        if (left <= 0.25f * full && damageStage <= 3) {
            damageStage = 4;
            StartRoutine(CrackRoutine(sprite::StructureSprite25, sprite::StructureSpriteB25, false));
        }
        // Stage 5 is the end: a later blow still gets its flashes and sounds, but no mark can fire
        // again.
        if (health <= 0 && damageStage <= 4) {
            damageStage = 5;
            StartRoutine(CollapseRoutine());
            AudioController::Play(sound::CollapseSound);
        }
        RestartHitClip();
        AudioController::Play(sound::HitSoundA);
        AudioController::Play(sound::StructureHitSound);
    }

    /// The two flashes of a blow, the ring kind.
    static void SpawnHitRays(Vector3 at) {
        SpawnFor(kHitRaysTime, pool::StagePool, prefab::HitEffectPrefabC, at);
        SpawnFor(kHitStarTime, pool::StagePool, prefab::HitEffectPrefabB, at);
    }

    // This mark has no delayed blast, so it needs no routine.
    void EnterDamageStage2() {
        Crack(sprite::StructureSprite75, sprite::StructureSpriteB75, false);
        Crumble();
    }

    // Crumble sets off the first blast; the second, 0.3 s later, is what makes this a routine.
    Routine CrackRoutine(SpriteName body, SpriteName partB, bool crackPartC) {
        Crack(body, partB, crackPartC);
        Crumble();
        co_yield Seconds{0.3f};
        SetOffBlast();
    }

    /// Frame, hut, then roof: a tower without its hut stops there, its roof whole and the camera still.
    void Crack(SpriteName body, SpriteName roof, bool crackPartC) const {
        bodySprite->SetSprite(body);
        if (crackPartC) partSpriteC->SetSprite(sprite::StructureSpriteC50);
        partSpriteB->SetSprite(roof);
        camera->Shake();
        stage->PlayFigureClip(4);
    }

    /// Rubble, a blast, and the sound of it.
    void Crumble() {
        for (int i = 0; i < 8; ++i) SpawnRandomPiece();
        for (int i = 0; i < 5; ++i) SpawnLargePiece();
        SetOffBlast();
        AudioController::Play(sound::StructureShakeSound);
        AudioController::Play(sound::CrumbleSound);
    }

    void SpawnPiece(int number) const {
        const Vector3 offset{Random::Range(-0.25f, 0.25f), Random::Range(0.f, 0.15f), Random::Range(-0.1f, 0.15f)};
        Pool(pool::EffectPool).Spawn(prefab::StructurePiecePrefab.Numbered(number), Position() + offset);
    }
    void SpawnRandomPiece() const { SpawnPiece(Random::Range(1, 12)); }
    // Kinds 8 to 10, as 7 plus 1, 2 or 3. Kind 11 comes only from SpawnRandomPiece.
    void SpawnLargePiece() const { SpawnPiece(7 + Random::Range(1, 4)); }

    void SetOffBlast() const {
        SpawnBlast(Position() + Vector3{Random::Range(-0.2f, 0.2f), Random::Range(-0.2f, 0.1f), 0});
        camera->Shake();
    }

    void RestartHitClip() const { Get<Animation>()->Replay(clip::StructureHitClip); }

    // Lasts 3.4 s: two waits of 0.3 and fourteen of 0.2. The layer and the fallen look are set
    // before the first wait.
    Routine CollapseRoutine() {
        NotifyStage(msg::StructureCollapseMessage);
        AudioController::Play(sound::StructureShakeSound);
        AudioController::Play(sound::CrumbleSound);
        SetLayer(layer::kDead);
        camera->Shake();
        bodySprite->SetSprite(sprite::StructureSpriteDown);
        for (int beat = 1; beat <= static_cast<int>(std::size(kCollapse)); ++beat) {
            const CollapseBeat& step = kCollapse[beat - 1];
            if (step.figureClip) stage->PlayFigureClip(step.figureClip);
            SetOffBlast();
            // Beat 12 throws its large piece between two random ones.
            const int before = beat == 12 ? 1 : step.randomPieces;
            // For beat 12 the table's two random pieces are split, one here and one after the
            // large piece. The split is fixed at one each, so a changed random count in that row
            // would have no effect.
            for (int i = 0; i < before; ++i) SpawnRandomPiece();
            for (int i = 0; i < step.largePieces; ++i) SpawnLargePiece();
            if (beat == 12) SpawnRandomPiece();
            if (beat <= kLastHitClipBeat) RestartHitClip();
            if (beat == kPartsFallBeat) FallApart();
            // The last beat's wait is 0, so the closing message goes out in the same step as its
            // rubble.
            if (step.wait > 0) co_yield Seconds{step.wait};
        }
        NotifyStage(msg::StructureDownMessage);
    }

    // Hides partA and partB through their renderers alone; the objects themselves stay active.
    void FallApart() const {
        const Ref<Animation> clips = Get<Animation>();
        // Beat 13 restarted this clip only 0.2 s earlier, so it may still be playing.
        clips->Stop(clip::StructureHitClip);
        // Named apart from the collapse message: nothing ties the clip to what the stage hears.
        clips->Play(clip::StructureCollapseClip);
        AudioController::Play(sound::FinalFallSound);
        AudioController::Play(sound::CrumbleSound);
        partA->Get<Renderer>()->SetEnabled(false);
        partB->Get<Renderer>()->SetEnabled(false);
    }

    // damageStage only climbs: 1 is whole, 2 to 4 cracked, 5 collapsing or down.
    int maxHealth = 0, health = 0, damageStage = 1;
    Ref<Sprite> bodySprite, partSpriteB, partSpriteC;
    Ref<GameObject> partA, partB;
    Ref<StageState> stage;
    Ref<CameraController> camera;
};

}  // namespace

void RegisterCollapsingStructure(ScriptRegistry& registry) { registry.Add<CollapsingStructure>(); }

}  // namespace cinder
