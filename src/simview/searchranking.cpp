/*
 * Classifies where a typed query occurs in a name, then orders names by that class and
 * alphabetically within it. match() depends only on its two strings. rank() calls it once per name
 * and returns indices, so callers map them back onto their own parallel lists.
 */
#include "simview/searchranking.h"

#include <algorithm>

namespace Velmora::SimView {

namespace {

// A word starts after anything that is no letter or digit, and where a
// capital follows a small letter ("TextEdit" holds "Edit").
bool startsWord(const QString &name, qsizetype at)
{
    if (at == 0)
        return true;
    const QChar before = name.at(at - 1);
    // Example: in "TextEdit", position 4 follows a lower-case 't' and holds a capital 'E', so it
    // starts a word. In "my-app", position 3 follows '-'.
    return !before.isLetterOrNumber() || (before.isLower() && name.at(at).isUpper());
}

} // namespace

SearchRanking::Match SearchRanking::match(const QString &query, const QString &name)
{
    const QString wanted = query.trimmed();
    if (wanted.isEmpty())
        return Match::none;
    qsizetype at = name.indexOf(wanted, 0, Qt::CaseInsensitive);
    if (at < 0)
        return Match::none;
    if (at == 0)
        return Match::namePrefix;
    // Every later occurrence is tried. Example: "edit" in "Credit Edit" is first found inside
    // "Credit" at 2, then at 7 after the space, which makes the match wordPrefix.
    for (; at >= 0; at = name.indexOf(wanted, at + 1, Qt::CaseInsensitive)) {
        if (startsWord(name, at))
            return Match::wordPrefix;
    }
    return Match::substring;
}

QList<int> SearchRanking::rank(const QString &query, const QStringList &names)
{
    QList<std::pair<Match, int>> found;
    for (int index = 0; index < names.size(); ++index) {
        const Match how = match(query, names.at(index));
        if (how != Match::none)
            found.append({how, index});
    }
    // The enum order makes a smaller value a better match. Ties sort by case-insensitive name. The
    // sort is stable, so identical names keep their input order.
    std::stable_sort(found.begin(), found.end(), [&](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return names.at(a.second).compare(names.at(b.second), Qt::CaseInsensitive) < 0;
    });
    QList<int> order;
    order.reserve(found.size());
    for (const auto &entry : found)
        order.append(entry.second);
    return order;
}

} // namespace Velmora::SimView
