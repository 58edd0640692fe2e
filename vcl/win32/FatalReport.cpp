// The fatal report: an error outside any event (during start-up, or one
// that escaped every guard) ends the program with a box that names the
// error, the module and the offset it was raised at, then exit code 1. The
// text is the core's (TApplication::FatalText); the module is found here.
#include "vcl/win32/Win32.h"

#include <cstdint>
#include <cstdlib>
#include <exception>

#include "vcl/core/Application.h"

namespace vcl::core {

using namespace vcl::win32;

void TApplication::FatalHandler() {
    static bool inside = false;
    std::exception_ptr error = std::current_exception();
    if (inside || !error)
        std::abort();
    inside = true;
    const TErrorDescription described = DescribeError(error);
    const void* address = described.address;
    // The module the error was raised in, and the offset in it.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address != nullptr ? address : reinterpret_cast<const void*>(&Exit)),
                       &module);
    wchar_t path[MAX_PATH + 1] = L"?";
    if (module != nullptr)
        GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring file(path);
    if (const std::size_t slash = file.find_last_of(L"\\/"); slash != std::wstring::npos)
        file.erase(0, slash + 1);
    const unsigned long long offset =
        address != nullptr && module != nullptr
            ? static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address) -
                                              reinterpret_cast<std::uintptr_t>(module))
            : 0;
    const std::string text = FatalText(described.className, Utf8(file), offset, described.message);
    MessageBoxW(nullptr, Wide(BoxLines(text)).c_str(), Wide(kFatalCaption).c_str(),
                MB_TASKMODAL | MB_ICONERROR | MB_OK);
    SetExitCode(1);
    Exit();
}

} // namespace vcl::core
