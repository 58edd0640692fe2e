// What the Windows tests read and do from outside the program, through the
// Windows API, as automation and screen readers do (run under Wine):
//   irg_wintool wait [SECONDS]       waits for the window Form1 and its controls
//   irg_wintool text NAME            the text of a control (WM_GETTEXT), NAME as
//                                    in the form definition, or Form1 / owner
//   irg_wintool focus                the name of the control with the focus
//   irg_wintool rect NAME            its place on the screen: X Y W H
//   irg_wintool client               the form's client area on the screen: X Y W H
//   irg_wintool click NAME           BM_CLICK posted to a button
//   irg_wintool state                form=visible|hidden,normal|minimized|maximized owner=...
//   irg_wintool box                  the visible message box: CAPTION<TAB>TEXT, or "none"
//   irg_wintool box-ok               presses its OK button
//   irg_wintool box-rect             the message box's place on the screen: X Y W H,
//                                    then the screen's work area: X Y W H
//   irg_wintool box-owner            who owns the message box (Form1, owner, other) and
//                                    its caption buttons: "Form1 none", "owner min"...
//   irg_wintool fatal, fatal-ok      the same for the fatal box "Erreur d'application"
//   irg_wintool hint                 the shown hint's text, or "none"
//   irg_wintool hint-rect            the shown hint's place on the screen: X Y W H
//   irg_wintool enabled              form=enabled|disabled owner=enabled|disabled
//   irg_wintool close-form           the window menu's Close on Form1 (WM_SYSCOMMAND)
//   irg_wintool close-owner          Close on the taskbar button (the owner window)
//   irg_wintool restore              Restore on the taskbar button
//   irg_wintool end-session          the logon ends (WM_QUERYENDSESSION, WM_ENDSESSION)
//   irg_wintool setting-change       broadcasts WM_SETTINGCHANGE "intl"
//   irg_wintool paste NAME COUNT     puts COUNT digits on the clipboard, WM_PASTE to NAME
//   irg_wintool paste-nul NAME       puts "12", a NUL, "3" on the clipboard, WM_PASTE to NAME
//   irg_wintool move X Y             moves Form1 to X Y (its outer top left corner)
//   irg_wintool workarea             the work area of Form1's monitor: X Y W H
//   irg_wintool select NAME          selects the whole text of a field (EM_SETSEL)
//   irg_wintool syscolor INDEX       GetSysColor as RRGGBB
//   irg_wintool icon EXE             whether EXE has the icon resource MAINICON
//   irg_wintool start SHOW EXE       runs EXE with the show command SHOW in its
//                                    start-up information; exits with its exit code
//   irg_wintool clipboard            the clipboard's CF_UNICODETEXT, in UTF-8
//   irg_wintool clear-clipboard      empties the clipboard
//   irg_wintool hold-clipboard SECS  keeps the clipboard open ("held" once it is),
//                                    as another program may, for SECS seconds or
//                                    until release-clipboard
//   irg_wintool release-clipboard    ends hold-clipboard
//   irg_wintool menu                 the program's shown popup menu: X Y W H, then
//                                    "ITEMS N" and each item's text where Windows
//                                    lets another process read them; or "none"
//   irg_wintool names SECONDS        EVENT_OBJECT_NAMECHANGE of the program, heard
//                                    out of context for SECONDS, until names-stop
//                                    or until Form1 goes: "listening", then per
//                                    event NAME OBJID CHILDID (NAME: CLASS:TEXT
//                                    for a window not in the form definition)
//   irg_wintool live SECONDS         the same for EVENT_OBJECT_LIVEREGIONCHANGED
//   irg_wintool names-stop           ends the listening, once the events already
//                                    raised have been heard
//   irg_wintool selection NAME       a field's selection: START END
// Exit status 0, or 1 when what was asked for is not there.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "rtl/win32/Utf16.h"

// Named by the headers from Windows 8 on (we build for Windows 7).
#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
#define EVENT_OBJECT_LIVEREGIONCHANGED 0x8019
#endif

