#pragma once
// Every message box that comes up is recorded and dismissed with OK, so that
// no window test can hang on one; a test that expects none checks that none
// came. `onBox` replaces the OK click when a test wants to act itself.
#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace support {

// What the user saw of one box.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool okOnly = false;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::TextFormat format = Qt::AutoText;
};

class BoxWatchdog : public QObject {
public:
    BoxWatchdog() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &BoxWatchdog::Poll);
        timer_.start();
    }
    QList<BoxSeen> seen;
    std::function<void(QMessageBox*)> onBox;

private:
    void Poll() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box == nullptr || !box->isVisible() || handled_.contains(box))
                continue;
            handled_.append(box);
            BoxSeen s;
            s.title = box->windowTitle();
            s.text = box->text();
            s.icon = box->icon();
            s.okOnly = box->buttons().size() == 1 && box->standardButton(box->buttons().first()) == QMessageBox::Ok;
            s.modality = box->windowModality();
            s.format = box->textFormat();
            seen.append(s);
            if (onBox)
                onBox(box);
            else
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    }
    QTimer timer_;
    QList<QPointer<QMessageBox>> handled_;
};

} // namespace support
