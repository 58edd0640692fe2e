#pragma once
// TApplication: declared by the neutral core (vcl/core/Application.h),
// its platform half in the backend's folder (vcl/qt/, vcl/win32/).
#include "vcl/core/Application.h"

namespace vcl {
using core::Application;
using core::TApplication;
} // namespace vcl
