#include "playtest/bot.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "game/combat/combat_hero.h"
#include "game/enemies/boss.h"
#include "game/enemies/enemy_unit_07.h"
#include "game/enemies/great_unit.h"
#include "game/enemies/hit_relay.h"
#include "game/hero/controller/hero_parts.h"
#include "game/hero/hero_controller.h"
#include "game/hero/partners/partner_d.h"
#include "game/hero/partners/partner_e.h"
#include "game/hero/partners/partner_f.h"
#include "game/hero/player_energy.h"
#include "game/hero/player_health.h"
#include "game/hud/guide_popup.h"
#include "game/input/directional_joystick.h"
#include "game/input/tap_handler.h"
#include "game/names/beacon.h"
#include "game/names/bosses.h"
#include "game/names/enemies.h"
#include "game/names/hud.h"
#include "game/names/names.h"
#include "game/names/partners.h"
#include "game/names/scene_objects.h"
#include "game/names/stages.h"
#include "game/names/units.h"
#include "game/widgets/global_settings.h"
#include "platform/bones/bone_animation.h"
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/sprite.h"
#include "playtest/hands.h"

namespace cinder {
namespace {

constexpr int kPatience = 90 * kStepsPerSecond;
constexpr int kSkillCost = 25;
constexpr float kReach = 0.19f, kLane = 0.025f, kDangerLane = 0.12f;
/// Wind-ups that end in a blow the bot dodges, such as the grab of a fighter coming back in past a wall.
constexpr ClipName kWindUps[] = {clip::EnemyClipWindUpA,
                                 clip::EnemyClipWindUpB,
                                 clip::EnemyClipWindUpC,
                                 clip::FighterJClipWindUpD,
                                 clip::FighterAClipWindUpArmoured,
                                 clip::FighterAClipWindUpBArmoured,
                                 clip::FighterAClipWindUpCArmoured,
                                 clip::FighterMClipGrabWindUp,
                                 clip::FighterRClipDashWindUp};
/// A fighter whose attack clip winds up inside itself: when its first blow lands.
struct LateBlow {
    ClipName clip;
    float landsAt;
};
constexpr LateBlow kLateBlows[] = {{clip::FighterWClipAttack, 1.29f}};
/// A boss's wind-up is the start of the blow's own clip.
struct BossBlow {
    ClipName clip;
    float landsAt, reach;
};
constexpr BossBlow kBossBlows[] = {{clip::Boss01ClipLunge, 0.68f, 0.75f},
                                   {clip::Boss01ClipStomp, 0.76f, 0.5f},
                                   {clip::Boss03ClipLeap, 0.5f, 0.45f},
                                   {clip::Boss04ClipSweep, 0.44f, 0.65f},
                                   {clip::Boss04ClipStomp, 0.46f, 0.32f},
                                   {clip::Boss04ClipSlam, 0.33f, 0.32f},
                                   {clip::Boss02ClipSwipe, 0.69f, 0.6f},
                                   {clip::Boss02ClipPunch, 1.16f, 0.65f},

                                   {clip::Boss07ClipSlam, 0.91f, 0.7f},
                                   {clip::Boss07ClipEmerge, 0.2f, 0.3f},
                                   {clip::Boss09ClipStrike, 0.47f, 0.75f},
                                   {clip::Boss09ClipWaveA, 0.47f, 0.45f},
                                   {clip::Boss09ClipWaveB, 0.47f, 0.45f},
                                   {clip::Boss10ClipLeftSweep, 1.24f, 0.8f},
                                   {clip::Boss10ClipRightSweep, 1.24f, 0.8f},
                                   {clip::Boss10ClipLeftSweepFromPose, 1.24f, 0.8f},
                                   {clip::Boss10ClipRightSweepFromPose, 1.24f, 0.8f}};
/// Clips of a boss that runs along its own lane: the hero keeps out of it.
constexpr ClipName kLaneRuns[] = {clip::Boss05ClipBackStep, clip::Boss05ClipCharge};
// Its blows reach 0.057 past it; the hero keeps twice as far again ahead, while the wall leaves him room.
constexpr float kChaserMargin = 0.17f, kChaserWallRoom = 0.03f;
constexpr float kShellRange = 1.2f, kShellNear = 0.3f, kShellTurn = 0.03f;
constexpr float kReflex = 0.15f, kDangerMarkRadius = 0.35f, kMiddleDepth = -0.315f, kOutOfLane = 0.16f;
constexpr ObjectName kGuideFinish{"Finish"}, kWing{"Wing"}, kBeam{"BeamPivot/Beam"}, kBody{"Body"}, kVisual{"Visual"};
constexpr float kGliderJumpAt = 0.12f;
constexpr int kNoviceReactionSteps = kStepsPerSecond * 3 / 10, kNoviceAttackInterval = 7;
/// How far the hero runs in a step.
constexpr float kNovicePace = 0.008f;

float Towards(float gap, float tolerance) { return Abs(gap) <= tolerance ? 0 : Sign(gap); }

bool IsBetweenTheWalls(const Sight& sight, const GameObject& object, float margin) {
    const float x = object.Position().x;
    return x > sight.Marker(object::LeftWallMarker).Position().x - margin &&
           x < sight.Marker(object::RightWallMarker).Position().x + margin;
}

/// A test of an object that may also need what else the bot sees.
template <class Predicate>
bool Passes(const Sight& sight, Predicate& wanted, const GameObject& object) {
    if constexpr (std::is_invocable_v<Predicate&, const Sight&, const GameObject&>)
        return wanted(sight, object);
    else
        return wanted(object);
}

/// Of the active objects of these kinds that pass the test, the nearest; the oldest of equals.
template <class Predicate>
Ref<GameObject> Nearest(const Sight& sight, Kinds kinds, Vector3 place, Predicate wanted) {
    Ref<GameObject> nearest;
    sight.Each(kinds, [&](GameObject& candidate) {
        if (!candidate.IsActive() || !Passes(sight, wanted, candidate)) return;
        if (!nearest || Distance(candidate.Position(), place) < Distance(nearest->Position(), place))
            nearest = &candidate;
    });
    return nearest;
}

/// A foe rooted to the spot, with no hit points of the kind that the others show.
bool IsStandingFoe(const Sight& sight, const GameObject& object) {
    return object.Layer() == layer::kTarget && object.GetByClassName("EnemyUnit08") &&
           IsBetweenTheWalls(sight, object, kReach);
}

/// A giant that takes blows only in its parts.
bool IsStruckInParts(const GameObject& object) { return !!object.Get<HealthOwner>(); }

/// A part of a living giant that takes blows now.
bool IsOpenPart(const Sight& sight, const GameObject& object) {
    if (object.Layer() != layer::kTarget || !object.GetByClassName("BreakablePropD")) return false;
    const Ref<Enemy> owner = object.Parent() ? object.Parent()->Get<Enemy>() : Ref<Enemy>{};
    return owner && owner->alive && IsBetweenTheWalls(sight, object, kReach);
}

constexpr Kinds kFoes = kind::EnemyUnit08 | kind::BreakablePropD | kind::Enemy | kind::Character;
bool IsOpenToAttack(const Sight& sight, const GameObject& object) {
    if (IsStandingFoe(sight, object) || IsOpenPart(sight, object)) return true;
    if (object.Layer() != layer::kTarget && object.Layer() != layer::kFinisher && object.Layer() != layer::kHovering)
        return false;
    // A unit of its own kind counts as alive while it has hit points.
    const Ref<Enemy> enemy = object.Get<Enemy>();
    const Ref<Character> unit = object.Get<Character>();
    return (enemy ? enemy->alive && !IsStruckInParts(object) : unit && unit->HitPoints() > 0) &&
           IsBetweenTheWalls(sight, object, kReach);
}

/// Of the foes open to attack, the one with the fewest hit points, the nearest of those: in a closed room a crew
/// thinned first leaves its heavy guard alone with the hero.
Ref<GameObject> WeakestFoe(const Sight& sight, Vector3 place) {
    Ref<GameObject> weakest;
    int fewest = 0;
    sight.Each(kFoes, [&](GameObject& candidate) {
        if (!candidate.IsActive() || !IsOpenToAttack(sight, candidate)) return;
        const Ref<Enemy> enemy = candidate.Get<Enemy>();
        const int hp = enemy ? enemy->hp : 0;
        if (!weakest || hp < fewest ||
            (hp == fewest && Distance(candidate.Position(), place) < Distance(weakest->Position(), place))) {
            weakest = &candidate;
            fewest = hp;
        }
    });
    return weakest;
}

bool IsLivingEnemy(const Sight& sight, const GameObject& object) {
    const Ref<Enemy> enemy = object.Get<Enemy>();
    return enemy && enemy->alive && IsBetweenTheWalls(sight, object, kReach);
}

/// A fighter that has walked or flown past a wall, out of reach but near enough to come back.
bool IsPastAWall(const Sight& sight, const GameObject& object) {
    constexpr float kNearEnough = 0.8f;
    const Ref<Enemy> enemy = object.Get<Enemy>();
    const bool open = object.Layer() == layer::kTarget || object.Layer() == layer::kFinisher;
    return open && enemy && enemy->alive && !object.Get<Boss>() && !IsBetweenTheWalls(sight, object, kReach) &&
           IsBetweenTheWalls(sight, object, kNearEnough);
}

bool IsBossAboutToStrike(const Enemy& boss, Vector3 hero) {
    const Ref<BoneAnimation> bones = boss.Model()->Get<BoneAnimation>();
    for (const BossBlow& blow : kBossBlows) {
        if (!bones->IsPlaying(blow.clip) || Distance(boss.Model()->Position(), hero) > blow.reach) continue;
        const float left = blow.landsAt - bones->State(blow.clip).time;
        if (left > 0 && left < kReflex) return true;
    }
    return false;
}

/// One of the Sapper's shells: it flies at where the hero stood as it was fired, and one that lands makes him
/// flinch into the next.
bool IsShell(const GameObject& object) { return object.GetName().Text().starts_with(prefab::Boss07PrefabShot.Text()); }

/// A crack about to erupt, or the ring under a falling rocket.
bool IsDangerMark(const GameObject& object) {
    return object.GetByClassName("GroundStrike") ||
           object.GetName().Text().starts_with(prefab::Boss07PrefabMarker.Text());
}

/// An enemy in the hero's lane is about to land its blow.
constexpr Kinds kStrikers = kind::Enemy | kind::Boss | kind::HealthOwner;
bool IsAboutToStrike(const GameObject& object, Vector3 hero) {
    if (const Ref<Boss> boss = object.Get<Boss>()) return IsBossAboutToStrike(*boss, hero);
    if (IsStruckInParts(object)) return IsBossAboutToStrike(*object.Get<Enemy>(), hero);
    const Ref<Enemy> enemy = object.Get<Enemy>();
    if (!enemy || Abs(object.Position().z - hero.z) > kDangerLane ||
        enemy->Facing() * (hero.x - object.Position().x) < -0.15f)
        return false;
    const Ref<BoneAnimation> bones = enemy->Model()->Get<BoneAnimation>();
    for (const LateBlow& blow : kLateBlows) {
        if (!bones || !bones->IsPlaying(blow.clip)) continue;
        const float left = blow.landsAt - bones->State(blow.clip).time;
        if (left > 0 && left < kReflex) return true;
    }
    for (ClipName windUp : kWindUps)
        if (bones && bones->IsPlaying(windUp) && bones->State(windUp).Length() - bones->State(windUp).time < 0.35f)
            return true;
    return false;
}

/// Something that rolls after the hero and hurts him while he is not well ahead of it, such as stage 36's cog: the
/// nearest.
Ref<GameObject> NearestRollingChaser(const Sight& sight, Vector3 place) {
    Ref<GameObject> nearest;
    sight.EachAnimated([&](GameObject& candidate, const Animation& animation) {
        if (!animation.IsPlaying(clip::MoverClip)) return;
        if (!nearest || Distance(candidate.Position(), place) < Distance(nearest->Position(), place))
            nearest = &candidate;
    });
    return nearest;
}

/// A boss that is about to run, or runs, along its lane.
bool IsRunningBoss(const GameObject& object) {
    const Ref<Boss> boss = object.Get<Boss>();
    return boss && boss->alive && boss->Model()->Get<BoneAnimation>()->IsPlayingAny(kLaneRuns);
}

/// A runner of a stage's stampede near the hero: it tramples whatever stands in its lane.
bool IsNearRunner(const GameObject& object, Vector3 hero) {
    constexpr float kRunnerNear = 0.7f;
    return object.IsActive() && object.GetByClassName("SpritePartAttacker") &&
           Abs(object.Position().x - hero.x) < kRunnerNear;
}

/// The mark of an arm's coming blow, or the place where a burning beam passes nearest, if the hero is in its way.
std::optional<Vector3> NearestBeaconDanger(const Sight& sight, Vector3 hero) {
    constexpr float kLength = 0.9f, kBeamClearance = 0.24f, kArmReach = 0.3f;
    const auto mark = Nearest(sight, kind::BeaconWarning, hero, [](const GameObject& object) {
        return object.GetName().Text().starts_with(prefab::BeaconWarningMarker.Text());
    });
    if (mark && Distance(mark->Position(), hero) < kArmReach) return mark->Position();
    const Ref<GameObject> lamp = Nearest(sight, kind::EnemyUnit07, hero, [](const GameObject& object) {
        return object.GetByClassName("EnemyUnit07") && object.FindChild(kBeam)->IsActive();
    });
    if (!lamp) return {};
    const Ref<GameObject> beam = lamp->FindChild(kBeam);
    const Vector3 from = beam->Position().WithY(hero.y), along = beam->TransformDirection(kBack);
    const Vector3 nearest = from + along * Clamp(Dot(hero - from, along), 0.f, kLength);
    if (Distance(nearest, hero) > kBeamClearance) return {};
    return nearest;
}

constexpr int kDoorPatience = 40;
constexpr int kWallPatience = 6 * kStepsPerSecond, kWallLure = 2 * kStepsPerSecond;
constexpr float kDoorStepOff = 0.15f;

/// A stage of rooms joined by doors, where the chests of a room are what its fight waits for.
bool InAMaze(const Sight& sight) { return sight.Any(kind::ProximityTrigger); }

bool InAFight(const Sight& sight) {
    return sight.Marker(object::RightWallMarker).Position().x - sight.Marker(object::LeftWallMarker).Position().x < 2;
}

bool AtTheRightWall(const Sight& sight, Vector3 here) {
    return sight.Marker(object::RightWallMarker).Position().x - here.x < 0.05f;
}

/// An engine or a gate that a fight waits for, once blows can reach it.
bool IsObjective(const GameObject& object) {
    return object.Layer() == layer::kProp &&
           (object.GetByClassName("SpriteBoss") || object.GetByClassName("SpriteBossB") ||
            object.GetByClassName("CrackingProp"));
}

/// A relay, a prop that cracks under blows until it breaks, an objective or a cabinet that pours out minions, that
/// stands between the walls.
constexpr Kinds kCages = kind::HitRelay | kind::CrackableProp | kind::SpriteBoss | kind::SpriteBossB |
                         kind::CrackingProp | kind::HitCountProp | kind::CollapsingStructure | kind::TreasureChest;
bool IsCage(const Sight& sight, const GameObject& object) {
    return object.Layer() != layer::kDead &&
           (object.Get<HitRelay>() || object.GetByClassName("CrackableProp") || IsObjective(object) ||
            object.GetByClassName("HitCountProp") || object.GetByClassName("CollapsingStructure") ||
            (object.GetByClassName("TreasureChest") && InAMaze(sight))) &&
           IsBetweenTheWalls(sight, object, 0);
}

/// A door of a room maze that stands open between the walls.
bool IsOpenDoor(const Sight& sight, const GameObject& object) {
    return object.GetByClassName("ProximityTrigger") && IsBetweenTheWalls(sight, object, 0);
}

/// The room the hero stands in, by the piece that carries its door signs.
std::string RoomName() {
    for (GameObject* object : AllObjects())
        if (object->IsActive() && !object->Parent() && object->FindChild(object::DoorSignNameA))
            return std::string(object->GetName().Text());
    return {};
}

/// A room that is left by its door on the left, once its chests are open: the shop rooms.
bool ExitsLeft() {
    const Ref<GameObject> stage = FindWithTag(tag::StageStateTag);
    return stage && (stage->GetByClassName("SpecialStageDirectorA") || stage->GetByClassName("SpecialStageDirectorB"));
}

/// A prize of the fair that still counts, falling or fallen.
bool IsPrize(const GameObject& object) { return object.Layer() == layer::kProp && object.GetByClassName("FairPrize"); }

/// The prize to go for: the one soonest within reach, by how far it is to walk and how far it still has to fall.
Ref<GameObject> NextPrize(const Sight& sight, Vector3 hero) {
    constexpr float kFallWeight = 0.6f;
    Ref<GameObject> best;
    float bestCost = 0;
    sight.Each(kind::FairPrize, [&](GameObject& object) {
        if (!object.IsActive() || !IsPrize(object)) return;
        const float cost = Abs(object.Position().x - hero.x) + kFallWeight * (object.Position().y - kGroundY);
        if (!best || cost < bestCost) {
            best = &object;
            bestCost = cost;
        }
    });
    return best;
}

bool IsClosedChest(const Sight& sight, const GameObject& object) {
    return object.Layer() == layer::kProp && object.GetByClassName("TreasureChest") &&
           IsBetweenTheWalls(sight, object, 0);
}

/// A chest that holds a blade or a hero: worth the four blows on the way.
bool IsClosedSpecialChest(const Sight& sight, const GameObject& object) {
    return IsClosedChest(sight, object) && object.GetByClassName("TreasureChest")->GetField("isSpecial").As<bool>();
}

/// A prompt to go on that has come up.
/// A tapping challenge waits for taps.
bool IsHoldArmed(const Sight& sight) {
    bool armed = false;
    sight.Each(kind::TapHandler, [&armed](const GameObject& object) {
        if (!object.IsActive()) return;
        for (const Ref<TapHandler>& taps : object.GetAll<TapHandler>()) armed |= taps->armed;
    });
    return armed;
}

bool IsShownPrompt(const GameObject& object) {
    if (!object.IsActive() || !object.GetByClassName("PulseButton")) return false;
    const Ref<Renderer> arrow = object.GetInChildren<Renderer>();
    return arrow && arrow->IsEnabled();
}

bool IsHeal(const Sight& sight, const GameObject& object) {
    return object.GetName().Text().starts_with(prefab::PickupPrefabC.Text()) && IsBetweenTheWalls(sight, object, 0);
}

/// The blade a dropped item shows, while it lies where the hero can take it up; 0 otherwise.
int LyingBlade(const Sight& sight, const GameObject& object) {
    if (!object.GetName().Text().starts_with(prefab::ItemPickupPrefab.Text()) || !IsBetweenTheWalls(sight, object, 0))
        return 0;
    const Ref<GameObject> visual = object.FindChild(kVisual);
    if (!visual || visual->Layer() != layer::kHazard) return 0;
    const SpriteName look = visual->Get<Sprite>()->GetSprite();
    for (int blade = 1; blade <= GlobalSettings::kCostumeCount; ++blade)
        if (look == sprite::Costume.Numbered(blade)) return blade;
    return 0;
}

/// The bot fights with the blade's edge, so a blade is better by its strength alone.
bool IsStronger(int blade, int worn) {
    constexpr int kStrength = 1;
    if (!GlobalSettings::IsCostume(blade) || !GlobalSettings::IsCostume(worn)) return false;
    return GlobalSettings::EntryStats(blade)[kStrength] > GlobalSettings::EntryStats(worn)[kStrength];
}

}  // namespace

void Bot::Act() {
    ++step;
    sight.Refresh();
    const Ref<HeroController> hero = FindWithTag<HeroController>(tag::PlayerTag);
    WatchProgress(hero.Pointer());
    Hands::Steer(0, 0);
    const bool dead = hero && hero->health->health <= 0;
    const int deathsBefore = deaths;
    deaths += dead && !wasDead;
    wasDead = dead;
    // A runner knocked down in the hero's place loses the run as well.
    const Ref<PartnerControllerE> runner = FindWithTag<PartnerControllerE>(tag::PartnerETag);
    deaths += runner && runner->knockedDown && !wasDown;
    wasDown = runner && runner->knockedDown;
    // So does F's skiff, flown while the hero is out of the scene.
    const Ref<PartnerControllerF> skiff =
        hero ? Ref<PartnerControllerF>{} : FindWithTag<PartnerControllerF>(tag::PartnerFTag);
    const bool skiffDown = skiff && skiff->health->health < 1;
    deaths += skiffDown && !skiffWasDown;
    skiffWasDown = skiffDown;
    if (deaths != deathsBefore) deathsByScene[std::string(Scenes::Current().Text())] += deaths - deathsBefore;
    if (!skiff) HoldFire(false);
    const bool playing =
        hero && !dead && Time::Scale() != 0 && FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled;
    if (!playing) intents.clear();

    if (skiff && Time::Scale() == 0)
        DismissPopups();
    else if (skiff)
        Fly(*skiff);
    else if (!hero)
        doing = "waiting for a battle";
    else if (dead)
        Retry();
    else if (Time::Scale() == 0)
        DismissPopups();
    else if (IsHoldArmed(sight))
        BreakFree();
    else if (!FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled)
        doing = "waiting for the controls";
    else if (const Ref<PartnerControllerD> courier = FindWithTag<PartnerControllerD>(tag::PartnerDTag))
        Ride(*courier);
    else if (const Ref<GameObject> cart = FindWithTag(tag::PartnerGTag))
        Drive(*cart);
    else if (runner)
        Run(*runner);
    else if (losesFirstFight && deaths == 0 && Scenes::Current() != scene::FirstStageScene)
        LoseOnPurpose(*hero);
    else if (novice)
        PlayAsNovice(*hero);
    else
        Play(*hero);
}

void Bot::LetGo() {
    Hands::Steer(0, 0);
    HoldFire(false);
}

void Bot::WatchProgress(const HeroController* hero) {
    int hitPoints = 0;
    if (!Every(kStepsPerSecond)) return;
    for (const Ref<Enemy>& enemy : FindAll<Enemy>()) hitPoints += enemy->hp;
    for (const Ref<EnemyUnit08>& arm : FindAll<EnemyUnit08>()) hitPoints += arm->hitPoints;
    for (const Ref<GreatUnit>& giant : FindAll<GreatUnit>()) hitPoints += giant->hp;
    // On the cart, runners and row shots come and go while the ride goes on; on the run, what rolls down the lanes.
    for (GameObject* object : AllObjects())
        hitPoints += object->IsActive() && (object->GetByClassName("PooledBoneActor") ||
                                            object->GetName().Text().starts_with(prefab::RowHazardPrefab.Text()) ||
                                            object->GetName().Text().starts_with(prefab::LaneObstaclePrefabA.Text()));
    std::string now = Concat(Scenes::Current(), " ", deaths, " ", hitPoints);
    const Ref<GameObject> skiff = hero ? Ref<GameObject>{} : FindWithTag(tag::PartnerFTag);
    const float x = hero ? hero->Position().x : skiff ? skiff->Position().x : 0;
    if (now == milestone && x <= farthestX + 0.1f) return;
    milestone = std::move(now);
    farthestX = x;
    lastProgressStep = step;
}

std::string Bot::Obstacle() const {
    if (step - lastProgressStep < kPatience) return {};
    std::string text = Concat("in scene ", Scenes::Current(), ", ", doing);
    for (const Ref<Enemy>& enemy : FindAll<Enemy>())
        text += Concat("; ", enemy->Object()->GetName(), " has ", enemy->hp, " hit points, on layer ", enemy->Layer(),
                       " at x ", enemy->Position().x, ", y ", enemy->Position().y);
    return text;
}

void Bot::DismissPopups() {
    doing = "trying to get time running again";
    if (!Every(20)) return;
    for (const Ref<ActionEffectAnimator>& guide : FindAll<ActionEffectAnimator>())
        if (guide->endCardShown && Hands::Tap(*guide->Object()->FindDescendant(kGuideFinish))) return;
    Hands::Tap(Vector2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())} / 2);
}

