// The peers' common part, and the backend (TBackend on the Windows API):
// peers made of Windows' own controls (the form and its bands are windows
// of ours; labels are STATIC controls, the field an EDIT, the buttons
// BUTTON controls), so that screen readers and automation read them as they
// read any program.
#include "vcl/win32/Controls.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "rtl/Exception.h"
#include "vcl/core/Application.h"
#include "vcl/core/Forms.h"
#include "vcl/core/StdCtrls.h"
#include "vcl/win32/Buttons.h"
#include "vcl/win32/ExtCtrls.h"
#include "vcl/win32/Forms.h"
#include "vcl/win32/StdCtrls.h"

namespace vcl::win32 {

using namespace vcl::core;

const wchar_t* const kFormClass = L"TForm";
const wchar_t* const kPanelClass = L"TPanel";
const wchar_t* const kHintClass = L"THintWindow";
const wchar_t* const kNameProperty = L"irg2008.Name";

namespace {

// Maps each attached window to its peer without owning it: Attach adds the entry and the
// destructor removes it. Being a local static, the map is built at its first use.
std::unordered_map<HWND, TWinControl*>& Peers() {
    static std::unordered_map<HWND, TWinControl*> peers;
    return peers;
}

} // namespace

// Hands the error to the application and gives the caller `failed` to return as its result. It is
// noexcept, so an exception leaving HandleException would end the program.
LRESULT HandleGuardedError(LRESULT failed) noexcept {
    if (Application != nullptr)
        Application->HandleException(nullptr);
    return failed;
}

TWinControl::~TWinControl() {
    // Still null when Attach threw: the derived constructor failed, but this base was complete and
    // is destroyed all the same.
    if (hwnd_ != nullptr) {
        // Forgotten before the window is destroyed: messages sent by DestroyWindow then find no
        // peer in WindowProc, instead of reaching a virtual WndProc on a half-destroyed object.
        // The IsWindow tests cover a child window that already went with its parent's.
        Peers().erase(hwnd_);
        if (IsWindow(hwnd_))
            RemovePropW(hwnd_, kNameProperty);
        // Windows' own control takes its own end (an EDIT frees its text).
        if (original_ != nullptr && IsWindow(hwnd_))
            SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
        if (IsWindow(hwnd_))
            DestroyWindow(hwnd_);
    }
    // Global atoms outlive the process: each name is given back.
    if (nameAtom_ != 0)
        GlobalDeleteAtom(nameAtom_);
}

TWinControl* TWinControl::Of(HWND hwnd) {
    const auto it = Peers().find(hwnd);
    return it == Peers().end() ? nullptr : it->second;
}

// The parent's window must exist first, because a WS_CHILD window cannot be created without one
// and Attach would throw. CurrentText is virtual, so this is called from the derived constructor's
// body, once its own reference to the control is set.
void TWinControl::CreateChild(DWORD exStyle, const wchar_t* className, DWORD style, bool subclass) {
    const HWND parent = HandleOf(control_.Parent());
    // For a child window the menu argument carries its id: creation index 3 gives 103.
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + control_.CreationIndex()));
    const HWND hwnd = CreateWindowExW(exStyle, className, Wide(CurrentText()).c_str(), style, control_.Left(),
                                      control_.Top(), control_.Width(), control_.Height(), parent, id,
                                      GetModuleHandleW(nullptr), nullptr);
    Attach(hwnd, subclass);
    // Only Windows' own controls keep a font sent this way; DefWindowProcW does nothing with
    // WM_SETFONT. No redraw is asked for at this stage.
    if (subclass)
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(control_.EffectiveFont())), FALSE);
    if (!control_.Visible())
        ShowWindow(hwnd_, SW_HIDE);
    if (!control_.Enabled())
        EnableWindow(hwnd_, FALSE);
}

// Throws before anything is recorded when creation failed. The handle and the map entry are set
// before the subclassing, since from then on WindowProc looks the peer up and Default needs hwnd_.
void TWinControl::Attach(HWND hwnd, bool subclass) {
    if (hwnd == nullptr)
        throw rtl::Exception("Impossible de créer la fenêtre de " + control_.Name());
    hwnd_ = hwnd;
    Peers()[hwnd_] = this;
    // Zero means no atom was made; the control then works without its name property, and the
    // destructor has nothing to give back.
    nameAtom_ = GlobalAddAtomW(Wide(control_.Name()).c_str());
    if (nameAtom_ != 0)
        SetPropW(hwnd_, kNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(nameAtom_)));
    if (subclass)
        original_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::WindowProc)));
}

