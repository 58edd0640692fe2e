/*
 * Turns the identifiers of a form definition into numbers and supplies the ASCII case folding and
 * the rounded scaling used with them. Each ...ByName function hands its own constant table to the
 * one Find template, so a new identifier needs only a new row. The functions keep no state and
 * report an unknown name through an empty optional, leaving the reaction to the caller.
 */
#include "vcl/core/Types.h"

#include <cstdlib>
#include <utility>

namespace vcl::core {

namespace {

struct TName {
    std::string_view name;
    // Wide enough for every table's values; a system colour, negative as an int32, keeps its sign
    // here and gets the same bits back when narrowed to 32 bits.
    std::int64_t value;
};

// N is deduced from the array, so no table needs a stored length or an end marker. The scan is
// linear and the first match wins.
template <std::size_t N>
std::optional<std::int64_t> Find(const TName (&table)[N], std::string_view name) {
    for (const TName& entry : table)
        if (entry.name == name)
            return entry.value;
    // Zero cannot stand for "not found", because it is a real value: clBlack, bsNone and bvNone
    // are all 0.
    return std::nullopt;
}

const TName kColors[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clScrollBar", clScrollBar}, {"clBackground", clBackground}, {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption}, {"clMenu", clMenu}, {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame}, {"clMenuText", clMenuText}, {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText}, {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder}, {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText}, {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText}, {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight}, {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk}, {"clNone", clNone}, {"clDefault", clDefault},
};
// Each name gives a single bit, to be combined by the caller: fsBold with fsItalic makes 3.
const TName kFontStyles[] = {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline},
                             {"fsStrikeOut", fsStrikeOut}};
// Written as plain numbers because the core includes no system header that would define these
// names.
const TName kCharsets[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129}, {"GB2312_CHARSET", 134}, {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161}, {"TURKISH_CHARSET", 162}, {"HEBREW_CHARSET", 177}, {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186}, {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222}, {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};
const TName kBorderStyles[] = {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable},
                               {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow},
                               {"bsSizeToolWin", bsSizeToolWin}};
const TName kBevelCuts[] = {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised},
                            {"bvSpace", bvSpace}};
const TName kAlignments[] = {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify},
                             {"taCenter", taCenter}};
const TName kBiDiModes[] = {{"bdLeftToRight", bdLeftToRight}, {"bdRightToLeft", bdRightToLeft},
                            {"bdRightToLeftNoAlign", bdRightToLeftNoAlign},
                            {"bdRightToLeftReadingOnly", bdRightToLeftReadingOnly}};

} // namespace

// These wrappers share one signature so that they can be passed as function pointers, as the
// property tables do with EnumProperty(&TPanel::SetBevelOuter, &BevelCutByName).
std::optional<std::int64_t> ColorByName(std::string_view name) { return Find(kColors, name); }
std::optional<std::int64_t> FontStyleByName(std::string_view name) { return Find(kFontStyles, name); }
std::optional<std::int64_t> CharsetByName(std::string_view name) { return Find(kCharsets, name); }
std::optional<std::int64_t> BorderStyleByName(std::string_view name) { return Find(kBorderStyles, name); }
std::optional<std::int64_t> BevelCutByName(std::string_view name) { return Find(kBevelCuts, name); }
std::optional<std::int64_t> AlignmentByName(std::string_view name) { return Find(kAlignments, name); }
std::optional<std::int64_t> BiDiModeByName(std::string_view name) { return Find(kBiDiModes, name); }

// Works byte by byte and leaves everything outside a to z alone, so multi-byte UTF-8 characters
// come through intact and the length never changes.
std::string UpperCaseAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(UpperCaseAscii(static_cast<unsigned char>(c)));
    return upper;
}

bool SameText(std::string_view a, std::string_view b) {
    // Folding case never changes a length, so texts of different sizes cannot match; the check
    // also keeps b[i] within bounds below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperCaseAscii(static_cast<unsigned char>(a[i])) != UpperCaseAscii(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return 0;
    // Widened before multiplying: the product of two 32-bit values can exceed an int but always
    // fits 64 bits.
    const std::int64_t num = std::int64_t{a} * b;
    const std::int64_t half = std::llabs(c) / 2;
    const bool negative = (num < 0) != (c < 0);
    // Rounds on magnitudes and restores the sign afterwards, since integer division truncates
    // toward zero. For 5 * 1 / 2, half is 1 and (5 + 1) / 2 gives 3; for -5 the same 3 becomes -3.
    // The result must fit an int.
    const std::int64_t q = (std::llabs(num) + half) / std::llabs(c);
    return static_cast<int>(negative ? -q : q);
}

} // namespace vcl::core
