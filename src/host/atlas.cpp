#include "host/atlas.h"

#include <algorithm>
#include <utility>

namespace cinder {
namespace {

// A border that repeats the picture's edge, so that filtering at the edge sees what it would in a texture of its own.
constexpr int kGutter = 1;
// Larger pictures are few and drawn alone; on a page they would leave it mostly empty.
constexpr int kLargestOnPage = Atlas::kPageSide / 2;

Bitmap WithGutter(const Bitmap& bitmap) {
    Bitmap framed(bitmap.width + 2 * kGutter, bitmap.height + 2 * kGutter);
    for (int y = 0; y < framed.height; ++y)
        for (int x = 0; x < framed.width; ++x)
            framed.At(x, y) =
                bitmap.At(std::clamp(x - kGutter, 0, bitmap.width - 1), std::clamp(y - kGutter, 0, bitmap.height - 1));
    return framed;
}

SdlPtr<SDL_Texture> Texture(SDL_Renderer* renderer, int width, int height) {
    return Own(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height),
               "make a texture");
}

}  // namespace

std::optional<SDL_Point> Shelves::Place(int width, int height) {
    if (width > side || height > side) return std::nullopt;
    // The lowest shelf that fits wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves)
        if (shelf.height >= height && shelf.used + width <= side && (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        if (bottom + height > side) return std::nullopt;
        best = &shelves.emplace_back(Shelf{bottom, height, 0});
        bottom += height;
    }
    const SDL_Point corner{best->used, best->top};
    best->used += width;
    return corner;
}

AtlasSlot& AtlasSlot::operator=(AtlasSlot&& other) noexcept {
    if (this == &other) return *this;
    if (atlas) atlas->Release(page);
    atlas = std::exchange(other.atlas, nullptr);
    page = other.page;
    own = std::move(other.own);
    texture = std::exchange(other.texture, nullptr);
    area = other.area;
    return *this;
}

AtlasSlot::~AtlasSlot() {
    if (atlas) atlas->Release(page);
}

AtlasSlot Atlas::Add(SDL_Renderer* renderer, const Bitmap& bitmap, bool passing) {
    AtlasSlot slot;
    const int width = bitmap.width + 2 * kGutter, height = bitmap.height + 2 * kGutter;
    if (passing || width > kLargestOnPage || height > kLargestOnPage) {
        slot.own = Texture(renderer, bitmap.width, bitmap.height);
        slot.texture = slot.own.get();
        SDL_UpdateTexture(slot.texture, nullptr, bitmap.pixels.data(), bitmap.width * static_cast<int>(sizeof(Pixel)));
        return slot;
    }
    std::optional<SDL_Point> corner;
    std::size_t index = 0;
    for (; index < pages.size() && !corner; index += !corner)
        if (pages[index]) corner = pages[index]->shelves.Place(width, height);
    if (!corner) {
        index = static_cast<std::size_t>(std::ranges::find(pages, std::unique_ptr<Page>()) - pages.begin());
        if (index == pages.size()) pages.emplace_back();
        pages[index] = std::make_unique<Page>(Page{.texture = Texture(renderer, kPageSide, kPageSide)});
        corner = pages[index]->shelves.Place(width, height);
    }
    Page& page = *pages[index];
    const Bitmap framed = WithGutter(bitmap);
    const SDL_Rect place{corner->x, corner->y, width, height};
    SDL_UpdateTexture(page.texture.get(), &place, framed.pixels.data(), width * static_cast<int>(sizeof(Pixel)));
    ++page.slots;
    constexpr float kSide = kPageSide;
    slot.atlas = this;
    slot.page = index;
    slot.texture = page.texture.get();
    slot.area = {static_cast<float>(corner->x + kGutter) / kSide, static_cast<float>(corner->y + kGutter) / kSide,
                 static_cast<float>(bitmap.width) / kSide, static_cast<float>(bitmap.height) / kSide};
    return slot;
}

std::size_t Atlas::PageCount() const { return pages.size() - std::ranges::count(pages, std::unique_ptr<Page>()); }

void Atlas::Release(std::size_t index) {
    if (--pages[index]->slots == 0) pages[index].reset();
}

}  // namespace cinder
