#pragma once

class LocalInstanceLink;

// The whole run of a copy started while another runs (`instance` found it): an application
// object that opens no display, the folder looked after, "zorb://" registered once and the
// command line handed over. Returns the program's exit status.
int RunAsLaterCopy(int argc, char **argv, LocalInstanceLink &instance);
