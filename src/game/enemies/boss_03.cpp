/*
 * Drives a boss that fights by leaping and slamming, and that bursts into a wave of minions when
 * beaten, from which it may rise again with a wave no larger. Each step of the fight starts an
 * attack that is ready, then advances the timers that make attacks ready; the attack routines
 * share one leap and keep attacking set until they end. A defeat scatters the wave and waits: if
 * the whole wave falls in that time the fight is over, otherwise the boss revives. The wave size
 * ties both halves together, since it picks the hit points, the marker, the scatter points and the
 * number of minions that must fall.
 */
#include "game/enemies/boss_03.h"

#include "game/combat/common.h"
#include "game/names/bosses.h"
#include "game/names/enemies.h"
#include "game/names/scene_objects.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_state.h"
#include "platform/bones/bone_animation.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

// The other clips that hold a boss still are ones the toad's figure does not have.
constexpr ClipName kBusyClips[] = {clip::Boss03ClipWindUp, clip::Boss03ClipLeap, clip::Boss03ClipAppear};
// Its blows throw no sparks, and the smoke of a shock rises from farther behind it than a fighter's. A blow's number
// stands at its spot turned with the figure; its flashes at the spot as it is.
constexpr BossTraits kTraits{
    .number = 3,
    .look = {.criticalLeaps = false,
             .criticalToModel = true,
             .sparks = Sparks::None,
             .spread = 0.1f,
             .spreadTurns = true,
             .status = {.flameSpread = 0.08f, .flameLow = -0.08f, .smokeDepth = 0.2f}},
    .busyClips = kBusyClips,
};
// DefeatRoutine stops these by message, so a new attack has to be listed here or it would run on
// while the boss is down.
constexpr Message kAttacks[] = {msg::Boss03LeapRoutine, msg::Boss03ComboRoutine, msg::Boss03StompRoutine};

// The reach is along x and the depth along z. At 0.5 units a second for a flight of 0.5 seconds,
// one leap covers about 0.25 units, well short of the 0.7 from which it may start.
constexpr float kLeapReach = 0.7f, kLeapDepth = 0.06f, kStaleAfter = 2, kLeapSpeed = 0.5f;
// In seconds, but for the radius. A single leap takes 0.5 + 0.5 + 0.39 = 1.39 in all; the combo
// winds up once and leaps five times, 0.5 + 5 * 0.89 = 4.95.
constexpr float kWindUp = 0.5f, kFlight = 0.5f, kAfterSlam = 0.39f, kAreaRadius = 0.26f;
constexpr float kMinionSpread = 0.5f, kMarkerDepth = -0.37f, kMarkerInset = 0.4f, kGather = 1;
constexpr float kBoxPlaced = 0, kBoxParked = 10;
constexpr int kComboLeaps = 5, kSmallestWave = 2, kLargestWave = 6, kAward = 35;
/// The toad's children that a wave scatters to, 6 for a wave of 6, then 5, 4, 3 and 2.
constexpr ObjectName kScatterPoints[] = {
    object::ScatterPoint6A, object::ScatterPoint6B, object::ScatterPoint6C, object::ScatterPoint6D,
    object::ScatterPoint6E, object::ScatterPoint6F, object::ScatterPoint5A, object::ScatterPoint5B,
    object::ScatterPoint5C, object::ScatterPoint5D, object::ScatterPoint5E, object::ScatterPoint4A,
    object::ScatterPoint4B, object::ScatterPoint4C, object::ScatterPoint4D, object::ScatterPoint3A,
    object::ScatterPoint3B, object::ScatterPoint3C, object::ScatterPoint2A, object::ScatterPoint2B,
};
/// Where each wave's points start in `kScatterPoints`, by wave size 2 to 6.
constexpr int kFirstPoint[] = {18, 15, 11, 6, 0};

/// Index 0 for a wave of 6, down to 4 for a wave of 2.
int WaveIndex(int size) { return kLargestWave - size; }
// Guards each lookup by wave size: a size of 7 would give WaveIndex -1, and a size of 1 would read
// before the start of kFirstPoint.
bool IsWaveSize(int size) { return size >= kSmallestWave && size <= kLargestWave; }

}  // namespace

