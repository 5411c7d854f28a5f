// Lendaro: the S-3000 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/exclusao/Exclusao.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::exclusao::editor());
}
