/*
 * Puts a one-line label and a one-line edit on screen for the core controls they hold by
 * reference, so a core control must outlive any use its widget makes of it. Text and colours come
 * from the core side: TextChanged pulls the new text, while painting or the palette takes the
 * colours. For the edit, paste, middle click and drop are measured before Qt inserts anything, so
 * an oversized insertion is refused whole. Typing has no such check and relies on the validator
 * behind it. Focus changes go the other way: the widget reports the cause and the core decides
 * whether to select.
 */
#include "vcl/qt/StdCtrls.h"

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

namespace vcl::qt {

namespace {

// The backstop for every way text gets in (typing, input methods...): an
// edit that makes the text too long is undone whole and inputRejected sent.
class TLengthValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Sizes are UTF-16 units, so a character outside the basic plane counts as two. A text of
    // exactly kTextLimit passes; one unit more is Invalid.
    State validate(QString& input, int&) const override {
        return input.size() > core::TEdit::kTextLimit ? Invalid : Acceptable;
    }
};
} // namespace

TQtLabel::TQtLabel(core::TLabel& label) : QLabel(WidgetOf(label.Parent())), TQtControl(this, label), label_(label) {
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setText(QString::fromStdString(label.Caption()));
    Init();
}

void TQtLabel::TextChanged() {
    setText(QString::fromStdString(label_.Caption()));
    update();
}

void TQtLabel::contextMenuEvent(QContextMenuEvent* event) {
    // A copyable label with an empty caption has nothing to copy, so it is treated like one that
    // is not copyable.
    if (!label_.Copyable() || label_.Caption().empty()) {
        QLabel::contextMenuEvent(event);
        return;
    }
    auto* menu = new QMenu(this);
    QAction* copy = menu->addAction(QString::fromUtf8(core::kCopyCaption));
    copy->setShortcut(QKeySequence(kCopyKey));
    copy->setShortcutVisibleInContextMenu(true);
    connect(copy, &QAction::triggered, this, [this] { label_.CopyToClipboard(); });
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

// Draws everything itself without QLabel's painting. A transparent label skips the fill, which
// leaves what lies behind it visible.
void TQtLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!label_.Transparent())
        p.fillRect(rect(), BrushColor());
    p.setFont(font());
    p.setPen(TextColor());
    p.drawText(rect(), kLabelTextFlags, text());
}

TQtEdit::TQtEdit(core::TEdit& edit) : QLineEdit(WidgetOf(edit.Parent())), TQtControl(this, edit), edit_(edit) {
    setFocusPolicy(Qt::StrongFocus);
    // A MaxLength of 0 means no limit from the form: INT_MAX replaces Qt's default of 32767, which
    // would cut the text silently.
    setMaxLength(edit.MaxLength() > 0 ? edit.MaxLength() : INT_MAX);
    setReadOnly(edit.ReadOnly());
    setFrame(true);
    setValidator(new TLengthValidator(this));
    // Rejected by the validator (the length), or cut to a MaxLength the
    // form asked for, which stays Qt's own quiet business.
    connect(this, &QLineEdit::inputRejected, this, [this] {
        if (edit_.MaxLength() == 0)
            edit_.ReportTooLong();
    });
    setText(QString::fromStdString(edit.AssignedText()));
    ApplyBiDiMode();
    Init();
    ColorChanged();
}

void TQtEdit::TextChanged() {
    const QString text = QString::fromStdString(edit_.AssignedText());
    // Setting an equal text again would still move the cursor, drop the selection and clear the
    // undo history.
    if (text != this->text())
        setText(text);
}

// With 10 characters, 4 of them selected, and 7 to insert, the core is asked about (10, 4, 7), a
// result of 13.
bool TQtEdit::Fits(qsizetype inserted) {
    return edit_.InsertFits(static_cast<std::size_t>(text().size()), static_cast<std::size_t>(selectedText().size()),
                            static_cast<std::size_t>(inserted));
}

void TQtEdit::SelectAll() {
    // Once: a second selection of the same text would be announced again.
    if (!text().isEmpty() && selectedText() != text())
        selectAll();
}

