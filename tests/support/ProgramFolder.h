#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zdtest {

// A temporary folder that stands in for the program's folder while it lives, so that
// cfg.ini and the default database are files of the test's own.
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    QString path() const { return m_dir.path(); }
    QString configFile() const; // cfg.ini in the folder

private:
    QTemporaryDir m_dir;
};

} // namespace zdtest
