#pragma once
// The x87 floating-point unit as the amount arithmetic needs it: its control
// word, its sticky exception flags, and the one conversion whose rounding and
// failure must come from the unit itself.
//
// RTL_HAVE_X87 says whether the target has the unit with long double as its
// 80-bit format. Without it only Initialise exists, and does nothing: the
// arithmetic is then carried out in software (tax/SoftExtended.h).
#include <cfloat>
#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define RTL_HAVE_X87 1
#else
#define RTL_HAVE_X87 0
#endif

namespace rtl::x87 {

// Exception flag bits of the status word (also the mask bits of the control word).
inline constexpr std::uint16_t kInvalid = 0x01;
inline constexpr std::uint16_t kDenormal = 0x02;
inline constexpr std::uint16_t kZeroDivide = 0x04;
inline constexpr std::uint16_t kOverflow = 0x08;
inline constexpr std::uint16_t kUnderflow = 0x10;
inline constexpr std::uint16_t kPrecision = 0x20;
inline constexpr std::uint16_t kAllFlags = 0x3F;

// All six exceptions masked, 64-bit significand, round to nearest (ties to
// even). The process runs under this word; nothing ever unmasks an exception,
// so a NaN made anywhere can never turn into a crash.
inline constexpr std::uint16_t kControlWord = 0x133F;

#if RTL_HAVE_X87

std::uint16_t ControlWord() noexcept;
void SetControlWord(std::uint16_t word) noexcept;
// The sticky exception flags (kAllFlags bits) of the status word.
std::uint16_t Flags() noexcept;
void ClearFlags() noexcept;
// Makes the sticky flags exactly `flags`.
void SetFlags(std::uint16_t flags) noexcept;
// Resets the unit and loads kControlWord: the start-up state of the process.
void Initialise() noexcept;

// FISTP: v to the nearest 64-bit integer under the current rounding control.
// Out of range it gives INT64_MIN and raises kInvalid, as the unit does.
inline std::int64_t ToInt64(long double v) noexcept {
    std::int64_t r;
    asm volatile("fistpll %0" : "=m"(r) : "t"(v) : "st");
    return r;
}

// Runs a computation under kControlWord and gives the caller back its own
// control word and sticky flags afterwards, whatever happened in between.
// Touches the unit only where the caller's state differs from what the
// computation needs: both instructions that write it cost tens of cycles.
class Scope {
public:
    Scope() noexcept : savedWord_(ControlWord()), savedFlags_(Flags()) {
        // Overflow and invalid operation must be told apart from the caller's.
        if ((savedFlags_ & (kOverflow | kInvalid)) != 0)
            ClearFlags();
        if ((savedWord_ & kSignificantBits) != (kControlWord & kSignificantBits))
            SetControlWord(kControlWord);
    }
    ~Scope() {
        if (Flags() != savedFlags_) {
            if (savedFlags_ != 0)
                SetFlags(savedFlags_);
            else
                ClearFlags();
        }
        if ((savedWord_ & kSignificantBits) != (kControlWord & kSignificantBits))
            SetControlWord(savedWord_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // The sticky flags now. kOverflow and kInvalid can only have been raised
    // within the scope; the others may be the caller's.
    std::uint16_t Raised() const noexcept { return Flags(); }

private:
    // Exception masks, precision and rounding control; bit 6 is reserved
    // (reads as 1) and bit 12 does nothing on this unit.
    static constexpr std::uint16_t kSignificantBits = 0x0F3F;
    std::uint16_t savedWord_;
    std::uint16_t savedFlags_;
};

#else
// Resets the unit and loads kControlWord; there is no unit here.
inline void Initialise() noexcept {}
#endif

} // namespace rtl::x87
