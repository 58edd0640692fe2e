// A minimal Win32 window with the same controls as irg2008.exe, written
// straight on the Windows API with no framework: four bands, three STATIC
// labels, an EDIT and four BUTTONs, at the stored places. It logs the
// moment of its first WM_PAINT with irg2008.exe's own function (PaintLog.h,
// so that both are measured alike), then goes on until closed.
// bench/wine-startup.sh compares the two.
//
// With the argument "owner" it first makes what irg2008.exe has and a plain
// Win32 program has not: a zero-size window that owns the form and stands
// for the program on the taskbar. The bench times it both ways, so that the
// cost of that window is seen apart.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "vcl/win32/PaintLog.h" // the measurement only: the window itself uses no code of ours

namespace {

bool painted = false;

void LogFirstPaint() {
    if (painted)
        return;
    painted = true;
    vcl::win32::WritePaintLog();
}

LRESULT CALLBACK Band(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK Main(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(hwnd, &ps);
        LogFirstPaint();
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR args, int show) {
    WNDCLASSW wc{};
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpfnWndProc = &Main;
    wc.lpszClassName = L"BareForm";
    RegisterClassW(&wc);
    wc.lpfnWndProc = &Band;
    wc.lpszClassName = L"BareBand";
    RegisterClassW(&wc);
    HWND owner = nullptr;
    if (args != nullptr && lstrcmpA(args, "owner") == 0) {
        wc.lpfnWndProc = &DefWindowProcW;
        wc.lpszClassName = L"BareOwner";
        RegisterClassW(&wc);
        owner = CreateWindowExW(0, L"BareOwner", L"bare", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                nullptr, instance, nullptr);
    }
    RECT r{0, 0, 273, 192};
    AdjustWindowRectEx(&r, WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    HWND form = CreateWindowExW(WS_EX_DLGMODALFRAME, L"BareForm", L"Form1", WS_POPUP | WS_CAPTION | WS_SYSMENU, 192,
                                124, r.right - r.left, r.bottom - r.top, owner, nullptr, instance, nullptr);
    HFONT bold13 = CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
    HFONT bold16 = CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
    auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, DWORD ex, int x, int y, int w, int h,
                     HWND parent, HFONT font) {
        HWND c = CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                                 instance, nullptr);
        if (font != nullptr)
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return c;
    };
    child(L"BareBand", L"Calcul I.R.G   Barame 2008", 0, 0, 0, 0, 273, 41, form, nullptr);
    HWND band2 = child(L"BareBand", L"", 0, WS_EX_CONTROLPARENT, 0, 40, 273, 72, form, nullptr);
    child(L"STATIC", L"Le Montant Imposabl :", SS_LEFTNOWORDWRAP, 0, 5, 19, 152, 16, band2, bold13);
    child(L"EDIT", L"0.00", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 162, 8, 102, 28, band2, bold16);
    child(L"BUTTON", L"&Calcul", WS_TABSTOP, 0, 96, 41, 109, 25, band2, bold13);
    HWND band4 = child(L"BareBand", L"", 0, 0, 0, 112, 273, 41, form, nullptr);
    child(L"STATIC", L"La Valeur de l 'IRG : ", SS_LEFTNOWORDWRAP, 0, 4, 11, 169, 20, band4, bold16);
    child(L"STATIC", L"0.00", SS_LEFTNOWORDWRAP, 0, 195, 11, 36, 20, band4, bold16);
    HWND band5 = child(L"BareBand", L"", 0, WS_EX_CONTROLPARENT, 0, 153, 273, 36, form, nullptr);
    child(L"BUTTON", L"Effacer", WS_TABSTOP, 0, 4, 6, 83, 24, band5, bold13);
    child(L"BUTTON", L"Fermer", WS_TABSTOP, 0, 88, 6, 92, 24, band5, bold13);
    child(L"BUTTON", L"A propos", WS_TABSTOP, 0, 181, 6, 88, 24, band5, bold13);
    if (owner != nullptr)
        ShowWindow(owner, SW_SHOWNOACTIVATE);
    ShowWindow(form, show);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(form, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return 0;
}
