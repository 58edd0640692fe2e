#pragma once
// What the null backend of the core's tests records and is given.
#include <map>
#include <string>
#include <vector>

#include "vcl/core/Application.h"
#include "vcl/core/Controls.h"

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

} // namespace nulltest
