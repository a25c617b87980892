#pragma once

#include "host/raster_cache.h"

namespace cinder {

/// Draws lists without a window. SDL's own software renderer neither filters turned quads nor survives large ones.
class Canvas {
public:
    Bitmap Draw(const DrawList& list);
    /// What the running engine's cameras see, at `scale` times the screen's size.
    Bitmap Screenshot(int scale = 1);

private:
    RasterCache<Bitmap> cache;
};

/// Lets the running engine's scripts save screenshots.
void EnableScreenshots();

}  // namespace cinder
