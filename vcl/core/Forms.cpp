/*
 * Works out a form's size, tab order, accelerator targets and scaling from the tree of controls
 * below it. The queries walk that tree afresh on each call, so they follow controls as these are
 * shown, hidden or reordered. clientWidth_ is the designed width and extraWidth_ what labels have
 * added; the bounds get their sum, so the widening can be undone. Loaded has to come after the
 * properties are read, since scaling uses Scaled, PixelsPerInch, the font and the client size.
 */
#include "vcl/core/Forms.h"

#include <algorithm>
#include <map>

#include "vcl/core/Application.h"
#include "vcl/core/StdCtrls.h"

namespace vcl::core {

namespace {

using TTable = std::map<std::string, TPropertyInfo, std::less<>>;

// The controls directly inside `container`, by TabOrder then creation.
std::vector<TControl*> ChildrenInTabOrder(const TControl* container) {
    std::vector<TControl*> list = container->Children();
    std::stable_sort(list.begin(), list.end(), [](const TControl* a, const TControl* b) {
        if (a->TabOrder() != b->TabOrder())
            return a->TabOrder() < b->TabOrder();
        return a->CreationIndex() < b->CreationIndex();
    });
    return list;
}

// The descent does not depend on the control being a stop itself, so a panel outside the cycle
// still contributes the controls inside it.
void CollectTabStops(const TControl* container, std::vector<TControl*>& out) {
    for (TControl* c : ChildrenInTabOrder(container)) {
        if (c->TabStop() && c->CanFocus())
            out.push_back(c);
        CollectTabStops(c, out);
    }
}

void CollectControls(const TControl* container, std::vector<TControl*>& out) {
    for (TControl* c : container->Children()) {
        out.push_back(c);
        CollectControls(c, out);
    }
}

} // namespace

TForm::TForm(TComponent* owner) : TControl(owner, nullptr) { SetColor(clBtnFace); }

TForm::~TForm() {
    // Application may be null here. A derived form's destructor has already run, so only the TForm
    // part is left when the call is made.
    if (Application != nullptr)
        Application->FormDestroyed(this);
}

void TForm::SetClientWidth(int width) {
    clientWidth_ = width;
    SetBounds(Left(), Top(), clientWidth_ + extraWidth_, clientHeight_);
}

void TForm::SetClientHeight(int height) {
    clientHeight_ = height;
    SetBounds(Left(), Top(), clientWidth_ + extraWidth_, clientHeight_);
}

void TForm::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    if (peer())
        peer()->TextChanged();
}

void TForm::RequestClose() {
    if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
    else
        SetVisible(false);
}

std::vector<TControl*> TForm::TabCycle() const {
    std::vector<TControl*> cycle;
    CollectTabStops(this, cycle);
    return cycle;
}

TControl* TForm::NextInCycle(const TControl* current, bool forward) const {
    const std::vector<TControl*> cycle = TabCycle();
    if (cycle.empty())
        return nullptr;
    const auto n = static_cast<std::ptrdiff_t>(cycle.size());
    const auto it = std::find(cycle.begin(), cycle.end(), current);
    // A control outside the cycle, null included, enters it at the end that suits the direction.
    if (it == cycle.end())
        return forward ? cycle.front() : cycle.back();
    const std::ptrdiff_t at = it - cycle.begin();
    // Going back adds n - 1 instead of subtracting 1, which keeps the dividend from turning
    // negative: with n = 4, position 0 gives 3 % 4 = 3, the last control.
    return cycle[static_cast<std::size_t>((at + (forward ? 1 : n - 1)) % n)];
}

TControl* TForm::NextInParent(const TControl* current, bool forward) const {
    if (current == nullptr || current->Parent() == nullptr)
        return nullptr;
    std::vector<TControl*> candidates;
    for (TControl* c : ChildrenInTabOrder(current->Parent()))
        if (c->CanFocus())
            candidates.push_back(c);
    const auto it = std::find(candidates.begin(), candidates.end(), current);
    // With current as the only candidate, wrapping would return current itself; null tells the
    // caller there is nowhere to go.
    if (it == candidates.end() || candidates.size() < 2)
        return nullptr;
    const auto n = static_cast<std::ptrdiff_t>(candidates.size());
    const std::ptrdiff_t at = it - candidates.begin();
    return candidates[static_cast<std::size_t>((at + (forward ? 1 : n - 1)) % n)];
}

TControl* TForm::FindAccelerator(char32_t ch) const {
    // Only ch is folded here, so Accelerator() has to give its ASCII letters in upper case. Where
    // two controls share a letter, the earliest created one that is visible and enabled wins.
    ch = UpperCaseAscii(ch);
    for (TControl* c : Controls())
        if (c->Accelerator() == ch && c->Visible() && c->Enabled())
            return c;
    return nullptr;
}

