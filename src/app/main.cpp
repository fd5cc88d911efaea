// Velmora's entry point: everything lives in the libraries.
#include "app/cli.h"

int main(int argc, char** argv) {
  return velmora::runCli(argc, argv);
}
