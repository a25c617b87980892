#include "game/combat/borrowed_shadow.h"
#include "game/combat/combat_hero.h"
#include "game/combat/common.h"
#include "game/names/hud.h"
#include "game/stage/stage_state.h"
#include "game/widgets/hud_interfaces.h"
#include "platform/engine/animation.h"
#include "platform/sprites/sprite_animator.h"

// Things that open the shop panel while the hero stands at them.
namespace cinder {
namespace {

class Offer : public Script {
protected:
    void Bind() {
        panel = Require(tag::InfoPanelTag)->Get<ShopPanel>();
        heroObject = Require(tag::PlayerTag);
        hero = heroObject->Get<CombatHero>();
    }

    /// Says whether this offer is the one that now drives the panel.
    bool Claim() {
        offered = true;
        if (hero->IsOfferClaimed()) return false;
        hero->SetOfferClaimed(true);
        return true;
    }

    /// Lets go of the hero, whoever claimed the offer, and leaves the panel as it is.
    void Withdraw() {
        if (!offered) return;
        offered = false;
        if (!hero->IsOfferClaimed()) return;
        hero->SetPendingCostume(0);
        hero->SetOfferClaimed(false);
    }

    void Leave() {
        if (!offered) return;
        Withdraw();
        panel->Close();
    }

    Ref<ShopPanel> panel;
    Ref<GameObject> heroObject;
    Ref<CombatHero> hero;
    bool offered = false;
};

struct Wares {
    SpriteName icon;  ///< Followed by the kind.
    int kinds, missingKind;
    void (ShopPanel::*open)();
    void (ShopPanel::*show)(int);
    bool costume;
};
constexpr Wares kStockItems{sprite::UpgradeIcon, 5, 0, &ShopPanel::OpenUpgradeOffer, &ShopPanel::ShowUpgrade, false};
constexpr Wares kFlagItems{sprite::HeroIcon, 12, 3, &ShopPanel::OpenItemOffer, &ShopPanel::ShowItem, false};
constexpr Wares kCostumes{sprite::Costume, 45, 0, &ShopPanel::OpenCostumeOffer, &ShopPanel::ShowPage, true};

/// Sells what its picture shows. It is hidden until `Appear` and inert until `Arm`.
class ShopStand final : public Offer {
public:
    explicit ShopStand(const Wares& wares) : wares(wares) {}

    static void Describe(ScriptType<ShopStand>& type) {
        type.Field("kindSprite", &ShopStand::kindSprite);
        type.Field("standRenderers", &ShopStand::standRenderers);
        type.Field("price", &ShopStand::price);
        type.Field("appearAnimator", &ShopStand::appearAnimator);
        type.On(msg::Awake, [](ShopStand& self) { self.SetShown(false); });
        type.On(msg::Start, &ShopStand::ReadKind);
        type.On(msg::Update, &ShopStand::CheckProximity);
        type.On(msg::Appear, &ShopStand::AppearRoutine);
        type.On(msg::Arm, [](ShopStand& self) { self.ready = true; });
        type.On(msg::ReleaseHero, &ShopStand::Withdraw);
    }

private:
    static constexpr Vector3 kSpot{0, 0, -0.16f};
    static constexpr float kReach = 0.1f;

    void ReadKind() {
        for (int candidate = 1; candidate <= wares.kinds; ++candidate)
            if (candidate != wares.missingKind && kindSprite->GetSprite() == wares.icon.Numbered(candidate))
                kind = candidate;
    }

    Routine AppearRoutine() {
        appearAnimator->PlayFrom(clip::StandAppearClip, 1);
        co_yield Seconds{0.2f};
        SetShown(true);
        co_yield kNextFrame;
    }

    void SetShown(bool shown) const {
        for (const Ref<Renderer>& part : standRenderers) part->SetEnabled(shown);
    }

