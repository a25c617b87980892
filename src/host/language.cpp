#include "host/language.h"

#include <cstdlib>
#include <string_view>

namespace cinder {

std::string LanguageOfLocale(const std::function<const char*(const char*)>& variable) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        if (!value || !*value) continue;
        // "es", "es_MX.UTF-8", "es@euro": the language is what comes before the territory, set or modifier.
        const std::string_view locale = value;
        return locale.substr(0, locale.find_first_of("_.@")) == "es" ? "es" : "en";
    }
    return "en";
}

std::string LanguageOfLocale() {
    return LanguageOfLocale([](const char* name) { return std::getenv(name); });
}

}  // namespace cinder
