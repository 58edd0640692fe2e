// The application's texts, the same on every platform: the title rule, the
// two full-stop rules, the long error box text, the long-run break, the
// fatal text and what it names of an error.
#include "vcl/core/Application.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "rtl/Exception.h"

namespace vcl::core {

std::string TApplication::TitleFromPath(std::string_view exePath,
                                        const std::function<std::string(std::string_view)>& lower) {
    std::size_t length = std::min<std::size_t>(exePath.size(), 255);
    // Never cut a UTF-8 sequence in two.
    if (length < exePath.size())
        while (length > 0 && (static_cast<unsigned char>(exePath[length]) & 0xC0) == 0x80)
            --length;
    std::string_view path = exePath.substr(0, length);
    if (const std::size_t slash = path.find_last_of("\\/"); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    if (const std::size_t dot = path.find('.'); dot != std::string_view::npos)
        path = path.substr(0, dot);
    if (path.empty())
        return {};
    std::size_t first = 1;
    while (first < path.size() && (static_cast<unsigned char>(path[first]) & 0xC0) == 0x80)
        ++first;
    return std::string(path.substr(0, first)) + lower(path.substr(first));
}

std::string TApplication::WithFullStop(std::string message) {
    // Compared as a byte: the last byte of a multi-byte character is above it.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

std::string TApplication::ErrorBoxText(const std::string& text) {
    constexpr std::size_t kKeep = 300; // characters kept at each end
    std::vector<std::size_t> starts;   // byte offset of each character
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    if (starts.size() <= 2 * kKeep + 1)
        return text;
    return text.substr(0, starts[kKeep]) + "\xE2\x80\xA6" + text.substr(starts[starts.size() - kKeep]);
}

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
} // namespace

TApplication::TErrorDescription TApplication::DescribeError(std::exception_ptr error) {
    TErrorDescription d;
    try {
        std::rethrow_exception(error);
    } catch (const rtl::Exception& e) {
        d.className = e.ClassName();
        d.message = e.Message();
        d.address = e.RaiseAddress();
    } catch (const std::exception& e) {
        d.className = Demangle(typeid(e).name());
        d.message = e.what();
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        d.className = type != nullptr ? Demangle(type->name()) : std::string("Exception");
        d.message = kUnknownError;
    }
    return d;
}

std::string TApplication::BreakLongRuns(const std::string& text, std::size_t longestRun, std::string_view mark) {
    std::string out;
    out.reserve(text.size() + text.size() / (longestRun > 0 ? longestRun : 1) * mark.size());
    std::size_t run = 0;
    for (const char c : text) {
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            run = 0;
        } else if (!continuation && ++run > longestRun && longestRun > 0) {
            out += mark; // before a character's first byte, never inside it
            run = 1;
        }
        out += c;
    }
    return out;
}

std::string TApplication::FatalText(const std::string& className, const std::string& module,
                                    unsigned long long offset, std::string message) {
    // Not WithFullStop: this box stops every message that lacks one.
    if (!message.empty() && message.back() != '.')
        message += '.';
    char address[32];
    std::snprintf(address, sizeof address, "%08llX", offset);
    std::string text = "Exception " + className + " dans le module " + module + " à " + address + ".\n" + message;
    constexpr std::size_t kMaxText = 1023; // characters
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++count > kMaxText)
            return text.substr(0, i);
    return text;
}

} // namespace vcl::core
