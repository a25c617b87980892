#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/widgets/localized_text.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prelude.h"
#include "platform/sprites/sprite.h"
#include "platform/sprites/text_mesh.h"
#include "support/game_test.h"

namespace cinder {

/// The corners of a text as it is drawn, in the world.
inline std::array<Vector3, 4> WorldCorners(TextMesh& text) {
    const Rect local = text.Bounds();
    std::array<Vector3, 4> corners;
    int i = 0;
    for (const float x : {local.x, local.x + local.width})
        for (const float y : {local.y, local.y + local.height}) corners[i++] = text.Object()->TransformPoint({x, y, 0});
    return corners;
}

/// Where a renderer's local rectangle lands on the screen, in pixels.
inline Rect DrawnRect(const Ref<GameObject>& object, Rect local) {
    const Ref<Camera> camera = Camera::Showing(*object);
    Vector2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (const float x : {local.x, local.x + local.width})
        for (const float y : {local.y, local.y + local.height}) {
            const Vector2 pixel = camera->WorldToScreenPoint(object->TransformPoint({x, y, 0})).XY();
            low = {Min(low.x, pixel.x), Min(low.y, pixel.y)};
            high = {Max(high.x, pixel.x), Max(high.y, pixel.y)};
        }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

inline Rect ScreenBox() { return {0, 0, float(Screen::Width()), float(Screen::Height())}; }

/// Empty when the text lies inside the box, give or take half a pixel.
inline std::string Overflow(Rect text, Rect box) {
    constexpr float kSlack = 0.5f;
    if (text.x >= box.x - kSlack && text.y >= box.y - kSlack && text.x + text.width <= box.x + box.width + kSlack &&
        text.y + text.height <= box.y + box.height + kSlack)
        return "";
    return Concat("text x ", text.x, "..", text.x + text.width, " y ", text.y, "..", text.y + text.height, " vs box x ",
                  box.x, "..", box.x + box.width, " y ", box.y, "..", box.y + box.height);
}

/// What a prompt says in one language: the touch and the key that do the same.
struct PromptWords {
    const char* language;
    std::string_view touch, key;
};

/// A prompt that names both the touch and the key doing the same, whole on the screen.
inline void ExpectNamesBothAndFits(TextMesh& prompt, const PromptWords& words) {
    const auto [language, touch, key] = words;
    const std::string text = prompt.Text();
    SCOPED_TRACE(Concat(language, " ", Screen::Width(), "x", Screen::Height(), ": ", text));
    EXPECT_NE(text.find(touch), std::string::npos);
    EXPECT_NE(text.find(key), std::string::npos);
    EXPECT_EQ(Overflow(DrawnRect(prompt.Object(), prompt.Bounds()), ScreenBox()), "");
}

/// Every caption and label shown now that leaves the plate it is drawn on, or the screen. The plate is the nearest
/// sprite above the text that holds the text's middle.
inline std::vector<std::string> CaptionsThatSpill() {
    std::vector<std::string> spills;
    for (const Ref<LocalizedText>& caption : FindAll<LocalizedText>()) {
        const Ref<TextMesh> mesh = caption->Get<TextMesh>();
        if (!mesh || !mesh->IsEnabled() || mesh->color.a <= 0 || mesh->Text().empty()) continue;
        const Rect text = DrawnRect(mesh->Object(), mesh->Bounds());
        // Parked out of sight, or shrunk to nothing by its clip.
        if (!ScreenBox().Contains(text.Center()) || text.width < 1 || text.height < 1) continue;
        Rect box = ScreenBox();
        for (Ref<GameObject> up = mesh->Object()->Parent(); up; up = up->Parent()) {
            const Ref<Sprite> plate = up->Get<Sprite>();
            if (!plate || !plate->IsEnabled() || plate->color.a <= 0) continue;
            const Rect drawn = DrawnRect(up, plate->Bounds());
            if (!drawn.Contains(text.Center())) continue;
            box = drawn;
            break;
        }
        // A plate smaller than the screen may slide past its edge (a carousel's outer cards); a text on a band as wide
        // as the screen must stay on it.
        const bool slidesOff = box.width < ScreenBox().width && !Overflow(box, ScreenBox()).empty();
        const std::string overflow = !Overflow(text, box).empty() ? Overflow(text, box)
                                     : slidesOff                  ? ""
                                                                  : Overflow(text, ScreenBox());
        if (!overflow.empty())
            spills.push_back(Concat(mesh->Object()->Parent()->GetName(), '/', mesh->Object()->GetName(), " \"",
                                    mesh->Text(), "\": ", overflow));
    }
    return spills;
}

/// Fails once for each spill, saying where it was seen and on which screen.
inline void ExpectNoSpill(std::string_view where, std::string_view language, const std::vector<std::string>& spills) {
    for (const std::string& spill : spills)
        ADD_FAILURE() << where << ", " << language << ", " << Screen::Width() << 'x' << Screen::Height() << ": "
                      << spill;
}

}  // namespace cinder
