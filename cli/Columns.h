#pragma once
// The columns of a payroll file: the amount and the recorded tax chosen by
// number or by header name, and the name of the column the tool adds.
#include <string>
#include <string_view>
#include <vector>

#include "cli/Encoding.h"
#include "cli/SheetFormat.h"

namespace cli {

// wanted: a field number from 1 or a header name, as given on the command
// line. names: the first record's fields as UTF-8, trimmed; a name is looked
// up only when that record is the header. False with a translated problem.
bool ResolveColumn(const std::string& wanted, bool header, const std::vector<std::string>& names,
                   std::string_view display, ColumnChoice& choice, std::string& problem);

// The computed column's name, in encoding: never one the header has.
std::string AddedColumnName(const std::vector<std::string>& names, Encoding encoding);

} // namespace cli
