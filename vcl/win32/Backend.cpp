// The Win32 backend of the component model: each control's peer is a window
// of Windows' own classes (the form and its bands are windows of ours; labels
// are STATIC controls, the field an EDIT, the buttons BUTTON controls), so
// that screen readers and automation read them as they read any program.
// State lives in the neutral control; the peer creates its window from it
// and is told of every change. Events come back the Windows way: a band
// receives its children's WM_COMMAND, WM_DRAWITEM and WM_CTLCOLOR* and hands
// them to the control.
#include "vcl/win32/Win32.h"
#include "vcl/win32/PaintLog.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "vcl/core/Application.h"
#include "vcl/core/Forms.h"
#include "vcl/core/FormReader.h"
#include "vcl/core/StdCtrls.h"

namespace vcl::win32 {

using namespace vcl::core;

// ---- text, colours, fonts --------------------------------------------------------

std::wstring Wide(std::string_view utf8) {
    // MultiByteToWideChar treats a source length of 0 as an error, so empty text returns before
    // the call.
    if (utf8.empty())
        return {};
    // The first call only measures and the second fills. The length is passed explicitly, so no
    // terminator is counted: the two UTF-8 bytes of "é" give n = 1.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// System colours are looked up at every call and never kept, so a change of the system's colours
// shows at the next painting.
COLORREF ColorRef(TColor color) {
    if (IsSystemColor(color))
        return GetSysColor(SystemColorIndex(color));
    // clNone's bits reach the brush as they are: its low 24 bits, white.
    return static_cast<COLORREF>(PlainColor(color));
}

// Brushes are cached by the final RGB value, not by TColor: two names for one colour share a
// brush, and a system colour that changes simply leads to another entry. The handles belong to
// this cache, so callers must not delete them.
HBRUSH Brush(TColor color) {
    static std::map<COLORREF, HBRUSH> brushes;
    const COLORREF rgb = ColorRef(color);
    auto it = brushes.find(rgb);
    if (it == brushes.end())
        it = brushes.emplace(rgb, CreateSolidBrush(rgb)).first;
    return it->second;
}

namespace {
int g_highContrast = -1; // not read yet
} // namespace

bool HighContrast() {
    if (g_highContrast < 0) {
        // Wine has no high contrast to switch on: its tests name a stand-in.
        wchar_t standin[8];
        // A variable that is set and not empty decides alone: "1" as its first character means on,
        // anything else off. Otherwise the call returns 0 and the system is asked.
        if (GetEnvironmentVariableW(L"IRG2008_HIGHCONTRAST_STANDIN", standin, 8) > 0) {
            g_highContrast = standin[0] == L'1' ? 1 : 0;
        } else {
            HIGHCONTRASTW hc{};
            hc.cbSize = sizeof hc;
            // A failed query counts as off, and the answer is then kept until SystemColoursChanged
            // forgets it.
            g_highContrast =
                SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON) != 0
                    ? 1
                    : 0;
        }
    }
    return g_highContrast == 1;
}

void SystemColoursChanged(HWND form) {
    // The kept answer is dropped before the redraw, so that painting reads the setting afresh.
    // RDW_ALLCHILDREN is needed because the form clips its children and would otherwise be redrawn
    // alone.
    g_highContrast = -1;
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}


// Gives one shared GDI font for each combination of name, height, style and charset. The cache
// owns the handles: windows and device contexts borrow them, so nobody may delete one, and a
// painter selects the former font back when it is done.
HFONT FontHandle(const TFont& font) {
    using Key = std::tuple<std::string, int, unsigned, int>;
    static std::map<Key, HFONT> fonts;
    const Key key{font.Name(), font.Height(), font.Style(), font.Charset()};
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        LOGFONTW lf{};
        // The sign passes through and matters to GDI: a negative height measures the characters, a
        // positive one the whole cell with its internal leading.
        lf.lfHeight = font.Height();
        lf.lfWeight = (font.Style() & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (font.Style() & fsItalic) ? TRUE : FALSE;
        lf.lfUnderline = (font.Style() & fsUnderline) ? TRUE : FALSE;
        lf.lfStrikeOut = (font.Style() & fsStrikeOut) ? TRUE : FALSE;
        lf.lfCharSet = static_cast<BYTE>(font.Charset());
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        const std::wstring face = Wide(font.Name());
        // The face name field holds LF_FACESIZE characters with the terminator, so a longer name
        // is cut to 31. The cache key keeps the full name.
        lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
        it = fonts.emplace(key, CreateFontIndirectW(&lf)).first;
    }
    return it->second;
}

namespace {

// ---- name changes ----------------------------------------------------------------------

// Whether setting a window's text raises EVENT_OBJECT_NAMECHANGE by itself,
// found once on a window no one sees, with a hook of our own process (called
// at once, in this thread). A hook that does not even hear our own event
// proves nothing: the system is then trusted to raise it.
int g_heardNames = 0;
void CALLBACK HeardName(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) { ++g_heardNames; }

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
        // True is also the answer when the probe or the hook cannot be made; TextChanged then
        // sends no event of its own, which avoids announcing a name twice.
        bool system = true;
        if (hook != nullptr) {
            g_heardNames = 0;
            SetWindowTextW(probe, L"0");
            // Nothing heard from SetWindowTextW, so the hook itself is tested with our own event.
            // If that one is heard, the count is 1 and the answer is false: the system stays
            // silent. If it is not heard either, the count is still 0 and the answer stays true.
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

// ---- the peers ---------------------------------------------------------------------

enum class Kind { Form, Panel, Label, Edit, Button };

class TWinPeer;
// Links each window to its peer without owning it. Create adds the entry and the destructor
// removes it, so a window procedure that finds none is running before the peer is registered or
// after it has gone.
std::unordered_map<HWND, TWinPeer*>& Peers() {
    static std::unordered_map<HWND, TWinPeer*> peers;
    return peers;
}

const wchar_t* const kFormClass = L"TForm";
const wchar_t* const kPanelClass = L"TPanel";
const wchar_t* const kOwnerClass = L"TApplication";
const wchar_t* const kHintClass = L"THintWindow";

HWND g_mainForm = nullptr;
bool g_firstPaintLogged = false;

LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);
void RegisterClasses();
LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);

// A window procedure's body under the guard: an error ends the handling of
// that one message and goes to the error box.
template <class F>
LRESULT Guarded(F&& body, LRESULT failed = 0) noexcept {
    // A C++ exception must not travel through the Windows code that called the procedure, so it is
    // stopped here. As the function is noexcept, an exception leaving HandleException itself would
    // end the program.
    try {
        return body();
    } catch (...) {
        if (Application != nullptr)
            Application->HandleException(nullptr);
        return failed;
    }
}

class TWinPeer final : public TControlPeer {
public:
    TWinPeer(TControl& control, Kind kind) : control_(control), kind_(kind) { Create(); }

