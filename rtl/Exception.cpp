#include "rtl/Exception.h"

#include <utility>

namespace rtl {

// Out of line and never inlined: __builtin_return_address(0) must be the
// address in the code that raised the error, not in a caller of it.
__attribute__((noinline)) Exception::Exception(std::string message)
    : message_(std::move(message)), address_(__builtin_return_address(0)) {}

Exception::Exception(std::string message, const void* raiseAddress)
    : message_(std::move(message)), address_(raiseAddress) {}

Exception::~Exception() = default;

__attribute__((noinline)) EConvertError::EConvertError(std::string message)
    : Exception(std::move(message), __builtin_return_address(0)) {}

__attribute__((noinline)) EResNotFound::EResNotFound(std::string message)
    : Exception(std::move(message), __builtin_return_address(0)) {}

__attribute__((noinline)) EAbort::EAbort(std::string message)
    : Exception(std::move(message), __builtin_return_address(0)) {}

} // namespace rtl
