// The hint: a window of our class "THintWindow" shown after the pointer
// rests on a control with a hint, hidden after a while or on any input;
// once one was shown, the next control's shows at once. Its timing and
// place: kHintPause, kHintHidePause, kCursorHeight (vcl/core).
#include "vcl/win32/Win32.h"

#include "vcl/core/Forms.h"

namespace vcl::win32 {

using namespace vcl::core;

namespace {

constexpr UINT_PTR kShowTimer = 1, kHideTimer = 2;

struct THints {
    bool enabled = false;
    HWND window = nullptr;
    TControl* control = nullptr; // under the pointer, with a hint
    POINT lastPos{};
    bool active = false; // a hint was shown and not interrupted: the next shows at once
    std::string text;
} g_hints;

void HideHint() {
    if (g_hints.window != nullptr && IsWindowVisible(g_hints.window))
        ShowWindow(g_hints.window, SW_HIDE);
}

void InterruptHint() {
    if (g_hints.window == nullptr)
        return;
    KillTimer(g_hints.window, kShowTimer);
    KillTimer(g_hints.window, kHideTimer);
    HideHint();
    g_hints.active = false;
}

void ShowHintNow() {
    KillTimer(g_hints.window, kShowTimer);
    TControl* control = g_hints.control;
    if (control == nullptr || !control->HandleAllocated())
        return;
    TForm* form = control->ParentForm();
    if (form == nullptr || GetActiveWindow() != HandleOf(form))
        return;
    const std::string text = FindHintText(control);
    if (text.empty())
        return;
    g_hints.text = text;
    TFont font;
    const TSize size = Backend().TextExtent(font, text);
    POINT at = g_hints.lastPos;
    at.y += kCursorHeight;
    if (control->UseRightToLeftReading())
        at.x -= size.width + 5;
    SetWindowTextW(g_hints.window, Wide(text).c_str());
    SetWindowPos(g_hints.window, HWND_TOPMOST, at.x, at.y, size.width + 8, size.height + 4,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(g_hints.window, nullptr, TRUE);
    g_hints.active = true;
    SetTimer(g_hints.window, kHideTimer, kHintHidePause, nullptr);
}

void HintMoved(HWND hwnd) {
    if (!g_hints.enabled || (g_hints.window != nullptr && hwnd == g_hints.window))
        return;
    // Made when the pointer first moves over a window of ours, not at start-up.
    if (g_hints.window == nullptr) {
        RegisterWindowClasses();
        g_hints.window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kHintClass, L"",
                                         WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr,
                                         GetModuleHandleW(nullptr), nullptr);
        if (g_hints.window == nullptr)
            return;
    }
    GetCursorPos(&g_hints.lastPos);
    TControl* control = ControlOf(hwnd);
    if (control == nullptr || FindHintText(control).empty()) {
        CancelHint();
        return;
    }
    if (control == g_hints.control)
        return;
    g_hints.control = control;
    KillTimer(g_hints.window, kHideTimer);
    HideHint();
    if (g_hints.active)
        ShowHintNow();
    else
        SetTimer(g_hints.window, kShowTimer, kHintPause, nullptr);
}

void PaintHint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, Brush(clInfoBk));
    HBRUSH frame = CreateSolidBrush(ColorRef(clWindowFrame));
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
    TFont font;
    HGDIOBJ old = SelectObject(dc, FontHandle(font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorRef(clInfoText));
    InflateRect(&r, -3, -2);
    const std::wstring text = Wide(g_hints.text);
    const bool rtl = g_hints.control != nullptr && g_hints.control->UseRightToLeftReading();
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | (rtl ? DT_RIGHT | DT_RTLREADING : DT_LEFT));
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT CALLBACK HintProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return Guarded([&]() -> LRESULT {
        switch (msg) {
        case WM_TIMER:
            if (wp == kShowTimer) {
                ShowHintNow();
            } else if (wp == kHideTimer) {
                // Hidden by itself: not again on this control, at once on the next.
                KillTimer(hwnd, kHideTimer);
                HideHint();
            }
            return 0;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_PAINT:
            PaintHint(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
    });
}

void SetHintsEnabled(bool on) {
    g_hints.enabled = on;
    if (!on)
        CancelHint();
}

void CancelHint() {
    InterruptHint();
    g_hints.control = nullptr;
}

void HintControlGone(const TControl& control) {
    if (g_hints.control == &control)
        CancelHint();
}

void HintMessage(const MSG& msg) {
    switch (msg.message) {
    case WM_MOUSEMOVE:
        HintMoved(msg.hwnd);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_NCLBUTTONDOWN:
        InterruptHint();
        break;
    default:
        break;
    }
}

void Idle() {
    // The pointer has left the window: the hint goes.
    if (g_hints.control == nullptr)
        return;
    POINT p;
    GetCursorPos(&p);
    const HWND under = WindowFromPoint(p);
    const HWND form = MainFormWindow();
    if (under == nullptr || (under != form && !IsChild(form, under)))
        CancelHint();
}

} // namespace vcl::win32
