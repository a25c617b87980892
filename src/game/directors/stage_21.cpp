/*
 * Runs one arena stage from intro to exit: two walled fights, a timed pit event with four
 * breakable charges, and a last fight that arms the way out. The tables at the top hold the
 * section plans and box timings; Update steps the sections each frame, while everything timed runs
 * as coroutines beside it. The two sides meet in shared state: WavesRoutine raises the readied
 * flags that the spawn and victory overrides read, and incoming messages raise waveCount and
 * pieceCount, which hold the last fight open and end the pit event. A small second script plays a
 * clip when the closing signal reaches it.
 */
#include <array>
#include <utility>

#include "game/directors/arena_director.h"
#include "game/directors/leapfrog_tiles.h"
#include "game/directors/prelude.h"
#include "game/hero/player_health.h"
#include "game/names/combat.h"
#include "game/names/hero.h"
#include "game/names/hud.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

constexpr ArenaLayouts kLayouts = WallsAround({0.25f, 6.94f}, {0.407f, 6.783f});
// The charges' pit is narrower, but a notched screen keeps the usual right wall.
constexpr Span kPitReach{kUsualReach.left, 0.674001f};
// Order matters here: the director indexes this array with the section constants, and SpawnFor
// recognises a plan by its address in it. Keep every entry at its section's index and hand plans
// on by reference, because a copy would match none of the checks.
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA, kUsualReach, {10, 4, 0.35f}, 1, End::Cleared},
    {object::SectionAnchorNameB, kUsualReach, {10, 2}, 1, End::ClearedFinal, {}, {6, 2, 0.3f, 0, EnemyGroupId::B}},
    {object::SectionAnchorNameC, kPitReach, {0, 0}, 1, End::Nothing},  // the charges, run by their own routines
    {object::SectionAnchorNameD, kUsualReach, {7, 4}, 1, End::Exit},
};
constexpr ArenaStage kStage{
    .facts = {.number = 21, .clearsBothGroups = true, .wake = kUsualWake},
    .opening = kLayouts,
    .cleared = kLayouts,
    .clearedFinal = kLayouts,
    .sections = kSections,
    .outroX = 7.4f,
};
constexpr Wave kFirstFight{7, 2, 0.35f};  ///< The first fight's limits while its boxes still open.
constexpr int kWavesBeforeTheLastFight = 3;
constexpr float kLastFightNotchInset = 0.625f;
constexpr LeapfrogTiles kTiles{{-1e9f, 1e9f}, 2.1545515f, -0.1f};

/// When a fight's three boxes open, counted from the walls closing; it is ready 1.2 s after the last.
struct WaveSchedule {
    // Each wait starts when the one before it ends, so the numbers add up. {2, 5, 8} opens boxes
    // 2, 7 and 15 s after the routine starts, and the fight is ready at about 16.2 s.
    std::array<float, 3> waits;
    // Indexes into waveSources, paired with waits by position. The same source may appear more
    // than once and is then told to open again.
    std::array<int, 3> sources;
};
// kSourceCount must stay last, since it sizes waveSources. A new source also needs its own Field
// line in Describe.
enum Source { kSource1, kSource2A, kSource2B, kSpareA, kSpareB, kSource4, kSourceCount };
constexpr WaveSchedule kFirstWaves{{2, 5, 8}, {kSource1, kSource1, kSource1}};
constexpr WaveSchedule kSecondWaves{{3, 7, 8}, {kSource2A, kSource2B, kSource2A}};
constexpr WaveSchedule kSpareWaves{{3, 6, 10}, {kSpareA, kSpareB, kSpareA}};
constexpr WaveSchedule kLastWaves{{3, 6, 10}, {kSource4, kSource4, kSource4}};

constexpr int kCharges = 4;
constexpr float kBarrageShare = 0.7f;
constexpr Vector3 kBlastSpread{0.32f, 0, 0};

