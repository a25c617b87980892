/*
 * Spawns combat prefabs three times in a row from a pool and checks whom they hit, how hard, how
 * long they last, that they can be seen, and that they leave once. The table `kLives` states what
 * differs from the default of hurting nobody and leaving unaided. The test picks a pool for the
 * prefab and stores it in `home`; `Run` then spawns, orders and watches one life, and hands its
 * row to `CheckBlows`, which reads what the victims heard. Since the same instance is used again,
 * state that one life fails to reset shows up in the next.
 */
#include <map>
#include <set>

#include "combat_test.h"
#include "platform/content/catalog.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// What one life of a pooled prefab should do. A prefab without a row must hurt nobody and leave by itself.
struct Life {
    /// `kEveryone`: the enemy, and the hero's side too, on whose layer nothing answers its blows.
    enum Victim { kNobody, kHeroSide, kEnemy, kEveryone };

    // Counted from `spot`, around which the victims stand.
    Vector3 offset{0.3f, 0.1f, 0};  ///< From the victims.
    Victim victim = kNobody;
    std::vector<Message> blows{};  ///< The victim gets one of these,
    // Both ends are included. The dart's row names a blow but no amounts, so its blow must carry
    // 0.
    int low = 0, high = 0;         ///< for an amount in this range,
    // Set, it demands more than one blow; it does not merely allow them.
    bool repeats = false;          ///< once, unless this is set.
    // Zero leaves the duration unchecked. Any other value must be met within 0.08 seconds.
    float seconds = 0;             ///< How long the life lasts, if that is fixed.
    // An empty order sends nothing, and the value after it is then ignored.
    Message order{};               ///< Sent after the spawn.
    Value orderValue{};
    // Such a prefab must still be active after half a second, and the test then returns it to its
    // pool.
    bool takenBack = false;  ///< Its spawner ends it.
};

constexpr auto kHero = Life::kHeroSide;
constexpr auto kEnemy = Life::kEnemy;
constexpr auto kEveryone = Life::kEveryone;
// The table below copies these while the program starts. Objects in one file are set up from top
// to bottom, so these and `kTakenBack` have to stay above it.
const Vector3 kAhead{0.3f, 0.1f, 0}, kAbove{0, 0.8f, 0}, kAside{0.4f, 0, 0}, kOnThem{0, 0, 0};
const Life kTakenBack{.takenBack = true};

