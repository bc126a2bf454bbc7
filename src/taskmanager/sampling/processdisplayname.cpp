#include "taskmanager/sampling/processdisplayname.h"

#include <algorithm>

namespace Velmora::ProcessDisplayName {

namespace {

// Whether the character changes how the text around it reads. Control
// pictures (U+2400...) would say more about a control character, but few
// fonts draw them; the replacement character shows in every one.
bool misleads(char16_t c)
{
    // C0, DEL and C1.
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    switch (c) {
    case 0x061c: // Arabic letter mark
    case 0x200e: // left-to-right mark
    case 0x200f: // right-to-left mark
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        break;
    }
    // Embeddings, overrides and their pop (U+202A..E), isolates and theirs (U+2066..9).
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString of(const QString &name)
{
    const auto first = std::find_if(name.cbegin(), name.cend(), [](QChar c) { return misleads(c.unicode()); });
    if (first == name.cend())
        return name;
    QString shown = name;
    for (qsizetype i = first - name.cbegin(); i < shown.size(); ++i) {
        if (misleads(shown[i].unicode()))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace Velmora::ProcessDisplayName
