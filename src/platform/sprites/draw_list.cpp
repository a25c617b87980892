/*
 * Builds the list of quads that shows one frame. For each camera, lowest depth first, `DrawFrame`
 * lays down the background, and `DrawView` has the renderers found by `Look` draw themselves, back
 * to front within their sorting layer and order. They draw through a `Painter`, whose `Add` drops
 * what is off the screen and splits bright colours into several quads. The GUI comes last. During
 * a dissolve, two such frames are built, the second as an overlay.
 */
#include "platform/sprites/draw_list.h"

#include <algorithm>
#include <tuple>

#include "platform/engine/active_list.h"
#include "platform/engine/camera.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/art.h"
#include "platform/sprites/frame_effects.h"
#include "platform/sprites/gui.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

constexpr float kFaintest = 1.f / 255;

struct Sighting {
    Renderer* renderer;
    Matrix place;
    float distance;

    // Compared from left to right: layer, then order, then the farther object first, since
    // distance is negated. The id settles ties, so the order does not flicker between frames.
    auto Rank() const {
        return std::tuple(renderer->sortingLayer, renderer->order, -distance, renderer->Object()->Id());
    }
};

bool Shows(Color light) { return std::max({light.r, light.g, light.b}) >= kFaintest; }
Color Clamped(Color c) { return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)}; }

std::vector<Sighting> Look(const Camera& camera, const Matrix& view) {
    // Rounding keeps objects of one plane in their order of creation, whatever the camera's position.
    constexpr float kDistanceGrain = 1.f / 8192;
    const float eye = Dot(view.origin, view.forward);
    std::vector<Sighting> seen;
    for (Renderer* renderer : Shared<ActiveList<Renderer>>().All()) {
        if (!camera.cullingMask.Has(renderer->Layer())) continue;
        const Matrix place = renderer->Object()->LocalToWorld();
        // Places at 5.00001 and 5.00002 along the view both round to 5, and the id then decides
        // between them. The eye is subtracted after rounding, or moving the camera could part
        // them.
        const float distance = std::round(Dot(place.origin, view.forward) / kDistanceGrain) * kDistanceGrain - eye;
        if (distance >= camera.nearClip && distance <= camera.farClip) seen.push_back({renderer, place, distance});
    }
    std::ranges::stable_sort(seen, {}, &Sighting::Rank);
    return seen;
}

// Each object is flat and scaled by its own distance. Through lenses as long as this game's, that differs from true
// perspective by less than the eye can tell, and it keeps every quad a parallelogram.
void DrawView(const Camera& camera, Painter& painter) {
    // Kept aside because the loop overwrites `painter.light`; each object must start from the
    // view's light, not from the previous object's.
    const Color light = painter.light;
    painter.view = Matrix::Compose(camera.Position(), camera.Rotation(), kOne);
    for (const Sighting& sighting : Look(camera, painter.view)) {
        painter.pixelsPerUnit = camera.PixelsPerUnit(sighting.distance);
        painter.anchor = sighting.place.origin;
        painter.origin = painter.ScreenSize() / 2 + painter.Offset(painter.anchor - painter.view.origin);
        // The drawing plane's y points down, so the object's up is negated to give the second
        // axis.
        const Vector2 right = painter.Offset(sighting.place.right), down = -painter.Offset(sighting.place.up);
        painter.toScreen = {right.x, right.y, down.x, down.y, painter.origin.x, painter.origin.y};
        // Shade 0 leaves the full light and shade 1 leaves `kShadedLight` of it. Fade touches only
        // the alpha.
        const float shadow = Lerp(1, Renderer::kShadedLight, sighting.renderer->shade);
        painter.light = Color{light.r * shadow, light.g * shadow, light.b * shadow, light.a * sighting.renderer->fade};
        painter.flash = sighting.renderer->flash;
        painter.additive = sighting.renderer->additive;
        sighting.renderer->Draw(painter);
    }
}

void DrawFrame(const std::vector<Ref<Camera>>& cameras, DrawList& list) {
    list.size = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    list.background = kBlack;
    list.quads.clear();
    list.faint.clear();
    for (const Ref<Camera>& camera : cameras) {
        Painter painter(list);
        const Color background = camera->backgroundColor;
        // An opaque background would hide everything from the cameras before it, so their quads
        // are thrown away. A see-through one is added on top of them instead.
        if (background.a >= 1) {
            list.background = Clamped(background);
            list.quads.clear();
            list.faint.clear();
        } else if (const Drawing* solid = Shared<Art>().Find(sprite::Solid)) {
            painter.Add(solid->picture, Affine::Scale(list.size.x, list.size.y), background);
        }
        // Set after the background is added, so ambient light never tints it.
        if (!camera->orthographic) painter.light = Shared<FrameEffects>().ambientLight.WithAlpha(1);
        DrawView(*camera, painter);
    }
    Painter painter(list);
    Gui::Paint(painter);
}

