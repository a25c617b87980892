/*
 * Gives hero tests a loaded arena to act in and a target that records each blow and cue it is
 * sent. A test calls `Enter` first, since that sets `hero`, which most of the other helpers read.
 * It then places dummies, feeds keys and lets time run, and afterwards counts what the dummies
 * heard or checks the hero, the camera and the pools. Several of the checks advance the game
 * themselves, so the order in which a test calls them matters.
 */
#pragma once

#include <functional>

#include "game/hero/hero_controller.h"
#include "game/hero/player_energy.h"
#include "game/hero/player_health.h"
#include "game/input/directional_joystick.h"
#include "game/names/hero.h"
#include "game/names/hero_cues.h"
#include "game/names/names.h"
#include "game/stage/stage_state.h"
#include "kits/save/save_api.h"
#include "platform/bones/bone_animation.h"
#include "platform/pools/spawn_pool.h"
#include "support/game_test.h"

namespace cinder {

/// Stands still and writes down what it is told.
class TrainingDummy final : public Script {
public:
    struct Heard {
        float time;
        Message message;
        int amount;
    };

    static void Describe(ScriptType<TrainingDummy>& type) {
        // Each handler captures its message by value, because it runs long after the loop variable
        // is gone.
        for (Message blow : {msg::DamageMessage, msg::DamageMessageB, msg::DamageMessageC, msg::DamageMessageE,
                             msg::StunHitMessage, msg::BurstDamageMessage, msg::ThrowGrabMessage})
            type.On(blow, [blow](TrainingDummy& self, int amount) {
                self.blows.push_back({Time::Real(), blow, amount});
            });
        // These messages are handled without an amount, so they are stored with 0.
        for (Message cue : {msg::HoldStartMessage, msg::HeroEscapeMessage, msg::FinisherStartMessage,
                            msg::PummelHitMessage, msg::FinisherHitMessage, msg::FinisherEndMessage,
                            msg::FirstHitMessage, msg::SpecialBeginMessage, msg::SpecialEndMessage})
            type.On(cue, [cue](TrainingDummy& self) { self.cues.push_back({Time::Real(), cue, 0}); });
        // The dummy leaves its target layer before the finisher starts, and the routine is started
        // on the dummy, not on the hero. This message goes into neither list, so `Count` gives 0
        // for it.
        type.On(msg::CounterMessage, [](TrainingDummy& self) {
            self.SetLayer(layer::kDead);
            self.StartRoutine(FindWithTag<HeroController>(tag::PlayerTag)->Finisher(self.finisher, self.Object()));
        });
    }

    // Adds up matches in both lists, whatever the amount: two equal blows of 5 and 8 count as 2,
    // not 13.
    int Count(Message message) const {
        int count = 0;
        for (const auto* list : {&blows, &cues})
            for (const Heard& heard : *list) count += heard.message == message;
        return count;
    }

    // Each list is in order of arrival; to order a blow against a cue, compare their `time`.
    std::vector<Heard> blows, cues;
    // Read when the counter message arrives, so a test must set it before then.
    int finisher = 1;
};

/// The hero alone in the arena, facing right.
class HeroTest : public GameTest {
protected:
    HeroTest() { UseScripts<TrainingDummy>(); }

    /// Loads the arena with whatever the test has saved.
    void Enter(int level = 10, SpecialMove special = SpecialMove::A, std::string_view scene = "Arena") {
        // Saved before the load so that the scene starts with these values; they replace any level
        // or tier the test saved itself.
        SaveApi::Save(save::heroLevel, level);
        SaveApi::Save(save::unlockTier, 3);
        Load(scene);
        Wait(1);
        hero = FindWithTag<HeroController>(tag::PlayerTag);
        hero->stageState->specials.ChooseSpecial(static_cast<int>(special));
        hero->FaceRight();
    }

    // `ahead` is measured along the world's right, so a negative value puts the dummy behind a
    // hero who faces right.
    Ref<TrainingDummy> AddDummy(float ahead, int onLayer = layer::kTarget) {
        const Ref<GameObject> dummy =
            Make("{TrainingDummy: {}, BoxCollider: {center: [0, 0.1, 0], size: [0.05, 0.2, 0.04]}}");
        dummy->SetLayer(onLayer);
        dummy->SetPosition(hero->Position() + kRight * ahead);
        return dummy->Get<TrainingDummy>();
    }

    void Hold(Key key, float seconds) {
        Feed().SetKey(key, true);
        Wait(seconds);
        Feed().SetKey(key, false);
        // One more step lets the game see the key released before the test goes on.
        Step();
    }

