#pragma once
// TBitBtn: the neutral component model's, on every backend.
#include "vcl/core/StdCtrls.h"

namespace vcl {
using core::TBitBtn;
} // namespace vcl
