/*
 * Holds the non-virtual part of the settings table. The typed readers accept a stored value only
 * when its QVariant type is one they list. storedForm maps an incoming value onto bool, qint64,
 * double, QString or QStringList, or refuses it. setProblem records why settings are not being
 * kept and calls the observer only when that changes.
 */
#include "platform/userdefaults.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmora {

namespace {

// A lone surrogate has no form in any file encoding, so a text holding one
// could not be read back as it was stored.
bool isStorableText(const QString &text)
{
    // Fails for an unpaired surrogate, which no file encoding can write and read back.
    return QStringView(text).isValidUtf16();
}

bool areStorableTexts(const QStringList &texts)
{
    // An empty list counts as storable.
    return std::all_of(texts.cbegin(), texts.cend(), isStorableText);
}

// A list counts as a list of texts only when every element is a text.
std::optional<QStringList> textsOf(const QVariantList &list)
{
    QStringList texts;
    texts.reserve(list.size());
    for (const QVariant &element : list) {
        // A single non-text element, such as an int, rejects the whole list; an empty list yields
        // an empty text list.
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

} // namespace

UserDefaults::~UserDefaults() = default;

bool UserDefaults::setProblem(const std::optional<QString> &problem)
{
    // Equal values, including two empty optionals, return early, so the observer hears each change
    // once.
    if (problem == m_problem)
        return false;
    m_problem = problem;
    // Called after m_problem is updated, so the observer reads the new value through problem().
    if (m_problemObserver)
        m_problemObserver();
    return true;
}

std::optional<bool> UserDefaults::boolValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> UserDefaults::integerValue(const QString &key) const
{
    const QVariant v = value(key);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Doubles are not accepted here even when they are integral: a stored 3.0 reads as
        // nothing.
        return v.toLongLong();
    default:
        return std::nullopt;
    }
}

std::optional<double> UserDefaults::doubleValue(const QString &key) const
{
    const QVariant v = value(key);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Int and LongLong also read as doubles, so a stored 3 gives 3.0; the unsigned types are
        // not listed and give nothing.
        return v.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QString> UserDefaults::stringValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<QStringList> UserDefaults::stringListValue(const QString &key) const
{
    const QVariant v = value(key);
    // A QStringList qualifies, as does a QVariantList whose every element is a text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return textsOf(v.toList());
}

std::optional<QVariant> UserDefaults::storedForm(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value;
    case QMetaType::QString:
        if (!isStorableText(value.toString()))
            return std::nullopt;
        return value;
    case QMetaType::QStringList:
        if (!areStorableTexts(value.toStringList()))
            return std::nullopt;
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Smaller integer types widen to qint64, so every integer is kept as one type: a short 5
        // becomes the qint64 5.
        return QVariant(value.toLongLong());
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        // Values above qint64's maximum are refused rather than stored as a different number.
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(qint64(n));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // NaN and both infinities are refused; a Float is kept as a double.
        if (!std::isfinite(d))
            return std::nullopt;
        return QVariant(d);
    }
    case QMetaType::QVariantList:
        // The text list is stored as a QStringList, so it reads back as a list of texts.
        if (const std::optional<QStringList> texts = textsOf(value.toList()); texts && areStorableTexts(*texts))
            return QVariant(*texts);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace Velmora
