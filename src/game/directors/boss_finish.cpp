#include "game/directors/boss_finish.h"

#include "game/directors/prelude.h"
#include "platform/engine/animation.h"
#include "platform/sprites/renderer.h"

namespace cinder {
namespace {

constexpr float kSlowScale = 0.15f, kHudExitSpeed = 7, kFrameScale = 0.181658f;
constexpr PerDevice<Vector3> kFrameScales{kOne * kFrameScale, kOne* kFrameScale, (kOne * kFrameScale).WithX(0.22f),
                                          (kOne * kFrameScale).WithY(0.222681f)};

/// Time runs at full again however the finish ends: one cut short by a loss or an error leaves the next scene slow.
struct SlowMotion {
    SlowMotion() { Time::SetScale(kSlowScale); }
    ~SlowMotion() { Time::SetScale(1); }
    SlowMotion(const SlowMotion&) = delete;
    SlowMotion& operator=(const SlowMotion&) = delete;
};

}  // namespace

void ShowBossPanel(GameObject& panel, DeviceClass device) {
    const bool tablet = device == DeviceClass::Tablet;
    if (tablet) panel.SetLocalScale(kOne * 0.226f);
    panel.SetPosition(tablet ? Vector3{0.45f, 3.759f, 0.031f} : Vector3{0.647f, 3.726f, 0.031f});
}

void HideBossPanel(GameObject& panel) { panel.Translate(kUp * 10, Space::World); }

void BossFinish::Read(Reader& reader) {
    reader.Field("hiddenObjects", hiddenObjects);
    reader.Field("hiddenRenderer", hiddenRenderer);
    reader.Field("shownObject", shownObject);
    reader.Field("animation", animation);
    reader.Field("partA", partA);
    reader.Field("partB", partB);
    reader.Field("flash", flash);
    reader.Field("flashFrame", flashFrame);
}

Routine BossFinish::Flash(Color color) const {
    flash->SetEnabled(true);
    flash->color = color;
    co_yield Seconds{0.01f};
}

Routine BossFinish::FinishRoutine(Ref<HeroController> player, DeviceClass device, Hud hudExit) const {
    // A hero who fights halts a frame before it and gets his action back a frame after; a ride has none.
    if (player) {
        player->Halt();
        co_yield kNextFrame;
        player->CloseActionGate();
    }
    for (const Ref<GameObject>& hidden : hiddenObjects) hidden->SetActive(false);
    // Only the blasting pit's finish hides a drawing; the other bosses share this finish without one.
    if (hiddenRenderer) hiddenRenderer->SetEnabled(false);
    shownObject->SetActiveRecursively(true);
    if (const Vector3* scale = kFrameScales.Find(device)) flashFrame->SetLocalScale(*scale);
    const Ref<Animation> hud = FindWithTag<Animation>(tag::UiAnimationTag);
    {
        const SlowMotion slowMotion;
        if (hudExit == Hud::HurriesOut) hud->State(clip::UiClipB).speed = kHudExitSpeed;
        co_yield Flash(kBlack);
        co_yield Flash(kWhite);
        co_yield Flash(kBlack);

        flash->SetEnabled(false);
        partA->Get<Renderer>()->SetEnabled(true);
        partB->Get<Renderer>()->SetEnabled(true);
        animation->StopAll();
        animation->Play(clip::FinishClipA);
        partA->SetLocalPosition({-0.102f, -0.016f, -0.029f});
        partB->SetLocalPosition({0.1f, 0.049f, -0.029f});
        co_yield Seconds{0.04f};
        animation->Play(clip::FinishClipB, PlayMode::StopAll);
        co_yield Seconds{0.4f};
        animation->Play(clip::FinishClipC, PlayMode::StopAll);
        co_yield Seconds{0.02f};
        co_yield Flash(kBlack);
        co_yield Flash(kWhite);

        flash->SetEnabled(false);
        // The cuts play on the set-up, so switching it off stops them, the last one with it.
        shownObject->SetActiveRecursively(false);
        for (const Ref<GameObject>& hidden : hiddenObjects) hidden->SetActive(true);
        if (hiddenRenderer) hiddenRenderer->SetEnabled(true);
    }
    if (hudExit == Hud::HurriesOut) hud->State(clip::UiClipB).speed = 1;
    if (!player) co_return;
    co_yield kNextFrame;
    player->OpenActionGate();
}

}  // namespace cinder
