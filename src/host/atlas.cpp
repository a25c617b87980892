#include "host/atlas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cinder {
namespace {

// A border that repeats the picture's edge, so that filtering at the edge sees what it would in a texture of its own.
constexpr int kGutter = 1;
// Larger pictures are few and drawn alone; on a page they would leave it mostly empty. A passing picture this small
// holds little of a page while it stays, and drawn among pictures from the page it spares two changes of texture.
constexpr int kLargestOnPage = Atlas::kPageSide / 2, kLargestPassingOnPage = 128;

// The square pieces of a large picture, and the share of its pixels that pieces must save to be worth their corners.
constexpr int kPieceSide = 64;
constexpr float kLeastSaving = 0.2f;

/// Copies `rect` of `from`, with its gutter, to `to` at `at`.
void CopyFramed(const Bitmap& from, const SDL_Rect& rect, Bitmap& to, SDL_Point at) {
    for (int y = 0; y < rect.h + 2 * kGutter; ++y)
        for (int x = 0; x < rect.w + 2 * kGutter; ++x)
            to.At(at.x + x, at.y + y) = from.At(std::clamp(rect.x + x - kGutter, 0, from.width - 1),
                                                std::clamp(rect.y + y - kGutter, 0, from.height - 1));
}

/// The colour of each row that filtering can read while drawing `rect` (the rows one further too), if each row is of
/// one colour over the columns it reads.
std::optional<std::vector<Pixel>> RowsOf(const Bitmap& bitmap, const SDL_Rect& rect) {
    const int left = std::max(rect.x - kGutter, 0), right = std::min(rect.x + rect.w + kGutter, bitmap.width);
    std::vector<Pixel> rows;
    for (int y = rect.y - kGutter; y < rect.y + rect.h + kGutter; ++y) {
        const Pixel* row = &bitmap.At(left, std::clamp(y, 0, bitmap.height - 1));
        if (std::any_of(row + 1, row + (right - left), [&](const Pixel& pixel) { return pixel != *row; }))
            return std::nullopt;
        rows.push_back(*row);
    }
    return rows;
}

/// The part of `rect` that is drawn: around its pixels that are not clear, or that border it, enough room for
/// filtering. Past it, the picture would add nothing to what lies under it, yet a software renderer pays for every
/// pixel it draws.
SDL_Rect Shown(const Bitmap& bitmap, const SDL_Rect& rect) {
    constexpr int kRoom = 2;  // One for filtering's reach, one for the renderer's rounding.
    int left = rect.x + rect.w, right = rect.x - 1, top = rect.y + rect.h, bottom = rect.y - 1;
    for (int y = std::max(rect.y - kGutter, 0); y < std::min(rect.y + rect.h + kGutter, bitmap.height); ++y)
        for (int x = std::max(rect.x - kGutter, 0); x < std::min(rect.x + rect.w + kGutter, bitmap.width); ++x)
            if (bitmap.At(x, y).a != 0)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
    if (right < left) return {rect.x, rect.y, 0, 0};
    left = std::max(left - kRoom, rect.x), right = std::min(right + kRoom, rect.x + rect.w - 1);
    top = std::max(top - kRoom, rect.y), bottom = std::min(bottom + kRoom, rect.y + rect.h - 1);
    return {left, top, right - left + 1, bottom - top + 1};
}

/// The colour of a picture that is all one colour, opaque, with each channel full or empty: drawn without a texture,
/// its corners' colours give the same pixels, and a software renderer fills them in about half the time.
std::optional<Pixel> Flat(const Bitmap& bitmap) {
    const Pixel first = bitmap.pixels.front();
    const auto fullOrEmpty = [](std::uint8_t channel) { return channel == 0 || channel == 255; };
    if (first.a != 255 || !fullOrEmpty(first.r) || !fullOrEmpty(first.g) || !fullOrEmpty(first.b) ||
        std::ranges::any_of(bitmap.pixels, [&](const Pixel& pixel) { return pixel != first; }))
        return std::nullopt;
    return first;
}

SdlPtr<SDL_Texture> Texture(SDL_Renderer* renderer, int width, int height,
                            SDL_TextureAccess access = SDL_TEXTUREACCESS_STATIC) {
    return Own(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, access, width, height), "make a texture");
}