    /// The live instances of a prefab, oldest first.
    static std::vector<Ref<GameObject>> Live(PrefabName prefab, PoolName from = pool::StagePool) {
        std::vector<Ref<GameObject>> found;
        // Names are matched by prefix, so an instance with a suffix after the prefab's name still
        // counts.
        for (int i = 0; i < Pool(from).Count(); ++i)
            if (Pool(from).GetSpawned(i)->GetName().Text().starts_with(prefab.Text()))
                found.push_back(Pool(from).GetSpawned(i));
        return found;
    }

    /// Puts `S` on each of the next `count` instances of a prefab that the pool hands out, whichever it picks.
    template <class S>
    static std::vector<Ref<S>> OnNextSpawned(PrefabName prefab, int count) {
        std::vector<Ref<GameObject>> instances;
        // All instances are taken out before any goes back; despawning inside this loop could let
        // the pool hand out the same one twice.
        for (int i = 0; i < count; ++i) instances.push_back(Pool(pool::StagePool).Spawn(prefab, {}));
        std::vector<Ref<S>> scripts;
        for (const Ref<GameObject>& instance : instances) {
            scripts.push_back(instance->Add<S>());
            Pool(pool::StagePool).Despawn(instance);
        }
        return scripts;
    }

    bool Plays(ClipName name) const { return hero->modelTransform->Get<BoneAnimation>()->IsPlaying(name); }
    // Returns a reference, so a test can set the hero's health as well as read it.
    int& Health() const { return hero->health->health; }

    /// Is the camera closing in, as it does on any grappling?
    bool ZoomsIn() {
        // The pixel distance between the two wall markers stands for the zoom. A change of over
        // 0.1% counts, so a spread of 800 pixels must change by more than 0.8.
        auto spread = [&] {
            return PixelOf(Require(object::RightWallMarker)).x - PixelOf(Require(object::LeftWallMarker)).x;
        };
        const float before = spread();
        for (int i = 0; i < 15; ++i, Step())
            if (Abs(spread() - before) > before * 0.001f) return true;
        return false;
    }

    /// Can the hero walk, jump and attack, and be hurt, with time running normally?
    testing::AssertionResult IsFree() {
        // Plain state is checked first, as the trials below move the hero and use up game time.
        if (Time::Scale() != 1) return testing::AssertionFailure() << "time scale " << Time::Scale();
        if (hero->Layer() != layer::kHero) return testing::AssertionFailure() << "layer " << hero->Layer();
        if (hero->grabImmune || hero->skillImmune || hero->IsMidAction())
            return testing::AssertionFailure() << "immune";
        const float z = hero->Position().z;
        // The closing push of 0 lets go of the axis before the jump.
        for (float push : {1.f, -1.f, 0.f}) {
            Feed().SetAxis(key::VerticalAxis, push);
            Step(4);
            // Walking up and then down can bring the hero back to his starting z, so an unchanged
            // position fails only if `moveVector.z` is zero too.
            if (push < 0 && hero->moveVector.z == 0 && hero->Position().z == z)
                return testing::AssertionFailure() << "cannot walk";
        }
        Press(key::DashButtonKey);
        if (hero->grounded) return testing::AssertionFailure() << "cannot jump";
        // Gives the jump time to end, so that the attack is tried from the ground.
        Wait(1.2f);
        Press(key::AttackKey);
        if (!Plays(clip::ClipName02)) return testing::AssertionFailure() << "cannot attack";
        Wait(1);
        return testing::AssertionSuccess();
    }

    /// Replaces `character` with a fresh one from `make` in a scene that has lost `pool`, and counts the
    /// complaints of its script `start` as it starts; whatever the half-started one breaks after is dropped.
    int StartErrorsWithout(PoolName pool, const Ref<GameObject>& character,
                           const std::function<Ref<GameObject>()>& make, std::string_view start) {
        character->Destroy();
        FindPool(pool)->Object()->Destroy();
        Step();
        // Clears complaints caused by removing the pool, so that they don't mix with those of the
        // fresh character.
        TakeErrors("no pool");
        // `hero` isn't updated here, so after replacing the hero's own object a test must find him
        // again before using helpers that read it.
        const Ref<GameObject> fresh = make();
        Step();
        const int errors = TakeErrors(Concat(start, " on '", fresh->GetName().Text(), "', in Start"));
        TakeErrors("");
        return errors;
    }

    Ref<HeroController> hero;
};

}  // namespace cinder
