/*
 * Turns a parsed definition tree into live controls on a form that already exists. The Builder
 * walks the tree depth first: it makes each control, ties it to the form's field of that name,
 * then applies its properties and events. References to other components are queued during the
 * walk and resolved once all the controls exist; the published fields are checked next, and the
 * Loaded calls come last. An error is thrown at once as an EReadError, so a failed build leaves
 * the form with whatever had been applied by then.
 */
#include "vcl/core/FormReader.h"

#include <climits>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "vcl/core/Forms.h"
#include "vcl/core/StdCtrls.h"

namespace vcl::core {

namespace {

using TFactory = std::function<TControl*(TComponent* owner, TControl* parent)>;

// The classes a definition may name, matched by exact spelling. A new control class needs an entry
// here, or Create refuses it.
const std::map<std::string, TFactory, std::less<>>& Classes() {
    static const std::map<std::string, TFactory, std::less<>> classes = {
        {"TPanel", [](TComponent* o, TControl* p) -> TControl* { return new TPanel(o, p); }},
        {"TLabel", [](TComponent* o, TControl* p) -> TControl* { return new TLabel(o, p); }},
        {"TEdit", [](TComponent* o, TControl* p) -> TControl* { return new TEdit(o, p); }},
        {"TBitBtn", [](TComponent* o, TControl* p) -> TControl* { return new TBitBtn(o, p); }},
    };
    return classes;
}

// The name Build compares with the root's class and InitInheritedComponent looks the resource up
// by. A form without a published table goes by "TForm".
std::string FormClassName(const TForm* form) {
    const TPublished* published = form->Published();
    return published != nullptr ? published->ClassName() : std::string("TForm");
}

class Builder {
public:
    explicit Builder(TForm* form) : form_(form) {}

    // The order matters: names and properties, then children, then references, then the field
    // check, then Loaded.
    void Build(const TFormNode& root) {
        formName_ = root.name;
        const std::string formClass = FormClassName(form_);
        // Tested before anything is set, so a definition of another class leaves the form as it
        // was.
        if (root.className != formClass)
            Fail(root.name, "la définition est celle de " + root.className + ", la fiche est de classe " + formClass);
        form_->SetName(root.name);
        for (const TFormProperty& p : root.properties)
            Apply(*form_, root.name, p);
        for (const TFormNode& child : root.children)
            Create(form_, child);
        // Waiting until here lets a property name a component that stands later in the definition,
        // or the form's own child.
        for (const Fixup& f : fixups_)
            Resolve(f);
        // Comes before Loaded, so no Loaded code runs on a form with an unfilled field.
        CheckFields();
        // The form first, then the controls in creation order, which puts a parent before its
        // children.
        form_->Loaded();
        for (TControl* c : components_)
            c->Loaded();
    }

private:
    // A reference still to be set. The target may be a sub-object reached through a dotted name,
    // and property points into a class's property table, so that entry has to stay in place until
    // Resolve has run.
    struct Fixup {
        TObject* target;
        const TPropertyInfo* property;
        std::string objectName;
        std::string propertyName;
        std::string reference;
    };

    // Names the place as form and object: "Edit1" on "Form1" gives "Form1.Edit1", while an error
    // on the form itself gives just "Form1".
    [[noreturn]] void Fail(const std::string& object, const std::string& what) const {
        std::string where = formName_.empty() ? object : formName_;
        if (!formName_.empty() && object != formName_)
            where += "." + object;
        throw EReadError("Erreur de lecture de " + where + " : " + what);
    }

