#pragma once
// Stands in for the system's locale service on a test bus: answers Get of
// its Locale property with whatever the test put there.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>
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

    // The signal the service sends when a property of interfaceName
    // changes, here Locale.
    static QDBusMessage Notice(const QStringList& locale,
                               const QString& interfaceName = QStringLiteral("org.freedesktop.locale1")) {
        QDBusMessage m = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/locale1"),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("PropertiesChanged"));
        m << interfaceName << QVariantMap{{QStringLiteral("Locale"), locale}} << QStringList();
        return m;
    }

    QStringList locale;
};

} // namespace support
