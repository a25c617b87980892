#pragma once

#include <functional>
#include <string>

namespace cinder {

/// The texts' language from the system's locale: "es" where it names Spanish, else "en". The variables rank as POSIX
/// ranks them, `LC_ALL` over `LC_MESSAGES` over `LANG`, and an empty one counts as unset.
std::string LanguageOfLocale(const std::function<const char*(const char*)>& variable);
std::string LanguageOfLocale();

}  // namespace cinder
