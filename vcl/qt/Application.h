#pragma once
// What the Qt backend adds to TApplication (vcl/core/Application.h), for the
// program's tests and tools: the taskbar window, the start-up show command,
// and the texts of the boxes as Qt lays them out.
#include <QString>
#include <exception>
#include <string_view>

#include "vcl/core/Platform.h"

class QWidget;

namespace vcl::qt {

// The small window that stands for the whole application on the taskbar;
// null where the platform gives the main window its own entry (Wayland).
QWidget* OwnerWindow();

// Run's first part: the main form's windows made, and the main window shown
// (or the application minimised) as the start-up show command says.
void ShowMainForm();

// The show command Run shows the main window with. X11 passes none, so it
// is normal; a test may set another.
core::TShowCommand StartupShowCommand();
void SetStartupShowCommand(core::TShowCommand command);

// The application title for an executable path (TApplication::TitleFromPath
// with Qt's lower case).
QString TitleFromPath(std::string_view exePath);

// The text of the fatal box for an error: its class, the module and the
// offset it was raised at, its message (TApplication::FatalText).
QString FatalText(std::exception_ptr error);

// What the error box lays out for a box text: cut as TApplication::ErrorBoxText
// cuts it, long runs without a space given a possible break, so that the box
// fits the screen and comes up at once, and a quoted text isolated for
// bidirectional display (IsolateQuoted).
QString ErrorBoxText(const QString& text);

} // namespace vcl::qt