    ~TWinPeer() override {
        if (hwnd_ != nullptr) {
            // The entry goes first: DestroyWindow sends messages to the window at once, and they
            // must no longer find a peer that is being destroyed. The IsWindow test is for a child
            // window that Windows already destroyed together with its parent.
            Peers().erase(hwnd_);
            if (IsWindow(hwnd_))
                DestroyWindow(hwnd_);
        }
    }

    TControl& Control() const { return control_; }
    Kind GetKind() const { return kind_; }
    WNDPROC OriginalProc() const { return original_; }
    HWND Hwnd() const { return hwnd_; }

    // For a form, the control's width and height are those of the client area, and the frame is
    // added on top. If the frame takes 6 by 25 pixels, a 300 by 200 form becomes a 306 by 225
    // window. Its position is left alone, except that growth past the work area is corrected
    // afterwards.
    void BoundsChanged() override {
        if (kind_ == Kind::Form) {
            RECT r{0, 0, control_.Width(), control_.Height()};
            AdjustWindowRectEx(&r, FormStyle(), FALSE, FormExStyle());
            SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            KeepOnScreen();
            return;
        }
        SetWindowPos(hwnd_, nullptr, control_.Left(), control_.Top(), control_.Width(), control_.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TextChanged() override {
        SetWindowTextW(hwnd_, Wide(CurrentText()).c_str());
        // Screen readers read the new text on this event; Windows raises it
        // itself for a window's text, Wine does not.
        if (!SystemRaisesNameChange())
            NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd_, OBJID_WINDOW, CHILDID_SELF);
    }
    void FontChanged() override {
        // STATIC and EDIT windows keep the handle they are sent. Panels and buttons fetch their
        // font from the control while painting, so for them the invalidation below is what makes
        // the change visible.
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(control_.EffectiveFont())), TRUE);
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    // No colour is stored in the window. The repaint brings WM_PAINT, WM_DRAWITEM or WM_CTLCOLOR*,
    // and their handlers ask the control for its present colours.
    void ColorChanged() override { InvalidateRect(hwnd_, nullptr, TRUE); }
    void VisibleChanged() override {
        // Child windows follow the property both ways, and SW_SHOWNA shows them without activating
        // anything. A form is only ever hidden here: turning Visible on does not show its window.
        if (kind_ != Kind::Form)
            ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
        else if (!control_.Visible())
            ShowWindow(hwnd_, SW_HIDE);
    }
    void EnabledChanged() override { EnableWindow(hwnd_, control_.Enabled() ? TRUE : FALSE); }
    bool Focused() const override { return GetFocus() == hwnd_; }
    void SetFocus() override { ::SetFocus(hwnd_); }
    std::string Text() const override {
        // Reads the window itself, which holds what the user typed. The buffer has one extra place
        // for the terminator, and the string is then cut to the count really copied, since the
        // announced length may be larger than the text. For "12,5": n = 4, a buffer of 5, then 4
        // characters kept.
        const int n = GetWindowTextLengthW(hwnd_);
        std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
        const int got = GetWindowTextW(hwnd_, text.data(), n + 1);
        text.resize(static_cast<std::size_t>(std::max(got, 0)));
        return Utf8(text);
    }
    void* Handle() const override { return hwnd_; }

    // The text the window shows, from its control.
    std::string CurrentText() const {
        // The casts are unchecked and rely on kind_, which CreatePeer chose by testing the
        // control's real type. A new kind needs its case here, or its window is created with an
        // empty text.
        switch (kind_) {
        case Kind::Form: return static_cast<TForm&>(control_).Caption();
        case Kind::Panel: return static_cast<TPanel&>(control_).Caption();
        case Kind::Label: return static_cast<TLabel&>(control_).Caption();
        case Kind::Button: return static_cast<TBitBtn&>(control_).Caption();
        case Kind::Edit: return static_cast<TEdit&>(control_).AssignedText();
        }
        return {};
    }

