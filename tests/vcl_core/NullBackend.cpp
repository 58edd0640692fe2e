// A backend with no windows at all, for the neutral core's tests: peers
// that record what they are told, text measured as 7 pixels a character and
// the font's height plus 3, stored definitions from a table the tests fill,
// and an application whose error box records its text.
#include "tests/vcl_core/NullBackend.h"

#include <cstdlib>
#include <map>

#include "rtl/Exception.h"

namespace vcl::core {

namespace {

// Holds its control by reference, so the control must outlive its peer. Colour, visibility and
// enabled changes leave no entry in the log.
class TNullPeer final : public TControlPeer {
public:
    explicit TNullPeer(TControl& control) : control_(control) { nulltest::Log().push_back("create " + control.Name()); }
    void BoundsChanged() override { nulltest::Log().push_back("bounds " + control_.Name()); }
    void TextChanged() override { nulltest::Log().push_back("text " + control_.Name()); }
    void FontChanged() override { nulltest::Log().push_back("font " + control_.Name()); }
    void ColorChanged() override {}
    void VisibleChanged() override {}
    void EnabledChanged() override {}
    // One pointer serves all peers: focusing a control takes the focus from the previous one, with
    // no call to either.
    bool Focused() const override { return nulltest::focused == &control_; }
    void SetFocus() override { nulltest::focused = &control_; }
    // Reads what a test put in the map, not the control's own text. The count comes first because
    // operator[] alone would add an empty entry for an untouched field.
    std::string Text() const override { return nulltest::typed.count(&control_) ? nulltest::typed[&control_] : ""; }
    void* Handle() const override { return &control_; }

private:
    TControl& control_;
};

class TNullBackend final : public TBackend {
public:
    std::unique_ptr<TControlPeer> CreatePeer(TControl& control) override { return std::make_unique<TNullPeer>(control); }
    int ScreenPixelsPerInch() override { return 96; }
    TSize TextExtent(const TFont& font, std::string_view text) override {
        int chars = 0;
        // Counts UTF-8 characters, not bytes: continuation bytes (10xxxxxx) are skipped, so the
        // two bytes of "é" count once.
        for (const char c : text)
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        // A font height may be negative; only its size matters here.
        const int height = font.Height() < 0 ? -font.Height() : font.Height();
        // The width is 7 a character at height 11 and scales from there, multiplied before the
        // integer division: three characters give 21 at height -11 and 24 (273 / 11) at 13.
        return {7 * chars * height / 11, height + 3};
    }
    int LineHeight(const TFont& font) override { return TextExtent(font, "0").height; }
    bool SysLocaleRightToLeft() override { return nulltest::rightToLeft; }
    void Announce(const TControl& control, const std::string& text) override {
        nulltest::Log().push_back("announce " + control.Name() + " " + text);
    }
};

} // namespace

TBackend& Backend() {
    static TNullBackend backend;
    return backend;
}

// A test must fill Definitions() under the exact class name first; an unknown name throws.
std::string FindFormResource(std::string_view className) {
    const auto it = nulltest::Definitions().find(std::string(className));
    if (it == nulltest::Definitions().end())
        throw rtl::EResNotFound("Ressource " + std::string(className) + " non trouvée");
    return it->second;
}

// The application's platform half, without a platform.
TApplication::TApplication() : TComponent(nullptr) {}
TApplication::~TApplication() = default;
// A repeated call keeps the existing application and only sets its title again; the arguments are
// ignored.
void TApplication::StartUp(int&, char**) {
    if (Application == nullptr)
        Application = new TApplication();
    Application->title_ = "Irg2008";
}
// Returns at once, with no message loop.
void TApplication::Run() {}
void TApplication::Terminate() { terminated_ = true; }
void TApplication::SetShowHint(bool on) { showHint_ = on; }
void TApplication::ShowErrorBox(const std::string& text) { nulltest::Boxes().push_back(text); }
void TApplication::WakeUp() {}
void TApplication::ExitRoutine() {}
void TApplication::Exit() { std::exit(0); }
void TApplication::FatalHandler() { std::abort(); }

} // namespace vcl::core

namespace nulltest {

// Built on first use, then shared by the whole process, so entries stay until a test clears them.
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
// Keyed by the control's address, so an entry does not follow a name and must be erased by the
// test.
std::map<const vcl::core::TControl*, std::string> typed;
bool rightToLeft = false;

} // namespace nulltest
