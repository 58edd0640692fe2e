#pragma once
// What every control of a form shares, whatever Qt widget it is built on:
// bounds in its parent's client area, colour, font, hint, tab order. A
// control class derives from its Qt widget and from TControl, and lists the
// published properties with the macros below so that the form reader can set
// them by name.
#include <QWidget>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

namespace vcl {

class TForm;

class TControl : public ILoaded {
public:
    explicit TControl(QWidget* self);
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    QWidget* Widget() const { return self_; }
    // The control a widget is, or nullptr.
    static TControl* Of(QWidget* widget);
    // The control that contains this one (nullptr for a form).
    TControl* ParentControl() const;
    TForm* ParentForm() const;

    int Left() const;
    void SetLeft(int left);
    int Top() const;
    void SetTop(int top);
    int Width() const;
    virtual void SetWidth(int width);
    int Height() const;
    virtual void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);
    // The colour the control paints its background with.
    QColor BrushColor() const;

    TFont* Font() const { return font_; }
    bool ParentFont() const { return parentFont_; }
    // The font the control draws with: its parent's while ParentFont holds.
    const TFont* EffectiveFont() const;
    void SetParentFont(bool on);

    QString Hint() const { return hint_; }
    void SetHint(const QString& hint) { hint_ = hint; }
    // ShowHint as the hint machinery sees it: taken from the parent while
    // ParentShowHint holds.
    bool ShowHint() const;
    void SetShowHint(bool on);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool on) { parentShowHint_ = on; }

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on) { tabStop_ = on; }
    // Can hold the keyboard focus (a windowed control, visible and enabled).
    virtual bool CanFocus() const;

    // The character after a single "&" in the caption, upper-cased, for a
    // control that a form clicks by that letter; null for any other.
    virtual QChar Accelerator() const { return {}; }
    // Runs what a click runs; nothing for a control that is not clicked.
    virtual void Click() {}
    // Reads right to left (the hint then lays out that way too).
    virtual bool UseRightToLeftReading() const { return false; }

    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool Enabled() const;
    void SetEnabled(bool on);

    // Multiplies every edge by m / d, and the own font's size in points.
    virtual void ScaleBy(int m, int d);

    void Loaded() override {}

    // While a form is read, font changes are kept and reach the widget once,
    // at EndLoading: each one would otherwise load a font Qt never draws with.
    void BeginLoading() { loading_ = true; }
    void EndLoading();

    // Order of creation within the form; breaks ties of TabOrder.
    int CreationIndex() const { return creationIndex_; }

protected:
    // The font (own or inherited) reached the widget.
    virtual void FontChanged() {}
    // The effective colour changed.
    virtual void ColorChanged() { self_->update(); }

private:
    void ApplyFont();

    QWidget* self_;
    TFont* font_;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    bool parentFont_ = true;
    QString hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    int tabOrder_ = -1;
    bool tabStop_ = false;
    bool visible_ = true;
    bool loading_ = false;
    bool fontPending_ = false;
    int creationIndex_;
};

// Properties every control publishes.
#define VCL_CONTROL_PROPERTIES                                                         \
    Q_PROPERTY(int Left READ Left WRITE SetLeft)                                       \
    Q_PROPERTY(int Top READ Top WRITE SetTop)                                          \
    Q_PROPERTY(int Width READ Width WRITE SetWidth)                                    \
    Q_PROPERTY(int Height READ Height WRITE SetHeight)                                 \
    Q_PROPERTY(vcl::TColor Color READ Color WRITE SetColor)                            \
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)                 \
    Q_PROPERTY(vcl::TFont* Font READ Font)                                             \
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)                    \
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)                                   \
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)                          \
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)        \
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)                             \
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)

// And those of controls that can hold the focus.
#define VCL_WINCONTROL_PROPERTIES                                                      \
    VCL_CONTROL_PROPERTIES                                                             \
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)                           \
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)

// The screen's resolution in pixels per inch; a test may set another (0 goes
// back to the screen's own).
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int ppi);

// Whether the system reads right to left: the application's layout direction
// or the locale's text direction, checked once; a test may force it.
bool SysLocaleRightToLeft();
void SetSysLocaleRightToLeft(int forced); // -1 the system's, 0 no, 1 yes

// The look of every form: the "Windows" style and its palette, whatever the
// desktop; "MS Sans Serif" stands for a sans-serif family that exists here.
void InitControls();

} // namespace vcl