// Rows without field names fill `Life` in the order of its declaration, so a field added in the
// middle would shift them. The flame jet's row reads: ahead of the victims, hits the hero's side
// with that one message for exactly 5, repeatedly, and lasts 2.03 seconds.
const std::map<std::string, Life> kLives = {
    {"InkBoltPrefab", {kAhead, kHero, {msg::DamageMessage}, 10, 10}},
    {"SparkOrbPrefab", {kAhead, kHero, {msg::DamageMessage}, 10, 10, false, 0, msg::SetDirection, kLeft}},
    {"FlameJetPrefab", {kAhead, kHero, {msg::HeroDamageMessageE}, 5, 5, true, 2.03f}},
    {"InkGlobPrefab", {kAhead, kHero, {msg::DamageMessage}, 5, 5}},
    {"DriftingMinePrefab", {{0, 0.1f, 0.3f}, kHero, {msg::DamageMessage}, 10, 10}},
    {"DartPrefab", {{-0.4f, 0.1f, 0}, kEnemy, {msg::DamageMessage}}},
    // It is thrown off course at random, so it starts near enough to strike before it strays for its whole life.
    {"HomingRocketPrefab", {{0.3f, 0.15f, 0}, kHero, {msg::HeroDamageMessageE, msg::HeroDamageMessageF}, 8, 8}},
    {"EnemyBombPrefab", {kAhead, kHero, {msg::HeroDamageMessageE}, 6, 8}},
    {"BombExplosionPrefab", {.seconds = 0.9f, .order = msg::ExplodeMessage}},
    {"InkBallPrefab", {{-0.3f, 0.1f, 0}, kHero, {msg::HeroDamageMessageB}, 5, 5}},
    {"BoulderPrefab", {kAbove, kHero, {msg::HeroDamageMessageC, msg::HeroDamageMessageD}, 20, 20}},
    {"BoulderWarningPrefab", {kOnThem, kHero, {msg::HeroDamageMessageC, msg::HeroDamageMessageD}, 20, 20, false, 1}},
    {"PopUpEffectPrefab", {.offset = {0.6f, 0.8f, 0}}},
    {"FallingCinderPrefab",
     {{-0.24f, 0.8f, 0}, kEveryone, {msg::AreaDamageMessage}, 1, 99, false, 0, msg::GoRightMessage, kGroundY}},
    {"LobbedShellPrefab", {.order = msg::GoLeftMessage}},
    {"SkyRocketPrefab", {.offset = kAbove, .order = msg::StartFalling}},
    {"BouncingBoulderPrefab", {.offset = kAside, .seconds = 2.58f}},
    {"AreaBlastPrefab", {kOnThem, kHero, {msg::HitReactionMessage}, 0, 0, false, 0.46f}},
    {"DelayedBlastPrefab", {kOnThem, kHero, {msg::HitReactionMessage}, 0, 0, false, 0.8f}},
    {"HeroBlastPrefab", {kOnThem, kEveryone, {msg::DamageMessageC}, 0, 99}},
    {"AreaHitPrefab", {kOnThem, kHero, {msg::HeroDamageMessageE, msg::HeroDamageMessageF}, 10, 10, false, 3.77f}},
    {"AreaBurstPrefab", {{0, 0, 0.09f}, kHero, {msg::HeroDamageMessageE}, 1, 99, false, 0, {}, {}, true}},
    {"ContactBombPrefab", {{0.3f, 0, 0}, kHero, {msg::HeroDamageMessageH, msg::HeroDamageMessageI}, 5, 9}},
    {"FallingRockPrefab", {kAbove, kHero, {msg::HeroDamageMessageA, msg::HeroDamageMessageB}, 5, 5}},
    {"AimedShotPrefab", {kAhead, kHero, {msg::HeroDamageMessageA, msg::HeroDamageMessageB}, 2, 3}},
    {"RollingSawPrefab", {kAhead, kHero, {msg::HeroDamageMessageC}, 7, 8, true}},
    {"ThrownSnarePrefab", {.seconds = 0.857f, .order = msg::MoveTo, .orderValue = Vector3{1, kGroundY, -0.3f}}},
    {"DivingGliderPrefab", {kAside, kHero, {msg::HazardDamageMessage}, 5, 5, false, 0, msg::PlayMoveClipA}},
    {"FloatingTreasurePrefab", {kOnThem, kHero, {msg::HazardDamageMessage}, 1, 3}},
    {"FloatingCoinPrefab", {.offset = kAside, .seconds = 3}},
    {"RushingTreasurePrefab", {kAside, kHero, {msg::HazardDamageMessage}, 1, 3}},
    {"RushingCoinPrefab", {kAside, kHero, {msg::HazardDamageMessage}, 1, 1}},
    {"TurretPrefab", {{0, 0.1f, -0.2f}, kHero, {msg::DamageMessage}, 10, 10, true}},
    {"LauncherFollowerPrefab", {.offset = kAside}},
    {"TurretCarouselPrefab", {.offset = {0.5f, 0, 0}}},
    {"TroopCarouselPrefab", {.offset = {-1.5f, 0, 0}}},
    {"PickupPrefabA", {.offset = {0.8f, 0, 0}, .seconds = 31.9f}},
    {"PickupPrefabD", {.offset = kAside, .seconds = 21.42f}},
    {"ItemPickupPrefab", {.offset = kAside, .seconds = 42.18f}},
    {"UnitGatePrefab", {.offset = {0, 0.877f, 0.3f}, .seconds = 1.27f, .order = msg::UseNotifyMode}},
    {"DamageNumberPrefab", {.seconds = 3.25f}},
    {"PuppetPropPrefab", {.seconds = 1, .order = msg::PlayAndDespawn}},
    {"VolleySpawnerPrefab", {.seconds = 0.7f}},
    {"HammerPrefab", {.offset = {0.8f, 0, 0}, .seconds = 2.15f, .order = msg::SlamAttack}},
    {"DelayedSpawnPrefab", kTakenBack},
    {"PuppetShowPrefab", {.seconds = 6.95f, .order = msg::PlayShort}},
    {"WispPrefab", {.seconds = 3}},
    {"InkStainPrefab", {.seconds = 6}},
    {"BlastMarkPrefab", {.seconds = 2.87f}},
    {"GroundFxPrefab", {.seconds = 0.4f, .order = msg::Preset01}},
    {"RunDustPrefab", {.seconds = 0.94f, .order = msg::TintYellowFadeIn}},
    {"VolleyShotPrefab", {.seconds = 0.5f}},
    {"DebrisPrefab", {.order = msg::ScatterMessageB}},
    {"WreckagePrefab", {.order = msg::ShowFrame.Numbered(13)}},
    // Their throwers weigh them; unweighed they would never come down.
    {"MixedWreckagePrefab", {.order = msg::PickGravityMedium}},
    {"InkSpatterPrefabA", {.offset = {0.8f, 0.1f, 0}, .order = msg::PickGravityMedium}},
    {"InkSpatterPrefabB", {.offset = {0.8f, 0.1f, 0}, .order = msg::PickGravityMedium}},
    // These stay until they are taken back; the mote leaves by itself only once time has been slowed.
    {"SlowMotionMotePrefab", kTakenBack},
    {"HitEffectPrefabA", kTakenBack},
    {"HitEffectPrefabB", kTakenBack},
    {"TurretShotPrefab", kTakenBack},
    {"BurstFlashA", kTakenBack},
    {"PropFlashPrefab", kTakenBack},
    {"FrontEffectPrefab", kTakenBack},
    {"GroundBurstPrefab", kTakenBack},
    {"HitEffectPrefabC", kTakenBack},
    {"HitSparkPrefab", kTakenBack},
    {"ShadowPrefab", kTakenBack},
    {"FlashEffectPrefab", kTakenBack},
    {"TrapBurstPrefab", kTakenBack},
    {"DefeatBurstPrefab", kTakenBack},
    {"ExplosionPrefab", kTakenBack},
    {"BlastExplosionPrefab", kTakenBack},
    {"ItemBurstPrefab", kTakenBack},
    {"ModeAuraPrefabA", kTakenBack},
    {"ModeAuraPrefabB", kTakenBack},
    {"StreamPiecePrefab", kTakenBack},
    {"PuffLeftPrefab", kTakenBack},
    {"PuffRightPrefab", kTakenBack},
    {"SightShotPrefab", kTakenBack},
    {"KeyEffectPrefab", kTakenBack},
    {"KeySpawnPrefabLeft", kTakenBack},
    {"KeySpawnPrefabRight", kTakenBack},
    {"AreaBlastEffect", kTakenBack},
    {"ShotBurstPrefab", kTakenBack},
    {"TimedEffectPrefab", kTakenBack},
};

