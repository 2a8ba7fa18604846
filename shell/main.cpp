/*
 * The entry point passes the arguments unchanged to runEditor and returns its status.
 */
#include "shell/startup.h"

int main(int argc, char** argv) {
  return vt::runEditor(argc, argv);
}
