/*
 * Chooses American or British spelling. parse() reduces a language tag to its language and its
 * first region-like subtag. from() lets an English tag's region override the locale's region.
 * current() computes the answer once from the system locale and keeps it in a function-local
 * static for the rest of the process.
 */
#include "look/englishspelling.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace Velmora {

namespace {

struct LanguageIdentifier {
    QString language;
    std::optional<QString> region;
};

// "en-GB", "en_GB", "en-Latn-GB", "en-US@calendar=..." -> language and region.
LanguageIdentifier parse(const QString &identifier)
{
    // Drops any '@' modifier and then any '.' suffix, so "en_US.UTF-8@x" becomes "en_US".
    QString plain = identifier.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
    const QStringList parts = plain.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    LanguageIdentifier parsed;
    if (parts.isEmpty())
        return parsed;
    parsed.language = parts.first().toLower();
    // Only the first region-like subtag counts. A four-letter script is skipped, so "en-Latn-GB"
    // yields GB.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // A region is two letters or three digits; a script is four letters.
        const bool letters = part.size() == 2 && part.at(0).isLetter() && part.at(1).isLetter();
        const bool digits = part.size() == 3 && part.at(0).isDigit() && part.at(1).isDigit() && part.at(2).isDigit();
        if (letters || digits) {
            // Upper-cased so that "en_gb" matches the upper-case codes isAmericanRegion lists.
            parsed.region = part.toUpper();
            break;
        }
    }
    return parsed;
}

} // namespace

bool EnglishSpelling::isAmericanRegion(const QString &region)
{
    static const QStringList american{QStringLiteral("US"), QStringLiteral("PR"), QStringLiteral("GU"),
        QStringLiteral("VI"), QStringLiteral("AS"), QStringLiteral("MP"), QStringLiteral("UM"), QStringLiteral("PH"),
        QStringLiteral("LR")};
    return american.contains(region);
}

EnglishSpelling::Variant EnglishSpelling::from(
    const std::optional<QString> &preferredLanguage, const std::optional<QString> &region)
{
    std::optional<QString> deciding = region;
    if (preferredLanguage) {
        const LanguageIdentifier language = parse(*preferredLanguage);
        // A non-English tag, or an English tag without a region, leaves the decision to the
        // locale's region. For example, "fr-CA" with a US locale gives American, and "en-GB" with
        // a US locale gives British.
        if (language.language == QLatin1String("en") && language.region)
            deciding = language.region;
    }
    // An empty region string counts as no region.
    if (!deciding || deciding->isEmpty())
        return British;
    return isAmericanRegion(*deciding) ? American : British;
}

EnglishSpelling::Variant EnglishSpelling::current()
{
    // The lambda runs only on the first call, so later changes to the system locale are not seen.
    static const Variant variant = [] {
        const QLocale locale = QLocale::system();
        const QStringList languages = locale.uiLanguages();
        const std::optional<QString> preferred
            = languages.isEmpty() ? std::nullopt : std::optional<QString>(languages.first());
        std::optional<QString> region;
        // AnyTerritory gives no region, which then leaves the answer to the preferred language or
        // to British.
        if (locale.territory() != QLocale::AnyTerritory)
            region = QLocale::territoryToCode(locale.territory());
        return from(preferred, region);
    }();
    return variant;
}

} // namespace Velmora
