/*
 * Points the program's file path at "zdstore" inside a temporary folder for this object's lifetime
 * and clears the override again on destruction.
 */
#include "ProgramFolder.h"

#include "core/AppPaths.h"

namespace zdtest {

ProgramFolder::ProgramFolder()
{
    AppPaths::SetProgramFilePathOverride(m_dir.path() + QStringLiteral("/zdstore"));
}

ProgramFolder::~ProgramFolder()
{
    AppPaths::SetProgramFilePathOverride(QString());
}

QString ProgramFolder::configFile() const
{
    return m_dir.path() + QStringLiteral("/cfg.ini");
}

} // namespace zdtest
