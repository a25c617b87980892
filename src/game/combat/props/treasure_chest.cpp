/*
 * Blows drive this code: each either springs a trap at once or is counted until the chest opens
 * and pays out in coins, an item or only a message to the stage. `Awake` caches the references and
 * `Start` checks prefabs and fixes the number of blows, so both must run before the first hit. The
 * flash runs alongside: a tween sends colours, and `Update` copies them to the sprite while
 * `HoldFlash` allows it. An opened chest blinks out and hides but is not despawned, so
 * `RevealSequence` or `ShowClosed` can bring it back.
 */
#include "game/combat/chest_prizes.h"
#include "game/combat/common.h"
#include "game/names/battle.h"
#include "kits/save/save_api.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite_animator.h"
#include "platform/tween/tween.h"

namespace cinder {
namespace {

/// Opens after a few blows and pours out coins; a special one also holds a blade or frees a hero.
class TreasureChest final : public Script {
public:
    static void Describe(ScriptType<TreasureChest>& type) {
        using T = TreasureChest;
        type.Field("releasesUnit", &T::releasesUnit);
        type.Field("countsHits", &T::countsHits);
        type.Field("isSpecial", &T::isSpecial);
        type.Field("opensEmpty", &T::opensEmpty);
        type.Field("hintOnly", &T::hintOnly);
        // Row `i` of the prize table owns `drops[i]`, so the table's order matters: `DropPrize`
        // takes the first one set, and `Open` tests entries 0 and 1 by index. The lambda copies
        // `i` because it outlives the loop.
        for (std::size_t i = 0; i < std::size(kChestPrizes); ++i)
            type.Field(
                kChestPrizes[i].field, [i](T & self) -> auto& { return self.drops[i]; });
        type.Field("body", &T::body);
        type.Field("extraRenderer", &T::extraRenderer);
        type.Field("flashFrom", &T::flashFrom);
        type.Field("flashTo", &T::flashTo);
        type.Field("easeType", &T::easeType);
        type.Field("flashTime", &T::flashTime);
        // Only `Awake` fills these three, so a reveal, a counted blow or a coin must not follow
        // unless it runs again.
        type.On(msg::ClearReferences, [](T& self) {
            self.spriteAnimator = {};
            self.clipPlayer = {};
            self.ownTransform = {};
        });
        type.On(msg::Awake, [](T& self) {
            Require<AudioController>(tag::AudioControllerTag2);
            self.stageObject = Require(tag::StageStateTag);
            self.ownTransform = self.Object();
            if (!self.body) return;  // a chest without its sprite fails at its first blow
            self.spriteAnimator = self.body->Get<SpriteAnimator>();
            self.clipPlayer = self.body->Get<Animation>();
        });
        type.On(msg::Start, [](T& self) {
            for (PrefabName coin : {prefab::PickupPrefabA, prefab::PickupPrefabB, prefab::PickupPrefabC})
                RequirePrefab(pool::StagePool, coin);
            RequirePrefab(pool::ItemPool, prefab::ItemPickupPrefab);
            for (PrefabName flash : {prefab::HitEffectPrefabA, prefab::HitEffectPrefabB})
                RequirePrefab(pool::StagePool, flash);
            self.hitsNeeded = self.isSpecial ? 4 : Random::Range(2, 4);
        });
        type.On(msg::HitCountMessage, &T::OnHit);
        for (Message ring : {msg::PlayHitSoundA, msg::FirstHitMessage})
            type.On(ring, [](T&) { AudioController::Play(sound::HitSoundA); });
        type.On(msg::ApplyCurrentColor, [](T& self, Color color) { self.currentColor = color; });
        type.On(msg::Update, [](T& self) {
            if (self.applying) self.body->color = self.currentColor;
        });
        // Bound to a message so that `OnHit` can stop and restart the routine by that name.
        type.On(msg::HoldFlash, &T::HoldFlash);
        type.On(msg::RevealSequence, &T::RevealSequence);
        type.On(msg::ShowClosed, &T::ShowClosed);
        type.On(msg::Hide, [](T& self) { self.SetShown(false); });
        // Stage 31's room arms and disarms its chests between visits.
        type.On(msg::Arm, [](T& self, bool armed) { self.releasesUnit = armed; });
    }

private:
    void OnHit() {
        AudioController::Play(sound::PropHitSound);
        // A trap returns before the count and the flash, so `hitCount` and `hitsNeeded` play no
        // part in it.
        if (releasesUnit) return Spring();
        // With `hitsNeeded` at 4, blows one to three play the hit clip and the fourth opens the
        // chest.
        const bool opens = ++hitCount >= hitsNeeded;
        // The old hold is stopped first; left running, it would clear `applying` in the middle of
        // the new flash.
        StopRoutine(msg::HoldFlash);
        StartRoutine(msg::HoldFlash);
        Tween::StopTweens(Object());
        Tween::TweenValue(Object(), flashFrom, flashTo, msg::ApplyCurrentColor, {.time = flashTime, .ease = easeType});
        SpawnFor(kHitStarTime, pool::StagePool, prefab::HitEffectPrefabB, At() + kUp * 0.05f);
        clipPlayer->StopAll();
        clipPlayer->Play(opens ? clip::ChestOpenClip : clip::ChestHitClip);
        if (opens) Open();
    }

    /// The flash shows only while held, a little longer than its tween.
    Routine HoldFlash() {
        applying = true;
        // The extra tenth of a second lets the tween's last colour reach the sprite through
        // `Update`, which then stops writing and leaves that colour in place.
        co_yield Seconds{flashTime + 0.1f};
        applying = false;
    }

    void Spring() {
        SetShown(false);
        StartRoutine(ReleaseUnitSequence());
        stageObject->Send(msg::ChestMessageA);
        AudioController::Play(sound::ChestSoundB);
        AudioController::Play(sound::BurstSoundB);
    }

