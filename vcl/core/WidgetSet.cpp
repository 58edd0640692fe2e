// The backend the program was linked with, as it registered itself.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "rtl/Exception.h"
#include "vcl/core/Controls.h"
#include "vcl/core/FormReader.h"
#include "vcl/core/Platform.h"

namespace vcl::core {

namespace {
TBackend* backend = nullptr;
TPlatform* platform = nullptr;

[[noreturn]] void NoBackend() {
    std::fputs("vcl: no backend was linked into this program\n", stderr);
    std::abort();
}
} // namespace

void RegisterWidgetSet(TBackend& b, TPlatform& p) {
    backend = &b;
    platform = &p;
}

TBackend& Backend() {
    if (backend == nullptr)
        NoBackend();
    return *backend;
}

TPlatform& Platform() {
    if (platform == nullptr)
        NoBackend();
    return *platform;
}

// Stored under the class's name in upper case.
std::string FindFormResource(std::string_view className) {
    std::optional<std::string> definition = Backend().FormResource(UpperCaseAscii(className));
    if (!definition)
        throw rtl::EResNotFound("Ressource " + std::string(className) + " non trouvée");
    return std::move(*definition);
}

} // namespace vcl::core
