#include "game/hero/purse.h"

#include "game/names/hero.h"
#include "platform/engine/animation.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/text_mesh.h"

namespace cinder {
namespace {

/// Where the sum stands while it is below a bound; from 10000 on it stays put.
struct PursePlace {
    int below;
    float x;
};
constexpr PursePlace kPursePlaces[] = {{10, 1.975674f}, {100, 2.055904f}, {1000, 2.148898f}, {10000, 2.263901f}};

}  // namespace

void ShowPurse(GameObject& purse, int money) {
    purse.Get<TextMesh>()->SetText(Concat(money));
    for (const PursePlace& place : kPursePlaces)
        if (money < place.below) return purse.SetLocalX(place.x);
}

void BumpPurse(GameObject& purse) {
    purse.Get<Animation>()->Stop(clip::RecordBumpClip);
    purse.Get<Animation>()->Play(clip::RecordBumpClip);
}

}  // namespace cinder