LRESULT TWinControl::Default(UINT msg, WPARAM wp, LPARAM lp) {
    // A subclassed control goes on to the procedure it had before Attach, which does its real
    // work; a window of our own classes has none and gets the system's default.
    return original_ != nullptr ? CallWindowProcW(original_, hwnd_, msg, wp, lp) : DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK TWinControl::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // No peer is known while CreateWindowExW is still running, so WM_NCCREATE and WM_CREATE of our
    // own classes take the default path, as do the last messages after the destructor's erase.
    TWinControl* peer = Of(hwnd);
    if (peer == nullptr)
        return DefWindowProcW(hwnd, msg, wp, lp);
    // A C++ exception must not unwind through the Windows code that called this procedure, so the
    // peer's handler runs inside Guarded.
    return Guarded([&]() -> LRESULT { return peer->WndProc(msg, wp, lp); });
}

void TWinControl::BoundsChanged() {
    // The control's bounds are passed as they stand, relative to the parent's client area for a
    // child window. Stacking order and activation are left alone.
    SetWindowPos(hwnd_, nullptr, control_.Left(), control_.Top(), control_.Width(), control_.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::TextChanged() {
    SetWindowTextW(hwnd_, Wide(CurrentText()).c_str());
    // Screen readers read the new text on this event; Windows raises it
    // itself for a window's text, Wine does not.
    if (!SystemRaisesNameChange())
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd_, OBJID_WINDOW, CHILDID_SELF);
}

void TWinControl::FontChanged() {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(control_.EffectiveFont())), TRUE);
    // Repaints the windows that take no notice of WM_SETFONT as well.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// SW_SHOWNA shows the window without activating it, so the focus stays where the user has it.
void TWinControl::VisibleChanged() { ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE); }

// Reads the window's present text, not the control's. The reported length may exceed the real one,
// so the string is cut to what was copied: for "abc", 4 characters are reserved for the
// terminator's sake and 3 kept.
std::string TWinControl::Text() const {
    const int n = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(hwnd_, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return Utf8(text);
}

// The DC's colours apply to the text the control draws, the returned brush to its background.
// Windows does not delete that brush, so it stays the property of whoever supplied it.
HBRUSH TWinControl::CtlColor(HDC dc) {
    SetTextColor(dc, ColorRef(control_.PaintedTextColor()));
    SetBkColor(dc, ColorRef(control_.PaintedBrushColor()));
    return Brush(control_.PaintedBrushColor());
}

// A false return leaves `result` untouched, and the caller must then treat the message as its own.
bool TWinControl::ChildNotification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND: {
        // Menu and accelerator commands come with a null lp. Attach never records a null handle,
        // so they find no peer and are left to the caller.
        TWinControl* child = Of(reinterpret_cast<HWND>(lp));
        if (child == nullptr)
            return false;
        child->Command(HIWORD(wp));
        result = 0;
        return true;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        TWinControl* child = Of(item->hwndItem);
        // A peer that does not draw itself returns false from the base DrawItem, and the message
        // counts as unhandled.
        if (child == nullptr || !child->DrawItem(*item))
            return false;
        result = TRUE;
        return true;
    }
    // An EDIT that is disabled or read-only asks with WM_CTLCOLORSTATIC, so both messages lead to
    // the same answer.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
        TWinControl* child = Of(reinterpret_cast<HWND>(lp));
        if (child == nullptr)
            return false;
        result = reinterpret_cast<LRESULT>(child->CtlColor(reinterpret_cast<HDC>(wp)));
        return true;
    }
    default:
        return false;
    }
}

// Climbs from the given window to the nearest one with a peer, so a window nested inside a
// control, unknown to the map, still leads to that control.
core::TControl* ControlOf(HWND hwnd) {
    for (; hwnd != nullptr; hwnd = GetParent(hwnd)) {
        if (TWinControl* peer = TWinControl::Of(hwnd))
            return &peer->Control();
        // For a top-level window GetParent can return its owner; stopping here keeps the search
        // from crossing into another window's controls.
        if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return nullptr;
}

// Null for no control and for one without a peer yet, so callers can pass a missing parent or main
// form directly.
HWND HandleOf(const core::TControl* control) {
    return control != nullptr && control->Peer() != nullptr ? static_cast<HWND>(control->Peer()->Handle())
                                                           : nullptr;
}

// LR_SHARED leaves the icon in the system's hands: it must not be passed to DestroyIcon.
HICON SmallMainIcon() {
    // The size Windows would make of the class icon itself, loaded once for
    // both classes that show it rather than copied for each.
    static const HICON icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    return icon;
}

// One structure serves the three registrations, so a field set for one class carries over to the
// next unless it is changed. Later calls return at once.
void RegisterWindowClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // The zeroed background brush stays null for all three classes: DefWindowProcW erases nothing,
    // and the window's own painting must cover it.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(instance, L"MAINICON");
    wc.hIconSm = SmallMainIcon();
    wc.lpfnWndProc = &TWinControl::WindowProc;
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
    wc.hIcon = nullptr;
    wc.hIconSm = nullptr;
    wc.lpszClassName = kPanelClass;
    // A band that grows or shrinks is drawn again whole: its bevels and its
    // centred caption move with its edges.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    RegisterClassExW(&wc);
    wc.lpfnWndProc = &HintProc;
    wc.lpszClassName = kHintClass;
    // Replaces the redraw flags of the panel class. CS_SAVEBITS lets Windows keep the pixels under
    // a hint and put them back when it goes.
    wc.style = CS_SAVEBITS;
    RegisterClassExW(&wc);
}

