#pragma once
// TLabel and TEdit on the Win32 backend: the neutral component model's.
#include "vcl/core/StdCtrls.h"

namespace vcl {
using core::TEdit;
using core::TLabel;
} // namespace vcl
