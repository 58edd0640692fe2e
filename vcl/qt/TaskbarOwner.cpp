// The application's taskbar entry under X11: a 1x1 owner window captioned
// with the application title, the main window kept off the taskbar and
// transient for it, and the two windows' states kept in step (minimise,
// restore, close, activation, position). Raw xcb where Qt rewrites or
// deletes the properties the window manager reads.
#include "vcl/core/Application.h"
#include "vcl/core/Forms.h"
#include "vcl/qt/Application.h"
#include "vcl/qt/ApplicationPrivate.h"
#include "vcl/qt/Controls.h"
#include "vcl/qt/Platform.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vcl::qt {

using namespace app_detail;

namespace {

xcb_connection_t* XConnection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* c, const char* name) {
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t Atom(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The main window is kept off the taskbar, where the application's own
// window stands for it. Set while the window is unmapped: Qt keeps the
// atoms it finds there when it maps the window.
void KeepOffTaskbar(QWidget* window) {
    xcb_connection_t* c = XConnection();
    if (c == nullptr)
        return;
    // Both asked before either answer is awaited: one round trip, not two.
    const xcb_intern_atom_cookie_t stateCookie = AskAtom(c, "_NET_WM_STATE");
    const xcb_intern_atom_cookie_t skipCookie = AskAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t state = Atom(c, stateCookie);
    const xcb_atom_t skip = Atom(c, skipCookie);
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), state,
                        XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(c);
}

// The name the running window manager gives itself, or empty.
std::string WindowManagerName(xcb_connection_t* c, xcb_window_t root) {
    const xcb_intern_atom_cookie_t checkCookie = AskAtom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_intern_atom_cookie_t nameCookie = AskAtom(c, "_NET_WM_NAME");
    const xcb_atom_t check = Atom(c, checkCookie), name = Atom(c, nameCookie);
    auto* supporting = xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t wm = XCB_WINDOW_NONE;
    if (supporting != nullptr && xcb_get_property_value_length(supporting) == 4)
        std::memcpy(&wm, xcb_get_property_value(supporting), 4);
    std::free(supporting);
    if (wm == XCB_WINDOW_NONE)
        return {};
    auto* text = xcb_get_property_reply(c, xcb_get_property(c, 0, wm, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    std::string found;
    if (text != nullptr)
        found.assign(static_cast<const char*>(xcb_get_property_value(text)),
                     static_cast<std::size_t>(xcb_get_property_value_length(text)));
    std::free(text);
    return found;
}

// A fixed frame that only moves and closes: no minimise or maximise in its
// buttons, its window menu or _NET_WM_ALLOWED_ACTIONS (the taskbar entry
// minimises the application). The Motif functions say so to the window
// managers that read them; openbox keeps minimise whatever they say and
// drops it only for a toolbar window, so under openbox the window is typed
// a toolbar (its title, close button and window menu stay). Set while the
// window is unmapped, as the window manager reads them when it maps it.
void OnlyMoveAndClose(QWidget* window) {
    xcb_connection_t* c = XConnection();
    if (c == nullptr)
        return;
    const xcb_intern_atom_cookie_t motifCookie = AskAtom(c, "_MOTIF_WM_HINTS");
    const xcb_intern_atom_cookie_t typeCookie = AskAtom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_intern_atom_cookie_t toolbarCookie = AskAtom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR");
    const xcb_atom_t motif = Atom(c, motifCookie), type = Atom(c, typeCookie), toolbar = Atom(c, toolbarCookie);
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Flags (functions, decorations), the functions move and close, the
    // decorations border, title and window menu.
    constexpr std::uint32_t kFunctions = 1, kDecorations = 2, kMove = 4, kClose = 32;
    constexpr std::uint32_t kBorder = 2, kTitle = 8, kMenu = 16;
    const std::uint32_t hints[5] = {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
    if (motif != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (type != XCB_ATOM_NONE && toolbar != XCB_ATOM_NONE && WindowManagerName(c, root) == "Openbox")
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &toolbar);
    xcb_flush(c);
}

// ... and transient for it. Qt deletes WM_TRANSIENT_FOR of a plain window
// each time it maps it, so this comes after; the window manager follows.
void MakeTransient(QWidget* window, QWidget* owner) {
    xcb_connection_t* c = XConnection();
    if (c == nullptr)
        return;
    const auto ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(c);
}

// Minimises a window once the window manager has mapped it. Shown iconic
// from the start, the window came up normal under openbox, and Qt's change
// from the minimised state it assumed to that normal one read as a restore.
void IconifyOnceMapped(QWidget* window) {
    class MapWatch final : public QObject {
    public:
        explicit MapWatch(QWidget* w) : QObject(w), widget_(w) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Expose && widget_->windowHandle()->isExposed()) {
                widget_->windowHandle()->removeEventFilter(this);
                QMetaObject::invokeMethod(widget_, [w = widget_] { w->showMinimized(); }, Qt::QueuedConnection);
                deleteLater();
            }
            return false;
        }

    private:
        QWidget* widget_;
    };
    window->winId();
    window->windowHandle()->installEventFilter(new MapWatch(window));
    window->setWindowState(Qt::WindowNoState);
    window->show();
}

} // namespace

QWidget* app_detail::CreateOwnerWindow(const QString& title, QObject* eventFilter) {
    if (!HasOwnerWindow())
        return nullptr;
    auto* owner = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    owner->setObjectName(QStringLiteral("TApplication"));
    owner->setWindowTitle(title);
    owner->setFixedSize(1, 1);
    owner->setAttribute(Qt::WA_QuitOnClose, false);
    owner->setAttribute(Qt::WA_ShowWithoutActivating);
    owner->installEventFilter(eventFilter);
    return owner;
}

void app_detail::TQtPlatform::ShowMainWindow(core::TForm& mainForm, core::TShowCommand command) {
    QWidget* form = TQtControl::WidgetOf(&mainForm);
    QWidget* owner = windows->ownerWindow;
    if (form == nullptr)
        return;
    if (owner == nullptr) {
        // The window is its own taskbar entry. A Wayland compositor activates
        // a new window itself (asked to, Qt would warn that it cannot).
        form->installEventFilter(windows);
        if (command == core::TShowCommand::Maximized)
            form->showMaximized();
        else if (command == core::TShowCommand::Minimized)
            form->showMinimized();
        else
            form->show();
        return;
    }
    owner->winId();
    form->winId();
    // No transient parent at Qt's level: Qt would activate it when the main
    // window hides, which restores a minimised application at once.
    // Under the main window, where a 1x1 window cannot be seen.
    owner->move(form->geometry().center());
    form->installEventFilter(windows);

    if (command == core::TShowCommand::Maximized)
        form->setWindowState(form->windowState() | Qt::WindowMaximized);

    if (command == core::TShowCommand::Minimized || (form->windowState() & Qt::WindowMinimized)) {
        // Only the taskbar entry; the window comes up, normal, on restore.
        // Its own native state is left alone: a minimised state undone on
        // an unmapped window makes Qt rewrite the window's _NET_WM_STATE
        // when it maps it, and the window would join the taskbar.
        if (form->windowState() & Qt::WindowMinimized)
            form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
        IconifyOnceMapped(owner);
    } else {
        // The taskbar entry follows the window's first paint: mapped first,
        // it held the window's map and paint behind the window manager's
        // handling of it (a grab of the server).
        windows->ownerAfterPaint = true;
        form->show();
        form->activateWindow();
    }
}

void TApplicationWindows::ShowOwnerWindow() {
    QWidget* form = MainFormWidget();
    if (form == nullptr || ownerWindow == nullptr || ownerWindow->isVisible())
        return;
    ownerWindow->setWindowState(Qt::WindowNoState);
    ownerWindow->show();
    // After the entry's map, so that the window manager knows the entry
    // when it reads the hint.
    MakeMainFormTransient();
}

void TApplicationWindows::MakeMainFormTransient() {
    QWidget* form = MainFormWidget();
    if (form != nullptr && ownerWindow != nullptr && form->isVisible() && ownerWindow->isVisible())
        MakeTransient(form, ownerWindow);
}

bool TApplicationWindows::eventFilter(QObject* watched, QEvent* event) {
    QWidget* form = MainFormWidget();
    if (form == nullptr)
        return false;
    if (watched == ownerWindow)
        return OwnerEvent(event, ownerWindow, form);
    if (watched == form)
        MainFormEvent(event, ownerWindow, form);
    return false;
}

// The taskbar entry speaks for the main window.
bool TApplicationWindows::OwnerEvent(QEvent* event, QWidget* owner, QWidget* form) {
    switch (event->type()) {
    case QEvent::Close:
        // The taskbar entry's Close is the main window's close.
        event->ignore();
        form->close();
        return true;
    case QEvent::WindowStateChange: {
        // The taskbar entry's state is the application's: minimised, the
        // main window leaves the screen; restored, it comes back normal.
        // Only transitions count, so an echo of our own change is none.
        const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        const bool is = owner->isMinimized();
        if (!was && is) {
            form->hide();
        } else if (was && !is && !form->isVisible()) {
            form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
            form->show();
            form->activateWindow();
        }
        break;
    }
    case QEvent::WindowActivate:
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->activateWindow();
        else if (form->isVisible() && !form->isMinimized())
            form->activateWindow();
        break;
    default:
        break;
    }
    return false;
}

// The main window's changes reach the taskbar entry; its first paint starts
// what start-up left for later. `owner` is null without a taskbar entry.
void TApplicationWindows::MainFormEvent(QEvent* event, QWidget* owner, QWidget* form) {
    switch (event->type()) {
    case QEvent::WindowStateChange:
        // Minimising the window minimises the whole application.
        if (!(static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) &&
            form->isMinimized()) {
            QMetaObject::invokeMethod(this, [this] {
                QWidget* f = MainFormWidget();
                QWidget* o = ownerWindow;
                if (f == nullptr || o == nullptr || !f->isMinimized())
                    return;
                // The state stays minimised until the window comes back:
                // leaving it would map the window again.
                f->hide();
                if (!o->isMinimized())
                    o->showMinimized();
            }, Qt::QueuedConnection);
        }
        break;
    case QEvent::Show:
        // Sent before the window is mapped.
        KeepOffTaskbar(form);
        if (!(form->windowFlags() & Qt::WindowMinimizeButtonHint))
            OnlyMoveAndClose(form);
        QMetaObject::invokeMethod(this, &TApplicationWindows::MakeMainFormTransient, Qt::QueuedConnection);
        break;
    case QEvent::Paint:
        // Runs after this paint has reached the screen.
        if (ownerAfterPaint) {
            ownerAfterPaint = false;
            QMetaObject::invokeMethod(this, &TApplicationWindows::ShowOwnerWindow, Qt::QueuedConnection);
        }
        if (watchAfterPaint) {
            watchAfterPaint = false;
            QMetaObject::invokeMethod(this, &TApplicationWindows::AfterFirstPaint, Qt::QueuedConnection);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // A minimised window that is moved comes back: leave it alone.
        if (owner != nullptr && form->isVisible() && !owner->isMinimized())
            owner->move(form->geometry().center());
        break;
    default:
        break;
    }
}

} // namespace vcl::qt
