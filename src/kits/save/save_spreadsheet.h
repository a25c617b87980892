#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kits/save/save_api.h"

namespace cinder {

/// A table of texts that is saved as comma-separated lines.
class SaveSpreadsheet {
public:
    template <class T>
    void SetCell(size_t column, size_t row, const T& value) {
        std::ostringstream text;
        text << std::boolalpha << value;
        Grow(column, row) = text.str();
    }
    std::optional<std::string> GetCell(size_t column, size_t row) const;
    void Save(SaveIdentifier identifier) const;
    std::string ToText() const;

    bool append = false;

private:
    using Cell = std::optional<std::string>;

    Cell& Grow(size_t column, size_t row);

    std::vector<std::vector<Cell>> rows;  ///< A row that was never set has no cells.
};

}  // namespace cinder
