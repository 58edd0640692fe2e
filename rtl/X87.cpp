#include "rtl/X87.h"

#if RTL_HAVE_X87

namespace rtl::x87 {

namespace {
// FNSTENV layout in 32-bit protected mode; only the first two words matter here.
struct Environment {
    std::uint16_t control, pad0;
    std::uint16_t status, pad1;
    std::uint32_t rest[5];
};
} // namespace

std::uint16_t ControlWord() noexcept {
    std::uint16_t w;
    asm volatile("fnstcw %0" : "=m"(w) : : "memory");
    return w;
}

void SetControlWord(std::uint16_t word) noexcept {
    asm volatile("fldcw %0" : : "m"(word) : "memory");
}

std::uint16_t Flags() noexcept {
    std::uint16_t w;
    asm volatile("fnstsw %0" : "=m"(w) : : "memory");
    return static_cast<std::uint16_t>(w & kAllFlags);
}

void ClearFlags() noexcept { asm volatile("fnclex" : : : "memory"); }

void SetFlags(std::uint16_t flags) noexcept {
    // The status word can only be written as part of the whole environment.
    Environment env;
    asm volatile("fnstenv %0" : "=m"(env) : : "memory");
    env.status = static_cast<std::uint16_t>((env.status & ~unsigned{kAllFlags | 0x80u}) | (flags & kAllFlags));
    asm volatile("fldenv %0" : : "m"(env) : "memory");
}

void Initialise() noexcept {
    asm volatile("fninit" : : : "memory");
    SetControlWord(kControlWord);
}

} // namespace rtl::x87

#endif
