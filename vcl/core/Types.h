#pragma once
// The values a stored form definition names by identifier ("clRed",
// "fsBold", "bsDialog"), with their names, and the integer rounding the
// layout is scaled with. Neutral: no toolkit, no system header.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vcl::core {

// 0x00BBGGRR for a plain colour (a Windows COLORREF); a system colour carries
// the high byte 0x80 and its index in the low byte.
enum TColor : std::int32_t {
    clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
    clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
    clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
    clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
    clScrollBar = std::int32_t(0x80000000u), clBackground = std::int32_t(0x80000001u),
    clActiveCaption = std::int32_t(0x80000002u), clInactiveCaption = std::int32_t(0x80000003u),
    clMenu = std::int32_t(0x80000004u), clWindow = std::int32_t(0x80000005u),
    clWindowFrame = std::int32_t(0x80000006u), clMenuText = std::int32_t(0x80000007u),
    clWindowText = std::int32_t(0x80000008u), clCaptionText = std::int32_t(0x80000009u),
    clActiveBorder = std::int32_t(0x8000000Au), clInactiveBorder = std::int32_t(0x8000000Bu),
    clAppWorkSpace = std::int32_t(0x8000000Cu), clHighlight = std::int32_t(0x8000000Du),
    clHighlightText = std::int32_t(0x8000000Eu), clBtnFace = std::int32_t(0x8000000Fu),
    clBtnShadow = std::int32_t(0x80000010u), clGrayText = std::int32_t(0x80000011u),
    clBtnText = std::int32_t(0x80000012u), clInactiveCaptionText = std::int32_t(0x80000013u),
    clBtnHighlight = std::int32_t(0x80000014u), cl3DDkShadow = std::int32_t(0x80000015u),
    cl3DLight = std::int32_t(0x80000016u), clInfoText = std::int32_t(0x80000017u),
    clInfoBk = std::int32_t(0x80000018u),
    // "No colour": no system colour, so its bits reach the brush as they are.
    clNone = 0x1FFFFFFF, clDefault = 0x20000000,
};

// Whether a colour is a system colour, and its index (COLOR_BTNFACE...).
constexpr bool IsSystemColor(TColor c) {
    return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0x80000000u;
}
constexpr int SystemColorIndex(TColor c) { return static_cast<int>(static_cast<std::uint32_t>(c) & 0xFFu); }
// The 0x00BBGGRR of a plain colour: its low 24 bits (clNone: white).
constexpr std::uint32_t PlainColor(TColor c) { return static_cast<std::uint32_t>(c) & 0xFFFFFFu; }

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned; // a set of TFontStyle bits

// A font's character set by its Windows number (DEFAULT_CHARSET is 1); the
// names are in the table of CharsetByName (they are macros in <windows.h>).
using TFontCharset = int;
constexpr TFontCharset kDefaultCharset = 1;

enum TBorderStyle : int { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBevelCut : int { bvNone, bvLowered, bvRaised, bvSpace };
enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };
enum TBiDiMode : int { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

// The value of an identifier of each enumeration; empty when it names none.
std::optional<std::int64_t> ColorByName(std::string_view name);
std::optional<std::int64_t> FontStyleByName(std::string_view name);
std::optional<std::int64_t> CharsetByName(std::string_view name);
std::optional<std::int64_t> BorderStyleByName(std::string_view name);
std::optional<std::int64_t> BevelCutByName(std::string_view name);
std::optional<std::int64_t> AlignmentByName(std::string_view name);
std::optional<std::int64_t> BiDiModeByName(std::string_view name);

// a * b / c rounded to nearest, halves away from zero (0 when c is 0).
int MulDiv(int a, int b, int c);

// The one case rule of the framework: ASCII letters in either case are the
// same (the words and identifiers of a form definition, the accelerator
// letter, a form's resource name); every other character is itself.
constexpr char32_t UpperCaseAscii(char32_t c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }
std::string UpperCaseAscii(std::string_view text);
bool SameText(std::string_view a, std::string_view b);

} // namespace vcl::core
