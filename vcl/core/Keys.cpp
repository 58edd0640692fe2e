// The form's keyboard, the same on every platform: what the form does with a
// key stroke before the focused control, the focus that moves by keyboard,
// the first activation, and the field's own key rules.
#include "vcl/core/Keys.h"

#include "vcl/core/Forms.h"
#include "vcl/core/StdCtrls.h"

namespace vcl::core {

TKeyAnswer TForm::KeyDown(const TKeyStroke& k, TControl* focused) {
    constexpr TKeyAnswer pass{}, done{TKeyAnswer::Done};
    const bool onButton = dynamic_cast<TBitBtn*>(focused) != nullptr;
    const bool plain = !k.shift && !k.ctrl && !k.alt;
    switch (k.key) {
    case TKey::Tab:
        // The cycle of the form: the bands in TabOrder, then the controls of
        // each (never the platform's own order of windows).
        if (k.alt || k.ctrl)
            return pass;
        FocusByKeyboard(NextInCycle(focused, !k.shift), !k.shift);
        return done;
    case TKey::Enter:
        // Enter clicks the focused button (without a modifier); it does
        // nothing anywhere else (the form has no default button).
        if (onButton && plain)
            focused->Click();
        return focused != nullptr ? done : pass;
    case TKey::Escape:
        return done; // the form has no Cancel button
    case TKey::Left:
    case TKey::Up:
    case TKey::Right:
    case TKey::Down:
        // On a button the arrows move among the controls of its band (with
        // Alt they do nothing).
        if (onButton) {
            if (TControl* next = k.alt ? nullptr : NextInParent(focused, k.key == TKey::Right || k.key == TKey::Down))
                FocusByKeyboard(next, k.key == TKey::Right || k.key == TKey::Down);
            return done;
        }
        // A one-line field has no lines: Up moves as Left, Down as Right.
        if (dynamic_cast<TEdit*>(focused) != nullptr && (k.key == TKey::Up || k.key == TKey::Down))
            return {TKeyAnswer::PassAs, k.key == TKey::Up ? TKey::Left : TKey::Right};
        return pass;
    case TKey::Character:
        // The copy key copies the form's copyable label wherever the focus
        // is; the field's own Ctrl+C stays its selection's.
        if (k.ctrl && k.shift && !k.alt && UpperCaseAscii(k.character) == 'C') {
            if (const TLabel* label = CopyableLabel())
                label->CopyToClipboard();
            return done;
        }
        // A button's "&" letter: with Alt from anywhere, alone where no
        // control takes typing (a button, or no focus at all).
        // (The space bar is the button's own key.)
        if (k.character > ' ' && !k.ctrl && (k.alt || onButton || focused == nullptr)) {
            if (TControl* target = FindAccelerator(k.character)) {
                target->Click();
                return done;
            }
            if (onButton && !k.alt)
                return done; // any other character does nothing on a button
        }
        return pass;
    case TKey::Other:
        return pass;
    }
    return pass;
}

namespace {
void SelectIfAutoSelect(TControl* control) {
    if (auto* edit = dynamic_cast<TEdit*>(control); edit != nullptr && edit->AutoSelect())
        control->Peer()->SelectAll();
}
} // namespace

void TForm::FocusByKeyboard(TControl* control, bool forward) {
    if (control == nullptr || control->Peer() == nullptr)
        return;
    control->Peer()->FocusByKeyboard(forward);
    SelectIfAutoSelect(control);
}

void TForm::Activated(const TControl* focused) {
    if (activatedOnce_)
        return;
    activatedOnce_ = true;
    const std::vector<TControl*> cycle = TabCycle();
    if (cycle.empty())
        return;
    for (const TControl* c : cycle)
        if (c == focused)
            return;
    if (TControlPeer* peer = cycle.front()->Peer()) {
        peer->FocusOnActivation();
        SelectIfAutoSelect(cycle.front());
    }
}

bool TEdit::InsertFits(std::size_t length, std::size_t selected, std::size_t inserted) {
    if (length - selected + inserted <= static_cast<std::size_t>(kTextLimit))
        return true;
    ReportTooLong();
    return false;
}

bool TEdit::SelectsOnFocus(TFocusCause cause, bool windowActive) {
    const bool select = AutoSelect() && cause != TFocusCause::Mouse && cause != TFocusCause::Menu &&
                        (cause != TFocusCause::Activation || !activatedBefore_);
    if (cause == TFocusCause::Activation || windowActive)
        activatedBefore_ = true;
    return select;
}

} // namespace vcl::core
