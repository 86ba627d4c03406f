// The last guard at the top of the program: an exception that is not one of
// the program's own stops (which end it with their messages) must still
// leave the files closed and the terminal as it was.
#pragma once

#include <exception>
#include <functional>

#include "services/exit_statuses.h"
#include "services/record_file.h"

namespace brambledge {

// Runs `run` and returns its exit status. Anything it throws is caught: every
// file in `files` is closed, the exception is kept in `unexpected` for
// reportUnexpectedError (to be called once the terminal is restored), and
// the status is kUnexpectedErrorStatus.
int runGuarded(RecordFiles& files, const std::function<int()>& run, std::exception_ptr& unexpected);

// Writes one line on standard error naming the error kept by runGuarded.
void reportUnexpectedError(const std::exception_ptr& unexpected);

}  // namespace brambledge
