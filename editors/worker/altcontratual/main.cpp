// Harnol: the S-2206 editor program.
#include "core/shell/Shell.h"
#include "editors/worker/altcontratual/AltContratual.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::altcontratual::editor());
}
