/*
 * Swaps Qt's message handler while the application object is built, then puts the earlier one
 * back. The constructor prepares the failure line and an empty list before installing the handler,
 * which either ends the process on a fatal message or queues the message. The destructor restores
 * the earlier handler and replays the queue in order. This state lives in globals because a Qt
 * message handler is a plain function, so two guards must not overlap.
 */
#include "vcl/qt/Platform.h"

#include <QGuiApplication>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vcl {

namespace {

// Owns a copy of the category, since the context's pointer need not outlive the handler call.
struct THeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler g_previous = nullptr;
QList<THeldMessage>* g_held = nullptr;
QByteArray g_failureLine;
QString g_program;

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt would abort. Nothing has been shown or kept yet, so ending here
        // loses nothing. No platform plugin could start: the usual case, said
        // in our words; anything else in Qt's, its first line.
        QByteArray line = g_failureLine;
        if (!text.contains(QLatin1String("platform plugin")))
            line = (g_program + QLatin1String(": ") + text.section(QLatin1Char('\n'), 0, 0)).toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
        // Skips static destructors and atexit handlers, and need not flush stdio, hence the
        // explicit fflush before it.
        std::_Exit(1);
    }
    if (g_held != nullptr)
        g_held->append({type, QByteArray(context.category), text});
}

// Gives a null string for a variable that is unset or empty, so FailureText leaves both out.
QString Quoted(const char* variable) {
    const QByteArray value = qgetenv(variable);
    return value.isEmpty() ? QString() : QStringLiteral("%1=%2").arg(QLatin1String(variable), QString::fromLocal8Bit(value));
}

} // namespace

QString TPlatformStart::FailureText(const QString& program) {
    QStringList where;
    for (const char* variable : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
        if (const QString setting = Quoted(variable); !setting.isEmpty())
            where << setting;
    const QString detail = where.isEmpty() ? QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set")
                                           : where.join(QLatin1Char(' '));
    // With only DISPLAY=:5 set, program "demo" gives "demo: cannot open a display (DISPLAY=:5)".
    // The two-argument arg() substitutes in one pass, so a %2 inside the program name stays as it
    // is.
    QString line = QStringLiteral("%1: cannot open a display (%2)").arg(program, detail);
    // One line, whatever the variables hold.
    for (QChar& c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    return line;
}

TPlatformStart::TPlatformStart(const QString& program) {
    g_program = program;
    g_failureLine = FailureText(program).toLocal8Bit() + '\n';
    g_held = new QList<THeldMessage>;
    g_previous = qInstallMessageHandler(&HoldWhileStarting);
}

TPlatformStart::~TPlatformStart() {
    // Comes before the replay: with HoldWhileStarting still installed, new messages would go on
    // being queued.
    qInstallMessageHandler(g_previous);
    const QList<THeldMessage> held = std::exchange(*g_held, {});
    delete g_held;
    g_held = nullptr;
    for (const THeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        if (g_previous != nullptr)
            g_previous(m.type, context, m.text);
        else
            qt_message_output(m.type, context, m.text);
    }
}

bool HasOwnerWindow() {
    // A prefix test, so variants such as "wayland-egl" count as Wayland too.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool WindowsPlaceThemselves() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace vcl