void Bot::Retry() {
    doing = "waiting to retry";
    if (!Every(30)) return;
    if (const auto button = Nearest(sight, kind::TintButtonC, {}, [](const GameObject&) { return true; }))
        Hands::Tap(*button);
    if (Time::Scale() == 0) DismissPopups();
}

void Bot::Play(const HeroController& hero) {
    const Vector3 here = hero.Position();
    const bool hurt = hero.health->health < hero.health->maxHealth * 3 / 4;
    if (hero.health->health < hero.health->maxHealth / 4 && Every(30)) Hands::Press(key::ItemKey);

    if (hero.grabbed || hero.inPartnerB || hero.inPartnerC) {
        doing = "breaking free";
        if (Every(5)) Hands::Press(hero.grabbed ? key::AttackKey : key::DashButtonKey);
    } else if (hero.grounded && Every(3) && Nearest(sight, kStrikers, here, [here](const GameObject& object) {
                   return IsAboutToStrike(object, here);
               })) {
        Hands::Press(key::SkillKey);
    } else if (const auto danger = NearestBeaconDanger(sight, here)) {
        doing = "stepping out of the Beacon's way";
        // Straight away from it; by a wall, past it.
        const float away = here.x >= danger->x ? 1 : -1;
        const bool walled = Abs(sight.Marker(away > 0 ? object::RightWallMarker : object::LeftWallMarker).Position().x -
                                here.x) < 0.05f;
        Hands::Steer(walled ? -away : away, Sign(here.z - danger->z));
    } else if (const auto chaser = NearestRollingChaser(sight, here);
               chaser && here.x < chaser->Position().x + kChaserMargin &&
               sight.Marker(object::RightWallMarker).Position().x - here.x > kChaserWallRoom) {
        doing = "keeping ahead of what rolls after the hero";
        Hands::Steer(1, 0);
    } else if (const auto shell = Nearest(sight, kind::Shell, here, IsShell);
               shell && Distance(shell->Position(), here) < kShellRange) {
        doing = "keeping on the move under the shells";
        // Across the floor and back, so that every shell lands where the hero was.
        if (here.z > sight.Marker(object::BackLimitMarker).Position().z - kShellTurn) shellDepth = -1;
        if (here.z < sight.Marker(object::FrontLimitMarker).Position().z + kShellTurn) shellDepth = 1;
        Hands::Steer(0, shellDepth);
        // Still in a blow's follow-through, it dodges the one about to land.
        if (hero.grounded && Every(3) && Distance(shell->Position(), here) < kShellNear) Hands::Press(key::SkillKey);
    } else if (const auto mark = Nearest(sight, kind::GroundStrike | kind::ShellMarker, here, IsDangerMark);
               mark && Distance(mark->Position(), here) < kDangerMarkRadius) {
        doing = "leaving a mark on the ground";
        const float ahead = hero.FacesRight() ? 1 : -1;
        const float room =
            Abs(sight.Marker(ahead > 0 ? object::RightWallMarker : object::LeftWallMarker).Position().x - here.x);
        // Near a wall it swerves, so that the way back misses the marks behind it.
        const float swerve = room < kDangerMarkRadius ? Sign(kMiddleDepth - mark->Position().z) : 0;
        Hands::Steer(room > 0.02f ? ahead : -ahead, swerve);
        if (hero.anyClipFlag && Every(3)) Hands::Press(key::SkillKey);
    } else if (const auto runner = Nearest(
                   sight, kind::Boss | kind::SpritePartAttacker, here,
                   [here](const GameObject& object) { return IsRunningBoss(object) || IsNearRunner(object, here); });
               runner && Abs(runner->Position().z - here.z) < kOutOfLane) {
        doing = Concat("stepping out of the way of ", runner->GetName());
        // Towards the camera, unless that lane is past the front of the floor.
        const float front = sight.Marker(object::FrontLimitMarker).Position().z;
        const float away = runner->Position().z - kOutOfLane - 0.02f > front ? -1 : 1;
        Hands::Steer(0, away);
    } else if (const auto heal = hurt ? Nearest(sight, kind::Heal, here, IsHeal) : nullptr) {
        doing = "fetching a heal";
        WalkTo(hero, heal->Position());
    } else if (const auto blade =
                   Nearest(sight, kind::Item, here, [&hero](const Sight& sight, const GameObject& object) {
                       return IsStronger(LyingBlade(sight, object), hero.costume);
                   })) {
        TakeUp(hero, *blade);
    } else if (const auto cage = Nearest(sight, kCages, here, IsCage);
               cage && InAFight(sight) && NearestRollingChaser(sight, here)) {
        // With something rolling after him, the way on comes before the fight.
        Fight(hero, *cage);
    } else if (const auto enemy =
                   InAMaze(sight) ? WeakestFoe(sight, here) : Nearest(sight, kFoes, here, IsOpenToAttack)) {
        Fight(hero, *enemy);
    } else if (const auto fallen = Nearest(sight, kind::Enemy, here, IsLivingEnemy)) {
        doing = Concat("waiting for ", fallen->GetName(), " to get up");
        if (Abs(fallen->Position().x - here.x) > kReach) WalkTo(hero, fallen->Position());
    } else if (const auto prize = NextPrize(sight, here)) {
        Gather(hero, *prize);
    } else if (const auto chest =
                   Nearest(sight, kind::TreasureChest, here, ExitsLeft() ? IsClosedChest : IsClosedSpecialChest)) {
        Fight(hero, *chest);
    } else if (const auto cage = Nearest(sight, kCages, here, IsCage);
               cage && (InAFight(sight) || (breakingOut = breakingOut || AtTheRightWall(sight, here)))) {
        // Inside a fight, or where the way on is shut, whatever can be struck may be what opens it.
        Fight(hero, *cage);
    } else if (hero.hideout && hero.hideout->IsActive() && !hero.atHideout) {
        // A stage that ends on a spot is left by coming down on it from a jump.
        const Vector3 spot = hero.hideout->Position();
        doing = Concat("making for the spot at x ", spot.x);
        WalkTo(hero, spot);
        if (hero.grounded && Abs(spot.x - here.x) < 0.02f && Abs(spot.z - here.z) < 0.02f && Every(10))
            Hands::Press(key::DashButtonKey);
    } else if (const auto door = ChooseDoor()) {
        // Stands still on the door it chose, which then takes it in. A door that opened under the hero takes him
        // only once he has stepped off it and back, so a long wait on it sends him off a little way.
        const Vector3 spot = door->Position();
        doing = Concat("going through the door at x ", spot.x);
        if (doorStepOff > 0) {
            --doorStepOff;
            WalkTo(hero, spot + kRight * (spot.x < 0.54f ? kDoorStepOff : -kDoorStepOff));
        } else {
            WalkTo(hero, spot);
            if (Distance(spot, here) < 0.03f && ++doorWait > kDoorPatience) {
                doorWait = 0;
                doorStepOff = kDoorPatience;
            }
        }
    } else if (const auto away = Nearest(sight, kind::Enemy, here, IsPastAWall)) {
        // At the wall on its side, in its lane and facing it, for when it comes back in to strike.
        doing = Concat("waiting at the wall for ", away->GetName());
        const float left = sight.Marker(object::LeftWallMarker).Position().x,
                    right = sight.Marker(object::RightWallMarker).Position().x;
        const float side = away->Position().x < left ? -1 : 1;
        // One that keeps its distance from the hero stays out for good: now and then he walks in to draw it after him.
        if (++wallWait % kWallPatience > kWallPatience - kWallLure)
            WalkTo(hero, away->Position().WithX((left + right) / 2));
        else
            WalkTo(hero, away->Position().WithX(side < 0 ? left - 1 : right + 1));
    } else {
        breakingOut = false;
        doing = Concat("walking on, at x ", here.x);
        if (walksOn) Hands::Steer(ExitsLeft() ? -1 : 1, 0);
    }
}

