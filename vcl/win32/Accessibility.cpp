// What screen readers are told beyond what Windows' own controls tell them:
// the name change Wine leaves out, and the live region of a label whose new
// text is spoken while the focus stays elsewhere.
#include "vcl/win32/Win32.h"

#include <oleacc.h>

#include <unordered_set>

namespace vcl::win32 {

namespace {

// Whether setting a window's text raises EVENT_OBJECT_NAMECHANGE by itself,
// found once on a window no one sees, with a hook of our own process (called
// at once, in this thread). A hook that does not even hear our own event
// proves nothing: the system is then trusted to raise it.
int g_heardNames = 0;
void CALLBACK HeardName(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) { ++g_heardNames; }

} // namespace

bool SystemRaisesNameChange() {
    static const bool raises = [] {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        // A hidden window of its own, not a message-only one: the system may
        // raise no event at all for those.
        const HWND probe = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                           instance, nullptr);
        const HWINEVENTHOOK hook =
            probe != nullptr ? SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, instance, &HeardName,
                                               GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_INCONTEXT)
                             : nullptr;
        bool system = true;
        if (hook != nullptr) {
            g_heardNames = 0;
            SetWindowTextW(probe, L"0");
            if (g_heardNames == 0) {
                NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, probe, OBJID_WINDOW, CHILDID_SELF);
                system = g_heardNames == 0;
            }
            UnhookWinEvent(hook);
        }
        if (probe != nullptr)
            DestroyWindow(probe);
        return system;
    }();
    return raises;
}

namespace {

// UI Automation's live setting (UIA_LiveSettingPropertyId), which oleacc.h
// does not name; its value Polite.
constexpr GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;

// Named by the headers from Windows 8 on; Windows 7 ignores it.
#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
#define EVENT_OBJECT_LIVEREGIONCHANGED 0x8019
#endif

std::unordered_set<HWND>& LiveRegions() {
    static std::unordered_set<HWND> regions;
    return regions;
}

// The annotation service, made at the first announcement rather than at
// start-up; null where COM or the service is missing (the event still goes).
// COM's library is loaded then too, not with the program: most runs never
// announce anything, and loading it costs the start-up its time.
IAccPropServices* PropertyServices() {
    static IAccPropServices* const services = []() -> IAccPropServices* {
        const HMODULE ole = LoadLibraryW(L"ole32.dll");
        if (ole == nullptr)
            return nullptr;
        using Initialize = HRESULT(WINAPI*)(LPVOID, DWORD);
        using Create = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
        const auto initialize = reinterpret_cast<Initialize>(
            reinterpret_cast<void (*)()>(GetProcAddress(ole, "CoInitializeEx")));
        const auto create =
            reinterpret_cast<Create>(reinterpret_cast<void (*)()>(GetProcAddress(ole, "CoCreateInstance")));
        if (initialize == nullptr || create == nullptr)
            return nullptr;
        const HRESULT com = initialize(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(com) && com != RPC_E_CHANGED_MODE)
            return nullptr;
        IAccPropServices* made = nullptr;
        if (FAILED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                          reinterpret_cast<void**>(&made))))
            return nullptr;
        return made;
    }();
    return services;
}

} // namespace

void AnnounceText(HWND hwnd) {
    if (hwnd == nullptr)
        return;
    if (LiveRegions().insert(hwnd).second) {
        if (IAccPropServices* services = PropertyServices()) {
            VARIANT polite{}; // VT_EMPTY, as VariantInit makes it
            polite.vt = VT_I4;
            polite.lVal = kPolite;
            services->SetHwndProp(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, polite);
        }
    }
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

void ForgetLiveRegion(HWND hwnd) {
    if (LiveRegions().erase(hwnd) == 0)
        return;
    if (IAccPropServices* services = PropertyServices()) {
        MSAAPROPID property = kLiveSettingProperty;
        services->ClearHwndProps(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property, 1);
    }
}

} // namespace vcl::win32
