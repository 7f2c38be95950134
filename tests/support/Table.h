#pragma once
// Reading the simulator's text tables in tests: the runner's CSV trace and the telemetry tables
// (semicolon-separated), as lines, cells or rows keyed by the header's column names.
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The text's lines, without their line ends.
std::vector<std::string> lines(const std::string& text);
// One line's cells between separators (no quoting).
std::vector<std::string> cells(const std::string& line, char separator);

// The rows below a header line, each as column name -> cell.
using TableRow = std::map<std::string, std::string>;
std::vector<TableRow> tableRows(const std::string& text, char separator);

}  // namespace testsupport
