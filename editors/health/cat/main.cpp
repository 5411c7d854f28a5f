// Lustreno: the S-2210 editor program.
#include "core/shell/Shell.h"
#include "editors/health/cat/Cat.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::cat::editor());
}
