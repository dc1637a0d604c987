#pragma once
#include <string>

// The path of the program `name` installed in the same folder as the running program; just
// `name` when the running program's own path cannot be read.
std::string ProgramBeside(const char *name);
