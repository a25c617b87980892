/*
 * Turns the events of an object's `UiItem` into pressed colours and a call of `Act`, both gated by
 * the subclass's `IsLive`. Handlers are added on enable and removed on disable under the same
 * owner, so they do not pile up. The flow is found in `Awake` or `Start`, as the constructor was
 * told; a subclass that skips that call leaves `controller` empty.
 */
#include "game/menus/menu_control.h"

#include <utility>

#include "game/names/keys.h"
#include "game/names/scene_objects.h"
#include "game/widgets/button.h"
#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/ui_item.h"

namespace cinder {

void MenuControl::Describe(ScriptType<MenuControl>& type) {
    type.Field("tint", &MenuControl::tint);
    type.On(msg::Awake, &MenuControl::Awake);
    type.On(msg::Start, &MenuControl::Start);
    type.On(msg::OnEnable, &MenuControl::Subscribe);
    type.On(msg::OnDisable, [](MenuControl& self) {
        if (const Ref<UiItem> item = self.Get<UiItem>()) item->RemoveHandlers(&self);
    });
}

void MenuControl::Awake() {
    if (flowLookUp == FlowLookUp::AsItWakes) FindFlow();
    if (tint.empty()) tint = Object()->GetAll<Renderer>();
}

void MenuControl::Start() {
    if (flowLookUp == FlowLookUp::AsItStarts) FindFlow();
}

// A menu without its flow stops here, not at the first touch.
void MenuControl::FindFlow() { controller = Require(tag::StageStateTag)->Get<ScreenFlowController>(); }

void MenuControl::Subscribe() {
    const Ref<UiItem> item = Get<UiItem>();
    item->AddHandler(UiEvent::Down, this, [this] { OnPress(); });
    item->AddHandler(UiEvent::Click, this, [this] { OnClick(); });
    item->AddHandler(UiEvent::Up, this, [this] { OnRelease(); });
}

void MenuControl::OnPress() {
    if (IsLive()) ShowPressed(true);
}

void MenuControl::OnClick() {
    if (IsLive()) Act();
}

void MenuControl::OnRelease() {
    if (IsLive()) ShowPressed(false);
}

// On the key's release, so that the press that takes a prompt away does not also close the panel that it uncovers.
void MenuControl::PollEscape() {
    const auto seen = [this] { return IsLive() && controller->Shows(*Object()); };
    // Both the key's press and its release must find the control live and on view. The release
    // clears the flag either way, so an old press cannot count for a later one.
    if (Input::GetKeyDown(key::PauseKey)) escapeTaken = seen();
    if (Input::GetKeyUp(key::PauseKey) && std::exchange(escapeTaken, false) && seen()) StepBack();
}

void MenuControl::ShowPressed(bool down) {
    const float grey = down ? Button::kLightShade : 1;
    // Replaces the whole colour, alpha included, so a half-faded part turns opaque here.
    for (const Ref<Renderer>& part : tint) part->color = {grey, grey, grey, 1};
}

}  // namespace cinder
