// The hint on Qt: its window, its two timers, and Qt's pointer, input and
// timer events translated for the core's hint (vcl/core/Hints.h), which
// decides when and where it shows.
#include "vcl/qt/Hints.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "vcl/core/Hints.h"
#include "vcl/qt/Controls.h"
#include "vcl/qt/HintWindow.h"

namespace vcl::qt {

namespace {

// Sizing and painting are two halves of one layout: ShowAt reserves the margins that paintEvent
// insets the text by, so a change to either set of numbers needs the other.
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
        // The font has to be set before the text is measured, as the window's size and the
        // right-to-left shift both come from its metrics.
        core::SetHintFont(hintFont);
        setFont(QFontOf(hintFont));
        const QFontMetrics fm(font());
        const int textWidth = fm.horizontalAdvance(text);
        // If HintScaled returned its argument unchanged, a text 50 pixels wide would get a window
        // of 58; painting insets it by 3 on each side, which leaves 52, so the text is not cut.
        resize(textWidth + core::HintScaled(8), fm.height() + core::HintScaled(4));
        // Right to left, the text ends at the given x instead of starting near it: with the same
        // numbers x moves back by 55, the window's right edge falls at x + 3, and the inset of 3
        // puts the text's end at x.
        if (rightToLeft)
            pos.rx() -= textWidth + core::HintScaled(5);
        move(pos);
        show();
        raise();
        // A window already visible at the same size gets no paint from show or resize, so a new
        // text of equal width would otherwise leave the old one on screen.
        update();
    }

    const QString& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ColorToQColor(core::clInfoBk));
        p.setPen(ColorToQColor(core::clWindowFrame));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height; without
        // the -1 its right and bottom edges would fall outside the window.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(ColorToQColor(core::clInfoText));
        p.setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
        const int across = core::HintScaled(3), down = core::HintScaled(2);
        // The side is already chosen from rightToLeft_; AlignAbsolute keeps Qt from mirroring it a
        // second time under the right-to-left layout direction.
        p.drawText(rect().adjusted(across, down, -across, -down),
                   int(Qt::AlignVCenter | (rightToLeft_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute),
                   text_);
    }

private:
    QString text_;
    bool rightToLeft_ = false;
};

class TQtHints final : public QObject, public core::THintSurface {
public:
    TQtHints() {
        for (QTimer* timer : {&showTimer_, &hideTimer_})
            timer->setSingleShot(true);
        connect(&showTimer_, &QTimer::timeout, this, [] { Elapsed(core::THintTimer::Show); });
        connect(&hideTimer_, &QTimer::timeout, this, [] { Elapsed(core::THintTimer::Hide); });
        // On the application the filter sees the events of all its widgets, so no control has to
        // report to the hint itself. It returns false throughout: it watches and consumes nothing.
        qApp->installEventFilter(this);
    }

    THintLabel* Label() {
        if (!label_)
            label_ = new THintLabel;
        return label_;
    }

    void ShowHintWindow(const core::TControl& control, const std::string& text, core::TPoint at) override {
        // As the control was set up to read (only the field ever reads right to left).
        const QWidget* widget = TQtControl::WidgetOf(&control);
        const bool rightToLeft = widget != nullptr && widget->layoutDirection() == Qt::RightToLeft;
        Label()->ShowAt(QString::fromStdString(text), QPoint(at.x, at.y), rightToLeft);
    }
    void HideHintWindow() override {
        if (label_)
            label_->hide();
    }
    void StartTimer(core::THintTimer timer, int milliseconds) override { Timer(timer).start(milliseconds); }
    void StopTimer(core::THintTimer timer) override { Timer(timer).stop(); }
    // A control without a widget counts as being in an inactive form.
    bool FormActive(const core::TControl& control) override {
        const QWidget* widget = TQtControl::WidgetOf(&control);
        return widget != nullptr && widget->window()->isActiveWindow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        core::THints* hints = core::Hints();
        if (hints == nullptr || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseMove: {
            // The deepest widget under the pointer, whichever of its parents
            // the move has propagated to.
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            QWidget* top = widget->window();
            QWidget* under = top->childAt(top->mapFromGlobal(global));
            if (under == nullptr)
                under = top;
            // A move over the hint's own window is not reported, or the core would be told that
            // the pointer had left the control.
            if (under == label_)
                break;
            TQtControl* peer = TQtControl::Around(under);
            hints->PointerMoved(peer != nullptr ? &peer->Control() : nullptr, {global.x(), global.y()});
            break;
        }
        case QEvent::Leave:
            // Leave also comes when the pointer crosses from one child to another; only leaving a
            // whole window counts, and the hint's own window is left out.
            if (widget->isWindow() && widget != label_)
                hints->PointerLeft();
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            hints->Interrupted();
            break;
        case QEvent::WindowDeactivate:
            // Qt passes WindowDeactivate on to a window's children as well; the test keeps it to
            // one interruption per window.
            if (widget->isWindow())
                hints->Interrupted();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QTimer& Timer(core::THintTimer timer) { return timer == core::THintTimer::Show ? showTimer_ : hideTimer_; }
    static void Elapsed(core::THintTimer timer) {
        if (core::THints* hints = core::Hints())
            hints->TimerElapsed(timer);
    }

    QTimer showTimer_;
    QTimer hideTimer_;
    THintLabel* label_ = nullptr;
};

TQtHints* surface = nullptr;

} // namespace

// Null until the application exists, and a later call tries again. Once made, the same surface is
// returned for the rest of the run.
core::THintSurface* HintSurface() {
    if (surface == nullptr && qApp != nullptr)
        surface = new TQtHints;
    return surface;
}

// HintSurface() must be called first, since it is what sets `surface`.
QWidget* HintWindow() { return HintSurface() != nullptr ? surface->Label() : nullptr; }

QString HintWindowText() { return HintSurface() != nullptr ? surface->Label()->Text() : QString(); }

QString FindHintText(QWidget* widget) {
    const TQtControl* peer = TQtControl::Around(widget);
    return peer != nullptr ? QString::fromStdString(core::FindHintText(&peer->Control())) : QString();
}

} // namespace vcl::qt
