// Colours, brushes, fonts and the measure of text: the GDI side of TColor
// and TFont.
#include "vcl/win32/Win32.h"

#include <map>
#include <tuple>

namespace vcl::win32 {

using namespace vcl::core;

COLORREF ColorRef(TColor color) {
    if (IsSystemColor(color))
        return GetSysColor(SystemColorIndex(color));
    // clNone's bits reach the brush as they are: its low 24 bits, white.
    return static_cast<COLORREF>(PlainColor(color));
}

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
        if (GetEnvironmentVariableW(L"IRG2008_HIGHCONTRAST_STANDIN", standin, 8) > 0) {
            g_highContrast = standin[0] == L'1' ? 1 : 0;
        } else {
            HIGHCONTRASTW hc{};
            hc.cbSize = sizeof hc;
            g_highContrast =
                SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON) != 0
                    ? 1
                    : 0;
        }
    }
    return g_highContrast == 1;
}

void SystemColoursChanged(HWND form) {
    g_highContrast = -1;
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

HFONT FontHandle(const TFont& font) {
    using Key = std::tuple<std::string, int, unsigned, int>;
    static std::map<Key, HFONT> fonts;
    const Key key{font.Name(), font.Height(), font.Style(), font.Charset()};
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        LOGFONTW lf{};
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
        lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
        it = fonts.emplace(key, CreateFontIndirectW(&lf)).first;
    }
    return it->second;
}

int ScreenLogPixels() {
    // The program is aware of the system's resolution, which stays the same
    // for the whole run: read once, not for every control made.
    static const int ppi = [] {
        HDC dc = GetDC(nullptr);
        const int read = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        return read > 0 ? read : 96;
    }();
    return ppi;
}

namespace {

// Text is measured on one memory DC like the screen's, kept for the run,
// rather than on a screen DC taken and given back each time.
HDC MeasuringDC() {
    static const HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}

} // namespace

TSize MeasureText(const TFont& font, std::string_view text) {
    HDC dc = MeasuringDC();
    HGDIOBJ old = SelectObject(dc, FontHandle(font));
    const std::wstring wide = Wide(text);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    return {r.right - r.left, r.bottom - r.top};
}

int FontLineHeight(const TFont& font) {
    HDC dc = MeasuringDC();
    HGDIOBJ old = SelectObject(dc, FontHandle(font));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    return tm.tmHeight;
}

} // namespace vcl::win32
