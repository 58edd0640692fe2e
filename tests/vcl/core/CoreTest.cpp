// The neutral core of the framework on a backend with no windows (null
// peers that record their calls): the form reader's values and its error for
// every kind of broken definition (the one reader of both backends), the
// component rules (inherited ShowHint and hint text, tab cycle,
// arrows within a band, accelerators, labels sizing themselves and widening
// the window, scaling, the field's limit, the announced label, the hint at
// the screen's resolution), the application's texts (title
// rule, the two full-stop rules, the long box text) and the error guard.
// Built for Linux and for Windows (run under Wine).
#include <gtest/gtest.h>

#include <tuple>

#include "rtl/Exception.h"
#include "tests/vcl/core/NullBackend.h"
#include "vcl/core/Application.h"
#include "vcl/core/FormReader.h"
#include "vcl/core/Forms.h"
#include "vcl/core/StdCtrls.h"

using namespace vcl::core;

namespace {

// The form that the definitions below are read into. Its published table is what links names in a
// definition's text to members: `Panel1` gets the component of that name, and an `OnClick` line
// finds `Handler` or `Failing` by its string. A member left out of the table cannot be reached
// from a definition.
class TTestForm : public TForm {
public:
    using TForm::TForm;
    // Set by the reader through the published table, so it stays null until ReadForm has run. A
    // definition without a component of this name is refused with "le composant Panel1 manque".
    TPanel* Panel1 = nullptr;
    // Who raised the last event and how often Handler ran, so that a test can tell a click that
    // reached the form from one that got lost.
    TObject* sender = nullptr;
    int clicks = 0;
    void Handler(TObject* Sender) {
        ++clicks;
        sender = Sender;
    }
    // The message ends without a full stop on purpose of the error box test: the stop seen there
    // must come from the application's text rule.
    void Failing(TObject*) { throw rtl::EConvertError("'12a' n'est pas une valeur en virgule flottante correcte"); }
    const TPublished* Published() const override {
        // Built on the first call and shared by all forms of this class, so the returned pointer
        // stays valid. The class name given here is the one a definition's first line must carry,
        // and the one named when no definition is found.
        static const auto table = TPublished::Of<TTestForm>("TTestForm")
                                      .Field("Panel1", &TTestForm::Panel1)
                                      .Handler("Handler", &TTestForm::Handler)
                                      .Handler("Failing", &TTestForm::Failing);
        return &table;
    }
};

// One band, one label, one field, one button, `extra` spliced into the
// button's object.
std::string Definition(const std::string& extra = {}) {
    return "object Form1: TTestForm\n"
           "  ClientWidth = 200\n"
           "  ClientHeight = 100\n"
           "  BorderStyle = bsDialog\n"
           "  Font.Height = -11\n"
           "  Font.Name = 'MS Sans Serif'\n"
           "  object Panel1: TPanel\n"
           "    Left = 0\n"
           "    Top = 0\n"
           "    Width = 200\n"
           "    Height = 100\n"
           "    Color = clNone\n"
           "    Hint = 'Realis'#233' Par : Vardelin'\n"
           "    ShowHint = True\n"
           "    object Label1: TLabel\n"
           "      Left = 5\n"
           "      Top = 7\n"
           "      Width = 150\n"
           "      Caption = 'l '#39'IRG'\n"
           "      FocusControl = Edit1\n"
           "      Font.Style = [fsBold, fsItalic]\n"
           "    end\n"
           "    object Edit1: TEdit\n"
           "      Left = $10\n"
           "      Top = -4\n"
           "      Text = 'It''s' + ' long'\n"
           "      TabOrder = 1\n"
           "    end\n"
           "    object Button1: TBitBtn\n"
           "      Caption = '&Go'\n"
           "      TabOrder = 0\n"
           "      OnClick = Handler\n" +
           extra +
           "    end\n"
           "  end\n"
           "end\n";
}

// Looks a control up by name in the form's flat list, which also holds the controls nested in the
// band. The first match decides, which is enough because the reader refuses a name used twice.
template <class T>
T* Find(const TForm& form, const std::string& name) {
    for (TControl* c : form.Controls())
        if (c->Name() == name)
            return dynamic_cast<T*>(c);
    // Null stands for an unknown name, and the cast above also gives null when the control is of
    // another type than T. Callers that dereference the result at once rely on the definition
    // holding that name with that type.
    return nullptr;
}

// Fixture for the tests that need a started application. The null backend records into globals, so
// what one test leaves there would be seen by the next.
struct CoreTest : ::testing::Test {
    // Runs before each test of the fixture, so StartUp is called many times in one process. Only
    // the boxes and the call log are emptied here: a test that changes `typed`, `rightToLeft` or
    // `shownBoxes` has to reset these itself.
    void SetUp() override {
        int argc = 0;
        TApplication::StartUp(argc, nullptr);
        nulltest::Boxes().clear();
        nulltest::Log().clear();
    }
};

TEST_F(CoreTest, ValuesReachTheirProperties) {
    TTestForm form(nullptr);
    ReadForm(&form, Definition());
    EXPECT_EQ(form.Name(), "Form1");
    ASSERT_NE(form.Panel1, nullptr);
    // `'Realis'#233' Par : Vardelin'` mixes quoted pieces with a character code. 233 is é, which
    // must come out as UTF-8, two bytes, and not as the single byte 233.
    EXPECT_EQ(form.Panel1->Hint(), "Realisé Par : Vardelin");
    EXPECT_EQ(form.Panel1->Color(), clNone);
    // The definition gives ClientWidth and ClientHeight, and the form's Width and Height return
    // these same values, with no frame added.
    EXPECT_EQ(form.Width(), 200);
    EXPECT_EQ(form.Height(), 100);
    auto* label = Find<TLabel>(form, "Label1");
    auto* edit = Find<TEdit>(form, "Edit1");
    auto* button = Find<TBitBtn>(form, "Button1");
    ASSERT_TRUE(label && edit && button);
    EXPECT_EQ(label->Caption(), "l 'IRG");
    EXPECT_EQ(label->Font().Style(), unsigned{fsBold | fsItalic});
    // Label1 names Edit1 before Edit1 is defined, so the reader can only settle the reference
    // after it has met the later components.
    EXPECT_EQ(label->FocusControl(), edit);
    // Loaded ran after the whole form: the label took its text's size.
    EXPECT_NE(label->Width(), 150);
    // `$10` is hexadecimal, hence 16. Below, a doubled quote inside a string stands for one quote,
    // and `+` joins two strings: `'It''s' + ' long'` gives "It's long".
    EXPECT_EQ(edit->Left(), 16);
    EXPECT_EQ(edit->Top(), -4);
    EXPECT_EQ(edit->Text(), "It's long");
    EXPECT_TRUE(edit->ShowHint()); // taken from the band
    // TabOrder, not creation, orders the cycle.
    EXPECT_EQ(form.TabCycle(), (std::vector<TControl*>{button, edit}));
    button->Click();
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.sender, button);
}