    // A window that grew past the edge of its monitor's work area moves
    // back inside, so that every digit of a wide result is on screen.
    void KeepOnScreen() {
        RECT w;
        // A maximised or minimised window has a rectangle that is not its normal placement, so it
        // is not moved.
        if (IsZoomed(hwnd_) || IsIconic(hwnd_) || !GetWindowRect(hwnd_, &w))
            return;
        const TRect now{w.left, w.top, w.right, w.bottom};
        const TRect placed = KeepInWorkArea(now, Backend().WorkAreaOf(control_));
        if (!(placed == now))
            SetWindowPos(hwnd_, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Create and BoundsChanged both compute the frame from these styles, so a change here keeps
    // the two in step. WS_CLIPCHILDREN keeps the form's background painting off the bands, and
    // WS_EX_CONTROLPARENT lets the dialog manager look inside the form.
    static DWORD FormStyle() { return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN; }
    static DWORD FormExStyle() { return WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT; }

private:
    void Create() {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        // A parent control must already have its window: without a parent handle, a WS_CHILD
        // window cannot be created and the exception below is thrown. For a form, which is a
        // popup, this argument names the owner instead.
        const HWND parent = control_.Parent() != nullptr ? HandleOf(control_.Parent()) : OwnerWindow();
        // Starting at 100 keeps the identifiers away from IDOK (1) and IDCANCEL (2), which the
        // dialog manager sends for Enter and Escape.
        const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + control_.CreationIndex()));
        const std::wstring text = Wide(CurrentText());
        const int x = control_.Left(), y = control_.Top(), w = control_.Width(), h = control_.Height();
        switch (kind_) {
        case Kind::Form: {
            RECT r{0, 0, w, h};
            AdjustWindowRectEx(&r, FormStyle(), FALSE, FormExStyle());
            hwnd_ = CreateWindowExW(FormExStyle(), kFormClass, text.c_str(), FormStyle(), x, y, r.right - r.left,
                                    r.bottom - r.top, parent, nullptr, instance, nullptr);
            // The system menu keeps moving and closing only.
            if (HMENU menu = GetSystemMenu(hwnd_, FALSE)) {
                for (const UINT command : {UINT{SC_SIZE}, UINT{SC_MINIMIZE}, UINT{SC_MAXIMIZE}, UINT{SC_RESTORE}})
                    DeleteMenu(menu, command, MF_BYCOMMAND);
            }
            break;
        }
        case Kind::Panel:
            // WS_CLIPSIBLINGS matters because bands may overlap: without it one could paint over
            // another. WS_CLIPCHILDREN keeps the fill in PaintPanel off the controls inside. The
            // text is given to the window too, although PaintPanel draws it from the control.
            hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, text.c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, w, h, parent,
                                    id, instance, nullptr);
            break;
        case Kind::Label:
            // Without SS_NOTIFY a STATIC lets the mouse through to its parent, and neither its
            // hint nor its own copy menu would find it. SS_NOPREFIX shows an "&" as it is.
            hwnd_ = CreateWindowExW(0, L"STATIC", text.c_str(),
                                    WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY, x, y, w,
                                    h, parent, id, instance, nullptr);
            break;
        case Kind::Edit: {
            auto& edit = static_cast<TEdit&>(control_);
            const bool rtl = edit.UseRightToLeftReading();
            DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
            // Right-to-left reading alone changes the reading order; the text is set to the right
            // only when the mode is bdRightToLeft as well.
            if (rtl && edit.BiDiMode() == bdRightToLeft)
                style |= ES_RIGHT;
            if (edit.ReadOnly())
                style |= ES_READONLY;
            hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE | (rtl ? WS_EX_RTLREADING : 0), L"EDIT", text.c_str(), style,
                                    x, y, w, h, parent, id, instance, nullptr);
            // This limit holds for what the user enters, not for text set by the program. Typing
            // past it brings EN_MAXTEXT to the band; a paste is measured earlier, in SubclassProc.
            SendMessageW(hwnd_, EM_SETLIMITTEXT, static_cast<WPARAM>(edit.EffectiveLimit()), 0);
            break;
        }
        case Kind::Button:
            hwnd_ = CreateWindowExW(0, L"BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                                    x, y, w, h, parent, id, instance, nullptr);
            break;
        }
        if (hwnd_ == nullptr)
            throw rtl::Exception("Impossible de créer la fenêtre de " + control_.Name());
        // Messages sent while CreateWindowExW ran found no peer and took the default path. The
        // window must be registered before it is subclassed, because SubclassProc sends a window
        // it does not know to DefWindowProcW instead of its class's own procedure.
        Peers()[hwnd_] = this;
        if (kind_ == Kind::Label || kind_ == Kind::Edit || kind_ == Kind::Button)
            original_ = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
        if (kind_ != Kind::Form && kind_ != Kind::Panel)
            SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(control_.EffectiveFont())), FALSE);
        // The first form created becomes the main form, the one PreTranslate, Idle and the
        // first-paint log look at; later forms leave it unchanged.
        if (kind_ == Kind::Form)
            g_mainForm = g_mainForm != nullptr ? g_mainForm : hwnd_;
        // Child windows are created with WS_VISIBLE and so may need hiding. The form's style lacks
        // it, so its window starts hidden anyway.
        if (!control_.Visible() && kind_ != Kind::Form)
            ShowWindow(hwnd_, SW_HIDE);
        if (!control_.Enabled())
            EnableWindow(hwnd_, FALSE);
    }

    // Held by reference: the control must outlive its peer.
    TControl& control_;
    Kind kind_;
    HWND hwnd_ = nullptr;
    // The class's own procedure, set for the three subclassed kinds only. It stays null for forms
    // and panels, whose procedures are ours from the start.
    WNDPROC original_ = nullptr;
};

TWinPeer* PeerOf(HWND hwnd) {
    const auto it = Peers().find(hwnd);
    return it == Peers().end() ? nullptr : it->second;
}

template <class T>
T* As(TWinPeer* peer) {
    // A null peer and a control of another type both give null, so callers can chain this with
    // PeerOf and test once.
    return peer != nullptr ? dynamic_cast<T*>(&peer->Control()) : nullptr;
}