/// A target, so that `Atlas::Compact` can draw pictures onto it.
SdlPtr<SDL_Texture> PageTexture(SDL_Renderer* renderer) {
    return Texture(renderer, Atlas::kPageSide, Atlas::kPageSide, SDL_TEXTUREACCESS_TARGET);
}

/// Where a picture `size` large would lie on a page where `placed` holds its part `shown`, with its gutter.
SDL_FRect AreaOf(SDL_Point size, const SDL_Rect& shown, const SDL_Rect& placed) {
    constexpr float kSide = Atlas::kPageSide;
    return {static_cast<float>(placed.x + kGutter - shown.x) / kSide,
            static_cast<float>(placed.y + kGutter - shown.y) / kSide, static_cast<float>(size.x) / kSide,
            static_cast<float>(size.y) / kSide};
}

}  // namespace

std::optional<SDL_Point> Shelves::Place(int width, int height) {
    if (width > pageWidth || height > pageHeight) return std::nullopt;
    const auto gapFor = [width](Shelf& shelf) {
        return std::ranges::find_if(shelf.gaps, [width](const Gap& gap) { return gap.width >= width; });
    };
    // The lowest shelf that fits wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves)
        if (shelf.height >= height && (shelf.used + width <= pageWidth || gapFor(shelf) != shelf.gaps.end()) &&
            (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        if (bottom + height > pageHeight) return std::nullopt;
        best = &shelves.emplace_back(Shelf{bottom, height, 0, {}});
        bottom += height;
    }
    if (const auto gap = gapFor(*best); gap != best->gaps.end()) {
        const SDL_Point corner{gap->left, best->top};
        gap->left += width;
        gap->width -= width;
        if (gap->width == 0) best->gaps.erase(gap);
        return corner;
    }
    const SDL_Point corner{best->used, best->top};
    best->used += width;
    return corner;
}

void Shelves::Free(SDL_Point corner, int width) {
    Shelf& shelf = *std::ranges::find(shelves, corner.y, &Shelf::top);
    std::vector<Gap>& gaps = shelf.gaps;
    auto next = std::ranges::find_if(gaps, [&](const Gap& gap) { return gap.left > corner.x; });
    next = gaps.insert(next, {corner.x, width});
    if (next + 1 != gaps.end() && next->left + next->width == (next + 1)->left)
        next->width += (next + 1)->width, gaps.erase(next + 1);
    if (next != gaps.begin() && (next - 1)->left + (next - 1)->width == next->left)
        (next - 1)->width += next->width, next = gaps.erase(next) - 1;
    if (next + 1 == gaps.end() && next->left + next->width == shelf.used) shelf.used = next->left, gaps.erase(next);
    if (shelf.used > 0) return;
    // Empty shelves side by side make one taller one, and the last one gives its room back to the page.
    auto empty = std::ranges::find(shelves, corner.y, &Shelf::top);
    if (empty + 1 != shelves.end() && (empty + 1)->used == 0)
        empty->height += (empty + 1)->height, shelves.erase(empty + 1);
    if (empty != shelves.begin() && (empty - 1)->used == 0)
        (empty - 1)->height += empty->height, empty = shelves.erase(empty) - 1;
    if (empty + 1 == shelves.end()) bottom = empty->top, shelves.erase(empty);
}

AtlasSlot& AtlasSlot::operator=(AtlasSlot&& other) noexcept {
    if (this == &other) return *this;
    if (atlas) atlas->Release(*this);
    atlas = std::exchange(other.atlas, nullptr);
    page = other.page;
    placed = other.placed;
    own = std::move(other.own);
    texture = std::exchange(other.texture, nullptr);
    area = other.area;
    pieces = std::move(other.pieces);
    size = other.size;
    flat = other.flat;
    shown = other.shown;
    if (atlas) atlas->Moved(other, *this);
    return *this;
}

AtlasSlot::~AtlasSlot() {
    if (atlas) atlas->Release(*this);
}

void AtlasSlot::AddCorners(const Box& box, const Box& part, const Affine& toScreen, SDL_Color color,
                           std::vector<SDL_Vertex>& into) const {
    if (flat)
        color = {flat->r ? color.r : Uint8{0}, flat->g ? color.g : Uint8{0}, flat->b ? color.b : Uint8{0}, color.a};
    const auto add = [&](const std::array<Vector2, 4>& corners, const Box& whole, const SDL_FRect& in) {
        for (const Vector2 corner : corners) {
            const Vector2 point = toScreen(corner);
            const Vector2 within{Clamp01((corner.x - whole.left) / whole.width),
                                 Clamp01((corner.y - whole.top) / whole.height)};
            into.push_back({{point.x, point.y}, color, {in.x + within.x * in.w, in.y + within.y * in.h}});
        }
    };
    // Each edge is worked out the same way for the pieces on either side of it, so that they meet without a seam.
    const auto x = [&](int pixel) {
        return box.left + box.width * static_cast<float>(pixel) / static_cast<float>(size.x);
    };
    const auto y = [&](int pixel) {
        return box.top + box.height * static_cast<float>(pixel) / static_cast<float>(size.y);
    };
    // What lies within `shown` of `pixels`, whose edges are `edges` (left, top, right, bottom) where `shown` is not
    // cut short, and of `part`; `whole` and `in` give the texture coordinates.
    const auto addShown = [&](const SDL_Rect& pixels, std::array<float, 4> edges, const SDL_Rect& shown,
                              const Box& whole, const SDL_FRect& in) {
        if (shown.x > pixels.x) edges[0] = x(shown.x);
        if (shown.y > pixels.y) edges[1] = y(shown.y);
        if (shown.x + shown.w < pixels.x + pixels.w) edges[2] = x(shown.x + shown.w);
        if (shown.y + shown.h < pixels.y + pixels.h) edges[3] = y(shown.y + shown.h);
        const float left = std::max(edges[0], part.left), right = std::min(edges[2], part.Right());
        const float top = std::max(edges[1], part.top), bottom = std::min(edges[3], part.Bottom());
        if (left >= right || top >= bottom) return;
        add({{{left, top}, {right, top}, {right, bottom}, {left, bottom}}}, whole, in);
    };
    if (pieces.empty())
        return addShown({0, 0, size.x, size.y}, {part.left, part.top, part.Right(), part.Bottom()}, shown, box, area);
    for (const Piece& piece : pieces) {
        const float left = x(piece.pixels.x), right = x(piece.pixels.x + piece.pixels.w);
        const float top = y(piece.pixels.y), bottom = y(piece.pixels.y + piece.pixels.h);
        addShown(piece.pixels, {left, top, right, bottom}, piece.shown, {left, top, right - left, bottom - top},
                 piece.area);
    }
}

std::optional<AtlasSlot> Atlas::InPieces(SDL_Renderer* renderer, const Bitmap& bitmap) {
    // A piece whose rows are each of one colour, such as a stretch of sky, keeps one column of them, and pieces with
    // the same column share it; a clear one keeps nothing.
    std::vector<SDL_Rect> busy;
    std::vector<std::pair<SDL_Rect, std::size_t>> plain;
    std::vector<std::vector<Pixel>> columns;
    for (int top = 0; top < bitmap.height; top += kPieceSide) {
        for (int left = 0; left < bitmap.width; left += kPieceSide) {
            const SDL_Rect rect{left, top, std::min(kPieceSide, bitmap.width - left),
                                std::min(kPieceSide, bitmap.height - top)};
            std::optional<std::vector<Pixel>> rows = RowsOf(bitmap, rect);
            if (!rows) {
                busy.push_back(rect);
            } else if (std::ranges::any_of(*rows, [](const Pixel& pixel) { return pixel.a != 0; })) {
                const auto same = std::ranges::find(columns, *rows);
                const auto column = static_cast<std::size_t>(same - columns.begin());
                // The piece before it in the row, with the same column, simply reaches further: fewer corners.
                if (!plain.empty() && plain.back().second == column && plain.back().first.y == top &&
                    plain.back().first.x + plain.back().first.w == left)
                    plain.back().first.w += rect.w;
                else
                    plain.emplace_back(rect, column);
                if (same == columns.end()) columns.push_back(std::move(*rows));
            }
        }
    }
    // Of a busy piece, only what is drawn is kept, with its gutter; a clear one whose pixels differ keeps nothing.
    std::vector<std::pair<SDL_Rect, SDL_Rect>> kept;  // Piece and what is shown of it.
    int area = 0, widest = 0;
    for (const SDL_Rect& rect : busy)
        if (const SDL_Rect shown = Shown(bitmap, rect); shown.w > 0) {
            kept.emplace_back(rect, shown);
            area += (shown.w + 2 * kGutter) * (shown.h + 2 * kGutter);
            widest = std::max(widest, shown.w + 2 * kGutter);
        }
    if (kept.empty() && columns.empty()) return std::nullopt;
    // The busy ones on shelves, tallest first, in about a square; under them the columns, each with its gutter.
    constexpr int kCell = kPieceSide + 2 * kGutter, kColumn = 1 + 2 * kGutter;
    const int width = std::max({widest, static_cast<int>(columns.size()) * kColumn,
                                static_cast<int>(std::ceil(std::sqrt(1.2 * static_cast<double>(area))))});
    std::ranges::stable_sort(kept, std::ranges::greater(), [](const auto& piece) { return piece.second.h; });
    Shelves shelves(width, static_cast<int>(kept.size()) * kCell);
    std::vector<SDL_Point> places;
    for (const auto& [rect, shown] : kept)
        places.push_back(*shelves.Place(shown.w + 2 * kGutter, shown.h + 2 * kGutter));
    const int top = shelves.Bottom(), height = top + (columns.empty() ? 0 : kCell);
    if (static_cast<float>(width) * static_cast<float>(height) >
        (1 - kLeastSaving) * static_cast<float>(bitmap.width) * static_cast<float>(bitmap.height))
        return std::nullopt;

    AtlasSlot slot;
    slot.size = {bitmap.width, bitmap.height};
    Bitmap packed(width, height);
    // Where the whole piece would lie, were it all kept: `at` holds the pixel `from` of the picture.
    const auto areaOf = [&](const SDL_Rect& rect, SDL_Point from, SDL_Point at) {
        return SDL_FRect{static_cast<float>(at.x + kGutter - (from.x - rect.x)) / static_cast<float>(width),
                         static_cast<float>(at.y + kGutter - (from.y - rect.y)) / static_cast<float>(height),
                         static_cast<float>(rect.w) / static_cast<float>(width),
                         static_cast<float>(rect.h) / static_cast<float>(height)};
    };
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto& [rect, shown] = kept[i];
        CopyFramed(bitmap, shown, packed, places[i]);
        slot.pieces.push_back({rect, areaOf(rect, {shown.x, shown.y}, places[i]), shown});
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t y = 0; y < columns[i].size(); ++y)
            for (int x = 0; x < kColumn; ++x)
                packed.At(static_cast<int>(i) * kColumn + x, top + static_cast<int>(y)) = columns[i][y];
    for (const auto& [rect, column] : plain) {
        const SDL_FRect at = areaOf(rect, {rect.x, rect.y}, {static_cast<int>(column) * kColumn, top});
        slot.pieces.push_back({rect, {at.x, at.y, 1 / static_cast<float>(width), at.h}, rect});
    }
    slot.own = Texture(renderer, width, height);
    slot.texture = slot.own.get();
    SDL_UpdateTexture(slot.texture, nullptr, packed.pixels.data(), width * static_cast<int>(sizeof(Pixel)));
    return slot;
}

