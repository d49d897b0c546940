#pragma once

// The start and the end of the program's modules, the same for the wizard and the command line.

// Names the application (the settings live under its organisation and name), then starts the
// modules in the program's order: the debug client (so that its viewer, if any, is up before
// the rest), the settings (which write "InstallDir"), the localiser (which reads "/RESWRITE"),
// and the German texts of the core's units, so that write mode collects them all. The
// application object must exist; the front end adds its own texts and user interaction after.
void StartModules();

// Ends the localiser; in write mode that writes the text file. False, after one line on standard
// error, when that failed.
bool StopModules();
