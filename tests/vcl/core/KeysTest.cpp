// The form's keyboard on the null backend, as one table: each row a focused
// control, a key stroke, and what the form answers, where the focus goes
// and what is clicked or copied. The same table under Wine.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "tests/vcl/core/NullBackend.h"
#include "vcl/core/Application.h"
#include "vcl/core/FormReader.h"
#include "vcl/core/Forms.h"
#include "vcl/core/StdCtrls.h"

using namespace vcl::core;

namespace {

// The three buttons' OnClick lines name "Clicked", and the published table maps that string to the
// method. Each click adds the sender's name to the vector, so a test sees which button was
// clicked, how often and in what order.
class TKeysForm : public TForm {
public:
    using TForm::TForm;
    std::vector<std::string> clicks;
    // The cast is unchecked, so the sender must be a TComponent. In kDefinition the handler is set
    // on TBitBtn objects alone.
    void Clicked(TObject* sender) { clicks.push_back(static_cast<TComponent*>(sender)->Name()); }
    const TPublished* Published() const override {
        static const auto table = TPublished::Of<TKeysForm>("TKeysForm").Handler("Clicked", &TKeysForm::Clicked);
        return &table;
    }
};

// Two bands: the field and two buttons in the first, a third button and the
// copyable result in the second.
const char* const kDefinition = "object Form1: TKeysForm\n"
                                "  ClientWidth = 200\n"
                                "  ClientHeight = 100\n"
                                "  object Band1: TPanel\n"
                                "    Width = 200\n"
                                "    Height = 50\n"
                                "    TabOrder = 0\n"
                                "    object Edit1: TEdit\n"
                                "      TabOrder = 0\n"
                                "    end\n"
                                "    object Go: TBitBtn\n"
                                "      Caption = '&Go'\n"
                                "      TabOrder = 1\n"
                                "      OnClick = Clicked\n"
                                "    end\n"
                                "    object Stop: TBitBtn\n"
                                "      Caption = 'S&top'\n"
                                "      TabOrder = 2\n"
                                "      OnClick = Clicked\n"
                                "    end\n"
                                "  end\n"
                                "  object Band2: TPanel\n"
                                "    Top = 50\n"
                                "    Width = 200\n"
                                "    Height = 50\n"
                                "    TabOrder = 1\n"
                                "    object Help: TBitBtn\n"
                                "      Caption = '&Aide'\n"
                                "      OnClick = Clicked\n"
                                "    end\n"
                                "    object Result: TLabel\n"
                                "      Caption = '600'\n"
                                "      Copyable = True\n"
                                "    end\n"
                                "  end\n"
                                "end\n";

// Builds a stroke from a key and letters for the modifiers: S, C and A in whatever order, other
// letters being ignored. "CA" gives ctrl and alt with shift left false.
TKeyStroke Key(TKey key, const char* mods = "") {
    TKeyStroke k;
    k.key = key;
    // Set with |=, so that a later letter does not clear the flag an earlier one has set.
    for (const char* m = mods; *m != 0; ++m) {
        k.shift |= *m == 'S';
        k.ctrl |= *m == 'C';
        k.alt |= *m == 'A';
    }
    return k;
}
// The character is stored as given. Shift in the modifiers does not change its case, so a row
// spells out both, as in U'T' with "AS".
TKeyStroke Char(char32_t c, const char* mods = "") {
    TKeyStroke k = Key(TKey::Character, mods);
    k.character = c;
    return k;
}

// kPass is the default answer, where the stroke is left to the focused control; kDone means the
// form has dealt with it.
constexpr TKeyAnswer kPass{}, kDone{TKeyAnswer::Done};

// One case of the table. The empty strings stand for "nothing expected", so a row states just what
// differs from a stroke without effect.
struct TKeyRow {
    const char* what;
    const char* focused; // "" for none
    TKeyStroke stroke;
    // Compared as a whole, so a PassAs row also fixes the key the field gets in place of the one
    // pressed.
    TKeyAnswer answer;
    const char* focusAfter; // "" for unchanged
    const char* clicked;    // "" for none
    // Last and with a default, so the rows that copy nothing can leave it out.
    bool copied = false;
};
// A row is named by what it tests, in ctest's list too (not by its bytes).
void PrintTo(const TKeyRow& row, std::ostream* out) { *out << row.what; }

// The expected moves follow from the TabOrder values in kDefinition. The cycle is Edit1, Go, Stop,
// then Help in the second band, and back to Edit1. Tab walks through both bands while the arrows
// stay within one: from Stop, Tab gives Help but Down gives Edit1. The accelerators are g, t and
// a, from the letters after & in the captions. A row's name has to differ from the others in its
// letters and digits, as the rest is dropped from the test's name.
const TKeyRow kKeyTable[] = {
    {"Tab goes along the cycle", "Edit1", Key(TKey::Tab), kDone, "Go", ""},
    {"Tab wraps into the next band", "Stop", Key(TKey::Tab), kDone, "Help", ""},
    {"Shift+Tab goes back, wrapping", "Edit1", Key(TKey::Tab, "S"), kDone, "Help", ""},
    {"Tab without a focus starts the cycle", "", Key(TKey::Tab), kDone, "Edit1", ""},
    {"Ctrl+Tab is not the form's", "Edit1", Key(TKey::Tab, "C"), kPass, "", ""},
    {"Enter clicks the focused button", "Stop", Key(TKey::Enter), kDone, "", "Stop"},
    {"Enter with Shift clicks nothing", "Go", Key(TKey::Enter, "S"), kDone, "", ""},
    {"Enter in the field does nothing", "Edit1", Key(TKey::Enter), kDone, "", ""},
    {"Esc does nothing", "Go", Key(TKey::Escape), kDone, "", ""},
    {"Right on a button: the next of its band", "Go", Key(TKey::Right), kDone, "Stop", ""},
    {"Down wraps within the band", "Stop", Key(TKey::Down), kDone, "Edit1", ""},
    {"Left on a button: the one before", "Go", Key(TKey::Left), kDone, "Edit1", ""},
    {"a button alone in its band keeps the focus", "Help", Key(TKey::Up), kDone, "", ""},
    {"Alt+arrow on a button does nothing", "Go", Key(TKey::Right, "A"), kDone, "", ""},
    {"Up in the field moves as Left", "Edit1", Key(TKey::Up, "S"), {TKeyAnswer::PassAs, TKey::Left}, "", ""},
    {"Down in the field moves as Right", "Edit1", Key(TKey::Down), {TKeyAnswer::PassAs, TKey::Right}, "", ""},
    {"Left in the field is the field's", "Edit1", Key(TKey::Left), kPass, "", ""},
    {"Alt+letter clicks from the field", "Edit1", Char(U'g', "A"), kDone, "", "Go"},
    {"Alt+letter, either case, mid-caption", "Edit1", Char(U'T', "AS"), kDone, "", "Stop"},
    {"a letter alone is typed in the field", "Edit1", Char(U'g'), kPass, "", ""},
    {"a letter alone clicks from a button", "Help", Char(U'g'), kDone, "", "Go"},
    {"a letter alone clicks without a focus", "", Char(U'a'), kDone, "", "Help"},
    {"another letter does nothing on a button", "Go", Char(U'x'), kDone, "", ""},
    {"Alt+another letter is left alone", "Edit1", Char(U'x', "A"), kPass, "", ""},
    {"Ctrl+Alt+letter is no accelerator", "Edit1", Char(U'g', "CA"), kPass, "", ""},
    {"the space bar is the button's own", "Go", Char(U' '), kPass, "", ""},
    {"Ctrl+Shift+C copies the result from the field", "Edit1", Char(U'C', "CS"), kDone, "", "", true},
    {"Ctrl+Shift+C copies from a button too", "Go", Char(U'c', "CS"), kDone, "", "", true},
    {"Ctrl+C stays the field's", "Edit1", Char(U'C', "C"), kPass, "", ""},
};

// StartUp gets no arguments. The clipboard is a global of the null backend, so it is emptied here
// or a copy from one row would show up in the next.
struct KeysTest : ::testing::TestWithParam<TKeyRow> {
    void SetUp() override {
        int argc = 0;
        TApplication::StartUp(argc, nullptr);
        nulltest::Definitions()["TKeysForm"] = kDefinition;
        nulltest::clipboard.clear();
    }
};

TEST_P(KeysTest, TheFormsAnswer) {
    const TKeyRow& row = GetParam();
    TKeysForm form(nullptr);
    InitInheritedComponent(&form);
    form.CreateHandle();
    auto* focused = dynamic_cast<TControl*>(form.FindComponent(row.focused));
    // Set directly and not through a peer. KeyDown gets the same control as its argument, so what
    // the form is told and what the backend reports agree at the start.
    nulltest::focused = focused;
    EXPECT_EQ(form.KeyDown(row.stroke, focused), row.answer);
    // An unchanged focus is expected as the row's starting control: "Enter clicks the focused
    // button" must still be on Stop afterwards.
    const std::string after = *row.focusAfter != 0 ? row.focusAfter : row.focused;
    // No focus at all reads as "", the same spelling the table uses.
    EXPECT_EQ(nulltest::focused != nullptr ? nulltest::focused->Name() : "", after);
    // The whole list is compared, so a second click or one on another button fails as well.
    EXPECT_EQ(form.clicks, *row.clicked != 0 ? std::vector<std::string>{row.clicked} : std::vector<std::string>{});
    // "600" is the caption of the copyable label Result. Otherwise the clipboard must be as empty
    // as SetUp left it.
    EXPECT_EQ(nulltest::clipboard, row.copied ? "600" : "");
}

// GoogleTest wants names of plain letters and digits, different from one another, so blanks and
// signs are dropped: "Tab goes along the cycle" becomes Tabgoesalongthecycle.
INSTANTIATE_TEST_SUITE_P(Table, KeysTest, ::testing::ValuesIn(kKeyTable), [](const auto& row) {
    std::string name;
    // The cast to unsigned char below is needed because isalnum is undefined for negative values,
    // which a plain char may hold.
    for (const char* c = row.param.what; *c != 0; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
});

// Takes over SetUp for tests that are no rows of the table. They have no parameter, so GetParam()
// must not be called in them.
struct FocusTest : KeysTest {};

TEST_F(FocusTest, FirstActivationFocusesTheCycleOnceAndSelectsTheField) {
    TKeysForm form(nullptr);
    InitInheritedComponent(&form);
    form.CreateHandle();
    nulltest::focused = nullptr;
    // Making the peers has written "create" lines, which have to go before the exact comparison
    // below.
    nulltest::Log().clear();
    form.Activated(nullptr);
    // The order counts: the field gets the focus first and selects its text afterwards.
    EXPECT_EQ(nulltest::Log(), (std::vector<std::string>{"activation focus Edit1", "select all Edit1"}));
    // Later activations leave the focus to the platform.
    nulltest::Log().clear();
    form.Activated(nullptr);
    EXPECT_TRUE(nulltest::Log().empty());
    // A control of the cycle that has the focus already keeps it.
    TKeysForm other(nullptr);
    // A fresh form, so this is again a first activation. The difference is the control passed in.
    InitInheritedComponent(&other);
    other.CreateHandle();
    nulltest::Log().clear();
    other.Activated(dynamic_cast<TControl*>(other.FindComponent("Stop")));
    EXPECT_TRUE(nulltest::Log().empty());
}

TEST_F(FocusTest, TheFieldSelectsOnKeyboardAndFirstActivationOnly) {
    TKeysForm form(nullptr);
    InitInheritedComponent(&form);
    auto* edit = dynamic_cast<TEdit*>(form.FindComponent("Edit1"));
    // The question changes the field's state: the first activation is used up by asking. The order
    // of these calls is therefore part of the test.
    EXPECT_TRUE(edit->SelectsOnFocus(TFocusCause::Activation, true));
    EXPECT_FALSE(edit->SelectsOnFocus(TFocusCause::Activation, true)); // coming back to the window
    EXPECT_FALSE(edit->SelectsOnFocus(TFocusCause::Mouse, true));
    EXPECT_TRUE(edit->SelectsOnFocus(TFocusCause::Keyboard, true));
    EXPECT_FALSE(edit->SelectsOnFocus(TFocusCause::Menu, true));
    // With AutoSelect off even the keyboard, which selected two lines above, no longer does.
    edit->SetAutoSelect(false);
    EXPECT_FALSE(edit->SelectsOnFocus(TFocusCause::Keyboard, true));
    // A click in the active window before the first activation reached the
    // field counts as that activation.
    TKeysForm other(nullptr);
    InitInheritedComponent(&other);
    auto* field = dynamic_cast<TEdit*>(other.FindComponent("Edit1"));
    // The mouse call returns false and still uses up the first activation, so the next line is
    // false where a fresh field answers true.
    EXPECT_FALSE(field->SelectsOnFocus(TFocusCause::Mouse, true));
    EXPECT_FALSE(field->SelectsOnFocus(TFocusCause::Activation, true));
}

TEST_F(FocusTest, AnInsertPastTheLimitIsRefusedAndReported) {
    TKeysForm form(nullptr);
    InitInheritedComponent(&form);
    auto* edit = dynamic_cast<TEdit*>(form.FindComponent("Edit1"));
    nulltest::Boxes().clear();
    // Present length, selected length, inserted length: 9990 - 0 + 10 is 10000, exactly the limit.
    EXPECT_TRUE(edit->InsertFits(9990, 0, 10));
    EXPECT_TRUE(edit->InsertFits(10000, 10000, 10000)); // in place of the whole selection
    EXPECT_TRUE(nulltest::Boxes().empty());
    // 9990 + 11 is 10001, one too many.
    EXPECT_FALSE(edit->InsertFits(9990, 0, 11));
    // The refusal queues its error and does not show it from within InsertFits, so the box comes
    // with this call.
    Application->DeliverQueuedErrors();
    ASSERT_EQ(nulltest::Boxes().size(), 1u);
    // The box adds the full stop; the message itself has none.
    EXPECT_EQ(nulltest::Boxes()[0], std::string(TEdit::TooLongMessage) + ".");
}

} // namespace
