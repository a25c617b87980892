#include "game/menus/screen_flow_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// Fits the panels' camera, the main menu's row of buttons and the backdrop to the shape of the screen.
class AspectLayout final : public Script {
public:
    static void Describe(ScriptType<AspectLayout>& type) {
        type.Field("dock", &AspectLayout::dock);
        type.Field("topEdge", &AspectLayout::topEdge);
        type.Field("backdrop", &AspectLayout::backdrop);
        type.On(msg::Start, &AspectLayout::Start);
    }

private:
    struct Layout {
        float cameraSize;
        Vector2 dockAt, backdropScale;
    };
    static constexpr float kNotchShift = 85;
    static constexpr PerDevice<Layout> kLayouts{
        .phone3x2 = {1, {246.0056f, -219.502f}, {95.62228f, 112.4968f}},
        .phoneWide = {1, {323.8675f, -219.502f}, {112.4968f, 112.4968f}},
        .phoneNotch = {1, {323.8675f + kNotchShift, -219.502f}, {137.8019f, 112.4968f}},
        .tablet = {1.34f, {324.8657f, -324.3246f}, {115.3092f, 150.4645f}}};

    void Start() {
        const Layout* layout = kLayouts.Find(ScreenFlowController::Find()->deviceClass);
        if (!layout) return;
        Get<Camera>()->orthographicSize = layout->cameraSize;
        dock->SetLocalPosition({layout->dockAt.x, layout->dockAt.y, dock->LocalPosition().z});
        topEdge->SetY(Position().y + layout->cameraSize);
        backdrop->SetLocalScale({layout->backdropScale.x, layout->backdropScale.y, 1});
    }

    Ref<GameObject> dock, topEdge, backdrop;
};

}  // namespace

void RegisterAspectLayout(ScriptRegistry& registry) { registry.Add<AspectLayout>(); }

}  // namespace cinder
