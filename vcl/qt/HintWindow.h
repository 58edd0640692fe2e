#pragma once
// The hint window as the hint machinery shows it; for tests and for
// anything that must know whether a hint is on screen.
#include <QString>

class QWidget;

namespace vcl::qt {

// The window that shows hints (created on first use); visible while a hint is shown.
QWidget* HintWindow();
QString HintWindowText();

// The hint of the control under a widget, by the core's rule
// (core::FindHintText). Empty when none.
QString FindHintText(QWidget* widget);

} // namespace vcl::qt
