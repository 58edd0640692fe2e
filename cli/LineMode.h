#pragma once
// One amount per argument or per line of standard input; one output line per
// amount, in order.
#include <cstddef>
#include <string_view>
#include <vector>

namespace cli {

// A line longer than this is not an amount; it is skipped without being kept.
inline constexpr std::size_t kMaxLineBytes = std::size_t{8} << 20;

int RunAmounts(const std::vector<std::string_view>& amounts, char separator, bool withAmount);
int RunLines(char separator, bool withAmount);

} // namespace cli
