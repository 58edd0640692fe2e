#pragma once
// TForm on the Win32 backend: the neutral component model's (vcl/core/Forms.h).
#include "vcl/core/Forms.h"

namespace vcl {
using core::InitInheritedComponent;
using core::TForm;
using core::TPublished;
} // namespace vcl
