/*
 * Reads a whole file into memory under a byte bound and sorts the result into read, missing or
 * unreadable, keeping a reason for the last. The file is opened without blocking, checked with
 * fstat, then read to its end into a buffer that can grow to at most one byte past the bound, so a
 * file that grew after the size check is still caught.
 */
#include "platform/linux/boundedfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velmora::Linux {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// Picks the largest unit that divides the count exactly: 524288 gives "512 KiB", 1048576 gives "1
// MiB", and 1536 gives "1536 bytes".
QString BoundedFile::sizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MiB");
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QString::number(bytes / 1024) + QStringLiteral(" KiB");
    return QString::number(bytes) + QStringLiteral(" bytes");
}

BoundedFile BoundedFile::read(const QString &path, qint64 maxBytes)
{
    BoundedFile file;
    // Clearing the bytes means an unreadable file never exposes a partial read; the lambda returns
    // a copy of `file`.
    const auto unreadable = [&file](QString reason) {
        file.m_outcome = Outcome::Unreadable;
        file.m_reason = std::move(reason);
        file.m_bytes.clear();
        return file;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A missing path, or a non-folder on the way to it, keeps the default Missing outcome with
        // an empty reason.
        if (errno == ENOENT || errno == ENOTDIR)
            return file;
        return unreadable(systemReason(errno));
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };

    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return unreadable(systemReason(errno));
    if (S_ISDIR(status.st_mode))
        return unreadable(systemReason(EISDIR));
    if (!S_ISREG(status.st_mode))
        return unreadable(QStringLiteral("It is not a plain file"));
    const QString tooLarge = QStringLiteral("It is larger than ") + sizeText(maxBytes);
    if (status.st_size > maxBytes)
        return unreadable(tooLarge);

    // The size may change while we read: one byte more than the bound tells.
    file.m_bytes.resize(qsizetype(std::min<qint64>(status.st_size, maxBytes) + 1));
    // Example: a 100-byte file with a bound of 1024 gets a 101-byte buffer; one read fills 100,
    // the next returns 0 and the loop ends.
    qsizetype filled = 0;
    for (;;) {
        // Full buffer: once it holds maxBytes + 1 bytes the file is too large; otherwise it
        // doubles, capped at maxBytes + 1. A file whose fstat size is 0 with a bound of 1024 grows
        // 1, 2, 4, … up to 1025.
        if (filled == file.m_bytes.size()) {
            if (filled > maxBytes)
                return unreadable(tooLarge);
            file.m_bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, 2 * qint64(filled))));
        }
        const ssize_t n = ::read(fd, file.m_bytes.data() + filled, size_t(file.m_bytes.size() - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return unreadable(systemReason(errno));
        }
        if (n == 0)
            break;
        filled += n;
    }
    // Drops the unused tail of the buffer.
    file.m_bytes.truncate(filled);
    file.m_outcome = Outcome::Read;
    return file;
}

} // namespace Velmora::Linux