/// Stage 21: the quarry by night. Boxes burst open in three fights, and between them four charges must be broken
/// before the fuse burns down.
class StageDirector21 final : public ArenaDirector {
public:
    StageDirector21() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector21>& type) {
        using Self = StageDirector21;
        type.Include<ArenaDirector>();
        DescribeEventFlagCue(type);
        type.Field("groundTileA", &Self::groundTileA);
        type.Field("groundTileB", &Self::groundTileB);
        type.Field("introFigureA", &Self::introFigureA);
        type.Field("introFigureB", &Self::introFigureB);
        // The sources share one array, and a member pointer cannot name a single array element, so
        // each is bound through a lambda that returns a reference to its slot.
        type.Field(
            "waveSource1", [](Self & self) -> auto& { return self.waveSources[kSource1]; });
        type.Field(
            "waveSource2A", [](Self & self) -> auto& { return self.waveSources[kSource2A]; });
        type.Field(
            "waveSource2B", [](Self & self) -> auto& { return self.waveSources[kSource2B]; });
        type.Field(
            "waveSourceSpareA", [](Self & self) -> auto& { return self.waveSources[kSpareA]; });
        type.Field(
            "waveSourceSpareB", [](Self & self) -> auto& { return self.waveSources[kSpareB]; });
        type.Field(
            "waveSource4", [](Self & self) -> auto& { return self.waveSources[kSource4]; });
        type.Field("eventController", &Self::eventController);
        type.Field("eventFigure", &Self::eventFigure);
        type.Field("eventHiddenRenderer", &Self::eventHiddenRenderer);
        type.Field("blastCentre", &Self::blastCentre);
        type.Field("eventAnimation", &Self::eventAnimation);
        type.Field("eventPieces", &Self::eventPieces);
        type.Field("eventPieceRenderers", &Self::eventPieceRenderers);
        type.Field("signalObjectA", &Self::signalObjectA);
        type.Field("signalObjectB", &Self::signalObjectB);
        type.Field("signalObjectC", &Self::signalObjectC);
        type.Field("pieceCount", &Self::pieceCount);
        type.Field("waveCount", &Self::waveCount);
        type.On(msg::Awake, &Self::Awake);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        type.On(msg::LateUpdate, &Self::StepGroundTiles);  // after the hero has moved
        // Nothing in the quarry calls for the spare waves yet; the stage keeps them ready for whatever will.
        type.On(msg::StartSpareWaves, [](Self& self) { return self.WavesRoutine(kSpareWaves, self.spareReady); });
        // A wave's end told by name always counts.
        type.On(msg::CountWave, [](Self& self) { ++self.waveCount; });
        // Only the last fight's box counts: the earlier boxes end waves of their own fights.
        type.On(msg::UnitReleasedMessage, [](Self& self) {
            // The last section's setupPending stays true until that section has been set up, so a
            // unit released in an earlier fight leaves waveCount alone.
            if (!self.sections[kSectionD].setupPending) ++self.waveCount;
        });
        // The charges break as every breakable does; a piece told by name counts alike.
        type.On(msg::ObjectBrokenMessage, &Self::PieceCountRoutine);
        type.On(msg::CountPiece, &Self::PieceCountRoutine);
        type.On(msg::StartBlastBarrage, &Self::BlastBarrageRoutine);
        // Whatever the draw, the stage's common enemy.
        for (Message even : {msg::SpawnB, msg::SpawnC})
            type.On(even, [](Self& self) {
                // The drawn value is discarded: it advances the generator and has no say in what
                // spawns.
                Random::Value();
                self.SpawnA();
            });
    }

