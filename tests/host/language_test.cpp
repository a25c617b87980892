/*
 * Hands LanguageOfLocale made-up environments, as lookup functions over tables, and compares the
 * language it picks with the one the row names.
 */
#include "host/language.h"

#include <gtest/gtest.h>

#include <string>

#include "host/variables.h"

namespace cinder {
namespace {

// LC_ALL outranks LC_MESSAGES, which outranks LANG, and an empty value counts as unset. The first
// one set settles it, so LC_ALL=C gives en even beside a Spanish LANG. The match is on the whole
// language part: est_EE is not es.
TEST(LanguageFromLocale, SpanishLocalesGiveSpanishAndTheFirstSetVariableDecides) {
    const struct {
        Variables variables;
        const char* language;
    } rows[] = {
        {{}, "en"},
        {{{"LANG", "es_ES.UTF-8"}}, "es"},
        {{{"LANG", "es"}}, "es"},
        {{{"LANG", "es_MX"}}, "es"},
        {{{"LANG", "es@euro"}}, "es"},
        {{{"LANG", "en_GB.UTF-8"}}, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "est_EE"}}, "en"},
        {{{"LC_MESSAGES", "es_AR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "es"},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "es_ES.UTF-8"}}, "en"},
        {{{"LC_ALL", "es_CL.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "es"},
        {{{"LC_ALL", "C"}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LANG", "es_ES.UTF-8"}}, "en"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "es_ES.UTF-8"}}, "es"},
        {{{"LC_CTYPE", "es_ES.UTF-8"}}, "en"},
    };
    for (const auto& row : rows) {
        // The lookup keeps a reference to the row's table, so the row must outlive it.
        const auto variable = LookUpIn(row.variables);
        const std::string seen = Shown(row.variables);
        EXPECT_EQ(LanguageOfLocale(variable), row.language) << seen;
    }
}

}  // namespace
}  // namespace cinder