    // Makes one control and, by recursion, those inside it. The owner is the form at whatever
    // depth; only the parent follows the nesting.
    void Create(TControl* parent, const TFormNode& node) {
        const auto factory = Classes().find(node.className);
        if (factory == Classes().end())
            Fail(node.name, "la classe " + node.className + " n'existe pas");
        // Names are unique across the whole form, not per parent, since fields and references find
        // components by name alone. Testing before the factory runs means a refused node makes no
        // control.
        if (node.name == formName_ || FindComponent(node.name) != nullptr)
            Fail(node.name, "le nom " + node.name + " est déjà pris");
        TControl* control = factory->second(form_, parent);
        control->SetName(node.name);
        components_.push_back(control);
        AssignField(node.name, control);
        for (const TFormProperty& p : node.properties)
            Apply(*control, node.name, p);
        for (const TFormNode& child : node.children)
            Create(control, child);
    }

    // The form is not in this list, so callers compare with formName_ themselves.
    TControl* FindComponent(std::string_view name) const {
        for (TControl* c : components_)
            if (c->Name() == name)
                return c;
        return nullptr;
    }

    // A component without a field of its name is accepted; only a field that refuses the control
    // is an error. The opposite case, a field without a component, is left to CheckFields.
    void AssignField(const std::string& name, TControl* control) {
        const TPublished* published = form_->Published();
        if (published == nullptr)
            return;
        if (const auto* field = published->FindField(name))
            if (!field->assign(*form_, control))
                Fail(name, "impossible de donner sa valeur à la propriété " + name);
    }

    void CheckFields() const {
        if (const TPublished* published = form_->Published())
            for (const auto& field : published->Fields())
                if (!field.filled(*form_))
                    Fail(formName_, "le composant " + field.name + " manque");
    }

    const TPropertyInfo& Property(const TObject& target, const std::string& objectName, const std::string& name) const {
        // Published names start with a capital.
        const TPropertyInfo* p =
            name.empty() || !(name[0] >= 'A' && name[0] <= 'Z') ? nullptr : target.FindProperty(name);
        if (p == nullptr)
            Fail(objectName, "la propriété " + name + " n'existe pas");
        return *p;
    }

    // Follows a dotted name to the object that holds the property, then converts the value by the
    // property's kind. "Font.Color" asks the control for Font, which must be of kind Object, and
    // sets Color on what that returns.
    void Apply(TControl& object, const std::string& objectName, const TFormProperty& p) {
        std::vector<std::string> parts;
        // For "Font.Size" the first dot is at 4, giving "Font"; the next search starts at 5, finds
        // none and takes the rest, "Size".
        for (std::size_t start = 0;;) {
            const std::size_t dot = p.name.find('.', start);
            parts.push_back(p.name.substr(start, dot - start));
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
        TObject* target = &object;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            const TPropertyInfo& sub = Property(*target, objectName, parts[i]);
            if (sub.kind != TPropertyInfo::Object)
                Fail(objectName, "la propriété " + parts[i] + " n'a pas de propriété " + parts[i + 1]);
            target = sub.object(*target);
            if (target == nullptr)
                Fail(objectName, "la propriété " + parts[i] + " est vide");
        }
        const std::string& name = parts.back();
        // "OnClick" is an event, while "On" and "Only" are looked up as properties. A dotted name
        // is not taken for an event.
        if (parts.size() == 1 && name.size() > 2 && name.compare(0, 2, "On") == 0 && name[2] >= 'A' && name[2] <= 'Z')
            return BindEvent(object, objectName, name, p.value);
        const TPropertyInfo& prop = Property(*target, objectName, name);
        const TFormValue& v = p.value;
        auto bad = [&]() { Fail(objectName, "valeur " + v.Shown() + " incorrecte pour la propriété " + p.name); };
        switch (prop.kind) {
        case TPropertyInfo::Enum:
            // The range covers signed and unsigned 32-bit notation: EnumProperty's setter casts to
            // 32 unsigned bits, so -1 and 4294967295 set the same value.
            if (v.kind == TFormValue::Integer && v.integer >= INT32_MIN && v.integer <= UINT32_MAX)
                return prop.setInteger(*target, v.integer);
            if (v.kind == TFormValue::Identifier)
                if (const auto value = prop.byName(v.text))
                    return prop.setInteger(*target, *value);
            return bad();
        case TPropertyInfo::Set: {
            if (v.kind == TFormValue::Integer && v.integer >= INT32_MIN && v.integer <= UINT32_MAX)
                return prop.setInteger(*target, v.integer);
            if (v.kind != TFormValue::Set)
                return bad();
            // Each identifier stands for its bits: two worth 1 and 4 give 5. An empty set gives 0,
            // and a repeated item changes nothing.
            std::int64_t bits = 0;
            for (const std::string& item : v.items) {
                const auto value = prop.byName(item);
                if (!value)
                    return bad();
                bits |= *value;
            }
            return prop.setInteger(*target, bits);
        }
        case TPropertyInfo::Boolean:
            if (v.kind == TFormValue::Identifier && SameText(v.text, "True"))
                return prop.setInteger(*target, 1);
            if (v.kind == TFormValue::Identifier && SameText(v.text, "False"))
                return prop.setInteger(*target, 0);
            return bad();
        case TPropertyInfo::Integer:
            // Stops at INT32_MAX, unlike Enum and Set, because IntegerProperty's setter casts to
            // int.
            if (v.kind != TFormValue::Integer || v.integer < INT32_MIN || v.integer > INT32_MAX)
                return bad();
            return prop.setInteger(*target, v.integer);
        case TPropertyInfo::String:
            if (v.kind != TFormValue::String)
                return bad();
            return prop.setText(*target, v.text);
        case TPropertyInfo::Reference:
            if (v.kind != TFormValue::Identifier)
                return bad();
            // Only the name is kept, as the component may not have been created yet.
            fixups_.push_back({target, &prop, objectName, p.name, v.text});
            return;
        case TPropertyInfo::Object:
            // A whole sub-object cannot be assigned; only a dotted name reaches what is inside it.
            Fail(objectName, "la propriété " + p.name + " est en lecture seule");
        }
    }

