#pragma once
#include <QString>

// The folder the executable lives in, without a closing separator. Logs, the configuration
// file, skin/ and sound/ are found there. Tests point it at a temporary folder.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// The executable's file name without its extension ("Tessaro").
QString ExecutableBaseName();
void SetExecutableBaseName(const QString& name);

// folder + "/" + name.
QString PathIn(const QString& folder, const QString& name);

// Full path of the configuration file, rebuilt for every access.
QString ConfigFilePath();
