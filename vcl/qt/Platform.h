#pragma once
// The window system, as Qt reaches it: whether it could start at all, and
// which of our X11-only parts apply.
#include <QString>

namespace vcl {

// Held while QApplication is constructed. Qt ends a platform that cannot
// start (no display, a display that refuses the connection) with an abort
// and a core dump, after several lines of its own; in that case the program
// says so in one line naming the display and exits with status 1 instead
// (any other fatal error of Qt's start: its first line, status 1). Qt's other
// messages of that time are passed on once it has started.
class TPlatformStart {
public:
    explicit TPlatformStart(const QString& program);
    ~TPlatformStart();
    TPlatformStart(const TPlatformStart&) = delete;
    TPlatformStart& operator=(const TPlatformStart&) = delete;

    // The line printed for a platform that cannot start.
    static QString FailureText(const QString& program);
};

// True on every platform but Wayland: there the application has its own
// window for the taskbar entry (X11; the offscreen platform keeps it for the
// tests). A Wayland compositor finds the taskbar entry's name and icon from
// the desktop entry named by the window's app id.
bool HasOwnerWindow();
// Whether a window can place itself on the screen and know where it is
// (X11, offscreen); under Wayland only the compositor places windows.
bool WindowsPlaceThemselves();

} // namespace vcl
