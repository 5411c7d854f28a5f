// Dunmere: the S-2299 editor program.
#include "core/shell/Shell.h"
#include "editors/worker/deslig/Deslig.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::deslig::editor());
}
