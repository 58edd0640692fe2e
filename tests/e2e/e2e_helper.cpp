// What the window tests need from inside X that the stock tools lack:
//   e2e_helper render OUT.png TEXT [OUT.png TEXT...]
//       the result band of a TForm1 built on this display, with Label3 showing
//       TEXT, saved as OUT.png (the pixels the real window must show);
//       prints the band's place in the window (X Y W H);
//   e2e_helper box OUT.png TEXTFILE
//       the error box for the text in TEXTFILE as this program lays it out on
//       this display, saved as OUT.png; prints its size and the rectangle of
//       its icon and message (W H X Y W H), the part that does not depend on
//       which button has the focus;
//   e2e_helper own FILE
//       owns the clipboard with the contents of FILE until someone else
//       takes it (so that Ctrl+V pastes it); prints "ready" once it owns it;
//   e2e_helper next-copy
//       takes the clipboard, prints "ready", waits for the next program to
//       copy something and prints what it copied;
//   e2e_helper dpi
//       prints the logical pixels per inch Qt sees on the display;
//   e2e_helper locale1 ADDRESS ENTRY...
//       stands in for the system's locale service on the bus at ADDRESS:
//       owns org.freedesktop.locale1, answers Get of its Locale property
//       (the ENTRY list, such as LANG=C), prints "ready"; then each line
//       read on standard input becomes the new Locale (entries separated by
//       blanks) and is announced with PropertiesChanged;
//   e2e_helper show N
//       the calculator itself, started as a launcher would start it with
//       the show command N (3 maximised, 7 minimised, others normal).
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QSocketNotifier>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unistd.h>

#include "ui/Unit1.h"
#include "vcl/Application.h"
#include "vcl/qt/Application.h"
#include "vcl/qt/Controls.h"
#include "tests/support/FakeLocale1.h"

namespace {

// Nobody waits for ever: the scripts kill a helper that outlives its use,
// and this is the backstop.
constexpr int kGiveUpMs = 60000;

void Print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

int Render(int argc, char** argv) {
    vcl::TApplication::StartUp(argc, argv);
    TForm1 form(nullptr);
    form.CreateHandle();
    QWidget* band = vcl::qt::TQtControl::WidgetOf(form.Panel4);
    for (int i = 2; i + 1 < argc; i += 2) {
        form.Label3->SetCaption(argv[i + 1]);
        if (!band->grab().toImage().save(QString::fromLocal8Bit(argv[i]))) {
            std::fprintf(stderr, "cannot write %s\n", argv[i]);
            return 1;
        }
    }
    const QRect bounds = band->geometry();
    Print(QStringLiteral("%1 %2 %3 %4\n").arg(bounds.x()).arg(bounds.y()).arg(bounds.width()).arg(bounds.height()));
    return 0;
}

int Box(int argc, char** argv) {
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 1;
    }
    vcl::TApplication::StartUp(argc, argv);
    // The window first: creating it settles the look every box takes.
    TForm1 form(nullptr);
    form.CreateHandle();
    // Built as the application builds its box; laid out as on screen but
    // never mapped, so that it cannot take the focus from the program.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Irg2008"),
                    vcl::qt::ErrorBoxText(QString::fromUtf8(file.readAll())), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    QCoreApplication::processEvents();
    const auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    const auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (icon == nullptr || text == nullptr) {
        std::fprintf(stderr, "no icon or message in the box\n");
        return 1;
    }
    const QRect message = (icon->geometry() | text->geometry()) & box.rect();
    if (!box.grab().toImage().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    Print(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
              .arg(box.width())
              .arg(box.height())
              .arg(message.x())
              .arg(message.y())
              .arg(message.width())
              .arg(message.height()));
    return 0;
}

// Runs until this program no longer owns the clipboard; `lost` runs then.
int OwnClipboard(QGuiApplication& app, const QString& text, const std::function<void()>& lost) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, &app, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            QTimer::singleShot(0, &app, [&] {
                lost();
                app.quit();
            });
    });
    clipboard->setText(text, QClipboard::Clipboard);
    if (!clipboard->ownsClipboard()) {
        std::fprintf(stderr, "could not take the clipboard\n");
        return 1;
    }
    Print(QStringLiteral("ready\n"));
    QTimer::singleShot(kGiveUpMs, &app, [&] { app.exit(2); });
    return app.exec();
}

int Locale1(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[2]), QStringLiteral("locale1"));
    support::FakeLocale1 service;
    for (int i = 3; i < argc; ++i)
        service.locale << QString::fromLocal8Bit(argv[i]);
    const QString path = QStringLiteral("/org/freedesktop/locale1");
    if (!bus.registerVirtualObject(path, &service) || !bus.registerService(QStringLiteral("org.freedesktop.locale1"))) {
        std::fprintf(stderr, "cannot own org.freedesktop.locale1: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    QSocketNotifier input(0, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            service.locale = QString::fromLocal8Bit(pending.left(end)).split(u' ', Qt::SkipEmptyParts);
            bus.send(support::FakeLocale1::Notice(service.locale));
            Print(QStringLiteral("sent\n"));
        }
    });
    Print(QStringLiteral("ready\n"));
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "render") == 0 && argc >= 4 && argc % 2 == 0)
        return Render(argc, argv);
    if (std::strcmp(mode, "box") == 0 && argc == 4)
        return Box(argc, argv);
    if (std::strcmp(mode, "own") == 0 && argc == 3) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        const QString text = QString::fromUtf8(file.readAll());
        QGuiApplication app(argc, argv);
        return OwnClipboard(app, text, [] {});
    }
    if (std::strcmp(mode, "next-copy") == 0 && argc == 2) {
        QGuiApplication app(argc, argv);
        return OwnClipboard(app, QStringLiteral("(nothing was copied)"),
                            [] { Print(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
    }
    if (std::strcmp(mode, "dpi") == 0 && argc == 2) {
        QGuiApplication app(argc, argv);
        const QScreen* screen = QGuiApplication::primaryScreen();
        Print(QStringLiteral("%1 %2\n").arg(screen->logicalDotsPerInchY()).arg(screen->physicalDotsPerInchY()));
        return 0;
    }
    if (std::strcmp(mode, "locale1") == 0 && argc >= 3)
        return Locale1(argc, argv);
    if (std::strcmp(mode, "show") == 0 && argc == 3) {
        const int command = std::atoi(argv[2]);
        int one = 1;
        vcl::TApplication::StartUp(one, argv);
        vcl::qt::SetStartupShowCommand(vcl::core::ShowCommandFrom(command));
        vcl::Application->Initialize();
        vcl::Application->CreateForm(Form1);
        vcl::Application->Run();
        vcl::TApplication::Exit();
    }
    std::fprintf(stderr, "usage: e2e_helper render OUT.png TEXT... | box OUT.png TEXTFILE | own FILE | next-copy | dpi | locale1 ADDRESS ENTRY... | show N\n");
    return 2;
}
