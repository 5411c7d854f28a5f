// Varnelo: the S-5001 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/basestrab/BasesTrab.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::basestrab::editor());
}
