// The form's window (TWinForm) and the first paint's measurement.
#include "vcl/win32/Forms.h"
#include "vcl/win32/PaintLog.h"

namespace vcl::win32 {

using namespace vcl::core;

namespace {
HWND g_mainForm = nullptr;
bool g_firstPaintLogged = false;
} // namespace

HWND MainFormWindow() { return g_mainForm; }

void LogFirstPaint() {
    if (g_firstPaintLogged)
        return;
    g_firstPaintLogged = true;
    WritePaintLog();
}

TWinForm::TWinForm(TForm& form) : TWinControl(form), form_(form) {
    RECT r{0, 0, form.Width(), form.Height()};
    AdjustWindowRectEx(&r, Style(), FALSE, ExStyle());
    // Made without clipping its children: shown so, the system erases every
    // child at once, before the form's first paint, where otherwise each
    // child erases as it paints, after the form. The style comes with that
    // first paint, for every later one.
    Attach(CreateWindowExW(ExStyle(), kFormClass, Wide(CurrentText()).c_str(), Style() & ~DWORD{WS_CLIPCHILDREN},
                           form.Left(), form.Top(), r.right - r.left, r.bottom - r.top, OwnerWindow(), nullptr,
                           GetModuleHandleW(nullptr), nullptr),
           false);
    // The system menu keeps moving and closing only.
    if (HMENU menu = GetSystemMenu(Hwnd(), FALSE)) {
        for (const UINT command : {UINT{SC_SIZE}, UINT{SC_MINIMIZE}, UINT{SC_MAXIMIZE}, UINT{SC_RESTORE}})
            DeleteMenu(menu, command, MF_BYCOMMAND);
    }
    if (g_mainForm == nullptr)
        g_mainForm = Hwnd();
    if (!form.Enabled())
        EnableWindow(Hwnd(), FALSE);
}

void TWinForm::BoundsChanged() {
    RECT r{0, 0, form_.Width(), form_.Height()};
    AdjustWindowRectEx(&r, Style(), FALSE, ExStyle());
    SetWindowPos(Hwnd(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    KeepOnScreen();
}

void TWinForm::VisibleChanged() {
    // Shown by the application's run step, with its show command.
    if (!form_.Visible())
        ShowWindow(Hwnd(), SW_HIDE);
}

void TWinForm::KeepOnScreen() {
    RECT w;
    if (IsZoomed(Hwnd()) || IsIconic(Hwnd()) || !GetWindowRect(Hwnd(), &w))
        return;
    const TRect now{w.left, w.top, w.right, w.bottom};
    const TRect placed = KeepInWorkArea(now, Backend().WorkAreaOf(form_));
    if (!(placed == now))
        SetWindowPos(Hwnd(), nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TWinForm::Activate(WPARAM wp) {
    if (LOWORD(wp) == WA_INACTIVE) {
        if (HWND focus = GetFocus(); focus != nullptr && IsChild(Hwnd(), focus))
            lastFocus_ = focus;
        HintsLeft();
        return 0;
    }
    if (!activatedOnce_) {
        // The first activation: the form's (the first control of the tab
        // cycle, a field with its whole text selected).
        activatedOnce_ = true;
        core::TControl* focused = ControlOf(GetFocus());
        form_.Activated(focused == &form_ ? nullptr : focused);
    } else if (lastFocus_ != nullptr && IsWindow(lastFocus_)) {
        ::SetFocus(lastFocus_);
    }
    return 0;
}

LRESULT TWinForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    if (ChildNotification(msg, wp, lp, result))
        return result;
    switch (msg) {
    case WM_CLOSE:
        // The title bar's close button, Alt+F4, the window menu's Close;
        // nothing while a box disables the program's windows.
        if (IsWindowEnabled(Hwnd()))
            form_.RequestClose();
        return 0;
    case WM_COMMAND:
        return 0; // IDOK, IDCANCEL of the dialog keys: nothing
    case WM_ACTIVATE:
        return Activate(wp);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Hwnd(), &ps);
        FillRect(dc, &ps.rcPaint, Brush(form_.PaintedBrushColor()));
        EndPaint(Hwnd(), &ps);
        if (!painted_) {
            painted_ = true;
            SetWindowLongPtrW(Hwnd(), GWL_STYLE, GetWindowLongPtrW(Hwnd(), GWL_STYLE) | WS_CLIPCHILDREN);
        }
        if (Hwnd() == g_mainForm)
            LogFirstPaint();
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SYSCOMMAND:
        // Minimising the window minimises the whole application.
        if ((wp & 0xFFF0) == SC_MINIMIZE && OwnerWindow() != nullptr) {
            SendMessageW(OwnerWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
            return 0;
        }
        break;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        // The system's colours, or high contrast, changed: drawn again from them.
        SystemColoursChanged(Hwnd());
        break;
    default:
        break;
    }
    return Default(msg, wp, lp);
}

} // namespace vcl::win32
