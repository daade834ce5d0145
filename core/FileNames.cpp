#include "core/FileNames.h"

#include "core/InputCheck.h"

#include <QMimeDatabase>

#include <algorithm>

namespace {

// The first n characters, a character outside the basic plane counted as one.
QString leftChars(const QString &text, int n)
{
    qsizetype i = 0;
    for (int taken = 0; i < text.size() && taken < n; ++i, ++taken)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return text.left(i);
}

} // namespace

QString ShortenFileName(const QString &name, int width)
{
    if (width <= 0 || TextLength(name) <= width)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    const int room = width - TextLength(suffix);
    if (suffix.size() < 2 || room < 1)
        return leftChars(name, width);
    return leftChars(name.left(dot), room) + suffix;
}

QString FileNameForContent(const QString &name, const QByteArray &data)
{
    const QMimeDatabase mimes;
    const QMimeType content = mimes.mimeTypeForData(data);
    const QString suffix = content.preferredSuffix();
    if (content.isDefault() || suffix.isEmpty())
        return name;
    const QList<QMimeType> named = mimes.mimeTypesForFileName(name);
    for (const QMimeType &type : named)
        if (type.inherits(content.name()) || content.inherits(type.name()))
            return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name that ends in its dot ("说明.") has no extension yet.
    const bool hasExtension = dot > 0 && dot + 1 < name.size();
    // A known extension is the clerk's, whatever the bytes look like (a bank's .xls written
    // as a web page, a newer document named .doc), unless it is what a cut left of the
    // bytes' own (".p" of ".pdf").
    const QString extension = name.mid(dot + 1);
    const QStringList own = content.suffixes();
    const bool cut =
        hasExtension && std::any_of(own.begin(), own.end(), [&](const QString &s) {
            return s.size() > extension.size() && s.startsWith(extension, Qt::CaseInsensitive);
        });
    if (!named.isEmpty() && !cut)
        return name;
    // Bytes that only look like text say less than any extension the name has; a container
    // that many formats are made of (electronic invoices, office files, mind maps) says less
    // than an extension not known here.
    if (content.name() == QLatin1String("text/plain") && (!named.isEmpty() || hasExtension))
        return name;
    static const QStringList containers{QStringLiteral("application/zip"),
                                        QStringLiteral("application/x-ole-storage")};
    if (named.isEmpty() && hasExtension && containers.contains(content.name()))
        return name;
    // ... and keeps that one dot.
    return (name.endsWith(QLatin1Char('.')) ? name.chopped(1) : name) + QLatin1Char('.') + suffix;
}
