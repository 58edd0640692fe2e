#pragma once
// A GNU message catalogue (.mo) read from its bytes, for a system without
// gettext: the translation of each message, by its English text. Only what
// msgfmt writes for our catalogues is needed (no plural forms, no contexts);
// a damaged catalogue translates nothing.
#include <string_view>
#include <unordered_map>

namespace cli {

class Catalogue {
public:
    Catalogue() = default;
    // bytes must outlive the catalogue (a resource of the program, say).
    explicit Catalogue(std::string_view bytes);

    bool Empty() const noexcept { return texts_.empty(); }
    // The translation, or message itself.
    const char* Translate(const char* message) const;

private:
    std::unordered_map<std::string_view, const char*> texts_;
};

} // namespace cli
