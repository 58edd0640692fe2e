#pragma once
// What the null backend of the core's tests records and is given.
#include <map>
#include <string>
#include <vector>

#include "vcl/core/Application.h"
#include "vcl/core/Controls.h"
#include "vcl/core/Hints.h"

namespace nulltest {

// "create NAME", "bounds NAME", "text NAME", "font NAME": the peers' calls;
// "announce NAME TEXT": the backend's announcements.
std::vector<std::string>& Log();
// The texts of the error boxes shown.
std::vector<std::string>& Boxes();
// Stored definitions by form class name ("TForm1").
std::map<std::string, std::string>& Definitions();
// The control with the focus, what the user "typed" into fields, and
// whether the system reads right to left.
extern vcl::core::TControl* focused;
extern std::map<const vcl::core::TControl*, std::string> typed;
extern bool rightToLeft;
// What the copy key put on the clipboard; the boxes' texts as laid out
// (long runs broken by "|").
extern std::string clipboard;
extern std::vector<std::string> shownBoxes;

// The hint window, and the clock its timers run on (ms): AdvanceClock
// fires every timer that falls due on the way, in order.
struct THintShown {
    bool shown = false;
    std::string text;
    vcl::core::TPoint at;
};
extern THintShown hint;
extern long now;
extern bool formActive;
void AdvanceClock(long ms);

} // namespace nulltest
