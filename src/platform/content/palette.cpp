#include "platform/content/palette.h"

#include "platform/content/catalog.h"
#include "platform/engine/reader.h"

namespace cinder {

std::optional<Color> FindPaletteColor(std::string_view name) {
    const Node* node = Catalog::Of("palette").Find(name);
    if (!node) return std::nullopt;
    if (!node->Text().starts_with('#')) node->Fail("a palette colour is \"#rrggbb\"");
    return Reader(*node).As<Color>();
}

Color Shaded(Color color, std::string_view marks) {
    // Shades lean toward the night sky and toward lantern light, which looks richer than black and white.
    constexpr Color kShadow{0.11f, 0.06f, 0.22f, 1}, kLight{1, 0.98f, 0.9f, 1};
    constexpr float kShadowStep = 0.27f, kLightStep = 0.36f;
    const float alpha = color.a;
    for (const char mark : marks)
        color = mark == '-' ? Lerp(color, kShadow, kShadowStep) : Lerp(color, kLight, kLightStep);
    return color.WithAlpha(alpha);
}

}  // namespace cinder