// One faulty definition: the label shown when the row fails, the whole text to read, and the exact
// message expected.
struct Broken {
    const char* name;
    std::string text;
    std::string message;
};

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
    // Replaces the first occurrence only. `from` must occur in `s`: otherwise find returns npos
    // and replace throws std::out_of_range, so a change in Definition that drops the searched text
    // shows up at once.
    s.replace(s.find(from), from.size(), to);
    return s;
}

std::vector<Broken> BrokenDefinitions() {
    const std::string good = Definition();
    // Faults of meaning (unknown property, class, method or value) name the component by its path.
    // `extra` lies inside the button, so these rows name Button1, whereas a nested object that
    // fails is named directly under the form, as in Form1.Panel9.
    const std::string b = "Erreur de lecture de Form1.Button1 : ";
    // Faults of syntax name a line instead, because the text could not be split into properties
    // there.
    const std::string d = "Définition de fiche incorrecte, ligne ";
    // Some rows sit on a boundary. 4294967296 is 2 to the power 32, one more than 32 bits hold.
    // 1114112 is hexadecimal 110000, one past the last Unicode character. `objectName` begins with
    // the keyword `object` but must be read as a property name. The second Edit1 has another
    // parent than the first and is still refused, so names are unique in the whole form.
    return {
        {"Colour = clRed", Definition("Colour = clRed\n"), b + "la propriété Colour n'existe pas"},
        {"objectName = 'x'", Definition("objectName = 'x'\n"), b + "la propriété objectName n'existe pas"},
        {"Font.Colour = clRed", Definition("Font.Colour = clRed\n"), b + "la propriété Colour n'existe pas"},
        {"Caption.Text = 'x'", Definition("Caption.Text = 'x'\n"),
         b + "la propriété Caption n'a pas de propriété Text"},
        {"Color = clRouge", Definition("Color = clRouge\n"), b + "valeur clRouge incorrecte pour la propriété Color"},
        {"Font.Style = [fsGras]", Definition("Font.Style = [fsGras]\n"),
         b + "valeur [fsGras] incorrecte pour la propriété Font.Style"},
        {"Font.Style = fsBold", Definition("Font.Style = fsBold\n"),
         b + "valeur fsBold incorrecte pour la propriété Font.Style"},
        {"Left = '5'", Definition("Left = '5'\n"), b + "valeur '5' incorrecte pour la propriété Left"},
        {"Left = 4294967296", Definition("Left = 4294967296\n"), d + "33 : nombre incorrect « 4294967296 »"},
        {"TabStop = Yes", Definition("TabStop = Yes\n"), b + "valeur Yes incorrecte pour la propriété TabStop"},
        {"OnClick = Nowhere", Definition("OnClick = Nowhere\n"), b + "la méthode Nowhere n'existe pas"},
        {"OnDblClick = Handler", Definition("OnDblClick = Handler\n"), b + "l'événement OnDblClick n'existe pas"},
        {"OnClick = 'Handler'", Definition("OnClick = 'Handler'\n"),
         b + "l'événement OnClick attend un nom de méthode"},
        {"object Panel9: TPanneau", Definition("object Panel9: TPanneau\nend\n"),
         "Erreur de lecture de Form1.Panel9 : la classe TPanneau n'existe pas"},
        {"object Edit1: TEdit twice", Definition("object Edit1: TEdit\nend\n"),
         "Erreur de lecture de Form1.Edit1 : le nom Edit1 est déjà pris"},
        {"FocusControl = Edit9", Replaced(good, "FocusControl = Edit1", "FocusControl = Edit9"),
         "Erreur de lecture de Form1.Label1 : le composant Edit9 n'existe pas"},
        {"object Form1: TForm2", Replaced(good, "TTestForm", "TForm2"),
         "Erreur de lecture de Form1 : la définition est celle de TForm2, la fiche est de classe TTestForm"},
        {"no Panel1", Replaced(good, "Panel1: TPanel", "Panel7: TPanel"),
         "Erreur de lecture de Form1 : le composant Panel1 manque"},
        {"no last end", good.substr(0, good.rfind("end")), d + "35 : « end » manquant pour Form1"},
        {"Caption = 'open", Definition("Caption = 'open\n"), d + "33 : chaîne non terminée"},
        {"Left = 1.5", Definition("Left = 1.5\n"), d + "33 : nombre incorrect « 1. »"},
        {"Left = {00}", Definition("Left = {00}\n"), d + "33 : caractère inattendu « { »"},
        {"Left 5", Definition("Left 5\n"), d + "33 : « = » attendu, 5 trouvé"},
        {"Left = ]", Definition("Left = ]\n"), d + "33 : valeur attendue, « ] » trouvé"},
        {"Caption = #1114112", Definition("Caption = #1114112\n"), d + "33 : caractère #1114112 incorrect"},
        {"end end", good + "end\n", d + "36 : texte après la fin de Form1"},
        {"empty", "", d + "1 : « object » attendu, la fin du texte trouvé"},
    };
}

