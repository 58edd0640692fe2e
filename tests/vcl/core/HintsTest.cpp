// The hint's timings on the null backend's clock, which only the test moves:
// the pause, the time it stays, "next at once", interruption, leaving.
#include <gtest/gtest.h>

#include "tests/vcl/core/NullBackend.h"
#include "vcl/core/Application.h"
#include "vcl/core/FormReader.h"
#include "vcl/core/Forms.h"
#include "vcl/core/Hints.h"
#include "vcl/core/StdCtrls.h"

using namespace vcl::core;

namespace {

// Published() and the string it registers tie this class to its stored definition. "THintForm" is
// also the key SetUp files kDefinition under and the class named on its first line, so a rename
// has to change all of them.
class THintForm : public TForm {
public:
    using TForm::TForm;
    const TPublished* Published() const override {
        // A function-local static, built on the first call, so the address returned stays valid
        // after the call and is the same for later forms.
        static const auto table = TPublished::Of<THintForm>("THintForm");
        return &table;
    }
};

// A band with a hint over its field and button; a second band without one.
const char* const kDefinition = "object Form1: THintForm\n"
                                "  ClientWidth = 200\n"
                                "  ClientHeight = 100\n"
                                "  object Band1: TPanel\n"
                                "    Width = 200\n"
                                "    Height = 50\n"
                                "    Hint = 'Realis'#233' Par : Vardelin'\n"
                                "    ShowHint = True\n"
                                "    object Edit1: TEdit\n"
                                "    end\n"
                                "    object Go: TBitBtn\n"
                                "      Caption = '&Go'\n"
                                "    end\n"
                                "  end\n"
                                "  object Band2: TPanel\n"
                                "    Top = 50\n"
                                "    Width = 200\n"
                                "    Height = 50\n"
                                "  end\n"
                                "end\n";

// The form is built anew for each test, but the nulltest variables and the clock are globals that
// carry over. SetUp puts back the focus-window flag and the recorded hint. The clock is left where
// it stands, so the tests advance it by differences and do not compare it with fixed times.
struct HintsTest : ::testing::Test {
    THintForm form{nullptr};
    THints* hints = nullptr;
    // Borrowed from the form, which is the owner; null until SetUp has read the definition.
    TControl* edit = nullptr;
    TControl* go = nullptr;
    TControl* bare = nullptr;

