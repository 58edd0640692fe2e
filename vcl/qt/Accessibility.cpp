#include "vcl/qt/Accessibility.h"

#include "vcl/qt/Application.h"
#include "vcl/qt/ExtCtrls.h"
#include "vcl/qt/Forms.h"
#include "vcl/qt/StdCtrls.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWindow>

#include <algorithm>

namespace vcl::qt {

namespace {

// The hint a control carries itself, which a screen reader gives as its
// description (the hint window is never seen by one).
QString OwnHint(QWidget* widget) {
    const TQtControl* control = TQtControl::Of(widget);
    return control != nullptr ? control->Hint() : QString();
}

// One run of text attributes over the whole text: none of our texts has
// styled parts. A run of no length at the offset, Qt's answer, makes a screen
// reader that builds a line from runs (Orca) drop the last character.
QString WholeRun(int offset, int count, int* startOffset, int* endOffset) {
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    return {};
}

// What a label's change says to a screen reader. The label's own name change
// reaches Orca, which speaks a name change only for the object with the focus;
// a live region is read only in web documents, and Qt 6.4 has no announcement.
// A notification that shows is spoken wherever it is, and kept in Orca's list
// of notifications: the label holds one, invisible, that shows its new text.
class TAccessibleStaticText;
class TAccessibleAnnouncement : public QAccessibleInterface {
public:
    explicit TAccessibleAnnouncement(TAccessibleStaticText* label);
    // Qt's cache deletes its interfaces in any order at exit: whichever of
    // the two goes first tells the other.
    ~TAccessibleAnnouncement() override;
    void Orphan() { label_ = nullptr; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text which) const override { return which == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true; // never on the screen: the label is
        return state;
    }

