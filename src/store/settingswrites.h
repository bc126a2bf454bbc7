#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace Velmora {

class UserDefaults;

// How the store writes its settings. Only what the person changed is
// written, so a value this version cannot read (an alignment a later
// version added) stays as it was stored; a write that failed is kept and
// tried again when the application ends. A stored list of pins keeps the
// identifiers this run could not resolve (an app not installed right now)
// where they stood, whatever is pinned or unpinned around them.
//
// Why settings cannot be kept right now is published as `problem`, for the
// settings window to show.
class SettingsWrites : public QObject
{
    Q_OBJECT
public:
    explicit SettingsWrites(UserDefaults &defaults, QObject *parent = nullptr);
    ~SettingsWrites() override;

    // False when it could not be saved; it is tried again by retryFailed().
    bool write(const QString &key, const QVariant &value);
    // Writes again every value whose write failed; false when one fails again.
    bool retryFailed();
    bool hasFailed() const { return !m_failed.isEmpty(); }

    // The list under `key` as stored, with the identifiers of it that this
    // run could not resolve.
    void rememberStoredList(const QString &key, const QStringList &stored, const QSet<QString> &unresolved);
    // Writes `identifiers` under `key`, the unresolved ones of the stored
    // list put back where they stood.
    bool writeList(const QString &key, const QStringList &identifiers);

    const std::optional<QString> &problem() const { return m_problem; }

signals:
    void problemChanged();

private:
    struct StoredList
    {
        QStringList stored;
        QSet<QString> unresolved;
    };

    UserDefaults &m_defaults;
    // The latest value of each key whose write failed.
    QHash<QString, QVariant> m_failed;
    QHash<QString, StoredList> m_lists;
    std::optional<QString> m_problem;
};

} // namespace Velmora
