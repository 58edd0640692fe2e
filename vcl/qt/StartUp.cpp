// The framework's start-up on Qt: the parts of the core's order
// (TApplication::StartUp) that are Qt's: the executable's path and lower
// case, the termination signals, the Qt application, the taskbar entry.
#include "vcl/core/Application.h"

#include "vcl/qt/Accessibility.h"
#include "vcl/qt/Application.h"
#include "vcl/qt/ApplicationPrivate.h"
#include "vcl/qt/Controls.h"
#include "vcl/qt/Platform.h"
#include "vcl/qt/QtTranslations.h"
#include "vcl/qt/SystemSignals.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>

#include <exception>
#include <string>
#include <unistd.h>

namespace vcl::qt {

using namespace app_detail;

namespace {

// Qt's own frames are built without exceptions, so handlers are guarded where
// our code calls them; this catches what slips past those guards, so that
// the main loop is never lost to an error.
class TGuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        struct PaintDepth {
            bool on;
            explicit PaintDepth(bool painting) : on(painting) { paintDepth += on ? 1 : 0; }
            ~PaintDepth() { paintDepth -= on ? 1 : 0; }
        } depth(event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest);
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (core::Application != nullptr)
                core::Application->HandleException(nullptr);
            return true;
        }
    }
};

// The desktop entry the packaging installs; on Wayland the compositor finds
// the taskbar entry's name and icon through it.
const char* const kDesktopEntry = "org.irg2008.Irg2008";

} // namespace

QString TitleFromPath(std::string_view exePath) {
    const std::string title = core::TApplication::TitleFromPath(
        exePath, [](std::string_view rest) { return QtPlatform().Lower(rest); });
    return QString::fromStdString(title);
}

std::string app_detail::TQtPlatform::ExePath() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string app_detail::TQtPlatform::Lower(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

void app_detail::TQtPlatform::InstallEndHandlers() { InstallTerminationSignals(); }

void app_detail::TQtPlatform::StartToolkit(int& argc, char** argv, const std::string& utf8Title) {
    const QString title = QString::fromStdString(utf8Title);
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
        qtApp = new TGuardedApplication(qtArgc, qtArgv);
    }
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntry));
    InstallAccessibility();
    LoadQtTranslations();
    // The class part of WM_CLASS; the title bar stays the form's own caption.
    QCoreApplication::setApplicationName(title);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The "Windows" style and the palette, here for any box that comes
    // before the first form (which asks again, for programs without StartUp).
    InitControls();
}

void app_detail::TQtPlatform::CreateOwnerWindow(const std::string& title) {
    windows = new TApplicationWindows;
    windows->ownerWindow = app_detail::CreateOwnerWindow(QString::fromStdString(title), windows);
    OnTerminationSignal([] {
        if (core::Application != nullptr)
            core::Application->Terminate();
    });
    // Asked whether the session may end: yes, without a question.
    QObject::connect(qtApp, &QGuiApplication::commitDataRequest, windows, [](QSessionManager&) {});
}

} // namespace vcl::qt
