// The fatal report on Windows: the box of an error outside any event
// (during start-up, or one that escaped every guard), and the module an
// address lies in. The handler, its text and the exit code 1 are the core's
// (TApplication::FatalHandler).
#include "vcl/win32/Win32.h"

#include <cstdint>

namespace vcl::win32 {

core::TModule TWinPlatform::ModuleAt(const void* address) {
    core::TModule found;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module) ||
        module == nullptr)
        return found;
    wchar_t path[MAX_PATH + 1] = L"?";
    GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring file(path);
    if (const std::size_t slash = file.find_last_of(L"\\/"); slash != std::wstring::npos)
        file.erase(0, slash + 1);
    found.name = Utf8(file);
    found.base = reinterpret_cast<std::uintptr_t>(module);
    found.found = true;
    return found;
}

void TWinPlatform::ShowFatalBox(const std::string& caption, const std::string& shown, const std::string&) {
    SetOwnerIcon();
    MessageBoxW(nullptr, Wide(shown).c_str(), Wide(caption).c_str(), MB_TASKMODAL | MB_ICONERROR | MB_OK);
}

} // namespace vcl::win32