namespace {

// Whether a sibling of `control` already has its window.
bool HadEarlierSibling(const TControl& control) {
    if (control.Parent() == nullptr)
        return false;
    // Looks for a window already made, whatever the order of the children: the first of three
    // panels created gets false, the second and third true.
    for (const TControl* sibling : control.Parent()->Children())
        if (sibling != &control && sibling->Peer() != nullptr)
            return true;
    return false;
}

class TWin32Backend final : public TBackend {
public:
    // The namespace is spelled out because the bare name would find this member first and call
    // itself without end.
    bool HighContrast() override { return win32::HighContrast(); }
    THintSurface* HintSurface() override { return win32::HintSurface(); }
    std::optional<std::string> FormResource(std::string_view name) override { return win32::FormResource(name); }
    void Announce(const TControl& control, const std::string&) override { AnnounceText(HandleOf(&control)); }

    // Picks the peer by the control's run-time type, so a class derived from one of these gets the
    // same peer. The window is made inside the peer's constructor, and a failure there leaves as
    // an exception with nothing to clean up here.
    std::unique_ptr<TControlPeer> CreatePeer(TControl& control) override {
        std::unique_ptr<TWinControl> peer;
        if (auto* form = dynamic_cast<TForm*>(&control))
            peer = std::make_unique<TWinForm>(*form);
        else if (auto* panel = dynamic_cast<TPanel*>(&control))
            peer = std::make_unique<TWinPanel>(*panel);
        else if (auto* label = dynamic_cast<TLabel*>(&control))
            peer = std::make_unique<TWinLabel>(*label);
        else if (auto* edit = dynamic_cast<TEdit*>(&control))
            peer = std::make_unique<TWinEdit>(*edit);
        else if (auto* button = dynamic_cast<TBitBtn*>(&control))
            peer = std::make_unique<TWinBitBtn>(*button);
        else
            throw rtl::Exception("Aucune fenêtre Windows pour " + control.Name());
        // Siblings made later lie above: a band covers the one before where
        // they overlap. A child window starts below its siblings; the first
        // of its parent is at the top already, as is a form.
        if (HadEarlierSibling(control))
            SetWindowPos(peer->Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return peer;
    }

    int ScreenPixelsPerInch() override { return ScreenLogPixels(); }
    TSize TextExtent(const TFont& font, std::string_view text) override { return MeasureText(font, text); }
    int LineHeight(const TFont& font) override { return FontLineHeight(font); }

    bool SysLocaleRightToLeft() override {
        // Asked once and kept for the life of the process.
        static const bool rtl = GetSystemMetrics(SM_MIDEASTENABLED) != 0;
        return rtl;
    }

    bool SetClipboardText(const std::string& text) override {
        // Another program may hold the clipboard a moment: a few short tries.
        bool open = false;
        // Five tries with 10 ms after each failure: a clipboard that stays busy costs about 50 ms
        // before the call returns false.
        for (int attempt = 0; attempt < 5 && !open; ++attempt) {
            open = OpenClipboard(OwnerWindow()) != FALSE;
            if (!open)
                Sleep(10);
        }
        if (!open)
            return false;
        const std::wstring wide = Wide(text);
        bool done = false;
        // Emptying also makes the window that opened the clipboard its owner, which has to happen
        // before data is placed.
        if (EmptyClipboard()) {
            // Counts the terminating null that CF_UNICODETEXT requires: "abc" takes 4 characters
            // of 2 bytes, 8 in all.
            const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
            if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
                if (void* chars = GlobalLock(data)) {
                    std::memcpy(chars, wide.c_str(), bytes);
                    // The block must be unlocked before the clipboard receives it.
                    GlobalUnlock(data);
                    done = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
                }
                // The clipboard owns the memory only once it took it.
                if (!done)
                    GlobalFree(data);
            }
        }
        // Reached on success and failure alike once the clipboard was opened; left open, it would
        // be blocked for other programs.
        CloseClipboard();
        return done;
    }

    // The monitor's area without the taskbar, taken from the monitor nearest to the form, so a
    // form lying off every screen still gets one. Without a window, or when the query fails, a
    // default rectangle comes back.
    TRect WorkAreaOf(const TControl& form) override {
        const HWND hwnd = HandleOf(&form);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (hwnd == nullptr || !GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info))
            return {};
        return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    }
};

} // namespace

// The single backend is built at the first call, and the reference stays good until the program's
// statics are destroyed.
TBackend& WinBackend() {
    static TWin32Backend backend;
    return backend;
}

} // namespace vcl::win32
