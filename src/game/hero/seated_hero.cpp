/*
 * Creates the figure numbered by the stage state's hero index and hangs it on a seat.
 */
#include "game/hero/seated_hero.h"

#include "game/names/ground.h"
#include "game/names/stages.h"
#include "game/stage/stage_state.h"
#include "platform/engine/prelude.h"

namespace cinder {
namespace {

constexpr Vector3 kModelOrigin{1.5997339f, 0.334954f, -0.2351603f};
constexpr Vector3 kModelSeat{-43.86069f, 104.9513f, -29.8303f};

}  // namespace

Ref<GameObject> SeatHeroFigure(Ref<GameObject> seat) {
    const auto model =
        Instantiate(prefab::HeroFigurePrefab.Numbered(StageState::Find()->heroIndex), kModelOrigin, kTilt);
    model->SetParent(seat);
    // Set after the parent, because it is measured from the seat's own origin.
    model->SetLocalPosition(kModelSeat);
    return model;
}

}  // namespace cinder
