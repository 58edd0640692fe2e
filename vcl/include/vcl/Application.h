#pragma once
// TApplication: the neutral core's (vcl/core/Application.h), on every
// backend; what it asks of the platform is the backend's TPlatform.
#include "vcl/core/Application.h"

namespace vcl {
using core::Application;
using core::TApplication;
} // namespace vcl
