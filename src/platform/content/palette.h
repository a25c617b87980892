#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/maths.h"

namespace cinder {

/// The colour of that name in `content/palette`.
std::optional<Color> FindPaletteColor(std::string_view name);

/// A colour's name without the shade marks after it.
inline std::string_view Unshaded(std::string_view text) { return text.substr(0, text.find_last_not_of("+-") + 1); }

/// Darker for each "-" and lighter for each "+".
Color Shaded(Color color, std::string_view marks);

}  // namespace cinder
