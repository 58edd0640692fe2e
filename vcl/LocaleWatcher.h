#pragma once
// Listens for the system's notice that its locale changed
// (org.freedesktop.locale1, PropertiesChanged of its Locale property) and
// reports the new LC_NUMERIC and LANG.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vcl {

class TLocaleWatcher : public QObject {
    Q_OBJECT
public:
    // Listens on `bus`; a bus that is not connected means no notices, no error.
    explicit TLocaleWatcher(const QDBusConnection& bus, QObject* parent = nullptr);

    bool Listening() const { return listening_; }

    // The bus a running program listens on: the system bus, or the bus at the
    // address in IRG2008_LOCALE_BUS_ADDRESS when that is set (tests run a
    // private one).
    static QDBusConnection DefaultBus();

    // LC_NUMERIC and LANG of a Locale property value ("LANG=fr_FR.UTF-8", …);
    // empty when absent.
    static void Split(const QStringList& entries, QString& lcNumeric, QString& lang);

signals:
    void LocaleChanged(const QString& lcNumeric, const QString& lang);

private slots:
    void PropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                           const QStringList& invalidated);

private:
    void Report(const QVariant& localeValue);

    QDBusConnection bus_;
    bool listening_ = false;
};

} // namespace vcl
