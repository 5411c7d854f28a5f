/*
 * Passes the command line to runRendalo and exits with its result.
 */
#include "lottools/rendalo/Rendalo.h"

int main(int argc, char** argv) { return esocial::lottools::runRendalo(argc, argv); }
