#pragma once
// The names ui/ writes its form with, on the Win32 backend: the neutral
// component model's own (vcl/core), and UTF-8 text. The Qt backend has the
// same names (vcl/System.h), so that Unit1 builds for both.
#include <string>
#include <string_view>

#include "vcl/core/Controls.h"

namespace vcl {

using core::TComponent;
using core::TObject;
using String = std::string;

inline std::string ToUtf8(const String& text) { return text; }
inline String FromUtf8(std::string_view text) { return String(text); }

} // namespace vcl
