#include "vcl/Application.h"

#include "rtl/DecimalSeparator.h"
#include "rtl/Exception.h"
#include "rtl/X87.h"
#include "vcl/Accessibility.h"
#include "vcl/BidiIsolate.h"
#include "vcl/Hints.h"
#include "vcl/LocaleWatcher.h"
#include "vcl/Platform.h"
#include "vcl/SystemSignals.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <memory>
#include <typeinfo>
#include <unistd.h>

namespace vcl {

TApplication* Application = nullptr;

namespace {

int g_showCommand = 10;
int g_exitCode = 0;
int g_paintDepth = 0;
QApplication* g_qapp = nullptr;

const char* const kUnknownError = "Erreur inconnue";
const char* const kFatalCaption = "Erreur d'application";

// Qt's own frames are built without exceptions, so handlers are guarded where
// our code calls them; this catches what slips past those guards, so that
// the main loop is never lost to an error.
class TGuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        struct PaintDepth {
            bool on;
            explicit PaintDepth(bool painting) : on(painting) { g_paintDepth += on ? 1 : 0; }
            ~PaintDepth() { g_paintDepth -= on ? 1 : 0; }
        } depth(event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest);
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (Application != nullptr)
                Application->HandleException(receiver);
            return true;
        }
    }
};

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string ExePath() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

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

// MAINICON, compiled into the program at several sizes. Decoding it costs
// the start-up several milliseconds, so it comes after the first paint.
void SetProgramIcon() {
    const QDir icons(QStringLiteral(":/MAINICON"));
    if (!icons.exists() || !QApplication::windowIcon().isNull())
        return;
    QIcon icon;
    for (const QString& file : icons.entryList(QDir::Files)) {
        // Read as PNG, the one format they come in: left to guess, Qt
        // loads every image format plugin to ask it first.
        QImageReader reader(icons.filePath(file), "png");
        reader.setAutoDetectImageFormat(false);
        if (const QImage image = reader.read(); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    QApplication::setWindowIcon(icon);
}

// The desktop entry the packaging installs; on Wayland the compositor finds
// the taskbar entry's name and icon through it.
const char* const kDesktopEntry = "org.irg2008.Irg2008";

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

struct TApplication::Private {
    QString title;
    QPointer<QWidget> mainForm;
    std::function<void()> clearFormRef;
    QPointer<QWidget> owner;
    bool showHint = false;
    bool terminated = false;
    bool exitRoutineRegistered = false;
    bool watchAfterPaint = false;
    TLocaleWatcher* localeWatcher = nullptr;
};

TApplication::TApplication(QObject* parent) : QObject(parent), d_(new Private) {}

TApplication::~TApplication() {
    delete d_->mainForm.data();
    delete d_->owner.data();
    delete d_;
}

void TApplication::StartUp(int& argc, char** argv) {
    rtl::x87::Initialise();
    g_showCommand = 10;
    std::set_terminate(&TApplication::FatalHandler);
    InstallTerminationSignals();
    rtl::LoadDecimalSeparator();

    const QString title = TitleFromPath(ExePath());
    // The window draws in its own classic style and colours; a desktop's
    // platform theme (GTK's costs tens of milliseconds) would go unused.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        qputenv("QT_QPA_PLATFORMTHEME", "generic");
    // The program reads no argument: Qt is given the program's name alone,
    // so none of its own options (-platform, -reverse, -style, -geometry...)
    // changes anything. Its environment variables still apply.
    static int qtArgc = argc > 0 ? 1 : 0;
    static char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    {
        const TPlatformStart platform(title);
        g_qapp = new TGuardedApplication(qtArgc, qtArgv);
    }
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntry));
    InstallAccessibility();
    // The class part of WM_CLASS; the title bar stays the form's own caption.
    QCoreApplication::setApplicationName(title);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStringLiteral("Windows"));

    Application = new TApplication();
    Application->d_->title = title;
    if (HasOwnerWindow()) {
        auto* owner = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        owner->setObjectName(QStringLiteral("TApplication"));
        owner->setWindowTitle(title);
        owner->setFixedSize(1, 1);
        owner->setAttribute(Qt::WA_QuitOnClose, false);
        owner->setAttribute(Qt::WA_ShowWithoutActivating);
        owner->installEventFilter(Application);
        Application->d_->owner = owner;
    }

    OnTerminationSignal([] {
        if (Application != nullptr)
            Application->Terminate();
    });
    // Asked whether the session may end: yes, without a question.
    QObject::connect(g_qapp, &QGuiApplication::commitDataRequest, Application, [](QSessionManager&) {});

    Application->SetShowHint(true);
}

