#pragma once
#include <QString>

// The folder that holds config.ini, the history files and their pages:
// $ZORBIDUD_HOME when set, else ~/.local/share/zorbidud. Created when missing; open to
// the user alone (0700).
QString AppFolder();

// A file inside the application folder.
QString AppFile(const QString &name);

// The program the desktop starts for "zorb://" links: the launcher "zorbidud" in this
// program's folder, or this program where there is none. Needs the application object.
QString LinkHandlerProgram();
