// Controls that read the touches themselves, without a `UiItem`.
#include <algorithm>

#include "game/hero/hero_controller.h"
#include "game/input/directional_joystick.h"
#include "game/names/hud.h"
#include "game/widgets/hud_interfaces.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/renderer.h"
#include "platform/sprites/ui_item.h"

namespace cinder {
namespace {

bool IsOnButton(Vector2 point) {
    return std::ranges::any_of(FindAll<UiItem>(),
                               [point](Ref<UiItem> item) { return item->IsPressed() && item->Covers(point); });
}

/// The right side of the screen as a control: a swipe up jumps, and any other stroke attacks when it ends.
class SwipeGestureInput final : public Script {
public:
    static void Describe(ScriptType<SwipeGestureInput>& type) {
        type.Field("notifyPartner", &SwipeGestureInput::notifyPartner);
        type.On(msg::Start, &SwipeGestureInput::FindTargets);
        type.On(msg::Update, &SwipeGestureInput::ReadTouches);
    }

private:
    static constexpr Rect kSwipeZone{568, 0, 568, 508};
    static constexpr float kSwipeLength = 60, kSwipeSpread = 45;

    void FindTargets() {
        if (notifyPartner) partner = Require(tag::PartnerCharacterTag);
        joystick = Require(tag::HudControlsTag)->Get<DirectionalJoystick>();
        hero = FindWithTag<HeroController>(tag::PlayerTag);
    }

    void ReadTouches() {
        for (const Touch& touch : Input::Touches()) {
            // A finger that comes down on a button belongs to that button, and one that comes down on a paused game
            // (the resume button) to the pause: else one press would do two things, a plainly wrong result.
            if (touch.phase == TouchPhase::Began) {
                std::erase(foreignFingers, touch.fingerId);
                if (!joystick->stickEnabled || IsOnButton(touch.position)) foreignFingers.push_back(touch.fingerId);
            }
            if (joystick->stickEnabled && kSwipeZone.Contains(touch.position) &&
                std::ranges::count(foreignFingers, touch.fingerId) == 0)
                Follow(touch);
        }
        if (joystick->stickEnabled && Input::Touches().empty()) tracking = swiped = false;
    }

    void Follow(const Touch& touch) {
        if (!tracking) startPos = touch.position;
        tracking = true;
        const Vector2 stroke = touch.position - startPos;
        const float angle = ScreenAngle(stroke);
        if (!swiped && stroke.Length() >= kSwipeLength && angle >= -kSwipeSpread && angle < kSwipeSpread) {
            hero->StartDash();  // run by the hero: run here, hiding the controls would cut the jump short
            if (notifyPartner) partner->Send(msg::SwipeAction);
            swiped = true;
        }
        if (touch.phase != TouchPhase::Ended) return;
        if (!swiped) hero->TapAction();
        tracking = swiped = false;
    }

    Ref<DirectionalJoystick> joystick;
    Ref<HeroController> hero;
    Ref<GameObject> partner;
    std::vector<int> foreignFingers;
    Vector2 startPos;
    bool notifyPartner = false, tracking = false, swiped = false;
};

/// A fixed screen rectangle with a picture for its idle and its held state.
struct TouchPad {
    void Read(Reader& reader) {
        reader.Field("area", zone);
        reader.Field("sprite", sprite);
        reader.Field("textures", textures);
        reader.Field("targets", targets);
        reader.Field("message", message);
    }
    void ShowState() const { sprite->SetSprite(textures[zone.IsHeld()]); }

    TouchZone zone;
    Ref<Sprite> sprite;
    std::array<SpriteName, 2> textures;
    std::vector<Ref<GameObject>> targets;
    Message message;
};

/// A pad that makes the hero attack.
class TouchAreaButton final : public Script {
public:
    static void Describe(ScriptType<TouchAreaButton>& type) {
        type.Field("pad", &TouchAreaButton::pad);
        type.On(msg::Update, &TouchAreaButton::ReadTouches);
    }

private:
    static void Fire() { Require(tag::PlayerTag)->Get<HeroController>()->TapAction(); }

    void ReadTouches() {
        if (Input::GetKeyDown(key::TapKey)) Fire();
        pad.ShowState();
        for (const Touch& touch : Input::Touches()) {
            if (pad.zone.Enter(touch)) Fire();
            pad.zone.Leave(touch);
        }
        if (Input::Touches().empty()) pad.zone.Reset();
    }

    TouchPad pad;
};

/// Three pads, each of which sends its `message` to its `targets`. A key fires the first.
class TouchReader final : public Script {
public:
    static void Describe(ScriptType<TouchReader>& type) {
        type.Field("pads", &TouchReader::pads);
        type.Field("touchEnabled", &TouchReader::touchEnabled);
        type.On(msg::Update, &TouchReader::Update);
    }

private:
    static void Fire(const TouchPad& pad) {
        for (const Ref<GameObject>& target : pad.targets) target->SendRequired(pad.message);
    }

    void Update() {
        for (const TouchPad& pad : pads) pad.ShowState();
        if (Input::GetKeyDown(key::ActionKeyC)) Fire(pads[0]);
        if (Input::Touches().empty())
            for (TouchPad& pad : pads) pad.zone.Reset();
        if (!touchEnabled) return;
        for (const Touch& touch : Input::Touches()) {
            for (TouchPad& pad : pads)
                if (pad.zone.Enter(touch)) Fire(pad);
            for (TouchPad& pad : pads) pad.zone.Leave(touch);
        }
    }

