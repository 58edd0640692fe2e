#pragma once
// What the parts of the Win32 backend share. Only files of this folder
// include it: it is the one place <windows.h> meets the component model.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "vcl/core/Controls.h"

namespace vcl::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// The system colour or plain colour as a COLORREF, and a solid brush of it
// (kept for the whole run).
COLORREF ColorRef(core::TColor color);
HBRUSH Brush(core::TColor color);
// Whether the system shows high contrast (read once, again after a change of
// the system's colours or settings): the backend's answer to
// TBackend::HighContrast, which the controls' painted colours follow.
bool HighContrast();
// A form and its controls drawn again after the system's colours changed.
void SystemColoursChanged(HWND form);
// The GDI font for a font (kept for the whole run, one per distinct font).
HFONT FontHandle(const core::TFont& font);

// The control whose window (or window inside it) is `hwnd`, or null.
core::TControl* ControlOf(HWND hwnd);
HWND HandleOf(const core::TControl* control);

// The application's own window: owner of the main window, and of the error
// box when the main window is not shown.
HWND OwnerWindow();
HWND CreateOwnerWindow(const std::string& title);

// Offered every message before it is dispatched; true when it was consumed.
bool PreTranslate(MSG& msg);
// The loop's idle work: the hint follows the pointer leaving the window.
void Idle();
void SetHintsEnabled(bool on);
void CancelHint();

// The window classes of the form, the bands and the hint, once.
void RegisterWindowClasses();

// Set by the owner window when the logon ends.
extern bool endSession;
// The message the owner window is sent to deliver queued errors.
constexpr UINT WM_APP_WAKE = WM_APP + 1;

// The process start as a FILETIME count, and the moment of the main
// window's first WM_PAINT written to the file named by IRG2008_PAINT_LOG
// (milliseconds since the process started), for bench/.
void LogFirstPaint();

} // namespace vcl::win32
