#pragma once

#include "game/menus/carousel.h"

namespace cinder {

class TextMesh;

/// One blade on the rack, or its silhouette while it has not been found.
class CostumeCard final : public CarouselCard {
public:
    static void Describe(ScriptType<CostumeCard>& type);

    /// The card at `index` takes the marker, with a flourish; any other gives it up.
    void Select(int index);
    void ShowSelectedMarker(int costume);

private:
    void Start();

    Ref<TextMesh> nameText;
    Ref<Animation> selectedMarker;
};

}  // namespace cinder
