// A backend with no windows at all, for the neutral core's tests: peers
// that record what they are told, text measured as 7 pixels a character and
// the font's height plus 3, stored definitions from a table the tests fill,
// a platform whose boxes record their texts, and a hint whose timers run on
// a clock the tests move.
#include "tests/vcl/core/NullBackend.h"

#include <cstdlib>
#include <map>

#include "rtl/Exception.h"
#include "vcl/core/Hints.h"
#include "vcl/core/Platform.h"

namespace vcl::core {

namespace {

// Holds a reference to its control, so the control must outlive the peer. The calls the tests care
// about go to the shared log by the control's name, in the order they come in.
class TNullPeer final : public TControlPeer {
public:
    // Reads the name during construction, so a control named later is logged here under the name
    // it had at this moment.
    explicit TNullPeer(TControl& control) : control_(control) { nulltest::Log().push_back("create " + control.Name()); }
    void BoundsChanged() override { nulltest::Log().push_back("bounds " + control_.Name()); }
    void TextChanged() override { nulltest::Log().push_back("text " + control_.Name()); }
    void FontChanged() override { nulltest::Log().push_back("font " + control_.Name()); }
    // These three changes leave no trace, so a test that compares the whole log does not see them.
    void ColorChanged() override {}
    void VisibleChanged() override {}
    void EnabledChanged() override {}
    // The focus is one global pointer, so giving it to one control takes it from the one before.
    bool Focused() const override { return nulltest::focused == &control_; }
    void SetFocus() override { nulltest::focused = &control_; }
    // This and the activation call leave a line in the log, while plain SetFocus does not. That
    // lets a test tell how the focus came.
    void FocusByKeyboard(bool) override {
        nulltest::focused = &control_;
        nulltest::Log().push_back("keyboard focus " + control_.Name());
    }
    void FocusOnActivation() override {
        nulltest::focused = &control_;
        nulltest::Log().push_back("activation focus " + control_.Name());
    }
    void SelectAll() override { nulltest::Log().push_back("select all " + control_.Name()); }
    // Looks with count first, because indexing the map would add an entry for a field nobody typed
    // into.
    std::string Text() const override { return nulltest::typed.count(&control_) ? nulltest::typed[&control_] : ""; }
    // The control's own address serves as a handle that is not null and differs from control to
    // control.
    void* Handle() const override { return &control_; }

private:
    TControl& control_;
};

// Keeps one due time per timer on the clock nulltest::now. Starting a timer sets its time,
// stopping sets -1, and RunUntil calls back into THints.
class TNullHints final : public THintSurface {
public:
    void ShowHintWindow(const TControl&, const std::string& text, TPoint at) override {
        nulltest::hint = {true, text, at};
    }
    // Text and place stay as they were; a test has to look at shown first.
    void HideHintWindow() override { nulltest::hint.shown = false; }
    void StartTimer(THintTimer timer, int milliseconds) override {
        // Starting a timer that is already running replaces its due time, so there is no second
        // run pending.
        due_[static_cast<int>(timer)] = nulltest::now + milliseconds;
    }
    void StopTimer(THintTimer timer) override { due_[static_cast<int>(timer)] = -1; }
    bool FormActive(const TControl&) override { return nulltest::formActive; }

