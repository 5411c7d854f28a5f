// Gostavo: the S-1270 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/contratavnp/ContratAvNP.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::contratavnp::editor());
}
