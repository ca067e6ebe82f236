#pragma once

#include <QString>

// The installed example house belongs to the package and stays as it was installed: whoever
// opens it works on a copy of their own, made on first use, so "Speichern" never writes into
// the shared file (its permissions would not stop root).
struct CExamplePlaces
{
    // The packaged project file.
    QString m_installed;
    // The user's copy; its folder is made when needed.
    QString m_copy;
    // The package's data folder: nothing below it is ever saved over, the example included.
    // Empty: the example's own folder.
    QString m_installedData;
};

// The places of the installed program: the example below its data folder, the copy in the
// user's data folder.
CExamplePlaces InstalledExamplePlaces();

// Any spelling of the installed example counts: a relative path, a link, a doubled slash.
bool IsInstalledExample(const QString& path, const CExamplePlaces& places);
// True when path (which need not exist yet) lies below the package's data folder, however it
// is spelt: a save there would change what the package installed.
bool IsBelowInstalledData(const QString& path, const CExamplePlaces& places);

// The project the program opens for what the command line named (requested, or the example
// when example is set): the user's copy when that is the installed example, else requested.
// note tells what happened when there is something to tell: the copy opened in the place of
// the installed file, or why there is no copy. False when there is none; the program then
// starts as it would without a project.
bool ResolveProjectArgument(const QString& requested, bool example, const CExamplePlaces& places,
                            QString& project, QString& note);
