#include "platform/linux/durablefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Velmora::Linux {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file that is replaced: a link's target, so a person's link (a
// settings folder kept elsewhere) stays a link.
QString fileBehind(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return path;
}

// A new file beside `target`, created with the permissions a new file gets
// here (the umask applies), or the old file's when there is one.
int createSibling(const QByteArray &target, QByteArray &siblingPath)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    struct stat old {};
    const bool hasOld = ::stat(target.constData(), &old) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        siblingPath = folder + "/." + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(siblingPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && hasOld)
            ::fchmod(fd, old.st_mode & 07777);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray &contents)
{
    const char *data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

std::optional<QString> DurableFile::replace(const QString &path, const QByteArray &contents)
{
    const QByteArray target = QFile::encodeName(fileBehind(path));
    QByteArray sibling;
    const int fd = createSibling(target, sibling);
    if (fd < 0)
        return systemReason(errno);

    const auto fail = [&sibling](int error) {
        ::unlink(sibling.constData());
        return systemReason(error);
    };
    if (!writeAll(fd, contents) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    // A file system may report a failed write-back only here.
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(sibling.constData(), target.constData()) != 0)
        return fail(errno);

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : target.left(slash);
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return systemReason(errno);
    const int synced = ::fsync(folderFd);
    const int error = errno;
    ::close(folderFd);
    // Some file systems cannot flush a folder; the rename then lasts as
    // long as they let anything last.
    if (synced != 0 && error != EINVAL)
        return systemReason(error);
    return std::nullopt;
}

std::optional<QString> DurableFile::makeFolder(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        return QString::fromLocal8Bit(error.message().c_str());
    return std::nullopt;
}

} // namespace Velmora::Linux
