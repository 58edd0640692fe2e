// The error box: what ReportError shows for an error raised while an event
// was handled, and how its text is laid out.
//
// Its full-stop rule is not the fatal box's (FatalReport.cpp): here a stop
// follows only a last character above the full stop, so a message that ends
// in ')', '\'', a space or a comma is shown as raised; the fatal box stops
// anything but a stop. Each box keeps the rule it has always had, and people
// and scripts read these texts, so the two are not merged into one.
#include "vcl/Application.h"

#include "rtl/Exception.h"
#include "vcl/ApplicationPrivate.h"
#include "vcl/BidiIsolate.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace vcl {

std::string TApplication::WithFullStop(std::string message) {
    // Compared as a byte: the last byte of a multi-byte character is above it.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

void TApplication::ReportError(const std::exception& error) {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (dynamic_cast<const rtl::EAbort*>(&error) != nullptr)
        return;
    const auto* own = dynamic_cast<const rtl::Exception*>(&error);
    std::string message = own != nullptr ? own->Message() : std::string(error.what());
    ShowErrorBox(QString::fromUtf8(WithFullStop(std::move(message))));
}

QString TApplication::ErrorBoxText(const QString& text) {
    // A pasted text of any length ends up in the message; laying out all of it
    // would take seconds and a box wider than the screen.
    constexpr qsizetype kKeep = 300; // characters kept at each end
    constexpr int kLongestRun = 40; // characters before a possible break
    QString shown = text;
    if (shown.size() > 2 * kKeep + 1) {
        qsizetype head = kKeep;
        if (shown[head - 1].isHighSurrogate())
            --head;
        qsizetype tail = shown.size() - kKeep;
        if (shown[tail].isLowSurrogate())
            ++tail;
        shown = shown.left(head) + QChar(0x2026) + shown.mid(tail);
    }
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

void TApplication::ShowErrorBox(const QString& text) {
    QPointer<QWidget> previous = QApplication::activeWindow();
    QWidget* parent = previous != nullptr ? previous.data() : d_->owner.data();
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Critical, d_->title, ErrorBoxText(text), QMessageBox::Ok, parent);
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

} // namespace vcl
