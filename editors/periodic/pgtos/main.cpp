// Elvato: the S-1210 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/pgtos/Pgtos.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::pgtos::editor());
}
