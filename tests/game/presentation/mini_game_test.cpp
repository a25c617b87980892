/*
 * Plays the mini game through simulated touches and keys, and checks the controller, the fighter,
 * the enemies and what the displays show. Open loads the scene, takes hold of its controller and
 * fighter and waits until a game can be started; BeginAlone goes on to start one that enemies stay
 * out of, so that a test can place its own. Two tests play real fights by calling FightOn or
 * FightOnByKeys in a loop, while others set kills, modes, states or damage directly. Results are
 * read after waits matched to the length of a swing, a flight or a clip.
 */
#include <algorithm>
#include <filesystem>

#include "game/names/keys.h"
#include "game/names/mini_game.h"
#include "game/presentation/minigame/bone_popup.h"
#include "game/presentation/minigame/ground_plane.h"
#include "game/presentation/minigame/mini_game_audio.h"
#include "game/presentation/minigame/mini_game_controller.h"
#include "game/presentation/minigame/mini_game_enemy.h"
#include "game/presentation/minigame/mini_game_hud.h"
#include "game/presentation/minigame/mini_game_player.h"
#include "game/presentation/minigame/mini_game_power_up.h"
#include "game/presentation/minigame/mini_game_spawner.h"
#include "platform/audio/audio_source.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/camera.h"
#include "platform/services/browser.h"
#include "platform/sprites/particle_system.h"
#include "support/game_test.h"
#include "support/text_fit.h"

namespace cinder {
namespace {

using GameState = MiniGameController::State;
using PlayerState = MiniGamePlayer::State;
using EnemyState = MiniGameEnemy::State;

// The helpers read game and player, which Open sets, so Open or BeginAlone has to come first.
// After a relaunch or another load the old references belong to the old scene, and Open has to be
// called again.
class MiniGameTest : public GameTest {
protected:
    void Open() {
        Load("MiniGame");
        game = FindAll<MiniGameController>().at(0);
        player = game->player;
        // A failed ASSERT leaves this function only; the test that called it runs on.
        ASSERT_TRUE(Reaches(GameState::Ready));
    }
    /// Starts a game that no enemy joins by itself.
    void BeginAlone() {
        Open();
        // Inactive enemies are included, and all are reserved before the tap, because the tap is
        // what starts the game.
        for (const Ref<MiniGameEnemy>& enemy : FindAll<MiniGameEnemy>(true)) enemy->reserved = true;
        Tap(Pixel({}));
        Wait(1);
    }
    // Takes the first enemy, active or not, and stands it idle dx to the fighter's right, or to
    // the left if dx is negative. The position is set last, so nothing done by Activate or
    // SetState can displace it.
    Ref<MiniGameEnemy> PlaceEnemy(float dx) {
        const Ref<MiniGameEnemy> enemy = FindAll<MiniGameEnemy>(true).at(0);
        enemy->Activate();
        enemy->SetState(EnemyState::Idle);
        enemy->SetPosition(player->Position() + kRight * dx);
        return enemy;
    }
    // Lets the game run until the state comes up, and gives false if the time runs out first.
    bool Reaches(GameState state, float seconds = 5) {
        return WaitUntil([&] { return game->GetState() == state; }, seconds);
    }
    void Hold(Vector3 point, float seconds) {
        Feed().TouchDown(0, Pixel(point));
        Wait(seconds);
        // The pixel is worked out again for the release, so the finger lifts from the same point
        // of the world even if the camera has moved during the hold.
        Feed().TouchUp(0, Pixel(point));
        Step(2);
    }
    void Swing(Vector3 point) {
        Tap(Pixel(point));
        // Gives the blow time to tell before the caller looks at its effect.
        Wait(0.32f);
    }
    /// Down for as long, then up.
    void HoldArrows(Vector2 way, float seconds) {
        // Both axes are set before any time passes, so a diagonal is one press and not two.
        Feed().SetAxis(key::HorizontalAxis, way.x);
        Feed().SetAxis(key::VerticalAxis, way.y);
        Wait(seconds);
        Feed().SetAxis(key::HorizontalAxis, 0);
        Feed().SetAxis(key::VerticalAxis, 0);
        Step(2);
    }
    /// By keys alone: swings at an enemy within reach, J where the fighter faces it and a tapped arrow where it does
    /// not, or waits for one.
    void FightOnByKeys() {
        for (const Ref<MiniGameEnemy>& enemy : FindAll<MiniGameEnemy>()) {
            const Vector3 offset = enemy->Position() - player->Position();
            // Within reach means less than 170 across and 45 up or down. A defeated enemy is
            // passed over, or the fighter would go on striking at it while others close in.
            if (enemy->Is(EnemyState::Defeated) || Abs(offset.x) >= 170 || Abs(offset.y) >= 45) continue;
            if (Sign(offset.x) == player->FacingX())
                Press(key::AttackKey);
            else
                HoldArrows({Sign(offset.x), 0}, 0.05f);
            Wait(0.3f);
            return;
        }
        // With nobody in reach one frame still has to pass. The callers loop on kills and on the
        // clock, and neither would move otherwise.
        Step();
    }
    /// Swings at an enemy within reach, or waits for one.
    void FightOn() {
        // Unlike the fight by keys, this needs no look at the facing: the touch lands on the enemy
        // and so gives the direction itself.
        for (const Ref<MiniGameEnemy>& enemy : FindAll<MiniGameEnemy>()) {
            const Vector3 offset = enemy->Position() - player->Position();
            if (!enemy->Is(EnemyState::Defeated) && Abs(offset.x) < 170 && Abs(offset.y) < 45)
                return Swing(enemy->Position());
        }
        Step();
    }

