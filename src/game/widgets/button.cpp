#include "game/widgets/button.h"

#include <algorithm>
#include <utility>

#include "game/names/keys.h"

#include "platform/engine/input.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/ui_item.h"

namespace cinder {

void Button::Describe(ScriptType<Button>& type) {
    type.Field("tint", &Button::tint);
    type.Field("visual", &Button::visual);
    type.On(msg::Awake, &Button::TakeOwnLook);
    type.On(msg::OnEnable, &Button::Subscribe);
    type.On(msg::OnDisable, &Button::Unsubscribe);
    type.On(msg::Update, &Button::PollKey);
}

void Button::Press() {
    if (!IsLive()) return;
    ShowPressed(true);
    if (style.trigger == Trigger::Press) Act();
}

void Button::Release() {
    const bool live = IsLive();
    if (live || style.alwaysRestores) ShowPressed(false);
    if (live && style.trigger == Trigger::Release) Act();
}

bool Button::TakesFocus() const { return IsLive() && std::ranges::count(style.keys, key::SelectKey) == 0; }

void Button::ShowPressed(bool pressed) {
    if (style.shade != 1) {
        const float grey = pressed ? style.shade : 1;
        for (const Ref<Renderer>& part : tint) part->color = {grey, grey, grey, 1};
    }
    if (style.pressedScale != style.restScale)
        visual->SetLocalScale(kOne * (pressed ? style.pressedScale : style.restScale));
}

void Button::PollKey() {
    if (style.plainKeys) {
        for (const Key key : style.keys) {
            if (!key) continue;
            if (Input::GetKeyDown(key)) Press();
            if (Input::GetKeyUp(key)) Release();
        }
        return;
    }
    // A key released here was pressed here: one key may close one window and open the next. A press that began
    // before the button could take it, a key held through the fight's last moment, is not for it.
    const bool live = IsLive();
    for (const Key key : style.keys) {
        if (!key) continue;
        if (Input::GetKeyDown(key) && !keyTaken && liveBefore && live) {
            keyTaken = true;
            Press();
        }
        if (!keyTaken || Input::GetKey(key)) continue;
        keyTaken = false;
        // A press that something else used up only takes back its look.
        if (Input::GetKeyUp(key))
            Release();
        else
            ShowPressed(false);
    }
    liveBefore = live;
}

void Button::TakeOwnLook() {
    if (!visual) visual = Object();
    if (tint.empty()) tint = Object()->GetAll<Renderer>();
}

void Button::Subscribe() {
    const Ref<UiItem> item = Get<UiItem>();
    item->AddHandler(UiEvent::Down, this, [this] { Press(); });
    item->AddHandler(UiEvent::Release, this, [this] { Release(); });
}

void Button::Unsubscribe() {
    if (const Ref<UiItem> item = Get<UiItem>()) item->RemoveHandlers(this);
}

}  // namespace cinder
