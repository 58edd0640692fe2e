#pragma once
// Qt's key events translated for the form's keyboard (core::TForm::KeyDown):
// every key press meant for a control of one of our forms goes to its form
// first, which answers whether the control still has it.
#include "vcl/core/Keys.h"

class QKeyEvent;
class QWidget;

namespace vcl::qt {

core::TKeyStroke StrokeOf(const QKeyEvent& event);
// The filter that hands key presses to the forms, once per application.
void InstallFormKeys();
// An accelerator that came as a Qt shortcut (Alt and the button's letter).
void ShortcutToForm(QWidget* target, int key);

} // namespace vcl::qt
