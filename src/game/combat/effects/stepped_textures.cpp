#include "game/combat/character_shadow.h"
#include "game/combat/common.h"
#include "game/names/stage_props.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// A pooled unit drawn as three flip-books whose frames, and the third's opacity, its clips choose through the scale
/// of hidden drivers. Told to, it blinks out, leaves a puff and a pickup, and goes back to the pool.
class EffectSequence final : public Script {
public:
    static void Describe(ScriptType<EffectSequence>& type) {
        using T = EffectSequence;
        type.Field("rendererA", &T::rendererA);
        type.Field("rendererB", &T::rendererB);
        type.Field("rendererC", &T::rendererC);
        type.Field("texturesA", &T::texturesA);
        type.Field("texturesB", &T::texturesB);
        type.Field("texturesC", &T::texturesC);
        type.Field("alphaDriver", &T::alphaDriver);
        type.Field("stepDriverA", &T::stepDriverA);
        type.Field("stepDriverB", &T::stepDriverB);
        type.Field("stepDriverC", &T::stepDriverC);
        type.Field("altPickupPrefab", &T::altPickupPrefab);
        type.On(msg::Start, &T::Start);
        type.On(msg::Update, [](T& self) { self.rendererC->color = {1, 1, 1, self.alphaDriver->LocalScale().x}; });
        type.On(msg::LateUpdate, &T::LateUpdate);
        type.On(msg::BlinkOutBoth, &T::BlinkOutBoth);
        type.On(msg::BlinkOutB, &T::BlinkOutB);
    }

private:
    /// One flip-book and the driver that picks its frame.
    struct Book {
        Sprite& renderer;
        const std::vector<SpriteName>& textures;
        const GameObject& driver;
        int count;  ///< Frames the driver can reach.
        int& index;
    };

    std::array<Book, 3> Books() {
        return {Book{*rendererA, texturesA, *stepDriverA, 6, indexA},
                Book{*rendererB, texturesB, *stepDriverB, 3, indexB},
                Book{*rendererC, texturesC, *stepDriverC, 3, indexC}};
    }

    void Start() {
        for (PrefabName left : {prefab::PickupPrefabA, prefab::DefeatBurstPrefab}) RequirePrefab(pool::StagePool, left);
        for (const Book& book : Books()) book.renderer.SetSprite(book.textures.at(book.index));
    }

    /// A scale outside every window keeps the frame shown.
    void LateUpdate() {
        for (const Book& book : Books())
            if (const auto frame = SteppedFrame(book.driver.LocalScale().x, book.count)) {
                book.index = *frame - 1;
                book.renderer.SetSprite(book.textures.at(book.index));
            }
    }

    Routine BlinkOutBoth() {
        std::vector<Ref<Renderer>> both(2);  // filled apart: a braced list cannot live across a yield here
        both[0] = rendererA;
        both[1] = rendererB;
        co_yield BlinkFaster(both);
        const Vector3 at = Position();
        Leave();
        SpawnFor(1, pool::StagePool, prefab::DefeatBurstPrefab, at + kBack * 0.02f);
        Pool(pool::StagePool).Spawn(prefab::PickupPrefabA, at);
    }

    Routine BlinkOutB() {
        co_yield BlinkFaster(rendererB);
        const Vector3 at = Position();
        Leave();
        SpawnFor(1, pool::StagePool, prefab::DefeatBurstPrefab, at);
        // Either drop, half of the time each.
        Pool(pool::StagePool).Spawn(CoinFlip() ? prefab::PickupPrefabA : altPickupPrefab, at + kBack * 0.04f);
    }

    void Leave() {
        Pool(pool::UnitPool).Despawn(Object());
        Get<CharacterShadowA>()->HideShadow();
    }

    Ref<Sprite> rendererA, rendererB, rendererC;
    std::vector<SpriteName> texturesA, texturesB, texturesC;
    Ref<GameObject> alphaDriver, stepDriverA, stepDriverB, stepDriverC;
    PrefabName altPickupPrefab;
    int indexA = 0, indexB = 0, indexC = 0;
};

}  // namespace

void RegisterSteppedTextures(ScriptRegistry& registry) { registry.Add<EffectSequence>(); }

}  // namespace cinder
