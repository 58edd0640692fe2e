/*
 * Turns the text of a form definition into live controls on a form. Tokenizer cuts the text into
 * tokens, Parser builds a tree of objects, properties and values from them, and Builder walks that
 * tree, creating controls, writing their Qt properties and binding their events. The whole text is
 * parsed before the form is touched, so a syntax error changes nothing in it, whereas an error
 * while building leaves what was done so far in place. References between controls wait until
 * every control exists, and the Loaded calls come last. Errors in the definition are raised as
 * EReadError, with a line number from the parser or an object name from the builder.
 */
#include "vcl/FormReader.h"

#include <QMetaEnum>
#include <cctype>
#include <QMetaProperty>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "vcl/Buttons.h"
#include "vcl/Classes.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Resources.h"
#include "vcl/StdCtrls.h"

namespace vcl {

EReadError::EReadError(std::string message) : rtl::Exception(std::move(message)) {}

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

// ---- tokens ----------------------------------------------------------------

struct Token {
    // End is also the default kind, so a token that nothing has filled in reads as the end of the
    // text.
    enum Kind { End, Identifier, Integer, String, Symbol } kind = End;
    QString text;     // Identifier, String (decoded), Symbol
    qint64 integer = 0;
    int line = 1;
};

// Does not return, which is why callers may end on it without a return value of their own.
[[noreturn]] void SyntaxError(int line, const QString& what) {
    throw EReadError("Définition de fiche incorrecte, ligne " + std::to_string(line) + " : " +
                     Utf8(what));
}

class Tokenizer {
public:
    explicit Tokenizer(QString text) : s_(std::move(text)) {}

    // Once the text is used up, each further call gives End again, so the parser may look at the
    // end as often as it likes.
    Token Next() {
        SkipBlanks();
        Token t;
        t.line = line_;
        if (i_ >= s_.size())
            return t;
        const QChar c = s_[i_];
        if (c.isLetter() || c == u'_')
            return Identifier(t);
        // A sign belongs to a number only when a digit or '$' follows at once. Otherwise '+' falls
        // through to the symbols, where it joins strings, and a lone '-' is an error.
        if (c.isDigit() || c == u'$' || ((c == u'-' || c == u'+') && i_ + 1 < s_.size() &&
                                         (s_[i_ + 1].isDigit() || s_[i_ + 1] == u'$')))
            return Number(t);
        if (c == u'\'' || c == u'#')
            return Chars(t);
        if (QStringLiteral("=:[],+").contains(c)) {
            ++i_;
            t.kind = Token::Symbol;
            t.text = c;
            return t;
        }
        SyntaxError(line_, QStringLiteral("caractère inattendu « %1 »").arg(c));
    }

private:
    void SkipBlanks() {
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            // Lines are counted here alone. That is enough because no other token can contain a
            // line feed: a string that meets one is an error.
            if (c == u'\n')
                ++line_;
            if (!c.isSpace())
                break;
            ++i_;
        }
    }