void Bot::BreakFree() {
    doing = "breaking free of a hold";
    // Keys and touches in turn, as either must count.
    if (!Every(4)) return;
    if (Every(8))
        Hands::Press(key::AttackKey);
    else
        Hands::Tap(Vector2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())} / 2);
}

void Bot::Ride(const PartnerControllerD& courier) {
    doing = Concat("riding, at x ", courier.Position().x);
    // Midway between the edge behind and the push zone ahead, jumping whatever swoops in.
    Hands::Steer(Towards(-courier.LocalPosition().x, 0.03f), 0);
    const Vector3 here = courier.Position();
    const auto glider = Nearest(sight, kind::HazardTrapB, here, [here](const GameObject& object) {
        const GameObject* wing =
            object.GetByClassName("HazardTrapB") ? object.FindDescendant(kWing).Pointer() : nullptr;
        return wing && wing->Position().x > here.x - 0.02f && wing->Position().x - here.x < kGliderJumpAt &&
               Abs(wing->Position().z - here.z) < 0.15f;
    });
    if (glider && courier.grounded) Hands::Press(key::DashButtonKey);
}

void Bot::Drive(const GameObject& cart) {
    constexpr float kHomeX = 0.3f, kRowReach = 0.085f, kAim = 0.012f;
    constexpr float kDepths[] = {-0.2f, -0.29f, -0.38f};
    const Vector3 here = cart.Position();
    auto named = [](const GameObject& object, PrefabName prefab) {
        return object.IsActive() && object.GetName().Text().starts_with(prefab.Text());
    };
    // A row is unsafe while its warning shows or its shot is still to pass.
    auto unsafe = [&](float z) {
        bool found = false;
        sight.Each(kind::RowWarning | kind::RowHazard, [&](const GameObject& object) {
            found = found || ((named(object, prefab::RowWarningPrefab) ||
                               (named(object, prefab::RowHazardPrefab) && object.Position().x > here.x - 0.2f)) &&
                              Abs(object.Position().z - z) < kRowReach);
        });
        return found;
    };
    std::optional<float> goal;
    if (unsafe(here.z)) {
        doing = "swerving out of a row";
        for (float depth : kDepths)
            if (!unsafe(depth) && (!goal || Abs(depth - here.z) < Abs(*goal - here.z))) goal = depth;
    } else if (const auto runner = Nearest(sight, kind::PooledBoneActor, here, [&](const GameObject& object) {
                   return object.IsActive() && object.GetByClassName("PooledBoneActor") && !unsafe(object.Position().z);
               })) {
        doing = Concat("lining up with ", runner->GetName());
        goal = runner->Position().z;
        if (Abs(*goal - here.z) < 0.03f && Every(10)) Hands::Press(key::AttackKey);
    } else {
        doing = "driving on";
    }
    const float dz = goal ? *goal - here.z : 0;
    Hands::Steer(Towards(kHomeX - here.x, 0.03f), Towards(dz, kAim));
}

