// Widgets that read the x scale of an animated object as a number.
#include <cmath>

#include "game/names/widgets.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

/// Three displays, each showing the picture that its driver's scale counts to. The first glows at 1, 5 and 10.
class GaugeTextureSwapper final : public Script {
public:
    static void Describe(ScriptType<GaugeTextureSwapper>& type) {
        type.Field("displays", &GaugeTextureSwapper::displays);
        type.Field("alphaDriver", &GaugeTextureSwapper::alphaDriver);
        type.On(msg::Start, &GaugeTextureSwapper::Start);
        type.On(msg::Update, &GaugeTextureSwapper::Update);
        type.On(msg::ApplyDriverAlpha, &GaugeTextureSwapper::ApplyAlpha);
    }

private:
    /// The levels that each display counts to; a shorter picture list fails as its driver reaches one beyond it.
    static constexpr int kLevels[] = {10, 7, 3};

    struct Display {
        void Read(Reader& reader) {
            reader.Field("sprite", sprite);
            reader.Field("driver", driver);
            reader.Field("textures", textures);
            reader.Field("index", index);
        }
        /// The whole number at which the driver stands, up to `levels`, or 0 while it passes between two.
        int Level(int levels) const {
            const float scale = driver->LocalScale().x, level = std::round(scale);
            const bool settled = scale > level - 0.5f && scale < level + 0.1f;
            return settled && level >= 1 && level <= static_cast<float>(levels) ? static_cast<int>(level) : 0;
        }

        Ref<Sprite> sprite;
        Ref<GameObject> driver;
        std::vector<SpriteName> textures;
        int index = 0;  ///< The picture shown at the start.
    };

    void Start() {
        for (const Display& display : displays) display.sprite->SetSprite(display.textures.at(display.index));
    }
    void Update() {
        const int first = displays[0].Level(kLevels[0]);
        displays[0].sprite->additive = first == 1 || first == 5 || first == 10;
        for (std::size_t i = 0; i < displays.size(); ++i)
            if (const int level = displays[i].Level(kLevels[i]))
                displays[i].sprite->SetSprite(displays[i].textures.at(level - 1));
    }
    void ApplyAlpha() { displays[1].sprite->color.a = alphaDriver->LocalScale().x; }

    std::array<Display, 3> displays;
    Ref<GameObject> alphaDriver;
};

/// Plays a clip fast, and shows its driver's scale as an opacity.
class MaterialScaleHelper final : public Script {
public:
    using Self = MaterialScaleHelper;

    static void Describe(ScriptType<Self>& type) {
        type.Field("animatedObject", &Self::animation);
        type.Field("targetRenderer", &Self::targetRenderer);
        type.Field("alphaDriver", &Self::alphaDriver);
        type.On(msg::Start, [](Self& self) { self.animation->State(clip::ScaleDriverClip).speed = kClipSpeed; });
        type.On(msg::Update, [](Self& self) { self.targetRenderer->color.a = self.alphaDriver->LocalScale().x; });
        type.On(msg::RestartDriverClip, [](Self& self) { self.animation->Replay(clip::ScaleDriverClip); });
        type.On(msg::ForgetMaterial, [](Self& self) { self.targetRenderer = {}; });
    }

private:
    static constexpr float kClipSpeed = 6;

    Ref<Animation> animation;
    Ref<Renderer> targetRenderer;
    Ref<GameObject> alphaDriver;
};

}  // namespace

void RegisterScaleDriven(ScriptRegistry& registry) { registry.Add<GaugeTextureSwapper, MaterialScaleHelper>(); }

}  // namespace cinder
