#pragma once
// The component model, written once for every platform: objects with
// published properties by name, components owned by components, controls
// with their bounds, colour, font, hint and tab order, and the rules that
// follow from them (inherited font, colour and ShowHint, the hint text, the
// tab cycle, scaling). State lives here; the platform's window for a control
// is its peer (TControlPeer), made by the backend (TBackend) once the form is
// loaded, and every later change is pushed to it. No toolkit and no system
// type: a backend is a folder of its own (vcl/qt/, vcl/win32/) that
// implements the two interfaces at the end of this file, the application's
// platform (vcl/core/Platform.h) and the hint's surface (vcl/core/Hints.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/core/Types.h"

namespace vcl::core {

class TObject;
class TControl;
class THintSurface;
class TForm;
class TFont;

// How a published property is set from a stored form definition.
struct TPropertyInfo {
    enum Kind { Integer, Boolean, String, Enum, Set, Reference, Object } kind = Integer;
    // Enum and Set: the value of an identifier.
    std::optional<std::int64_t> (*byName)(std::string_view) = nullptr;
    std::function<void(TObject&, std::int64_t)> setInteger; // Integer, Boolean, Enum, Set
    std::function<void(TObject&, const std::string&)> setText; // String
    std::function<bool(TObject&, TObject*)> setReference;      // false: not of the wanted class
    std::function<TObject*(TObject&)> object;                  // Object: a sub-object (Font)
};

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject();
    // The published property of that name, or null.
    virtual const TPropertyInfo* FindProperty(std::string_view name) const;
};

// An object with an owner, which destroys it, and a name.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::vector<TComponent*>& Components() const { return components_; }
    // The owned component of that name, or null.
    TComponent* FindComponent(std::string_view name) const;

private:
    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
};

// A control's font. A negative Height is the character height in pixels
// without internal leading; Size is in points at PixelsPerInch.
class TFont : public TObject {
public:
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
    void Assign(const TFont& other);

    std::function<void()> OnChange;
    const TPropertyInfo* FindProperty(std::string_view name) const override;

private:
    void Changed() {
        if (OnChange)
            OnChange();
    }
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontStyles style_ = 0;
    TFontCharset charset_ = kDefaultCharset;
    int pixelsPerInch_ = 96;
};

// The shape of every click handler: the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

struct TSize {
    int width = 0;
    int height = 0;
};

// A rectangle on the screen; right and bottom lie just outside it.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const TRect&) const = default;
};

// Where a window with `bounds` goes so that all of it lies inside the work
// area of its monitor (the screen less the taskbar): moved left, or up, as
// little as needed, never past the work area's left or top edge (a window
// wider than the work area keeps its title bar and its start on screen).
// An empty work area (none known) leaves the window where it is.
TRect KeepInWorkArea(const TRect& bounds, const TRect& workArea);

// The platform's side of one control: made by the backend when the form's
// windows are created, told of every change afterwards. Everything it shows
// it reads back from its control.
class TControlPeer {
public:
    virtual ~TControlPeer() = default;
    virtual void BoundsChanged() = 0;
    virtual void TextChanged() = 0;
    virtual void FontChanged() = 0;
    virtual void ColorChanged() = 0;
    virtual void VisibleChanged() = 0;
    virtual void EnabledChanged() = 0;
    virtual bool Focused() const = 0;
    virtual void SetFocus() = 0;
    // What the user typed, for a control that takes text.
    virtual std::string Text() const = 0;
    // The native handle (a window handle), opaque here.
    virtual void* Handle() const = 0;
    // The focus moved here by the keyboard (Tab, Shift+Tab, the arrows, the
    // first activation); forward: as by Tab.
    virtual void FocusByKeyboard(bool /*forward*/) { SetFocus(); }
    // The focus given at the window's first activation.
    virtual void FocusOnActivation() { FocusByKeyboard(true); }
    // The whole text selected, for a control that takes text.
    virtual void SelectAll() {}
};

class TControl : public TComponent {
public:
    TControl(TComponent* owner, TControl* parent);
    ~TControl() override;

    TControl* Parent() const { return parent_; }
    const std::vector<TControl*>& Children() const { return children_; }
    TForm* ParentForm() const;

