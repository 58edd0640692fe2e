#pragma once
// The worked examples of the 2008 scale: the amount as typed (full stop as
// the decimal separator) and the caption shown for it. They include the
// halfway cases that only the exact floating-point steps decide.
#include <string_view>

namespace support {

struct TWorkedExample {
    std::string_view amount;
    std::string_view caption;
};

inline constexpr TWorkedExample kWorkedExamples[] = {
    {"15000.0001", "0"},
    {"15000.0003", "0.0001"},
    {"18000", "600"},
    {"20000", "1000"},
    {"22500", "1500"},
    {"22500.0001", "1500"},
    {"22500.0005", "1500.0001"},
    {"25000", "1800"},
    {"25000.001", "1800.0001"},
    {"28750", "2250"},
    {"28750.0001", "2250"},
    {"29500", "2400"},
    {"30000", "2500"},
    {"30000.0001", "2500"},
    {"30000.0005", "2500.0001"},
    {"30000.0075", "2500.0023"},
    {"30000.3125", "2500.0938"},
    {"30000.9375", "2500.2812"},
    {"35000", "4000"},
    {"45000.55", "7000.165"},
    {"92649.2205", "21294.7661"},
    {"100000", "23500"},
    {"183980.1945", "48694.0584"},
    {"1000000", "293500"},
    {"922337203685477.5807", "276701161099143.2812"},
};

} // namespace support
