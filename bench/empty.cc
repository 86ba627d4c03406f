// bench_empty: a C++ program that does next to nothing, linked like the
// program to the shared C++ runtime (the exception it never throws is what
// ties it to the runtime): the start-up every such program pays before its
// own work.
#include <stdexcept>

int main(int argc, char**) {
  if (argc > 1) throw std::runtime_error("bench_empty takes no arguments");
  return 0;
}
