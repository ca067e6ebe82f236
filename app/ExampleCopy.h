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
};

// The project the program opens for what the command line named (requested, or the example
// when example is set): the user's copy when that is the installed example, else requested.
// note tells what happened when there is something to tell: the copy opened in the place of
// the installed file, or why there is no copy. False when there is none; the program then
// starts as it would without a project.
bool ResolveProjectArgument(const QString& requested, bool example, const CExamplePlaces& places,
                            QString& project, QString& note);
