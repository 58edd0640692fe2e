/*
 * Parses the text of a form definition into a tree of nodes, each with its properties and child
 * objects. The Tokenizer cuts the text into tokens and counts lines; the Parser holds one token at
 * a time and descends recursively through nested objects. Names and values are only checked for
 * their form here: whether a class or property exists, or a value suits it, is left to whoever
 * reads the tree. The first mistake throws an EReadError with its line, so no partial tree is
 * returned.
 */
#include "vcl/core/FormText.h"

#include <utility>

#include "vcl/core/Types.h"

namespace vcl::core {

EReadError::EReadError(std::string message) : rtl::Exception(std::move(message)) {}

// Meant for messages, as in the reader's "valeur ... incorrecte": a quote inside a string is not
// doubled, so the result need not parse back.
std::string TFormValue::Shown() const {
    switch (kind) {
    case Integer: return std::to_string(integer);
    case String: return "'" + text + "'";
    case Identifier: return text;
    case Set: {
        std::string s = "[";
        for (std::size_t i = 0; i < items.size(); ++i)
            s += (i ? ", " : "") + items[i];
        return s + "]";
    }
    }
    return {};
}

namespace {

// These tests cover ASCII only and do not depend on the locale; a byte of a multi-byte UTF-8
// character is none of them. The underscore counts as a letter.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Expects a code up to 0x10FFFF outside the surrogates, which Chars has checked. Code 233 takes
// two bytes: 0xC0 | 3 is 0xC3, and 0x80 | 0x29 is 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text is the spelling of an identifier or symbol, or the decoded content of a string; a
// number fills only integer. The line is the one the token starts on.
struct Token {
    enum Kind { End, Identifier, Integer, String, Symbol } kind = End;
    std::string text;
    std::int64_t integer = 0;
    int line = 1;
};

// Being noreturn, it can stand at the end of a function that returns a value.
[[noreturn]] void SyntaxError(int line, const std::string& what) {
    throw EReadError("Définition de fiche incorrecte, ligne " + std::to_string(line) + " : " + what);
}

// Reads forward only and keeps a view of the text, which must outlive it.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : s_(text) {}

    // At the end of the text it returns an End token, and does so again on further calls.
    Token Next() {
        while (i_ < s_.size() && IsSpace(s_[i_])) {
            // Only the line feed counts, so a CR LF pair is one line.
            if (s_[i_] == '\n')
                ++line_;
            ++i_;
        }
        Token t;
        t.line = line_;
        if (i_ >= s_.size())
            return t;
        const char c = s_[i_];
        if (IsLetter(c))
            return Word(t);
        // Tested before the symbols, so "+5" is a number, while a "+" before a space or a quote is
        // the symbol that joins strings.
        if (IsDigit(c) || c == '$' ||
            ((c == '-' || c == '+') && i_ + 1 < s_.size() && (IsDigit(s_[i_ + 1]) || s_[i_ + 1] == '$')))
            return Number(t);
        if (c == '\'' || c == '#')
            return Chars(t);
        if (std::string_view("=:[],+").find(c) != std::string_view::npos) {
            ++i_;
            t.kind = Token::Symbol;
            t.text = std::string(1, c);
            return t;
        }
        SyntaxError(line_, "caractère inattendu « " + Utf8At(i_) + " »");
    }

private:
    // Takes the byte at that place and the continuation bytes (10xxxxxx) after it, so a message
    // shows a whole character and not a piece of one.
    std::string Utf8At(std::size_t at) const {
        std::size_t n = 1;
        while (at + n < s_.size() && (static_cast<unsigned char>(s_[at + n]) & 0xC0) == 0x80)
            ++n;
        return std::string(s_.substr(at, n));
    }

    Token Word(Token t) {
        const std::size_t start = i_;
        // A dot belongs to the word only when a letter follows: "Font.Color" is one token, while
        // in "Font." the dot is left over and refused by the next call.
        while (i_ < s_.size() &&
               (IsLetter(s_[i_]) || IsDigit(s_[i_]) || (s_[i_] == '.' && i_ + 1 < s_.size() && IsLetter(s_[i_ + 1]))))
            ++i_;
        t.kind = Token::Identifier;
        t.text = std::string(s_.substr(start, i_ - start));
        return t;
    }

