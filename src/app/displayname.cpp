/*
 * Normalises X display names for comparison and file naming. The host is what comes before the
 * last colon, the display number what follows, and the screen suffix is dropped.
 */
#include "app/displayname.h"

namespace Velmora::DisplayName {

std::optional<QString> x11Display(const QString &name)
{
    // The last colon is used, so a host with colons keeps them.
    const qsizetype colon = name.lastIndexOf(u':');
    if (colon < 0)
        return std::nullopt;
    QString host = name.left(colon);
    if (host == u"unix" || host == u"localhost/unix")
        host.clear();
    const QString number = name.mid(colon + 1).section(u'.', 0, 0);
    bool ok = false;
    // The number must parse as unsigned, so "host:" and ":x" give nothing.
    number.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return host + u':' + number;
}

bool sameX11Display(const QString &a, const QString &b)
{
    const std::optional<QString> first = x11Display(a);
    return first && first == x11Display(b);
}

QString fileKey(const QString &x11Name)
{
    const std::optional<QString> display = x11Display(x11Name);
    // A name without a number still gets a key: the whole raw name, made file-safe.
    if (!display)
        return QStringLiteral("display-") + fileSafe(x11Name);
    const QString host = display->section(u':', 0, 0);
    const QString number = display->section(u':', 1);
    // For example, "unix:140.0" gives "display-140" and "my host:10" gives "display-my_host-10".
    return QStringLiteral("display-") + (host.isEmpty() ? number : fileSafe(host) + u'-' + number);
}

QString fileSafe(const QString &text)
{
    QString safe = text;
    for (QChar &c : safe) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
            || c == u'_' || c == u'-';
        if (!kept)
            c = u'_';
    }
    return safe;
}

} // namespace Velmora::DisplayName