TEST_F(CoreTest, EveryBrokenDefinitionNamesItsFault) {
    for (const Broken& row : BrokenDefinitions()) {
        SCOPED_TRACE(row.name);
        // A new form for each row, since a read that fails midway may already have set properties
        // or made components that would disturb the next row.
        TTestForm form(nullptr);
        try {
            ReadForm(&form, row.text);
            ADD_FAILURE() << "read without error";
        } catch (const EReadError& e) {
            // The message is compared whole, so wording, component path and line number are all
            // fixed by the table. An exception of another type is not caught here and fails the
            // test.
            EXPECT_EQ(e.Message(), row.message);
        }
    }
}

TEST_F(CoreTest, MissingDefinitionIsResNotFound) {
    TTestForm form(nullptr);
    try {
        // Looks for a definition under the form's class name, which is why the message names
        // TTestForm. The other tests hand their text to ReadForm directly and need no stored
        // definition.
        InitInheritedComponent(&form);
        ADD_FAILURE() << "found a definition that does not exist";
    } catch (const rtl::EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Ressource TTestForm non trouvée");
    }
}

// The peers come after loading, each told of later changes only.
TEST_F(CoreTest, PeersAreMadeOnceLoadedAndToldOfChanges) {
    TTestForm form(nullptr);
    ReadForm(&form, Definition());
    // Reading alone must not touch the backend: the peers are created with the values already
    // loaded, so they need no calls for them.
    EXPECT_TRUE(nulltest::Log().empty());
    form.CreateHandle();
    // Parents come before their children, and siblings in the order of the definition, not of
    // TabOrder: Edit1 precedes Button1 although the button is first in the tab cycle.
    EXPECT_EQ(nulltest::Log(), (std::vector<std::string>{"create Form1", "create Panel1", "create Label1",
                                                          "create Edit1", "create Button1"}));
    nulltest::Log().clear();
    auto* label = Find<TLabel>(form, "Label1");
    label->SetCaption("l 'IRG"); // equal: nothing
    EXPECT_TRUE(nulltest::Log().empty());
    label->SetCaption("600");
    // The label sizes itself to the new text before the text is passed on, so the bounds call
    // comes first.
    EXPECT_EQ(nulltest::Log(), (std::vector<std::string>{"bounds Label1", "text Label1"}));
    // A field's text is what the user typed, once its peer exists.
    auto* edit = Find<TEdit>(form, "Edit1");
    // `typed` plays the user's input, keyed by the control's address. The entry is erased at the
    // end because the map outlives the form, and a later control could be given the same address.
    nulltest::typed[edit] = "18000";
    EXPECT_EQ(edit->Text(), "18000");
    nulltest::typed.erase(edit);
}

