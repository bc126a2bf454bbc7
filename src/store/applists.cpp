/*
 * Pure list functions the store uses to build the bar, the Start pins, the recent apps and search
 * results from lists of AppItem and of ids. Where ids or names repeat, the first occurrence wins:
 * firstIndexByID and withoutRepeats record only the earliest position, and sortByName is stable,
 * so ties keep their input order. taskbarApps gathers pins, running apps and the program's own
 * windows, then arranges them by the saved order. reorderedTaskbarOrder produces the next saved
 * order after a drag, and keepingInPlace puts back stored ids that this run could not resolve.
 */
#include "store/applists.h"

#include <QCollator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>

namespace Velmora::AppLists {

namespace {

// Each id's first position in the list.
QHash<QString, qsizetype> firstIndexByID(const QList<AppItem> &items)
{
    QHash<QString, qsizetype> index;
    index.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The check must come before the insert, because QHash::insert would overwrite and let the
        // last occurrence win; ids a, b, a give a→0, b→1.
        if (!index.contains(items.at(i).id))
            index.insert(items.at(i).id, i);
    }
    return index;
}

} // namespace

void sortByName(QList<AppItem> &items)
{
    // A default QCollator follows the default locale, so the order matches the user's language
    // rather than code points.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(),
        [&](const AppItem &a, const AppItem &b) { return collator.compare(a.name, b.name) < 0; });
}

QList<AppItem> runningAppItems(const QList<RunningProcess> &processes)
{
    QList<AppItem> items;
    QSet<QString> seen;
    for (const RunningProcess &process : processes) {
        // Nameless processes are skipped before the seen check, so a later named process with the
        // same bundle identifier can still supply the item.
        if (!process.localizedName)
            continue;
        if (seen.contains(process.bundleIdentifier))
            continue;
        seen.insert(process.bundleIdentifier);
        // An empty path gives no URL rather than a file URL for an empty path.
        const std::optional<QUrl> url = process.bundlePath.isEmpty()
            ? std::nullopt
            : std::optional<QUrl>(QUrl::fromLocalFile(process.bundlePath));
        items.append(AppItem {
            process.bundleIdentifier, *process.localizedName, process.bundleIdentifier, url, true, std::nullopt });
    }
    sortByName(items);
    return items;
}

QList<AppItem> taskbarApps(const BarInputs &inputs)
{
    // Every pin is kept, even a repeated one; repeats are dropped later by the id placement below.
    QList<AppItem> list = inputs.pinnedApps;
    QSet<QString> present;
    for (const AppItem &pin : inputs.pinnedApps)
        present.insert(pin.id);

    for (const AppItem &app : inputs.runningApps) {
        if (present.contains(app.id))
            continue;
        // The id is marked present before the file-viewer check, so a second running entry with
        // that id is skipped as well.
        present.insert(app.id);
        // Finder always runs; it earns a button only while it shows a window.
        if (app.bundleIdentifier == QLatin1String(finderBundleIdentifier) && !inputs.finderHasWindows)
            continue;
        list.append(app);
    }

    // Only the settings item is checked against ids already present; the other own-window items
    // are appended unconditionally and rely on the placement below to drop a second item with the
    // same id.
    if (inputs.isSettingsWindowOpen && !present.contains(AppItem::settingsID))
        list.append(AppItem::velmoraSettings());
    if (inputs.isOnboardingOpen)
        list.append(AppItem::velmoraSetup());
    if (inputs.otherVelmoraWindowTitle)
        list.append(AppItem {
            AppItem::ownWindowsID, *inputs.otherVelmoraWindowTitle, std::nullopt, std::nullopt, true, std::nullopt });
    if (inputs.isTaskManagerOpen)
        list.append(AppItem::taskManager());

    // The index is built after every append so the saved order can pick from all sources; for a
    // repeated id it points at the first item.
    const QHash<QString, qsizetype> indexByID = firstIndexByID(list);

    QList<AppItem> result;
    result.reserve(list.size());
    QSet<QString> placed;
    // Example: order [c, x, a] over list [a, b, c] takes c and a (x is not on the bar and is
    // skipped); the loop below then adds b, giving [c, a, b].
    for (const QString &id : inputs.order) {
        const auto found = indexByID.constFind(id);
        if (found == indexByID.cend() || placed.contains(id))
            continue;
        placed.insert(id);
        result.append(list.at(*found));
    }
    // Items the order does not name follow in list order; placed also drops any later item whose
    // id was already used.
    for (const AppItem &item : std::as_const(list)) {
        if (!placed.contains(item.id)) {
            placed.insert(item.id);
            result.append(item);
        }
    }
    return result;
}