/// How strongly the clearest picture under an object shows, from 0 to 1.
float Visibility(const GameObject& object) {
    // An inactive object hides its whole subtree, so the children are not asked.
    if (!object.IsActive()) return 0;
    float most = 0;
    if (const Ref<Renderer> picture = object.Get<Renderer>(); picture && picture->IsEnabled()) {
        const Vector3 scale = object.WorldScale();
        const Ref<Sprite> sprite = picture.As<Sprite>();
        // A picture squeezed to nothing in width or height counts as unseen. Otherwise the two
        // alphas multiply: a colour alpha of 0.8 under a sprite alpha of 0.5 gives 0.4.
        if (scale.x != 0 && scale.y != 0) most = Clamp01(picture->color.a * (sprite ? sprite->motion.alpha : 1));
    }
    // The children are asked even when the object's own picture is off or absent, as many prefabs
    // show themselves through a child.
    for (const GameObject* child : object.Children()) most = Max(most, Visibility(*child));
    return most;
}

// Surrounds `spot` with witnesses for the hero's side and the enemy's, so that a blow leaves a
// record instead of its usual effect.
class PooledLivesTest : public CombatTest {
protected:
    PooledLivesTest() {
        // The real hero must not catch the blows meant for the witnesses standing in for him.
        MakeHeroIntangible();
        anchor = Require(tag::AltTargetTag);
        PlaceExitMarker();
        partner = AddVictim(layer::kHero);
        partner->Object()->SetTag(tag::PartnerDTag);
        // It is given no collider, so a touch cannot reach it; it hears what is sent to it
        // directly.
        secondPartner = Make("{tag: PartnerETag, Witness: {}}")->Get<Witness>();
        secondPartner->SetPosition(spot);
        // A dart hurts the parent of what it meets.
        enemy = AddVictim(layer::kTarget);
        Make("{layer: 9, SphereCollider: {radius: 0.04}, position: [-0.1, 0.1, 0]}")->SetParent(enemy->Object(), false);
    }

