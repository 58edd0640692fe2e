// The label's window (TWinLabel) and the field's (TWinEdit).
#include "vcl/win32/StdCtrls.h"

#include <windowsx.h>

#include <cwchar>

namespace vcl::win32 {

using namespace vcl::core;

namespace {

// The copy menu's entry, with its key as Windows writes it in French.
const std::wstring& CopyMenuText() {
    // The tab puts the key in the menu's right-hand column. The text is converted once and kept.
    static const std::wstring text = Wide(std::string(kCopyCaption) + "\tCtrl+Maj+C");
    return text;
}

} // namespace

// ---- the label -------------------------------------------------------------------------

TWinLabel::TWinLabel(TLabel& label) : TWinControl(label), label_(label) {
    // Without SS_NOTIFY a STATIC is transparent to the mouse, and a right click would go to the
    // parent. SS_NOPREFIX shows an ampersand as it is.
    CreateChild(0, L"STATIC", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY, true);
}

// Static because the band calls it too, for a window that may be no label. True means the click is
// dealt with, even if nothing was chosen.
bool TWinLabel::CopyMenu(HWND hwnd, LPARAM lp) {
    auto* peer = dynamic_cast<TWinLabel*>(Of(hwnd));
    if (peer == nullptr)
        return false;
    TLabel& label = peer->label_;
    if (!label.Copyable() || label.Caption().empty() || lp == -1)
        return false;
    const HMENU menu = CreatePopupMenu();
    // Still true: the label was the right one, so the caller should not search further.
    if (menu == nullptr)
        return true;
    constexpr UINT kCopy = 1;
    AppendMenuW(menu, MF_STRING, kCopy, CopyMenuText().c_str());
    // With TPM_RETURNCMD the choice comes back as the result, not as a WM_COMMAND. Zero means
    // cancelled, so the entry's id must not be zero.
    UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY;
    if (label.UseRightToLeftReading())
        flags |= TPM_RIGHTALIGN | TPM_LAYOUTRTL;
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, flags, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), 0, GetAncestor(hwnd, GA_ROOT), nullptr));
    DestroyMenu(menu);
    // The label may have gone with its form while the menu was up.
    if (chosen == kCopy && Of(hwnd) == peer)
        label.CopyToClipboard();
    return true;
}

LRESULT TWinLabel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CONTEXTMENU && CopyMenu(Hwnd(), lp))
        return 0;
    return Default(msg, wp, lp);
}

// ---- the field -------------------------------------------------------------------------

TWinEdit::TWinEdit(TEdit& edit) : TWinControl(edit), edit_(edit) {
    // The reading order follows any right-to-left mode, but the text is aligned right only in
    // bdRightToLeft.
    const bool rtl = edit.UseRightToLeftReading();
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    if (rtl && edit.BiDiMode() == bdRightToLeft)
        style |= ES_RIGHT;
    if (edit.ReadOnly())
        style |= ES_READONLY;
    CreateChild(WS_EX_CLIENTEDGE | (rtl ? WS_EX_RTLREADING : 0), L"EDIT", style, true);
    // The control itself stops typing at this limit and sends EN_MAXTEXT, which Command receives.
    SendMessageW(Hwnd(), EM_SETLIMITTEXT, static_cast<WPARAM>(edit.EffectiveLimit()), 0);
}

void TWinEdit::Command(WORD code) {
    // Reported only when the form set no MaxLength; a limit it asked for stops the typing
    // silently.
    if (code == EN_MAXTEXT && edit_.MaxLength() == 0)
        edit_.ReportTooLong();
}

void TWinEdit::SelectAll() { SendMessageW(Hwnd(), EM_SETSEL, 0, -1); }

// Asked before the control sees WM_PASTE, since an EDIT would cut a long text at its limit and
// insert the rest. A clipboard that can't be opened or holds no text counts as zero characters.
bool TWinEdit::PasteFits() {
    std::size_t pasted = 0;
    if (OpenClipboard(Hwnd())) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
            if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                pasted = std::wcslen(text);
                GlobalUnlock(data);
            }
        // Closed before returning, because the control opens the clipboard again for the paste
        // itself. The data stays the clipboard's: unlocked, never freed.
        CloseClipboard();
    }
    DWORD start = 0, end = 0;
    SendMessageW(Hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::size_t length = static_cast<std::size_t>(GetWindowTextLengthW(Hwnd()));
    // The selection is replaced, so it makes room. With 10 characters, 4 selected and a limit of
    // 12, pasting 5 gives 11 and fits; pasting 7 gives 13 and is refused. All lengths are in
    // UTF-16 units.
    const std::size_t selected = end - start;
    // A MaxLength the form asked for refuses quietly; past the field's own
    // limit the refusal is the core's, and reported.
    if (edit_.MaxLength() > 0 && edit_.MaxLength() < TEdit::kTextLimit)
        return length - selected + pasted <= static_cast<std::size_t>(edit_.EffectiveLimit());
    return edit_.InsertFits(length, selected, pasted);
}

LRESULT TWinEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PASTE && !PasteFits())
        return 0; // refused whole
    return Default(msg, wp, lp);
}

} // namespace vcl::win32