void Bot::Run(const PartnerControllerE& runner) {
    constexpr float kHomeX = 0.3f, kLaneSplit = -0.293f, kMoverReach = 0.1f, kAim = 0.012f;
    constexpr float kDepths[] = {-0.12f, -0.2015f, -0.283f, -0.3655f, -0.448f};
    const Vector3 here = runner.Position();
    const auto ahead = [&](ObjectName obstacle) { return sight.Marker(obstacle).Position().x - here.x; };
    const auto coming = [](float gap, float from, float to) { return gap > from && gap < to; };
    // The two lane obstacles block a half of the road each; what rolls down the lanes blocks its own lane.
    const float nearLane = ahead(object::NearLaneObstacleMarker), farLane = ahead(object::FarLaneObstacleMarker);
    std::vector<Vector3> rolling;
    sight.Each(kind::LaneObstacleA | kind::LaneObstacleB, [&](const GameObject& object) {
        if (object.IsActive()) rolling.push_back(object.Position() - here);
    });
    const auto threats = [&](float z) {
        int count = 0;
        if (coming(nearLane, -0.15f, 0.9f) && z >= kLaneSplit - 0.04f) count += 10;
        if (coming(farLane, -0.15f, 0.9f) && z <= kLaneSplit + 0.04f) count += 10;
        for (const Vector3& gap : rolling)
            count += coming(gap.x, -0.08f, 0.7f) && Abs(here.z + gap.z - z) < kMoverReach;
        return count;
    };
    float goal = here.z;
    for (float depth : kDepths)
        if (threats(depth) < threats(goal) ||
            (threats(depth) == threats(goal) && Abs(depth - here.z) < Abs(goal - here.z)))
            goal = depth;
    doing = Concat("running, at z ", here.z, ", for z ", goal);
    Hands::Steer(Towards(kHomeX - here.x, 0.03f), Towards(goal - here.z, kAim));

    if (runner.finaleArmed || !runner.grounded) return;
    const float bar = ahead(object::LowBarMarker), hurdle = ahead(object::HurdleMarker);
    // A leap over what rolls at her must not come down as the bar or the hurdle arrives.
    const bool clearAhead = !coming(bar, -0.12f, 1) && !coming(hurdle, 0.36f, 1);
    const bool rollingAtHer = std::ranges::any_of(
        rolling, [](const Vector3& gap) { return gap.x > 0.15f && gap.x < 0.3f && Abs(gap.z) < kMoverReach; });
    if (coming(hurdle, 0.16f, 0.36f) || (rollingAtHer && clearAhead))
        Hands::Press(key::DashButtonKey);
    else if (coming(bar, 0.1f, 0.2f) && Every(2))
        Hands::Press(key::AttackKey);
}

