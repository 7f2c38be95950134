/*
 * Splits text with std::getline in two stages: tableRows cuts it into lines, takes the first as
 * the column names and pairs the cells of each later line with them by position.
 */
#include "support/Table.h"

#include <sstream>

namespace testsupport {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::vector<std::string> cells(const std::string& line, char separator)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    // getline yields nothing after a final separator, so "a,b," gives two cells while "a,,b" gives
    // three.
    for (std::string cell; std::getline(in, cell, separator);)
        out.push_back(cell);
    return out;
}

std::vector<TableRow> tableRows(const std::string& text, char separator)
{
    std::vector<std::string> all = lines(text);
    std::vector<TableRow> rows;
    if (all.empty())
        return rows;
    const std::vector<std::string> names = cells(all[0], separator);
    for (size_t i = 1; i < all.size(); ++i) {
        std::vector<std::string> values = cells(all[i], separator);
        TableRow row;
        // The header sets the width: under a;b the line "1" gives b an empty cell, and "1;2;3"
        // loses its 3.
        for (size_t k = 0; k < names.size(); ++k)
            row[names[k]] = k < values.size() ? values[k] : std::string();
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace testsupport
