#pragma once
// TApplication on the Win32 backend: declared by the neutral core
// (vcl/core/Application.h), its platform half in vcl/win32/Application.cpp.
#include "vcl/core/Application.h"

namespace vcl {
using core::Application;
using core::TApplication;
} // namespace vcl