    // Looks the name up among the form and its components; setReference then returns false when
    // the object is not of the class the property wants.
    void Resolve(const Fixup& f) {
        TObject* object = f.reference == formName_ ? static_cast<TObject*>(form_) : FindComponent(f.reference);
        if (object == nullptr)
            Fail(f.objectName, "le composant " + f.reference + " n'existe pas");
        if (!f.property->setReference(*f.target, object))
            Fail(f.objectName, f.reference + " ne convient pas à la propriété " + f.propertyName);
    }

    // Finds the handler in the form class's published table, even for an event of a nested
    // control. The name must be undotted.
    void BindEvent(TControl& object, const std::string& objectName, const std::string& event, const TFormValue& v) {
        if (v.kind != TFormValue::Identifier || v.text.find('.') != std::string::npos)
            Fail(objectName, "l'événement " + event + " attend un nom de méthode");
        const TPublished* published = form_->Published();
        const auto* method = published != nullptr ? published->FindHandler(v.text) : nullptr;
        if (method == nullptr)
            Fail(objectName, "la méthode " + v.text + " n'existe pas");
        // Capturing a local copy keeps the Builder out of the handler, which is called long after
        // the Builder is gone.
        TForm* form = form_;
        if (!object.SetEvent(event, [form, call = method->call](TObject* sender) { call(*form, sender); }))
            Fail(objectName, "l'événement " + event + " n'existe pas");
    }

    TForm* form_;
    std::string formName_;
    std::vector<TControl*> components_;
    std::vector<Fixup> fixups_;
};

} // namespace

void BuildForm(TForm* form, const TFormNode& root) { Builder(form).Build(root); }

// The whole text is parsed before building starts, so a syntax error leaves the form untouched.
void ReadForm(TForm* form, std::string_view text) { BuildForm(form, ParseFormText(text)); }

// Looks the definition up by the form's own class name, the same name Build then demands of the
// root.
void InitInheritedComponent(TForm* form) { ReadForm(form, FindFormResource(FormClassName(form))); }

} // namespace vcl::core