    static Vector2 Pixel(Vector3 point) { return Camera::Main()->WorldToScreenPoint(point).XY(); }
    static Ref<GameObject> Named(std::string_view path) { return Find(ObjectName::From(path)); }
    static bool Sounds(SoundId id) {
        return std::ranges::any_of(FindAll<AudioSource>(),
                                   [id](Ref<AudioSource> s) { return s->clip == id && s->IsPlaying(); });
    }
    // The art put in place of the weapon bone's own; it tests as false when there is none.
    SpriteName Weapon() const { return player->Object()->GetInChildren<Figure>()->SwappedArt(object::HeldWeaponBone); }
    /// What a number display draws.
    static std::string Reading(Ref<BoneNumberDisplay> display) {
        const Ref<Figure> figure = display->Get<Figure>();
        std::string text;
        // Goes from the millions down to the units. A visible place gives the last character of
        // its art's name, and hidden places give nothing, so 7 reads "7". The separators follow
        // places 6 and 3, as in "1,234,567".
        for (int place = 6; place >= 0; --place) {
            const ObjectName bone = object::DigitNamePrefix.Numbered(place);
            if (figure->IsBoneVisible(bone)) text += figure->SwappedArt(bone).Text().back();
            if (place == 6 && figure->IsBoneVisible(object::SeparatorBone2)) text += ',';
            if (place == 3 && figure->IsBoneVisible(object::SeparatorBone1)) text += ',';
        }
        return text;
    }

