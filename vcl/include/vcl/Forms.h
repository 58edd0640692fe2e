#pragma once
// TForm: the neutral component model's (vcl/core/Forms.h), on every backend.
#include "vcl/core/Forms.h"

namespace vcl {
using core::InitInheritedComponent;
using core::TForm;
using core::TPublished;
} // namespace vcl
