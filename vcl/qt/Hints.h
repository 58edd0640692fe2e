#pragma once
// The hint's window and timers on Qt, for the core's hint (vcl/core/Hints.h);
// made once there is a Qt application.

namespace vcl::core {
class THintSurface;
}

namespace vcl::qt {

core::THintSurface* HintSurface();

} // namespace vcl::qt
