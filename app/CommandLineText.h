#pragma once
#include <QString>
#include <QStringList>

// The command line as one text, the way a later copy hands it on: the arguments after
// the program name (arguments[0]) joined by single spaces, an argument that is empty
// or holds a space or tab wrapped in double quotes.
QString CommandLineText(const QStringList &arguments);