void TApplication::Initialize() {}

void TApplication::SetMainForm(QWidget* form, std::function<void()> clearRef) {
    if (d_->mainForm != nullptr || form == nullptr)
        return;
    d_->mainForm = form;
    d_->clearFormRef = std::move(clearRef);
}

void TApplication::ShowMainForm() {
    QWidget* form = d_->mainForm;
    QWidget* owner = d_->owner;
    if (form == nullptr)
        return;
    if (owner == nullptr) {
        // The window is its own taskbar entry. A Wayland compositor activates
        // a new window itself (asked to, Qt would warn that it cannot).
        form->installEventFilter(this);
        if (g_showCommand == 3)
            form->showMaximized();
        else if (g_showCommand == 7)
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
    form->installEventFilter(this);

    if (g_showCommand == 3)
        form->setWindowState(form->windowState() | Qt::WindowMaximized);

    if (g_showCommand == 7 || (form->windowState() & Qt::WindowMinimized)) {
        // Only the taskbar entry; the window comes up, normal, on restore.
        // Its own native state is left alone: a minimised state undone on
        // an unmapped window makes Qt rewrite the window's _NET_WM_STATE
        // when it maps it, and the window would join the taskbar.
        if (form->windowState() & Qt::WindowMinimized)
            form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
        IconifyOnceMapped(owner);
    } else {
        owner->setWindowState(Qt::WindowNoState);
        owner->show();
        form->show();
        form->activateWindow();
    }
}

void TApplication::ClaimMainForm() {
    if (d_->mainForm != nullptr && d_->owner != nullptr && d_->mainForm->isVisible())
        MakeTransient(d_->mainForm, d_->owner);
}

void TApplication::Run() {
    d_->exitRoutineRegistered = true;
    ShowMainForm();
    // Connecting to the bus waits for its answer: left until the window has
    // been painted once (see eventFilter), or the first turn of the loop when
    // there is no window to paint.
    if (d_->mainForm != nullptr && d_->mainForm->isVisible())
        d_->watchAfterPaint = true;
    else
        QTimer::singleShot(0, this, [this] {
            SetProgramIcon();
            StartLocaleWatch();
        });
    if (!d_->terminated)
        QApplication::exec();
    ExitRoutine();
}

void TApplication::StartLocaleWatch() {
    if (d_->localeWatcher != nullptr)
        return;
    d_->localeWatcher = new TLocaleWatcher(TLocaleWatcher::DefaultBus(), this);
    connect(d_->localeWatcher, &TLocaleWatcher::LocaleChanged, this,
            [](const QString& lcNumeric, const QString& lang) {
                rtl::ReloadDecimalSeparator(lcNumeric.toStdString(), lang.toStdString());
            });
}

void TApplication::ExitRoutine() {
    if (!d_->exitRoutineRegistered)
        return;
    d_->exitRoutineRegistered = false;
    if (d_->owner != nullptr) {
        d_->owner->removeEventFilter(this);
        d_->owner->hide();
    }
    if (d_->mainForm != nullptr) {
        d_->mainForm->removeEventFilter(this);
        d_->mainForm->hide();
    }
    SetShowHint(false);
    delete d_->mainForm.data();
    if (d_->clearFormRef)
        d_->clearFormRef();
}

void TApplication::Terminate() {
    d_->terminated = true;
    // Posted like any message: the handler that asked finishes first. exit()
    // ends every running loop, an error box's included.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool TApplication::Terminated() const { return d_->terminated; }

void TApplication::Exit() {
    if (Application != nullptr)
        Application->ExitRoutine();
    delete Application;
    Application = nullptr;
    delete g_qapp;
    g_qapp = nullptr;
    std::fflush(nullptr);
    std::exit(g_exitCode);
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    QWidget* owner = d_->owner;
    QWidget* form = d_->mainForm;
    if (form == nullptr)
        return false;
    if (watched == owner) {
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
    } else if (watched == form) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
            // Minimising the window minimises the whole application.
            if (!(static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) &&
                form->isMinimized()) {
                QMetaObject::invokeMethod(this, [this] {
                    QWidget* f = d_->mainForm;
                    QWidget* o = d_->owner;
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
            QMetaObject::invokeMethod(this, &TApplication::ClaimMainForm, Qt::QueuedConnection);
            break;
        case QEvent::Paint:
            // Runs after this paint has reached the screen.
            if (d_->watchAfterPaint) {
                d_->watchAfterPaint = false;
                QMetaObject::invokeMethod(this, [this] {
                    SetProgramIcon();
                    StartLocaleWatch();
                }, Qt::QueuedConnection);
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
    return false;
}

void TApplication::HandleException(QObject*) noexcept {
    std::exception_ptr error = std::current_exception();
    if (!error)
        return;
    try {
        if (g_paintDepth > 0) {
            // A box opened in the middle of painting would paint over a
            // half-drawn window: report once the paint is over.
            if (QWidget* grabber = QWidget::mouseGrabber())
                grabber->releaseMouse();
            ReportDeferred(error);
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ReportError(e);
        } catch (...) {
            ReportError(rtl::Exception(kUnknownError));
        }
    } catch (...) {
        // The report itself failed (out of memory): the loop must go on.
    }
}

void TApplication::ReportDeferred(std::exception_ptr error) {
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            try {
                std::rethrow_exception(error);
            } catch (...) {
                HandleException(nullptr);
            }
        },
        Qt::QueuedConnection);
}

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

QString TApplication::Title() const { return d_->title; }
QWidget* TApplication::MainForm() const { return d_->mainForm; }
QWidget* TApplication::OwnerWindow() const { return d_->owner; }
bool TApplication::ShowHint() const { return d_->showHint; }

void TApplication::SetShowHint(bool on) {
    d_->showHint = on;
    SetHintsEnabled(on);
}

int TApplication::StartupShowCommand() { return g_showCommand; }
void TApplication::SetStartupShowCommand(int command) { g_showCommand = command; }

QString TApplication::TitleFromPath(std::string_view exePath) {
    std::size_t length = std::min<std::size_t>(exePath.size(), 255);
    // Never cut a UTF-8 sequence in two.
    if (length < exePath.size())
        while (length > 0 && (static_cast<unsigned char>(exePath[length]) & 0xC0) == 0x80)
            --length;
    std::string_view name = exePath.substr(0, length);
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const auto dot = name.find('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    const QString title = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (title.isEmpty())
        return title;
    const qsizetype first = title.at(0).isHighSurrogate() && title.size() > 1 ? 2 : 1;
    return title.left(first) + title.mid(first).toLower();
}

QString TApplication::FatalText(std::exception_ptr error) {
    std::string className;
    std::string message;
    const void* address = nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const rtl::Exception& e) {
        className = e.ClassName();
        message = e.Message();
        address = e.RaiseAddress();
    } catch (const std::exception& e) {
        className = Demangle(typeid(e).name());
        message = e.what();
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        className = type != nullptr ? Demangle(type->name()) : std::string("Exception");
        message = kUnknownError;
    }

    // Without a raise address the error still belongs to this program.
    QString module = QStringLiteral("?");
    std::uintptr_t offset = 0;
    Dl_info info{};
    if (::dladdr(address != nullptr ? address : static_cast<const void*>(&g_showCommand), &info) != 0 &&
        info.dli_fname != nullptr) {
        module = QFile::decodeName(info.dli_fname);
        module = module.mid(module.lastIndexOf(QLatin1Char('/')) + 1);
        if (address != nullptr)
            offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    if (!message.empty() && message.back() != '.')
        message += '.';

    QString text = QStringLiteral("Exception %1 dans le module %2 à %3.\n%4")
                       .arg(QString::fromStdString(className), module,
                            QStringLiteral("%1").arg(static_cast<qulonglong>(offset), 8, 16, QLatin1Char('0')).toUpper(),
                            QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    constexpr qsizetype kMaxText = 1023;
    if (text.size() > kMaxText)
        text.truncate(text.at(kMaxText - 1).isHighSurrogate() ? kMaxText - 1 : kMaxText);
    return text;
}

void TApplication::FatalHandler() {
    static bool inside = false;
    std::exception_ptr error = std::current_exception();
    if (inside || !error)
        std::abort();
    inside = true;
    const QString text = FatalText(error);
    if (g_qapp != nullptr && QThread::currentThread() == g_qapp->thread()) {
        SetProgramIcon(); // the box may come before the first paint
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kFatalCaption), text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    } else {
        std::fprintf(stderr, "%s: %s\n", kFatalCaption, text.toLocal8Bit().constData());
        std::_Exit(1);
    }
    g_exitCode = 1;
    Exit();
}

} // namespace vcl
