#include "vcl/StdCtrls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QPainter>
#include <climits>

namespace vcl {

namespace {
constexpr int kLabelTextFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic;
}

TLabel::TLabel(QWidget* parent) : QLabel(parent), TControl(this) {
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    SetParentColor(true);
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == text())
        return;
    setText(caption);
    AdjustBounds();
    update();
}

void TLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    AdjustBounds();
}

void TLabel::SetTransparent(bool on) {
    transparent_ = on;
    update();
}

void TLabel::SetFocusControl(QWidget* control) { setBuddy(control); }

void TLabel::Loaded() {
    loaded_ = true;
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!loaded_ || !autoSize_)
        return;
    // An empty caption still takes the height of a line.
    const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
    const QSize size = QFontMetrics(font()).size(kLabelTextFlags, measured);
    resize(text().isEmpty() ? 0 : size.width(), size.height());
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!transparent_)
        p.fillRect(rect(), BrushColor());
    p.setFont(font());
    p.setPen(ColorToQColor(EffectiveFont()->Color()));
    p.drawText(rect(), kLabelTextFlags, text());
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), TControl(this) {
    setFocusPolicy(Qt::StrongFocus);
    SetTabStop(true);
    SetColor(clWindow);
    setMaxLength(INT_MAX);
    setFrame(true);
    SetHideSelection(true);
}

void TEdit::SetText(const QString& text) {
    if (text == this->text())
        return;
    setText(text);
}

void TEdit::SetAutoSize(bool on) {
    autoSize_ = on;
    AdjustHeight();
}

void TEdit::SetHideSelection(bool on) {
    hideSelection_ = on;
    ColorChanged();
}

void TEdit::SetMaxLength(int length) {
    maxLength_ = length;
    setMaxLength(length > 0 ? length : INT_MAX);
}

void TEdit::SetBiDiMode(TBiDiMode mode) {
    biDiMode_ = mode;
    parentBiDiMode_ = false;
    ApplyBiDiMode();
}

bool TEdit::UseRightToLeftReading() const { return layoutDirection() == Qt::RightToLeft; }

void TEdit::ApplyBiDiMode() {
    if (biDiMode_ != bdLeftToRight && SysLocaleRightToLeft()) {
        setLayoutDirection(Qt::RightToLeft);
        setAlignment(biDiMode_ == bdRightToLeft ? Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter
                                                : Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    } else {
        setLayoutDirection(Qt::LeftToRight);
        setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
}

void TEdit::Loaded() {
    loaded_ = true;
    ApplyBiDiMode();
    AdjustHeight();
}

void TEdit::AdjustHeight() {
    if (!loaded_ || !autoSize_)
        return;
    // The font's line height and four times the 3-D edge at top and bottom.
    resize(width(), QFontMetrics(font()).height() + 8);
}

void TEdit::FontChanged() {
    QPalette pal = palette();
    pal.setColor(QPalette::Text, ColorToQColor(Font()->Color()));
    setPalette(pal);
    ColorChanged();
    AdjustHeight();
}

void TEdit::ColorChanged() {
    QPalette pal = palette();
    const QColor base = BrushColor();
    pal.setColor(QPalette::Base, base);
    // Without the focus, or in an inactive window, the selection is not shown.
    const QColor text = pal.color(QPalette::Active, QPalette::Text);
    const QColor highlight = QPalette().color(QPalette::Active, QPalette::Highlight);
    const QColor highlighted = QPalette().color(QPalette::Active, QPalette::HighlightedText);
    pal.setColor(QPalette::Inactive, QPalette::Highlight, hideSelection_ ? base : highlight);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, hideSelection_ ? text : highlighted);
    setPalette(pal);
    update();
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    // A character with Alt is an accelerator for the form, never typed.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Arriving by keyboard, or the window's first activation, selects the
    // whole text so that typing replaces it; a click only places the caret.
    const bool select = autoSelect_ && reason != Qt::MouseFocusReason &&
                        reason != Qt::PopupFocusReason &&
                        (reason != Qt::ActiveWindowFocusReason || !activatedBefore_);
    if (reason == Qt::ActiveWindowFocusReason || window()->isActiveWindow())
        activatedBefore_ = true;
    QLineEdit::focusInEvent(event);
    if (select)
        selectAll();
}

} // namespace vcl
