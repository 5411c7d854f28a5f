// Wendaro: the S-2220 editor program.
#include "core/shell/Shell.h"
#include "editors/health/monit/Monit.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::monit::editor());
}
