// Hestrel: the S-1280 editor program.
#include "core/shell/Shell.h"
#include "editors/periodic/infocomplper/InfoComplPer.h"

int main(int argc, char** argv) {
    return esocial::shell::runEditorProgram(argc, argv, esocial::editors::infocomplper::editor());
}