// Focus moved by the keyboard (Tab, arrows, first activation): a field
// arriving this way has its whole text selected, so that typing replaces it.
void FocusByKeyboard(TControl* control) {
    if (control == nullptr || !control->HandleAllocated())
        return;
    const HWND hwnd = HandleOf(control);
    ::SetFocus(hwnd);
    if (auto* edit = dynamic_cast<TEdit*>(control); edit != nullptr && edit->AutoSelect())
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
}

// ---- drawing -----------------------------------------------------------------------

void Frame3D(HDC dc, RECT& r, COLORREF topLeft, COLORREF bottomRight, int width) {
    // Each pass draws a ring one pixel wide and shrinks `r`, so the caller is left with the inside
    // still to be painted: 0,0,100,40 with a width of 2 becomes 2,2,98,38. The loop stops early
    // when nothing is left inside.
    for (int i = 0; i < width && r.right > r.left && r.bottom > r.top; ++i) {
        HBRUSH tl = CreateSolidBrush(topLeft), br = CreateSolidBrush(bottomRight);
        RECT e{r.left, r.top, r.left + 1, r.bottom};
        FillRect(dc, &e, tl);
        e = {r.left, r.top, r.right - 1, r.top + 1};
        FillRect(dc, &e, tl);
        // The bottom-right colour comes last and takes both shared corners: the top edge stops one
        // pixel short of the right side, and the bottom edge covers the left edge's last pixel.
        e = {r.right - 1, r.top, r.right, r.bottom};
        FillRect(dc, &e, br);
        e = {r.left, r.bottom - 1, r.right, r.bottom};
        FillRect(dc, &e, br);
        DeleteObject(tl);
        DeleteObject(br);
        InflateRect(&r, -1, -1);
    }
}

void PaintPanel(HWND hwnd, TPanel& panel) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    const COLORREF light = ColorRef(clBtnHighlight), shadow = ColorRef(clBtnShadow);
    const COLORREF face = ColorRef(panel.PaintedBrushColor());
    // Each ring shrinks `r` for the next one, so the calls must run from the outside in. With both
    // bevels drawn, a BevelWidth of 1 and a BorderWidth of 2, each side loses 1 + 2 + 1 = 4
    // pixels, and a 200 by 40 panel keeps 192 by 32 for its caption. Any other cut draws nothing
    // and takes no room.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvLowered)
            Frame3D(dc, r, shadow, light, panel.BevelWidth());
        else if (cut == bvRaised)
            Frame3D(dc, r, light, shadow, panel.BevelWidth());
        else if (cut == bvSpace)
            Frame3D(dc, r, face, face, panel.BevelWidth());
    };
    bevel(panel.BevelOuter());
    Frame3D(dc, r, face, face, panel.BorderWidth());
    bevel(panel.BevelInner());
    // PanelProc answers WM_ERASEBKGND without erasing, so the rings and this fill together must
    // cover the whole client area, or old pixels would remain.
    FillRect(dc, &r, Brush(panel.PaintedBrushColor()));
    if (!panel.Caption().empty()) {
        const std::wstring caption = Wide(panel.Caption());
        HGDIOBJ old = SelectObject(dc, FontHandle(panel.EffectiveFont()));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorRef(panel.PaintedTextColor()));
        UINT flags = DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX;
        flags |= panel.Alignment() == taCenter ? UINT{DT_CENTER} : panel.Alignment() == taRightJustify ? UINT{DT_RIGHT} : UINT{DT_LEFT};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r, flags);
        // The font belongs to the shared cache and must not stay selected in a device context that
        // is being given back.
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

void DrawButton(const DRAWITEMSTRUCT& dis, TBitBtn& button) {
    HDC dc = dis.hDC;
    RECT r = dis.rcItem;
    const bool focused = (dis.itemState & ODS_FOCUS) != 0;
    const bool down = (dis.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &r, Brush(button.PaintedBrushColor()));
    // The focus frame takes the outermost pixel and shrinks `r`, so the edge drawn next lies
    // inside it rather than over it.
    if (focused) {
        HBRUSH frame = CreateSolidBrush(ColorRef(clWindowFrame));
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
        InflateRect(&r, -1, -1);
    }
    if (down) {
        HBRUSH frame = CreateSolidBrush(ColorRef(clBtnShadow));
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
    } else {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    }
    RECT text = dis.rcItem;
    // A pressed button's caption moves one pixel right and down, and the focus rectangle below
    // moves with it.
    if (down)
        OffsetRect(&text, 1, 1);
    const std::wstring caption = Wide(button.Caption());
    HGDIOBJ old = SelectObject(dc, FontHandle(button.EffectiveFont()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorRef(button.PaintedTextColor()));
    // DT_NOPREFIX is left out on purpose of the "&": here it underlines the letter that follows,
    // the one PreTranslate looks up as the button's accelerator.
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    if (focused) {
        RECT f = dis.rcItem;
        InflateRect(&f, -4, -4);
        if (down)
            OffsetRect(&f, 1, 1);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, ColorRef(button.PaintedBrushColor()));
        // DrawFocusRect inverts pixels, so a second call on the same place would erase it. It is
        // correct here because the face was filled anew above. On a 75 by 25 button it runs from
        // 4,4 to 71,21, or from 5,5 to 72,22 when pressed.
        DrawFocusRect(dc, &f);
    }
}

// ---- copying a label ---------------------------------------------------------------------