    // `countsHits` is tested first, so it overrides `opensEmpty` when both are set. Coins and
    // blinking run as separate routines: ten coins at 0.075 seconds apart are out within 0.75
    // seconds, well before the blinking starts at 2.5.
    void Open() {
        spriteAnimator->Play(clip::ChestOpenSpriteClip);
        AudioController::Play(countsHits ? sound::ChestSoundA : opensEmpty ? sound::ChestSoundB : sound::BurstSoundA);
        SetLayer(layer::kDead);
        if (countsHits) {
            if (isSpecial) DropPrize();
            // Without `isSpecial`, a set `drops[1]` gives no item; it only raises the coins from 8
            // to 10, and not if `drops[0]` or `hintOnly` is set too.
            const bool rich = isSpecial || (drops[1] && !drops[0] && !hintOnly);
            StartRoutine(SpawnCoins(rich ? 10 : 8));
            stageObject->Send(msg::ChestMessageB);
        } else if (opensEmpty) {
            stageObject->Send(msg::ChestMessageC);
        } else {
            StartRoutine(SpawnCoins(Random::Range(3, 6)));
            stageObject->Send(msg::ChestMessageA);
        }
        StartRoutine(BlinkOutSequence());
    }

    // At most one prize comes out. `hintOnly` replaces the item with a notice, and with no drop
    // set nothing happens.
    void DropPrize() const {
        if (hintOnly) return AnnounceHero(kHintOnlyHero);
        for (std::size_t i = 0; i < std::size(kChestPrizes); ++i)
            if (drops[i]) return DropItem(kChestPrizes[i]);
    }

    void DropItem(const ChestPrize& drop) const {
        const int other = PickOne(drop.others);
        const Ref<GameObject> item = Pool(pool::ItemPool).Spawn(prefab::ItemPickupPrefab, At().WithY(kGroundY));
        // A roll of 0.5 or more gives the blade, a lower one the alternative; the hero is
        // announced in both cases.
        item->Send(msg::ItemTypeMessage, Random::Value() >= 0.5f ? drop.blade : other);
        if (drop.hero != 0) AnnounceHero(drop.hero);
    }

    /// Only the hint flag holds the notice back, not owning the hero already.
    void AnnounceHero(int hero) const {
        // A flag that was never saved reads as 0, so the notice is sent. Nothing here sets the
        // flag.
        if (SaveApi::LoadOr(save::ShopItemFlag(hero), 0) == 0) stageObject->Send(msg::HintMessage, hero);
    }

    Routine SpawnCoins(int count) {
        for (int i = 0; i < count; ++i) {
            const float roll = Random::Value();
            // A roll of 0.39 gives A, 0.4 and 0.9 both give B, and 0.95 gives C: about 40, 50 and
            // 10 percent.
            const PrefabName coin = roll < 0.4f    ? prefab::PickupPrefabA
                                    : roll <= 0.9f ? prefab::PickupPrefabB
                                                   : prefab::PickupPrefabC;
            Pool(pool::StagePool).Spawn(coin, At() + Vector3{0, 0.08f, -0.08f});
            co_yield Seconds{0.075f};
        }
    }

    Routine RevealSequence() {
        RequirePrefab(pool::StagePool, prefab::BreakEffectPrefab);
        co_yield kNextFrame;
        AudioController::Play(sound::BurstSoundB);
        SpawnBreakEffect(At() + kUp * 0.03f, isSpecial ? 0.0015f : 0.0012f);
        co_yield kNextFrame;
        ShowClosed();
    }

    // `hitsNeeded` is not rolled again, so a chest shown anew takes as many blows as before.
    void ShowClosed() {
        SetShown(true);
        body->SetSprite(isSpecial ? sprite::ChestSpriteSpecial : sprite::ChestSpritePlain);
        hitCount = 0;
    }

    // Hiding changes the layer and the two renderers but leaves the object active, so the routine
    // that `Spring` starts after hiding can still run.
    void SetShown(bool shown) const {
        SetLayer(shown ? layer::kProp : layer::kDead);
        body->SetEnabled(shown);
        extraRenderer->SetEnabled(shown);
    }

    Routine ReleaseUnitSequence() {
        RequirePrefab(pool::UnitPool, prefab::ChestUnitPrefab);
        co_yield kNextFrame;
        Pool(pool::UnitPool).Spawn(prefab::ChestUnitPrefab, At());
    }

    Routine BlinkOutSequence() {
        co_yield Seconds{2.5f};
        co_yield BlinkFaster(body);
        // `BlinkFaster` is given only `body`; this also turns off `extraRenderer`.
        SetShown(false);
    }

    /// Where the chest's spawns stand; `ClearReferences` lets it go.
    Vector3 At() const { return ownTransform->Position(); }

    bool releasesUnit = false;  ///< A trap: the first blow lets the pool's chest unit out.
    bool countsHits = false;    ///< The treasure kind; a plain chest holds a few coins, or none.
    bool isSpecial = false, opensEmpty = false, hintOnly = false;
    bool drops[std::size(kChestPrizes)] = {};
    Ref<Sprite> body;
    Ref<Renderer> extraRenderer;
    Color flashFrom, flashTo;
    Ease easeType{};
    float flashTime = 0;
    Color currentColor;
    bool applying = false;
    Ref<SpriteAnimator> spriteAnimator;
    Ref<Animation> clipPlayer;
    Ref<GameObject> ownTransform, stageObject;
    int hitsNeeded = 0, hitCount = 0;
};

}  // namespace

void RegisterTreasureChest(ScriptRegistry& registry) { registry.Add<TreasureChest>(); }

}  // namespace cinder
