// The Win32 backend joins the framework: registered by a static object
// before the program's entry. The anchor is what keeps this file in every
// program linked with the backend (the build asks the linker to need it).
#include "vcl/win32/Win32.h"

extern "C" {
extern const char irg_vcl_widgetset;
const char irg_vcl_widgetset = 'W';
}

namespace vcl::win32 {
namespace {
const core::TWidgetSetRegistration registration(WinBackend(), WinPlatform());
} // namespace
} // namespace vcl::win32
