#pragma once
// The two ways to carry out the extended steps, behind one interface, so that
// the amount conversion is written once: the x87 unit itself, and the same
// operations in software. Both give the same values and the same overflow and
// invalid-operation flags. The scale uses the unit's way here; in software it
// has its own integer steps.
#include <cfloat>
#include <cstdint>

#include "rtl/X87.h"
#include "tax/SoftExtended.h"

namespace tax::detail {

// Overflow and invalid operation, as both arithmetics report them.
inline constexpr unsigned kOverflow = soft::kOverflow;
inline constexpr unsigned kInvalid = soft::kInvalid;

class SoftArithmetic {
public:
    using Value = TExtended;
    static constexpr Value Constant(const TExtended& c) noexcept { return c; }

    [[gnu::always_inline]] Value FromInt64(std::int64_t v) const noexcept { return soft::FromInt64(v); }
    [[gnu::always_inline]] Value FromUInt64(std::uint64_t v) const noexcept { return soft::FromUInt64(v); }
    [[gnu::always_inline]] Value Multiply(Value a, Value b) noexcept { return soft::Multiply(a, b, flags_); }
    [[gnu::always_inline]] Value Divide(Value a, Value b) noexcept { return soft::Divide(a, b, flags_); }
    [[gnu::always_inline]] Value Add(Value a, Value b) noexcept { return soft::Add(a, b, flags_); }
    Value Negate(Value v) const noexcept { return soft::Negate(v); }
    [[gnu::always_inline]] std::int64_t ToInt64(Value v) noexcept { return soft::ToInt64(v, flags_); }
    unsigned Raised() const noexcept { return flags_; }

private:
    unsigned flags_ = 0;
};

#if RTL_HAVE_X87
static_assert(kOverflow == rtl::x87::kOverflow && kInvalid == rtl::x87::kInvalid);

// Runs under the caller's control word, which for the scale is the process's.
class X87Arithmetic {
public:
    using Value = long double;
    static constexpr Value Constant(const TExtended& c) noexcept {
        // Exact for every normal value: only powers of two are applied.
        long double r = static_cast<long double>(c.significand);
        int e = c.exponent;
        for (; e >= 64; e -= 64)
            r *= 0x1p64L;
        for (; e <= -64; e += 64)
            r *= 0x1p-64L;
        for (; e > 0; --e)
            r *= 2;
        for (; e < 0; ++e)
            r /= 2;
        return c.negative ? -r : r;
    }

    Value FromInt64(std::int64_t v) const noexcept { return static_cast<long double>(v); }
    Value FromUInt64(std::uint64_t v) const noexcept { return static_cast<long double>(v); }
    Value FromDouble(double v) const noexcept { return v; }
    Value Multiply(Value a, Value b) const noexcept { return a * b; }
    Value Divide(Value a, Value b) const noexcept { return a / b; }
    Value Add(Value a, Value b) const noexcept { return a + b; }
    Value Negate(Value v) const noexcept { return -v; }
    // A store as a double: the one rounding to 53 bits. Where doubles are
    // evaluated as doubles (SSE) the conversion is that store; where they may
    // stay in x87 registers, only a trip through memory rounds them.
    double ToDouble(Value v) const noexcept {
#if FLT_EVAL_METHOD == 0
        return static_cast<double>(v);
#else
        volatile double stored = static_cast<double>(v);
        return stored;
#endif
    }
    std::int64_t ToInt64(Value v) const noexcept { return rtl::x87::ToInt64(v); }
};

// The same under the amount conversion's own control word, giving the caller
// its word and flags back at the end.
class X87ScopedArithmetic : public X87Arithmetic {
public:
    unsigned Raised() const noexcept { return scope_.Raised(); }

private:
    rtl::x87::Scope scope_;
};
#endif

// The arithmetic the build selected for the programs.
#if RTL_HAVE_X87 && !defined(IRG_SOFT_EXTENDED)
#define IRG_SELECTED_X87 1
#else
#define IRG_SELECTED_X87 0
#endif

} // namespace tax::detail