    void CheckProximity() {
        if (!ready) return;
        // Bound once armed, not as it starts: a stage makes its hero after its stands have started.
        if (!hero) Bind();
        if (Distance(Position() + kSpot, heroObject->Position()) >= kReach) return Leave();
        if (!Claim()) return;
        if (wares.costume) hero->SetPendingCostume(kind);
        (*panel.*wares.open)();
        panel->SetShopMode();
        panel->SetPrice(price);
        (*panel.*wares.show)(kind);
    }

    const Wares& wares;
    Ref<Sprite> kindSprite;
    std::vector<Ref<Renderer>> standRenderers;
    Ref<SpriteAnimator> appearAnimator;
    int price = 0, kind = 0;
    bool ready = false;
};

/// A blade that lies on the ground for 40 s, free to a hero who stands still on it.
class DroppedItem final : public Offer {
public:
    static void Describe(ScriptType<DroppedItem>& type) {
        using T = DroppedItem;
        type.Field("visual", &T::visual);
        type.Field("shadowScale", &T::shadowScale);
        type.Field("shadowAngle", &T::shadowAngle);
        type.On(msg::SpawnedMessage, &T::DropRoutine);
        type.On(msg::DespawnedMessage, [](T& self) { self.shadow.Hide(); });
        type.On(msg::Update, &T::Update);
        type.On(msg::ItemTypeMessage, &T::SetItemType);
        type.On(msg::OfferTakenMessage, &T::Vanish);
        type.On(msg::WithdrawOffer, &T::Withdraw);
    }

private:
    static constexpr float kSlideSpeed = 0.3f, kReach = 0.07f;

    Routine DropRoutine() {
        Bind();
        ++StageState::Find()->rarePickupCount;
        // No depth offset: from its first Update on, the shadow lies right under the item.
        shadow.Show(Position());
        slide = kSlideSpeed * RandomSign();
        visual->SetEnabled(true);
        visual->Get<Animation>()->Play(clip::ItemDropClip);
        SetCollectable(false);
        co_yield Seconds{0.48f};
        slide = 0;
        co_yield Seconds{0.2f};
        SetCollectable(true);
        co_yield Seconds{40};
        co_yield Blink(visual, 30);
        Vanish();
    }

    void SetCollectable(bool collectable) const { visual->SetLayer(collectable ? layer::kHazard : layer::kDead); }

    void SetItemType(int type) {
        itemType = type;
        visual->SetSprite(sprite::Costume.Numbered(type));
    }

    void Update() {
        Translate(kRight * slide * Time::Delta());
        Object()->SetY(kGroundY);
        if (const Ref<GameObject> shade = shadow.Object()) {
            shade->SetPosition(Position());
            shade->SetLocalScale({shadowScale.x, shadowScale.y, 1});
            shade->SetRotation(Slerp(shade->Rotation(), Quaternion::Euler(90, 0, shadowAngle), 10 * Time::Delta()));
        }
        if (visual->Layer() != layer::kHazard) return;
        if (Distance(Position(), heroObject->Position()) >= kReach || !hero->IsIdle()) return Leave();
        if (!Claim()) return;
        hero->SetPendingCostume(itemType);
        hero->SetOfferSource(Object());
        panel->OpenFreeCostume();
        panel->ClearShopMode();
        panel->ShowPage(itemType);
    }

    void Vanish() {
        if (offered && hero->IsOfferClaimed() && hero->PendingCostume() == itemType) panel->Close();
        Withdraw();
        ReturnToPool(Object());
    }

    Ref<Sprite> visual;
    Vector2 shadowScale{1,
                        1};  ///< The shadow's on the ground, where the item always lies: it needs no pair for height.
    float shadowAngle = 0, slide = 0;
    int itemType = 0;
    BorrowedShadow shadow;
};

}  // namespace

void RegisterOffers(ScriptRegistry& registry) {
    registry.Add<ShopStand, kStockItems>("ProximityTriggerB");
    registry.Add<ShopStand, kFlagItems>("ProximityTriggerC");
    registry.Add<ShopStand, kCostumes>("ProximityTriggerD");
    registry.Add<DroppedItem>();
}

}  // namespace cinder
