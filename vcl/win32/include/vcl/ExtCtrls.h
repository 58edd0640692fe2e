#pragma once
// TPanel on the Win32 backend: the neutral component model's.
#include "vcl/core/StdCtrls.h"

namespace vcl {
using core::TPanel;
} // namespace vcl