    // Every timer due by `until`, in the order they fall due.
    void RunUntil(long until) {
        // Looks for the earliest timer anew each round, since the callback may start or stop
        // either of them. With an equal due time the lower number goes first.
        for (;;) {
            int next = -1;
            for (int t = 0; t < 2; ++t)
                if (due_[t] >= 0 && due_[t] <= until && (next < 0 || due_[t] < due_[next]))
                    next = t;
            if (next < 0)
                break;
            // The clock stands at the due time during the callback, not at the end of the step. A
            // timer started there counts from that moment and can still fire within the same step.
            nulltest::now = due_[next];
            // Cleared before the callback: a timer fires once, and one restarted inside the
            // callback is not wiped afterwards.
            due_[next] = -1;
            if (THints* hints = Hints())
                hints->TimerElapsed(static_cast<THintTimer>(next));
        }
        // The clock reaches the end even if nothing was due.
        nulltest::now = until;
    }

private:
    // Indexed by the value of THintTimer; -1 means not running, as 0 is a valid time.
    long due_[2] = {-1, -1};
};

TNullHints& NullHints() {
    static TNullHints hints;
    return hints;
}

class TNullBackend final : public TBackend {
public:
    std::unique_ptr<TControlPeer> CreatePeer(TControl& control) override { return std::make_unique<TNullPeer>(control); }
    int ScreenPixelsPerInch() override { return 96; }
    TSize TextExtent(const TFont& font, std::string_view text) override {
        int chars = 0;
        // Counts characters, not bytes: UTF-8 continuation bytes, 10xxxxxx, are skipped, so é
        // counts once.
        for (const char c : text)
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        // A negative height is taken by its size. At -11, "Été" gives 7 * 3 * 11 / 11 = 21 wide
        // and 11 + 3 = 14 high; at 22 it is 42 by 25. The division comes last, so a width is
        // rounded down once.
        const int height = font.Height() < 0 ? -font.Height() : font.Height();
        return {7 * chars * height / 11, height + 3};
    }
    int LineHeight(const TFont& font) override { return TextExtent(font, "0").height; }
    bool SysLocaleRightToLeft() override { return nulltest::rightToLeft; }
    void Announce(const TControl& control, const std::string& text) override {
        nulltest::Log().push_back("announce " + control.Name() + " " + text);
    }
    bool SetClipboardText(const std::string& text) override {
        nulltest::clipboard = text;
        return true;
    }
    THintSurface* HintSurface() override { return &NullHints(); }
    std::optional<std::string> FormResource(std::string_view name) override {
        // The stored name is put in capitals and the one asked for is not, so callers have to pass
        // it in capitals.
        for (const auto& [className, text] : nulltest::Definitions())
            if (UpperCaseAscii(className) == name)
                return text;
        return std::nullopt;
    }
};

// The application's platform, without a platform.
class TNullPlatform final : public TPlatform {
public:
    int LauncherShowCommand() override { return kShowDefault; }
    std::string ExePath() override { return "/usr/bin/irg2008"; }
    // Lowers ASCII letters and passes other bytes through, which keeps UTF-8 sequences whole.
    std::string Lower(std::string_view text) override {
        std::string lower(text);
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return lower;
    }
    void StartToolkit(int&, char**, const std::string&) override {}
    void CreateOwnerWindow(const std::string&) override {}
    void ShowMainWindow(TForm&, TShowCommand) override {}
    void RunLoop() override {}
    void PostQuit() override {}
    void PostWakeUp() override {}
    std::string_view BoxBreakMark() override { return "|"; }
    // Both forms of the text are kept, in two lists that grow together.
    void ShowErrorBox(const std::string&, const std::string& shown, const std::string& plain) override {
        nulltest::Boxes().push_back(plain);
        nulltest::shownBoxes.push_back(shown);
    }
    // A fatal error ends the test program instead of returning to it.
    void ShowFatalBox(const std::string&, const std::string&, const std::string&) override { std::abort(); }
    TModule ModuleAt(const void*) override { return {}; }
    void HideWindows(TForm*) override {}
    void DestroyOwnerWindow() override {}
};

// Backend and platform are defined before the registration that takes them, since objects in one
// source file are constructed in the order they stand. The registration is thus done before main
// runs.
TNullBackend backend;
TNullPlatform platform;
const TWidgetSetRegistration registration(backend, platform);

} // namespace

} // namespace vcl::core

namespace nulltest {

// A static inside the function, so the list exists at the first call, even one made while other
// globals are still being constructed.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
}
std::map<std::string, std::string>& Definitions() {
    static std::map<std::string, std::string> definitions;
    return definitions;
}
vcl::core::TControl* focused = nullptr;
std::map<const vcl::core::TControl*, std::string> typed;
bool rightToLeft = false;
std::string clipboard;
std::vector<std::string> shownBoxes;
THintShown hint;
long now = 0;
bool formActive = true;
void AdvanceClock(long ms) { vcl::core::NullHints().RunUntil(now + ms); }

} // namespace nulltest
