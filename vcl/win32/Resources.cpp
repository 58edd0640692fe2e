// Stored form definitions on this backend: RCDATA resources of the
// executable (the core names them: the class in upper case).
#include "vcl/win32/Win32.h"

namespace vcl::win32 {

std::optional<std::string> FormResource(std::string_view name) {
    const HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, Wide(name).c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        return std::nullopt;
    return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

} // namespace vcl::win32
