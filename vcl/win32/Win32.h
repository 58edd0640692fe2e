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
#include "vcl/core/Platform.h"
#include "rtl/win32/Utf16.h"

namespace vcl::win32 {

// UTF-8 and the system's UTF-16.
using rtl::Utf8;
using rtl::Wide;

// Graphics.cpp: the system colour or plain colour as a COLORREF, and a
// solid brush of it (kept for the whole run).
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
// Measures of text on the screen (TBackend's).
int ScreenLogPixels();
core::TSize MeasureText(const core::TFont& font, std::string_view text);
int FontLineHeight(const core::TFont& font);

// Controls.cpp: the control whose window (or window inside it) is `hwnd`,
// or null; a control's window.
core::TControl* ControlOf(HWND hwnd);
HWND HandleOf(const core::TControl* control);
// The window classes of the form, the bands and the hint, once; the small
// size of the program icon (shared, null without one).
void RegisterWindowClasses();
HICON SmallMainIcon();
extern const wchar_t* const kFormClass;
extern const wchar_t* const kPanelClass;
extern const wchar_t* const kHintClass;

// Forms.cpp: the first form's window, the main window (null before it).
HWND MainFormWindow();
// The moment of the main window's first WM_PAINT written to the file named
// by IRG2008_PAINT_LOG (milliseconds since the process started), for bench/.
void LogFirstPaint();

// Hints.cpp: the hint's window and timers (TBackend::HintSurface); each
// message before it is dispatched, the pointer's moves and the input, for
// the core's hint; the loop's idle work (the pointer leaving the window);
// the window losing activation.
core::THintSurface* HintSurface();
void HintMessage(const MSG& msg);
void Idle();
void HintsLeft();
LRESULT CALLBACK HintProc(HWND, UINT, WPARAM, LPARAM);

// Keys.cpp: offered every message before it is dispatched; true when it was
// consumed (the hint, then the form's keys).
bool PreTranslate(MSG& msg);

// Accessibility.cpp: whether setting a window's text raises
// EVENT_OBJECT_NAMECHANGE by itself (found once).
bool SystemRaisesNameChange();
// A window's new text for screen readers to speak politely: the window made
// a live region (once), then EVENT_OBJECT_LIVEREGIONCHANGED; and the live
// setting taken off a window that goes.
void AnnounceText(HWND hwnd);
void ForgetLiveRegion(HWND hwnd);

// TaskbarOwner.cpp: the application's own window: owner of the main window,
// and of the error box when the main window is not shown.
HWND OwnerWindow();
HWND CreateOwnerWindow(const std::string& title);
// The owner window's own icon, big and small, once (the loop's first idle
// moment, when the form is painted, or before a box).
void SetOwnerIcon();
void DestroyOwnerWindow();
// Set by the owner window when the logon ends.
extern bool endSession;
// The message the owner window is sent to deliver queued errors.
constexpr UINT WM_APP_WAKE = WM_APP + 1;

// TApplication's platform on Windows. Start-up (StartUp.cpp), the loop
// and the windows' end (Application.cpp), the error box (ErrorBox.cpp), the
// fatal box and the module of an address (FatalReport.cpp).
class TWinPlatform final : public core::TPlatform {
public:
    int LauncherShowCommand() override;
    std::string ExePath() override;
    std::string Lower(std::string_view text) override;
    void StartToolkit(int&, char**, const std::string&) override {}
    void CreateOwnerWindow(const std::string& title) override;
    void ShowMainWindow(core::TForm& form, core::TShowCommand command) override;
    void RunLoop() override;
    void PostQuit() override;
    void PostWakeUp() override;
    // The message box breaks lines only at blanks and line ends; a zero-width
    // space, as on Linux, shows as a box where the message font has no glyph
    // for it (as under Wine): a line end.
    std::string_view BoxBreakMark() override { return "\n"; }
    void ShowErrorBox(const std::string& title, const std::string& shown, const std::string& plain) override;
    void ShowFatalBox(const std::string& caption, const std::string& shown, const std::string& plain) override;
    core::TModule ModuleAt(const void* address) override;
    void HideWindows(core::TForm* mainForm) override;
    void DestroyOwnerWindow() override { win32::DestroyOwnerWindow(); }
};
TWinPlatform& WinPlatform();
core::TBackend& WinBackend();
// Resources.cpp: the stored definition of a form class (RCDATA).
std::optional<std::string> FormResource(std::string_view name);

// A window procedure's body under the guard: an error ends the handling of
// that one message and goes to the error box.
LRESULT HandleGuardedError(LRESULT failed) noexcept;
template <class F>
LRESULT Guarded(F&& body, LRESULT failed = 0) noexcept {
    try {
        return body();
    } catch (...) {
        return HandleGuardedError(failed);
    }
}

} // namespace vcl::win32