Boss03::Boss03() : Boss(kTraits) { attackPower = 7; }

void Boss03::Describe(ScriptType<Boss03>& type) {
    type.Include<Boss>();
    type.Field("bodyBox", &Boss03::bodyBox);
    type.Field("arenaLeft", &Boss03::arenaLeft);
    type.Field("arenaRight", &Boss03::arenaRight);
    type.Field("waveMarkers", &Boss03::waveMarkers);
    type.Field("waveHpTable", &Boss03::waveHpTable);
    type.Field("areaHitMask", &Boss03::areaHitMask);
    type.Field(
        "chaseSpeed", [](Boss03 & self) -> auto& { return self.pace.speed; });
    type.Field(
        "chaseLift", [](Boss03 & self) -> auto& { return self.pace.drift; });
    type.Field("scatterTime", &Boss03::scatterTime);
    type.Field("followExtra", &Boss03::followExtra);
    type.Field("waveSizeStart", &Boss03::waveSizeStart);
    type.Field("minionHp", &Boss03::minionHp);
    // The scene's three intervals set just the first wait of each attack; RunTimers draws a new
    // one whenever it makes that attack ready.
    type.Field(
        "intervalA", [](Boss03 & self) -> auto& { return self.leap.interval; });
    type.Field(
        "intervalB", [](Boss03 & self) -> auto& { return self.combo.interval; });
    type.Field(
        "intervalC", [](Boss03 & self) -> auto& { return self.stomp.interval; });
    type.On(msg::Awake, &Boss03::Awake);
    type.On(msg::Start, &Boss03::Start);
    type.On(msg::Update, &Boss03::Update);
    type.On(msg::AfterUpdate, &Boss03::CheckFinalDefeat);
    type.On(msg::AppearRoutine, &Boss03::AppearRoutine);
    type.On(msg::Boss03LeapRoutine, &Boss03::LeapRoutine);
    type.On(msg::Boss03ComboRoutine, &Boss03::ComboRoutine);
    type.On(msg::Boss03StompRoutine, &Boss03::StompRoutine);
    // Asks for damage with no critical and no sounds, then plays a single sound in place of the
    // three in PlayHitSounds.
    type.On(msg::Boss03PlainHit, [](Boss03& self, int amount) {
        self.TakeDamage({.mayBeCritical = false, .sounds = false}, amount);
        AudioController::Play(sound::EnemySoundHitC);
    });
}

// Leaves the boss off the target layer with its body box aside; AppearRoutine reverses both when
// it makes its entrance.
void Boss03::Awake() {
    Boss::Awake();
    SetBodyBoxPlaced(false);
    SetLayer(layer::kDead);
}

void Boss03::Start() {
    // The shared start turns it to the hero once, so that it enters facing him; it never turns after.
    Boss::Start();
    for (const PrefabName each : {prefab::DamageNumberPrefab, look.hitRays, prefab::HitEffectPrefabB,
                                  prefab::StatusEffectPrefabA, prefab::StatusEffectPrefabB})
        RequirePrefab(pool::StagePool, each);
    // Its stomp's minions, then the tadpoles it bursts into.
    for (const PrefabName each : {prefab::EnemyFighterF, prefab::EnemyFighterE}) RequirePrefab(pool::UnitPool, each);
    RequirePrefab(pool::StagePool, prefab::GroundFxPrefab);
    // A scene that sets no arena limits has the stage's walls for them.
    if (!arenaLeft) arenaLeft = Require(object::LeftWallMarker);
    if (!arenaRight) arenaRight = Require(object::RightWallMarker);
    // waveSize shrinks as the boss revives, while waveSizeStart stays as the scene set it.
    // PickWaveHp reads waveSize, so it has to come after this line.
    waveSize = waveSizeStart;
    PickWaveHp();
    hp = waveHp;
    // The maximum comes from the starting size here and at each revival, so a boss that rises with
    // a smaller wave is measured against its first hit points.
    if (IsWaveSize(waveSizeStart)) maxHp = TableHp(waveSizeStart);
}

