/*
 * Gives the label, edit field, panel and button their behaviour apart from any toolkit. A property
 * name goes to FindProperty, which yields an entry built on the matching setter; the caption and
 * text setters store the value first and then tell the peer, if there is one. The label and the
 * field size themselves from measurements of Backend(), but not before Loaded() has run, so until
 * then their properties can arrive in any order. The panel describes its painting as a list of
 * filled rectangles, and the button passes its handler's exceptions to Application.
 */
#include "vcl/core/StdCtrls.h"

#include <map>

#include "rtl/Exception.h"
#include "vcl/core/Application.h"
#include "vcl/core/Forms.h"

namespace vcl::core {

namespace {
using TTable = std::map<std::string, TPropertyInfo, std::less<>>;
// The comparator std::less<> lets find() take the string_view as it is, without building a
// std::string. The returned pointer stays valid because the tables passed in are function-level
// statics that never change.
const TPropertyInfo* Lookup(const TTable& table, std::string_view name) {
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}
} // namespace

// ---- TLabel --------------------------------------------------------------------

TLabel::TLabel(TComponent* owner, TControl* parent) : TControl(owner, parent) { SetParentColor(true); }

void TLabel::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    // Resized before the peer hears of the new text, so the bounds already fit the caption when
    // TextChanged runs.
    AdjustBounds();
    if (!peer())
        return;
    peer()->TextChanged();
    if (announced_ && !caption_.empty() && Visible())
        Backend().Announce(*this, caption_);
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    AdjustBounds();
}

// The extern declarations in the header give these constants external linkage; without them a
// const pointer at namespace scope would be local to this unit.
const char* const kCopyCaption = "&Copier";
const char* const kCopyActionName = "Copier";
const char* const kCopyDescription = "Copie ce texte dans le presse-papiers";

void TLabel::CopyToClipboard() const { Backend().SetClipboardText(caption_); }

// Captions, fonts and AutoSize set before this point caused no measuring, as AdjustBounds returns
// early; this one call sizes the label for their final values.
void TLabel::Loaded() {
    loaded_ = true;
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!loaded_ || !autoSize_)
        return;
    // An empty caption still takes the height of a line.
    const TSize size = Backend().TextExtent(EffectiveFont(), caption_.empty() ? std::string_view(" ") : caption_);
    // Left and Top are kept, so the label grows rightward and downward from its corner.
    SetBounds(Left(), Top(), caption_.empty() ? 0 : size.width, size.height);
    if (TForm* form = ParentForm())
        form->FitLabels();
}

// The class's own table is searched first and TControl answers for the rest, so an entry here wins
// over an inherited one of the same name. The table is built once, on the first call.
const TPropertyInfo* TLabel::FindProperty(std::string_view name) const {
    static const TTable table = {
        {"Caption", StringProperty(&TLabel::SetCaption)},
        {"AutoSize", BooleanProperty(&TLabel::SetAutoSize)},
        {"Transparent", BooleanProperty(&TLabel::SetTransparent)},
        {"FocusControl", ReferenceProperty(&TLabel::SetFocusControl)},
        {"Copyable", BooleanProperty(&TLabel::SetCopyable)},
        {"Announced", BooleanProperty(&TLabel::SetAnnounced)},
    };
    if (const TPropertyInfo* p = Lookup(table, name))
        return p;
    return TControl::FindProperty(name);
}

// ---- TEdit ---------------------------------------------------------------------

const char* const TEdit::TooLongMessage =
    "Texte trop long : le champ accepte au plus 10000 caractères, il reste tel qu'il était";
static_assert(TEdit::kTextLimit == 10000, "the message names the limit");

TEdit::TEdit(TComponent* owner, TControl* parent) : TControl(owner, parent) {
    SetTabStop(true);
    SetColor(clWindow);
}

std::string TEdit::Text() const { return peer() ? peer()->Text() : text_; }

void TEdit::SetText(const std::string& text) {
    // Compared with what the user sees, not with text_, which holds only what the program last
    // set: after SetText("5") and a typed "7", setting "5" again must still reach the peer.
    if (text == Text())
        return;
    text_ = text;
    if (peer())
        peer()->TextChanged();
}

