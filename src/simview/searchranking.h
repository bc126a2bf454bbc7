#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Velmora::SimView {

// How the desktop's search orders names against what the person typed:
// names that start with it first, then names with a word that starts with
// it, then names that hold it anywhere; alphabetical within each. Case does
// not matter, nor spaces around what was typed.
class SearchRanking
{
public:
    enum class Match { none, namePrefix, wordPrefix, substring };

    static Match match(const QString &query, const QString &name);
    // The indices into `names` of those that match, best first; none for an empty query.
    static QList<int> rank(const QString &query, const QStringList &names);
};

} // namespace Velmora::SimView