void Bot::HoldFire(bool down) {
    if (firing == down) return;
    firing = down;
    // Her lamp-gun fires for as long as a finger stays on the attack button.
    if (down) {
        const Ref<GameObject> button = Require(tag::ActionButtonTagA);
        firePixel = Camera::Showing(*button)->WorldToScreenPoint(button->Position()).XY();
        Hands::PutDown(firePixel);
    } else {
        Hands::Lift(firePixel);
    }
}

void Bot::Fly(const PartnerControllerF& skiff) {
    constexpr float kHomeBehind = 0.22f, kAim = 0.015f, kDepthStep = 0.04f;
    const Vector3 here = skiff.Position();
    if (!FindWithTag<DirectionalJoystick>(tag::HudControlsTag)->stickEnabled || skiff.health->health < 1) {
        doing = "waiting for the controls";
        HoldFire(false);
        // The ending has no controls: its prompt leaves it.
        if (const auto prompt = Nearest(sight, kind::PulseButton, {}, IsShownPrompt); prompt && Every(30)) {
            doing = "leaving the ending";
            Hands::Tap(*prompt);
        }
        return;
    }
    HoldFire(true);
    const float rideX = Require(tag::AltTargetTag)->Position().x;
    const float back = sight.Marker(object::BackLimitMarker).Position().z,
                front = sight.Marker(object::FrontLimitMarker).Position().z;
    struct Danger {
        Vector3 at;
        float reach;
    };
    std::vector<Danger> dangers;
    std::optional<Vector3> target;
    // The unit most nearly in her lane is the one to shoot; a little further ahead counts as a little further off.
    const auto consider = [&](Vector3 at) {
        const auto cost = [&](Vector3 p) { return Abs(p.z - here.z) + 0.3f * (p.x - here.x); };
        if (at.x > here.x + 0.05f && (!target || cost(at) < cost(*target))) target = at;
    };
    const auto named = [](const GameObject& object, PrefabName prefab) {
        return object.GetName().Text().starts_with(prefab.Text());
    };
    constexpr Kinds kOnTheRide = kind::RideLaneUnit | kind::GroundHazard | kind::Volley | kind::Thrown | kind::RideUnit;
    sight.Each(kOnTheRide, [&](const GameObject& object) {
        if (!object.IsActive()) return;
        if (named(object, prefab::RideLaneUnitPrefab)) {
            // A saw cuts a little behind its post.
            dangers.push_back({object.Position() + Vector3{0, 0, 0.05f}, 0.16f});
        } else if (named(object, prefab::GroundHazardPrefab)) {
            dangers.push_back({object.Position(), 0.13f});
        } else if (named(object, prefab::VolleyPrefab)) {
            dangers.push_back({object.FindDescendant(kWing)->Position(), 0.13f});
        } else if (named(object, prefab::ShardPrefab) || named(object, prefab::Unit02PrefabThrown)) {
            dangers.push_back({object.Position(), 0.15f});
        } else if (named(object, prefab::RideUnitPrefab) || named(object, prefab::GroupUnitPrefabC) ||
                   named(object, prefab::GroupUnitPrefabD)) {
            // The knock-out splash shares the ray's name.
            const Ref<GameObject> body = object.FindChild(kBody);
            if (!body || body->Layer() == layer::kDead) return;
            if (body->Position().x - here.x < 0.25f) dangers.push_back({body->Position(), 0.08f});
            consider(body->Position());
        }
    });
    sight.Each(kind::GreatUnit, [&](const GameObject& object) {
        if (!object.IsActive()) return;
        for (const Ref<GreatUnit>& giant : object.GetAll<GreatUnit>())
            if (giant->active) target = giant->Object()->FindChild(kBody)->Position();
    });
    // Each depth is scored by what is about to reach it.
    const auto threat = [&](float z) {
        float score = 0;
        for (const Danger& danger : dangers) {
            const float gap = danger.at.x - here.x;
            if (gap > -0.2f && gap < 0.5f && Abs(danger.at.z - z) < danger.reach) score += 1 + (0.5f - gap);
        }
        return score;
    };
    float goal = target ? Clamp(target->z, front, back) : here.z;
    float best = threat(goal);
    for (float z = front; z <= back && best > 0; z += kDepthStep)
        if (const float score = threat(z);
            score < best - 0.01f || (score <= best + 0.01f && Abs(z - here.z) < Abs(goal - here.z))) {
            best = score;
            goal = z;
        }
    doing = Concat("flying, at z ", here.z, ", for z ", goal, target ? " with a target" : "");
    Hands::Steer(Towards(rideX - kHomeBehind - here.x, 0.03f), Towards(goal - here.z, kAim));
}

