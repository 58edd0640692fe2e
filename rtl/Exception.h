#pragma once
// The exception family every error of the program belongs to. Each carries a
// French message for the user and the code address where it was raised, so
// that the fatal report can name the module and the offset.
#include <exception>
#include <string>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override;

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    virtual const char* ClassName() const noexcept { return "Exception"; }
    // Return address inside the function that constructed the error.
    const void* RaiseAddress() const noexcept { return address_; }

protected:
    Exception(std::string message, const void* raiseAddress);

private:
    std::string message_;
    const void* address_;
};

// A text that is not a value of the wanted type.
class EConvertError : public Exception {
public:
    explicit EConvertError(std::string message);
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

// A compiled-in resource (a stored form definition) that is not there.
class EResNotFound : public Exception {
public:
    explicit EResNotFound(std::string message);
    const char* ClassName() const noexcept override { return "EResNotFound"; }
};

// The silent abort: reported nowhere.
class EAbort : public Exception {
public:
    explicit EAbort(std::string message = "Operation aborted");
    const char* ClassName() const noexcept override { return "EAbort"; }
};

} // namespace rtl