void TEdit::SetAutoSize(bool on) {
    autoSize_ = on;
    AdjustHeight();
}

// Zero, a negative value or anything from kTextLimit up gives kTextLimit: 20 stays 20, while 0 and
// 20000 both give 10000.
int TEdit::EffectiveLimit() const { return maxLength_ > 0 && maxLength_ < kTextLimit ? maxLength_ : kTextLimit; }

// A mode set on the field itself ends following the parent, so a ParentBiDiMode set after BiDiMode
// has the last word.
void TEdit::SetBiDiMode(TBiDiMode mode) {
    biDiMode_ = mode;
    parentBiDiMode_ = false;
}

bool TEdit::UseRightToLeftReading() const {
    return biDiMode_ != bdLeftToRight && Backend().SysLocaleRightToLeft();
}

void TEdit::Loaded() {
    loaded_ = true;
    AdjustHeight();
}

// Runs on load, on a font change and when AutoSize is set. The width is left alone; a line height
// of 13 gives a field 21 high.
void TEdit::AdjustHeight() {
    if (!loaded_ || !autoSize_)
        return;
    // The font's line height and four times the 3-D edge at top and bottom.
    SetBounds(Left(), Top(), Width(), Backend().LineHeight(Font()) + 8);
}

// Queued rather than thrown, so the code that refused the edit carries on normally. Without an
// application object nothing is reported.
void TEdit::ReportTooLong() {
    if (Application != nullptr)
        Application->QueueError(rtl::Exception(TooLongMessage));
}

const TPropertyInfo* TEdit::FindProperty(std::string_view name) const {
    static const TTable table = {
        {"Text", StringProperty(&TEdit::SetText)},
        {"AutoSize", BooleanProperty(&TEdit::SetAutoSize)},
        {"AutoSelect", BooleanProperty(&TEdit::SetAutoSelect)},
        {"HideSelection", BooleanProperty(&TEdit::SetHideSelection)},
        {"MaxLength", IntegerProperty(&TEdit::SetMaxLength)},
        {"ReadOnly", BooleanProperty(&TEdit::SetReadOnly)},
        {"BiDiMode", EnumProperty(&TEdit::SetBiDiMode, &BiDiModeByName)},
        {"ParentBiDiMode", BooleanProperty(&TEdit::SetParentBiDiMode)},
        {"TabOrder", IntegerProperty(&TEdit::SetTabOrder)},
        {"TabStop", BooleanProperty(&TEdit::SetTabStop)},
    };
    if (const TPropertyInfo* p = Lookup(table, name))
        return p;
    return TControl::FindProperty(name);
}

// ---- TPanel --------------------------------------------------------------------

TPanel::TPanel(TComponent* owner, TControl* parent) : TControl(owner, parent) {}

void TPanel::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    if (peer())
        peer()->TextChanged();
}

// Any cut but bvNone takes up room, bvSpace included. A raised outer and a lowered inner bevel of
// width 2 around a border of 3 give 2 + 3 + 2 = 7, the distance by which Fills moves each edge
// inward; the two must change together.
int TPanel::Inset() const {
    return (bevelOuter_ != bvNone ? bevelWidth_ : 0) + borderWidth_ + (bevelInner_ != bvNone ? bevelWidth_ : 0);
}

