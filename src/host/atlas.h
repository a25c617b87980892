#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "host/bitmap.h"
#include "host/sdl.h"

namespace cinder {

/// Lays rectangles on a page in rows, left to right. A row keeps the gaps that freed rectangles leave.
class Shelves {
public:
    explicit Shelves(int side) : Shelves(side, side) {}
    Shelves(int width, int height) : pageWidth(width), pageHeight(height) {}

    /// The rectangle's top left corner, or nothing if the page has no room for it.
    std::optional<SDL_Point> Place(int width, int height);
    /// Gives back the room of a rectangle placed here.
    void Free(SDL_Point corner, int width);
    /// How far down the rows reach.
    int Bottom() const { return bottom; }

private:
    struct Gap {
        int left, width;
    };
    struct Shelf {
        int top, height, used;
        std::vector<Gap> gaps;  ///< Left to right.
    };

    int pageWidth, pageHeight, bottom = 0;
    std::vector<Shelf> shelves;
};

class Atlas;

/// Where one picture's pixels lie: on a page shared with others, or in a texture of its own. A large picture's own
/// texture may hold it in square pieces, leaving out those that are clear, keeping one column for each whose rows
/// are each of one colour, and of the others only what is drawn.
class AtlasSlot {
public:
    AtlasSlot() = default;
    AtlasSlot(AtlasSlot&& other) noexcept { *this = std::move(other); }
    AtlasSlot& operator=(AtlasSlot&& other) noexcept;
    ~AtlasSlot();

    /// None for a picture of one colour whose channels are each full or empty: its corners carry the colour.
    SDL_Texture* Texture() const { return texture; }
    /// The picture's part of the texture, in texture coordinates, unless it is kept in pieces.
    const SDL_FRect& Area() const { return area; }
    bool InPieces() const { return !pieces.empty(); }

    /// Adds four corners for each piece of `part` that shows, with the texture coordinates that draw it: `box` is the
    /// picture's, and `toScreen` places it.
    void AddCorners(const Box& box, const Box& part, const Affine& toScreen, SDL_Color color,
                    std::vector<SDL_Vertex>& into) const;

private:
    friend class Atlas;

    struct Piece {
        SDL_Rect pixels;  ///< Of the picture.
        SDL_FRect area;
        SDL_Rect shown;  ///< Of `pixels`, what is not clear, with room for filtering.
    };

    Atlas* atlas = nullptr;
    std::size_t page = 0;
    SDL_Rect placed{};  ///< On the page, with the gutter.
    SdlPtr<SDL_Texture> own;
    SDL_Texture* texture = nullptr;
    SDL_FRect area{0, 0, 1, 1};
    std::vector<Piece> pieces;
    SDL_Point size{};           ///< The picture's, in pixels.
    std::optional<Pixel> flat;  ///< The one colour, if drawn without a texture.
    SDL_Rect shown{};  ///< What is drawn of it, unless in pieces: past this, every pixel that filtering reads is clear.
};

/// Packs small pictures onto shared textures, so that a crowd of them is drawn in a few calls: a software renderer
/// keeps a copy of its whole state for each change of texture within a frame.
class Atlas {
public:
    static constexpr int kPageSide = 1024;

    Atlas() = default;
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    /// A `passing` picture, likely to be let go of soon, gets a texture of its own unless it is small: on a page, it
    /// would keep the page from freeing whole long after it went.
    AtlasSlot Add(SDL_Renderer* renderer, const Bitmap& bitmap, bool passing = false);
    /// The shared pages that hold any picture.
    std::size_t PageCount() const;
    /// Moves the pictures of the emptiest page into the room left on the others, if they all fit, and frees it.
    void Compact(SDL_Renderer* renderer);

private:
    friend class AtlasSlot;

    struct Page {
        SdlPtr<SDL_Texture> texture;
        Shelves shelves{kPageSide};
        std::vector<AtlasSlot*> slots;
    };

    void Release(const AtlasSlot& slot);
    void Moved(const AtlasSlot& from, AtlasSlot& to);
    /// Nothing if pieces would save little.
    static std::optional<AtlasSlot> InPieces(SDL_Renderer* renderer, const Bitmap& bitmap);

    std::vector<std::unique_ptr<Page>> pages;  ///< Null where a page was emptied.
};

}  // namespace cinder
