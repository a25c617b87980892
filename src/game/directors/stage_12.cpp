#include <algorithm>

#include "game/directors/arena_director.h"
#include "game/directors/prelude.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

using End = ArenaSection::End;

// All three fights count the ink spirits; the first waits for the captive's keeper to fall.
constexpr EnemyGroupId kSpirits = EnemyGroupId::B;
constexpr ArenaSection kSections[] = {
    {object::SectionAnchorNameA,
     kUsualReach,
     {.quota = 6, .aliveLimit = 3, .group = kSpirits},
     0.9f,
     End::ClearedFinal},
    {object::SectionAnchorNameB,
     kUsualReach,
     {.quota = 12, .aliveLimit = 4, .group = kSpirits},
     0.9f,
     End::ClearedFinal},
    {object::SectionAnchorNameC, kUsualReach, {.quota = 7, .aliveLimit = 4, .group = kSpirits}, 0.9f, End::Exit},
};
constexpr ArenaLayouts kLayouts = WallsAround({0.29f, 3.25f}, {0.447f, 3.093f});
constexpr ArenaStage kStage{
    .facts = {.number = 12, .clearsBothGroups = true, .leavesMissingEmpty = true},
    .opening = kLayouts,
    .cleared = kLayouts,
    .clearedFinal = kLayouts,
    .sections = kSections,
    .outroX = 3.75226f,
};

constexpr float kHoverY = kGroundY + 0.2f, kNearHeroSpread = 0.5f, kWallMargin = 0.5f;

/// Stage 12: a captive on the shore, whose keeper the hero must beat before the spirits rise from the mire.
class StageDirector12 final : public ArenaDirector {
public:
    StageDirector12() : ArenaDirector(kStage) {}

    static void Describe(ScriptType<StageDirector12>& type) {
        using Self = StageDirector12;
        type.Include<ArenaDirector>();
        DescribeEventFlagCue(type);
        DescribeCutsceneCues(type);
        type.Field("enemyPrefabC", &Self::enemyPrefabC);
        type.Field("enemyPrefabD", &Self::enemyPrefabD);
        type.Field("releaseHideObject", &Self::releaseHideObject);
        type.Field("figure", &Self::figure);
        type.On(msg::Start, &Self::IntroRoutine);
        type.On(msg::Update, &Self::Update);
        // The controls come as the hero reaches his first stop, or sooner if the scene asks for them.
        for (Message arrived : {msg::GiveControl, msg::WalkArrivedMessage}) type.On(arrived, &Self::GiveControl);
        type.On(msg::StartFigureRelease, &Self::FigureReleaseRoutine);
        type.On(msg::StopIntroSounds, &Self::StopIntroSounds);
        // This stage's own section C is its second fight.
        type.On(msg::ActivateSectionC, [](Self& self) { self.sections[kSectionB].active = true; });
        // Even odds, the keeper's kind on the low draw.
        for (Message even : {msg::SpawnB, msg::SpawnC})
            type.On(even, [](Self& self) { self.Spawn(0.5f, self.enemyPrefabB, self.enemyPrefabA); });
        type.On(msg::SpawnD, [](Self& self) { self.SpawnFor(kSections[kSectionB]); });
        type.On(msg::SpawnNearHero, &Self::SpawnNearHero);
    }

private:
    void FindBeforeHero() override {
        ArenaDirector::FindBeforeHero();
        figureRenderer = figure->Get<Renderer>();
    }

    Routine IntroRoutine() {
        FindPools({pool::UnitPool, pool::StagePool});
        OpenArena();
        PlayMusic(sound::StageMusic12);
        PlayAmbience(sound::StageAmbience, Restart::UnlessPlaying);
        introSoundA = AudioController::Play(sound::Stage12IntroSoundA);
        introSoundB = AudioController::Play(sound::Stage12IntroSoundB);
        cameraController->follow = false;
        co_yield WalkInRoutine();
        cameraController->follow = true;
    }

    // Each fight starts only while the other two rest.
    void Update() {
        WidenCamera();
        for (const Section section : {kSectionA, kSectionB, kSectionC}) {
            if (std::ranges::none_of(sections, &SectionState::active)) Trigger(section);
            RunSection(section);
        }
        WatchExit(kStage.outroX);
    }

    void OnSectionClosed(Section section) override {
        if (section == kSectionA && figureRenderer->IsEnabled()) StartRoutine(FigureReleaseRoutine());
    }

    // Nothing of the first fight's spirits comes, nor can it end, before the keeper is out and down.
    bool HeldBack(Section section) const override {
        const EnemyGroup& keeper = stageState->groupA;
        return section == kSectionA && (keeper.spawnedCount < 1 || keeper.killedCount < 1);
    }

    void SpawnFor(const ArenaSection& plan) override {
        if (&plan != &kSections[kSectionB]) return SpawnNearHero();
        CheckAtSpawn(pool::UnitPool, enemyPrefabC);
        arena.SpawnAtFarWall(enemyPrefabC, HeroX(), middleX, kHoverY);
    }

    /// About the hero, but never closer to a wall than half a metre before the spread.
    void SpawnNearHero() const {
        const float left = arena.leftWall->Position().x + kWallMargin;
        const float right = arena.rightWall->Position().x - kWallMargin;
        const float heroX = HeroX();
        const float x = (heroX < left    ? left
                         : heroX > right ? right
                                         : heroX) +
                        Random::Range(-kNearHeroSpread, kNearHeroSpread);
        const float z = hero->Position().z + Random::Range(-kNearHeroSpread, kNearHeroSpread);
        CheckAtSpawn(pool::UnitPool, enemyPrefabD);
        Pool(pool::UnitPool).Spawn(enemyPrefabD, {x, kGroundY, z});
    }

    bool FigureShown() const { return figureRenderer->IsEnabled(); }

    Routine FigureReleaseRoutine() {
        co_yield Seconds{0.2f};
        if (FigureShown()) figure->Play(clip::FigureClipC);
        co_yield Seconds{0.55f};
        if (introSoundB) introSoundB.Stop();
        if (FigureShown()) AudioController::Play(sound::CountdownSoundB);
        co_yield Seconds{0.4f};
        if (introSoundA) introSoundA.FadeOut(0.65f);
        co_yield Seconds{0.4f};
        if (!FigureShown()) co_return;
        const Vector3 at = figure->Position();
        CheckAtSpawn(pool::UnitPool, enemyPrefabB);
        Pool(pool::UnitPool).Spawn(enemyPrefabB, {at.x, kGroundY, at.z});
        releaseHideObject->SetActiveRecursively(false);
    }

    void StopIntroSounds() const {
        if (introSoundB) introSoundB.Stop();
        if (introSoundA) introSoundA.Stop();
    }

    PrefabName enemyPrefabC, enemyPrefabD;  ///< The hovering spirits, and the mire hands about the hero.
    Ref<GameObject> releaseHideObject;      ///< The captive's bonds, gone as the keeper steps out.
    Ref<BoneAnimation> figure;
    Ref<Renderer> figureRenderer;
    AudioObject introSoundA, introSoundB;
};

}  // namespace

void RegisterStage12(ScriptRegistry& registry) { registry.Add<StageDirector12>(); }

}  // namespace cinder
