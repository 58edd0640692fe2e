/*
 * Holds the state of components, fonts and controls, and passes changes on to a platform peer when
 * one exists. Two trees run side by side: the owner deletes its components, while the parent
 * supplies position in the window and inherited colour, font and hint settings. Setters store the
 * value first and then notify the peer, so a control can be set up before CreateHandle makes its
 * peer. FindProperty maps property names to setters through static tables. The last functions find
 * hint texts, scale by screen resolution, place windows and choose high-contrast colours.
 */
#include "vcl/core/Controls.h"

#include <algorithm>
#include <map>

#include "vcl/core/Forms.h"
#include "vcl/core/Hints.h"

namespace vcl::core {

namespace {
// Only ever grows; CreateHandle sorts siblings by it.
int nextCreationIndex = 0;
// Zero or less means that the backend's value is used.
int screenPpiOverride = 0;

using TTable = std::map<std::string, TPropertyInfo, std::less<>>;

// The transparent std::less<> lets a string_view be looked up without building a string. The
// result points into the table, so the table must outlive it, as the static ones here do.
const TPropertyInfo* Lookup(const TTable& table, std::string_view name) {
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}
} // namespace

TObject::~TObject() = default;
const TPropertyInfo* TObject::FindProperty(std::string_view) const { return nullptr; }

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    // Owned components go first, the last made first.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        // Cut loose before the delete, so that the component's own destructor does not search the
        // list being emptied here.
        c->owner_ = nullptr;
        delete c;
    }
    if (owner_ != nullptr)
        std::erase(owner_->components_, this);
}

// Looks at directly owned components only, not at what they own in turn; the first match wins.
TComponent* TComponent::FindComponent(std::string_view name) const {
    for (TComponent* c : components_)
        if (c->Name() == name)
            return c;
    return nullptr;
}

// ---- TFont -------------------------------------------------------------------

void TFont::SetName(const std::string& name) {
    // An equal value must not count as a change, because the change callback of a control's font
    // turns parentFont_ off. The other setters follow the same rule.
    if (name == name_)
        return;
    name_ = name;
    Changed();
}
void TFont::SetHeight(int height) {
    if (height == height_)
        return;
    height_ = height;
    Changed();
}
// Heights are negative for positive point sizes: at 96 pixels per inch, size 9 is stored as height
// -12, and -12 reads back as 9.
int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, pixelsPerInch_, 72)); }
void TFont::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Changed();
}
void TFont::SetStyle(TFontStyles style) {
    if (style == style_)
        return;
    style_ = style;
    Changed();
}
void TFont::SetCharset(TFontCharset charset) {
    if (charset == charset_)
        return;
    charset_ = charset;
    Changed();
}
// Copies the fields directly and reports one change at the end, even if nothing differed. OnChange
// is not copied, so each font keeps its own listener.
void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    charset_ = other.charset_;
    pixelsPerInch_ = other.pixelsPerInch_;
    Changed();
}

const TPropertyInfo* TFont::FindProperty(std::string_view name) const {
    static const TTable table = {
        {"Name", StringProperty(&TFont::SetName)},
        {"Height", IntegerProperty(&TFont::SetHeight)},
        {"Size", IntegerProperty(&TFont::SetSize)},
        {"Color", EnumProperty(&TFont::SetColor, &ColorByName)},
        {"Style", EnumProperty(&TFont::SetStyle, &FontStyleByName, true)},
        {"Charset", EnumProperty(&TFont::SetCharset, &CharsetByName)},
    };
    return Lookup(table, name);
}

// ---- TControl ----------------------------------------------------------------

TControl::TControl(TComponent* owner, TControl* parent)
    : TComponent(owner), parent_(parent), creationIndex_(nextCreationIndex++) {
    if (parent_ != nullptr)
        parent_->children_.push_back(this);
    font_.SetPixelsPerInch(ScreenPixelsPerInch());
    // Installed after the resolution is set, so that set-up cannot trigger it. Any later change to
    // the control's own font ends its following of the parent's font.
    font_.OnChange = [this] {
        parentFont_ = false;
        FontChanged();
        if (peer_)
            peer_->FontChanged();
    };
}