    void SetText(const QString& text) { text_ = text; }

private:
    TAccessibleStaticText* label_;
    QString text_;
};

// The field, as Qt presents a line edit, with one attribute run over its
// whole text (Qt's own interface for it cannot be reached to change that).
class TAccessibleEdit : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit TAccessibleEdit(TQtEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value && Edit()->echoMode() == QLineEdit::Normal && !Edit()->text().isEmpty())
            return Edit()->text();
        QString text = QAccessibleWidget::text(which);
        if (text.isEmpty() && which == QAccessible::Description)
            text = Edit()->placeholderText();
        return text;
    }
    void setText(QAccessible::Text which, const QString& text) override {
        if (which == QAccessible::Value)
            SetWhole(text);
        else
            QAccessibleWidget::setText(which, text);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (Edit()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // Text
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset || Edit()->echoMode() != QLineEdit::Normal)
            return {};
        return Edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        return WholeRun(offset, characterCount(), startOffset, endOffset);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index != 0 || !Edit()->hasSelectedText())
            return;
        *startOffset = Edit()->selectionStart();
        *endOffset = Edit()->selectionEnd();
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int index) override {
        if (index == 0)
            Edit()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0)
            Edit()->setSelection(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (!Readable(start, end))
            return {};
        return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (!Readable(start, end))
            return {};
        return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (!Readable(start, end))
            return {};
        return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset, type, start, end);
    }
    // Where the character is drawn, from the field's own answer to "which
    // caret position is nearest this point": its left edge is where that
    // answer passes from offset to offset + 1, half a character before.
    QRect characterRect(int offset) const override {
        const QString ch = text(offset, offset + 1);
        if (ch.isEmpty())
            return {};
        const QFontMetrics metrics(Edit()->font());
        const int width = metrics.horizontalAdvance(ch);
        const QRect inside = Edit()->contentsRect();
        const int y = inside.center().y();
        int low = inside.left(), high = inside.right() + 1; // first x past the middle of ch
        if (Edit()->cursorPositionAt(QPoint(high - 1, y)) <= offset)
            return {}; // scrolled out on the right
        while (low < high) {
            const int middle = (low + high) / 2;
            if (Edit()->cursorPositionAt(QPoint(middle, y)) > offset)
                high = middle;
            else
                low = middle + 1;
        }
        const QRect local(low - width / 2, y - metrics.height() / 2, width, metrics.height());
        if (local.right() < inside.left())
            return {}; // scrolled out on the left
        return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        Edit()->setCursorPosition(endIndex);
        Edit()->setCursorPosition(startIndex);
    }

    // Editable text: each change goes through the field as a whole text.
    void deleteText(int startOffset, int endOffset) override {
        SetWhole(Edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override { SetWhole(Edit()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        SetWhole(Edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    TQtEdit* Edit() const { return static_cast<TQtEdit*>(widget()); }
    bool Readable(int* start, int* end) const {
        if (Edit()->echoMode() == QLineEdit::Normal)
            return true;
        *start = *end = -1;
        return false;
    }
    void SetWhole(const QString& text) { Edit()->SetText(text); }
};

// One line that is read, not edited: a label's text or a band's caption.
// Qt's labels give a name only; with the text interface a screen reader can
// also read them by word and by character, as it reads the field.
// A copyable label also offers its copy as an action.
class TAccessibleStaticText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    TAccessibleStaticText(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    ~TAccessibleStaticText() override;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Copyable() != nullptr)
            names.append(CopyAction());
        return names;
    }
    QString localizedActionName(const QString& name) const override {
        return name == CopyAction() ? name : QAccessibleWidget::localizedActionName(name);
    }
    QString localizedActionDescription(const QString& name) const override {
        return name == CopyAction() ? QString::fromUtf8(core::kCopyDescription)
                                    : QAccessibleWidget::localizedActionDescription(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == CopyAction())
            return {QKeySequence(kCopyKey).toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
    void doAction(const QString& name) override {
        if (const core::TLabel* label = name == CopyAction() ? Copyable() : nullptr)
            label->CopyToClipboard();
        else
            QAccessibleWidget::doAction(name);
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? Content() : name;
        }
        if (which == QAccessible::Description) {
            if (const QString hint = OwnHint(widget()); !hint.isEmpty())
                return hint;
        }
        return QAccessibleWidget::text(which);
    }

    QString text(int startOffset, int endOffset) const override {
        const QString content = Content();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(content.size()));
        endOffset = endOffset < 0 ? static_cast<int>(content.size())
                                  : std::clamp(endOffset, startOffset, static_cast<int>(content.size()));
        return content.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Content().size()); }
    QRect characterRect(int offset) const override {
        const QString content = Content();
        if (offset < 0 || offset >= content.size())
            return {};
        const QFontMetrics metrics(widget()->font());
        int left = 0;
        if (Centred()) // a band's caption sits in the middle of the band
            left = (widget()->width() - metrics.horizontalAdvance(content)) / 2;
        const int x = left + metrics.horizontalAdvance(content.left(offset));
        const int top = Centred() ? (widget()->height() - metrics.height()) / 2 : 0;
        const QRect local(x, top, metrics.horizontalAdvance(content.at(offset)), metrics.height());
        return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int i = 0, n = characterCount(); i < n; ++i)
            if (characterRect(i).contains(point))
                return i;
        return -1;
    }
    // Nothing to select, no caret, nothing to scroll.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        return WholeRun(offset, characterCount(), startOffset, endOffset);
    }

    int childCount() const override { return announcement_ != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? announcement_ : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child == announcement_ ? 0 : -1;
    }

    // The label's new text, told as a notification of its own.
    void Announce(const QString& text);
    void ForgetAnnouncement() { announcement_ = nullptr; }

private:
    static QString CopyAction() { return QString::fromUtf8(core::kCopyActionName); }
    const core::TLabel* Copyable() const {
        const TQtControl* control = TQtControl::Of(widget());
        const auto* label = control != nullptr ? dynamic_cast<const core::TLabel*>(&control->Control()) : nullptr;
        return label != nullptr && label->Copyable() && !label->Caption().empty() ? label : nullptr;
    }
    TAccessibleAnnouncement* announcement_ = nullptr;
    bool Centred() const { return qobject_cast<const TQtPanel*>(widget()) != nullptr; }
    QString Content() const {
        if (const auto* panel = qobject_cast<const TQtPanel*>(widget()))
            return panel->Caption();
        if (const auto* label = qobject_cast<const QLabel*>(widget()))
            return label->text();
        return {};
    }
};

TAccessibleAnnouncement::TAccessibleAnnouncement(TAccessibleStaticText* label) : label_(label) {}
TAccessibleAnnouncement::~TAccessibleAnnouncement() {
    if (label_ != nullptr)
        label_->ForgetAnnouncement();
}
bool TAccessibleAnnouncement::isValid() const { return label_ != nullptr && label_->isValid(); }
QWindow* TAccessibleAnnouncement::window() const { return label_ != nullptr ? label_->window() : nullptr; }
QAccessibleInterface* TAccessibleAnnouncement::parent() const { return label_; }