    /// Runs one life, and gives the instance.
    Ref<GameObject> Run(const std::string& name, const Life& life) {
        // An earlier life that ran past three seconds has moved the anchor, and it has to start
        // from the same place again.
        anchor->SetPosition(spot);
        const Ref<GameObject> instance = home->Spawn(Prefab(name), spot + life.offset);
        // From the second life on, the reused instance already carries its witness; another one
        // would split the record.
        if (!instance->Get<Witness>()) instance->Add<Witness>();
        const Ref<Witness> own = instance->Get<Witness>();
        // Clearing comes after the spawn and before the order, so the records hold neither the
        // previous life nor anything said during the spawn itself.
        for (const Ref<Witness>& witness : {own, partner, secondPartner, enemy}) witness->heard.clear();
        if (life.order) instance->SendRequired(life.order, life.orderValue);

        const float born = Time::Now();
        // The peak over the whole life is kept, because a prefab may fade in or out and be
        // invisible at either end.
        float visibility = Visibility(*instance);
        const bool left = WaitUntil(
            [&] {
                visibility = Max(visibility, Visibility(*instance));
                // From the third second on the anchor creeps to the right at each check, so that a
                // long life is also tried with a moving anchor.
                if (Time::Now() - born > 3) anchor->Translate(kRight * 0.02f);
                return !instance->IsActive();
            },
            life.takenBack ? 0.5f : 45);
        // The two must differ: a prefab that is taken back may not leave within its half second,
        // and any other has to leave within 45.
        EXPECT_NE(left, life.takenBack);
        // This also takes back one that overstayed its 45 seconds, so the next life can still
        // reuse it.
        if (!left) home->Despawn(instance);
        if (life.seconds > 0) {
            EXPECT_NEAR(Time::Now() - born, life.seconds, 0.08f);
        }
        EXPECT_GT(visibility, 0.3f);
        // The extra second gives a late blow or a second notice of leaving time to arrive before
        // anything is counted.
        Wait(1);
        EXPECT_EQ(own->Count(msg::DespawnedMessage), 1);
        CheckBlows(life);
        return instance;
    }

    void CheckBlows(const Life& life) const {
        // The two partners' records are joined, so a single blow means one for the pair: if both
        // heard it, the count would be two and the life would fail.
        std::vector<Witness::Heard> heroSide = partner->heard;
        heroSide.insert(heroSide.end(), secondPartner->heard.begin(), secondPartner->heard.end());
        // For `kEveryone` the hero's side need only have heard something; number and amounts are
        // judged on the enemy's record below. For the enemy alone or nobody, the hero's side must
        // have heard nothing.
        if (life.victim == kEveryone) {
            EXPECT_FALSE(partner->heard.empty());
        } else if (life.victim != kHero) {
            EXPECT_TRUE(heroSide.empty());
        }
        // Makes room for a repeating prefab that strikes the enemy as well: if the enemy's first
        // blow is this message, its record is not required to be empty. The test for an empty
        // record must come before the index.
        const bool hitsAll = life.repeats && !enemy->heard.empty() && enemy->heard[0].message == msg::DamageMessageD;
        if (life.victim != kEnemy && life.victim != kEveryone && !hitsAll) {
            EXPECT_TRUE(enemy->heard.empty());
        }
        if (life.victim == Life::kNobody) return;

        const auto& heard = life.victim == kHero ? heroSide : enemy->heard;
        // The enemy has two colliders, but only the one on its own object hears a blow.
        EXPECT_TRUE(life.repeats ? heard.size() > 1 : heard.size() == 1) << heard.size() << " blows";
        for (const Witness::Heard& blow : heard) {
            // The message has to appear in the row exactly once, so listing it twice would fail as
            // surely as leaving it out.
            EXPECT_EQ(std::ranges::count(life.blows, blow.message), 1) << blow.message.Text();
            EXPECT_GE(blow.amount, life.low);
            EXPECT_LE(blow.amount, life.high);
        }
    }

    // The pool of the prefab under test. It has to be set before `Run`, which spawns from it and
    // returns to it.
    Ref<SpawnPool> home;
    Ref<GameObject> anchor;
    Ref<Witness> partner, secondPartner, enemy;
};

