/*
 * Checks which folder UserDataFolder picks from made-up sets of environment variables, and that it
 * throws Error where none of them gives an absolute path.
 */
#include "host/data_folder.h"

#include <gtest/gtest.h>

#include <string>

#include "host/variables.h"
#include "platform/engine/error.h"

namespace cinder {
namespace {

TEST(UserDataFolder, AnAbsoluteDataHomeDecidesElseTheHomeFolder) {
    // An empty or relative value counts as unset: `data` in XDG_DATA_HOME falls through to HOME,
    // and with HOME unset too the call throws, as it does for a HOME of `ann`.
    const struct {
        Variables variables;
        const char* folder;  ///< None: there is no telling.
    } rows[] = {
        {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ann"}}, "/data/cinderlane/"},
        {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/cinderlane/"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/cinderlane/"},
        {{{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/cinderlane/"},
        {{{"XDG_DATA_HOME", "data"}}, nullptr},
        {{{"HOME", ""}}, nullptr},
        {{{"HOME", "ann"}}, nullptr},
        {{}, nullptr},
    };
    for (const auto& row : rows) {
        const auto variable = LookUpIn(row.variables);
        const std::string seen = Shown(row.variables);
        if (row.folder)
            EXPECT_EQ(UserDataFolder(variable), row.folder) << seen;
        else
            EXPECT_THROW(UserDataFolder(variable), Error) << seen;
    }
}

}  // namespace
}  // namespace cinder
