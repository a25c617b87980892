#pragma once

#include "game/enemies/boss.h"
#include "platform/audio/audio_controller.h"

namespace cinder {

/// The toad: a giant of ink that leaps on the hero, alone or five times running, and stamps up minions. Beaten down,
/// it bursts into tadpoles that gather by a marker; if the hero has not struck them all down when the toad pulls
/// itself together, it rises there with fewer of them in it, and the fight goes on.
class Boss03 final : public Boss {
public:
    Boss03();
    static void Describe(ScriptType<Boss03>& type);

    /// A tadpole of the current wave fell.
    void MinionDefeated() { ++minionsDefeated; }
    bool IsFinished() const { return finished; }

private:
    void Awake();
    void Start();
    void Update();
    void Act() override;
    void Chase();
    void RunTimers();
    void CheckFinalDefeat();
    void AreaHit() const;
    void AimLeap();
    void SetBodyBoxPlaced(bool placed) const;
    /// The table's hit points for a wave of that size, which must be 2 to 6.
    int TableHp(int size) const;
    void PickWaveHp();
    void SpawnMinion() const;
    void Flash();

    Routine AppearRoutine();
    Routine LeapRoutine();
    Routine ComboRoutine();
    Routine StompRoutine();
    /// One leap; the boss moves only while `moves`.
    Routine LeapAndSlam(bool moves, bool replay, bool summons = false);
    Routine MinionsRoutine(int count) const;
    Routine DefeatRoutine() override;
    Routine ScatterRoutine();
    Routine ReviveRoutine();
    Routine FinalAwardRoutine() const;
    Routine ClearNoticeRoutine() const;
    void DefeatShudder() override;
    void PlayHitSounds() override;

    Ref<GameObject> bodyBox, arenaLeft, arenaRight;
    std::vector<Ref<GameObject>> waveMarkers;  ///< For waves of 6, 5, 4, 3 and 2.
    std::vector<int> waveHpTable;              ///< For waves of 6, 5, 4, 3 and 2.
    std::vector<Ref<GameObject>> scatterMinions;
    LayerMask areaHitMask = LayerMask::Of(layer::kHero);
    // Its prefab gives each of these.
    float scatterTime = 0, followExtra = 0;
    int waveSizeStart = 0, minionHp = 0;

    Readiness leap{0}, combo{0}, stomp{0};
    float readyAge = 0;  ///< How long an attack has waited; only an attack resets it.
    Vector3 leapDirection;
    bool attacking = false;
    int waveSize = 0, waveHp = 0, minionsDefeated = 0;
    bool down = false, finished = false, reviveOn = true, revivedOnce = false;
    float soundTimer = 2.5f, soundInterval = 3;
    AudioObject ambientSound;
};

}  // namespace cinder
