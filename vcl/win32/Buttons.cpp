// The button's window (TWinBitBtn): its command and its face.
#include "vcl/win32/Buttons.h"

namespace vcl::win32 {

using namespace vcl::core;

TWinBitBtn::TWinBitBtn(TBitBtn& button) : TWinControl(button), button_(button) {
    CreateChild(0, L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, true);
}

// ChildNotification passes on the high word of the parent's WM_COMMAND. Codes other than
// BN_CLICKED, such as focus notifications, are ignored.
void TWinBitBtn::Command(WORD code) {
    if (code == BN_CLICKED)
        button_.Click();
}

// Paints from back to front: face, black-or-shadow frames, caption, focus rectangle. The caption
// starts from item.rcItem rather than the shrunken r, so gaining focus does not move it.
bool TWinBitBtn::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const bool down = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &r, Brush(button_.PaintedBrushColor()));
    if (focused) {
        HBRUSH frame = CreateSolidBrush(ColorRef(clWindowFrame));
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
        // Leaves the one-pixel focus frame visible, since the edge drawn next would otherwise
        // cover it.
        InflateRect(&r, -1, -1);
    }
    if (down) {
        HBRUSH frame = CreateSolidBrush(ColorRef(clBtnShadow));
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
    } else {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    }
    RECT text = item.rcItem;
    if (down)
        OffsetRect(&text, 1, 1);
    const std::wstring caption = Wide(button_.Caption());
    HGDIOBJ old = SelectObject(dc, FontHandle(button_.EffectiveFont()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorRef(button_.PaintedTextColor()));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The DC belongs to the sender of WM_DRAWITEM and must get its own font back.
    SelectObject(dc, old);
    if (focused) {
        // Four pixels inside the button, following the caption's shift: for a 75 by 25 button, (4,
        // 4, 71, 21), or (5, 5, 72, 22) when pressed.
        RECT f = item.rcItem;
        InflateRect(&f, -4, -4);
        if (down)
            OffsetRect(&f, 1, 1);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, ColorRef(button_.PaintedBrushColor()));
        DrawFocusRect(dc, &f);
    }
    return true;
}

LRESULT TWinBitBtn::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == BM_CLICK) {
        // A click by its letter or from outside: the command runs at once
        // and the focus stays where it is.
        button_.Click();
        // BM_CLICK stops here. Passed on to the BUTTON procedure, it would also send BN_CLICKED to
        // the parent, and Command would run the click a second time.
        return 0;
    }
    if (msg == WM_GETDLGCODE)
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return Default(msg, wp, lp);
}

} // namespace vcl::win32
