#pragma once
// TPanel: the neutral component model's, on every backend.
#include "vcl/core/StdCtrls.h"

namespace vcl {
using core::TPanel;
} // namespace vcl
