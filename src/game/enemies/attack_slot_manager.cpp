/*
 * Tags its fighter by the side of the hero it stands on and keeps four marks around the enemy's
 * target to walk to. Update refreshes the tag and the marks; the two Cross messages then use both,
 * the tag to choose who moves and the marks as destinations.
 */
#include "game/enemies/attack_slot_manager.h"

#include "game/enemies/pooled_enemy.h"
#include "game/names/names.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr float kNearestX = 0.15f, kFarthestX = 0.25f, kDepth = 0.1f;

}  // namespace

void AttackSlotManager::Describe(ScriptType<AttackSlotManager>& type) {
    type.Field("sideTagging", &AttackSlotManager::sideTagging);
    type.On(msg::Awake, &AttackSlotManager::Awake);
    type.On(msg::Start, [](AttackSlotManager& self) { self.hero = Require(tag::PlayerTag); });
    type.On(msg::Update, &AttackSlotManager::Update);
    type.On(msg::CrossToRightMessage,
            [](AttackSlotManager& self) { self.Cross(tag::LeftOfHeroTag, kRightFar, kRightNear); });
    type.On(msg::CrossToLeftMessage,
            [](AttackSlotManager& self) { self.Cross(tag::RightOfHeroTag, kLeftFar, kLeftNear); });
}

void AttackSlotManager::Awake() {
    const Ref<PooledEnemy> own = Get<PooledEnemy>();
    // For a kind that keeps its side enemy stays empty: marks and crossings are skipped, but the
    // tagging still runs.
    if (own && own->ChangesSides()) enemy = own;
}

void AttackSlotManager::Update() {
    if (const float side = sideTagging ? Position().x - hero->Position().x : 0; side != 0) {
        // Nothing else retags a fighter, so the tag it set last is the one it has: its object's tag lies on a line
        // that nothing else reads in a step.
        const Tag onSide = side < 0 ? tag::LeftOfHeroTag : tag::RightOfHeroTag;
        if (onSide != sideTag) Object()->SetTag(sideTag = onSide);
    }
    if (!enemy) return;
    const Vector3 target = enemy->Target()->Position();
    for (const Mark mark : {kLeftFar, kLeftNear, kRightFar, kRightNear}) {
        // Marks before kRightFar in the enum are the left ones: with the target at x 1 and a draw
        // of 0.2 they get 0.8, the others 1.2.
        const float x = Random::Range(kNearestX, kFarthestX) * (mark < kRightFar ? -1.f : 1.f);
        const float z = mark == kLeftFar || mark == kRightFar ? kDepth : -kDepth;
        marks[mark] = {target.x + x, 0, target.z + z};
    }
}

void AttackSlotManager::Cross(Tag from, Mark far, Mark near) {
    if (!enemy || enemy->Target()->GetTag() != tag::PlayerTag || Object()->GetTag() != from) return;
    const float depth = Position().z - enemy->Target()->Position().z;
    // A fighter with a greater z than the target takes the far mark, one with a smaller z the near
    // mark, so its way leads round the target, not through it; on equal depth it stays.
    if (depth != 0) enemy->WalkToMark(depth > 0 ? far : near);
}

}  // namespace cinder