QStringList reorderedTaskbarOrder(const QStringList &leading, const QList<AppItem> &bar, const QStringList &oldOrder)
{
    // Example: leading [b], bar [a, b, c], oldOrder [d, a] gives [b, a, c, d]: b from the drag, a
    // and c from the bar, d remembered though absent.
    QStringList order = withoutRepeats(leading);
    QSet<QString> taken(order.cbegin(), order.cend());
    auto take = [&](const QString &id) {
        if (!taken.contains(id)) {
            taken.insert(id);
            order.append(id);
        }
    };
    for (const AppItem &item : bar)
        take(item.id);
    for (const QString &id : oldOrder)
        take(id);
    return order;
}

QList<AppItem> pinsInBarOrder(const QList<AppItem> &pins, const QList<AppItem> &bar)
{
    const QHash<QString, qsizetype> position = firstIndexByID(bar);
    // Pins missing from the bar get the largest qsizetype and sort after every shown one; pins [x,
    // y, z] over bar [z, x] become [z, x, y].
    auto positionOf = [&](const AppItem &pin) { return position.value(pin.id, std::numeric_limits<qsizetype>::max()); };
    QList<AppItem> sorted = pins;
    std::stable_sort(sorted.begin(), sorted.end(),
        [&](const AppItem &a, const AppItem &b) { return positionOf(a) < positionOf(b); });
    return sorted;
}

QStringList withoutRepeats(const QStringList &ids)
{
    QStringList unique;
    unique.reserve(ids.size());
    QSet<QString> seen;
    for (const QString &id : ids) {
        if (!seen.contains(id)) {
            seen.insert(id);
            unique.append(id);
        }
    }
    return unique;
}

QList<AppItem> reorderedStartPins(const QList<AppItem> &pins, const QStringList &ids)
{
    const QHash<QString, qsizetype> indexByID = firstIndexByID(pins);

    QList<AppItem> reordered;
    reordered.reserve(pins.size());
    QSet<QString> seen;
    // Repeated ids are skipped and ids naming no pin are ignored; pins [a, b, c] with ids [c, a]
    // give [c, a, b].
    for (const QString &id : ids) {
        if (seen.contains(id))
            continue;
        seen.insert(id);
        const auto found = indexByID.constFind(id);
        if (found != indexByID.cend())
            reordered.append(pins.at(*found));
    }
    // Only named ids are in seen, so a pin id repeated in pins but never named is appended each
    // time it occurs.
    for (const AppItem &pin : pins) {
        if (!seen.contains(pin.id))
            reordered.append(pin);
    }
    return reordered;
}

QStringList recentsAfterActivation(const QStringList &recents, const QString &bundleIdentifier)
{
    // Prepending then removing repeats moves an id already present to the front: recents [a, b, c]
    // after b gives [b, a, c].
    QStringList updated { bundleIdentifier };
    updated.append(recents);
    updated = withoutRepeats(updated);
    // Trimming after removing repeats keeps maxRecentApps distinct entries, dropping the oldest
    // from the end.
    if (updated.size() > maxRecentApps)
        updated.resize(maxRecentApps);
    return updated;
}