// Entries the scene leaves out are nought, as the marker it leaves out is none.
int Boss03::TableHp(int size) const {
    // The table runs from the largest wave down: size 6 reads entry 0, size 4 entry 2. With three
    // entries, sizes 3 and 2 give 0. Callers check IsWaveSize first, because a negative index
    // would pass this test.
    return WaveIndex(size) < static_cast<int>(waveHpTable.size()) ? waveHpTable[WaveIndex(size)] : 0;
}

// A wave size outside the table leaves the wave's hit points as they were.
void Boss03::PickWaveHp() {
    if (IsWaveSize(waveSize)) waveHp = TableHp(waveSize);
}

// The box is moved 10 units along its local x rather than switched off. It is aside during each
// flight and while the boss is scattered, and back in place after a slam.
void Boss03::SetBodyBoxPlaced(bool placed) const { bodyBox->SetLocalX(placed ? kBoxPlaced : kBoxParked); }

// The fight.

void Boss03::Act() {
    // The idle clip waits for busy to clear, or it would cut into the wind-up and leap clips.
    if (!busy) bones->Play(clip::BossClipIdle);
    if (leaping) {
        // The direction still carries last frame's scaling, so it is brought back to length 1
        // before it is scaled again. Without this the leap would lose half its speed each frame:
        // 0.5, 0.25, 0.125.
        leapDirection = leapDirection.Normalized();
        leapDirection.x *= kLeapSpeed;
        leapDirection.z *= kLeapSpeed;
        Translate(leapDirection * Time::Delta());
    }
    // The chase comes before the timers, so an attack that becomes ready in this call can start in
    // the next one at the earliest.
    if (!busy) Chase();
    RunTimers();
}

void Boss03::Update() {
    Boss::Update();
    // A burn runs its course while the toad is out of the fight too, as before its entrance.
    RefreshBusy();
    UpdateStatus();
    // Elapsed is tested last, so the croak's timer stands still while the boss is beaten or
    // hidden.
    if (hp >= 1 && model->Get<Renderer>()->IsEnabled() && Elapsed(soundTimer, soundInterval)) {
        // The handle is kept so that ScatterRoutine can cut off a croak in progress.
        ambientSound = AudioController::Play(sound::Boss03SoundCroak);
        soundInterval = static_cast<float>(Random::Range(3, 5));
    }
}

// The leap and the combo need the hero close in both x and depth; the stomp has no reach to meet.
// All three wait while the hero is off his layer or exactly level in x.
void Boss03::Chase() {
    AimBesideHero();
    const Vector3 gap = ToHero();
    const float dx = Abs(gap.x), dz = Abs(gap.z);
    if (gap.x != 0 && hero->Layer() == layer::kHero) {
        if (dx <= kLeapReach && dz < kLeapDepth) {
            if (leap.ready && !attacking) StartRoutine(msg::Boss03LeapRoutine);
            if (combo.ready && !busy && !attacking) StartRoutine(msg::Boss03ComboRoutine);
        }
        if (stomp.ready && !busy && !attacking) StartRoutine(msg::Boss03StompRoutine);
    }
    Step(false);
}

void Boss03::RunTimers() {
    const float dt = Time::Delta();
    // Leap and combo timers gather in free time only, and an attack that is ready holds both back.
    // The combo's timer keeps its value through the leaps in between, so an interval of 14 means
    // 14 seconds of free time added up.
    if (!leap.ready && !combo.ready && !stomp.ready && !busy) {
        leap.timer += dt;
        combo.timer += dt;
    }
    // The stomp comes due only while its minions are all but gone.
    if (stage->groupB.aliveCount <= 1) {
        // Unlike the other two, this timer also runs while the boss is busy or another attack is
        // ready; just the step to ready waits for busy to clear.
        stomp.timer += dt;
        if (stomp.timer >= stomp.interval && !busy) stomp = {static_cast<float>(Random::Range(10, 15)), 0, true};
    }
    if (leap.ready || combo.ready || stomp.ready) {
        readyAge += dt;
        if (readyAge >= kStaleAfter)
            for (Readiness* attack : {&leap, &combo, &stomp})
                if (attack->ready) attack->Clear();
    }
    // Sets the interval for the next round, a timer back at zero, and ready, in that order.
    if (leap.timer >= leap.interval && !busy) leap = {Random::Range(2.8f, 3.f), 0, true};
    if (combo.timer >= combo.interval && !busy) combo = {static_cast<float>(Random::Range(14, 18)), 0, true};
}

