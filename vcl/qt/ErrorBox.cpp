// The error box: what ReportError shows for an error raised while an event
// was handled. Its text, cut, stopped and broken, is the core's; Qt adds the
// isolates of a quoted text.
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
    // and a box wider than the screen; then the core's long-run breaks.
    const std::string shown = core::TApplication::ErrorBoxText(text.toStdString());
    return IsolateQuoted(QString::fromStdString(core::TApplication::BreakLongRuns(
        shown, core::TApplication::kLongestRun, app_detail::QtPlatform().BoxBreakMark())));
}

void app_detail::TQtPlatform::ShowErrorBox(const std::string& title, const std::string& shown,
                                           const std::string& plain) {
    if (paintDepth > 0) {
        // A box opened in the middle of painting would paint over a
        // half-drawn window: it comes once the paint is over.
        QMetaObject::invokeMethod(
            windows, [this, title, shown, plain] { ShowErrorBox(title, shown, plain); }, Qt::QueuedConnection);
        return;
    }
    const QString text = QString::fromStdString(plain);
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
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Critical, QString::fromStdString(title),
                        IsolateQuoted(QString::fromStdString(shown)), QMessageBox::Ok, parent);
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

} // namespace vcl::qt
