#include <optional>
#include <span>

#include "game/stage/stage_state.h"
#include "game/widgets/global_settings.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"

// Scripts that fit the view and the HUD to the device class.
namespace cinder {
namespace {

/// Gives tablets a taller view, so that they show as much of the stage's width.
class CameraFovFit final : public Script {
public:
    static void Describe(ScriptType<CameraFovFit>& type) {
        type.On(msg::Awake, [](CameraFovFit& self) { self.stage = StageState::Find(); });
        type.On(msg::Start, &CameraFovFit::Apply);
    }

private:
    static constexpr float kPhone = 1.12f, kTablet = 1.37f, kTabletVariantC = 1.49f;

    void Apply() {
        const float tablet = stage->layoutName == LayoutName::VariantC ? kTabletVariantC : kTablet;
        const PerDevice<float> fieldsOfView{kPhone, kPhone, kPhone, tablet};
        if (const float* fieldOfView = fieldsOfView.Find(stage->deviceClass)) Get<Camera>()->fieldOfView = *fieldOfView;
    }

    Ref<StageState> stage;
};

/// Stretches its object to the screen's width.
class ScreenFamilyScaler final : public Script {
public:
    static void Describe(ScriptType<ScreenFamilyScaler>& type) { type.On(msg::Update, &ScreenFamilyScaler::Update); }

private:
    static constexpr PerDevice<float> kWidths{1.762638f, 2.104643f, 2.552498f, 1.578482f};

    void Update() {
        if (!stageState) stageState = StageState::Find();
        if (const float* width = kWidths.Find(stageState->deviceClass)) Object()->SetScaleX(*width);
    }

    Ref<StageState> stageState;
};

// clang-format off
enum Element { A, A1, A2, B, C, D, D1, D2, E, F, G, H, I, J, K, L, M, N, O, P, kElementCount };
constexpr const char* kElementFields[] = {"hudA", "hudA1", "hudA2", "hudB", "hudC", "hudD", "hudD1", "hudD2", "hudE",
    "hudF", "hudG", "hudH", "hudI", "hudJ", "hudK", "hudL", "hudM", "hudN", "hudO", "hudP"};

/// The channels of a vector that a layout sets; the rest stay as the scene has them.
struct Channels {
    std::optional<float> x{}, y{}, z{};

    Vector3 Over(Vector3 v) const { return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z)}; }
};
constexpr Channels All(float value) { return {value, value, value}; }

struct Fit {
    Element element;
    Channels position;
    Channels scale{};
};
using Layout = std::span<const Fit>;

constexpr Fit kPhone3x2[] = {
    {A, {-381.6931f, 241.2688f}, All(98.85008f)},
    {C, {277.8774f, -112.6765f}},
    {I, {-0.6843988f}},
    {J, {-1.2373987f}},
    {K, {262.5542f, -43.32092f}, {0.91f, 0.91f}},
    {M, {-0.4748353f}},
    {N, {0.6903379f}},
    {O, {0.09397633f}},
    {P, {.y = 0.1349037f}},
};
constexpr Fit kPhoneWide[] = {
    {A, {-470.4108f, 241.2688f}, All(98.85008f)},
    {C, {365.3146f, -112.6765f}},
    {I, {-0.668f}},
    {J, {-1.147f}},
    {K, {303.9188f, -43.32092f}, {1, 1}},
    {M, {-0.4215518f}},
    {N, {0.7436202f}},
    {O, {0.1472587f}},
    {P, {.y = 0.0223245f}},
};
/// Laid over the wide layout.
constexpr Fit kPhoneNotch[] = {
    {A, {-524}},
    {B, {0.54f, -4.27f}},
    {C, {417}},
    {D, {-0.474f, -0.005f, 0}},
    {L, {0.468f, 1.156f, 0}},
    {E, {-0.422f, 0.012f}},
    {I, {.y = -0.362f}},
    {J, {.y = -0.352f}},
};
constexpr Fit kTablet[] = {
    {A, {-340.3f, 261.666f, 0}, All(73.88327f)},
    {B, {0.27f, -6.31f, 0}, All(2.758f)},
    {C, {265, -179.3221f, 0}, All(220.6695f)},
    {D, {-0.333f, 0.11f, 0}, All(0.92f)},
    {L, {0.493f, 2.058f, 0}},
    {E, {-0.286f, 0.091f, 0}},
    {I, {-0.498f, -0.309f, 0}},
    {J, {-2.15f, -0.309f, 0}},
    {F, {-0.14f, 1.33921f, -0.016621f}, All(1.279041f)},
    {K, {210, -25.94566f, -123.4806f}, All(0.6876603f)},
    {M, {}, {0.5899677f, 0.6803471f, 0.5899677f}},
    {N, {}, {0.5899677f, 0.6803471f, 0.5899677f}},
    {O, {0.15f, 0.01f, -0.2875373f}, {0.2234973f, 0.2577358f, 0.2234973f}},
    {P, {.y = 0.05890524f}},
};
// clang-format on
constexpr PerDevice<Layout> kLayouts{kPhone3x2, kPhoneWide, kPhoneWide, kTablet};

