// The command line of the velmora program.
#pragma once

namespace velmora {
int runCli(int argc, char** argv);
}
