/*
 * Catches what escapes the run and reports it in a separate step, the exception travelling between
 * the two in the caller's exception_ptr.
 */
#include "services/unexpected_error.h"

#include <cstdio>

namespace brambledge {

int runGuarded(RecordFiles& files, const std::function<int()>& run,
               std::exception_ptr& unexpected) {
  try {
    return run();
  } catch (...) {
    unexpected = std::current_exception();
    files.closeAll();
    return kUnexpectedErrorStatus;
  }
}

namespace {

// Unbuffered and without allocation: memory may be what ran out.
void reportLine(const char* what) {
  std::fprintf(stderr,
               "brambledge: stopped by an unexpected error (%s); the ledger files are closed\n",
               what);
}

}  // namespace

void reportUnexpectedError(const std::exception_ptr& unexpected) {
  try {
    // Rethrowing recovers the type, so what() can be read; the pointer must not be null, so call
    // this only after runGuarded caught something.
    std::rethrow_exception(unexpected);
  } catch (const std::exception& error) {
    reportLine(error.what());
  } catch (...) {
    reportLine("of an unknown kind");
  }
}

}  // namespace brambledge
