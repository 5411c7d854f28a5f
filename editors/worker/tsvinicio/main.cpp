// Ardeno: the S-2300 editor program.
#include "core/shell/Shell.h"
#include "editors/worker/tsvinicio/TsvInicio.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::tsvinicio::editor());
}
