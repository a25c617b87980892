#pragma once

#include <string>
#include <string_view>

/// Numbered pages in several languages: `content/texts/<table>.yaml`, one line per page, `7: ["Hello", "Hola"]`.
namespace cinder::Texts {

/// Null if the table has no such page. The text lives as long as the engine. A missing table or column throws.
const std::string* Find(std::string_view table, int page, int column);

}  // namespace cinder::Texts