Ref<GameObject> Bot::ChooseDoor() {
    Ref<GameObject> left, right;
    sight.Each(kind::ProximityTrigger, [&](GameObject& object) {
        if (!object.IsActive() || !IsOpenDoor(sight, object)) return;
        if (!left || object.Position().x < left->Position().x) left = &object;
        if (!right || object.Position().x > right->Position().x) right = &object;
    });
    if (!left) {
        doorRoom.clear();
        return {};
    }
    // Each room's doors are taken in turn, so that every room is reached in the end.
    if (const std::string room = RoomName(); room != doorRoom) {
        doorRoom = room;
        takesRightDoor = !tookRightDoor.contains(room) || !tookRightDoor[room];
        tookRightDoor[room] = takesRightDoor;
    }
    return takesRightDoor ? right : left;
}

void Bot::Gather(const HeroController& hero, const GameObject& prize) {
    constexpr float kLowEnough = 0.12f;
    doing = Concat("gathering ", prize.GetName());
    const Vector3 gap = prize.Position() - hero.Position();
    const bool facesIt = hero.FacesRight() == (gap.x >= 0) || Abs(gap.x) < 0.02f;
    if (Abs(gap.x) > kReach * 0.8f || Abs(gap.z) > kLane || !facesIt)
        return Hands::Steer(facesIt ? Towards(gap.x, kReach * 0.5f) : Sign(gap.x), Towards(gap.z, kLane / 2));
    // Swings as it comes within the blade's height, and keeps swinging at what lies there.
    if (prize.Position().y - kGroundY < kLowEnough && Every(4)) Hands::Press(key::AttackKey);
}

