#include "vcl/qt/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>

#include "vcl/core/Application.h"
#include "vcl/qt/Keys.h"
#include "vcl/qt/Platform.h"
#include "vcl/qt/StdCtrls.h"

namespace vcl::qt {

namespace {

// The control that holds the focus widget (itself, or a control around it).
core::TControl* CoreControlOf(QWidget* w) {
    TQtControl* c = TQtControl::Around(w);
    return c != nullptr ? &c->Control() : nullptr;
}

} // namespace

TQtForm::TQtForm(core::TForm& form) : QWidget(nullptr, Qt::Window), TQtControl(this, form), form_(form) {
    // Only the amount field may read right to left; the window never mirrors.
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const core::TBorderStyle style = form.BorderStyle();
    if (style == core::bsDialog || style == core::bsSingle || style == core::bsToolWindow) {
        // A fixed frame with a title and the close button only.
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style == core::bsSingle)
            flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        setWindowFlags(flags);
    }
    InstallFormKeys();
    setWindowTitle(QString::fromStdString(form.Caption()));
    move(form.Left(), form.Top());
    BoundsChanged();
    Init();
}

TQtForm::~TQtForm() = default;

void TQtForm::BoundsChanged() {
    // The window stays where the user put it; only its size follows.
    const core::TBorderStyle style = form_.BorderStyle();
    if (style == core::bsDialog || style == core::bsSingle || style == core::bsToolWindow) {
        // Min = max keeps the frame fixed; a window manager reads the new
        // size hints together with the new size.
        const QSize before = size();
        setFixedSize(form_.Width(), form_.Height());
        if (size().width() > before.width() || size().height() > before.height())
            KeepOnScreen();
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(form_.Width(), form_.Height());
    }
}

void TQtForm::KeepOnScreen() {
    if (!isVisible() || isMinimized() || isMaximized() || isFullScreen())
        return;
    if (!WindowsPlaceThemselves()) {
        // Wayland: a client neither knows nor sets where its window is, and
        // weston keeps a grown toplevel's top left corner where it was, the
        // new part off the output. Mapped anew, the window is placed by the
        // compositor as a whole again, inside the output.
        hide();
        show();
        return;
    }
    // Qt counts the frame from the new size and the window manager's edges.
    const QRect frame = frameGeometry();
    const core::TRect now{frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height()};
    const core::TRect placed = core::KeepInWorkArea(now, core::Backend().WorkAreaOf(form_));
    if (!(placed == now))
        move(placed.left, placed.top);
}

void TQtForm::TextChanged() { setWindowTitle(QString::fromStdString(form_.Caption())); }

void TQtForm::closeEvent(QCloseEvent* event) {
    // The exit sequence closes what is left; every other close is a request.
    if (core::Application != nullptr && core::Application->Terminated()) {
        event->accept();
        return;
    }
    event->ignore();
    form_.RequestClose();
}

QList<QWidget*> TQtForm::TabCycle() const {
    QList<QWidget*> cycle;
    for (core::TControl* c : form_.TabCycle())
        if (QWidget* w = WidgetOf(c))
            cycle.append(w);
    return cycle;
}

bool TQtForm::focusNextPrevChild(bool next) {
    // Tab comes to the form's keyboard first; this is Qt asking on its own.
    core::TForm::FocusByKeyboard(form_.NextInCycle(CoreControlOf(QApplication::focusWidget()), next), next);
    return true;
}

bool TQtForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ApplicationPaletteChange) {
        // The desktop's colours changed (a scheme switched while running).
        for (core::TControl* control : form_.Controls())
            if (control->Peer() != nullptr)
                control->Peer()->ColorChanged();
    }
    return handled;
}

void TQtForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        form_.Activated(focusWidget() != nullptr ? CoreControlOf(focusWidget()) : nullptr);
    QWidget::changeEvent(event);
}

void TQtForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BrushColor());
}

} // namespace vcl::qt