    void SetUp() override {
        int argc = 0;
        TApplication::StartUp(argc, nullptr);
        // Must come before InitInheritedComponent: the null backend looks definitions up in this
        // map and returns nothing for a class that is not in it.
        nulltest::Definitions()["THintForm"] = kDefinition;
        InitInheritedComponent(&form);
        form.CreateHandle();
        edit = dynamic_cast<TControl*>(form.FindComponent("Edit1"));
        go = dynamic_cast<TControl*>(form.FindComponent("Go"));
        bare = dynamic_cast<TControl*>(form.FindComponent("Band2"));
        hints = Hints();
        ASSERT_NE(hints, nullptr);
        hints->SetEnabled(true);
        // Forgets a control left over from before. The recorded hint is cleared last, so that
        // whatever this call reports is wiped too.
        hints->PointerLeft();
        nulltest::formActive = true;
        nulltest::hint = {};
    }
    // Runs before the form member is destroyed, so the pointer is off its controls while they
    // still exist.
    void TearDown() override { hints->PointerLeft(); }
    bool Shown() const { return nulltest::hint.shown; }
};

TEST_F(HintsTest, ShowsAfterThePauseBelowThePointerAndGoesAfterAWhile) {
    hints->PointerMoved(edit, {100, 40});
    // One millisecond short. The clock fires a timer whose due time has been reached, so the 1 ms
    // step below is the one that shows the hint.
    nulltest::AdvanceClock(kHintPause - 1);
    EXPECT_FALSE(Shown());
    // Moving over the same control does not start the pause again.
    hints->PointerMoved(edit, {102, 41});
    nulltest::AdvanceClock(1);
    ASSERT_TRUE(Shown());
    // The text is Band1's: Edit1 has no Hint of its own. #233 in the definition comes out as é in
    // UTF-8.
    EXPECT_EQ(nulltest::hint.text, "Realisé Par : Vardelin");
    // The place is that of the last move, x 102 and y 41, not of the first at 100, 40: the second
    // move updates the position without touching the timer.
    EXPECT_EQ(nulltest::hint.at, (TPoint{102, 41 + kCursorHeight}));
    // Counted from the moment the hint appeared, not from the first move.
    nulltest::AdvanceClock(kHintHidePause - 1);
    EXPECT_TRUE(Shown());
    nulltest::AdvanceClock(1);
    EXPECT_FALSE(Shown());
    // Hidden by itself: not again on this control...
    hints->PointerMoved(edit, {104, 42});
    nulltest::AdvanceClock(kHintPause * 2);
    EXPECT_FALSE(Shown());
}

TEST_F(HintsTest, TheNextControlsHintComesAtOnce) {
    hints->PointerMoved(edit, {100, 40});
    nulltest::AdvanceClock(kHintPause);
    ASSERT_TRUE(Shown());
    // Go takes its text from the same band as Edit1, so what counts as "next" is a change of
    // control, not of text.
    hints->PointerMoved(go, {150, 40});
    EXPECT_TRUE(Shown()); // no pause
    EXPECT_EQ(nulltest::hint.at.x, 150);
    // ...also after the last one went by itself.
    nulltest::AdvanceClock(kHintHidePause);
    EXPECT_FALSE(Shown());
    // No time passes before the check below. Going back to a control after another one is enough,
    // while staying on the same one is not.
    hints->PointerMoved(edit, {100, 40});
    EXPECT_TRUE(Shown());
}

TEST_F(HintsTest, InputInterruptsAndTheNextWaitsTheFullPause) {
    hints->PointerMoved(edit, {100, 40});
    nulltest::AdvanceClock(kHintPause);
    ASSERT_TRUE(Shown());
    hints->Interrupted();
    EXPECT_FALSE(Shown());
    // The interruption also ends "next at once": without it this move would show the hint as in
    // the test before.
    hints->PointerMoved(go, {150, 40});
    EXPECT_FALSE(Shown());
    nulltest::AdvanceClock(kHintPause - 1);
    EXPECT_FALSE(Shown());
    nulltest::AdvanceClock(1);
    EXPECT_TRUE(Shown());
    // Input during the pause: no hint for this rest.
    hints->Interrupted();
    hints->PointerMoved(edit, {100, 40});
    // With half the pause gone, the timer would fall due well within the full pause that follows
    // the interruption, so a hint there would mean it was not stopped.
    nulltest::AdvanceClock(kHintPause / 2);
    hints->Interrupted();
    nulltest::AdvanceClock(kHintPause);
    EXPECT_FALSE(Shown());
}

TEST_F(HintsTest, LeavingOrAControlWithoutAHintCancels) {
    hints->PointerMoved(edit, {100, 40});
    nulltest::AdvanceClock(kHintPause);
    ASSERT_TRUE(Shown());
    // Band2 has no Hint and the move takes it as the new control, which hides the hint on show.
    hints->PointerMoved(bare, {100, 70});
    EXPECT_FALSE(Shown());
    // Back over a control with a hint: the full pause again.
    hints->PointerMoved(edit, {100, 40});
    EXPECT_FALSE(Shown());
    nulltest::AdvanceClock(kHintPause);
    ASSERT_TRUE(Shown());
    hints->PointerLeft();
    EXPECT_FALSE(Shown());
    // A null control is a valid argument. It must not count as a "next" that lets Go's hint come
    // without the pause.
    hints->PointerMoved(nullptr, {0, 0}); // over none of ours
    hints->PointerMoved(go, {150, 40});
    EXPECT_FALSE(Shown());
    nulltest::AdvanceClock(kHintPause);
    EXPECT_TRUE(Shown());
}

TEST_F(HintsTest, NoneInAnInactiveWindowOrWhileSwitchedOff) {
    nulltest::formActive = false;
    hints->PointerMoved(edit, {100, 40});
    nulltest::AdvanceClock(kHintPause * 2);
    EXPECT_FALSE(Shown());
    nulltest::formActive = true;
    // Drops Edit1 first, so that the second move onto it counts as an arrival and not as moving
    // over the same control.
    hints->PointerLeft();
    hints->SetEnabled(false);
    hints->PointerMoved(edit, {100, 40});
    nulltest::AdvanceClock(kHintPause * 2);
    EXPECT_FALSE(Shown());
    hints->SetEnabled(true);
}

TEST_F(HintsTest, AControlThatGoesAwayIsNeverShown) {
    auto* late = new TBitBtn(&form, dynamic_cast<TControl*>(form.FindComponent("Band1")));
    late->CreateHandle();
    hints->PointerMoved(late, {100, 40});
    // The form is the owner, yet the button is deleted by hand while its pause is running. When
    // the clock reaches the due time the control is gone, and nothing may be shown for it.
    delete late;
    nulltest::AdvanceClock(kHintPause);
    EXPECT_FALSE(Shown());
}

} // namespace
