#pragma once
// Stands in for the system's locale service on a test bus: answers Get of
// its Locale property with whatever the test put there.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <utility>

namespace support {

class FakeLocale1 final : public QDBusVirtualObject {
public:
    explicit FakeLocale1(QStringList value = {}) : locale(std::move(value)) {}
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("Get"))
            return false;
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(locale))));
        return true;
    }

    QStringList locale;
};

} // namespace support
