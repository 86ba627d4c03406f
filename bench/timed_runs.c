/* bench_timed_runs RUNS INPUT DIR UNLINK -- COMMAND [ARGUMENTS...]
 *
 * Runs COMMAND RUNS times (after two warm-up runs that are not counted), each
 * time in the folder DIR with standard input from the file INPUT and standard
 * output and error to /dev/null, after removing the file UNLINK in DIR ("-"
 * for none). Measures each run's whole-process time, from just before the
 * fork to the end of the wait, with the monotonic clock, and its peak
 * resident memory as the kernel reports it to wait4.
 *
 * Prints one line:
 *   median_ms=M mean_ms=A min_ms=L max_ms=H peak_rss_kb=P own_rss_kb=O
 * where own_rss_kb is this program's own peak memory, the floor below which
 * a child's peak cannot be told (the kernel counts the parent's pages in a
 * child's peak until it execs). Exits 1 when a run fails or exits non-zero. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kWarmUpRuns = 2, kMaxRuns = 10000 };

static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int compareDoubles(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* One run; its time in *ms and its peak memory in *rssKb. 0, or -1 when the
 * run could not be made or did not exit with status 0. */
static int runOnce(char** command, const char* input, const char* dir, const char* unlinkName,
                   double* ms, long* rssKb) {
  if (strcmp(unlinkName, "-") != 0) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, unlinkName);
    unlink(path);
  }
  double start = nowMs();
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    int in = open(input, O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || chdir(dir) != 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execv(command[0], command);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) return -1;
  *ms = nowMs() - start;
  *rssKb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

int main(int argc, char** argv) {
  if (argc < 7 || strcmp(argv[5], "--") != 0) {
    fprintf(stderr, "usage: bench_timed_runs RUNS INPUT DIR UNLINK -- COMMAND [ARGUMENTS...]\n");
    return 2;
  }
  int runs = atoi(argv[1]);
  if (runs < 1 || runs > kMaxRuns) {
    fprintf(stderr, "bench_timed_runs: RUNS must be 1 to %d\n", kMaxRuns);
    return 2;
  }
  static double times[kMaxRuns];
  long peakKb = 0;
  for (int i = -kWarmUpRuns; i < runs; ++i) {
    double ms;
    long rssKb;
    if (runOnce(argv + 6, argv[2], argv[3], argv[4], &ms, &rssKb) != 0) {
      fprintf(stderr, "bench_timed_runs: %s failed\n", argv[6]);
      return 1;
    }
    if (i < 0) continue;
    times[i] = ms;
    if (rssKb > peakKb) peakKb = rssKb;
  }
  double sum = 0;
  for (int i = 0; i < runs; ++i) sum += times[i];
  qsort(times, (size_t)runs, sizeof times[0], compareDoubles);
  double median = runs % 2 ? times[runs / 2] : (times[runs / 2 - 1] + times[runs / 2]) / 2;
  struct rusage own;
  getrusage(RUSAGE_SELF, &own);
  printf("median_ms=%.2f mean_ms=%.2f min_ms=%.2f max_ms=%.2f peak_rss_kb=%ld own_rss_kb=%ld\n",
         median, sum / runs, times[0], times[runs - 1], peakKb, own.ru_maxrss);
  return 0;
}
