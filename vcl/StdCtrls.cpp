#include "vcl/StdCtrls.h"

#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>
#include <QFontMetrics>
#include <QPainter>
#include <climits>

namespace vcl {

namespace {
constexpr int kLabelTextFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic;

// The backstop for every way text gets in (typing, input methods...): an
// edit that makes the text too long is undone whole and inputRejected sent.
class TLengthValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return input.size() > TEdit::kTextLimit ? Invalid : Acceptable;
    }
};
} // namespace

const char* const TEdit::TooLongMessage =
    "Texte trop long : le champ accepte au plus 10000 caractères, il reste tel qu'il était";
static_assert(TEdit::kTextLimit == 10000, "the message names the limit");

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
    if (TForm* form = ParentForm())
        form->FitLabels();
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
    setValidator(new TLengthValidator(this));
    // Rejected by the validator (the length), or cut to a MaxLength the
    // form asked for, which stays Qt's own quiet business.
    connect(this, &QLineEdit::inputRejected, this, [this] {
        if (maxLength_ == 0)
            ReportTooLong();
    });
}

bool TEdit::Fits(qsizetype inserted) {
    if (text().size() - selectedText().size() + inserted <= kTextLimit)
        return true;
    ReportTooLong();
    return false;
}

void TEdit::ReportTooLong() {
    // After the event that asked, as any error of an event: the field is as
    // it was when the box comes.
    QMetaObject::invokeMethod(this, [this] {
        try {
            throw rtl::Exception(TooLongMessage);
        } catch (...) {
            if (Application != nullptr)
                Application->HandleException(this);
        }
    }, Qt::QueuedConnection);
}

void TEdit::PasteChecked() {
    if (isReadOnly() || !Fits(QGuiApplication::clipboard()->text(QClipboard::Clipboard).size()))
        return;
    paste();
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X selection: too long, it is refused.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        !isReadOnly() && !Fits(QGuiApplication::clipboard()->text(QClipboard::Selection).size())) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent* event) {
    if (event->mimeData() != nullptr && event->mimeData()->hasText() &&
        text().size() + event->mimeData()->text().size() > kTextLimit) {
        event->ignore();
        ReportTooLong();
        return;
    }
    QLineEdit::dropEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    QPointer<QMenu> menu = createStandardContextMenu();
    // Qt names its entries only by their text, which ends with the shortcut.
    const QString pasteKey = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions())
        if (action->text().endsWith(pasteKey)) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { PasteChecked(); });
        }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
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
    if (event->matches(QKeySequence::Paste)) {
        PasteChecked();
        event->accept();
        return;
    }
    // A one-line field has no lines to go up or down: Up moves as Left and
    // Down as Right, Shift extending the selection.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QKeyEvent sideways(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right, mods,
                           event->nativeScanCode(), event->nativeVirtualKey(), event->nativeModifiers(),
                           QString(), event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QLineEdit::keyPressEvent(&sideways);
        event->setAccepted(sideways.isAccepted());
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
