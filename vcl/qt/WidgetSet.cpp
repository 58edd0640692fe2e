// The Qt backend joins the framework: registered by a static object before
// the program's entry. The anchor is what keeps this file in every program
// linked with the backend (the build asks the linker to need it).
#include "vcl/qt/ApplicationPrivate.h"
#include "vcl/qt/Controls.h"

extern "C" {
extern const char irg_vcl_widgetset;
const char irg_vcl_widgetset = 'Q';
}

namespace vcl::qt {
namespace {
const core::TWidgetSetRegistration registration(QtBackend(), app_detail::QtPlatform());
} // namespace
} // namespace vcl::qt
