#pragma once

// The process entry of the editor: becomes the running instance, or hands its files and
// commands to the one that runs and ends. Returns the process exit code.
int ProgramMain(int argc, char** argv);