    // An optional sign, an optional "$" for hexadecimal, then digits: "-$10" gives -16.
    Token Number(Token t) {
        const std::size_t start = i_;
        bool negative = false;
        if (s_[i_] == '-' || s_[i_] == '+')
            negative = s_[i_++] == '-';
        int base = 10;
        if (i_ < s_.size() && s_[i_] == '$') {
            base = 16;
            ++i_;
        }
        const std::size_t digits = i_;
        while (i_ < s_.size() && (base == 16 ? IsHex(s_[i_]) : IsDigit(s_[i_])))
            ++i_;
        // Whatever sticks to the digits makes the number wrong, so "12ab" and "1.5" are errors
        // here and do not split into two tokens.
        if (i_ < s_.size() && (IsLetter(s_[i_]) || IsDigit(s_[i_]) || s_[i_] == '.' ||
                               static_cast<unsigned char>(s_[i_]) >= 0x80))
            SyntaxError(line_, "nombre incorrect « " + std::string(s_.substr(start, i_ - start)) + Utf8At(i_) + " »");
        std::int64_t magnitude = 0;
        // False from the start when no digit follows, as for a lone "$".
        bool ok = i_ > digits;
        for (std::size_t k = digits; k < i_ && ok; ++k) {
            const char d = s_[k];
            // Setting bit 0x20 lowers the letter's case: "F" becomes "f", and 'f' - 'a' + 10 is
            // 15.
            const int v = IsDigit(d) ? d - '0' : (d | 0x20) - 'a' + 10;
            magnitude = magnitude * base + v;
            // Checked after each digit, so the product stays far below the 64-bit limit however
            // many digits there are. The narrower range of a property is checked by the Builder.
            ok = magnitude <= 0xFFFFFFFFLL;
        }
        if (!ok)
            SyntaxError(line_, "nombre incorrect « " + std::string(s_.substr(start, i_ - start)) + " »");
        t.kind = Token::Integer;
        t.integer = negative ? -magnitude : magnitude;
        return t;
    }

