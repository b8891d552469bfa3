// kelvara-cli: the calendar engine, the readings and the almanac data for terminals and scripts.
#include "cli/Cli.h"

int main(int argc, char** argv) {
    return kelvara::cli::Run(argc, argv);
}
