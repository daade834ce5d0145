#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDatabase;

// One link of the user's Tools menu (table link): a web page (lpFile "IEXPLORE.EXE", the
// address in lpParameters) or a document or program (its path in lpFile).
class TLink
{
public:
    int Id = -1; // -1 for a link not yet stored
    int GroupId = 0;
    QString Title;
    QString lpFile;
    QString lpParameters;
    QString Note;

    static inline const QString WebFile = QStringLiteral("IEXPLORE.EXE");
    bool IsWebLink() const { return lpFile == WebFile; }

    bool Load(int id);
    bool Insert();
    bool Update();
    bool Delete();

    // Every stored link in Id order.
    static QList<TLink> LoadAll();
};

// Whether an address may be opened as a web link: http or https with a host.
bool IsWebAddress(const QString &address);

// The problems of an edited link, in the order the editor reports them; fileExists tells
// whether the document or program was found.
QStringList ToolLinkProblems(const QString &title, bool webLink, const QString &url,
                             const QString &file, bool fileExists);
// The box text for the problems.
QString ToolLinkProblemText(const QStringList &problems);