    // A dot is taken in only when a letter follows, so "Font.Name" is one token. The parser
    // refuses dotted names where a plain one is needed, and Apply splits the rest.
    Token Identifier(Token t) {
        const qsizetype start = i_;
        while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_' ||
                                  (s_[i_] == u'.' && i_ + 1 < s_.size() && s_[i_ + 1].isLetter())))
            ++i_;
        t.kind = Token::Identifier;
        t.text = s_.mid(start, i_ - start);
        return t;
    }

    Token Number(Token t) {
        const qsizetype start = i_;
        bool negative = false;
        if (s_[i_] == u'-' || s_[i_] == u'+')
            negative = s_[i_++] == u'-';
        int base = 10;
        if (i_ < s_.size() && s_[i_] == u'$') {
            base = 16;
            ++i_;
        }
        const qsizetype digits = i_;
        while (i_ < s_.size() && (base == 16 ? isxdigit(s_[i_].toLatin1()) : s_[i_].isDigit()))
            ++i_;
        // A number must not run into a letter, a dot or an underscore: "12ab" and "1.5" are errors
        // here instead of being split into two tokens. The message includes the offending
        // character.
        if (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'.' || s_[i_] == u'_'))
            SyntaxError(line_, QStringLiteral("nombre incorrect « %1 »")
                                   .arg(s_.mid(start, i_ - start + 1)));
        bool ok = false;
        const qint64 magnitude = s_.mid(digits, i_ - digits).toLongLong(&ok, base);
        // The sign is not part of the parsed digits, so the limit holds on both sides of zero:
        // $FFFFFFFF passes as 4294967295 and $100000000 is refused. A '$' with no digits fails
        // through ok. Narrower ranges are checked in Apply, where the property's type is known.
        if (!ok || magnitude > 0xFFFFFFFFLL)
            SyntaxError(line_, QStringLiteral("nombre incorrect « %1 »").arg(s_.mid(start, i_ - start)));
        t.kind = Token::Integer;
        t.integer = negative ? -magnitude : magnitude;
        return t;
    }

    // Quoted pieces and #code characters written side by side make one string.
    Token Chars(Token t) {
        // For example 'a'#13#10'b' gives four characters: a, carriage return, line feed, b. A
        // blank between pieces ends the token, and the pieces then need a '+'.
        t.kind = Token::String;
        while (i_ < s_.size() && (s_[i_] == u'\'' || s_[i_] == u'#')) {
            if (s_[i_] == u'#') {
                const qsizetype start = ++i_;
                while (i_ < s_.size() && s_[i_].isDigit())
                    ++i_;
                bool ok = false;
                const uint code = s_.mid(start, i_ - start).toUInt(&ok);
                // Codes are decimal. Halves of a surrogate pair are refused because they are not
                // characters on their own; a code above 65535 is written whole, and fromUcs4 makes
                // the pair.
                if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    SyntaxError(line_, QStringLiteral("caractère #%1 incorrect").arg(s_.mid(start, i_ - start)));
                t.text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                continue;
            }
            ++i_;
            for (;;) {
                if (i_ >= s_.size() || s_[i_] == u'\n' || s_[i_] == u'\r')
                    SyntaxError(line_, QStringLiteral("chaîne non terminée"));
                // A doubled quote stands for one quote and the string goes on, so 'l''eau' reads
                // as l'eau. A single quote ends this piece, and the outer loop looks for another
                // right behind it.
                if (s_[i_] == u'\'') {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == u'\'') {
                        t.text += u'\'';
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

    QString s_;
    qsizetype i_ = 0;
    int line_ = 1;
};

// ---- parser ----------------------------------------------------------------

class Parser {
public:
    // Reads the first token at once: every parsing method expects tok_ to hold the token it is to
    // look at, and leaves the first one it did not use there.
    explicit Parser(const QByteArray& text) : tokens_(QString::fromUtf8(text)) { Advance(); }

    TFormObject Root() {
        TFormObject root = Object();
        if (tok_.kind != Token::End)
            SyntaxError(tok_.line, QStringLiteral("texte après la fin de %1").arg(root.name));
        return root;
    }

private:
    void Advance() { tok_ = tokens_.Next(); }

    // Object and end are not reserved by the tokenizer; they are identifiers that count as
    // keywords only where Object asks for them, in upper or lower case.
    bool IsWord(const char* word) const {
        return tok_.kind == Token::Identifier && tok_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    QString Describe() const {
        switch (tok_.kind) {
        case Token::End: return QStringLiteral("la fin du texte");
        case Token::String: return QStringLiteral("une chaîne");
        case Token::Integer: return QString::number(tok_.integer);
        default: return QStringLiteral("« %1 »").arg(tok_.text);
        }
    }

    QString ExpectIdentifier(const QString& what) {
        if (tok_.kind != Token::Identifier || tok_.text.contains(u'.'))
            SyntaxError(tok_.line, QStringLiteral("%1 attendu, %2 trouvé").arg(what, Describe()));
        QString name = tok_.text;
        Advance();
        return name;
    }

    void ExpectSymbol(QChar symbol) {
        if (tok_.kind != Token::Symbol || tok_.text != symbol)
            SyntaxError(tok_.line, QStringLiteral("« %1 » attendu, %2 trouvé").arg(symbol).arg(Describe()));
        Advance();
    }

    // Calls itself for nested objects, so each "end" closes the innermost one still open.
    // Properties and children may be mixed in the text but go into separate lists, each in text
    // order; the builder therefore applies all of an object's properties before it creates the
    // children.
    TFormObject Object() {
        if (!IsWord("object"))
            SyntaxError(tok_.line, QStringLiteral("« object » attendu, %1 trouvé").arg(Describe()));
        TFormObject obj;
        obj.line = tok_.line;
        Advance();
        obj.name = ExpectIdentifier(QStringLiteral("nom d'objet"));
        ExpectSymbol(u':');
        obj.className = ExpectIdentifier(QStringLiteral("nom de classe"));
        for (;;) {
            if (tok_.kind == Token::End)
                SyntaxError(tok_.line, QStringLiteral("« end » manquant pour %1").arg(obj.name));
            if (IsWord("end")) {
                Advance();
                return obj;
            }
            if (IsWord("object")) {
                obj.children.append(Object());
                continue;
            }
            if (tok_.kind != Token::Identifier)
                SyntaxError(tok_.line, QStringLiteral("nom de propriété attendu, %1 trouvé").arg(Describe()));
            TFormProperty prop;
            prop.line = tok_.line;
            // Taken directly and not through ExpectIdentifier, which would refuse a dotted name
            // such as Font.Name.
            prop.name = tok_.text;
            Advance();
            ExpectSymbol(u'=');
            prop.value = Value();
            obj.properties.append(prop);
        }
    }

    // Records only how the value was written. Whether an identifier is an enum key, a Boolean, a
    // handler or another control is decided in Apply, from the property it is meant for.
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
            // Long strings are written in pieces joined by "+".
            while (tok_.kind == Token::Symbol && tok_.text == u'+') {
                Advance();
                if (tok_.kind != Token::String)
                    SyntaxError(tok_.line, QStringLiteral("chaîne attendue après « + », %1 trouvé").arg(Describe()));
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
            if (tok_.text == u'[') {
                v.kind = TFormValue::Set;
                Advance();
                // The empty set needs its own test because the loop below demands a name first.
                // For the same reason a comma before the closing bracket is an error.
                if (tok_.kind == Token::Symbol && tok_.text == u']') {
                    Advance();
                    return v;
                }
                for (;;) {
                    v.items.append(ExpectIdentifier(QStringLiteral("élément d'ensemble")));
                    if (tok_.kind == Token::Symbol && tok_.text == u',') {
                        Advance();
                        continue;
                    }
                    ExpectSymbol(u']');
                    return v;
                }
            }
            break;
        case Token::End:
            break;
        }
        SyntaxError(tok_.line, QStringLiteral("valeur attendue, %1 trouvé").arg(Describe()));
    }

    Tokenizer tokens_;
    Token tok_;
};

// ---- builder ---------------------------------------------------------------

void RegisterStandardClasses() {
    // The static's initialiser runs once, on the first call; later forms find the classes already
    // registered.
    static const bool done = [] {
        RegisterClass("TPanel", [](QWidget* p) -> QWidget* { return new TPanel(p); });
        RegisterClass("TLabel", [](QWidget* p) -> QWidget* { return new TLabel(p); });
        RegisterClass("TEdit", [](QWidget* p) -> QWidget* { return new TEdit(p); });
        RegisterClass("TBitBtn", [](QWidget* p) -> QWidget* { return new TBitBtn(p); });
        return true;
    }();
    (void)done;
}

// The class the form's definition must name: the one its table publishes,
// else its meta-object's.
QString FormClassName(const TForm* form) {
    if (const TPublished* published = form->Published())
        return QString::fromStdString(published->ClassName());
    return QString::fromLatin1(form->metaObject()->className());
}

// True for any property whose type is a pointer to a QObject class: sub-objects such as a font,
// references to other controls, and the form's fields.
bool IsObjectPointer(const QMetaProperty& p) {
    return p.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

class Builder {
public:
    explicit Builder(TForm* form) : form_(form) {}

    // The order of the steps matters: the form's own properties, the children, the references
    // between them, the check for missing fields, the end of loading, and only then the Loaded
    // calls, which thus see a finished form.
    void Build(const TFormObject& root) {
        formName_ = root.name;
        const QString formClass = FormClassName(form_);
        if (root.className != formClass)
            Fail(root.name, QStringLiteral("la définition est celle de %1, la fiche est de classe %2")
                                .arg(root.className, formClass));
        form_->setObjectName(root.name);
        // Fonts reach the widgets once their definition is read, even when
        // reading fails half-way.
        struct FontsOnExit {
            // On success EndLoading has already run once by the time this calls it again, and the
            // form's own has run before that as well, so ending a load must tolerate repetition.
            Builder* builder;
            ~FontsOnExit() { builder->EndLoading(); }
        } fontsOnExit{this};
        form_->BeginLoading();
        for (const TFormProperty& p : root.properties)
            Apply(form_, root.name, p);
        // Before the children exist, so that it reaches none of them twice.
        form_->EndLoading();
        for (const TFormObject& child : root.children)
            Create(form_, child);
        for (const Fixup& f : fixups_)
            Resolve(f);
        CheckFields();
        // Called here and not left to fontsOnExit, which would act only after the Loaded calls
        // below.
        EndLoading();
        form_->Loaded();
        for (QWidget* w : components_)
            if (auto* loaded = dynamic_cast<ILoaded*>(w))
                loaded->Loaded();
    }

private:
    // A reference to another control, kept until all controls exist, since the one it names may
    // come later in the text. The target may be a sub-object of a control; the two names serve the
    // error messages, and objectName is the control's.
    struct Fixup {
        QObject* target;
        QMetaProperty property;
        QString objectName;
        QString propertyName;
        QString reference;
    };

    // Inner controls first: a parent's font then changes nothing in a child
    // that has its own.
    void EndLoading() {
        form_->EndLoading();
        // Create appends a parent before its children, so walking the list backwards reaches
        // children before their parent.
        for (auto it = components_.crbegin(); it != components_.crend(); ++it)
            if (TControl* c = TControl::Of(*it))
                c->EndLoading();
    }

    // Gives the place as form and object, for example "Main.Edit1", or the form alone when the
    // error is its own.
    [[noreturn]] void Fail(const QString& object, const QString& what) const {
        QString where = formName_.isEmpty() ? object : formName_;
        if (!formName_.isEmpty() && object != formName_)
            where += u'.' + object;
        throw EReadError("Erreur de lecture de " + Utf8(where) + " : " + Utf8(what));
    }

    void Create(QWidget* parent, const TFormObject& node) {
        const std::string className = Utf8(node.className);
        const TComponentFactory factory = FindClass(className);
        if (!factory)
            Fail(node.name, QStringLiteral("la classe %1 n'existe pas").arg(node.className));
        // Names must be unique in the whole form, not just under one parent, because references
        // are looked up by name alone. The form's name is taken too, since Resolve lets it stand
        // for the form. The comparison is case-sensitive.
        if (node.name == formName_ || FindComponent(node.name))
            Fail(node.name, QStringLiteral("le nom %1 est déjà pris").arg(node.name));
        QWidget* widget = factory(parent);
        if (TControl* c = TControl::Of(widget))
            c->BeginLoading();
        widget->setObjectName(node.name);
        // Listed before its properties are read, so that EndLoading reaches this control even when
        // one of them fails.
        components_.append(widget);
        AssignField(node.name, widget);
        for (const TFormProperty& p : node.properties)
            Apply(widget, node.name, p);
        for (const TFormObject& child : node.children)
            Create(widget, child);
    }

    QWidget* FindComponent(const QString& name) const {
        for (QWidget* w : components_)
            if (w->objectName() == name)
                return w;
        return nullptr;
    }

    // The form's published field of that name, if it has one, refers to the control.
    void AssignField(const QString& name, QWidget* widget) {
        // A control without a matching field is accepted in both branches; the opposite case, a
        // field without a control, is caught later by CheckFields.
        if (const TPublished* published = form_->Published()) {
            if (const auto* field = published->FindField(name.toStdString()))
                if (!field->assign(*form_, widget))
                    Fail(name, QStringLiteral("impossible de donner sa valeur à la propriété %1").arg(name));
            return;
        }
        const QMetaObject* mo = form_->metaObject();
        const int index = mo->indexOfProperty(name.toLatin1().constData());
        // An unknown name gives -1, which the first test also turns away. The second keeps TForm's
        // own properties from being taken for fields.
        if (index < mo->propertyOffset() || index < TForm::staticMetaObject.propertyCount())
            return;
        const QMetaProperty field = mo->property(index);
        if (!IsObjectPointer(field))
            return;
        Write(form_, field, ObjectVariant(field, widget), name, name);
    }

    // Packs the object as the exact pointer type the property declares. An object of another class
    // gives an invalid variant, which the callers report. Storing a QObject pointer under the
    // derived type relies on QObject being the first base, as Qt's moc requires.
    QVariant ObjectVariant(const QMetaProperty& p, QObject* object) {
        const QMetaObject* want = p.metaType().metaObject();
        QObject* cast = want ? want->cast(object) : object;
        if (!cast)
            return {};
        return QVariant(p.metaType(), &cast);
    }

    // Runs after the children have been created and the references resolved, so a field still
    // empty here has no control in the definition. Without this the form's code would meet a null
    // pointer later, far from the cause.
    void CheckFields() const {
        if (const TPublished* published = form_->Published()) {
            for (const auto& field : published->Fields())
                if (!field.filled(*form_))
                    Fail(formName_, QStringLiteral("le composant %1 manque").arg(QString::fromStdString(field.name)));
            return;
        }
        const QMetaObject* mo = form_->metaObject();
        for (int i = TForm::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
            const QMetaProperty field = mo->property(i);
            if (IsObjectPointer(field) && !field.read(form_).value<QObject*>())
                Fail(formName_, QStringLiteral("le composant %1 manque").arg(QLatin1String(field.name())));
        }
    }

    void Apply(QWidget* object, const QString& objectName, const TFormProperty& p) {
        // All parts but the last are sub-objects to step into. For Font.Name, the loop reads Font
        // from the control and makes it the target, and Name is then written on that object.
        const QStringList parts = p.name.split(u'.');
        QObject* target = object;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const QMetaProperty sub = Property(target, objectName, parts[i]);
            if (!IsObjectPointer(sub))
                Fail(objectName, QStringLiteral("la propriété %1 n'a pas de propriété %2")
                                     .arg(parts[i], parts[i + 1]));
            target = sub.read(target).value<QObject*>();
            if (!target)
                Fail(objectName, QStringLiteral("la propriété %1 est vide").arg(parts[i]));
        }
        const QString& name = parts.last();
        // The capital after On tells OnClick, an event, from a property such as Only. Dotted names
        // are not taken for events.
        if (parts.size() == 1 && name.startsWith(QLatin1String("On")) && name.size() > 2 &&
            name[2].isUpper())
            return BindEvent(object, objectName, name, p.value);
        const QMetaProperty prop = Property(target, objectName, name);
        // A read-only object property is let through here, but the reference branch at the end
        // requires a writable one, so it ends in bad().
        if (!prop.isWritable() && !IsObjectPointer(prop))
            Fail(objectName, QStringLiteral("la propriété %1 est en lecture seule").arg(p.name));
        const TFormValue& v = p.value;
        // Ends in Fail, which throws. The checks below rely on that: nothing after a call to bad()
        // runs with the wrong value.
        auto bad = [&]() -> void {
            QString shown;
            switch (v.kind) {
            case TFormValue::Integer: shown = QString::number(v.integer); break;
            case TFormValue::String: shown = u'\'' + v.text + u'\''; break;
            case TFormValue::Identifier: shown = v.text; break;
            case TFormValue::Set: shown = u'[' + v.items.join(QStringLiteral(", ")) + u']'; break;
            }
            Fail(objectName, QStringLiteral("valeur %1 incorrecte pour la propriété %2").arg(shown, p.name));
        };
        if (prop.isEnumType()) {
            const QMetaEnum e = prop.enumerator();
            int value = 0;
            bool ok = false;
            if (v.kind == TFormValue::Integer) {
                // The range covers signed and unsigned 32-bit notation, and the casts keep the bit
                // pattern: $FF000005 is stored as -16777211. A number need not match a named key.
                ok = v.integer >= INT32_MIN && v.integer <= UINT32_MAX;
                value = static_cast<int>(static_cast<quint32>(v.integer));
            } else if (v.kind == TFormValue::Identifier && !e.isFlag()) {
                value = e.keyToValue(v.text.toLatin1().constData(), &ok);
            } else if (v.kind == TFormValue::Set && e.isFlag()) {
                ok = true;
                // Keys are combined with OR, so keys worth 1 and 4 give 5, and an empty set gives
                // 0. One unknown key spoils the whole set, whatever the others are.
                for (const QString& item : v.items) {
                    bool one = false;
                    value |= e.keyToValue(item.toLatin1().constData(), &one);
                    ok = ok && one;
                }
            }
            if (!ok)
                bad();
            // The variant copies as many bytes as the property's type has, so that type must be no
            // larger than an int.
            return Write(target, prop, QVariant(prop.metaType(), &value), objectName, p.name);
        }
        switch (prop.metaType().id()) {
        case QMetaType::Bool:
            if (v.kind == TFormValue::Identifier) {
                if (v.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                    return Write(target, prop, QVariant(true), objectName, p.name);
                if (v.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                    return Write(target, prop, QVariant(false), objectName, p.name);
            }
            bad();
            return;
        case QMetaType::Int:
            // Stricter than for enums: $FFFFFFFF is above INT32_MAX and is refused, not wrapped to
            // -1.
            if (v.kind != TFormValue::Integer || v.integer < INT32_MIN || v.integer > INT32_MAX)
                bad();
            return Write(target, prop, QVariant(static_cast<int>(v.integer)), objectName, p.name);
        case QMetaType::QString:
            if (v.kind != TFormValue::String)
                bad();
            return Write(target, prop, QVariant(v.text), objectName, p.name);
        default:
            break;
        }
        if (IsObjectPointer(prop) && prop.isWritable() && v.kind == TFormValue::Identifier) {
            // Only noted here; Build resolves it once all controls exist, so a control may refer
            // to one defined further down.
            fixups_.push_back({target, prop, objectName, p.name, v.text});
            return;
        }
        bad();
    }

    QMetaProperty Property(QObject* target, const QString& objectName, const QString& name) const {
        // Published names start with a capital; Qt's own lower-case
        // properties are not part of a definition.
        const int index = name.isEmpty() || !name[0].isUpper()
                              ? -1
                              : target->metaObject()->indexOfProperty(name.toLatin1().constData());
        if (index < 0)
            Fail(objectName, QStringLiteral("la propriété %1 n'existe pas").arg(name));
        return target->metaObject()->property(index);
    }

    void Write(QObject* target, const QMetaProperty& prop, const QVariant& value,
               const QString& objectName, const QString& name) const {
        // An invalid variant is stopped first because Qt would take it as a request to reset the
        // property instead of reporting a failure.
        if (!value.isValid() || !prop.write(target, value))
            Fail(objectName, QStringLiteral("impossible de donner sa valeur à la propriété %1").arg(name));
    }

    void Resolve(const Fixup& f) {
        // The form's own name may be used as a reference; other names are looked up among the
        // controls created from this definition.
        QObject* object = f.reference == formName_ ? form_ : FindComponent(f.reference);
        if (!object)
            Fail(f.objectName, QStringLiteral("le composant %1 n'existe pas").arg(f.reference));
        const QVariant v = ObjectVariant(f.property, object);
        if (!v.isValid())
            Fail(f.objectName, QStringLiteral("%1 ne convient pas à la propriété %2").arg(f.reference, f.propertyName));
        Write(f.target, f.property, v, f.objectName, f.propertyName);
    }

    void BindEvent(QWidget* object, const QString& objectName, const QString& event, const TFormValue& v) {
        auto* source = dynamic_cast<IEventSource*>(object);
        if (v.kind != TFormValue::Identifier || v.text.contains(u'.'))
            Fail(objectName, QStringLiteral("l'événement %1 attend un nom de méthode").arg(event));
        // The handlers below capture the form as a plain pointer, so they must not be called once
        // the form is gone.
        TForm* form = form_;
        TNotifyEvent handler;
        if (const TPublished* published = form_->Published()) {
            const auto* method = published->FindHandler(v.text.toStdString());
            if (method == nullptr)
                Fail(objectName, QStringLiteral("la méthode %1 n'existe pas").arg(v.text));
            handler = [form, call = method->call](QObject* sender) { call(*form, sender); };
        } else {
            // The slot must take exactly one QObject*, the sender; a method of that name with
            // other parameters is not found.
            const QByteArray signature = v.text.toLatin1() + "(QObject*)";
            const int index = form_->metaObject()->indexOfMethod(signature.constData());
            if (index < 0)
                Fail(objectName, QStringLiteral("la méthode %1 n'existe pas").arg(v.text));
            // Called through the form's own meta-call so that an error raised by
            // the handler unwinds through our frames only.
            handler = [form, index](QObject* sender) {
                // Qt's layout for a meta-call: slot 0 is for the return value, unused here, and
                // slot 1 points to the first argument, hence the address of sender and not sender
                // itself.
                void* args[] = {nullptr, &sender};
                form->qt_metacall(QMetaObject::InvokeMetaMethod, index, args);
            };
        }
        // A control that offers no events and one that does not know this event give the same
        // error. Handler names are checked earlier, so a wrong method is reported first.
        if (!source || !source->SetEvent(event.toStdString(), std::move(handler)))
            Fail(objectName, QStringLiteral("l'événement %1 n'existe pas").arg(event));
    }

    TForm* form_;
    QString formName_;
    QList<QWidget*> components_;
    std::vector<Fixup> fixups_;
};

} // namespace

TFormObject ParseFormText(const QByteArray& text) { return Parser(text).Root(); }

// The standard classes must be registered first, or Create would not find them.
void BuildForm(TForm* form, const TFormObject& root) {
    RegisterStandardClasses();
    Builder(form).Build(root);
}

void ReadForm(TForm* form, const QByteArray& text) { BuildForm(form, ParseFormText(text)); }

void InitInheritedComponent(TForm* form) {
    // The resource is looked up under the same class name that Build then demands of the
    // definition's root, so a definition stored under another class's name is refused.
    ReadForm(form, FindFormResource(FormClassName(form).toStdString()));
}

} // namespace vcl
