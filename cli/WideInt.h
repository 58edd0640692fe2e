#pragma once
// The one wide integer of the batch tool: sums of ten-thousandths, where 128
// bits hold any total of 64-bit amounts. Every use goes through these names.
#include "rtl/Wide.h"

namespace cli {

using TWide = rtl::TInt128;
using TUWide = rtl::TUInt128;

} // namespace cli