void Bot::TakeUp(const HeroController& hero, const GameObject& blade) {
    constexpr float kStandOn = 0.03f;
    doing = Concat("taking up ", blade.GetName());
    // Stood still on it, the hero is offered the swap; its button takes it.
    if (Distance(blade.Position(), hero.Position()) > kStandOn) return WalkTo(hero, blade.Position());
    if (const Ref<GameObject> swap = FindWithTag(tag::CostumeButtonTag); swap && swap->IsActive() && Every(20))
        Hands::Tap(*swap);
}

void Bot::WalkTo(const HeroController& hero, Vector3 place) {
    const Vector3 gap = place - hero.Position();
    Hands::Steer(Towards(gap.x, 0.01f), Towards(gap.z, 0.01f));
}

void Bot::Fight(const HeroController& hero, const GameObject& target) {
    doing = Concat("fighting ", target.GetName());
    const Vector3 gap = target.Position() - hero.Position();
    const bool facesIt = hero.FacesRight() == (gap.x >= 0) || Abs(gap.x) < 0.02f;
    if (Abs(gap.x) > kReach || Abs(gap.z) > kLane || !facesIt)
        return Hands::Steer(facesIt ? Towards(gap.x, kReach * 0.7f) : Sign(gap.x), Towards(gap.z, kLane / 2));

    // A dodge into an enemy that shows the mark begins the finisher.
    if (target.Layer() == layer::kFinisher && hero.grounded && Every(3))
        Hands::Press(key::SkillKey);
    else if (hero.gauge >= hero.gaugeMax && Every(15))
        Hands::Press(key::SpecialKey);
    else if (hero.energy->energy >= kSkillCost && Every(kStepsPerSecond * 4))
        Hands::Press(key::ActionKeyC);
    else if (Every(7))
        Hands::Press(key::AttackKey);
}

