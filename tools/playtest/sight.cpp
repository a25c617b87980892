/*
 * Keeps the bot's sorted view of the game's objects, so that its look-ups need not test every
 * object each step. Refresh walks all objects, reuses what it knew of those whose name and scripts
 * are unchanged, and works out the kinds of the rest as a set of bits. Objects with at least one
 * kind go into a shorter list, which the look-ups by kind read. Markers are found by name on
 * demand and remembered until the next refresh, so Refresh must run before the bot looks.
 */
#include "playtest/sight.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "game/combat/combat_hero.h"
#include "game/enemies/boss.h"
#include "game/enemies/enemy_unit_07.h"
#include "game/enemies/great_unit.h"
#include "game/enemies/hit_relay.h"
#include "game/input/tap_handler.h"
#include "game/names/beacon.h"
#include "game/names/bosses.h"
#include "game/names/effects.h"
#include "game/names/names.h"
#include "game/names/stages.h"
#include "game/names/units.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

template <class T>
bool Has(const GameObject& object) {
    return !!object.Get<T>();
}

// Each row pairs a bit with a plain function, which lets one loop test unrelated script types.
constexpr std::pair<Kinds, bool (*)(const GameObject&)> kByType[] = {
    {kind::Enemy, Has<Enemy>},           {kind::Boss, Has<Boss>},
    {kind::Character, Has<Character>},   {kind::HealthOwner, Has<HealthOwner>},
    {kind::HitRelay, Has<HitRelay>},     {kind::Animation, Has<Animation>},
    {kind::TapHandler, Has<TapHandler>}, {kind::EnemyUnit08, Has<EnemyUnit08>},
    {kind::GreatUnit, Has<GreatUnit>},
};

// These rows go by the class name as text, so a renamed class needs its string changed too.
// EnemyUnit08 is also in the table above; a match in either sets the same bit.
constexpr std::pair<Kinds, std::string_view> kByClass[] = {
    {kind::EnemyUnit08, "EnemyUnit08"},         {kind::BreakablePropD, "BreakablePropD"},
    {kind::GroundStrike, "GroundStrike"},       {kind::ProximityTrigger, "ProximityTrigger"},
    {kind::SpriteBoss, "SpriteBoss"},           {kind::SpriteBossB, "SpriteBossB"},
    {kind::CrackingProp, "CrackingProp"},       {kind::CrackableProp, "CrackableProp"},
    {kind::HitCountProp, "HitCountProp"},       {kind::CollapsingStructure, "CollapsingStructure"},
    {kind::TreasureChest, "TreasureChest"},     {kind::FairPrize, "FairPrize"},
    {kind::PulseButton, "PulseButton"},         {kind::SpritePartAttacker, "SpritePartAttacker"},
    {kind::EnemyUnit07, "EnemyUnit07"},         {kind::HazardTrapB, "HazardTrapB"},
    {kind::PooledBoneActor, "PooledBoneActor"}, {kind::TintButtonC, "TintButtonC"},
};

// A pooled object is named after its prefab, with a number.
constexpr std::pair<Kinds, PrefabName> kByPrefab[] = {
    {kind::Shell, prefab::Boss07PrefabShot},
    {kind::ShellMarker, prefab::Boss07PrefabMarker},
    {kind::BeaconWarning, prefab::BeaconWarningMarker},
    {kind::Heal, prefab::PickupPrefabC},
    {kind::Item, prefab::ItemPickupPrefab},
    {kind::RowHazard, prefab::RowHazardPrefab},
    {kind::RowWarning, prefab::RowWarningPrefab},
    {kind::LaneObstacleA, prefab::LaneObstaclePrefabA},
    {kind::LaneObstacleB, prefab::LaneObstaclePrefabB},
    {kind::RideLaneUnit, prefab::RideLaneUnitPrefab},
    {kind::GroundHazard, prefab::GroundHazardPrefab},
    {kind::Volley, prefab::VolleyPrefab},
    {kind::Thrown, prefab::ShardPrefab},
    {kind::Thrown, prefab::Unit02PrefabThrown},
    {kind::RideUnit, prefab::RideUnitPrefab},
    {kind::RideUnit, prefab::GroupUnitPrefabC},
    {kind::RideUnit, prefab::GroupUnitPrefabD},
};