// The side is chosen once, from where the hero stands, and everything caught in the sphere gets
// the same message. A hero exactly level in x counts as being on the left.
void Boss03::AreaHit() const {
    const bool heroToRight = Position().x < hero->Position().x;
    for (const Ref<Collider>& hit : Physics::OverlapSphere(Position(), kAreaRadius, areaHitMask))
        hit->Send(heroToRight ? msg::HeroDamageMessageF : msg::HeroDamageMessageE, attackPower);
}

// Taken once at take-off and flattened to the floor, so the leap does not follow a hero who moves
// away. Act sets its length.
void Boss03::AimLeap() { leapDirection = ToHero().WithY(0); }

// The part shared by all three attacks: take-off, flight, slam. Callers do the wind-up before it
// and the recovery after it, and own the attacking flag.
Routine Boss03::LeapAndSlam(bool moves, bool replay, bool summons) {
    // In a combo the clip of the previous jump may still be running; stopping it lets this jump
    // begin from the clip's start.
    if (replay) bones->Stop(clip::Boss03ClipLeap);
    bones->Play(clip::Boss03ClipLeap, PlayMode::StopAll);
    AudioController::Play(sound::Boss03SoundLeap);
    camera->ShakeClipB();
    SetBodyBoxPlaced(false);
    if (moves) {
        leaping = true;
        AimLeap();
    }
    co_yield Seconds{kFlight};
    AudioController::Play(sound::Boss03SoundSlam);
    // Cleared before the hit, so the boss stops where it lands.
    leaping = false;
    camera->Shake();
    AreaHit();
    // Started on its own rather than waited for, so the pauses between minions do not delay the
    // return of the body box.
    if (summons) StartRoutine(MinionsRoutine(3));
    SetBodyBoxPlaced(true);
}

Routine Boss03::LeapRoutine() {
    // Held through the recovery, which keeps Chase from starting a second attack on top of this
    // one.
    attacking = true;
    leap.ready = false;
    leap.timer = readyAge = 0;
    bones->Play(clip::Boss03ClipWindUp, PlayMode::StopAll);
    AudioController::Play(sound::Boss03SoundWindUp);
    co_yield Seconds{kWindUp};
    co_yield LeapAndSlam(true, false);
    co_yield Seconds{kAfterSlam};
    attacking = false;
}

Routine Boss03::ComboRoutine() {
    attacking = true;
    combo.ready = false;
    combo.timer = readyAge = 0;
    bones->Play(clip::Boss03ClipWindUp, PlayMode::StopAll);
    AudioController::Play(sound::Boss03SoundWindUp);
    co_yield Seconds{kWindUp};
    for (int jump = 0; jump < kComboLeaps; ++jump) {
        // Each jump aims afresh at take-off, so the combo follows the hero from leap to leap
        // though no single leap does.
        co_yield LeapAndSlam(true, jump > 0);
        co_yield Seconds{kAfterSlam};
    }
    attacking = false;
}

Routine Boss03::StompRoutine() {
    attacking = true;
    stomp.ready = false;
    stomp.timer = readyAge = 0;
    bones->Play(clip::Boss03ClipWindUp, PlayMode::StopAll);
    AudioController::Play(sound::Boss03SoundWindUp);
    co_yield Seconds{kWindUp};
    // Leaps on the spot, as no direction is taken, and calls three minions as it lands.
    co_yield LeapAndSlam(false, false, true);
    co_yield Seconds{kAfterSlam};
    attacking = false;
}