// The copy menu's entry, with its key as Windows writes it in French.
const std::wstring& CopyMenuText() {
    // The tab makes the menu set the key apart in its own column. It is only text: the key itself
    // is handled in PreTranslate.
    static const std::wstring text = Wide(std::string(kCopyCaption) + "\tCtrl+Maj+C");
    return text;
}

// The menu of a copyable label with a text, at the screen point `lp` of
// WM_CONTEXTMENU; false when `hwnd` is no such label or the menu came from
// the keyboard (a label never has the focus).
bool CopyMenu(HWND hwnd, LPARAM lp) {
    auto* label = As<TLabel>(PeerOf(hwnd));
    if (label == nullptr || !label->Copyable() || label->Caption().empty() || lp == -1)
        return false;
    const HMENU menu = CreatePopupMenu();
    // The request still counts as handled, so the callers do not go on looking for another label.
    if (menu == nullptr)
        return true;
    constexpr UINT kCopy = 1;
    AppendMenuW(menu, MF_STRING, kCopy, CopyMenuText().c_str());
    // With TPM_RETURNCMD the choice comes back as the return value and no WM_COMMAND is sent. A
    // dismissed menu gives 0, which is why kCopy must not be 0.
    UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY;
    if (label->UseRightToLeftReading())
        flags |= TPM_RIGHTALIGN | TPM_LAYOUTRTL;
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, flags, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), 0, GetAncestor(hwnd, GA_ROOT), nullptr));
    DestroyMenu(menu);
    // The label may have gone with its form while the menu was up.
    if (chosen == kCopy && PeerOf(hwnd) != nullptr)
        label->CopyToClipboard();
    return true;
}

// A right click that reached a band: its copyable label under the point.
bool BandCopyMenu(HWND band, WPARAM wp, LPARAM lp) {
    // `wp` names the window that was clicked. When it is the band itself, the point is used to
    // look for a label that did not get the click.
    if (CopyMenu(reinterpret_cast<HWND>(wp), lp))
        return true;
    POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ScreenToClient(band, &at);
    // Only invisible children are skipped, so a disabled label is found as well. Where there is no
    // child, the call returns the band itself, hence the test below.
    const HWND child = ChildWindowFromPointEx(band, at, CWP_SKIPINVISIBLE);
    return child != nullptr && child != band && CopyMenu(child, lp);
}

// What a band or a form does for the controls inside it.
bool ChildNotification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    // Returns true when the message has been dealt with and `result` is its answer. False leaves
    // it to the window procedure that called, as for a command that comes from none of our
    // controls.
    switch (msg) {
    case WM_COMMAND: {
        TWinPeer* peer = PeerOf(reinterpret_cast<HWND>(lp));
        if (peer == nullptr)
            return false;
        // The kind has to be tested along with the code: a label with SS_NOTIFY sends STN_CLICKED,
        // which is 0 just like BN_CLICKED.
        if (HIWORD(wp) == BN_CLICKED && peer->GetKind() == Kind::Button) {
            peer->Control().Click();
        } else if (HIWORD(wp) == EN_MAXTEXT && peer->GetKind() == Kind::Edit) {
            auto& edit = static_cast<TEdit&>(peer->Control());
            // Only a field without a MaxLength of its own reports the overrun; one that has it
            // just stops taking characters. The paste check in SubclassProc follows the same rule.
            if (edit.MaxLength() == 0)
                edit.ReportTooLong();
        }
        result = 0;
        return true;
    }
    case WM_DRAWITEM: {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (auto* button = As<TBitBtn>(PeerOf(dis->hwndItem))) {
            DrawButton(*dis, *button);
            result = TRUE;
            return true;
        }
        return false;
    }
    // A read-only or disabled EDIT asks with WM_CTLCOLORSTATIC, so both messages need the same
    // answer.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
        TWinPeer* peer = PeerOf(reinterpret_cast<HWND>(lp));
        if (peer == nullptr)
            return false;
        TControl& c = peer->Control();
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, ColorRef(c.PaintedTextColor()));
        SetBkColor(dc, ColorRef(c.PaintedBrushColor()));
        // Windows uses the brush after this returns and does not delete it, which suits a handle
        // from the cache.
        result = reinterpret_cast<LRESULT>(Brush(c.PaintedBrushColor()));
        return true;
    }
    default:
        return false;
    }
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return Guarded([&]() -> LRESULT {
        LRESULT result = 0;
        if (ChildNotification(msg, wp, lp, result))
            return result;
        if (msg == WM_PAINT)
            if (auto* panel = As<TPanel>(PeerOf(hwnd))) {
                PaintPanel(hwnd, *panel);
                return 0;
            }
        // Claims the background is erased, which avoids a flash before WM_PAINT covers everything.
        if (msg == WM_ERASEBKGND)
            return 1;
        if (msg == WM_CONTEXTMENU && BandCopyMenu(hwnd, wp, lp))
            return 0;
        return DefWindowProcW(hwnd, msg, wp, lp);
    });
}