TEST_F(PooledLivesTest, EveryPrefabHitsWhomItShouldAndLeavesOnceInEachOfThreeLives) {
    const std::vector<std::string> names = Catalog::Of("prefabs").Names("prefabs/combat/");
    // A row whose prefab was renamed or removed would otherwise sit in the table untested.
    for (const auto& [name, life] : kLives) EXPECT_EQ(std::ranges::count(names, name), 1) << name;

    for (const std::string& name : names) {
        const auto row = kLives.find(name);
        // Names such as `PlankPiece` count, the bare `Piece` does not.
        const bool piece = name.ends_with("Piece") && name != "Piece";
        // A row is enough by itself, which is how `BurstFlashA` gets in without "Prefab" in its
        // name. Without a row, the name must contain that word or mark a piece.
        if (row == kLives.end() && name.find("Prefab") == std::string::npos && !piece) continue;
        // Without a row the prefab starts 0.8 away, farther than the usual 0.3, and is held to the
        // defaults: no blows, and gone within 45 seconds.
        const Life life = row == kLives.end() ? Life{.offset = {0.8f, 0.1f, 0}} : row->second;
        // A pool of its own makes sure that the later lives are the first one's instance again. These go back to
        // their pool by name, so they live there.
        static const std::map<std::string, PoolName> kHomes = {
            {"HammerPrefab", pool::EffectPool},          {"BouncingBombPrefab", pool::EffectPool},
            {"WreckagePrefab", pool::EffectPool},        {"PebblePiece", pool::EffectPool},
            {"StructurePiecePrefab3", pool::EffectPool}, {"StructurePiecePrefab11", pool::EffectPool},
            {"AreaHitPrefab", pool::EffectPool},         {"AttackBurstPrefab", pool::EffectPool},
            {"VolleySpawnerPrefab", pool::EffectPool},   {"AimedShotPrefab", pool::EffectPool},
            {"FallingRockPrefab", pool::EffectPool},     {"WispPrefab", pool::EffectPool},
            {"IntervalEffectPrefab", pool::EffectPool},  {"PopSparkPrefab", pool::StagePool},
            {"PuppetPropPrefab", pool::StagePool},       {"PuppetShowPrefab", pool::EffectPool}};
        // The props', the charges' and the volleys' pieces, whose kinds all go back to the effects pool by name.
        static const std::set<std::string> kEffectPieces = {"AwningPiece",
                                                            "BurstDebris01",
                                                            "BurstDebris03",
                                                            "BurstDebris04",
                                                            "BurstDebris05",
                                                            "BurstDebris07",
                                                            "BurstDebris08",
                                                            "BurstDebris09",
                                                            "ChargeDebrisPrefab",
                                                            "CogPiece",
                                                            "JarRimPiece",
                                                            "LampGlassPiece",
                                                            "PeelPiece",
                                                            "PlankPiece",
                                                            "PlatePiece",
                                                            "PropDebrisPrefab",
                                                            "PropDebrisPrefabC",
                                                            "PropDebrisPrefabE",
                                                            "PropPiece",
                                                            "RockPiece",
                                                            "RoofTilePiece",
                                                            "RubblePrefab",
                                                            "ShardPiece",
                                                            "SmallShardPiece",
                                                            "SpringPiece",
                                                            "StructurePiecePrefab1",
                                                            "StructurePiecePrefab10",
                                                            "StructurePiecePrefab2",
                                                            "StructurePiecePrefab4",
                                                            "StructurePiecePrefab5",
                                                            "StructurePiecePrefab6",
                                                            "StructurePiecePrefab7",
                                                            "StructurePiecePrefab8",
                                                            "StructurePiecePrefab9",
                                                            "TimberPrefab",
                                                            "VolleyPiecePrefab",
                                                            "WheelPiece"};
        const auto named = kHomes.find(name);
        // A named home wins over the set of pieces, and what is in neither gets a new pool.
        // `HammerPrefab` and `PlankPiece` thus live in the effects pool, while `InkBoltPrefab`
        // gets one called `OnlyInkBoltPrefab`.
        home = named != kHomes.end()          ? FindPool(named->second)
               : kEffectPieces.contains(name) ? FindPool(pool::EffectPool)
                                              : SpawnPool::Create(PoolName::From("Only" + name));
        Ref<GameObject> first;
        for (int number = 1; number <= 3; ++number) {
            SCOPED_TRACE(Concat(name, ", life ", number));
            const Ref<GameObject> instance = Run(name, life);
            if (number == 1) first = instance;
            // Trivially true in the first life. In the later two it proves that the pool handed
            // the same object back, without which they would test nothing new.
            EXPECT_EQ(instance, first);
            EXPECT_TRUE(Live("ShadowPrefab").empty());
            // Whatever this life spawned into the shared pools is cleared, so that it cannot
            // strike the victims during the next one. This must follow the comparison above.
            for (PoolName each : {pool::EffectPool, pool::UnitPool, pool::ItemPool}) Pool(each).DespawnAll();
            // Errors stay in the engine's list, so going on would report the first one again for
            // each later life; the assertion ends the test instead.
            ASSERT_EQ(engine->Errors(), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace cinder