void Boss03::SpawnMinion() const {
    const float x = Random::Range(-kMinionSpread, kMinionSpread), z = Random::Range(-kMinionSpread, kMinionSpread);
    Pool(pool::UnitPool).Spawn(prefab::EnemyFighterF, {Position().x + x, kGroundY, Position().z + z});
}

Routine Boss03::MinionsRoutine(int count) const {
    for (int minion = 0; minion < count; ++minion) {
        if (minion > 0) co_yield Seconds{Random::Range(0.02f, 0.1f)};
        SpawnMinion();
    }
}

Routine Boss03::AppearRoutine() {
    bones->Play(clip::Boss03ClipAppear);
    SetVisible(true);
    co_yield Seconds{0.34f};
    AudioController::Play(sound::Boss03SoundRise);
    AudioController::Play(sound::Boss03SoundSlam);
    camera->Shake();
    StartRoutine(MinionsRoutine(5));
    SetBodyBoxPlaced(true);
    stage->Send(msg::BossShownMessage);
    co_yield Seconds{0.66f};
    // The boss becomes a target and starts to act together, a full second after its entrance
    // begins, though its body box is in place from 0.34 seconds on.
    SetLayer(layer::kTarget);
    active = true;
}

// Down, scattered, and up again.

Routine Boss03::DefeatRoutine() {
    SetLayer(layer::kDead);
    StopRoutines(kAttacks);
    // A stopped attack never reaches the lines that clear these flags, so they are cleared here; a
    // leftover attacking would block later attacks.
    active = attacking = leaping = false;
    // The statuses end; the tint stays as it stands.
    status.EndKeepingTint();
    bones->StopAll();
    bones->Play(clip::BossClipIdle);
    SetVisible(false);
    SetBodyBoxPlaced(false);
    stage->Send(msg::BossDefeatMessageF);
    // From here on CheckFinalDefeat may end the fight.
    down = true;
    StartRoutine(ScatterRoutine());
    co_yield Seconds{scatterTime};
    // Read after the wait, so a final defeat during it, which clears reviveOn, calls off the
    // revival.
    if (reviveOn) StartRoutine(ReviveRoutine());
}

void Boss03::Flash() {
    // When no glow is given, the camera still shakes.
    if (const Ref<GameObject> glow = SpawnGlow(Position() + Vector3{0, 0.126f, -0.0015f})) {
        glow->SetLocalScale(Vector3{0.002f, 0.002f, 0.002f});
        StartRoutine(ReturnAfter(0.7f, glow));
    }
    camera->Shake();
}

Routine Boss03::ScatterRoutine() {
    Flash();
    ambientSound.Stop();
    AudioController::Play(sound::Boss03SoundScatter);
    // With a size outside 2 to 6 no minion comes out and the boss stays where it fell.
    if (!IsWaveSize(waveSize)) co_return;
    const Ref<GameObject> marker =
        WaveIndex(waveSize) < static_cast<int>(waveMarkers.size()) ? waveMarkers[WaveIndex(waveSize)] : nullptr;
    marker->SetPosition(marker->Position().WithZ(kMarkerDepth));
    // Near an arena limit the marker is set 0.4 inside it, so the boss does not come back against
    // the wall. With the left limit at x = -1, a boss at -0.8 moves the marker to -0.6.
    if (Position().x < arenaLeft->Position().x + kMarkerInset) marker->SetX(arenaLeft->Position().x + kMarkerInset);
    if (Position().x > arenaRight->Position().x - kMarkerInset) marker->SetX(arenaRight->Position().x - kMarkerInset);
    // Six slots whatever the wave, so some may be empty; ReviveRoutine tests each before using it.
    scatterMinions.resize(kLargestWave);
    // A wave of 4 starts at kFirstPoint[2] = 11 and takes points 11 to 14, the four made for that
    // size.
    for (int i = 0; i < waveSize; ++i) {
        // Found as it scatters: a missing point ends the scatter before its minion comes out.
        const Vector3 point = FindChild(kScatterPoints[kFirstPoint[waveSize - kSmallestWave] + i])->Position();
        const Ref<GameObject> minion = Pool(pool::UnitPool).Spawn(prefab::EnemyFighterE, Position());
        scatterMinions[i] = minion;
        minion->Send(msg::MinionJumpMessage, point);
        minion->Send(msg::MinionFollowTimeMessage, scatterTime + followExtra);
        minion->Send(msg::MinionFollowMessage, marker->Position());
        minion->Send(msg::MinionHealthMessage, minionHp);
    }
    // The boss moves only after this second, hidden. scatterTime has to be longer, or it would
    // rise before it has reached the marker.
    co_yield Seconds{kGather};
    SetPosition(marker->Position());
    marker->SetLocalPosition(marker->LocalPosition().WithZ(0).WithX(0));
}