// Works from the outside in, with r as the area still unpainted. A 100 x 50 panel with the default
// raised bevel of width 1 gets four strips, highlight at left and top, shadow at right and bottom,
// and then the face from (1, 1) to (99, 49).
std::vector<TPanel::TFill> TPanel::Fills(int width, int height) const {
    std::vector<TFill> fills;
    TRect r{0, 0, width, height};
    const TColor face = PaintedBrushColor();
    auto rings = [&](TColor topLeft, TColor bottomRight, int count) {
        // Stops once nothing is left inside, so a frame thicker than the panel adds no further
        // rings.
        for (int i = 0; i < count && r.right > r.left && r.bottom > r.top; ++i) {
            fills.push_back({{r.left, r.top, r.left + 1, r.bottom}, topLeft});
            fills.push_back({{r.left, r.top, r.right - 1, r.top + 1}, topLeft});
            fills.push_back({{r.right - 1, r.top, r.right, r.bottom}, bottomRight});
            // Must come after the left strip, which also covers the bottom left corner: the later
            // fill wins there. At the top right no overlap arises, as the top strip ends one pixel
            // short.
            fills.push_back({{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight});
            r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        }
    };
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvLowered)
            rings(clBtnShadow, clBtnHighlight, bevelWidth_);
        else if (cut == bvRaised)
            rings(clBtnHighlight, clBtnShadow, bevelWidth_);
        else if (cut == bvSpace)
            rings(face, face, bevelWidth_);
    };
    bevel(bevelOuter_);
    rings(face, face, borderWidth_);
    bevel(bevelInner_);
    // Added even when the frame has used up the whole area, so the last element is the face in
    // every case.
    fills.push_back({r, face});
    return fills;
}

const TPropertyInfo* TPanel::FindProperty(std::string_view name) const {
    static const TTable table = {
        {"Caption", StringProperty(&TPanel::SetCaption)},
        {"Alignment", EnumProperty(&TPanel::SetAlignment, &AlignmentByName)},
        {"BevelOuter", EnumProperty(&TPanel::SetBevelOuter, &BevelCutByName)},
        {"BevelInner", EnumProperty(&TPanel::SetBevelInner, &BevelCutByName)},
        {"BevelWidth", IntegerProperty(&TPanel::SetBevelWidth)},
        {"BorderWidth", IntegerProperty(&TPanel::SetBorderWidth)},
        {"TabOrder", IntegerProperty(&TPanel::SetTabOrder)},
        {"TabStop", BooleanProperty(&TPanel::SetTabStop)},
    };
    if (const TPropertyInfo* p = Lookup(table, name))
        return p;
    return TControl::FindProperty(name);
}

// ---- TBitBtn -------------------------------------------------------------------

TBitBtn::TBitBtn(TComponent* owner, TControl* parent) : TControl(owner, parent) {
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TBitBtn::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    if (peer())
        peer()->TextChanged();
}

char32_t TBitBtn::Accelerator() const {
    // The character after a single "&" ("&&" is a plain "&"), ASCII upper-cased.
    for (std::size_t i = 0; i + 1 < caption_.size(); ++i) {
        if (caption_[i] != '&')
            continue;
        // Skips both characters of the pair, so that the second "&" is not taken for a marker:
        // "A&&B &Go" gives 'G', not 'B'.
        if (caption_[i + 1] == '&') {
            ++i;
            continue;
        }
        // The cast keeps a byte above 0x7F from turning into a huge character value where char is
        // signed.
        return UpperCaseAscii(static_cast<unsigned char>(caption_[i + 1]));
    }
    return 0;
}

void TBitBtn::Click() {
    if (!onClick_)
        return;
    try {
        onClick_(this);
    } catch (...) {
        // Called inside the catch block, while the exception is still the current one, since only
        // the sender is passed along.
        if (Application != nullptr)
            Application->HandleException(this);
    }
}

// False tells the caller that this class has no such event. An empty handler is accepted and makes
// Click do nothing.
bool TBitBtn::SetEvent(std::string_view name, TNotifyEvent handler) {
    if (name != "OnClick")
        return false;
    onClick_ = std::move(handler);
    return true;
}

const TPropertyInfo* TBitBtn::FindProperty(std::string_view name) const {
    static const TTable table = {
        {"Caption", StringProperty(&TBitBtn::SetCaption)},
        {"TabOrder", IntegerProperty(&TBitBtn::SetTabOrder)},
        {"TabStop", BooleanProperty(&TBitBtn::SetTabStop)},
    };
    if (const TPropertyInfo* p = Lookup(table, name))
        return p;
    return TControl::FindProperty(name);
}

} // namespace vcl::core
