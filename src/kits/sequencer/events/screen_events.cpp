// Events that change the whole picture. Those that draw over it do so only while their sequence plays.

#include <utility>

#include "kits/sequencer/cuts/camera_transition.h"
#include "kits/sequencer/events/sequence_event.h"
#include "platform/engine/application.h"
#include "platform/engine/curve.h"
#include "platform/sprites/art.h"
#include "platform/sprites/gui.h"
#include "platform/sprites/sprite.h"

namespace cinder {
namespace {

Rect WholeScreen() { return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

class OverlayEvent : public SequenceEventBase {
public:
    static void Describe(ScriptType<OverlayEvent>& type) {
        type.Include<SequenceEventBase>();
        type.Field("depth", &OverlayEvent::depth);
        type.On(msg::OnGUI, [](OverlayEvent& self) {
            if (self.Sequence()->IsPlaying()) self.Draw();
        });
    }

protected:
    virtual void Draw() = 0;

    int depth = 0;
};

/// An overlay whose opacity follows a curve. Each drawing while the sequence plays takes the curve's last key time as
/// the duration.
class FadingOverlayEvent : public OverlayEvent {
public:
    static void Describe(ScriptType<FadingOverlayEvent>& type) {
        type.Include<OverlayEvent>();
        type.Field("curve", &FadingOverlayEvent::curve);
    }

protected:
    float AlphaAt(float time) const { return Clamp01(curve.Evaluate(time)); }
    float LastKeyTime() const { return curve.EndTime(); }
    virtual void DrawFaded() const = 0;

private:
    void Draw() final {
        duration = LastKeyTime();
        DrawFaded();
    }

    Curve curve{{{0, 0}, {1, 1}, {3, 1}, {4, 0}}};
};

/// All fades draw the colour that any of them wrote last.
struct SharedFade final : Service {
    Color color = kClear;
};

class FadeScreenEvent final : public FadingOverlayEvent {
public:
    static void Describe(ScriptType<FadeScreenEvent>& type) {
        type.Include<FadingOverlayEvent>();
        type.Field("color", &FadeScreenEvent::color);
    }

    void SetUp() override { Undo(); }
    void Process(float time) override { Shared<SharedFade>().color = color.WithAlpha(AlphaAt(time)); }
    void End() override { Process(LastKeyTime()); }
    void Undo() override { Shared<SharedFade>().color = color.WithAlpha(0); }

private:
    void DrawFaded() const override {
        Gui::DrawTexture(WholeScreen(), sprite::Solid, Shared<SharedFade>().color, depth);
    }

    Color color = kBlack;
};

enum class Corner { Center, TopLeft, TopRight, BottomLeft, BottomRight };
constexpr const char* EnumNames(Corner) { return "Center TopLeft TopRight BottomLeft BottomRight"; }

Vector2 PointOf(Corner corner, float width, float height) {
    constexpr Vector2 kShares[] = {{0.5f, 0.5f}, {0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const Vector2 share = kShares[static_cast<int>(corner)];
    return {share.x * width, share.y * height};
}

class DisplayImageEvent final : public FadingOverlayEvent {
public:
    static void Describe(ScriptType<DisplayImageEvent>& type) {
        type.Include<FadingOverlayEvent>();
        type.Field("image", &DisplayImageEvent::image);
        type.Field("screenPoint", &DisplayImageEvent::screenPoint);
        type.Field("anchor", &DisplayImageEvent::anchor);
    }

    void Fire() override { Check(static_cast<bool>(image), "no image is set"); }
    void Process(float time) override { currentTime = time; }
    void Undo() override { currentTime = 0; }

private:
    void DrawFaded() const override {
        const Drawing* drawing = image ? Shared<Art>().Find(image) : nullptr;
        if (!drawing) return;
        const float width = drawing->bounds.width, height = drawing->bounds.height;
        const Vector2 corner =
            PointOf(screenPoint, WholeScreen().width, WholeScreen().height) - PointOf(anchor, width, height);
        Gui::DrawTexture({corner.x, corner.y, width, height}, image, kWhite.WithAlpha(AlphaAt(currentTime)), depth);
    }

    SpriteName image;
    Corner screenPoint = Corner::Center, anchor = Corner::Center;
    float currentTime = 0;
};

/// Given a duration, it types its text out.
class PrintTextEvent final : public OverlayEvent {
public:
    static void Describe(ScriptType<PrintTextEvent>& type) {
        type.Include<OverlayEvent>();
        type.Field("text", &PrintTextEvent::text);
        type.Field("area", &PrintTextEvent::area);
        type.Field("secondsPerCharacter", &PrintTextEvent::secondsPerCharacter);
    }

    void Fire() override { shownBytes = duration > 0 ? 0 : text.size(); }
    void Process(float time) override {
        // Before its fire the count is negative; read as a count it would show the whole text early (a plainly
        // wrong result), so nothing shows yet.
        const int characters = secondsPerCharacter > 0 ? static_cast<int>(time / secondsPerCharacter) : 0;
        shownBytes = secondsPerCharacter <= 0 ? text.size() : characters < 0 ? 0 : BytesOf(characters);
    }
    void Undo() override { shownBytes = 0; }

private:
    /// Never cuts a letter of UTF-8 in two.
    std::size_t BytesOf(int characters) const {
        for (std::size_t i = 0; i < text.size(); ++i)
            if ((text[i] & 0xc0) != 0x80 && characters-- == 0) return i;
        return text.size();
    }
    void Draw() override {
        if (shownBytes > 0) Gui::Label(area, std::string_view(text).substr(0, shownBytes), kWhite, depth);
    }

    std::string text;
    Rect area = WholeScreen();
    float secondsPerCharacter = 0;
    std::size_t shownBytes = 0;
};

class DissolveTransitionEvent final : public SequenceEventBase {
public:
    static void Describe(ScriptType<DissolveTransitionEvent>& type) {
        using Self = DissolveTransitionEvent;
        type.Include<SequenceEventBase>();
        type.Field("source", &Self::source);
        type.Field("destination", &Self::destination);
        type.On(msg::OnGUI, [](Self& self) {
            if (self.Ready()) self.transition->Draw();
        });
    }

    void Fire() override {
        if (!Check(source && destination, "it needs two cameras", LogLevel::Error)) return;
        // Fired again while it runs (a scrub back to 0 refires it), it keeps going: a second begin would take both
        // cameras as off, and its revert would leave the screen black (a plainly wrong result).
        if (!transition || !transition->IsRunning()) transition.emplace(source, destination);
    }
    void Process(float time) override {
        if (Ready()) transition->Process(time, duration);
    }
    void End() override {
        if (Ready()) transition->End();
    }
    /// Every undo gives the cameras the states that the last begin found.
    void Undo() override {
        if (Ready()) transition->Revert();
    }

private:
    bool Ready() const { return source && destination && transition; }

    Ref<Camera> source, destination;
    std::optional<CameraTransitionHelper> transition;
};

/// The mask goes back to the camera it was taken from, even if the timeline has moved on to another object.
class SetCullingMaskEvent final : public SettingEvent<LayerMask> {
public:
    static void Describe(ScriptType<SetCullingMaskEvent>& type) { type.Include<SettingEvent>(); }

    void Fire() override {
        camera = Target<Camera>();
        SettingEvent::Fire();
    }

private:
    bool CanSet() const override { return static_cast<bool>(camera); }
    bool RepeatsUndo() const override { return true; }
    LayerMask Current() const override { return camera->cullingMask; }
    void Set(LayerMask mask) const override { camera->cullingMask = mask; }

    Ref<Camera> camera;
};

/// Before any fire, an undo writes a clear colour.
class SetAmbientLightEvent final : public SettingEvent<Color> {
public:
    SetAmbientLightEvent() : SettingEvent({1, 0, 0}, kClear) {}

    static void Describe(ScriptType<SetAmbientLightEvent>& type) { type.Include<SettingEvent>(); }

private:
    bool RepeatsUndo() const override { return true; }
    Color Current() const override { return Shared<FrameEffects>().ambientLight; }
    void Set(Color light) const override { Shared<FrameEffects>().ambientLight = light; }
};

}  // namespace

void RegisterScreenEvents(ScriptRegistry& registry) {
    registry.Add<FadeScreenEvent, DisplayImageEvent, PrintTextEvent, DissolveTransitionEvent, SetCullingMaskEvent,
                 SetAmbientLightEvent>();
}

}  // namespace cinder