void TQtEdit::PasteChecked() {
    // Read-only is tested first, so that a field that cannot take the text never reports it as too
    // long.
    if (isReadOnly() || !Fits(QGuiApplication::clipboard()->text(QClipboard::Clipboard).size()))
        return;
    paste();
}

void TQtEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X selection: too long, it is refused.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        !isReadOnly() && !Fits(QGuiApplication::clipboard()->text(QClipboard::Selection).size())) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// Unlike Fits, this passes 0 for the selection, so the whole present text counts: 10 characters
// and 7 dropped are asked as (10, 0, 7) even if some are selected. A drop without text goes
// straight to Qt.
void TQtEdit::dropEvent(QDropEvent* event) {
    if (event->mimeData() != nullptr && event->mimeData()->hasText() &&
        !edit_.InsertFits(static_cast<std::size_t>(text().size()), 0,
                          static_cast<std::size_t>(event->mimeData()->text().size()))) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void TQtEdit::contextMenuEvent(QContextMenuEvent* event) {
    QPointer<QMenu> menu = createStandardContextMenu();
    // Qt names its entries only by their text, which ends with the shortcut.
    const QString pasteKey = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions())
        if (action->text().endsWith(pasteKey)) {
            // Qt's own connection must go first, or the entry would paste unchecked as well as
            // through PasteChecked.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { PasteChecked(); });
        }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TQtEdit::ApplyBiDiMode() {
    if (edit_.UseRightToLeftReading()) {
        setLayoutDirection(Qt::RightToLeft);
        // AlignAbsolute stops Qt from swapping left and right under a right-to-left layout.
        setAlignment(edit_.BiDiMode() == core::bdRightToLeft ? Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter
                                                : Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    } else {
        setLayoutDirection(Qt::LeftToRight);
        setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
}

void TQtEdit::FontApplied() {
    QPalette pal = palette();
    pal.setColor(QPalette::Text, TextColor());
    setPalette(pal);
    // Must follow setPalette: ColorChanged reads the text colour back from the palette to hide the
    // selection.
    ColorChanged();
}

void TQtEdit::ColorChanged() {
    QPalette pal = palette();
    const QColor base = BrushColor();
    pal.setColor(QPalette::Base, base);
    // Without the focus, or in an inactive window, the selection is not shown.
    const QColor text = pal.color(QPalette::Active, QPalette::Text);
    // Read from the application's palette, since this widget's own entries are overwritten below.
    const QColor highlight = QPalette().color(QPalette::Active, QPalette::Highlight);
    const QColor highlighted = QPalette().color(QPalette::Active, QPalette::HighlightedText);
    // Hiding paints the selection in the ordinary base and text colours; the text stays selected.
    // Otherwise the active colours are used, so it looks the same with or without the focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, edit_.HideSelection() ? base : highlight);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, edit_.HideSelection() ? text : highlighted);
    setPalette(pal);
    update();
}

void TQtEdit::keyPressEvent(QKeyEvent* event) {
    // A character with Alt is the form's (an accelerator or nothing); Qt's
    // field would type it.
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Alt together with Ctrl is let through, because AltGr can arrive as that pair and does type
    // characters. Alt with a key that has no text, such as an arrow, also goes on to Qt.
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteChecked();
        // Accepted even when the paste was refused, so the key does not travel on to the parent.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TQtEdit::focusInEvent(QFocusEvent* event) {
    core::TFocusCause cause = core::TFocusCause::Other;
    switch (event->reason()) {
    case Qt::MouseFocusReason: cause = core::TFocusCause::Mouse; break;
    case Qt::PopupFocusReason: cause = core::TFocusCause::Menu; break;
    case Qt::ActiveWindowFocusReason: cause = core::TFocusCause::Activation; break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: cause = core::TFocusCause::Keyboard; break;
    // Other reasons, such as the one a plain setFocus() gives, stay Other.
    default: break;
    }
    const bool select = edit_.SelectsOnFocus(cause, window()->isActiveWindow());
    QLineEdit::focusInEvent(event);
    // Done after Qt's handler, so that this selection has the last word.
    if (select)
        selectAll();
}

} // namespace vcl::qt
