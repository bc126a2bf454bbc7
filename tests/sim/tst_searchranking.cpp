/*
 * Checks SearchRanking::rank against a table of queries. Each row gives a query, the names to
 * search and the names expected back in order; the test turns the returned indices into names
 * before comparing, so rank must return positions in its input list. Rows cover a match at the
 * start of a name, at the start of a later word, inside a word, letter case, surrounding spaces,
 * and empty or blank queries.
 */
#include "simview/searchranking.h"

#include <QTest>

using namespace Velmora::SimView;

class TestSearchRanking : public QObject
{
    Q_OBJECT

private slots:
    void ordersWhatMatches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");

        const QStringList apps{"Safari", "System Settings", "Messages", "TextEdit", "App Store", "Notes"};
        QTest::newRow("start of the name") << "saf" << apps << QStringList{"Safari"};
        // The input is shuffled so the order comes from the ranking: two names start with s, App
        // Store has a later word starting with it, and Messages and Notes contain it inside.
        QTest::newRow("start before word before inside")
            << "s" << QStringList{"Notes", "App Store", "Safari", "System Settings", "Messages"}
            << QStringList{"Safari", "System Settings", "App Store", "Messages", "Notes"};
        QTest::newRow("start of a later word") << "set" << apps << QStringList{"System Settings"};
        QTest::newRow("a word inside a joined name") << "edit" << apps << QStringList{"TextEdit"};
        // App Store ranks first because its second word starts with "st"; System Settings only has
        // it inside "System".
        QTest::newRow("word before inside") << "st" << apps << QStringList{"App Store", "System Settings"};
        QTest::newRow("inside only") << "fari" << apps << QStringList{"Safari"};
        QTest::newRow("case does not matter") << "SAFARI" << apps << QStringList{"Safari"};
        QTest::newRow("spaces around are dropped") << "  notes " << apps << QStringList{"Notes"};
        QTest::newRow("a space inside counts") << "app s" << apps << QStringList{"App Store"};
        QTest::newRow("no match") << "xyz" << apps << QStringList{};
        QTest::newRow("empty query lists nothing") << "" << apps << QStringList{};
        QTest::newRow("blank query lists nothing") << "   " << apps << QStringList{};
    }

    void ordersWhatMatches()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QStringList ranked;
        // Each returned value is an index into names, mapped back to a name here.
        for (const int index : SearchRanking::rank(query, names))
            ranked.append(names.at(index));
        QCOMPARE(ranked, expected);
    }
};

QTEST_GUILESS_MAIN(TestSearchRanking)
#include "tst_searchranking.moc"