AtlasSlot Atlas::Add(SDL_Renderer* renderer, const Bitmap& bitmap, bool passing) {
    AtlasSlot slot;
    slot.size = {bitmap.width, bitmap.height};
    if ((slot.flat = Flat(bitmap))) {
        slot.shown = {0, 0, bitmap.width, bitmap.height};
        return slot;
    }
    const int largest = (passing ? kLargestPassingOnPage : kLargestOnPage) - 2 * kGutter;
    const bool own = bitmap.width > largest || bitmap.height > largest;
    if (own && !passing)
        if (std::optional<AtlasSlot> pieces = InPieces(renderer, bitmap)) return std::move(*pieces);
    slot.shown = Shown(bitmap, {0, 0, bitmap.width, bitmap.height});
    const SDL_Rect& shown = slot.shown;
    if (own) {
        slot.own = Texture(renderer, bitmap.width, bitmap.height);
        slot.texture = slot.own.get();
        SDL_UpdateTexture(slot.texture, nullptr, bitmap.pixels.data(), bitmap.width * static_cast<int>(sizeof(Pixel)));
        return slot;
    }
    // On a page, only what is shown is kept: past it, every pixel that filtering reads is clear, and so is the gutter.
    // One pixel of a picture that shows nothing.
    const SDL_Rect kept = shown.w > 0 ? shown : SDL_Rect{0, 0, 1, 1};
    const int width = kept.w + 2 * kGutter, height = kept.h + 2 * kGutter;
    std::optional<SDL_Point> corner;
    std::size_t index = 0;
    for (; index < pages.size() && !corner; index += !corner)
        if (pages[index]) corner = pages[index]->shelves.Place(width, height);
    if (!corner) {
        index = static_cast<std::size_t>(std::ranges::find(pages, std::unique_ptr<Page>()) - pages.begin());
        if (index == pages.size()) pages.emplace_back();
        // A target, so that `Compact` can draw pictures onto it.
        pages[index] =
            std::make_unique<Page>(Page{.texture = Texture(renderer, kPageSide, kPageSide, SDL_TEXTUREACCESS_TARGET)});
        corner = pages[index]->shelves.Place(width, height);
    }
    Page& page = *pages[index];
    Bitmap framed(width, height);
    CopyFramed(bitmap, kept, framed, {0, 0});
    slot.placed = {corner->x, corner->y, width, height};
    SDL_UpdateTexture(page.texture.get(), &slot.placed, framed.pixels.data(), width * static_cast<int>(sizeof(Pixel)));
    slot.atlas = this;
    slot.page = index;
    slot.texture = page.texture.get();
    slot.area = AreaOf(slot.size, slot.shown, slot.placed);
    page.slots.push_back(&slot);
    return slot;
}

