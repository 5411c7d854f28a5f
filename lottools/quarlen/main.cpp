/*
 * Passes the command line to runQuarlen and exits with its result.
 */
#include "lottools/quarlen/Quarlen.h"

int main(int argc, char** argv) { return esocial::lottools::runQuarlen(argc, argv); }
