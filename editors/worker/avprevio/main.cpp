// Fendrel: the S-2250 editor program.
#include "core/shell/Shell.h"
#include "editors/worker/avprevio/AvPrevio.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::avprevio::editor());
}