    // Quoted pieces and #code characters written side by side make one string.
    Token Chars(Token t) {
        t.kind = Token::String;
        // 'a'#10'b' gives a, a line feed and b in one token. A space between pieces ends the
        // token; the Parser then needs a "+" to join them.
        while (i_ < s_.size() && (s_[i_] == '\'' || s_[i_] == '#')) {
            if (s_[i_] == '#') {
                const std::size_t start = ++i_;
                while (i_ < s_.size() && IsDigit(s_[i_]))
                    ++i_;
                const std::string digits(s_.substr(start, i_ - start));
                std::uint64_t code = 0;
                // A longer run of digits may wrap in the unsigned sum below, but ok is already
                // false by then and the code is refused.
                bool ok = !digits.empty() && digits.size() <= 10;
                for (char d : digits)
                    code = code * 10 + static_cast<std::uint64_t>(d - '0');
                // Surrogates are not characters of their own and have no valid UTF-8 form.
                if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    SyntaxError(line_, "caractère #" + digits + " incorrect");
                AppendUtf8(t.text, static_cast<std::uint32_t>(code));
                continue;
            }
            ++i_;
            for (;;) {
                // A string has to close on its own line, which is why line_ needs no counting in
                // this loop.
                if (i_ >= s_.size() || s_[i_] == '\n' || s_[i_] == '\r')
                    SyntaxError(line_, "chaîne non terminée");
                if (s_[i_] == '\'') {
                    // Two quotes inside a string stand for one: in '''' the first opens, the
                    // middle two give a quote and the last closes.
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
                        t.text += '\'';
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                t.text += s_[i_++];
            }
        }
        return t;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
};

// Recursive descent with one token of lookahead. Each parsing method starts with tok_ on its first
// token and leaves it on the one after its last.
class Parser {
public:
    explicit Parser(std::string_view text) : tokens_(text) { Advance(); }

    // A text holds a single outermost object; anything after its "end" is an error.
    TFormNode Root() {
        TFormNode root = Object();
        if (tok_.kind != Token::End)
            SyntaxError(tok_.line, "texte après la fin de " + root.name);
        return root;
    }

private:
    void Advance() { tok_ = tokens_.Next(); }
    bool IsWord(std::string_view word) const { return tok_.kind == Token::Identifier && SameText(tok_.text, word); }

    std::string Describe() const {
        switch (tok_.kind) {
        case Token::End: return "la fin du texte";
        case Token::String: return "une chaîne";
        case Token::Integer: return std::to_string(tok_.integer);
        default: return "« " + tok_.text + " »";
        }
    }

    // For object names, class names and set items, which take no dot. Property names and plain
    // values do not pass through here and may have one.
    std::string ExpectIdentifier(const std::string& what) {
        if (tok_.kind != Token::Identifier || tok_.text.find('.') != std::string::npos)
            SyntaxError(tok_.line, what + " attendu, " + Describe() + " trouvé");
        std::string name = tok_.text;
        Advance();
        return name;
    }

    void ExpectSymbol(char symbol) {
        if (tok_.kind != Token::Symbol || tok_.text[0] != symbol)
            SyntaxError(tok_.line, "« " + std::string(1, symbol) + " » attendu, " + Describe() + " trouvé");
        Advance();
    }

    // Reads from "object" to the matching "end", calling itself for nested objects. Properties and
    // children go into separate lists, each in the order of the text, but how they were
    // interleaved is not kept.
    TFormNode Object() {
        if (!IsWord("object"))
            SyntaxError(tok_.line, "« object » attendu, " + Describe() + " trouvé");
        TFormNode obj;
        obj.line = tok_.line;
        Advance();
        obj.name = ExpectIdentifier("nom d'objet");
        ExpectSymbol(':');
        obj.className = ExpectIdentifier("nom de classe");
        for (;;) {
            if (tok_.kind == Token::End)
                SyntaxError(tok_.line, "« end » manquant pour " + obj.name);
            // "end" and "object" arrive as ordinary identifiers, so they are tested before a
            // property name is read and cannot serve as one.
            if (IsWord("end")) {
                Advance();
                return obj;
            }
            if (IsWord("object")) {
                obj.children.push_back(Object());
                continue;
            }
            if (tok_.kind != Token::Identifier)
                SyntaxError(tok_.line, "nom de propriété attendu, " + Describe() + " trouvé");
            TFormProperty prop;
            prop.line = tok_.line;
            // Dots stay in the name; Builder::Apply splits it.
            prop.name = tok_.text;
            Advance();
            ExpectSymbol('=');
            prop.value = Value();
            obj.properties.push_back(std::move(prop));
        }
    }

    // Decides by the token alone. True, an enum value, a component and a method name are all plain
    // identifiers here, told apart later by the property's kind.
    TFormValue Value() {
        TFormValue v;
        switch (tok_.kind) {
        case Token::Integer:
            v.kind = TFormValue::Integer;
            v.integer = tok_.integer;
            Advance();
            return v;
        case Token::String:
            v.kind = TFormValue::String;
            v.text = tok_.text;
            Advance();
            // Joins strings written with "+" between them, which may stand on different lines.
            while (tok_.kind == Token::Symbol && tok_.text == "+") {
                Advance();
                if (tok_.kind != Token::String)
                    SyntaxError(tok_.line, "chaîne attendue après « + », " + Describe() + " trouvé");
                v.text += tok_.text;
                Advance();
            }
            return v;
        case Token::Identifier:
            v.kind = TFormValue::Identifier;
            v.text = tok_.text;
            Advance();
            return v;
        case Token::Symbol:
            if (tok_.text == "[") {
                v.kind = TFormValue::Set;
                Advance();
                // The empty set is taken first because the loop demands an item each time round;
                // for the same reason "[a, ]" is refused.
                if (tok_.kind == Token::Symbol && tok_.text == "]") {
                    Advance();
                    return v;
                }
                for (;;) {
                    v.items.push_back(ExpectIdentifier("élément d'ensemble"));
                    if (tok_.kind == Token::Symbol && tok_.text == ",") {
                        Advance();
                        continue;
                    }
                    ExpectSymbol(']');
                    return v;
                }
            }
            // A symbol other than "[" ends up at the error below, as the end of the text does.
            break;
        case Token::End:
            break;
        }
        SyntaxError(tok_.line, "valeur attendue, " + Describe() + " trouvé");
    }

    Tokenizer tokens_;
    Token tok_;
};

} // namespace

// The tree holds its own copies of the strings, so the text may go once this returns.
TFormNode ParseFormText(std::string_view text) { return Parser(text).Root(); }

} // namespace vcl::core