QStringList recentCandidates(const QStringList &recents, const QList<AppItem> &runningApps)
{
    QStringList candidates = withoutRepeats(recents);
    for (const AppItem &app : runningApps) {
        // Stored recents are never cut, even beyond maxRecentApps; only the top-up stops at the
        // limit, and running apps without a bundle identifier are skipped.
        if (candidates.size() >= maxRecentApps)
            break;
        if (app.bundleIdentifier && !candidates.contains(*app.bundleIdentifier))
            candidates.append(*app.bundleIdentifier);
    }
    return candidates;
}

QString nameWithoutAppExtensions(const QString &fileName)
{
    // ".app" followed by a letter or digit is the start of a longer word.
    static const QRegularExpression extension(QStringLiteral("\\.app(?![\\p{L}\\p{N}])"));
    // remove() deletes every match, so "A.app.app" becomes "A"; the pattern is case-sensitive, so
    // ".APP" stays.
    QString name = fileName;
    name.remove(extension);
    return name;
}

QList<AppItem> searchResults(const QList<AppItem> &installedApps, const QString &searchText)
{
    // A text of only spaces trims to empty and returns the full list unchanged.
    const QString needle = searchText.trimmed();
    if (needle.isEmpty())
        return installedApps;
    QList<AppItem> found;
    for (const AppItem &app : installedApps) {
        // The match is a case-insensitive substring of the name only, and the installed order is
        // kept.
        if (app.name.contains(needle, Qt::CaseInsensitive))
            found.append(app);
    }
    return found;
}

QList<AppItem> uniqueNamesSorted(const QList<AppItem> &discovered)
{
    QList<AppItem> kept;
    kept.reserve(discovered.size());
    QSet<QString> names;
    for (const AppItem &app : discovered) {
        // Names compare exactly, so "Notes" and "notes" both stay; repeats are removed before
        // sorting, so the first discovered wins, not the first alphabetically.
        if (!names.contains(app.name)) {
            names.insert(app.name);
            kept.append(app);
        }
    }
    sortByName(kept);
    return kept;
}

bool matchesPin(const AppItem &pin, const AppItem &app)
{
    // When the app has a bundle identifier, a pin without one never matches, even if the ids are
    // equal.
    if (app.bundleIdentifier)
        return pin.bundleIdentifier == app.bundleIdentifier;
    return pin.id == app.id;
}

AppItem pinFor(const AppItem &app)
{
    Q_ASSERT(app.bundleIdentifier);
    // value_or falls back to the id when Q_ASSERT is compiled out, as it is in release builds.
    const QString bundleID = app.bundleIdentifier.value_or(app.id);
    // Both the id and the bundle-identifier field become the bundle identifier, so matchesPin
    // finds this pin by either rule.
    return AppItem { bundleID, app.name, bundleID, app.url, false, app.systemImageName };
}

QStringList keepingInPlace(const QStringList &stored, const QSet<QString> &kept, const QStringList &written)
{
    QStringList result = written;
    // The identifier the next kept one goes after; none: at the front.
    std::optional<QString> anchor;
    // Example: stored [a, x, b], kept {x}, written [b, a]: a is present and becomes the anchor, x
    // is inserted after a giving [b, a, x], and b is present; the result is [b, a, x]. Stored ids
    // that are neither written nor kept are dropped and do not move the anchor.
    for (const QString &id : stored) {
        if (result.contains(id)) {
            anchor = id;
        } else if (kept.contains(id)) {
            // With no anchor yet the id goes to the front; a run of kept ids keeps its stored
            // order because each one becomes the next anchor.
            result.insert(anchor ? result.indexOf(*anchor) + 1 : 0, id);
            anchor = id;
        }
    }
    return result;
}

QStringList bundleIdentifiers(const QList<AppItem> &items)
{
    QStringList ids;
    ids.reserve(items.size());
    for (const AppItem &item : items) {
        // Items without a bundle identifier are skipped, so the result can be shorter than items.
        if (item.bundleIdentifier)
            ids.append(*item.bundleIdentifier);
    }
    return ids;
}

} // namespace Velmora::AppLists
