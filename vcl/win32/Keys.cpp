// The loop's messages translated for the form's keyboard (TForm::KeyDown),
// each before it is dispatched; what the form leaves goes to the dialog
// manager and the control.
#include "vcl/win32/Win32.h"

#include "vcl/core/Forms.h"

namespace vcl::win32 {

using namespace vcl::core;

namespace {

// The stroke of a key message; false for one the form never looks at.
// Letters and digits come as characters (WM_CHAR, WM_SYSCHAR), except with
// Ctrl, whose characters are control codes: those by their key.
bool StrokeOf(const MSG& msg, TKeyStroke& k) {
    // The modifiers only for a key message: each read asks the system.
    const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!character && msg.message != WM_KEYDOWN)
        return false;
    k.shift = GetKeyState(VK_SHIFT) < 0;
    k.ctrl = GetKeyState(VK_CONTROL) < 0;
    k.alt = GetKeyState(VK_MENU) < 0;
    if (character) {
        k.key = TKey::Character;
        k.character = static_cast<char32_t>(msg.wParam);
        k.alt = msg.message == WM_SYSCHAR || k.alt;
        return true;
    }
    switch (msg.wParam) {
    case VK_TAB: k.key = TKey::Tab; return true;
    case VK_RETURN: k.key = TKey::Enter; return true;
    case VK_ESCAPE: k.key = TKey::Escape; return true;
    case VK_LEFT: k.key = TKey::Left; return true;
    case VK_UP: k.key = TKey::Up; return true;
    case VK_RIGHT: k.key = TKey::Right; return true;
    case VK_DOWN: k.key = TKey::Down; return true;
    default: break;
    }
    if (k.ctrl && msg.wParam >= 'A' && msg.wParam <= 'Z') {
        k.key = TKey::Character;
        k.character = static_cast<char32_t>(msg.wParam);
        return true;
    }
    return false;
}

} // namespace

bool PreTranslate(MSG& msg) {
    HintMessage(msg);
    const HWND mainForm = MainFormWindow();
    if (mainForm == nullptr || (msg.hwnd != mainForm && !IsChild(mainForm, msg.hwnd)))
        return false;
    auto* form = dynamic_cast<TForm*>(ControlOf(mainForm));
    if (form == nullptr)
        return false;
    TKeyStroke stroke;
    if (StrokeOf(msg, stroke)) {
        TControl* focused = ControlOf(GetFocus());
        // Taken before TranslateMessage: the field never sees the Ctrl+C of
        // the copy key, so its selection stays off the clipboard.
        const TKeyAnswer answer = form->KeyDown(stroke, focused == form ? nullptr : focused);
        if (answer.kind == TKeyAnswer::Done)
            return true;
        if (answer.kind == TKeyAnswer::PassAs)
            msg.wParam = answer.as == TKey::Left ? VK_LEFT : VK_RIGHT;
    }
    // Everything else: the dialog manager's keys and mnemonics, then the control.
    return IsDialogMessageW(mainForm, &msg) != FALSE;
}

} // namespace vcl::win32
