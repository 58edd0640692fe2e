// The band's window (TWinPanel): bevels, colour, caption.
#include "vcl/win32/ExtCtrls.h"

#include <windowsx.h>

#include "vcl/win32/StdCtrls.h"

namespace vcl::win32 {

using namespace vcl::core;

// The peer holds a reference to its panel, so the panel must outlive the window.
// WS_EX_CONTROLPARENT lets Tab reach the controls inside the band, and WS_CLIPCHILDREN keeps the
// fills of Paint off them.
TWinPanel::TWinPanel(TPanel& panel) : TWinControl(panel), panel_(panel) {
    CreateChild(WS_EX_CONTROLPARENT, kPanelClass, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, false);
}

void TWinPanel::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Hwnd(), &ps);
    RECT client;
    GetClientRect(Hwnd(), &client);
    // The frame and face are the core's (TPanel::Fills).
    const std::vector<TPanel::TFill> fills = panel_.Fills(client.right - client.left, client.bottom - client.top);
    for (const TPanel::TFill& fill : fills) {
        const RECT e{fill.rect.left, fill.rect.top, fill.rect.right, fill.rect.bottom};
        FillRect(dc, &e, Brush(fill.color));
    }
    // The caption is laid out in the last rectangle of the list: the core must return at least one
    // fill, and the caption's area comes last.
    RECT r{fills.back().rect.left, fills.back().rect.top, fills.back().rect.right, fills.back().rect.bottom};
    if (!panel_.Caption().empty()) {
        const std::wstring caption = Wide(panel_.Caption());
        // The font belongs to the cache behind FontHandle: it is deselected below, not deleted.
        HGDIOBJ old = SelectObject(dc, FontHandle(panel_.EffectiveFont()));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorRef(panel_.PaintedTextColor()));
        UINT flags = DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX;
        flags |= panel_.Alignment() == taCenter         ? UINT{DT_CENTER}
                 : panel_.Alignment() == taRightJustify ? UINT{DT_RIGHT}
                                                        : UINT{DT_LEFT};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r, flags);
        SelectObject(dc, old);
    }
    EndPaint(Hwnd(), &ps);
}

bool TWinPanel::CopyMenu(WPARAM wp, LPARAM lp) {
    if (TWinLabel::CopyMenu(reinterpret_cast<HWND>(wp), lp))
        return true;
    POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ScreenToClient(Hwnd(), &at);
    // The message may name the band itself, so the child under the point is tried next. Disabled
    // children are found too, as only invisible ones are skipped. A point over no child gives back
    // the band's own window, hence the comparison below.
    const HWND child = ChildWindowFromPointEx(Hwnd(), at, CWP_SKIPINVISIBLE);
    return child != nullptr && child != Hwnd() && TWinLabel::CopyMenu(child, lp);
}

LRESULT TWinPanel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    if (ChildNotification(msg, wp, lp, result))
        return result;
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased: Paint fills it, and erasing first would flicker.
        return 1;
    case WM_CONTEXTMENU:
        if (CopyMenu(wp, lp))
            return 0;
        break;
    default:
        break;
    }
    return Default(msg, wp, lp);
}

} // namespace vcl::win32
