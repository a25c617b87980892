/*
 * Keeps a table of optional texts that grows as cells are set, and renders it in two forms. Save
 * escapes each row into a comma-separated line and hands the lines to a SaveWriter, while ToText
 * puts quotes around each cell. Both go through Joined, so an unset cell and an empty one come out
 * alike.
 */
#include "kits/save/save_spreadsheet.h"

#include "kits/save/save_store.h"
#include "kits/save/save_writer.h"

namespace cinder {
namespace {

// Quotes are always doubled; only a cell that holds the separator or a line break is wrapped in quotes.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) escaped.append(c == '"' ? 2 : 1, c);
    return escaped.find_first_of(",\n") == std::string::npos ? escaped : '"' + escaped + '"';
}

std::string Quoted(const std::string& text) { return '"' + text + '"'; }

std::string Joined(const std::vector<std::optional<std::string>>& cells, std::string (*form)(const std::string&)) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) line += (i == 0 ? "" : ",") + form(cells[i].value_or(""));
    return line;
}

}  // namespace

// Setting column 2 of row 1 in an empty table leaves row 0 without cells and gives row 1 three.
// The reference holds only until the table next grows.
SaveSpreadsheet::Cell& SaveSpreadsheet::Grow(size_t column, size_t row) {
    if (row >= rows.size()) rows.resize(row + 1);
    if (column >= rows[row].size()) rows[row].resize(column + 1);
    return rows[row][column];
}

std::optional<std::string> SaveSpreadsheet::GetCell(size_t column, size_t row) const {
    return row < rows.size() && column < rows[row].size() ? rows[row][column] : std::nullopt;
}

void SaveSpreadsheet::Save(SaveIdentifier identifier) const {
    SaveStore::Current().pending.Attempt([&] {
        SaveSettings settings = identifier.Settings();
        if (append) settings.append = true;
        SaveWriter writer(settings);
        // The last line ends in a break too, so rows appended later start on a line of their own.
        for (const auto& row : rows) writer.WriteBytes(Joined(row, Escaped) + '\n');
        writer.Store();
    });
}

std::string SaveSpreadsheet::ToText() const {
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) text += '\n';
        text += rows[i].empty() ? "-" : '[' + Joined(rows[i], Quoted) + ']';
    }
    return text + ']';
}

}  // namespace cinder
