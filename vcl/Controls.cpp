/*
 * Adds a form control's bounds, colour, font, hint and visibility to a Qt widget. Colour, font and
 * hint display are resolved on each read: while the matching parent flag holds, the question
 * climbs to the nearest containing control, and the own value serves when there is none. A change
 * to the own font arrives through its Changed signal and reaches the widget at once, or in one go
 * at EndLoading while a form is being read. The remaining functions hold process-wide settings:
 * resolution, reading direction and style.
 */
#include "vcl/Controls.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

namespace vcl {

namespace {
// Counts across all forms and is never reset, so only the order of two indices means anything.
int nextCreationIndex = 0;
int screenPpiOverride = 0;
int rightToLeftForced = -1;
} // namespace

TControl::TControl(QWidget* self)
    : self_(self), font_(new TFont(self)), creationIndex_(nextCreationIndex++) {
    // Done before the connection below, so that a Changed signal from it cannot switch ParentFont
    // off.
    font_->SetPixelsPerInch(ScreenPixelsPerInch());
    // The hint machinery follows the pointer over every control.
    self->setMouseTracking(true);
    QObject::connect(font_, &TFont::Changed, self, [this] {
        parentFont_ = false;
        if (loading_)
            fontPending_ = true;
        else
            ApplyFont();
    });
}

void TControl::EndLoading() {
    loading_ = false;
    if (fontPending_) {
        fontPending_ = false;
        ApplyFont();
    }
}

TControl::~TControl() = default;

// QWidget and TControl are unrelated bases, so only a dynamic_cast gets from one to the other; a
// plain Qt widget or null gives nullptr.
TControl* TControl::Of(QWidget* widget) { return dynamic_cast<TControl*>(widget); }

TControl* TControl::ParentControl() const {
    if (self_->isWindow())
        return nullptr;
    for (QWidget* w = self_->parentWidget(); w; w = w->parentWidget()) {
        // Plain Qt widgets in between are skipped. The window itself is still tested before the
        // climb stops, so a form is found but never what owns it.
        if (TControl* c = Of(w))
            return c;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

int TControl::Left() const { return self_->x(); }
void TControl::SetLeft(int left) { self_->move(left, self_->y()); }
int TControl::Top() const { return self_->y(); }
void TControl::SetTop(int top) { self_->move(self_->x(), top); }
int TControl::Width() const { return self_->width(); }
void TControl::SetWidth(int width) { self_->resize(width, self_->height()); }
int TControl::Height() const { return self_->height(); }
void TControl::SetHeight(int height) { self_->resize(self_->width(), height); }

void TControl::SetBounds(int left, int top, int width, int height) {
    self_->setGeometry(left, top, width, height);
}

void TControl::SetColor(TColor color) {
    parentColor_ = false;
    if (color == color_)
        return;
    color_ = color;
    ColorChanged();
}

void TControl::SetParentColor(bool on) {
    if (on == parentColor_)
        return;
    parentColor_ = on;
    ColorChanged();
}

QColor TControl::BrushColor() const {
    if (parentColor_)
        if (const TControl* parent = ParentControl())
            return parent->BrushColor();
    return ColorToQColor(color_);
}

const TFont* TControl::EffectiveFont() const {
    if (parentFont_)
        if (const TControl* parent = ParentControl())
            return parent->EffectiveFont();
    return font_;
}

void TControl::SetParentFont(bool on) {
    parentFont_ = on;
    // Assigning can raise Changed, whose slot clears parentFont_; hence the flag is set again
    // afterwards.
    if (on)
        if (const TControl* parent = ParentControl())
            font_->Assign(*parent->Font()), parentFont_ = true;
}

void TControl::ApplyFont() {
    self_->setFont(font_->ToQFont());
    // Called once the widget has the new font, so an override can measure with it.
    FontChanged();
    self_->update();
}

bool TControl::ShowHint() const {
    if (parentShowHint_)
        if (const TControl* parent = ParentControl())
            return parent->ShowHint();
    return showHint_;
}

void TControl::SetShowHint(bool on) {
    showHint_ = on;
    parentShowHint_ = false;
}

bool TControl::CanFocus() const {
    // Tests the visible_ flag, not the widget's isVisible(), so controls of a form not yet shown
    // count as well.
    return self_->focusPolicy() != Qt::NoFocus && self_->isEnabled() && visible_;
}

void TControl::SetVisible(bool on) {
    visible_ = on;
    // For a window only the flag is recorded; it is neither shown nor hidden here.
    if (!self_->isWindow())
        self_->setVisible(on);
}

bool TControl::Enabled() const { return self_->isEnabled(); }
void TControl::SetEnabled(bool on) { self_->setEnabled(on); }

void TControl::ScaleBy(int m, int d) {
    const QRect r = self_->geometry();
    // Edges are scaled, not sizes, so that touching controls still touch after rounding. At 6 / 5,
    // left 2 and width 3 give edges 2 and 6, so the width becomes 4, and a neighbour starting at 5
    // moves to 6.
    const int left = MulDiv(r.x(), m, d);
    const int top = MulDiv(r.y(), m, d);
    const int right = MulDiv(r.x() + r.width(), m, d);
    const int bottom = MulDiv(r.y() + r.height(), m, d);
    self_->setGeometry(left, top, right - left, bottom - top);
    // An inherited font is left alone: resizing the own one could raise Changed and end the
    // inheritance.
    if (!parentFont_) {
        font_->SetSize(MulDiv(font_->Size(), m, d));
        parentFont_ = false;
    }
}

int ScreenPixelsPerInch() {
    if (screenPpiOverride > 0)
        return screenPpiOverride;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 96;
}

void SetScreenPixelsPerInch(int ppi) { screenPpiOverride = ppi; }

bool SysLocaleRightToLeft() {
    // Looked at on every call, ahead of the cached answer, so forcing and releasing work at any
    // time.
    if (rightToLeftForced >= 0)
        return rightToLeftForced == 1;
    static const bool system = QGuiApplication::layoutDirection() == Qt::RightToLeft ||
                               QLocale().textDirection() == Qt::RightToLeft;
    return system;
}

void SetSysLocaleRightToLeft(int forced) { rightToLeftForced = forced; }

void InitControls() {
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        // The application takes ownership of the style, so it is not deleted here and still serves
        // for the palette.
        QApplication::setStyle(style);
        QApplication::setPalette(style->standardPalette());
    }
}

} // namespace vcl