// The peers of the whole subtree go first. Children are only detached, not deleted, since their
// lifetime belongs to their owner.
TControl::~TControl() {
    ForgetHintControl(this);
    DestroyHandle();
    if (parent_ != nullptr)
        std::erase(parent_->children_, this);
    for (TControl* child : children_)
        child->parent_ = nullptr;
}

// Climbs to the topmost control, which may be this one; the result is null when that is not a
// form.
TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->parent_ != nullptr)
        c = c->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (peer_)
        peer_->BoundsChanged();
}

void TControl::SetColor(TColor color) {
    parentColor_ = false;
    if (color == color_)
        return;
    color_ = color;
    if (peer_)
        peer_->ColorChanged();
}

void TControl::SetParentColor(bool on) {
    if (on == parentColor_)
        return;
    parentColor_ = on;
    if (peer_)
        peer_->ColorChanged();
}

// Climbs until a control has its own colour. A control without a parent uses color_ even with
// parentColor_ set.
TColor TControl::BrushColor() const {
    if (parentColor_ && parent_ != nullptr)
        return parent_->BrushColor();
    return color_;
}

TColor TControl::PaintedBrushColor() const { return ContrastBackground(BrushColor(), Backend().HighContrast()); }

TColor TControl::PaintedTextColor() const {
    return ContrastText(EffectiveFont().Color(), BrushColor(), Backend().HighContrast());
}

const TFont& TControl::EffectiveFont() const {
    if (parentFont_ && parent_ != nullptr)
        return parent_->EffectiveFont();
    return font_;
}

void TControl::SetParentFont(bool on) {
    parentFont_ = on;
    if (on && parent_ != nullptr) {
        font_.Assign(parent_->Font());
        // Assign has just fired OnChange, which cleared the flag, so it has to be set again.
        parentFont_ = true;
    }
}

bool TControl::ShowHint() const {
    if (parentShowHint_ && parent_ != nullptr)
        return parent_->ShowHint();
    return showHint_;
}

void TControl::SetShowHint(bool on) {
    showHint_ = on;
    parentShowHint_ = false;
}

void TControl::SetVisible(bool on) {
    if (on == visible_)
        return;
    visible_ = on;
    if (peer_)
        peer_->VisibleChanged();
}

void TControl::SetEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    if (peer_)
        peer_->EnabledChanged();
}

// Scales the edges, not the width and height, so that touching controls still touch after
// rounding. At 4/3, left 10 and width 10 become left 13 and right 27, so width 14; a neighbour at
// 20 also moves to 27. Scaling the width alone would give 13 and leave a gap.
void TControl::ScaleBy(int m, int d) {
    const int left = MulDiv(left_, m, d);
    const int top = MulDiv(top_, m, d);
    const int right = MulDiv(left_ + width_, m, d);
    const int bottom = MulDiv(top_ + height_, m, d);
    SetBounds(left, top, right - left, bottom - top);
    // A font that follows the parent is left alone, as its size comes from there.
    if (!parentFont_) {
        font_.SetSize(MulDiv(font_.Size(), m, d));
        parentFont_ = false;
    }
}

void TControl::CreateHandle() {
    // An existing peer is kept, so a repeated call only creates those still lacking. This
    // control's peer is made before its children's.
    if (!peer_)
        peer_ = Backend().CreatePeer(*this);
    // Sorting a copy leaves the order of children_ as it is.
    std::vector<TControl*> children = children_;
    std::stable_sort(children.begin(), children.end(),
                     [](const TControl* a, const TControl* b) { return a->creationIndex_ < b->creationIndex_; });
    for (TControl* child : children)
        child->CreateHandle();
}

void TControl::DestroyHandle() {
    // Children's peers go before their parent's, the reverse of creation.
    for (TControl* child : children_)
        child->DestroyHandle();
    peer_.reset();
}

void TControl::SetFocus() {
    // Without a peer the request is dropped, not remembered.
    if (peer_)
        peer_->SetFocus();
}