// An announced label (the result) is announced once per new text, after its
// window has it; an equal or empty text, a hidden or plain label: nothing.
TEST_F(CoreTest, AnAnnouncedLabelTellsEachNewTextOnce) {
    TTestForm form(nullptr);
    ReadForm(&form, Definition());
    form.CreateHandle();
    auto* label = Find<TLabel>(form, "Label1");
    // Sets a caption and returns the text and announce calls it caused, in order. Bounds calls are
    // dropped, since they depend on the width of the text and say nothing about announcing.
    const auto announced = [&](const std::string& caption) {
        nulltest::Log().clear();
        label->SetCaption(caption);
        std::vector<std::string> said;
        for (const std::string& call : nulltest::Log())
            if (call.rfind("announce ", 0) == 0 || call.rfind("text ", 0) == 0)
                said.push_back(call);
        return said;
    };
    EXPECT_EQ(announced("600"), (std::vector<std::string>{"text Label1"})); // not announced
    label->SetAnnounced(true);
    EXPECT_EQ(announced("2500"), (std::vector<std::string>{"text Label1", "announce Label1 2500"}));
    EXPECT_EQ(announced("2500"), (std::vector<std::string>{}));
    EXPECT_EQ(announced(""), (std::vector<std::string>{"text Label1"}));
    label->SetVisible(false);
    EXPECT_EQ(announced("0"), (std::vector<std::string>{"text Label1"}));
}

// The hint's font and frame at the screen's resolution.
TEST(HintAtResolution, FontOfEightPointsAndFrameScaled) {
    // Eight points are 8 * ppi / 72 pixels: 10.67 at 96, 13.33 at 120 and 16 at 144, rounded to
    // 11, 13 and 16. The height is negative, the Windows convention for character height without
    // the internal leading. The cursor's 20 pixels grow by ppi / 96, to 25 and 30.
    for (const auto& [ppi, height, cursor] : {std::tuple{96, -11, 20}, {120, -13, 25}, {144, -16, 30}}) {
        SetScreenPixelsPerInch(ppi);
        TFont font;
        SetHintFont(font);
        EXPECT_EQ(font.Height(), height) << ppi;
        EXPECT_EQ(HintScaled(kCursorHeight), cursor) << ppi;
    }
    // The resolution is global, so it is reset for the tests that follow.
    SetScreenPixelsPerInch(0);
}