// The form: its close request, its activation and focus, its background.
struct TFormState {
    bool activatedOnce = false;
    // The control to return to when the form is activated again. It may have been destroyed
    // meanwhile, so it is tested with IsWindow before use.
    HWND lastFocus = nullptr;
};
std::unordered_map<HWND, TFormState>& FormStates() {
    static std::unordered_map<HWND, TFormState> states;
    return states;
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return Guarded([&]() -> LRESULT {
        LRESULT result = 0;
        if (ChildNotification(msg, wp, lp, result))
            return result;
        auto* form = As<TForm>(PeerOf(hwnd));
        switch (msg) {
        case WM_CLOSE:
            // The title bar's close button, Alt+F4, the window menu's Close.
            if (form != nullptr)
                form->RequestClose();
            // DefWindowProcW must not see this message: it would destroy the window whatever the
            // form decided.
            return 0;
        case WM_COMMAND:
            return 0; // IDOK, IDCANCEL of the dialog keys: nothing
        case WM_ACTIVATE: {
            TFormState& state = FormStates()[hwnd];
            if (LOWORD(wp) == WA_INACTIVE) {
                // The focus is noted while it is still inside the form; IsChild refuses a window
                // that is not one of its descendants.
                if (HWND focus = GetFocus(); focus != nullptr && IsChild(hwnd, focus))
                    state.lastFocus = focus;
                CancelHint();
                return 0;
            }
            if (!state.activatedOnce && form != nullptr) {
                // The first activation: the first control of the tab cycle,
                // a field with its whole text selected.
                state.activatedOnce = true;
                const auto cycle = form->TabCycle();
                if (!cycle.empty())
                    FocusByKeyboard(cycle.front());
            } else if (state.lastFocus != nullptr && IsWindow(state.lastFocus)) {
                ::SetFocus(state.lastFocus);
            }
            // DefWindowProcW is skipped here because it would give the focus to the form's own
            // window and undo the choice just made.
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (form != nullptr)
                FillRect(dc, &ps.rcPaint, Brush(form->PaintedBrushColor()));
            EndPaint(hwnd, &ps);
            if (hwnd == g_mainForm)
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
            SystemColoursChanged(hwnd);
            break;
        default:
            break;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    });
}

// Labels, the field and the buttons: Windows' own controls, subclassed.
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    TWinPeer* peer = PeerOf(hwnd);
    if (peer == nullptr)
        return DefWindowProcW(hwnd, msg, wp, lp);
    const WNDPROC original = peer->OriginalProc();
    return Guarded([&]() -> LRESULT {
        if (peer->GetKind() == Kind::Button) {
            if (msg == BM_CLICK) {
                // A click by its letter or from outside: the command runs at
                // once and the focus stays where it is.
                peer->Control().Click();
                return 0;
            }
            if (msg == WM_GETDLGCODE)
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        }
        // When no menu applies, the message goes on to the STATIC, whose default handling passes
        // it up to the band and so to BandCopyMenu.
        if (peer->GetKind() == Kind::Label && msg == WM_CONTEXTMENU && CopyMenu(hwnd, lp))
            return 0;
        if (peer->GetKind() == Kind::Edit) {
            auto& edit = static_cast<TEdit&>(peer->Control());
            if (msg == WM_PASTE) {
                // A paste that would pass the limit is refused whole.
                std::size_t pasted = 0;
                if (OpenClipboard(hwnd)) {
                    if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
                        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                            pasted = wcslen(text);
                            GlobalUnlock(data);
                        }
                    // The clipboard has to be closed again before the message goes on, since the
                    // EDIT's own paste opens it for itself.
                    CloseClipboard();
                }
                DWORD start = 0, end = 0;
                SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                const std::size_t length = static_cast<std::size_t>(GetWindowTextLengthW(hwnd));
                // The selected text is replaced by the paste, so it is taken off first. With a
                // limit of 20, a length of 18 and 5 selected, 7 pasted characters make exactly 20
                // and pass, while 8 make 21 and are refused. A clipboard without text counts 0 and
                // goes through.
                if (length - (end - start) + pasted > static_cast<std::size_t>(edit.EffectiveLimit())) {
                    if (edit.MaxLength() == 0)
                        edit.ReportTooLong();
                    return 0;
                }
            }
            if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN)) {
                // A one-line field has no lines: Up moves as Left, Down as Right.
                return CallWindowProcW(original, hwnd, msg, wp == VK_UP ? VK_LEFT : VK_RIGHT, lp);
            }
        }
        return CallWindowProcW(original, hwnd, msg, wp, lp);
    });
}

// ---- hints ---------------------------------------------------------------------------

// Its timing and place: kHintPause, kHintHidePause, kCursorHeight (vcl/core).
constexpr UINT_PTR kShowTimer = 1, kHideTimer = 2;

struct THints {
    bool enabled = false;
    HWND window = nullptr;
    TControl* control = nullptr; // under the pointer, with a hint
    // In screen coordinates, refreshed at every mouse move.
    POINT lastPos{};
    bool active = false; // a hint was shown and not interrupted: the next shows at once
    // Kept for HintProc, which draws later, when WM_PAINT arrives.
    std::string text;
} g_hints;

void HideHint() {
    if (g_hints.window != nullptr && IsWindowVisible(g_hints.window))
        ShowWindow(g_hints.window, SW_HIDE);
}

// Stops the timers and hides the hint but leaves g_hints.control set, so further moves over the
// same control do not bring it back. CancelHint clears the control as well, and the hint can then
// start afresh there.
void InterruptHint() {
    if (g_hints.window == nullptr)
        return;
    KillTimer(g_hints.window, kShowTimer);
    KillTimer(g_hints.window, kHideTimer);
    HideHint();
    g_hints.active = false;
}