    std::array<TouchPad, 3> pads;
    bool touchEnabled = true;
};

/// Partner F's trigger: held for as long as a finger is in its area, or the attack key is down.
class DragSpriteControl final : public Script {
public:
    static void Describe(ScriptType<DragSpriteControl>& type) {
        type.Field("useMouse", &DragSpriteControl::useMouse);
        type.Field("sprite", &DragSpriteControl::sprite);
        type.Field("markers", &DragSpriteControl::markers);
        type.On(msg::Start, &DragSpriteControl::Start);
        type.On(msg::Update, &DragSpriteControl::Update);
    }

private:
    void Start() {
        markers.FindCamera();
        controls = Require(tag::HudControlsTag)->Get<DirectionalJoystick>();
        partnerF = Require(tag::PartnerFTag)->Get<Partner>();
    }

    void Update() {
        if (!controls->stickEnabled) return Release();
        const Rect area = markers.OnScreen();
        for (const Touch& touch : Input::Touches()) {
            if (area.Contains(touch.position)) {
                SetHeld(true);
                fingerId = touch.fingerId;
            }
            if (touch.fingerId == fingerId && (touch.phase == TouchPhase::Ended || IsBeyond(area, touch.position)))
                Release();
        }
        if (Input::Touches().empty()) Release();
        if (!useMouse) return;
        if (!Input::GetMouseButton(0) || IsBeyond(area, Input::MousePosition()))
            Release();
        else if (area.Contains(Input::MousePosition()))
            SetHeld(true);
    }

    void Release() {
        SetHeld(Input::GetKey(key::AttackKey));
        fingerId = kNoFinger;
    }

    void SetHeld(bool held) {
        if (partnerF->periodicEnabled == held) return;
        const float grey = held ? Button::kLightShade : 1;
        sprite->color = {grey, grey, grey, 1};
        partnerF->periodicEnabled = held;
    }

    Ref<DirectionalJoystick> controls;
    Ref<Partner> partnerF;
    Ref<Renderer> sprite;
    MarkedArea markers;
    int fingerId = kNoFinger;
    bool useMouse = false;
};

constexpr float kLightRate = 6, kKeysFadeDelay = 3, kKeysFadeRate = 1;

/// Once the player plays with keys, the on-screen controls fade out a few seconds after they were last touched, so
/// that they no longer cover the fight, and come back at the next touch anywhere on the screen; a control a finger
/// rests on stays. Only the look changes: a faded control still answers a finger.
class ControlsFade final : public Script {
public:
    static void Describe(ScriptType<ControlsFade>& type) {
        type.Field("groups", &ControlsFade::groupObjects);
        type.On(msg::Start, &ControlsFade::Start);
        type.On(msg::LateUpdate, &ControlsFade::LateUpdate);
    }

private:
    struct Group {
        std::vector<Ref<Renderer>> renderers;
        std::vector<Ref<UiItem>> items;
        Ref<DirectionalJoystick> stick;
        float alpha = 1;

        bool IsHeld() const {
            return (stick && stick->IsHeld()) ||
                   std::ranges::any_of(items, [](const Ref<UiItem>& item) { return item->IsPressed(); });
        }
    };

    static void Gather(const GameObject& object, Group& group) {
        for (const Ref<Renderer>& renderer : object.GetAll<Renderer>()) group.renderers.push_back(renderer);
        for (const Ref<UiItem>& item : object.GetAll<UiItem>()) group.items.push_back(item);
        if (!group.stick) group.stick = object.Get<DirectionalJoystick>();
        for (GameObject* child : object.Children()) Gather(*child, group);
    }

    void Start() {
        for (const Ref<GameObject>& object : groupObjects) Gather(*object, groups.emplace_back());
        Show();
    }

    // After the buttons have set their own colours; in real time, as the guide stops the clock.
    void LateUpdate() {
        FollowThePlayer();
        Show();
    }

    void FollowThePlayer() {
        const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        const bool touched = std::ranges::any_of(Input::Touches(), [&screen](const Touch& touch) {
            return touch.phase == TouchPhase::Began && screen.Contains(touch.position);
        });
        if (touched) {
            keysInUse = false;
            idleSeconds = 0;
        } else if (!keysInUse && Input::KeysInUse()) {
            keysInUse = true;
            idleSeconds = 0;
        }
        // A stopped game, under the guide or the pause, shows the controls, at which the guide may point.
        if (Time::Scale() == 0) idleSeconds = 0;
        idleSeconds += kStepSeconds;
    }

    void Show() {
        const bool gone = keysInUse && idleSeconds >= kKeysFadeDelay;
        for (Group& group : groups) {
            const bool fades = gone && !group.IsHeld();
            group.alpha = MoveTowards(group.alpha, fades ? 0 : 1, (fades ? kKeysFadeRate : kLightRate) * kStepSeconds);
            for (const Ref<Renderer>& renderer : group.renderers) renderer->fade = group.alpha;
        }
    }

    std::vector<Ref<GameObject>> groupObjects;
    std::vector<Group> groups;
    float idleSeconds = 0;
    bool keysInUse = false;
};

}  // namespace

void RegisterTouchControls(ScriptRegistry& registry) {
    registry.Add<SwipeGestureInput, TouchAreaButton, TouchReader, DragSpriteControl, ControlsFade>();
}

}  // namespace cinder
