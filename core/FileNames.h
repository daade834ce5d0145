#pragma once

#include <QByteArray>
#include <QString>

// A file name cut to `width` characters (as the engines count them) keeping its extension,
// which tells the desktop how to open the file: "..._scan.pdf" stays "..._s.pdf" rather
// than "..._s". A name without one, or whose extension alone would not leave room, loses
// its end. Names that fit come back as they are; width 0 or less means no limit.
QString ShortenFileName(const QString &name, int width);

// The name under which stored bytes open by their own type: a name without an extension, or
// whose extension is not known here or is what a cut left of the bytes' own (".p" of a
// PDF), gets the extension of what the bytes are. A known extension is kept whatever the
// bytes are; so is one not known here on bytes of a container (zip, OLE storage) many
// formats share.
QString FileNameForContent(const QString &name, const QByteArray &data);