void TAccessibleStaticText::Announce(const QString& text) {
    if (announcement_ == nullptr) {
        announcement_ = new TAccessibleAnnouncement(this);
        QAccessible::registerAccessibleInterface(announcement_);
    }
    announcement_->SetText(text);
    QAccessibleEvent shown(announcement_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

TAccessibleStaticText::~TAccessibleStaticText() {
    if (announcement_ != nullptr) {
        announcement_->Orphan();
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(announcement_));
    }
}


// While a screen reader listens to the keyboard, Qt's bridge holds each key
// until the screen reader has seen it, but a shortcut (Alt+C) is dispatched
// at once, ahead of them: "30000,01" then Alt+C typed quickly computed on
// "30000,0". So, with the bridge on, an accelerator is taken as an ordinary
// key: it waits its turn behind the held keys, and the form clicks its button
// when it arrives (TQtForm::keyPressEvent).
class TKeysInOrder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !QAccessible::isActive() || !target->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        const QString text = key->text();
        if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier) || text.size() != 1 || !text[0].isPrint())
            return false;
        const auto* form = qobject_cast<const TQtForm*>(static_cast<QWidget*>(target)->window());
        if (form == nullptr || form->FindAccelerator(text[0]) == nullptr)
            return false;
        event->accept();
        return true;
    }
};

// A band without a caption: a pane that groups its controls, described by
// its hint when it has one.
class TAccessiblePanel : public QAccessibleWidget {
public:
    explicit TAccessiblePanel(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Pane) {}
    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Description)
            if (const QString hint = OwnHint(widget()); !hint.isEmpty())
                return hint;
        return QAccessibleWidget::text(which);
    }
};

// The error box: an alert whose description is its message. The message as
// raised, when the box has it: what the box lays out carries invisible marks
// (isolates, break opportunities) that a screen reader has no use for.
class TAccessibleMessageBox : public QAccessibleWidget {
public:
    explicit TAccessibleMessageBox(QMessageBox* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Description) {
            const QString message = widget()->accessibleDescription();
            return message.isEmpty() ? static_cast<QMessageBox*>(widget())->text() : message;
        }
        return QAccessibleWidget::text(which);
    }
};

// Qt's application object lists every top-level window; the 1x1 window that
// only carries the taskbar entry would read as an empty object.
class TAccessibleApplication : public QAccessibleApplication {
public:
    int childCount() const override { return static_cast<int>(TopLevels().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? static_cast<int>(TopLevels().indexOf(child->object())) : -1;
    }
    QAccessibleInterface* child(int index) const override {
        const QObjectList list = TopLevels();
        return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
    }

private:
    static QObjectList TopLevels() {
        const QObject* owner = OwnerWindow();
        QObjectList list;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->type() == Qt::Popup || window->type() == Qt::Desktop)
                continue;
            if (QAccessibleInterface* root = window->accessibleRoot())
                if (QObject* object = root->object(); object != nullptr && object != owner)
                    list.append(object);
        }
        return list;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (object == nullptr)
        return nullptr;
    if (object == QCoreApplication::instance())
        return new TAccessibleApplication;
    if (!object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (qobject_cast<TQtForm*>(widget) != nullptr && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window); // a frame, named by its caption
    if (auto* edit = qobject_cast<TQtEdit*>(widget))
        return new TAccessibleEdit(edit);
    if (qobject_cast<TQtLabel*>(widget) != nullptr)
        return new TAccessibleStaticText(widget, QAccessible::StaticText);
    if (auto* panel = qobject_cast<TQtPanel*>(widget))
        return panel->Caption().isEmpty() ? static_cast<QAccessibleInterface*>(new TAccessiblePanel(panel))
                                          : new TAccessibleStaticText(panel, QAccessible::StaticText);
    if (auto* box = qobject_cast<QMessageBox*>(widget))
        return new TAccessibleMessageBox(box);
    return nullptr;
}

} // namespace

void AnnounceText(QWidget* label, const QString& text) {
    // Only for a screen reader that listens, on a label on the screen.
    if (!QAccessible::isActive() || label == nullptr || !label->isVisible())
        return;
    if (auto* accessible = dynamic_cast<TAccessibleStaticText*>(QAccessible::queryAccessibleInterface(label)))
        accessible->Announce(text);
}

void InstallAccessibility() {
    QAccessible::installFactory(&Factory);
    QCoreApplication::instance()->installEventFilter(new TKeysInOrder(QCoreApplication::instance()));
}

} // namespace vcl::qt
