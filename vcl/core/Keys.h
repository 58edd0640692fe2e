#pragma once
// A key stroke as the form sees it, whatever the platform: the few keys the
// form acts on, any other character, and the modifiers. The backend
// translates its key events into TKeyStroke and hands them to
// TForm::KeyDown before the focused control sees them; the answer says
// whether the control still gets the key.
namespace vcl::core {

enum class TKey { Tab, Enter, Escape, Left, Up, Right, Down, Character, Other };

struct TKeyStroke {
    TKey key = TKey::Other;
    // Character: the character the key gives (as typed, either case).
    char32_t character = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

struct TKeyAnswer {
    enum Kind {
        Pass,   // the focused control has the key as usual
        Done,   // the form took it: the control never sees it
        PassAs, // the control has it as `as` (Up and Down in the field)
    } kind = Pass;
    TKey as = TKey::Other;
    bool operator==(const TKeyAnswer&) const = default;
};

// How the focus came to a control, for whether a field selects its text.
enum class TFocusCause { Keyboard, Mouse, Menu, Activation, Other };

} // namespace vcl::core
