#pragma once
// The reader of stored form definitions in their text form:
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
// The reader is strict: an unknown class, property, value, event or method
// stops it with an EReadError that names the form, the object and the name.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <string>

#include "rtl/Exception.h"

namespace vcl {

class TForm;

class EReadError : public rtl::Exception {
public:
    explicit EReadError(std::string message);
    const char* ClassName() const noexcept override { return "EReadError"; }
};

// One value as written in a definition.
struct TFormValue {
    enum Kind { Integer, String, Identifier, Set } kind = Integer;
    qint64 integer = 0;
    QString text;          // String, Identifier
    QList<QString> items;  // Set
};

struct TFormProperty {
    QString name;  // may be dotted: "Font.Height"
    TFormValue value;
    int line = 0;
};

struct TFormObject {
    QString name;
    QString className;
    int line = 0;
    QList<TFormProperty> properties;
    QList<TFormObject> children;
};

// Parses a whole definition; raises EReadError with the line of the fault.
TFormObject ParseFormText(const QByteArray& text);

// Builds a parsed definition into `form`, whose class must be the root's.
void BuildForm(TForm* form, const TFormObject& root);

// Parses and builds.
void ReadForm(TForm* form, const QByteArray& text);

} // namespace vcl
