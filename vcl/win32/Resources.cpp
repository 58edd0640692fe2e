// Stored form definitions on this backend: RCDATA resources of the
// executable, named by the form's class in upper case.
#include "vcl/win32/Win32.h"

#include "rtl/Exception.h"

namespace vcl::win32 {

std::string FormResource(std::string_view className) {
    std::wstring name = Wide(className);
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    const HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        throw rtl::EResNotFound("Ressource " + std::string(className) + " non trouvée");
    return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

} // namespace vcl::win32