std::vector<TControl*> TForm::Controls() const {
    std::vector<TControl*> list;
    CollectControls(this, list);
    std::stable_sort(list.begin(), list.end(),
                     [](const TControl* a, const TControl* b) { return a->CreationIndex() < b->CreationIndex(); });
    return list;
}

TLabel* TForm::CopyableLabel() const {
    for (TControl* c : Controls())
        if (auto* label = dynamic_cast<TLabel*>(c); label != nullptr && label->Copyable() && label->Visible())
            return label;
    return nullptr;
}

namespace {
// How far in from the band's left edge its first control starts, and at
// least the band's frame.
int LeftMargin(const TPanel& band) {
    // -1 means no visible control found yet; a smaller Left then replaces a larger one.
    int margin = -1;
    for (const TControl* c : band.Children())
        if (c->Visible() && (margin < 0 || c->Left() < margin))
            margin = c->Left();
    return std::max(margin, band.Inset());
}
} // namespace

void TForm::FitLabels() {
    // A band spans the window when it starts at its left edge and is as wide
    // as its client area (designed width plus what it has grown by).
    const int spanning = clientWidth_ + extraWidth_;
    auto spans = [&](const TControl* band) { return band->Left() == 0 && band->Width() == spanning; };
    int extra = 0;
    for (TControl* c : Controls()) {
        auto* label = dynamic_cast<TLabel*>(c);
        auto* band = label != nullptr ? dynamic_cast<TPanel*>(label->Parent()) : nullptr;
        if (band == nullptr || band->Parent() != this || !spans(band) || !label->Visible() || !label->AutoSize())
            continue;
        // Measured against the designed width, not the current one, so the result does not depend
        // on earlier widening. With a designed width of 400, a label at 16 that is 420 wide
        // overflows by 36; a left margin of 16 makes extra 52.
        const int overflow = label->Left() + label->Width() - clientWidth_;
        // A label that shows whole stays as it is drawn, even over the bevel;
        // one that does not gets the band's left margin on its right too.
        if (overflow > 0)
            extra = std::max(extra, overflow + LeftMargin(*band));
    }
    if (extra == extraWidth_)
        return;
    // Direct children that span are widened, panels or not. The test uses the width from before
    // this change, so bands widened by an earlier call are still recognised.
    for (TControl* band : Children())
        if (spans(band))
            band->SetBounds(band->Left(), band->Top(), clientWidth_ + extra, band->Height());
    extraWidth_ = extra;
    SetBounds(Left(), Top(), clientWidth_ + extra, clientHeight_);
}

void TForm::Loaded() {
    if (scaled_)
        ScaleToScreen();
}

void TForm::ScaleToScreen() {
    const int screenPpi = ScreenPixelsPerInch();
    TFont& font = Font();
    font.SetPixelsPerInch(screenPpi);
    if (screenPpi == pixelsPerInch_)
        return;
    // The design's text height belongs to the font it was made with; the
    // font that stands in for it here is measured at the design resolution
    // instead, so that only a change of resolution rescales the layout.
    const int designHeight = Backend().TextHeight(font);
    // The design height has to be measured before this line changes the font; the ratio of the two
    // measurements, not of the resolutions, then scales the layout.
    font.SetHeight(MulDiv(font.Height(), screenPpi, pixelsPerInch_));
    const int screenHeight = Backend().TextHeight(font);
    if (screenHeight == designHeight || designHeight <= 0)
        return;
    for (TControl* c : Controls())
        c->ScaleBy(screenHeight, designHeight);
    // The form's own size uses the same ratio as its controls: text growing from 13 to 16 pixels
    // turns a client width of 400 into 492.
    SetClientWidth(MulDiv(clientWidth_, screenHeight, designHeight));
    SetClientHeight(MulDiv(clientHeight_, screenHeight, designHeight));
}

const TPropertyInfo* TForm::FindProperty(std::string_view name) const {
    // Built on the first call and shared by all forms, so the returned pointers stay valid after
    // the call. Names not found here go on to TControl.
    static const TTable table = {
        {"ClientWidth", IntegerProperty(&TForm::SetClientWidth)},
        {"ClientHeight", IntegerProperty(&TForm::SetClientHeight)},
        {"BorderStyle", EnumProperty(&TForm::SetBorderStyle, &BorderStyleByName)},
        {"Caption", StringProperty(&TForm::SetCaption)},
        {"PixelsPerInch", IntegerProperty(&TForm::SetPixelsPerInch)},
        {"TextHeight", IntegerProperty(&TForm::SetTextHeight)},
        {"Scaled", BooleanProperty(&TForm::SetScaled)},
    };
    const auto it = table.find(name);
    if (it != table.end())
        return &it->second;
    return TControl::FindProperty(name);
}

} // namespace vcl::core
