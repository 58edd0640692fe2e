// The hint on Windows: a window of our class "THintWindow" with its two
// timers, and the messages of the loop translated for the core's hint
// (vcl/core/Hints.h), which decides when and where it shows.
#include "vcl/win32/Win32.h"

#include "vcl/core/Forms.h"
#include "vcl/core/Hints.h"

namespace vcl::win32 {

using namespace vcl::core;

namespace {

// Both timers run on the one hint window, so their ids must differ for one to be stopped without
// the other.
constexpr UINT_PTR kShowTimer = 1, kHideTimer = 2;

// The core drives this surface through the overrides. ShowHintWindow stores the text and its
// direction, and Paint draws them later, when HintProc receives WM_PAINT. Showing and starting a
// timer make the window if needed; hiding and stopping leave it unmade.
class TWinHints final : public THintSurface {
public:
    HWND Window() const { return window_; }

    // Made when the pointer first moves over a window of ours, not at start-up.
    bool Made() {
        // A failed creation leaves the handle null, so the next call tries again.
        if (window_ == nullptr) {
            RegisterWindowClasses();
            window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kHintClass, L"",
                                      WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                                      nullptr);
        }
        return window_ != nullptr;
    }

    void ShowHintWindow(const TControl& control, const std::string& text, TPoint at) override {
        if (!Made())
            return;
        text_ = text;
        rightToLeft_ = control.UseRightToLeftReading();
        // The font and frame of the screen's resolution at the time.
        TFont font;
        SetHintFont(font);
        const TSize size = Backend().TextExtent(font, text);
        // The text then lies left of the point. With scaling at 1 and a text 100 wide, x moves
        // left by 105 and the window is 108 wide, so its right edge ends 3 past the point.
        if (rightToLeft_)
            at.x -= size.width + HintScaled(5);
        SetWindowTextW(window_, Wide(text).c_str());
        // The extra width is the border and the margins of Paint. Unscaled, a text of 100 gets a
        // window of 108; the border takes 1 on each side and the inset 3, which leaves 100.
        // SWP_NOACTIVATE keeps the focus in the form.
        SetWindowPos(window_, HWND_TOPMOST, at.x, at.y, size.width + HintScaled(8), size.height + HintScaled(4),
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // A window already visible at the same size would not repaint by itself, and would keep
        // the previous text.
        InvalidateRect(window_, nullptr, TRUE);
    }
    void HideHintWindow() override {
        if (window_ != nullptr && IsWindowVisible(window_))
            ShowWindow(window_, SW_HIDE);
    }
    void StartTimer(THintTimer timer, int milliseconds) override {
        // Setting a timer that is already running replaces it, so the countdown starts anew.
        if (Made())
            SetTimer(window_, Id(timer), static_cast<UINT>(milliseconds), nullptr);
    }
    void StopTimer(THintTimer timer) override {
        if (window_ != nullptr)
            KillTimer(window_, Id(timer));
    }
    bool FormActive(const TControl& control) override {
        const TForm* form = control.ParentForm();
        return form != nullptr && GetActiveWindow() == HandleOf(form);
    }

    void Paint(HWND hwnd) const {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, Brush(clInfoBk));
        // This brush is made for one paint and must be deleted here, unlike those from Brush,
        // which stay cached.
        HBRUSH frame = CreateSolidBrush(ColorRef(clWindowFrame));
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
        TFont font;
        // The same font as in ShowHintWindow, or the text would not fit the size measured there.
        SetHintFont(font);
        HGDIOBJ old = SelectObject(dc, FontHandle(font));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorRef(clInfoText));
        InflateRect(&r, -HintScaled(3), -HintScaled(2));
        const std::wstring text = Wide(text_);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | (rightToLeft_ ? DT_RIGHT | DT_RTLREADING : DT_LEFT));
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
    }

private:
    static UINT_PTR Id(THintTimer timer) { return timer == THintTimer::Show ? kShowTimer : kHideTimer; }

    HWND window_ = nullptr;
    std::string text_;
    bool rightToLeft_ = false;
};

TWinHints surface;

} // namespace

THintSurface* HintSurface() { return &surface; }

LRESULT CALLBACK HintProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return Guarded([&]() -> LRESULT {
        switch (msg) {
        // Killed before the core is told: if TimerElapsed starts the same timer again, a kill
        // after it would stop the new one.
        case WM_TIMER:
            // One-shot, as the core's hint expects.
            KillTimer(hwnd, wp);
            if (THints* hints = Hints(); hints != nullptr && (wp == kShowTimer || wp == kHideTimer))
                hints->TimerElapsed(wp == kShowTimer ? THintTimer::Show : THintTimer::Hide);
            return 0;
        case WM_NCHITTEST:
            // Mouse input falls through to our window beneath, and WindowFromPoint in Idle sees
            // that window too, so a hint under the pointer does not count as having left the form.
            return HTTRANSPARENT;
        case WM_PAINT:
            surface.Paint(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
    });
}

void HintMessage(const MSG& msg) {
    THints* hints = Hints();
    if (hints == nullptr)
        return;
    switch (msg.message) {
    case WM_MOUSEMOVE: {
        // The order matters: with hints disabled no window is made, and the comparison needs the
        // window to exist. Moves over the hint itself are ignored.
        if (!hints->Enabled() || !surface.Made() || msg.hwnd == surface.Window())
            break;
        POINT at;
        // The core gets screen coordinates; those in the message are relative to its window.
        GetCursorPos(&at);
        hints->PointerMoved(ControlOf(msg.hwnd), {at.x, at.y});
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_NCLBUTTONDOWN:
        // A key, a click or the wheel interrupts the hint. The message itself is left unchanged
        // and goes on its way.
        hints->Interrupted();
        break;
    default:
        break;
    }
}

void HintsLeft() {
    if (THints* hints = Hints())
        hints->PointerLeft();
}

void Idle() {
    // The pointer has left the window: the hint goes.
    THints* hints = Hints();
    // Without a control under a hint there is nothing to end, and the pointer need not be looked
    // up.
    if (hints == nullptr || hints->Control() == nullptr)
        return;
    POINT p;
    GetCursorPos(&p);
    const HWND under = WindowFromPoint(p);
    const HWND form = MainFormWindow();
    // Outside our windows no mouse move arrives to tell of the leaving, so the position is checked
    // here. IsChild is false for the form itself, hence the separate comparison.
    if (under == nullptr || (under != form && !IsChild(form, under)))
        hints->PointerLeft();
}

} // namespace vcl::win32