TEST_F(CoreTest, HintOfTheBandOverItsControlsOnly) {
    TTestForm form(nullptr);
    ReadForm(&form, Definition());
    EXPECT_EQ(FindHintText(Find<TEdit>(form, "Edit1")), "Realisé Par : Vardelin");
    EXPECT_EQ(FindHintText(Find<TLabel>(form, "Label1")), "Realisé Par : Vardelin");
    // The search climbs from a control to its parents, never down: the form has no hint of its own
    // and does not take the band's.
    EXPECT_EQ(FindHintText(&form), "");
    // The field sets no ShowHint itself, so it follows the band when that is switched off.
    form.Panel1->SetShowHint(false);
    EXPECT_EQ(FindHintText(Find<TEdit>(form, "Edit1")), "");
}

TEST_F(CoreTest, ArrowsWithinTheBandAndAccelerators) {
    TTestForm form(nullptr);
    ReadForm(&form, Definition());
    auto* edit = Find<TEdit>(form, "Edit1");
    auto* button = Find<TBitBtn>(form, "Button1");
    // With two stops in the band the arrows wrap around as well: forward from the field leads back
    // to the button. The label is no stop.
    EXPECT_EQ(form.NextInParent(button, true), edit);
    EXPECT_EQ(form.NextInParent(edit, true), button);
    EXPECT_EQ(form.NextInCycle(edit, true), button); // wraps
    EXPECT_EQ(form.NextInCycle(button, false), edit);
    // The accelerator is the letter after `&` in "&Go", matched without regard to case. A disabled
    // button no longer answers to it.
    EXPECT_EQ(form.FindAccelerator(U'g'), button);
    EXPECT_EQ(form.FindAccelerator(U'G'), button);
    EXPECT_EQ(form.FindAccelerator(U'x'), nullptr);
    button->SetEnabled(false);
    EXPECT_EQ(form.FindAccelerator(U'g'), nullptr);
}

TEST_F(CoreTest, AWideLabelWidensTheWindowAndItComesBack) {
    TTestForm form(nullptr);
    ReadForm(&form, Definition());
    auto* label = Find<TLabel>(form, "Label1");
    label->SetCaption(std::string(40, '9')); // 280 pixels from left 5
    EXPECT_GT(form.ExtraWidth(), 0);
    EXPECT_EQ(form.Width(), 200 + form.ExtraWidth());
    EXPECT_EQ(form.Panel1->Width(), form.Width());
    // The label ends at 5 + 280 = 285, so a window of 200 has to grow by at least 85 plus the
    // band's inset.
    EXPECT_GE(form.Width(), label->Left() + label->Width() + form.Panel1->Inset());
    label->SetCaption("0");
    // A short caption takes the whole widening back. The window returns to its designed 200 and
    // does not keep the widest size it reached.
    EXPECT_EQ(form.ExtraWidth(), 0);
    EXPECT_EQ(form.Width(), 200);
    EXPECT_EQ(form.Panel1->Width(), 200);
}