void ShowHintNow() {
    // A Windows timer repeats until it is killed. What follows is all tested again, because the
    // control, the active window or the hint text may have changed during the pause.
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
    // Measured in a default TFont, the same that HintProc draws with; the two must stay alike or
    // the window would not fit its text.
    const TSize size = Backend().TextExtent(font, text);
    POINT at = g_hints.lastPos;
    at.y += kCursorHeight;
    // Right to left, the hint hangs to the left of the pointer: with a text 100 wide and the
    // pointer at 500, it starts at 395.
    if (control->UseRightToLeftReading())
        at.x -= size.width + 5;
    SetWindowTextW(g_hints.window, Wide(text).c_str());
    // The 8 extra pixels are the border's 1 and HintProc's inset of 3 on either side: 100 of text
    // makes a window of 108, 106 inside the border and 100 left to draw in.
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
        RegisterClasses();
        g_hints.window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kHintClass, L"",
                                         WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr,
                                         GetModuleHandleW(nullptr), nullptr);
        if (g_hints.window == nullptr)
            return;
    }
    // Noted before the early return for an unchanged control, so that the hint opens where the
    // pointer has come to rest and not where it entered.
    GetCursorPos(&g_hints.lastPos);
    TControl* control = ControlOf(hwnd);
    if (control == nullptr || FindHintText(control).empty()) {
        CancelHint();
        return;
    }
    if (control == g_hints.control)
        return;
    g_hints.control = control;
    // The former hint's hide timer must go, or it would cut the next hint short.
    KillTimer(g_hints.window, kHideTimer);
    HideHint();
    if (g_hints.active)
        ShowHintNow();
    else
        SetTimer(g_hints.window, kShowTimer, kHintPause, nullptr);
}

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
            // Lets the mouse through to our window underneath, so a hint lying under the pointer
            // does not stop the moves that control it.
            return HTTRANSPARENT;
        case WM_PAINT: {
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
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
    });
}

// ---- the backend -----------------------------------------------------------------------

class TWin32Backend final : public TBackend {
public:
    bool HighContrast() override { return win32::HighContrast(); }
    std::unique_ptr<TControlPeer> CreatePeer(TControl& control) override {
        // The kind chosen here is what the peer's unchecked casts depend on, so each test must
        // name the type that CurrentText casts to.
        Kind kind;
        if (dynamic_cast<TForm*>(&control) != nullptr)
            kind = Kind::Form;
        else if (dynamic_cast<TPanel*>(&control) != nullptr)
            kind = Kind::Panel;
        else if (dynamic_cast<TLabel*>(&control) != nullptr)
            kind = Kind::Label;
        else if (dynamic_cast<TEdit*>(&control) != nullptr)
            kind = Kind::Edit;
        else if (dynamic_cast<TBitBtn*>(&control) != nullptr)
            kind = Kind::Button;
        else
            throw rtl::Exception("Aucune fenêtre Windows pour " + control.Name());
        auto peer = std::make_unique<TWinPeer>(control, kind);
        // Siblings made later lie above: a band covers the one before where they overlap.
        SetWindowPos(peer->Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return peer;
    }

    int ScreenPixelsPerInch() override {
        HDC dc = GetDC(nullptr);
        const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        // 96, the usual screen value, stands in when the device reports nothing usable.
        return ppi > 0 ? ppi : 96;
    }

    TSize TextExtent(const TFont& font, std::string_view text) override {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, FontHandle(font));
        const std::wstring wide = Wide(text);
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT only measures, growing the empty rectangle to fit. The other flags are those
        // PaintPanel draws with, so tabs are widened and an "&" counts as a character in both.
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
                  DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return {r.right - r.left, r.bottom - r.top};
    }

    int LineHeight(const TFont& font) override {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, FontHandle(font));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        // This is ascent plus descent; the external leading a font may ask for between lines is
        // not included.
        return tm.tmHeight;
    }

    bool SysLocaleRightToLeft() override {
        static const bool rtl = GetSystemMetrics(SM_MIDEASTENABLED) != 0;
        return rtl;
    }

    bool SetClipboardText(const std::string& text) override {
        // Another program may hold the clipboard a moment: a few short tries.
        bool open = false;
        for (int attempt = 0; attempt < 5 && !open; ++attempt) {
            // A real owner is needed: after opening with a null window, EmptyClipboard leaves the
            // clipboard without an owner and SetClipboardData fails. Five failures cost about 50
            // ms before giving up.
            open = OpenClipboard(OwnerWindow()) != FALSE;
            if (!open)
                Sleep(10);
        }
        if (!open)
            return false;
        const std::wstring wide = Wide(text);
        bool done = false;
        if (EmptyClipboard()) {
            // CF_UNICODETEXT must end with a zero, so its place is counted: "12" takes 3
            // characters, 6 bytes. The block must be movable memory, and it is unlocked before it
            // is handed over.
            const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
            if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
                if (void* chars = GlobalLock(data)) {
                    std::memcpy(chars, wide.c_str(), bytes);
                    GlobalUnlock(data);
                    done = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
                }
                // The clipboard owns the memory only once it took it.
                if (!done)
                    GlobalFree(data);
            }
        }
        CloseClipboard();
        return done;
    }

    TRect WorkAreaOf(const TControl& form) override {
        const HWND hwnd = HandleOf(&form);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        // Without a window or monitor data the result is an empty rectangle. Otherwise it is the
        // work area, without the taskbar, of the monitor the window is on or nearest to.
        if (hwnd == nullptr || !GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info))
            return {};
        return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    }
};

void RegisterClasses() {
    static bool done = false;
    // Reached both from RegisterWindowClasses and from the first hint; registering a class name a
    // second time would fail, so later calls do nothing.
    if (done)
        return;
    done = true;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    HICON icon = LoadIconW(instance, L"MAINICON");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = icon;
    wc.lpfnWndProc = &FormProc;
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
    // One structure serves all three classes in turn, so what is set stays set for the next: the
    // icon is cleared after the form, and CS_SAVEBITS is added last so that only the hint window
    // has it. No background brush is given, as each procedure paints its own.
    wc.hIcon = nullptr;
    wc.lpfnWndProc = &PanelProc;
    wc.lpszClassName = kPanelClass;
    RegisterClassExW(&wc);
    wc.lpfnWndProc = &HintProc;
    wc.lpszClassName = kHintClass;
    wc.style = CS_SAVEBITS;
    RegisterClassExW(&wc);
}

} // namespace

