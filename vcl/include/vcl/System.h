#pragma once
// The names ui/ writes its form with: the neutral component model's own
// (vcl/core), and UTF-8 text, the same on every backend.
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