Routine Boss03::ReviveRoutine() {
    // With the whole wave beaten, the end is left to CheckFinalDefeat.
    if (minionsDefeated >= waveSize) co_return;
    Flash();
    revivedOnce = true;
    const int left = waveSize - minionsDefeated;
    // The survivors make up the next wave, but never fewer than two: 6 with 2 beaten gives 4, and
    // 6 with 5 beaten gives 2, not 1.
    waveSize = left >= 3 ? left : kSmallestWave;
    for (const Ref<GameObject>& minion : scatterMinions)
        if (minion && minion->IsActive()) minion->Send(msg::MinionRecallMessage);
    // Has to follow the new waveSize, which selects the hit points.
    PickWaveHp();
    hp = waveHp;
    if (IsWaveSize(waveSizeStart)) maxHp = TableHp(waveSizeStart);
    if (bar.delayed) bar.SetDelayed(static_cast<float>(hp) / static_cast<float>(maxHp));
    SetVisible(true);
    stage->Send(msg::BossShownMessage);
    SetLayer(layer::kTarget);
    // The rise counts as an attack until its last line, so the boss acts again without starting
    // another attack meanwhile.
    active = attacking = true;
    // No pause may come between the new waveSize and these resets. With 3 of 6 beaten, waveSize is
    // now 3 and the old count is still 3, which CheckFinalDefeat would take for a finished wave.
    down = false;
    minionsDefeated = 0;
    RiseAgain();
    bones->Play(clip::Boss03ClipLeap, PlayMode::StopAll);
    AudioController::Play(sound::Boss03SoundRise);
    SetBodyBoxPlaced(false);
    co_yield Seconds{kFlight};
    AudioController::Play(sound::Boss03SoundSlam);
    camera->Shake();
    AreaHit();
    SetBodyBoxPlaced(true);
    co_yield Seconds{kAfterSlam};
    attacking = false;
}

void Boss03::CheckFinalDefeat() {
    // finished lets the ending run once, although the check itself is repeated.
    if (!down || finished || minionsDefeated < waveSize) return;
    reviveOn = false;
    finished = true;
    stage->Send(msg::BossDefeatMessage);
    StartRoutine(FinalAwardRoutine());
    StartRoutine(ClearNoticeRoutine());
}

Routine Boss03::FinalAwardRoutine() const {
    co_yield Seconds{1.5f};
    // Only a fight that the toad never rose from earns it.
    if (!revivedOnce) stage->AwardOnce(kAward);
}

// Starts together with the award routine, so these messages go out a second after the award.
Routine Boss03::ClearNoticeRoutine() const {
    co_yield Seconds{2.5f};
    stage->Send(msg::BossClearMessageA);
    stage->Send(msg::BossClearMessageB);
}

void Boss03::DefeatShudder() { bones->Replay(clip::BossClipHurt); }

void Boss03::PlayHitSounds() {
    for (const SoundId hit : {sound::EnemySoundHitA, sound::EnemySoundHitB, sound::EnemySoundHitC})
        AudioController::Play(hit);
}

void RegisterBoss03(ScriptRegistry& registry) { registry.Add<Boss03>(); }

}  // namespace cinder
