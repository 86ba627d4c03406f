// The HTML page as a browser shows it: headless Chromium (Debian's
// package) takes a screenshot 1200 pixels wide and dumps the DOM it built.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "report/report_runs.h"

namespace brambledge::testing {
namespace {

std::string chromium() {
  for (const char* candidate : {CHROMIUM_PROGRAM, "/usr/bin/chromium"}) {
    if (candidate[0] == '/' && ::access(candidate, X_OK) == 0) return candidate;
  }
  return "";
}

// Chromium on the page, with nothing of its own fetched and a new empty
// profile; as root (CI) it cannot use its sandbox.
CommandResult runChromium(const LedgerFolder& folder, const std::string& page,
                          const std::string& what) {
  const std::string profile = folder.file("profile-" + std::to_string(::getpid()));
  EXPECT_EQ(::mkdir(profile.c_str(), 0700), 0);
  std::vector<std::string> command = {"/usr/bin/timeout",
                                      "120",
                                      chromium(),
                                      "--headless",
                                      "--disable-gpu",
                                      "--disable-quic",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--user-data-dir=" + profile,
                                      "--window-size=1200,1300",
                                      what};
  if (::geteuid() == 0) command.insert(command.begin() + 4, "--no-sandbox");
  command.push_back("file://" + page);
  const CommandResult run = runCommand(command);
  std::filesystem::remove_all(profile);
  return run;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

struct Page {
  const char* report;
  const char* period;
  std::vector<const char*> charts;  // each once in the page
};

TEST(ReportHtmlPage, InABrowserWithItsFiguresAndCharts) {
  if (chromium().empty()) GTEST_SKIP() << "no chromium: apt-get install chromium";
  const Page pages[] = {{"income", "--monthly", {"revenues-expenses", "net-income"}},
                        {"balance", "--quarterly", {"asset-balances"}}};
  LedgerFolder folder;
  writeSample(folder);
  for (const Page& page : pages) {
    SCOPED_TRACE(page.report);
    const std::string html = folder.file(std::string(page.report) + ".html");
    const CommandResult made =
        runReport({page.report, page.period, "--format", "html", "-o", html, folder.base("DEMO")});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string bytes = folder.read(std::string(page.report) + ".html");
    // Nothing to fetch: no script, style sheet, font, image or link.
    for (const char* fetch :
         {"<script", "<link", "<img", "src=", "href=", "url(", "@import", "@font-face", "https:"}) {
      EXPECT_EQ(bytes.find(fetch), std::string::npos) << fetch;
    }

    const std::string screenshot = folder.file(std::string(page.report) + ".png");
    const CommandResult shot = runChromium(folder, html, "--screenshot=" + screenshot);
    ASSERT_EQ(shot.status, 0) << shot.err;
    const std::string png = folder.read(std::string(page.report) + ".png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(png[i]); };
    EXPECT_EQ((byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19), 1200);

    const CommandResult dom = runChromium(folder, html, "--dump-dom");
    ASSERT_EQ(dom.status, 0) << dom.err;
    EXPECT_EQ(count(dom.out, "<svg "), page.charts.size());
    for (const char* chart : page.charts) {
      EXPECT_EQ(count(dom.out, std::string("class=\"chart ") + chart + "\""), 1u) << chart;
    }
    // Every figure of the table, as the CSV has it, in a cell of its own.
    const CommandResult csv =
        runReport({page.report, page.period, "--format", "csv", folder.base("DEMO")});
    const auto rows = csvRows(csv.out);
    ASSERT_GT(rows.size(), 10u);
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const auto& row = rows[r];
      EXPECT_NE(dom.out.find(">" + row[1] + "</th>"), std::string::npos) << row[1];
      for (std::size_t c = 2; c < row.size(); ++c) {
        EXPECT_NE(dom.out.find(">" + row[c] + "</td>"), std::string::npos)
            << row[1] << " " << row[c];
      }
    }
    // A line for each asset, as many as the table has.
    if (std::string(page.report) == "balance") {
      EXPECT_EQ(count(dom.out, "<polyline"), 6u);
    }
  }
}

}  // namespace
}  // namespace brambledge::testing
