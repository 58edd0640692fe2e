#pragma once
// The one wide integer of the batch tool: sums of ten-thousandths, where 128
// bits hold any total of 64-bit amounts. Every use goes through these names.
namespace cli {

__extension__ typedef __int128 TWide;
__extension__ typedef unsigned __int128 TUWide;

} // namespace cli
