// The backend the program was linked with, as it registered itself.
#include <cstdio>
#include <cstdlib>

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

std::string FindFormResource(std::string_view className) { return Backend().FormResource(className); }

} // namespace vcl::core
