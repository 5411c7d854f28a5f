// Korvale: the S-1300 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/contrsindpatr/ContrSindPatr.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::contrsindpatr::editor());
}
