#pragma once

#include "platform/engine/script.h"

namespace cinder {

class CameraController;
class HeroController;
class PlayerEnergy;
class StageState;

/// What the hero's three skills do: where their pieces appear, whom they hurt and what they cost.
/// The hero's own routines decide when. Skill A is Ember, B is Storm and C is Spirit.
class HeroSkillEffects final : public Script {
public:
    static void Describe(ScriptType<HeroSkillEffects>& type);

    /// Each counts towards its skill's award.
    void CountUseA() { CountUse(ember); }
    void CountUseB() { CountUse(storm); }
    void CountUseC() { CountUse(spirit); }
    void ShowNoEnergy();

    // Ember: a row of flames, or from level 2 a burst and a rain of fire.
    void SkillA();
    void ClearObjectRain() { objectRainActive = false; }
    void AirBurst();
    void GroundBurst();
    Routine GroundWaveRoutine();
    /// The free, faster row that follows the Ember special's strikes.
    Routine GroundWaveRoutineB();

    // Storm: falling hail, or from level 2 a shell of ice (the skill form) that bursts when it ends.
    void SkillB();
    void SkillBForm();
    void SkillFormFinish();
    /// A smaller burst on the side the hero faces, with only the middle mark. Nothing in the game calls it yet.
    void FormBurstSmall();
    void FormBurstRight() { FormBurst(1); }
    void FormBurstLeft() { FormBurst(-1); }
    void DropStrike();
    Routine FallingStrikeRoutine();
    /// The two free hailstones of a combo's chance effect.
    Routine FallingStrikeRoutineB();

    // Spirit: a bolt, or a flame that burns while the hero's `damageTickOn` stays set.
    void StrikeC();
    void StrikeProc();
    void LandingBlast();
    void StartAura();
    void LandingAura();
    /// The Spirit special's ring of flames.
    Routine BurnFieldRoutine();

    int levelA = 0, levelB = 0, levelC = 0;
    bool objectRainActive = false;

private:
    struct SkillUses {
        SaveKey key;
        int award;
        int count = 0;
        bool awarded = false;
    };

    void Awake();
    /// A scene short of a pool or a piece stops here, as the hero starts; the effects that use that piece or any
    /// found after it then fail as they spawn, while the others go on.
    void FindPieces();
    /// The piece, if it was found as the hero started; else an error.
    PrefabName Handle(PrefabName piece) const;
    /// A ground mark with its look.
    void Mark(Vector3 position, Message look) const;
    void Update();
    void SaveUses();
    void CountUse(SkillUses& skill);
    /// Shows the fizzle when the energy is short.
    bool CanPay(float cost);

    /// 1, -1, or 0 while the model has no width.
    float Facing() const;
    /// The side for effects that count no facing as left.
    float Side() const { return Facing() > 0 ? 1 : -1; }
    Vector3 OnGround(float dx, float dy = 0, float dz = 0) const;
    /// Spawns a piece, mirrored for side -1. Without a lifetime it must end itself.
    Ref<GameObject> SpawnPiece(PrefabName piece, Vector3 position, float side, float lifetime = 0) const;
    /// Sends each collider in the sphere the side message, if any, then the damage and one hit for the combo.
    void AreaHit(Vector3 center, float radiusFactor, Message damageKind, int damage, Message side = {}) const;

    void WaveBurst(Vector3 foot, float side);
    Routine WaveRow(PrefabName piece, float firstOffset, float pause, bool alwaysThird);

    void FormBurst(float side);
    void Blast(float side, float scaleX) const;
    void GroundMarks(float height) const;
    Routine BigBurstRoutine(float side);
    void ScatterPieces() const;
    void ShowSpark() const;
    Ref<GameObject> DropHail(PrefabName hail, float x, float side) const;

    void Strike(float reach, Message strength);
    void Aura(float reach, float markReach);
    void SpiritFlash(float flashOffset, float markOffset) const;
    /// A glow somewhere in the field, which also keeps the last flame unmirrored.
    void BurnSpark();
    void TickFlame();
    void TickField();

    LayerMask hitMask = kAllLayers;
    float hitRadius = 0.2f;

    Ref<GameObject> model;
    Ref<HeroController> hero;
    Ref<PlayerEnergy> playerEnergy;
    Ref<CameraController> cameraController;
    Ref<StageState> stageState;
    SkillUses ember, storm, spirit;
    Ref<GameObject> aura;  ///< The last spirit flame.
    float tickTimer = 0;   ///< Shared by the flame and the field.
    int fieldTickDamage = 0;
    int piecesFound = 0;  ///< How many of the pieces were found as the hero started, in their order.
};

}  // namespace cinder