/// Stages played with one or two buttons move them into the corner.
struct Corner {
    Channels single;
    Fit pair[2];
};
constexpr Corner kPhoneCorner{{0.727f, -0.21f, 0},
                              {{G, {0.761f, -0.242f, 0}, All(0.744f)}, {H, {0.288f, -0.242f, 0}, All(0.813f)}}};
constexpr Corner kTabletCorner{{0.74f, -0.251f, 0}, {{G, {0.79f, -0.251f, 0}}, {H, {0.235f, -0.251f, 0}}}};

constexpr Element kHideable[] = {B, G, H, D1, D2, I, J, L, E, A1, A2};
constexpr float kHiddenY = -1000;

/// Places the HUD's clusters and buttons for the device class and the kind of stage. Every element is optional: our
/// HUD has nothing in the place of some of the twenty, and a HUD drawn by its parent's camera names none.
class UiLayoutFit final : public Script {
public:
    static void Describe(ScriptType<UiLayoutFit>& type) {
        type.Field("uiCamera", &UiLayoutFit::uiCamera);
        for (int i = 0; i < kElementCount; ++i)
            type.Field(
                kElementFields[i], [i](UiLayoutFit & self) -> auto& { return self.elements[i]; });
        type.On(msg::Awake, [](UiLayoutFit& self) { self.stage = StageState::Find(); });
        type.On(msg::Start, &UiLayoutFit::Start);
    }

private:
    void Start() {
        if (const Layout* layout = kLayouts.Find(stage->deviceClass)) {
            if (uiCamera) uiCamera->orthographicSize = 1;
            Apply(*layout);
            if (stage->deviceClass == DeviceClass::PhoneNotch) Apply(kPhoneNotch);
            ApplyVariant(stage->layoutName, stage->deviceClass == DeviceClass::Tablet ? kTabletCorner : kPhoneCorner);
        }
        if (GlobalSettings::hideHudFlag)
            for (Element element : kHideable) Apply({element, {.y = kHiddenY}});
    }

    void ApplyVariant(LayoutName variant, const Corner& corner) const {
        if (variant == LayoutName::VariantA) Apply({H, corner.single});
        if (variant == LayoutName::VariantB || variant == LayoutName::VariantC) Apply({G, corner.single});
        if (variant == LayoutName::VariantD) Apply(corner.pair);
    }

    void Apply(Layout layout) const {
        for (const Fit& fit : layout) Apply(fit);
    }

    void Apply(const Fit& fit) const {
        const Ref<GameObject> element = elements[fit.element];
        if (!element) return;
        element->SetLocalPosition(fit.position.Over(element->LocalPosition()));
        element->SetLocalScale(fit.scale.Over(element->LocalScale()));
    }

    Ref<Camera> uiCamera;
    std::array<Ref<GameObject>, kElementCount> elements;
    Ref<StageState> stage;
};

/// Keeps its object a fixed way in from a side of the screen, for an orthographic camera of size 1.
class ScreenEdgeAnchor final : public Script {
public:
    static void Describe(ScriptType<ScreenEdgeAnchor>& type) {
        type.Field("inset", &ScreenEdgeAnchor::inset);
        type.On(msg::Awake, &ScreenEdgeAnchor::Place);
    }

private:
    void Place() {
        const float halfWidth = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
        Object()->SetLocalX(Sign(LocalPosition().x) * (halfWidth - inset));
    }

    float inset = 0;
};

}  // namespace

void RegisterDeviceFits(ScriptRegistry& registry) {
    registry.Add<CameraFovFit, ScreenFamilyScaler, UiLayoutFit, ScreenEdgeAnchor>();
}

}  // namespace cinder