void Bot::PlayAsNovice(const HeroController& hero) {
    // It sees the world late, but knows which way it is already steering: it judges from where the hero is headed,
    // or it would walk its whole reaction past every enemy and back.
    Vector3 here = hero.Position();
    bool facesRight = hero.FacesRight();
    for (const Intent& queued : intents) {
        const Vector2 step = Vector2{queued.x, queued.depth}.Normalized() * kNovicePace;
        here += Vector3{step.x, 0, step.y};
        if (queued.x != 0) facesRight = queued.x > 0;
    }
    Intent intent;
    if (const auto enemy = Nearest(sight, kind::Enemy, here, IsLivingEnemy)) {
        doing = Concat("going for ", enemy->GetName());
        const Vector3 gap = enemy->Position() - here;
        const bool facesIt = facesRight == (gap.x >= 0) || Abs(gap.x) < 0.02f;
        // A newcomer swings once the blade would reach, not only when the enemy is squarely in line.
        const float reachInDepth = hero.Parts().striker.Blade().radius;
        if (Abs(gap.x) > kReach || Abs(gap.z) > reachInDepth || !facesIt) {
            intent.x = facesIt ? Towards(gap.x, kReach * 0.7f) : Sign(gap.x);
            intent.depth = Towards(gap.z, kLane / 2);
        } else {
            intent.attack = IsOpenToAttack(sight, *enemy) && Every(kNoviceAttackInterval);
        }
    } else {
        doing = Concat("walking on, at x ", here.x);
        intent.x = walksOn ? 1 : 0;
    }
    intents.push_back(intent);
    if (std::ssize(intents) <= kNoviceReactionSteps) return;
    const Intent late = intents.front();
    intents.pop_front();
    Hands::Steer(late.x, late.depth);
    if (late.attack) Hands::Press(key::AttackKey);
}

void Bot::LoseOnPurpose(const HeroController& hero) {
    doing = "losing the first fight on purpose";
    const Vector3 here = hero.Position();
    const auto enemy = Nearest(sight, kind::Enemy, here, IsLivingEnemy);
    if (!enemy) return Hands::Steer(walksOn ? 1 : 0, 0);
    const Vector3 gap = enemy->Position() - here;
    Hands::Steer(Towards(gap.x, kReach * 0.5f), Towards(gap.z, kLane / 2));
}

}  // namespace cinder
