/*
 * Passes the command line to RunMain and returns its exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) { return holdout::RunMain(argc, argv); }