private:
    void Awake() {
        // This handler calls the base version itself, and the lookups after it read hero.
        // playerHealth is needed later, when the barrage works out its damage.
        ArenaDirector::Awake();
        auxMarkerA = Require(object::AuxMarkerNameA);
        auxMarkerB = Require(object::AuxMarkerNameB);
        playerHealth = hero->Get<PlayerHealth>();
    }

    // After the hero has stepped on, input unlocks at about 6.45 s and the first section goes
    // active half a second later. The camera stops following before the walk and resumes after it,
    // ahead of the pan to the first target.
    Routine IntroRoutine() {
        RequireStagePrefabs();
        RequirePrefabs(pool::EffectPool, {prefab::QuarryBlastPrefab});
        RequirePrefabs(pool::StagePool, {prefab::BlastDustPrefab});
        OpenArena();
        PlayMusic(sound::Stage21Music);
        PlayAmbience(sound::StageAmbience);
        cameraController->follow = false;
        co_yield StepOnRoutine();
        cameraController->follow = true;
        co_yield Seconds{1.7f};
        FollowTarget(cameraTargetA, kTargetFollowSpeed);
        // Until this is set StepGroundTiles does nothing, so the ground tiles keep their places
        // through the walk on.
        tilesActive = true;
        co_yield Seconds{0.1f};
        introFigureA->Play(clip::EntranceMessage);
        StartRoutine(CueRoutine());
        co_yield Seconds{3.3f};
        introFigureB->Play(clip::EntranceMessage);
        co_yield Seconds{0.43f};
        AudioController::Play(sound::Stage21IntroSound);
        co_yield Seconds{0.42f};
        StartRoutine(CameraReleaseRoutine());
        co_yield Seconds{0.5f};
        hero->Send(msg::IntroWalkEndMessage);
        hero->Send(msg::UnlockInputMessage);
        PlayUiClipA();
        co_yield Seconds{0.5f};
        AudioController::Play(sound::SectionStartSoundB);
        introFigureA->Object()->Destroy();
        introFigureB->Object()->Destroy();
        ShowControls();
        // While this flag is up, Update stops calling Trigger for the second section, so the
        // fights cannot overlap.
        sections[kSectionA].active = true;
        co_yield kNextFrame;
    }

    /// Four calls across the pit in place of a countdown.
    static Routine CueRoutine() {
        // The waits sit between calls, hence the index cue - 2. They add up to 2.97 s, so the
        // fourth call sounds before IntroRoutine brings in the second figure at 3.3 s.
        static constexpr float kWaits[] = {0.73f, 0.77f, 1.47f};
        AudioController::Play(sound::Stage21CueSound.Numbered(1));
        for (int cue = 2; cue <= 4; ++cue) {
            co_yield Seconds{kWaits[cue - 2]};
            AudioController::Play(sound::Stage21CueSound.Numbered(cue));
        }
    }

    void Update() {
        WidenCamera();
        RunSection(kSectionA);
        // This runs on every frame in which neither section is active, so Trigger has to bear
        // repeated calls.
        if (!sections[kSectionA].active && !sections[kSectionC].active) Trigger(kSectionB);
        RunSection(kSectionB);
        if (!sections[kSectionB].active) {
            SectionState& pit = sections[kSectionC];
            // The pit gets no RunSection; its routine does the work instead. ArenaEventRoutine
            // clears setupPending before its first wait, which makes this condition false and
            // keeps a second event from starting.
            if (!pit.active && !sections[kSectionD].active && pit.setupPending &&
                HeroX() >= Anchor(kSectionC).Position().x)
                StartRoutine(ArenaEventRoutine());
            if (!pit.active) Trigger(kSectionD);
        }
        // The flag is sampled just before RunSection so that the marker moves once, on the frame
        // in which the last section arms the exit. Arming it anywhere outside that call would skip
        // the move.
        const bool exitWasArmed = exitArmed;
        RunSection(kSectionD);
        if (exitArmed && !exitWasArmed) auxMarkerB->SetX(kAuxParkedRight);
        WatchExit(kStage.outroX);
    }

    void StepGroundTiles() {
        if (tilesActive) kTiles.Follow(HeroX(), *groundTileA, *groundTileB);
    }

    void OnSectionClosed(Section section) override {
        // The routine gets a reference to this section's own readied slot, so finishing one
        // fight's boxes cannot release another fight.
        if (section == kSectionA) StartRoutine(WavesRoutine(kFirstWaves, readied[kSectionA]));
        if (section == kSectionB) StartRoutine(WavesRoutine(kSecondWaves, readied[kSectionB]));
        if (section != kSectionD) return;
        // The limit is measured from the right wall, so it must be taken after the walls have
        // closed around this section.
        if (stageState->deviceClass == DeviceClass::PhoneNotch)
            cameraController->rightLimit.x = arena.rightWall->Position().x - kLastFightNotchInset;
        StartRoutine(WavesRoutine(kLastWaves, readied[kSectionD]));
    }

    // Both parameters are references kept across waits, so what they name must outlive the
    // routine. The schedules are constants and the flags are members of this director; a temporary
    // would dangle after the first wait.
    Routine WavesRoutine(const WaveSchedule& schedule, bool& readyFlag) {
        for (std::size_t wave = 0; wave < schedule.waits.size(); ++wave) {
            co_yield Seconds{schedule.waits[wave]};
            // A box is called on to open, so one that cannot is an error.
            waveSources[static_cast<std::size_t>(schedule.sources[wave])]->SendRequired(msg::ActivateRoutine);
        }
        co_yield Seconds{1.2f};
        readyFlag = true;
    }

    /// The last fight takes no turn until its boxes have opened; its clock runs on meanwhile, so the first comes at
    /// once.
    void SpawnTurn(Section section, const ArenaSection& plan) override {
        if (section != kSectionD) return ArenaDirector::SpawnTurn(section, plan);
        // The order of the tests matters. While the boxes are still opening, the first one returns
        // before std::exchange runs, so the immediate turn is not used up. The first call after
        // that passes an interval of 0, and later calls pass the plan's own.
        if (!readied[kSectionD] || !SpawnTick(std::exchange(lastFightTurned, true) ? plan.wave.interval : 0)) return;
        if (HasRoom(plan.wave)) SpawnFor(plan);
    }

    // An empty arena is not enough to win: the section's boxes must have finished too, or a fight
    // could end between two of them. The last fight also needs three counted waves.
    bool Beaten(Section section) const override {
        if (section == kSectionD && waveCount < kWavesBeforeTheLastFight) return false;
        return readied[section] && ArenaDirector::Beaten(section);
    }

    void SpawnFor(const ArenaSection& plan) override {
        // Until its boxes are done, the first fight must also fit the limits in kFirstFight;
        // afterwards this extra check falls away.
        if (&plan == &kSections[kSectionA] && !readied[kSectionA] && !HasRoom(kFirstFight)) return;
        // The second fight gets nothing from here until its boxes are done, so up to then its
        // enemies of this kind come from the boxes.
        if (&plan == &kSections[kSectionB] && !readied[kSectionB]) return;
        // Until its boxes have all opened, the last fight brings one only into an empty pit.
        if (&plan == &kSections[kSectionD] && waveCount < kWavesBeforeTheLastFight && Enemies().aliveCount > 0) return;
        SpawnA();
    }

    /// One of the second kind, at the wall away from the hero; never two.
    void SpawnAlongside(const ArenaSection&) override { arena.SpawnAtOneFarWall(enemyPrefabB, HeroX(), middleX); }

    void SpawnA() const { Spawn(1); }

    // The charges.

    Routine ArenaEventRoutine() {
        SectionState& pit = sections[kSectionC];
        arena.Enclose(Anchor(kSectionC),
                      stageState->deviceClass == DeviceClass::PhoneNotch ? kUsualReach : kSections[kSectionC].reach);
        // The walls have just moved, so the middle is taken again; SpawnAlongside passes it on
        // when choosing a wall.
        middleX = arena.MiddleX();
        pit.setupPending = false;
        HideControls();
        PlayUiClipB();
        co_yield Seconds{0.5f};
        FollowTarget(cameraTargetB, kTargetFollowSpeed);
        co_yield Seconds{0.7f};
        eventFigure->Play(clip::HeroHitMessage);
        AudioController::Play(sound::FigureSound11);
        co_yield Seconds{1.18f};
        AudioController::Play(sound::BossEventSound2);
        co_yield Seconds{0.32f};
        StartRoutine(CameraReleaseRoutine());
        player->ResetGauge();
        co_yield Seconds{0.3f};
        eventAnimation->Play(clip::EventClipA);
        AudioController::Play(sound::EventSoundC);
        // Both markers stand in the pit for the length of the event, and EventEndRoutine parks
        // them again.
        auxMarkerA->SetX(kAuxInPitA);
        auxMarkerB->SetX(kAuxInPitB);
        co_yield Seconds{0.31f};
        // The reveal runs alongside this routine. Its last sound comes about 1.51 s in, close to
        // the moment the controls return at 1.5 s.
        StartRoutine(PieceRevealRoutine());
        cameraController->Shake();
        eventFigure->Stop(clip::HeroHitMessage);
        eventFigure->Play(clip::EventFigureClipB);
        eventHiddenRenderer->SetEnabled(false);
        co_yield Seconds{1};
        PlayUiClipA();
        co_yield Seconds{0.5f};
        // The hero stays on this layer while the countdown runs. EventEndRoutine and
        // BlastBarrageRoutine each put him back on his own, so any new way of ending the event
        // must do the same.
        hero->SetLayer(layer::kDead);
        ShowControls();
        eventController->Send(msg::ShowPanel);
        // From here messages drive the event: broken pieces lead to PieceCountRoutine, and
        // StartBlastBarrage leads to BlastBarrageRoutine.
        eventController->Send(msg::StartCountdown);
    }

    Routine PieceRevealRoutine() {
        for (std::size_t i = 0; i < kCharges; ++i) {
            // The pieces and their renderers are matched by index, and at() throws if either list
            // holds fewer than four.
            const Ref<Animation> piece = eventPieces.at(i);
            piece->Play(clip::PieceClip);
            piece->Object()->SetLocalY(0);
            eventPieceRenderers.at(i)->SetEnabled(true);
            co_yield Seconds{0.31f};
            AudioController::Play(sound::PieceSound.Numbered(static_cast<int>(i) + 1));
            // The short gap is skipped after the last piece. With it, pieces start 0.4 s apart: at
            // 0, 0.4, 0.8 and 1.2 s.
            if (i + 1 < kCharges) co_yield Seconds{0.09f};
        }
    }

    /// Each broken charge counts a step later; every count from the fourth on ends the event, again if need be.
    Routine PieceCountRoutine() {
        ++pieceCount;
        // The count rises at once but is tested a frame later, so pieces broken together all see
        // the full total. With two already broken and two more in one frame, both routines resume
        // at 4 and both go on to the ending.
        co_yield kNextFrame;
        if (pieceCount < kCharges) co_return;
        eventController->Send(msg::StopCountdown);
        eventController->Send(msg::CheckTimeAward);
        StartRoutine(EventEndRoutine());
    }

    Routine EventEndRoutine() {
        co_yield Seconds{2};
        eventAnimation->Play(clip::EventEndClip);
        AudioController::Play(sound::EventEndSound);
        auxMarkerA->SetX(kAuxParkedLeft);
        auxMarkerB->SetLocalX(kAuxBParkedLocal);
        // The pit's plan ends in End::Nothing and Update does not run that section, so the
        // clearing is done here by hand.
        SectionCleared(kStage.clearedFinal);
        StartRoutine(SignalRoutine());
        co_yield Seconds{1};
        eventController->Send(msg::HidePanel);
        hero->SetLayer(layer::kHero);
    }

    Routine SignalRoutine() const {
        signalObjectA->Send(msg::SignalMessage);
        signalObjectB->Send(msg::SignalMessage);
        co_yield Seconds{2};
        signalObjectC->Send(msg::SignalMessage);
    }

    /// The fuse has burnt down: the charges go off around the hero.
    Routine BlastBarrageRoutine() {
        stageState->PlayFigureClip(6);
        AudioController::Play(sound::BarrageSound);
        const bool fromLeft = Random::Range(1, 3) == 1;
        hero->Send(msg::SkillReleaseSequence);  // ends a skill he channels, even one that the blow misses
        hero->SetLayer(layer::kHero);
        // The share is taken from full health, not from what is left, and the cast drops the
        // fraction: a maximum of 55 gives 38.5, dealt as 38.
        const int damage = static_cast<int>(static_cast<float>(playerHealth->maxHealth) * kBarrageShare);
        if (fromLeft)
            player->TakeHitFromLeft(damage);
        else
            player->TakeHitFromRight(damage);
        player->TryFlash();  // on the hero, like every start of it, so its gate reopens whoever asked
        for (const Ref<Animation>& piece : eventPieces) piece->Object()->Send(msg::BossClipA3);
        // Three blasts go off together and nine more follow 0.13 s apart, twelve in all, with the
        // last at about 1.17 s.
        SpawnBlast();
        SpawnBlast();
        SpawnBlast();
        co_yield Seconds{0.13f};
        for (int blast = 1; blast < 10; ++blast) {
            SpawnBlast();
            co_yield Seconds{0.13f};
        }
    }

    void SpawnBlast() const {
        const float rx = Random::Range(-0.3f, 0.3f);
        const float ry = Random::Range(0.015f, 0.1f);
        const float rz = Random::Range(-0.2f, 0.05f);
        // The fixed spread shifts the whole scatter to one side: with the random part, x lands
        // between 0.02 and 0.62 beyond the centre. Blast and dust share this point, each with a
        // small offset of its own.
        const Vector3 at = blastCentre->Position() + kBlastSpread + Vector3{rx, ry, rz};
        AudioController::Play(sound::BlastSound);
        const Ref<GameObject> blast =
            Pool(pool::EffectPool).Spawn(prefab::QuarryBlastPrefab, at + Vector3{0, -0.015f, 0.09f});
        const Ref<GameObject> dust =
            Pool(pool::StagePool).Spawn(prefab::BlastDustPrefab, at + Vector3{0, 0.14f, -0.05f}, kTilt);
        if (dust) dust->Send(msg::SpawnSetupMessage);
        if (blast) {
            const Vector3 scale = blast->LocalScale();
            // The x scale is set outright to 1 or -1 instead of being multiplied, so a pooled
            // blast that was mirrored last time carries nothing over.
            blast->SetLocalScale({Random::Range(0, 2) == 1 ? -1.f : 1.f, scale.y, scale.z});
            Pool(pool::EffectPool).DespawnAfter(blast, 1.111111f);
        }
        cameraController->Shake();
    }

    static constexpr float kAuxInPitA = 3.822f, kAuxInPitB = 4.586f;
    // kAuxBParkedLocal is a local x for SetLocalX, while the other positions go to SetX; the two
    // kinds are not interchangeable.
    static constexpr float kAuxParkedLeft = -5, kAuxBParkedLocal = -7.041f, kAuxParkedRight = 15;

    Ref<PlayerHealth> playerHealth;
    Ref<GameObject> groundTileA, groundTileB;
    Ref<BoneAnimation> introFigureA, introFigureB;
    std::array<Ref<GameObject>, kSourceCount> waveSources;
    // Indexed by section. The pit's slot is never set, so Beaten is false for that section
    // whatever the base class says.
    std::array<bool, 4> readied{};  ///< Per section: its boxes have all opened.
    bool lastFightTurned = false;
    bool spareReady = false;
    bool tilesActive = false;

    Ref<GameObject> eventController;
    Ref<BoneAnimation> eventFigure;
    Ref<Renderer> eventHiddenRenderer;
    Ref<GameObject> blastCentre;
    Ref<Animation> eventAnimation;
    // Must line up index for index with eventPieceRenderers. The reveal uses the first four, while
    // the barrage messages every entry.
    std::vector<Ref<Animation>> eventPieces;
    std::vector<Ref<Renderer>> eventPieceRenderers;
    int pieceCount = 0;
    Ref<GameObject> signalObjectA, signalObjectB, signalObjectC;
    Ref<GameObject> auxMarkerA, auxMarkerB;
    int waveCount = 0;
};

/// A lamp over the pit's way out that lights when the charges are safe.
class SignalLamp final : public Script {
public:
    static void Describe(ScriptType<SignalLamp>& type) {
        // The Animation is looked up on this same object when the signal comes, so a lamp needs
        // one beside the script.
        type.On(msg::SignalMessage, [](SignalLamp& self) { self.Get<Animation>()->Play(clip::SignalClip); });
    }
};

}  // namespace

// Both scripts live in an unnamed namespace, so this function is how the rest of the program
// reaches them.
void RegisterStage21(ScriptRegistry& registry) { registry.Add<StageDirector21, SignalLamp>(); }

}  // namespace cinder