const TPropertyInfo* TControl::FindProperty(std::string_view name) const {
    static const TTable table = [] {
        TTable t = {
            {"Left", IntegerProperty(&TControl::SetLeft)},
            {"Top", IntegerProperty(&TControl::SetTop)},
            {"Width", IntegerProperty(&TControl::SetWidth)},
            {"Height", IntegerProperty(&TControl::SetHeight)},
            {"Color", EnumProperty(&TControl::SetColor, &ColorByName)},
            {"ParentColor", BooleanProperty(&TControl::SetParentColor)},
            {"ParentFont", BooleanProperty(&TControl::SetParentFont)},
            {"Hint", StringProperty(&TControl::SetHint)},
            {"ShowHint", BooleanProperty(&TControl::SetShowHint)},
            {"ParentShowHint", BooleanProperty(&TControl::SetParentShowHint)},
            {"Visible", BooleanProperty(&TControl::SetVisible)},
            {"Enabled", BooleanProperty(&TControl::SetEnabled)},
        };
        TPropertyInfo font;
        font.kind = TPropertyInfo::Object;
        // Gives access to the control's own font, whose FindProperty then resolves names such as
        // "Size". The cast requires the object to be a TControl.
        font.object = [](TObject& o) -> TObject* { return &static_cast<TControl&>(o).Font(); };
        t.emplace("Font", std::move(font));
        return t;
    }();
    return Lookup(table, name);
}

// Climbs twice: first to the nearest control that shows hints, then from there to the nearest text
// that is not empty. A control with ShowHint off therefore has its own text passed over, and a
// parent's may be shown instead.
std::string FindHintText(const TControl* control) {
    const TControl* hintControl = control;
    while (hintControl != nullptr && !hintControl->ShowHint())
        hintControl = hintControl->Parent();
    for (const TControl* c = hintControl; c != nullptr; c = c->Parent())
        if (!c->Hint().empty())
            return c->Hint();
    return {};
}

void SetHintFont(TFont& font) {
    // The resolution must come first, because SetSize uses it to turn points into a height.
    font.SetPixelsPerInch(ScreenPixelsPerInch());
    font.SetSize(kHintFontSize);
}

int HintScaled(int pixelsAt96) { return MulDiv(pixelsAt96, ScreenPixelsPerInch(), 96); }

int ScreenPixelsPerInch() { return screenPpiOverride > 0 ? screenPpiOverride : Backend().ScreenPixelsPerInch(); }
void SetScreenPixelsPerInch(int ppi) { screenPpiOverride = ppi; }

// Moves the rectangle without resizing it. In an area from 0 to 1000, 900 to 1100 moves by -100 to
// 800 to 1000. A span from 200 to 1400 is too long: -400 would put its start at -200, so the shift
// becomes -200 and it ends up at 0 to 1200.
TRect KeepInWorkArea(const TRect& bounds, const TRect& workArea) {
    if (workArea.Empty())
        return bounds;
    const auto shift = [](int low, int high, int areaLow, int areaHigh) {
        int by = 0;
        if (high > areaHigh)
            by = areaHigh - high; // back inside on the far side
        if (low + by < areaLow)
            by = areaLow - low; // but the near edge wins
        return by;
    };
    const int dx = shift(bounds.left, bounds.right, workArea.left, workArea.right);
    const int dy = shift(bounds.top, bounds.bottom, workArea.top, workArea.bottom);
    return {bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
}

// Only fixed colours are replaced; system colours already follow the user's scheme.
TColor ContrastBackground(TColor background, bool highContrast) {
    return highContrast && !IsSystemColor(background) ? clBtnFace : background;
}

TColor ContrastText(TColor text, TColor background, bool highContrast) {
    if (!highContrast || IsSystemColor(text))
        return text;
    // Picks the text colour that pairs with the background actually painted. A fixed background
    // becomes clBtnFace and so gets clBtnText from the default case.
    switch (ContrastBackground(background, true)) {
    case clWindow: return clWindowText;
    case clHighlight: return clHighlightText;
    case clInfoBk: return clInfoText;
    default: return clBtnText;
    }
}

} // namespace vcl::core
