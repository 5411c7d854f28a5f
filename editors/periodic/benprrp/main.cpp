// Estrano: the S-1207 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/benprrp/BenPrRP.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::benprrp::editor());
}