// Climbs from the window to the nearest one that has a peer, starting with the window itself, so
// an inner window of a control still leads to that control.
core::TControl* ControlOf(HWND hwnd) {
    for (; hwnd != nullptr; hwnd = GetParent(hwnd)) {
        if (TWinPeer* peer = PeerOf(hwnd))
            return &peer->Control();
        // GetParent of a popup returns its owner, so the climb must end at the first window that
        // is not a child, or it would pass from one form into another window.
        if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return nullptr;
}

HWND HandleOf(const core::TControl* control) {
    return control != nullptr && control->Peer() != nullptr ? static_cast<HWND>(control->Peer()->Handle())
                                                           : nullptr;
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

// True means the message is used up and must be neither translated nor dispatched. The hint
// bookkeeping comes before the test for the main form, so it sees messages for other windows too.
bool PreTranslate(MSG& msg) {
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
    if (g_mainForm == nullptr || (msg.hwnd != g_mainForm && !IsChild(g_mainForm, msg.hwnd)))
        return false;
    auto* form = dynamic_cast<TForm*>(ControlOf(g_mainForm));
    if (form == nullptr)
        return false;
    TControl* focused = ControlOf(GetFocus());
    // GetKeyState gives the keys as they were when this message was queued, not as they are now;
    // the high bit, which makes the value negative, means down.
    const bool alt = GetKeyState(VK_MENU) < 0, ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    const bool onButton = dynamic_cast<TBitBtn*>(focused) != nullptr;
    if (msg.message == WM_KEYDOWN) {
        switch (msg.wParam) {
        case VK_TAB:
            // The tab cycle of the form: the bands in TabOrder, then the
            // controls of each (the window stacking, which the dialog manager
            // would follow, puts later bands above earlier ones).
            if (!alt && !ctrl) {
                FocusByKeyboard(form->NextInCycle(focused, !shift));
                return true;
            }
            break;
        case VK_RETURN:
            if (onButton && !alt && !ctrl && !shift) {
                focused->Click();
                return true;
            }
            // Stopped here whenever one of our controls has the focus, since the dialog manager
            // would turn Enter into an IDOK command.
            return focused != nullptr; // nothing in the field
        case VK_ESCAPE:
            return true; // nothing anywhere
        case 'C':
            // The form's copy of its copyable label, wherever the focus is.
            // Taken before TranslateMessage: the field never sees its Ctrl+C
            // character, so its selection stays off the clipboard.
            if (ctrl && shift && !alt) {
                if (const TLabel* label = form->CopyableLabel())
                    label->CopyToClipboard();
                // The key is used up even when the form has no copyable label, so it never reaches
                // the field.
                return true;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (onButton && !alt) {
                // Right and Down go forward, Left and Up back, among the controls of the same
                // parent. The key is used up even when there is no next one.
                if (TControl* next = form->NextInParent(focused, msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN))
                    FocusByKeyboard(next);
                return true;
            }
            break;
        default:
            break;
        }
    }
    // A button's "&" letter, with Alt from anywhere, or alone on a button.
    if ((msg.message == WM_SYSCHAR && !ctrl) || (msg.message == WM_CHAR && onButton)) {
        const auto ch = static_cast<char32_t>(msg.wParam);
        // Codes below 0x20 are control characters, such as 9 for Tab, and cannot be a caption's
        // letter; they go on to the dialog manager.
        if (ch >= 0x20) {
            if (TControl* target = form->FindAccelerator(ch)) {
                target->Click();
                return true;
            }
            // The space bar still works: its character stops here, but a BUTTON is pressed by the
            // key messages, which pass through.
            if (msg.message == WM_CHAR)
                return true; // any other character does nothing on a button
        }
    }
    // Everything else: the dialog manager's keys and mnemonics, then the control.
    return IsDialogMessageW(g_mainForm, &msg) != FALSE;
}

// A pointer that leaves for another program's window sends us no further mouse move, so its place
// has to be asked for. Nothing is asked while no control is being followed.
void Idle() {
    // The pointer has left the window: the hint goes.
    if (g_hints.control == nullptr)
        return;
    POINT p;
    GetCursorPos(&p);
    const HWND under = WindowFromPoint(p);
    if (under == nullptr || (under != g_mainForm && !IsChild(g_mainForm, under)))
        CancelHint();
}

void LogFirstPaint() {
    if (g_firstPaintLogged)
        return;
    // Set before the writing, so that an error in it is not repeated at every later paint.
    g_firstPaintLogged = true;
    WritePaintLog();
}

void RegisterWindowClasses() { RegisterClasses(); }

} // namespace vcl::win32

namespace vcl::core {

// Made at the first call and shared from then on. It has no fields: all state lies in the
// controls, the peers and this namespace's caches.
TBackend& Backend() {
    static win32::TWin32Backend backend;
    return backend;
}

std::string FindFormResource(std::string_view className) {
    std::wstring name = win32::Wide(className);
    // Resource compilers store names in capitals, so the class name is raised to match:
    // "TMainForm" is looked up as "TMAINFORM". Only the letters a to z are changed.
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    const HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    // Each step above passes a null on, so this one test covers a resource not found, not loaded
    // or not locked.
    if (data == nullptr)
        throw rtl::EResNotFound("Ressource " + std::string(className) + " non trouvée");
    // The size is given explicitly because form data is binary and may contain zero bytes. The
    // string is a copy; the resource memory belongs to the module and needs no release.
    return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

} // namespace vcl::core
