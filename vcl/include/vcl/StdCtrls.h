#pragma once
// TLabel and TEdit: the neutral component model's, on every backend.
#include "vcl/core/StdCtrls.h"

namespace vcl {
using core::TEdit;
using core::TLabel;
} // namespace vcl
