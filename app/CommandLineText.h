#pragma once
#include <QString>
#include <QStringList>

// The command line as one text, the way a later copy hands it on: the arguments after
// the program name (arguments[0]) joined by single spaces, an argument that is empty
// or holds a space or tab wrapped in double quotes.
QString CommandLineText(const QStringList &arguments);

// The program's arguments as text, each one keeping every byte it was given (a file name
// that is not UTF-8 still names the same file; see FileNameText.h).
QStringList CommandLineArguments(int argc, char **argv);

// The folder this program was started in, keeping every byte of its name.
QString WorkingFolder();
