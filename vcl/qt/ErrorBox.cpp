// The error box: what ReportError shows for an error raised while an event
// was handled, and how Qt lays its text out. The texts themselves, with the
// full-stop rule of this box (not the fatal box's), are the core's.
#include "vcl/core/Application.h"

#include "vcl/qt/Application.h"
#include "vcl/qt/ApplicationPrivate.h"
#include "vcl/qt/BidiIsolate.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace vcl::qt {

QString ErrorBoxText(const QString& text) {
    // Cut first: laying out a pasted text of any length would take seconds
    // and a box wider than the screen.
    const QString shown = QString::fromStdString(core::TApplication::ErrorBoxText(text.toStdString()));
    constexpr int kLongestRun = 40; // characters before a possible break
    QString out;
    out.reserve(shown.size() + shown.size() / kLongestRun);
    int run = 0;
    for (const QChar c : shown) {
        if (c.isSpace()) {
            run = 0;
        } else if (++run > kLongestRun && !c.isLowSurrogate()) {
            out += QChar(0x200B); // zero-width space: a break opportunity, invisible
            run = 1;
        }
        out += c;
    }
    return IsolateQuoted(out);
}

} // namespace vcl::qt

namespace vcl::core {

using namespace vcl::qt::app_detail;

void TApplication::ShowErrorBox(const std::string& message) {
    const QString text = QString::fromStdString(message);
    if (paintDepth > 0) {
        // A box opened in the middle of painting would paint over a
        // half-drawn window: it comes once the paint is over.
        QMetaObject::invokeMethod(
            windows,
            [message] {
                if (Application != nullptr)
                    Application->ShowErrorBox(message);
            },
            Qt::QueuedConnection);
        return;
    }
    QPointer<QWidget> previous = QApplication::activeWindow();
    // The box belongs to a window on screen: the active one, else the main
    // window (Wayland may report none active; a box without a parent is a
    // toplevel of its own that the compositor places anywhere), else the
    // taskbar window.
    QWidget* parent = previous.data();
    if (parent == nullptr && MainFormWidget() != nullptr && MainFormWidget()->isVisible())
        parent = MainFormWidget();
    if (parent == nullptr)
        parent = windows->ownerWindow.data();
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Critical, QString::fromStdString(title_),
                                                qt::ErrorBoxText(text), QMessageBox::Ok, parent);
    // A message, not a window to keep: no minimise or maximise button.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
    box->setTextFormat(Qt::PlainText);
    box->setAccessibleDescription(text);
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(text);
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    delete box.data();
    if (previous != nullptr && previous->isVisible())
        previous->activateWindow();
}

} // namespace vcl::core
