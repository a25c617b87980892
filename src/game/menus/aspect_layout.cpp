#include <array>

#include "game/menus/page_slider.h"
#include "game/menus/screen_flow_controller.h"
#include "game/names/scene_objects.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// The placed objects, by their letter in the scene.
enum class Anchor { None, B, C, D, E, F, G, H };
struct Placement {
    Anchor anchor = Anchor::None;
    Vector3 at;
};
struct Layout {
    float cameraSize;
    Vector2 layoutAAt, scaledBy;
    std::array<Placement, 6> further{};
    /// Where the vertical list stops, short of its last page; 0 lets it run to that page.
    float maxC = 0;
};
/// The camera's size, and where each screen shape puts the anchors.
constexpr PerDevice<Layout> kLayouts{
    .phone3x2 = {1, {246.0056f, -219.502f}, {95.62228f, 112.4968f}},
    .phoneWide = {1, {323.8675f, -219.502f}, {112.4968f, 112.4968f}, {{{Anchor::H, {503, -305, -191}}}}},
    .phoneNotch = {1,
                   {323.8675f, -219.502f},
                   {137.8019f, 112.4968f},
                   {{{Anchor::B, {85, 0, 0}}, {Anchor::C, {-886, -30, 0}}, {Anchor::H, {610, -305, -191}}}}},
    .tablet = {1.34f,
               {324.8657f, -324.3246f},
               {115.3092f, 150.4645f},
               {{{Anchor::D, {1.125f, 0.973f, -0.96f}},
                 {Anchor::E, {0, 0.29f, 0}},
                 {Anchor::F, {1.53f, 0.83f, -1.125f}},
                 {Anchor::G, {443, 428, -360}},
                 {Anchor::H, {500, -406, -191}}}},
               11.19f}};

/// Fits the panels' camera and the menu's anchors to the shape of the screen. What hangs from each anchor is the
/// scene's to say; an anchor that a shape does not place keeps its place in the scene.
class AspectLayout final : public Script {
public:
    static void Describe(ScriptType<AspectLayout>& type) {
        type.Field("layoutA", &AspectLayout::layoutA);
        type.Field("layoutB", &AspectLayout::layoutB);
        type.Field("layoutC", &AspectLayout::layoutC);
        type.Field("layoutScaled", &AspectLayout::layoutScaled);
        type.Field("layoutD", &AspectLayout::layoutD);
        type.Field("layoutE", &AspectLayout::layoutE);
        type.Field("layoutF", &AspectLayout::layoutF);
        type.Field("layoutG", &AspectLayout::layoutG);
        type.Field("layoutH", &AspectLayout::layoutH);
        type.Field("slideC", &AspectLayout::slideC);
        type.On(msg::Awake,
                [](AspectLayout& self) { self.screenFlow = Require(tag::StageStateTag)->Get<ScreenFlowController>(); });
        type.On(msg::Start, &AspectLayout::Start);
    }

private:
    /// The flow has chosen the screen's shape by now.
    void Start() {
        const Layout* layout = kLayouts.Find(screenFlow->deviceClass);
        if (!layout) return;
        Get<Camera>()->orthographicSize = layout->cameraSize;
        layoutA->SetLocalPosition({layout->layoutAAt.x, layout->layoutAAt.y, layoutA->LocalPosition().z});
        layoutScaled->SetLocalScale({layout->scaledBy.x, layout->scaledBy.y, layoutScaled->LocalScale().z});
        const Ref<GameObject> anchors[] = {{}, layoutB, layoutC, layoutD, layoutE, layoutF, layoutG, layoutH};
        for (const Placement& placement : layout->further)
            if (placement.anchor != Anchor::None)
                anchors[static_cast<int>(placement.anchor)]->SetLocalPosition(placement.at);
        if (layout->maxC != 0) slideC->StopShortAt(layout->maxC);
    }

    Ref<GameObject> layoutA;       ///< The dock.
    Ref<GameObject> layoutB;       ///< The dock's row of buttons.
    Ref<GameObject> layoutC;       ///< The button that leads the row.
    Ref<GameObject> layoutScaled;  ///< The covers behind the panels.
    Ref<GameObject> layoutD;       ///< The hero's reset question.
    Ref<GameObject> layoutE;       ///< The watermark behind the panels.
    Ref<GameObject> layoutF;       ///< The upgrades' reset question.
    Ref<GameObject> layoutG;       ///< The map's hint, from the top right corner.
    Ref<GameObject> layoutH;       ///< The options button, from the bottom right corner.
    Ref<PageSlider> slideC;        ///< The list of awards.
    Ref<ScreenFlowController> screenFlow;
};

}  // namespace

void RegisterAspectLayout(ScriptRegistry& registry) { registry.Add<AspectLayout>(); }

}  // namespace cinder
