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
#include <QMessageBox>
#include <QWindow>

namespace vcl::qt {

namespace {

// The hint a control carries itself, which a screen reader gives as its
// description (the hint window is never seen by one).
QString OwnHint(QWidget* widget) {
    const TControl* control = TControl::Of(widget);
    return control != nullptr ? control->Hint() : QString();
}

// One line that is read, not edited: a label's text or a band's caption.
// Qt's labels give a name only; with the text interface a screen reader can
// also read them by word and by character, as it reads the field.
class TAccessibleStaticText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    TAccessibleStaticText(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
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
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    bool Centred() const { return qobject_cast<const TPanel*>(widget()) != nullptr; }
    QString Content() const {
        if (const auto* panel = qobject_cast<const TPanel*>(widget()))
            return panel->Caption();
        if (const auto* label = qobject_cast<const QLabel*>(widget()))
            return label->text();
        return {};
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
    if (qobject_cast<TForm*>(widget) != nullptr && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window); // a frame, named by its caption
    if (qobject_cast<TLabel*>(widget) != nullptr)
        return new TAccessibleStaticText(widget, QAccessible::StaticText);
    if (auto* panel = qobject_cast<TPanel*>(widget))
        return panel->Caption().isEmpty() ? static_cast<QAccessibleInterface*>(new TAccessiblePanel(panel))
                                          : new TAccessibleStaticText(panel, QAccessible::StaticText);
    if (auto* box = qobject_cast<QMessageBox*>(widget))
        return new TAccessibleMessageBox(box);
    return nullptr;
}

} // namespace

void InstallAccessibility() { QAccessible::installFactory(&Factory); }

} // namespace vcl::qt
