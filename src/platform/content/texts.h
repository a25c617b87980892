#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Numbered pages in several languages: `content/texts/<table>.yaml`, one line per page, `7: ["Hello", "Hola"]`.
namespace cinder::Texts {

/// English and Spanish, in that order on every page.
inline constexpr int kLanguages = 2;

/// Null if the table has no such page. The text lives as long as the engine. A missing or badly written table
/// throws, naming its file, line and cause.
const std::string* Find(std::string_view table, int page, int column);
/// The tables of the content, by name.
std::vector<std::string> Tables();
/// Reads a table now, so that a fault in it is told; throws as `Find` does.
void Check(std::string_view table);

}  // namespace cinder::Texts