TEST(WorkArea, AGrownWindowMovesBackInsideAsLittleAsNeeded) {
    const TRect work{0, 0, 1024, 738}; // a taskbar of 30 at the bottom
    struct Row {
        const char* name;
        TRect bounds;
        TRect placed;
    };
    // Rectangles are left, top, right, bottom, and a move keeps the size. {800, 100, 1100, 330}
    // passes the right edge 1024 by 76, so its left becomes 724. In the last row the excess is 176
    // across and 162 down. A window wider than the area cannot fit, and there the left edge wins:
    // it starts at 0 and runs out on the right.
    const Row rows[] = {
        {"inside: stays", {100, 100, 400, 330}, {100, 100, 400, 330}},
        {"touching the right edge: stays", {724, 100, 1024, 330}, {724, 100, 1024, 330}},
        {"grown past the right edge: left by the excess", {800, 100, 1100, 330}, {724, 100, 1024, 330}},
        {"wider than the work area: its left edge on the work area's", {300, 100, 1400, 330}, {0, 100, 1100, 330}},
        {"below the taskbar: up", {100, 600, 400, 830}, {100, 508, 400, 738}},
        {"past the left edge: right to it", {-50, 100, 250, 330}, {0, 100, 300, 330}},
        {"past both edges", {900, 700, 1200, 900}, {724, 538, 1024, 738}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(KeepInWorkArea(r.bounds, work), r.placed);
    }
    // A second monitor to the right: its own work area.
    EXPECT_EQ(KeepInWorkArea({1900, 10, 2100, 200}, {1024, 0, 2048, 768}), (TRect{1848, 10, 2048, 200}));
    // No work area known: nothing moves.
    EXPECT_EQ(KeepInWorkArea({900, 10, 1200, 200}, {}), (TRect{900, 10, 1200, 200}));
}

TEST(HighContrast, ThePlainColoursGiveWayToTheSystems) {
    struct Row {
        const char* name;
        TColor text, background;
        TColor normalText, normalBackground; // as they stand
        TColor contrastText, contrastBackground;
    };
    // In high contrast the background decides the pair: clWindow, clHighlight and clInfoBk stay
    // and bring their own text colour, while clNone and clWhite become clBtnFace with clBtnText. A
    // system colour that already suits its background, as in the third row, is kept.
    const Row rows[] = {
        {"red label on a white band", clRed, clNone, clRed, clNone, clBtnText, clBtnFace},
        {"red text in a field", clRed, clWindow, clRed, clWindow, clWindowText, clWindow},
        {"system text on the face", clWindowText, clBtnFace, clWindowText, clBtnFace, clWindowText, clBtnFace},
        {"red on the selection", clRed, clHighlight, clRed, clHighlight, clHighlightText, clHighlight},
        {"red on a hint", clRed, clInfoBk, clRed, clInfoBk, clInfoText, clInfoBk},
        {"black on white", clBlack, clWhite, clBlack, clWhite, clBtnText, clBtnFace},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // ContrastText is given the background as designed, not the one ContrastBackground
        // returns. Without high contrast both functions must hand back what they got.
        EXPECT_EQ(ContrastText(r.text, r.background, false), r.normalText);
        EXPECT_EQ(ContrastBackground(r.background, false), r.normalBackground);
        EXPECT_EQ(ContrastText(r.text, r.background, true), r.contrastText);
        EXPECT_EQ(ContrastBackground(r.background, true), r.contrastBackground);
    }
}

TEST_F(CoreTest, ScaledByTheMeasuredTextHeight) {
    const std::string text = Replaced(Definition(), "  Font.Name = 'MS Sans Serif'\n",
                                      "  Font.Name = 'MS Sans Serif'\n  PixelsPerInch = 96\n  TextHeight = 13\n");
    // The form has to be built and read between this call and the reset below, as its scale comes
    // from the resolution in force then.
    SetScreenPixelsPerInch(120);
    TTestForm form(nullptr);
    ReadForm(&form, text);
    SetScreenPixelsPerInch(0);
    // The null backend's text height: 11 + 3 at 96, 14 + 3 at 120.
    EXPECT_EQ(form.Width(), MulDiv(200, 17, 14));
    // The factor is 17 / 14, the ratio of the two measured heights. The definition's TextHeight of
    // 13 is not the divisor: 100 gives 1700 / 14, about 121, where 17 / 13 would give about 131.
    EXPECT_EQ(form.Height(), MulDiv(100, 17, 14));
    EXPECT_EQ(form.Panel1->Width(), MulDiv(200, 17, 14));
    EXPECT_EQ(Find<TEdit>(form, "Edit1")->Left(), MulDiv(16, 17, 14));
}

TEST_F(CoreTest, FieldLimitAndRightToLeft) {
    TTestForm form(nullptr);
    ReadForm(&form, Definition());
    auto* edit = Find<TEdit>(form, "Edit1");
    // With no MaxLength set the field falls back to kTextLimit. A smaller MaxLength applies as it
    // is, and a larger one, such as 50000, is capped.
    EXPECT_EQ(edit->EffectiveLimit(), TEdit::kTextLimit);
    edit->SetMaxLength(20);
    EXPECT_EQ(edit->EffectiveLimit(), 20);
    edit->SetMaxLength(50000);
    EXPECT_EQ(edit->EffectiveLimit(), TEdit::kTextLimit);
    edit->SetBiDiMode(bdRightToLeft);
    // The field's own mode is not enough: right-to-left reading also needs the platform to be
    // right-to-left. The flag is global and is put back at the end.
    EXPECT_FALSE(edit->UseRightToLeftReading());
    nulltest::rightToLeft = true;
    EXPECT_TRUE(edit->UseRightToLeftReading());
    nulltest::rightToLeft = false;
}

TEST_F(CoreTest, AnErrorOfAHandlerGoesToTheErrorBoxWithItsFullStop) {
    const std::string text = Replaced(Definition(), "OnClick = Handler", "OnClick = Failing");
    TTestForm form(nullptr);
    ReadForm(&form, text);
    // Click returns normally although the handler throws: the error guard catches the exception
    // and turns it into a box.
    Find<TBitBtn>(form, "Button1")->Click();
    EXPECT_EQ(nulltest::Boxes(),
              (std::vector<std::string>{"'12a' n'est pas une valeur en virgule flottante correcte."}));
    // A refused edit is reported once the event is over.
    Find<TEdit>(form, "Edit1")->ReportTooLong();
    // Still one box, because ReportTooLong only queues its error. The second appears when the
    // queue is delivered.
    EXPECT_EQ(nulltest::Boxes().size(), 1u);
    Application->DeliverQueuedErrors();
    ASSERT_EQ(nulltest::Boxes().size(), 2u);
    EXPECT_EQ(nulltest::Boxes()[1], std::string(TEdit::TooLongMessage) + ".");
}

TEST_F(CoreTest, TheErrorBoxBreaksLongRunsWithThePlatformsMark) {
    nulltest::shownBoxes.clear();
    // A grouped amount: its no-break spaces hold the run together.
    const std::string amount = "1\xC2\xA0" + std::string(39, '0') + "\xC2\xA0" "000";
    Application->ReportError(rtl::Exception("'" + amount + "' n'est pas un montant"));
    ASSERT_EQ(nulltest::shownBoxes.size(), 1u);
    // The first 40 characters are the quote, the 1, a no-break space and 37 zeros, and the break
    // mark comes after them. The no-break space takes two bytes but counts as one character. `|`
    // is the null backend's mark.
    EXPECT_EQ(nulltest::shownBoxes[0],
              "'1\xC2\xA0" + std::string(37, '0') + "|00\xC2\xA0" "000' n'est pas un montant.");
    // Boxes() holds the message without break marks, shownBoxes the text as displayed.
    EXPECT_EQ(nulltest::Boxes().back(), "'" + amount + "' n'est pas un montant.");
}

TEST(ApplicationTexts, TitleFromTheExecutablesName) {
    // The lowering function is passed in, and ASCII letters are enough for these rows. The
    // expected titles keep the first character as it is, lower the rest, and end at the first dot
    // of the file name, so ".hidden" gives an empty title.
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    const struct {
        const char* path;
        const char* title;
    } rows[] = {
        {"C:\\Outils\\IRG2008.EXE", "Irg2008"}, {"D:\\dedivu.zad.2008.exe", "dedivu"},
        {"E:\\Impot\\CalcIRG.exe", "Calcirg"},  {"Z:\\work\\build\\irg2008.exe", "irg2008"},
        {"/usr/bin/irg2008", "irg2008"},        {"C:\\a\\.hidden", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(TApplication::TitleFromPath(row.path, lower), row.title);
    }
}

TEST(ApplicationTexts, TheTwoFullStopRules) {
    const struct {
        const char* message;
        const char* box;   // the error box: a stop after a byte above '.'
        const char* fatal; // the fatal box: a stop after anything but '.'
    } rows[] = {
        {"abc", "abc.", "abc."}, {"abc.", "abc.", "abc."}, {"abc)", "abc)", "abc)."},
        {"abc'", "abc'", "abc'."}, {"abc ", "abc ", "abc ."}, {"", "", ""}, {"trouvée", "trouvée.", "trouvée."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        // The quote, the closing bracket and the space have codes below that of '.', so the error
        // box adds nothing after them, while the fatal text does. An empty message gets no stop
        // from either rule.
        EXPECT_EQ(TApplication::WithFullStop(row.message), row.box);
        const std::string fatal = TApplication::FatalText("EConvertError", "irg2008.exe", 0x1234, row.message);
        EXPECT_EQ(fatal, std::string("Exception EConvertError dans le module irg2008.exe à 00001234.\n") + row.fatal);
    }
    // Cut at 1023 characters (the text holds a two-byte "à").
    const std::string cut = TApplication::FatalText("E", "m", 0, std::string(2000, 'x'));
    std::size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so skipping them counts characters
    // and not bytes.
    for (const char c : cut)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_EQ(characters, 1023u);
}

TEST(ApplicationTexts, ALongBoxTextKeepsItsEnds) {
    const std::string text = "'" + std::string(5000, '1') + "' n'est pas une valeur";
    const std::string shown = TApplication::ErrorBoxText(text);
    // The middle is replaced by one ellipsis (the bytes E2 80 A6), and at least 300 bytes remain
    // at both ends, so the quoted value's start and the explanation after it stay readable.
    EXPECT_LT(shown.size(), 700u);
    EXPECT_EQ(shown.substr(0, 300), text.substr(0, 300));
    EXPECT_EQ(shown.substr(shown.size() - 300), text.substr(text.size() - 300));
    EXPECT_NE(shown.find("\xE2\x80\xA6"), std::string::npos);
    EXPECT_EQ(TApplication::ErrorBoxText("court"), "court");
}

TEST(ApplicationTexts, LongRunsGetABreakAfterEveryFourCharacters) {
    struct Row {
        const char* text;
        const char* shown;
    };
    // A mark goes in only when a further character follows a full group, so "1234" gets none and
    // "12345" gets one. The count restarts after a blank, a tab or a line end.
    const Row rows[] = {
        {"1234", "1234"},
        {"12345", "1234|5"},
        {"123456789", "1234|5678|9"},
        {"12 345 6789", "12 345 6789"},         // blanks end a run
        {"1234\n5678\t9999", "1234\n5678\t9999"}, // as do line ends and tabs
        {"\xC3\xA0\xC3\xA0\xC3\xA0\xC3\xA0\xC3\xA0", "\xC3\xA0\xC3\xA0\xC3\xA0\xC3\xA0|\xC3\xA0"}, // characters, not bytes
        {"'12345' n'est", "'123|45' n'es|t"},
        {"12\xC2\xA0" "345", "12\xC2\xA0" "3|45"}, // a no-break space is no break opportunity
        {"", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(TApplication::BreakLongRuns(r.text, 4, "|"), r.shown);
    }
}

} // namespace

namespace {

TEST(PanelFills, RingsOutsideInThenTheFace) {
    TPanel panel(nullptr, nullptr);
    panel.SetColor(clNone);
    panel.SetBevelInner(bvLowered);
    panel.SetBorderWidth(1);
    using F = TPanel::TFill;
    const std::vector<F> fills = panel.Fills(10, 8);
    // Each ring has four strips and shrinks the rectangle by its width: 10 by 8 leaves {1, 1, 9,
    // 7}, then {2, 2, 8, 6}, then the face {3, 3, 7, 5}. The order matters because strips overlap
    // at corners: the left strip {0, 0, 1, 8} covers the bottom left pixel until the bottom strip
    // {0, 7, 10, 8} paints over it.
    const std::vector<F> expected = {
        // The outer bevel, raised: light top and left, the shadow takes the corners.
        {{0, 0, 1, 8}, clBtnHighlight}, {{0, 0, 9, 1}, clBtnHighlight},
        {{9, 0, 10, 8}, clBtnShadow}, {{0, 7, 10, 8}, clBtnShadow},
        // The border, in the face's colour.
        {{1, 1, 2, 7}, clNone}, {{1, 1, 8, 2}, clNone}, {{8, 1, 9, 7}, clNone}, {{1, 6, 9, 7}, clNone},
        // The inner bevel, lowered.
        {{2, 2, 3, 6}, clBtnShadow}, {{2, 2, 7, 3}, clBtnShadow},
        {{7, 2, 8, 6}, clBtnHighlight}, {{2, 5, 8, 6}, clBtnHighlight},
        {{3, 3, 7, 5}, clNone},
    };
    // Stops the test on a different count, since the loop indexes both lists together.
    ASSERT_EQ(fills.size(), expected.size());
    for (std::size_t i = 0; i < fills.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fills[i].rect, expected[i].rect);
        EXPECT_EQ(fills[i].color, expected[i].color);
    }
    // Rings stop where nothing is left inside.
    panel.SetBevelWidth(5);
    // Bevels of 5 use up a panel of 4 by 4. The list still has a last entry, but its rectangle is
    // empty.
    EXPECT_EQ(panel.Fills(4, 4).back().rect.Empty(), true);
}

} // namespace
