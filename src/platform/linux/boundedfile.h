#pragma once

#include <QByteArray>
#include <QString>

namespace Velmora::Linux {

// Reads a whole file that the product expects to be small (its settings, a
// desktop entry), but never more than a bound: a file over it, a folder or
// a pipe in its place, or one that cannot be opened or read counts as
// unreadable, with the reason why, and is not touched. Opening never
// blocks, not even on a pipe.
class BoundedFile
{
public:
    enum class Outcome { Read, Missing, Unreadable };

    static BoundedFile read(const QString &path, qint64 maxBytes);

    Outcome outcome() const { return m_outcome; }
    bool isRead() const { return m_outcome == Outcome::Read; }
    const QByteArray &bytes() const { return m_bytes; }
    // Why the file is unreadable, for a person ("Permission denied").
    const QString &reason() const { return m_reason; }

    // "1 MiB", "512 KiB": a bound as a person reads it.
    static QString sizeText(qint64 bytes);

private:
    Outcome m_outcome = Outcome::Missing;
    QByteArray m_bytes;
    QString m_reason;
};

} // namespace Velmora::Linux