    Ref<MiniGameController> game;
    Ref<MiniGamePlayer> player;
};

TEST_F(MiniGameTest, IsPlayedFromTitleToGameOverAndAgainByTouchAlone) {
    const SoundId music("NightShiftMusic");
    Open();
    Tap(Pixel({}));
    EXPECT_TRUE(Sounds(music));
    EXPECT_TRUE(FindAll<MiniGameEnemy>().empty()) << "not while the title is up";

    while (game->Kills() < 8 && game->GetState() == GameState::Playing && Time::Now() < 120) FightOn();
    // Read after the loop and used from here on, because the loop may end above eight.
    const int kills = game->Kills();
    ASSERT_GE(kills, 8);
    // The nth kill is worth 2 + 3n, so k kills make 2k + 3k(k + 1) / 2. For eight that is 16 + 108
    // = 124.
    EXPECT_EQ(game->hud->scoreDisplay->CurrentValue(), 2 * kills + 3 * kills * (kills + 1) / 2);
    EXPECT_EQ(Reading(game->hud->killsDisplay), Concat(kills));
    EXPECT_TRUE(Named("Banner"));

    // The finger rests on the power-up long enough for the fighter to walk there and pick it up.
    Hold(game->powerUp->Position(), 2.5f);
    EXPECT_EQ(Weapon(), sprite::ModeTexture1);
    EXPECT_FALSE(Named("PowerUp") || Named("Banner") || Named("Title") || Named("Link"));
    EXPECT_EQ(FindAll<MiniGameEnemy>().size(), 3u);

    // Nobody fights from here on, so the enemies wear the fighter down by themselves.
    ASSERT_TRUE(Reaches(GameState::GameOver, 60));
    EXPECT_TRUE(Named("GameOver") && Sounds(sound::GameOverSound) && !Sounds(music));
    // A tap just after the defeat must not start a new game; that has to wait until the state is
    // Ready again.
    Tap(Pixel({}));
    EXPECT_EQ(game->GetState(), GameState::GameOver);

    ASSERT_TRUE(Reaches(GameState::Ready));
    Tap(Pixel({}));
    EXPECT_TRUE(player->Is(PlayerState::Idle));
    EXPECT_FALSE(Named("GameOver") || Weapon());
    // Back to a crowd of one, where there were three before: the kills of the last game no longer
    // count.
    EXPECT_EQ(FindAll<MiniGameEnemy>().size(), 1u);
    while (game->Kills() < 1 && Time::Now() < 240) FightOn();
    // The first kill gives 2 + 3 = 5, which also shows that the score began again from zero.
    EXPECT_EQ(Reading(game->hud->scoreDisplay), "5");
}

TEST_F(MiniGameTest, IsPlayedToAScoreAndLeftByKeysAlone) {
    Open();
    Press(key::SelectKey);
    ASSERT_EQ(game->GetState(), GameState::Playing);
    EXPECT_TRUE(player->Is(PlayerState::Idle)) << "the key that starts a game swings at nothing";

    while (game->Kills() < 4 && game->GetState() == GameState::Playing && Time::Now() < 120) FightOnByKeys();
    const int kills = game->Kills();
    ASSERT_GE(kills, 4);
    // The same sum as in the game by touch; four kills make 8 + 30 = 38.
    EXPECT_EQ(game->hud->scoreDisplay->CurrentValue(), 2 * kills + 3 * kills * (kills + 1) / 2);

    // The press is fed in two halves, because the request to quit is due only when the key comes
    // up.
    Feed().SetKey(key::PauseKey, true);
    Step();
    EXPECT_FALSE(engine->QuitRequested()) << "not before the key comes up";
    Feed().SetKey(key::PauseKey, false);
    Step();
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(MiniGameTest, ItsTextsNameTheKeysBesideTheTouchAndFitEveryScreenInBothLanguages) {
    struct Words {
        const char* language;
        PromptWords start, swing, walk;
    };
    OnEveryScreenInEachLanguage<Words>(
        {{"en", {"en", "Tap", "Enter"}, {"en", "Tap", "J"}, {"en", "hold", "arrow"}},
         {"es", {"es", "Toca", "Intro"}, {"es", "Toca", "J"}, {"es", "mantén", "flecha"}}},
        [&](const Words& words) {
            Open();
            Wait(1);
            // One line of the title holds both hints, so the same mesh is checked once for the
            // swing and once for the walk.
            for (const PromptWords& said : {words.swing, words.walk})
                ExpectNamesBothAndFits(*Named("Title/Face/Line")->Get<TextMesh>(), said);
            ExpectNamesBothAndFits(*Named("Title/Prompt")->Get<TextMesh>(), words.start);
            Press(key::SelectKey);
            // Far more damage than the fighter can take. It is the quick way to the game-over
            // prompt, which is read once the game is Ready again.
            player->TakeDamage(1e6f);
            ASSERT_TRUE(Reaches(GameState::Ready, 10));
            ExpectNamesBothAndFits(*Named("GameOver/Prompt")->Get<TextMesh>(), words.start);
        });
}

TEST_F(MiniGameTest, AnArrowTappedSwingsThatWayAndHeldWalksThereAndJSwingsWhereTheFighterFaces) {
    const struct {
        Vector2 way;  ///< None for J.
        float seconds;
        bool attacks;
        Vector2 walk;  ///< Which way it went, by sign.
        float facing;
    } presses[] = {{{1, 0}, 0.1f, true, {}, 1},        {{-1, 0}, 0.1f, true, {}, -1},
                   {{1, 0}, 0.5f, false, {1, 0}, 1},   {{-1, 1}, 0.5f, false, {-1, 1}, -1},
                   {{0, -1}, 0.5f, false, {0, -1}, 1}, {{}, 0, true, {}, 1}};
    for (const auto& press : presses) {
        SCOPED_TRACE(Concat(press.way.x, ' ', press.way.y, ' ', press.seconds));
        BeginAlone();
        // Facing right to begin with, so the rows without a sideways arrow, straight down and J,
        // must leave it at 1.
        player->FaceTowards(1);
        const Vector3 start = player->Position();
        if (press.way == Vector2{})
            Press(key::AttackKey);
        else
            HoldArrows(press.way, press.seconds);
        // Read only a couple of frames after the release, while a swing is still under way.
        EXPECT_EQ(player->Is(PlayerState::Attacking), press.attacks);
        const Vector3 moved = player->Position() - start;
        // The vertical arrow shows as movement in z. Shifts of up to 20 count as standing still,
        // so a small one during a swing is not taken for a walk.
        EXPECT_EQ(Vector2(Abs(moved.x) > 20 ? Sign(moved.x) : 0, Abs(moved.z) > 20 ? Sign(moved.z) : 0), press.walk);
        EXPECT_TRUE(player->Is(PlayerState::Attacking) || player->Is(PlayerState::Idle)) << "let go, it stops";
        EXPECT_EQ(player->FacingX(), press.facing);
    }
}

TEST_F(MiniGameTest, TheLinkOpensTheGamesOwnPageUntilTheFirstGameWithoutStartingOne) {
    Open();
    ASSERT_TRUE(Named("Link"));
    Tap(Named("Link"));
    const std::string page = Shared<Browser>().lastUrl;
    ASSERT_FALSE(page.empty());
    if (page.starts_with("file://")) {
        EXPECT_TRUE(std::filesystem::is_regular_file(page.substr(7))) << page;
    }
    // The tap on the link must not also count as the tap that starts a game.
    EXPECT_EQ(game->GetState(), GameState::Ready);
    Tap(Pixel({}));
    EXPECT_EQ(game->GetState(), GameState::Playing);
    EXPECT_FALSE(Named("Link"));
    // Ends the game at once, to see that the link stays away when the title's turn comes round
    // again.
    player->TakeDamage(1e6f);
    ASSERT_TRUE(Reaches(GameState::Ready, 10));
    EXPECT_FALSE(Named("Link")) << "once a game has begun";
}

TEST_F(MiniGameTest, OnlyEarlyTabletsGetTheLargerView) {
    for (const auto& [generation, size] : {std::pair{7, 384}, {10, 384}, {12, 384}, {8, 320}, {11, 320}, {39, 320}}) {
        // Set before the relaunch and the load, so the scene opens under this generation. The
        // numbers on either side are tried because the larger view is not a simple range: 7, 10
        // and 12 have it, 8 and 11 do not.
        settings.deviceGeneration = generation;
        Relaunch();
        Load("MiniGame");
        for (const Ref<Camera>& camera : Camera::Enabled()) EXPECT_EQ(camera->orthographicSize, size) << generation;
    }
}

TEST_F(MiniGameTest, APressIsATapAWalkOrNothing) {
    // In turn: a short touch swings; a short one that slides 90 before lifting does nothing; a
    // long one walks; a long one only 30 away is too near to walk to.
    const struct {
        float offset, seconds, travel;
        bool attacks, walks;
    } presses[] = {{200, 0.1f, 0, true, false},
                   {200, 0.1f, 90, false, false},
                   {200, 0.5f, 0, false, true},
                   {30, 0.5f, 0, false, false}};
    for (const auto& press : presses) {
        SCOPED_TRACE(Concat(press.offset, ' ', press.seconds, ' ', press.travel));
        BeginAlone();
        const Vector3 start = player->Position();
        Feed().TouchDown(0, Pixel(start + kRight * press.offset));
        Wait(press.seconds);
        Feed().TouchUp(0, Pixel(start + kRight * (press.offset + press.travel)));
        Step();
        EXPECT_TRUE(player->Is(press.attacks ? PlayerState::Attacking : PlayerState::Idle));
        EXPECT_EQ(player->Position().x > start.x, press.walks);
        // The presses all fall to the fighter's right, and the model must end up mirrored even
        // where no swing or walk comes of them.
        EXPECT_EQ(Named("Model")->LocalScale().x, -1);
    }
}

TEST_F(MiniGameTest, TheFighterSlidesAlongWallsStopsAtTheFingerAndCanStrikeTheGong) {
    BeginAlone();
    // The finger lies beyond the walls both to the right and upwards, and five seconds are enough
    // to come to rest in the corner.
    Hold({560, 300, 0}, 5);
    EXPECT_NEAR(player->Position().x, 382, 2);
    EXPECT_NEAR(player->Position().z, -2, 2);
    // On the ground, height and depth are the same number; a walk must not pull them apart.
    EXPECT_EQ(player->Position().y, player->Position().z);

    Hold({-150, -10, 0}, 3);
    EXPECT_LE(Distance(player->Position(), OnGround(-150, -10)), 20);
    Swing({-300, 0, 0});
    EXPECT_TRUE(Sounds(sound::SoundColliderSound1));
}

TEST_F(MiniGameTest, TheKillsDecideTheCrowdAndAPowerUpIsOfferedAtExactlyItsCount) {
    BeginAlone();
    // The crowd grows in steps: still one at 1 kill, two from 2, a jump from eight at 89 to ten at
    // 90, and no more than ten after that.
    const std::pair<int, int> crowds[] = {{0, 1}, {1, 1}, {2, 2}, {13, 3}, {89, 8}, {90, 10}, {500, 10}};
    for (const auto& [kills, crowd] : crowds) {
        game->SetKills(kills);
        EXPECT_EQ(game->MaxEnemiesFor(), crowd) << kills;
    }
    // Two kills short of the offer, so that the count just before it is seen to bring nothing.
    game->SetKills(28);
    game->OnEnemyKilled(player->Position());
    EXPECT_FALSE(game->powerUp->Object()->IsActive()) << "none at 29";
    game->OnEnemyKilled(player->Position());
    EXPECT_EQ(game->Kills(), 30);
    EXPECT_TRUE(game->powerUp->Object()->IsActive()) << "the second one at 30";
}

TEST_F(MiniGameTest, EachModeFellsAnEnemyInItsNumberOfBlowsAndKnocksItAway) {
    for (const auto& [mode, blows] : {std::pair{0, 3}, {kLightMode, 2}, {kHeavyMode, 1}}) {
        SCOPED_TRACE(mode);
        BeginAlone();
        player->EnterMode(mode);
        Wait(1);
        const Ref<MiniGameEnemy> enemy = PlaceEnemy(40);
        // Deals every blow but the last: two in mode 0, one in the light mode and none in the
        // heavy one.
        for (int blow = 1; blow < blows; ++blow) {
            const float before = enemy->Position().x;
            Swing(enemy->Position());
            enemy->TakeHit({}, 99);  // Ignored: it is still flying.
            Wait(0.1f);
            // The push is measured from where the enemy stood before the blow, and must exceed 30.
            EXPECT_GT(enemy->Position().x, before + 30);
        }
        // If the extra hit of 99 had counted, the enemy would already be dead here.
        EXPECT_EQ(game->Kills(), 0);
        Swing(enemy->Position());
        // The first of these two swings fells the enemy. The second falls on one already beaten
        // and must not add another kill.
        Swing(enemy->Position());
        EXPECT_EQ(game->Kills(), 1);
        EXPECT_TRUE(WaitUntil([&] { return enemy->Is(EnemyState::Inactive); }, 1));
    }
}

TEST_F(MiniGameTest, AnEnemyAttacksOnlyAfterAChaseAndDrainsTheGaugeBlowByBlow) {
    BeginAlone();
    const Ref<BoneAnimation> gauge = game->hud->healthGauge->Get<BoneAnimation>();
    const Ref<MiniGameEnemy> enemy = PlaceEnemy(80);
    // At 80 the enemy is within reach, yet it stays idle: an attack has to come out of a chase.
    Wait(3);
    EXPECT_TRUE(enemy->Is(EnemyState::Idle));

    // A chase that finds the fighter within reach stands still rather than settling onto the ground.
    enemy->Translate(kUp * 10);
    enemy->SetState(EnemyState::Chasing);
    const Vector3 stand = enemy->Position();
    Step();
    // It was lifted 10 off the ground, so even one step of settling would show as a changed
    // position.
    EXPECT_EQ(enemy->Position(), stand);
    EXPECT_TRUE(enemy->Is(EnemyState::Attacking));
    enemy->Translate(kDown * 10);
    enemy->SetState(EnemyState::Idle);

    // Now 180 away, far enough for the enemy to start the chase by itself.
    enemy->Translate(kRight * 100);
    // The fill clip first plays when the first blow lands, and the waits below are counted from
    // that moment.
    ASSERT_TRUE(WaitUntil([&] { return gauge->IsPlaying(clip::GaugeFillClip); }));
    // Each blow takes 0.08 of the gauge. The readings come about 0.9 s and 2.2 s after the first
    // blow, once the gauge has settled and before the next blow.
    for (const float left : {0.92f, 0.84f}) {
        Wait(0.9f);
        EXPECT_NEAR(gauge->State(clip::GaugeFillClip).NormalizedTime(), left, 1e-4);
        Wait(0.4f);
    }
}

TEST_F(MiniGameTest, TheGaugeClampsItsFractionToTheEmptyAndFullPoses) {
    Open();
    const Ref<BoneGauge> gauge = game->hud->healthGauge;
    const Ref<BoneAnimation> figure = gauge->Get<BoneAnimation>();
    for (const auto& [fraction, pose] : {std::pair{-0.3f, clip::GaugeEmptyClip},
                                         {0.f, clip::GaugeEmptyClip},
                                         {1.7f, clip::GaugeFullClip},
                                         {0.25f, clip::GaugeFillClip}}) {
        SCOPED_TRACE(fraction);
        // Cleared each time, so a pose left over from the row before cannot pass for the one
        // expected.
        gauge->ResetGauge();
        gauge->SetFraction(fraction);
        Step();
        EXPECT_TRUE(figure->IsPlaying(pose));
    }
    // Relies on 0.25 being the last row above; the gauge still stands there.
    EXPECT_NEAR(figure->State(clip::GaugeFillClip).NormalizedTime(), 0.25f, 1e-4);
}

TEST_F(MiniGameTest, ABlowStartsNoClipUntilTheLastOneFellsTheFighter) {
    BeginAlone();
    const Ref<BoneAnimation> animator = player->Object()->GetInChildren<BoneAnimation>();
    // With everything stopped, any clip found playing afterwards was started by the blow.
    animator->StopAll();
    player->TakeDamage(1);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(game->GetState(), GameState::Playing);

    player->TakeDamage(1e6f);
    // No frame is stepped in between: the clip, the fighter's state and the end of the game all
    // follow within the call.
    EXPECT_TRUE(animator->IsPlaying(clip::PlayerDeathClip));
    EXPECT_TRUE(player->Is(PlayerState::Defeated));
    EXPECT_EQ(game->GetState(), GameState::GameOver);
}

TEST_F(MiniGameTest, NumbersAreClampedGroupedAndCentred) {
    // A number above what the digits can hold becomes all nines, and one below zero becomes 0. The
    // display shifts by 12 for each digit shown, separators not counted: 305 gives 36, and "9,999"
    // gives 48.
    const struct {
        int digits, number;
        const char* reading;
        float x;
    } rows[] = {
        {4, 12345, "9,999", 48}, {4, 7, "7", 12}, {4, -3, "0", 12}, {7, 305, "305", 36}, {7, 1234567, "1,234,567", 84}};
    for (const auto& row : rows) {
        const auto display = Make(Concat("{extends: BoneCounter, BoneNumberDisplay: {digitCount: ", row.digits, "}}"))
                                 ->Get<BoneNumberDisplay>();
        // Lights up every place first, so digits that the real number does not need must be hidden
        // again.
        display->SetNumber(8888888);
        display->SetNumber(row.number);
        EXPECT_EQ(Reading(display), row.reading);
        EXPECT_EQ(display->Position().x, row.x);
    }
}

TEST_F(MiniGameTest, APoolWithoutFixedPointsIsStillBuiltAndAnEnemyPutBackToNoStateKeepsItsDust) {
    Open();
    const Ref<GameObject> bare =
        Make("{MiniGameEnemySpawner: {game: Game, enemyPrefab: InkBlotEnemy, maxEnemies: 2, areaWidth: 10}}");
    Step();
    EXPECT_EQ(TakeErrors(""), 0);
    // Both enemies of maxEnemies are made, although no fixed points are given.
    EXPECT_EQ(bare->Children().size(), 2u);

    const Ref<MiniGameEnemy> enemy = FindAll<MiniGameEnemy>(true).at(0);
    const Ref<ParticleSystem> dust = enemy->Object()->GetInChildren<ParticleSystem>();
    enemy->Activate();
    // The chase is what raises the dust, so there is something for the next state to leave alone.
    enemy->SetState(EnemyState::Chasing);
    enemy->SetState(EnemyState::None);
    EXPECT_TRUE(dust->emitting) << "no state but the state itself changes";
    // Any enemy may be taken out of play by name.
    MiniGameEnemySpawner::Deactivate(*enemy);
    EXPECT_TRUE(enemy->Is(EnemyState::Inactive));
}

TEST_F(MiniGameTest, TheBankDrawsAPitchOnlyForASoundItHasAndMusicIsOffUnlessTheSceneTurnsItOn) {
    Open();
    game->sounds->PlayWithRandomPitch(sound::StepSound, 1.4f, 1.5f);
    const Ref<AudioSource> step = game->sounds->Object()->GetAll<AudioSource>().at(3);
    // The source was picked by its place in the bank, so this makes sure it is the step sound
    // before its pitch is judged.
    ASSERT_EQ(step->clip, sound::StepSound);
    EXPECT_TRUE(step->IsPlaying());
    EXPECT_GE(step->pitch, 1.4f);
    EXPECT_LE(step->pitch, 1.5f);
    // The bank does not hold this sound; the request is passed over without an error.
    game->sounds->PlayWithRandomPitch(SoundId("NightShiftMusic"), 2, 2);
    EXPECT_EQ(TakeErrors(""), 0);

    const Ref<GameObject> music = Make("{MiniGameMusic: {source: .}, AudioSource: {clip: NightShiftMusic}}");
    music->Get<MiniGameMusic>()->Play();
    // Asked to play, it stays silent, since nothing here has turned the music on.
    EXPECT_FALSE(music->Get<AudioSource>()->IsPlaying());
}

TEST_F(MiniGameTest, PopupsRunOutAndComeBack) {
    const auto pool =
        Make("BonePopupPool: {stock: [{prefab: BlotBurstPopup, count: 1}, {prefab: MopSparkPopup, count: 2}]}")
            ->Get<BonePopupPool>();
    Step();
    // The second round can only show two again if the first round's popups have gone back to the
    // pool.
    for (int round = 0; round < 2; ++round) {
        // Three sparks are asked for with two in stock, so the third shows nothing. Numbers 0 and
        // 1 give the plain and the mirrored popup.
        for (int i = 0; i < 3; ++i) pool->Show(PopupKind::Spark, i, {});
        const auto shown = FindAll<BonePopup>();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0]->LocalScale().x, 1);
        EXPECT_EQ(shown[1]->LocalScale().x, -1);
        Wait(0.3f);
        EXPECT_TRUE(FindAll<BonePopup>().empty());
    }
}

}  // namespace
}  // namespace cinder
