/*
 * Maps class names to factory functions in one process-wide table; registering a name again
 * replaces its factory.
 */
#include "vcl/Classes.h"

#include <map>
#include <string>

namespace vcl {

namespace {
std::map<std::string, TComponentFactory, std::less<>>& Registry() {
    // Built on first use, so registrations during static initialisation find it ready, whatever
    // the order.
    static std::map<std::string, TComponentFactory, std::less<>> registry;
    return registry;
}
} // namespace

void RegisterClass(std::string_view className, TComponentFactory factory) {
    Registry().insert_or_assign(std::string(className), factory);
}

TComponentFactory FindClass(std::string_view className) {
    const auto& registry = Registry();
    const auto it = registry.find(className);
    return it == registry.end() ? nullptr : it->second;
}

} // namespace vcl