namespace {

// The window property in which the program tags each control's window
// with its component name, as a global atom (a property's value is all that
// crosses processes).
const wchar_t* const kNameProperty = L"irg2008.Name";

using rtl::Utf8;
using rtl::Wide;

// WM_GETTEXT, which reaches another process's controls (GetWindowText does not).
std::wstring TextOf(HWND hwnd) {
    const auto n = static_cast<std::size_t>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::vector<wchar_t> buffer(n + 1);
    const auto got = static_cast<std::size_t>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(buffer.size()), reinterpret_cast<LPARAM>(buffer.data())));
    return std::wstring(buffer.data(), std::min(got, n));
}

// The component name a window of the program is tagged with, or "".
std::string NameProperty(HWND hwnd) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, kNameProperty)));
    if (atom == 0)
        return {};
    wchar_t name[256];
    const UINT n = GlobalGetAtomNameW(atom, name, 256);
    return Utf8(std::wstring(name, n));
}

struct Search {
    const char* name;
    HWND found;
};

// Callbacks of the enumerations (named functions: a 32-bit build passes
// them as __stdcall).
BOOL CALLBACK FindByName(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    if (NameProperty(hwnd) == s->name) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The program's main form: the top-level window named Form1.
HWND Form() {
    Search search{"Form1", nullptr};
    EnumWindows(&FindByName, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct Find {
    const wchar_t* cls;
    HWND found;
};

BOOL CALLBACK FindVisibleOfClass(HWND hwnd, LPARAM lp) {
    auto* f = reinterpret_cast<Find*>(lp);
    wchar_t cls[64];
    GetClassNameW(hwnd, cls, 64);
    if (IsWindowVisible(hwnd) && std::wcscmp(cls, f->cls) == 0) {
        f->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The last non-empty static text of a box: its message.
BOOL CALLBACK FindMessage(HWND hwnd, LPARAM lp) {
    wchar_t cls[32];
    GetClassNameW(hwnd, cls, 32);
    if (_wcsicmp(cls, L"Static") == 0) {
        const std::wstring t = TextOf(hwnd);
        if (!t.empty())
            *reinterpret_cast<std::wstring*>(lp) = t;
    }
    return TRUE;
}

HWND Control(const char* name) {
    const HWND form = Form();
    if (form == nullptr)
        return nullptr;
    if (std::strcmp(name, "Form1") == 0)
        return form;
    if (std::strcmp(name, "owner") == 0)
        return GetWindow(form, GW_OWNER);
    Search search{name, nullptr};
    EnumChildWindows(form, &FindByName, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string NameOf(HWND hwnd) {
    const std::string name = NameProperty(hwnd);
    return name.empty() ? "(other)" : name;
}

void Print(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
}

// The program's visible top-level window of a class, other than the form.
HWND ProgramWindow(const wchar_t* className) {
    const HWND form = Form();
    if (form == nullptr)
        return nullptr;
    Find find{className, nullptr};
    EnumThreadWindows(GetWindowThreadProcessId(form, nullptr), &FindVisibleOfClass, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

std::string State(HWND hwnd) {
    if (hwnd == nullptr)
        return "none";
    std::string s = IsWindowVisible(hwnd) ? "visible" : "hidden";
    s += IsIconic(hwnd) ? ",minimized" : IsZoomed(hwnd) ? ",maximized" : ",normal";
    return s;
}

// The clipboard, opened by this process; another program may hold it a moment.
bool OpenClipboardSoon() {
    for (int i = 0; i < 100; ++i) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(20);
    }
    return false;
}

// The named events that end a listening (names-stop) and a hold of the
// clipboard (release-clipboard).
const wchar_t* const kNamesStop = L"irg_wintool_names_stop";
const wchar_t* const kRelease = L"irg_wintool_release_clipboard";

// What a screen reader hears: a control's name change, with the object it
// is about (OBJID_WINDOW 0, OBJID_CLIENT -4).
void CALLBACK NameChanged(HWINEVENTHOOK, DWORD, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD) {
    std::string name = NameOf(hwnd);
    if (name == "(other)") {
        wchar_t cls[64] = L"";
        GetClassNameW(hwnd, cls, 64);
        name = Utf8(cls) + ":" + Utf8(TextOf(hwnd));
    }
    std::printf("%s %ld %ld\n", name.c_str(), idObject, idChild);
    std::fflush(stdout);
}

int Run(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string cmd = argv[1];
    if (cmd == "wait") {
        const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;
        for (int i = 0; i < seconds * 20; ++i) {
            if (Control("BitBtn4") != nullptr) {
                Print("ready");
                return 0;
            }
            Sleep(50);
        }
        return 1;
    }
    if (cmd == "text" && argc > 2) {
        const HWND h = Control(argv[2]);
        if (h == nullptr)
            return 1;
        Print(Utf8(TextOf(h)));
        return 0;
    }
    if (cmd == "focus") {
        const HWND form = Form();
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (form == nullptr || !GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info))
            return 1;
        Print(info.hwndFocus != nullptr ? NameOf(info.hwndFocus) : "(none)");
        return 0;
    }
    if (cmd == "rect" && argc > 2) {
        const HWND h = Control(argv[2]);
        RECT r;
        if (h == nullptr || !GetWindowRect(h, &r))
            return 1;
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (cmd == "client") {
        const HWND form = Form();
        RECT r;
        if (form == nullptr || !GetClientRect(form, &r))
            return 1;
        POINT p{0, 0};
        ClientToScreen(form, &p);
        std::printf("%ld %ld %ld %ld\n", p.x, p.y, r.right, r.bottom);
        return 0;
    }
    if (cmd == "click" && argc > 2) {
        const HWND h = Control(argv[2]);
        return h != nullptr && PostMessageW(h, BM_CLICK, 0, 0) ? 0 : 1;
    }
    if (cmd == "state") {
        const HWND form = Form();
        const HWND owner = form != nullptr ? GetWindow(form, GW_OWNER) : nullptr;
        Print("form=" + State(form) + " owner=" + State(owner));
        return form != nullptr ? 0 : 1;
    }
    if (cmd == "box-owner") {
        const HWND box = ProgramWindow(L"#32770");
        if (box == nullptr)
            return 1;
        const HWND owner = GetWindow(box, GW_OWNER);
        const HWND form = Form();
        const LONG_PTR style = GetWindowLongPtrW(box, GWL_STYLE);
        const bool min = (style & WS_MINIMIZEBOX) != 0, max = (style & WS_MAXIMIZEBOX) != 0;
        Print(std::string(owner == form ? "Form1" : owner == GetWindow(form, GW_OWNER) ? "owner" : "other") + " " +
              (min && max ? "minmax" : min ? "min" : max ? "max" : "none"));
        return 0;
    }
    if (cmd == "move" && argc > 3) {
        const HWND form = Form();
        return form != nullptr && SetWindowPos(form, nullptr, std::atoi(argv[2]), std::atoi(argv[3]), 0, 0,
                                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
                   ? 0
                   : 1;
    }
    if (cmd == "workarea") {
        const HWND form = Form();
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (form == nullptr || !GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTONEAREST), &info))
            return 1;
        const RECT& r = info.rcWork;
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (cmd == "paste-nul" && argc > 2) {
        const HWND h = Control(argv[2]);
        if (h == nullptr || !OpenClipboard(nullptr))
            return 1;
        EmptyClipboard();
        const wchar_t text[] = {L'1', L'2', L'\0', L'3', L'\0'};
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
        std::memcpy(GlobalLock(data), text, sizeof text);
        GlobalUnlock(data);
        SetClipboardData(CF_UNICODETEXT, data);
        CloseClipboard();
        PostMessageW(h, WM_PASTE, 0, 0);
        return 0;
    }
    if (cmd == "box-rect") {
        const HWND box = ProgramWindow(L"#32770");
        RECT r, work;
        if (box == nullptr || !GetWindowRect(box, &r) || !SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
            return 1;
        std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top, work.left,
                    work.top, work.right - work.left, work.bottom - work.top);
        return 0;
    }
    if (cmd == "box" || cmd == "box-ok" || cmd == "fatal" || cmd == "fatal-ok") {
        const bool fatal = cmd.rfind("fatal", 0) == 0;
        const HWND box = fatal ? FindWindowW(L"#32770", L"Erreur d'application") : ProgramWindow(L"#32770");
        if (box == nullptr) {
            Print("none");
            return cmd == "box" || cmd == "fatal" ? 0 : 1;
        }
        if (cmd == "box-ok" || cmd == "fatal-ok")
            return PostMessageW(box, WM_COMMAND, IDOK, 0) ? 0 : 1;
        std::wstring message;
        EnumChildWindows(box, &FindMessage, reinterpret_cast<LPARAM>(&message));
        for (wchar_t& c : message)
            if (c == L'\n' || c == L'\r')
                c = L'?'; // one line
        Print(Utf8(TextOf(box)) + "\t" + Utf8(message));
        return 0;
    }
    if (cmd == "hint-rect") {
        const HWND hint = ProgramWindow(L"THintWindow");
        RECT r;
        if (hint == nullptr || !GetWindowRect(hint, &r))
            return 1;
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (cmd == "enabled") {
        const HWND form = Form();
        const HWND owner = form != nullptr ? GetWindow(form, GW_OWNER) : nullptr;
        if (form == nullptr || owner == nullptr)
            return 1;
        const auto state = [](HWND hwnd) { return std::string(IsWindowEnabled(hwnd) ? "enabled" : "disabled"); };
        Print("form=" + state(form) + " owner=" + state(owner));
        return 0;
    }
    if (cmd == "hint") {
        const HWND hint = ProgramWindow(L"THintWindow");
        Print(hint != nullptr ? Utf8(TextOf(hint)) : "none");
        return 0;
    }
    if (cmd == "close-form" || cmd == "close-owner" || cmd == "restore") {
        const HWND form = Form();
        const HWND target = cmd == "close-form" ? form : form != nullptr ? GetWindow(form, GW_OWNER) : nullptr;
        return target != nullptr && PostMessageW(target, WM_SYSCOMMAND, cmd == "restore" ? SC_RESTORE : SC_CLOSE, 0)
                   ? 0
                   : 1;
    }
    if (cmd == "end-session") {
        const HWND form = Form();
        const HWND owner = form != nullptr ? GetWindow(form, GW_OWNER) : nullptr;
        if (owner == nullptr)
            return 1;
        const LRESULT may = SendMessageW(owner, WM_QUERYENDSESSION, 0, 0) && SendMessageW(form, WM_QUERYENDSESSION, 0, 0);
        Print(may ? "may end" : "refused");
        SendMessageW(form, WM_ENDSESSION, TRUE, 0);
        SendMessageW(owner, WM_ENDSESSION, TRUE, 0);
        return may ? 0 : 1;
    }
    if (cmd == "setting-change") {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG,
                            5000, &result);
        return 0;
    }
    if (cmd == "paste" && argc > 3) {
        const HWND h = Control(argv[2]);
        const auto count = static_cast<std::size_t>(std::atol(argv[3]));
        if (h == nullptr || !OpenClipboard(nullptr))
            return 1;
        EmptyClipboard();
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (count + 1) * sizeof(wchar_t));
        auto* text = static_cast<wchar_t*>(GlobalLock(data));
        for (std::size_t i = 0; i < count; ++i)
            text[i] = static_cast<wchar_t>(L'1' + i % 9);
        text[count] = 0;
        GlobalUnlock(data);
        SetClipboardData(CF_UNICODETEXT, data);
        CloseClipboard();
        PostMessageW(h, WM_PASTE, 0, 0);
        return 0;
    }
    if (cmd == "select" && argc > 2) {
        const HWND h = Control(argv[2]);
        return h != nullptr && SendMessageW(h, EM_SETSEL, 0, -1) >= 0 ? 0 : 1;
    }
    if (cmd == "syscolor" && argc > 2) {
        const COLORREF c = GetSysColor(std::atoi(argv[2]));
        std::printf("%02x%02x%02x\n", GetRValue(c), GetGValue(c), GetBValue(c));
        return 0;
    }
    if (cmd == "icon" && argc > 2) {
        const HMODULE module = LoadLibraryExW(Wide(argv[2]).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        const bool found = module != nullptr && FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14)) != nullptr;
        Print(found ? "MAINICON" : "none");
        return found ? 0 : 1;
    }
    if (cmd == "start" && argc > 3) {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(std::atoi(argv[2]));
        PROCESS_INFORMATION pi{};
        std::wstring line = L"\"" + Wide(argv[3]) + L"\"";
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return 125;
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 125;
        GetExitCodeProcess(pi.hProcess, &code);
        return static_cast<int>(code);
    }
    if (cmd == "clipboard") {
        if (!OpenClipboardSoon())
            return 1;
        std::wstring text;
        bool found = false;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = chars;
                found = true;
                GlobalUnlock(data);
            }
        CloseClipboard();
        if (found)
            Print(Utf8(text));
        return found ? 0 : 1;
    }
    if (cmd == "clear-clipboard") {
        if (!OpenClipboardSoon())
            return 1;
        EmptyClipboard();
        CloseClipboard();
        return 0;
    }
    if (cmd == "hold-clipboard" && argc > 2) {
        if (!OpenClipboardSoon())
            return 1;
        const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, kRelease);
        Print("held");
        std::fflush(stdout);
        WaitForSingleObject(release, static_cast<DWORD>(std::atoi(argv[2]) * 1000));
        CloseClipboard();
        CloseHandle(release);
        return 0;
    }
    if (cmd == "menu") {
        const HWND menu = ProgramWindow(L"#32768");
        RECT r;
        if (menu == nullptr || !GetWindowRect(menu, &r)) {
            Print("none");
            return 0;
        }
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        const auto handle = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
        const int count = handle != nullptr ? GetMenuItemCount(handle) : -1;
        std::printf("ITEMS %d\n", count);
        for (int i = 0; i < count; ++i) {
            wchar_t item[128] = L"";
            GetMenuStringW(handle, static_cast<UINT>(i), item, 128, MF_BYPOSITION);
            Print(Utf8(item));
        }
        return 0;
    }
    if ((cmd == "names" || cmd == "live") && argc > 2) {
        const HWND form = Form();
        DWORD pid = 0;
        if (form == nullptr || GetWindowThreadProcessId(form, &pid) == 0)
            return 1;
        const DWORD event = cmd == "live" ? EVENT_OBJECT_LIVEREGIONCHANGED : EVENT_OBJECT_NAMECHANGE;
        const HWINEVENTHOOK hook = SetWinEventHook(event, event, nullptr, &NameChanged, pid, 0, WINEVENT_OUTOFCONTEXT);
        if (hook == nullptr)
            return 1;
        const HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, kNamesStop);
        Print("listening");
        std::fflush(stdout);
        const DWORD end = GetTickCount() + static_cast<DWORD>(std::atoi(argv[2]) * 1000);
        bool stopped = false;
        while (!stopped && static_cast<LONG>(end - GetTickCount()) > 0 && IsWindow(form)) {
            stopped = MsgWaitForMultipleObjects(1, &stop, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0;
            // An event raised before the stop was asked for is queued before
            // it: the queue emptied once more hears it.
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
        }
        UnhookWinEvent(hook);
        CloseHandle(stop);
        return 0;
    }
    if (cmd == "names-stop" || cmd == "release-clipboard") {
        const HANDLE stop = OpenEventW(EVENT_MODIFY_STATE, FALSE, cmd == "names-stop" ? kNamesStop : kRelease);
        const bool done = stop != nullptr && SetEvent(stop);
        if (stop != nullptr)
            CloseHandle(stop);
        return done ? 0 : 1;
    }
    if (cmd == "selection" && argc > 2) {
        const HWND h = Control(argv[2]);
        if (h == nullptr)
            return 1;
        const auto sel = static_cast<DWORD>(SendMessageW(h, EM_GETSEL, 0, 0));
        std::printf("%u %u\n", static_cast<unsigned>(LOWORD(sel)), static_cast<unsigned>(HIWORD(sel)));
        return 0;
    }
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Lines as on Linux, without CR.
    _setmode(_fileno(stdout), _O_BINARY);
    const int code = Run(argc, argv);
    std::fflush(stdout);
    return code;
}