std::size_t Atlas::PageCount() const { return pages.size() - std::ranges::count(pages, std::unique_ptr<Page>()); }

void Atlas::Compact(SDL_Renderer* renderer) {
    if (PageCount() < 2) return;
    // Packed afresh, tallest first, the pictures that are left may fit on one page. Onto more, they would be mixed
    // up among them, and pictures drawn one after another would change texture more often.
    std::vector<AtlasSlot*> left;
    for (const std::unique_ptr<Page>& page : pages)
        if (page) left.insert(left.end(), page->slots.begin(), page->slots.end());
    std::ranges::stable_sort(left, std::ranges::greater(), [](const AtlasSlot* slot) { return slot->placed.h; });
    std::vector<std::unique_ptr<Page>> packed;
    std::vector<std::pair<std::size_t, SDL_Rect>> places;  // Page and place.
    for (const AtlasSlot* slot : left) {
        std::optional<SDL_Point> corner =
            packed.empty() ? std::nullopt : packed.back()->shelves.Place(slot->placed.w, slot->placed.h);
        if (!corner && !packed.empty()) return;
        if (!corner) {
            packed.push_back(std::make_unique<Page>());
            corner = packed.back()->shelves.Place(slot->placed.w, slot->placed.h);
        }
        places.emplace_back(packed.size() - 1, SDL_Rect{corner->x, corner->y, slot->placed.w, slot->placed.h});
    }
    // Pixel for pixel, alpha and all.
    for (std::unique_ptr<Page>& page : packed) page->texture = PageTexture(renderer);
    for (const std::unique_ptr<Page>& page : pages)
        if (page) SDL_SetTextureBlendMode(page->texture.get(), SDL_BLENDMODE_NONE);
    SDL_Texture* const target = SDL_GetRenderTarget(renderer);
    for (std::size_t i = 0; i < left.size(); ++i) {
        AtlasSlot& slot = *left[i];
        const auto& [index, place] = places[i];
        Page& page = *packed[index];
        SDL_SetRenderTarget(renderer, page.texture.get());
        SDL_RenderCopy(renderer, slot.texture, &slot.placed, &place);
        slot.page = index;
        slot.placed = place;
        slot.texture = page.texture.get();
        slot.area = AreaOf(slot.size, slot.shown, place);
        page.slots.push_back(&slot);
    }
    SDL_SetRenderTarget(renderer, target);
    pages = std::move(packed);
}

void Atlas::Release(const AtlasSlot& slot) {
    Page& page = *pages[slot.page];
    std::erase(page.slots, &slot);
    page.shelves.Free({slot.placed.x, slot.placed.y}, slot.placed.w);
    if (page.slots.empty()) pages[slot.page].reset();
}

void Atlas::Moved(const AtlasSlot& from, AtlasSlot& to) { std::ranges::replace(pages[to.page]->slots, &from, &to); }

}  // namespace cinder
