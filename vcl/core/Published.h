#pragma once
// What a form class publishes to the form reader, in plain C++: its class
// name, the fields that the reader fills with the components of the same
// name, and the handlers that events are bound to by name ("OnClick =
// BitBtn1Click"). Written once in the form's unit, with no meta-object of
// any toolkit:
//
//   const vcl::TPublished* TForm1::Published() const {
//       static const auto table = vcl::TPublished::Of<TForm1>("TForm1")
//           .Field("Edit1", &TForm1::Edit1)
//           .Handler("BitBtn1Click", &TForm1::BitBtn1Click);
//       return &table;
//   }
//
// Instantiated once, for the core's form and object classes
// (TPublished = TPublishedTable<TForm, TObject>, in Forms.h); a template
// only so that this header needs neither.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vcl::core {

template <class Form, class Object>
class TPublishedTable {
public:
    struct TField {
        std::string name;
        // False when the object is not of the field's class.
        std::function<bool(Form&, Object*)> assign;
        std::function<bool(const Form&)> filled;
    };
    struct THandler {
        std::string name;
        std::function<void(Form&, Object*)> call;
    };

    template <class F>
    static TPublishedTable Of(std::string className) {
        static_assert(std::is_base_of_v<Form, F>, "a form class publishes its own members");
        TPublishedTable table;
        table.className_ = std::move(className);
        return table;
    }

    template <class F, class C>
    TPublishedTable&& Field(std::string name, C* F::*member) && {
        fields_.push_back({std::move(name),
                           [member](Form& form, Object* object) {
                               C* component = dynamic_cast<C*>(object);
                               if (component == nullptr)
                                   return false;
                               static_cast<F&>(form).*member = component;
                               return true;
                           },
                           [member](const Form& form) { return static_cast<const F&>(form).*member != nullptr; }});
        return std::move(*this);
    }

    template <class F>
    TPublishedTable&& Handler(std::string name, void (F::*method)(Object*)) && {
        handlers_.push_back(
            {std::move(name), [method](Form& form, Object* sender) { (static_cast<F&>(form).*method)(sender); }});
        return std::move(*this);
    }

    const std::string& ClassName() const { return className_; }
    const std::vector<TField>& Fields() const { return fields_; }
    const TField* FindField(std::string_view name) const {
        for (const TField& f : fields_)
            if (f.name == name)
                return &f;
        return nullptr;
    }
    const THandler* FindHandler(std::string_view name) const {
        for (const THandler& h : handlers_)
            if (h.name == name)
                return &h;
        return nullptr;
    }

private:
    std::string className_;
    std::vector<TField> fields_;
    std::vector<THandler> handlers_;
};

} // namespace vcl::core
