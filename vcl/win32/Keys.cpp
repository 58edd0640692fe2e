// The form's keys, taken from each message before it is dispatched: the
// tab cycle, Enter and the arrows on a button, Esc, the accelerators, the
// copy key; the rest to the dialog manager.
#include "vcl/win32/Win32.h"

#include "vcl/core/Forms.h"
#include "vcl/core/StdCtrls.h"

namespace vcl::win32 {

using namespace vcl::core;

bool PreTranslate(MSG& msg) {
    HintMessage(msg);
    const HWND mainForm = MainFormWindow();
    if (mainForm == nullptr || (msg.hwnd != mainForm && !IsChild(mainForm, msg.hwnd)))
        return false;
    auto* form = dynamic_cast<TForm*>(ControlOf(mainForm));
    if (form == nullptr)
        return false;
    TControl* focused = ControlOf(GetFocus());
    const bool alt = GetKeyState(VK_MENU) < 0, ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    const bool onButton = dynamic_cast<TBitBtn*>(focused) != nullptr;
    if (msg.message == WM_KEYDOWN) {
        switch (msg.wParam) {
        case VK_TAB:
            // The tab cycle of the form: the bands in TabOrder, then the
            // controls of each (the window stacking, which the dialog manager
            // would follow, puts later bands above earlier ones).
            if (!alt && !ctrl) {
                FocusByKeyboard(form->NextInCycle(focused, !shift));
                return true;
            }
            break;
        case VK_RETURN:
            if (onButton && !alt && !ctrl && !shift) {
                focused->Click();
                return true;
            }
            return focused != nullptr; // nothing in the field
        case VK_ESCAPE:
            return true; // nothing anywhere
        case 'C':
            // The form's copy of its copyable label, wherever the focus is.
            // Taken before TranslateMessage: the field never sees its Ctrl+C
            // character, so its selection stays off the clipboard.
            if (ctrl && shift && !alt) {
                if (const TLabel* label = form->CopyableLabel())
                    label->CopyToClipboard();
                return true;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (onButton && !alt) {
                if (TControl* next = form->NextInParent(focused, msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN))
                    FocusByKeyboard(next);
                return true;
            }
            break;
        default:
            break;
        }
    }
    // A button's "&" letter, with Alt from anywhere, or alone on a button.
    if ((msg.message == WM_SYSCHAR && !ctrl) || (msg.message == WM_CHAR && onButton)) {
        const auto ch = static_cast<char32_t>(msg.wParam);
        if (ch >= 0x20) {
            if (TControl* target = form->FindAccelerator(ch)) {
                target->Click();
                return true;
            }
            if (msg.message == WM_CHAR)
                return true; // any other character does nothing on a button
        }
    }
    // Everything else: the dialog manager's keys and mnemonics, then the control.
    return IsDialogMessageW(mainForm, &msg) != FALSE;
}

} // namespace vcl::win32
