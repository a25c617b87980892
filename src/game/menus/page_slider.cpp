/*
 * Moves a strip of pages by drag, momentum and arrow messages, and brings it to rest on one page.
 * A drag sets `velocity`, `Update` coasts and damps it, and once it is slow enough `Settle` picks
 * a page and eases `position` towards it. `Coast` is what writes `position` to the object, so a
 * change made in `Settle` shows in the next frame.
 */
#include "game/menus/page_slider.h"

#include <cmath>

#include "game/menus/menu_interfaces.h"
#include "game/names/menus.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/physics.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

/// In world units a step.
constexpr float kRestSpeed = 0.02f;
constexpr float kDamping = 5, kEndDamping = 15;
/// The share of a page after which a release carries on to the next.
constexpr float kCarryOn = 0.3f;

}  // namespace

void PageSlider::Describe(ScriptType<PageSlider>& type) {
    type.Include<DragFollower>();
    type.Field("panel", &PageSlider::panel);
    type.Field("vertical", &PageSlider::vertical);
    type.Field("pageSize", &PageSlider::pageSize);
    type.Field("firstPage", &PageSlider::firstPage);
    type.Field("pages", &PageSlider::pages);
    type.Field("page", &PageSlider::page);
    type.Field("pagesPerTurn", &PageSlider::pagesPerTurn);
    type.Field("snapRate", &PageSlider::snapRate);
    type.Field("handle", &PageSlider::handle);
    type.Field("listener", &PageSlider::listener);
    type.Field("previousArrow", &PageSlider::previousArrow);
    type.Field("nextArrow", &PageSlider::nextArrow);
    type.On(msg::Start, &PageSlider::Start);
    type.On(msg::Update, &PageSlider::Update);
    type.On(msg::NextPage, [](PageSlider& self) { self.Turn(self.pagesPerTurn); });
    type.On(msg::PreviousPage, [](PageSlider& self) { self.Turn(-self.pagesPerTurn); });
}

void PageSlider::Start() { position = PlaceOf(page); }

void PageSlider::GoTo(int newPage) {
    velocity = 0;
    page = Clamp(newPage, firstPage, LastPage());
    // Clearing this keeps `Settle` from picking a page again out of the old position. The listener
    // hears of the new page before the strip has moved there.
    pageChanged = false;
    if (listener) listener->OnPageSettled(page - firstPage);
}

void PageSlider::Turn(int by) {
    if (!screenFlow->IsOpen(panel) || dragging) return;
    AudioController::Play(sound::MenuClickSound);
    GoTo(page + by);
}

void PageSlider::OnDragStart(const DragRecord& drag) {
    // A purchase's pause holds the buttons, not the strip.
    if (!screenFlow->IsOpen(panel)) return;
    const auto hit = Physics::Raycast(Camera::Showing(*handle)->ScreenPointToRay(drag.position));
    if (!hit || hit->collider->Object() != handle) return;
    dragging = pageChanged = true;
}

void PageSlider::OnDrag(const DragRecord& drag) {
    if (!dragging || !screenFlow->IsOpen(panel)) return;
    // Pixels become world units, then the parent's local units: 50 pixels at 100 a unit, under a
    // parent scaled by 0.5, give 0.5 and then 1.
    velocity =
        (vertical ? drag.delta.y : drag.delta.x) * UnitsPerWorldUnit() / Camera::Showing(*handle)->PixelsPerUnit(1);
}

float PageSlider::UnitsPerWorldUnit() const {
    const Vector3 scale = Object()->Parent()->WorldScale();
    return 1 / (vertical ? scale.y : scale.x);
}

void PageSlider::Update() {
    const float restSpeed = kRestSpeed * UnitsPerWorldUnit();
    Coast(restSpeed);
    if (!dragging && std::abs(velocity) <= restSpeed) Settle();
    // After the release this stays at the last dragged place, from which `Settle` tells which way
    // the strip went.
    if (dragging) lastDragPlace = position;
    if (previousArrow) previousArrow->SetActive(page > firstPage);
    if (nextArrow) nextArrow->SetActive(page < LastPage());
}

void PageSlider::Coast(float restSpeed) {
    if (dragging || std::abs(velocity) > restSpeed) position = Clamp(position + velocity, Min(), Max());
    SetLocalPosition(vertical ? LocalPosition().WithY(position) : LocalPosition().WithX(position));
    if (position >= Max() || position <= Min()) velocity = 0;
    const bool nearEnd = position >= Max() - pageSize / 2 || position <= Min() + pageSize / 2;
    // At 0.02 s a frame this keeps 0.9 of the speed, or 0.7 within half a page of an end.
    velocity *= 1 - (nearEnd ? kEndDamping : kDamping) * Time::Delta();
}

void PageSlider::Settle() {
    if (pageChanged) {
        pageChanged = false;
        // On a horizontal strip the place falls as the page number rises, hence the -1 below. With
        // a page size of 10, a strip coasting from -20 to -24 has `lower` -3 and `past` 0.6, which
        // is not above 0.7, so it goes to page 3. Stopping at -22 makes `past` 0.8, which rounds
        // up to -2 and returns it to page 2.
        const float lower = std::floor(position / pageSize), past = position / pageSize - lower;
        // Back means behind where the finger last held it: a strip let go at rest carries on as one moving forwards.
        const bool roundsUp = position < lastDragPlace ? past > 1 - kCarryOn : past >= kCarryOn;
        page = Clamp((static_cast<int>(lower) + roundsUp) * (vertical ? 1 : -1), firstPage, LastPage());
        if (listener) listener->OnPageSettled(page - firstPage);
    }
    position = Clamp(Lerp(position, PlaceOf(page), Time::Delta() * snapRate), Min(), Max());
}

void PageArrow::Describe(ScriptType<PageArrow>& type) { type.Field("way", &PageArrow::way); }

}  // namespace cinder