// Brings in cameras that a dissolve still needs although they are not enabled. Empty references
// and cameras already listed are skipped, and equal depths keep their order.
std::vector<Ref<Camera>> EnabledAnd(const std::vector<Ref<Camera>>& more) {
    std::vector<Ref<Camera>> cameras = Camera::Enabled();
    for (const Ref<Camera>& camera : more)
        if (camera && std::ranges::count(cameras, camera) == 0) cameras.push_back(camera);
    std::ranges::stable_sort(cameras, {}, [](Ref<Camera> camera) { return camera->depth; });
    return cameras;
}

}  // namespace

void Renderer::Describe(ScriptType<Renderer>& type) {
    type.Field("color", &Renderer::color);
    type.Property(
        "alpha", [](Renderer& self) { return self.color.a; }, &Renderer::SetAlpha);
    type.Field("flash", &Renderer::flash);
    type.Field("shade", &Renderer::shade);
    type.Field("additive", &Renderer::additive);
    type.Field("sortingLayer", &Renderer::sortingLayer);
    type.Field("order", &Renderer::order);
    type.On(msg::OnEnable, &Renderer::Show);
    type.On(msg::OnDisable, &Renderer::Hide);
}

void Renderer::Show() { Shared<ActiveList<Renderer>>().Add(this); }
void Renderer::Hide() { Shared<ActiveList<Renderer>>().Remove(this); }

void Painter::Add(const Picture& picture, const Box& part, const Affine& place, Color color) {
    const Affine m = toScreen * place;
    // The centre is measured from the middle of the screen, and the reach is half the quad's
    // extent plus half the screen's. On a screen 800 wide, an upright quad 100 wide reaches 450:
    // centred 440 to the right it is kept, at 460 it is dropped.
    const Vector2 centre = m({part.left + part.width / 2, part.top + part.height / 2}) - list.size / 2;
    const float reachX = (Abs(m.a) * part.width + Abs(m.c) * part.height + list.size.x) / 2;
    const float reachY = (Abs(m.b) * part.width + Abs(m.d) * part.height + list.size.y) / 2;
    const float area = Abs(m.Determinant()) * part.width * part.height;
    // Written as a negated test so that a NaN in the transform drops the quad as well.
    if (!(Abs(centre.x) < reachX && Abs(centre.y) < reachY && area > kFaintest)) return;
    // This tests the alpha as passed in, before the light's alpha is multiplied in.
    if (color.a < kFaintest) return list.faint.push_back({&picture, part, m, kClear, Blend::Normal});

    color = color * light;
    list.quads.push_back({&picture, part, m, Clamped(color), additive ? Blend::Add : Blend::Normal});
    // A channel cannot exceed 1 in one quad, so the rest is added by a second: red 1.5 is drawn as
    // 1 and then 0.5. Anything beyond 2 is lost.
    if (const Color excess = Clamped({color.r - 1, color.g - 1, color.b - 1, color.a}); Shows(excess))
        list.quads.push_back({&picture, part, m, excess, Blend::Add});
    // Takes the lit colour's alpha, so the flash fades together with the object.
    if (Shows(flash))
        list.quads.push_back({&picture, part, m, Clamped(flash.WithAlpha(color.a)), Blend::AddSilhouette});
}

void BuildDrawList(DrawList& list) {
    // Taking the ids also empties the store, so each unloading is passed on once.
    list.unloaded = Shared<Art>().TakeUnloaded();
    const FrameEffects::Dissolve* dissolve = Shared<FrameEffects>().CurrentDissolve();
    list.overlays.resize(dissolve ? 1 : 0);
    if (!dissolve) return DrawFrame(Camera::Enabled(), list);
    // The outgoing frame is the base and the incoming one lies over it: at progress 0.25 it has a
    // quarter of its opacity.
    DrawFrame(EnabledAnd(dissolve->outgoing), list);
    DrawFrame(EnabledAnd(dissolve->incoming), list.overlays[0]);
    list.overlays[0].opacity = Clamp01(dissolve->progress);
}

}  // namespace cinder