// Bits from all three tables are combined, so one object can be an enemy, own health and have an
// animation at once. Zero means the bot has no interest in it.
Kinds KindsOf(const GameObject& object) {
    Kinds kinds = 0;
    // An object without scripts can match neither script table, but its name is still tested
    // below.
    if (!object.Scripts().empty()) {
        for (const auto& [bit, has] : kByType)
            if (has(object)) kinds |= bit;
        for (const auto& [bit, className] : kByClass)
            if (object.GetByClassName(className)) kinds |= bit;
    }
    const std::string_view name = object.GetName().Text();
    // Testing the start of the name allows for the number at its end. A prefab whose name begins
    // with a listed one gets that kind too.
    for (const auto& [bit, prefab] : kByPrefab)
        if (name.starts_with(prefab.Text())) kinds |= bit;
    return kinds;
}

// Serials grow, so a script that came since moves the last one; one that went changes the count.
std::uint64_t LastScript(const GameObject& object) {
    // With serials 4 and 9, losing 9 and gaining 12 leaves the count at two but changes the last
    // to 12; losing only 4 leaves the last at 9 but the count at one.
    return object.Scripts().empty() ? 0 : object.Scripts().back()->Serial();
}

}  // namespace

void Sight::Refresh() {
    // This comes before the early return, so markers are looked up afresh each step even when the
    // world's version has not changed.
    markers.clear();
    // The version is empty before the first refresh, so that call always builds the lists.
    if (version == ObjectsVersion()) return;
    version = ObjectsVersion();
    // Both lists go by id, so one walk pairs every object with what was known of it.
    std::vector<Known> now;
    now.reserve(AllObjects().size());
    // With known ids 3, 5, 9 and present ids 3, 9, 12, the walk reuses 3, steps past the vanished
    // 5 to reach 9, then runs out and treats 12 as new.
    auto before = known.begin();
    for (GameObject* object : AllObjects()) {
        while (before != known.end() && before->id < object->Id()) ++before;
        const std::uint64_t last = LastScript(*object);
        if (before != known.end() && before->id == object->Id() && before->lastScript == last &&
            before->scripts == object->Scripts().size() && before->name == object->GetName()) {
            // The entry is copied with its kinds and animation pointer, which stay valid for reuse
            // because a change of scripts would have failed the test above.
            now.push_back(*before);
            continue;
        }
        const Kinds kinds = KindsOf(*object);
        // The animation is fetched only if its bit is set; the entry keeps a plain pointer and
        // does not own it.
        const Ref<Animation> animation = kinds & kind::Animation ? object->Get<Animation>() : Ref<Animation>{};
        now.push_back(
            {object, object->Id(), last, object->Scripts().size(), object->GetName(), kinds, animation.Pointer()});
    }
    // The old list is replaced only after the walk, which was still reading it through `before`.
    known = std::move(now);
    // Rebuilding from the full list keeps the order by id that the look-ups promise.
    seen.clear();
    for (const Known& entry : known)
        if (entry.kinds) seen.push_back({entry.object, entry.kinds, entry.animation});
}

// One shared bit is enough, and inactive objects count as well.
bool Sight::Any(Kinds kinds) const {
    return std::ranges::any_of(seen, [kinds](const Seen& entry) { return (entry.kinds & kinds) != 0; });
}

const GameObject& Sight::Marker(ObjectName name) const {
    // A repeated name within a step returns the object found first, without another search.
    for (const Found& found : markers)
        if (found.name == name) return *found.object;
    const GameObject& object = *Require(name);
    markers.push_back({name, &object});
    return object;
}

}  // namespace cinder
