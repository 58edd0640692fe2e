#pragma once
// The text form of a stored form definition, parsed into a tree of plain
// values (UTF-8 strings). The grammar, as the definitions write it:
//
//   object Form1: TForm1            an object: its name and class
//     Left = 192                    integers, also negative or $hex
//     Caption = 'Form1'             strings: '' is a quote, #233 a code point,
//     Hint = 'Realis'#233' Par'       pieces written side by side (or joined by +)
//     BorderStyle = bsDialog        identifiers: enumeration values, True, False,
//                                     or the name of another component
//     Font.Style = [fsBold]         sets; dotted names reach a sub-object
//     object Panel1: TPanel         nested objects are the controls inside
//       OnClick = BitBtn1Click      events name a method of the form
//     end
//   end
//
// A fault raises EReadError with its line. Neutral: no toolkit type.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Exception.h"

namespace vcl::core {

class EReadError : public rtl::Exception {
public:
    explicit EReadError(std::string message);
    const char* ClassName() const noexcept override { return "EReadError"; }
};

struct TFormValue {
    enum Kind { Integer, String, Identifier, Set } kind = Integer;
    std::int64_t integer = 0;
    std::string text;               // String, Identifier (UTF-8)
    std::vector<std::string> items; // Set
    // The value as the definition wrote it, for messages.
    std::string Shown() const;
};

struct TFormProperty {
    std::string name; // may be dotted: "Font.Height"
    TFormValue value;
    int line = 0;
};

struct TFormNode {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<TFormProperty> properties;
    std::vector<TFormNode> children;
};

TFormNode ParseFormText(std::string_view text);

} // namespace vcl::core