    int Left() const { return left_; }
    void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
    int Top() const { return top_; }
    void SetTop(int top) { SetBounds(left_, top, width_, height_); }
    int Width() const { return width_; }
    void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
    int Height() const { return height_; }
    void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
    virtual void SetBounds(int left, int top, int width, int height);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);
    // The colour the control fills its background with (its parent's while ParentColor holds).
    TColor BrushColor() const;
    // The colours it is painted with: its own, or, when the system shows
    // high contrast (TBackend::HighContrast), the system's in place of the
    // plain ones (ContrastBackground, ContrastText).
    TColor PaintedBrushColor() const;
    TColor PaintedTextColor() const;

    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool on);
    // The font the control draws with: its parent's while ParentFont holds.
    const TFont& EffectiveFont() const;

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    // ShowHint as the hint machinery sees it: the parent's while ParentShowHint holds.
    bool ShowHint() const;
    void SetShowHint(bool on);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool on) { parentShowHint_ = on; }

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on) { tabStop_ = on; }
    // Can hold the keyboard focus: a windowed control that takes it, visible and enabled.
    virtual bool CanFocus() const { return false; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    // The character after a single "&" in the caption, upper-cased, for a
    // control the form clicks by that letter; 0 for any other.
    virtual char32_t Accelerator() const { return 0; }
    // Runs what a click runs; nothing for a control that is not clicked.
    virtual void Click() {}
    // Reads right to left (the hint then lays out that way too).
    virtual bool UseRightToLeftReading() const { return false; }
    // Binds an event ("OnClick"); false when the control has none of that name.
    virtual bool SetEvent(std::string_view /*name*/, TNotifyEvent /*handler*/) { return false; }

    // Multiplies every edge by m / d, and the own font's size in points.
    virtual void ScaleBy(int m, int d);
    // After the whole form definition has been read.
    virtual void Loaded() {}
    int CreationIndex() const { return creationIndex_; }

    // The platform window: made for this control and every child (creation
    // order), current state pushed at once.
    void CreateHandle();
    // The platform windows of the children, then this control's, so that no
    // window takes a child's window with it behind the child's peer.
    void DestroyHandle();
    TControlPeer* Peer() const { return peer_.get(); }
    bool HandleAllocated() const { return peer_ != nullptr; }
    bool Focused() const { return peer_ != nullptr && peer_->Focused(); }
    void SetFocus();

    const TPropertyInfo* FindProperty(std::string_view name) const override;

protected:
    virtual void FontChanged() {}
    TControlPeer* peer() const { return peer_.get(); }

private:
    TControl* parent_;
    std::vector<TControl*> children_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    TFont font_;
    bool parentFont_ = true;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    int tabOrder_ = -1;
    bool tabStop_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    int creationIndex_;
    std::unique_ptr<TControlPeer> peer_;
};

// The hint of a control: the first of it and its parents with ShowHint
// gives the hint control, then the first of that and its parents with a
// Hint gives the text. Empty when none.
std::string FindHintText(const TControl* control);

// The hint's timing and place, on every platform (THints): it shows once
// the pointer has rested this long (ms), stays this long, and sits this far
// below the pointer, under its arrow.
constexpr int kHintPause = 500;
constexpr int kHintHidePause = 2500;
constexpr int kCursorHeight = 20;
// The hint at the screen's resolution, as the system's own hint follows it:
// its font of 8 points (-11 pixels at 96 pixels per inch), and the lengths
// of its frame and place, given at 96 pixels per inch.
constexpr int kHintFontSize = 8;
void SetHintFont(TFont& font);
int HintScaled(int pixelsAt96);

// High contrast: the system's colours in place of the form's own. A plain
// background (clNone's white included) gives way to clBtnFace; a plain text
// colour to the system's text colour for the background it stands on after
// that (clWindowText on clWindow, clHighlightText on clHighlight, clInfoText
// on clInfoBk, clBtnText elsewhere). System colours stay, as they follow the
// system already; outside high contrast every colour stays.
TColor ContrastBackground(TColor background, bool highContrast);
TColor ContrastText(TColor text, TColor background, bool highContrast);

