#include "vcl/qt/Hints.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "vcl/qt/Controls.h"
#include "vcl/qt/HintWindow.h"

namespace vcl::qt {

namespace {

using core::kCursorHeight;
using core::kHintHidePause;
using core::kHintPause;

class THintLabel : public QWidget {
public:
    THintLabel() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void ShowAt(const QString& text, QPoint pos, bool rightToLeft) {
        text_ = text;
        rightToLeft_ = rightToLeft;
        // The font and frame of the screen's resolution at the time.
        core::TFont hintFont;
        core::SetHintFont(hintFont);
        setFont(QFontOf(hintFont));
        const QFontMetrics fm(font());
        const int textWidth = fm.horizontalAdvance(text);
        resize(textWidth + core::HintScaled(8), fm.height() + core::HintScaled(4));
        if (rightToLeft)
            pos.rx() -= textWidth + core::HintScaled(5);
        move(pos);
        show();
        raise();
        update();
    }

    const QString& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ColorToQColor(core::clInfoBk));
        p.setPen(ColorToQColor(core::clWindowFrame));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(ColorToQColor(core::clInfoText));
        p.setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
        const int across = core::HintScaled(3), down = core::HintScaled(2);
        p.drawText(rect().adjusted(across, down, -across, -down),
                   int(Qt::AlignVCenter | (rightToLeft_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute),
                   text_);
    }

private:
    QString text_;
    bool rightToLeft_ = false;
};

// Follows the pointer over the application's controls: shows the hint of the
// control it rests on, hides it on time, on input or when the pointer leaves.
class THintManager : public QObject {
public:
    THintManager() {
        showTimer_.setSingleShot(true);
        hideTimer_.setSingleShot(true);
        connect(&showTimer_, &QTimer::timeout, this, [this] { Show(); });
        connect(&hideTimer_, &QTimer::timeout, this, [this] {
            // Hidden by itself: not again on this control, but at once on the next.
            Label()->hide();
        });
    }

    THintLabel* Label() {
        if (!label_)
            label_ = new THintLabel;
        return label_;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
            if (watched->isWidgetType()) {
                // The deepest widget under the pointer, whichever of its
                // parents the move has propagated to.
                const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                QWidget* top = static_cast<QWidget*>(watched)->window();
                QWidget* under = top->childAt(top->mapFromGlobal(global));
                Moved(under ? under : top, global);
            }
            break;
        case QEvent::Leave:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
                static_cast<QWidget*>(watched) != label_)
                Cancel();
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            Interrupt();
            break;
        case QEvent::WindowDeactivate:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                Interrupt();
            break;
        default:
            break;
        }
        return false;
    }

    void Cancel() {
        showTimer_.stop();
        hideTimer_.stop();
        if (label_)
            label_->hide();
        control_ = nullptr;
        active_ = false;
    }

private:
    // Input hides the hint; the next control waits the full pause again.
    void Interrupt() {
        showTimer_.stop();
        hideTimer_.stop();
        if (label_)
            label_->hide();
        active_ = false;
    }

    void Moved(QWidget* widget, QPoint globalPos) {
        if (widget == label_)
            return;
        TQtControl* peer = TQtControl::Around(widget);
        QWidget* control = peer != nullptr ? peer->Widget() : nullptr;
        lastPos_ = globalPos;
        if (!control || FindHintText(control).isEmpty()) {
            Cancel();
            return;
        }
        if (control == control_)
            return;
        control_ = control;
        hideTimer_.stop();
        if (label_)
            label_->hide();
        if (active_)
            Show();
        else
            showTimer_.start(kHintPause);
    }

    void Show() {
        showTimer_.stop();
        QWidget* control = control_;
        if (!control || !control->window()->isActiveWindow())
            return;
        const QString text = FindHintText(control);
        if (text.isEmpty())
            return;
        // As the control was set up to read (only the field ever reads right to left).
        const bool rtl = control->layoutDirection() == Qt::RightToLeft;
        Label()->ShowAt(text, lastPos_ + QPoint(0, core::HintScaled(kCursorHeight)), rtl);
        active_ = true;
        hideTimer_.start(kHintHidePause);
    }

    QTimer showTimer_;
    QTimer hideTimer_;
    QPointer<QWidget> control_;
    QPoint lastPos_;
    bool active_ = false;
    THintLabel* label_ = nullptr;
};

THintManager* manager = nullptr;

THintManager* Manager() {
    if (!manager)
        manager = new THintManager;
    return manager;
}

} // namespace

void SetHintsEnabled(bool on) {
    if (on) {
        qApp->installEventFilter(Manager());
    } else if (manager) {
        qApp->removeEventFilter(manager);
        manager->Cancel();
    }
}

QWidget* HintWindow() { return Manager()->Label(); }

QString HintWindowText() { return Manager()->Label()->Text(); }

QString FindHintText(QWidget* widget) {
    const TQtControl* peer = TQtControl::Around(widget);
    return peer != nullptr ? QString::fromStdString(core::FindHintText(&peer->Control())) : QString();
}

} // namespace vcl::qt
