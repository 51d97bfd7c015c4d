/*
 * Turns the arguments into UTF-8 and returns RunTool's result as exit status.
 */
#include "tools/Commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = k208::cadsim::Utf8Arguments(argc, argv);
  return k208::cadsim::RunTool(args);
}