// What a platform gives the component model. One backend is linked into a
// program; it registers itself (RegisterWidgetSet).
class TBackend {
public:
    virtual ~TBackend() = default;
    virtual std::unique_ptr<TControlPeer> CreatePeer(TControl& control) = 0;
    virtual int ScreenPixelsPerInch() = 0;
    // One line of text in a font, tabs expanded, "&" shown as written.
    virtual TSize TextExtent(const TFont& font, std::string_view text) = 0;
    // The height of a line of the font (its cell).
    virtual int LineHeight(const TFont& font) = 0;
    // The height of text in the font as a form's TextHeight counts it, which
    // the form scales by: that of "0" unless the toolkit counts otherwise.
    virtual int TextHeight(const TFont& font) { return TextExtent(font, "0").height; }
    // The system reads right to left (checked once).
    virtual bool SysLocaleRightToLeft() = 0;
    // An event's error ends what the mouse was doing: a control that holds
    // the pointer lets it go, whether a box follows or not (EAbort).
    virtual void CancelMouseCapture() {}

    // The work area of the monitor a form is on, for KeepInWorkArea; empty
    // where the platform does not say (the window is then not moved).
    virtual TRect WorkAreaOf(const TControl& /*form*/) { return {}; }
    // Text (UTF-8) for other programs to paste; false when the clipboard
    // could not be had.
    virtual bool SetClipboardText(const std::string& /*text*/) { return false; }
    // Whether the user asked the system for high contrast; the form's plain
    // colours then give way (ContrastText, ContrastBackground).
    virtual bool HighContrast() { return false; }
    // The window and timers of the hint (vcl/core/Hints.h); null: no hints.
    virtual THintSurface* HintSurface() { return nullptr; }
    // The stored definition of a form class (its text form), from the
    // program's resources, by its name (the class's in upper case); none
    // when the program holds no such resource.
    virtual std::optional<std::string> FormResource(std::string_view /*name*/) { return std::nullopt; }
    // Screen readers told to speak a control's new text, politely (after
    // what they are saying, the focus left where it is): TLabel::Announced.
    virtual void Announce(const TControl& /*control*/, const std::string& /*text*/) {}
};
// The backend the program was linked with (vcl/core/Platform.h).
TBackend& Backend();

// The screen's pixels per inch; a test may set another (0: the screen's).
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int ppi);

// Helpers for property tables.
template <class T>
TPropertyInfo IntegerProperty(void (T::*set)(int)) {
    TPropertyInfo p;
    p.kind = TPropertyInfo::Integer;
    p.setInteger = [set](TObject& o, std::int64_t v) { (static_cast<T&>(o).*set)(static_cast<int>(v)); };
    return p;
}
template <class T>
TPropertyInfo BooleanProperty(void (T::*set)(bool)) {
    TPropertyInfo p;
    p.kind = TPropertyInfo::Boolean;
    p.setInteger = [set](TObject& o, std::int64_t v) { (static_cast<T&>(o).*set)(v != 0); };
    return p;
}
template <class T>
TPropertyInfo StringProperty(void (T::*set)(const std::string&)) {
    TPropertyInfo p;
    p.kind = TPropertyInfo::String;
    p.setText = [set](TObject& o, const std::string& v) { (static_cast<T&>(o).*set)(v); };
    return p;
}
template <class T, class E>
TPropertyInfo EnumProperty(void (T::*set)(E), std::optional<std::int64_t> (*byName)(std::string_view),
                           bool isSet = false) {
    TPropertyInfo p;
    p.kind = isSet ? TPropertyInfo::Set : TPropertyInfo::Enum;
    p.byName = byName;
    p.setInteger = [set](TObject& o, std::int64_t v) {
        (static_cast<T&>(o).*set)(static_cast<E>(static_cast<std::uint32_t>(v)));
    };
    return p;
}
template <class T, class C>
TPropertyInfo ReferenceProperty(void (T::*set)(C*)) {
    TPropertyInfo p;
    p.kind = TPropertyInfo::Reference;
    p.setReference = [set](TObject& o, TObject* target) {
        C* c = dynamic_cast<C*>(target);
        if (c == nullptr)
            return false;
        (static_cast<T&>(o).*set)(c);
        return true;
    };
    return p;
}

} // namespace vcl::core
