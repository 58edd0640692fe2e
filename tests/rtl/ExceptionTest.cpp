/*
 * Checks that an exception caught through its base class still reports its own class name, its
 * message and the address it was raised from.
 */
#include "rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

// Kept out of line so that the raise address can be compared with this function's own start.
__attribute__((noinline)) void RaiseConvertError() { throw rtl::EConvertError("x"); }

TEST(Exception, KnowsItsClassAndWhereItWasRaised) {
    try {
        RaiseConvertError();
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.ClassName(), "EConvertError");
        EXPECT_EQ(e.Message(), "x");
        // The address lies inside the raising function, not in the constructor.
        const auto at = reinterpret_cast<std::uintptr_t>(e.RaiseAddress());
        const auto fn = reinterpret_cast<std::uintptr_t>(&RaiseConvertError);
        EXPECT_GT(at, fn);
        EXPECT_LT(at, fn + 256);
    }
    EXPECT_STREQ(rtl::EResNotFound("m").ClassName(), "EResNotFound");
    EXPECT_STREQ(rtl::EAbort().ClassName(), "EAbort");
    EXPECT_STREQ(rtl::Exception("m").ClassName(), "Exception");
}

} // namespace
