#pragma once
// What the form reader needs of the component classes: creation by class
// name, events bound by handler name, and the notice that loading is over.
#include <QObject>
#include <functional>
#include <string_view>

class QWidget;

namespace vcl {

// The shape of every click handler: the control that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// Implemented by controls with events ("OnClick").
class IEventSource {
public:
    virtual ~IEventSource() = default;
    // False when the control has no event of that name.
    virtual bool SetEvent(std::string_view eventName, TNotifyEvent handler) = 0;
};

// Implemented by components that finish their set-up once every property of
// the whole form has been read (labels size themselves, scaling applies).
class ILoaded {
public:
    virtual ~ILoaded() = default;
    virtual void Loaded() = 0;
};

// Creating components by their class name ("TPanel").
using TComponentFactory = QWidget* (*)(QWidget* parent);
void RegisterClass(std::string_view className, TComponentFactory factory);
TComponentFactory FindClass(std::string_view className); // nullptr when unknown

} // namespace vcl
