#include "close_options.h"

#include <getopt.h>

#include "close_error.h"
#include "ledger_date.h"
#include "shell/ledger_layout.h"

namespace brambledge {

namespace {

enum LongOnly { kStrict = 256, kVersion };

constexpr option kOptions[] = {
    {"date", required_argument, nullptr, 'd'},
    {"retained", required_argument, nullptr, 'r'},
    {"dry-run", no_argument, nullptr, 'n'},
    {"strict", no_argument, nullptr, kStrict},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
constexpr char kShortOptions[] = ":d:r:nh";

// The option as the user wrote it, for a message.
std::string optionName(int code) {
  for (const option& known : kOptions) {
    if (known.name != nullptr && known.val == code) return std::string("--") + known.name;
  }
  return std::string("-") + static_cast<char>(code);
}

void setOnce(std::optional<std::string>& value, int code, const char* given) {
  if (value) throw CloseUsageError(optionName(code) + " is given twice");
  value = given;
}

void checkDate(const std::string& date) {
  if (date.size() > kDateField.width || !readLedgerDate(date)) {
    throw CloseUsageError("--date \"" + date +
                          "\" is not a date of at most 8 characters such as 01/01/84");
  }
}

}  // namespace

CloseOptions parseCloseArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"brambledge-close"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  CloseOptions options;
  // getopt_long keeps its place between calls; 0 starts it afresh. It moves
  // the base names behind the options, up to a "--".
  optind = 0;
  opterr = 0;
  for (int code; (code = getopt_long(argc, argv.data(), kShortOptions, kOptions, nullptr)) != -1;) {
    switch (code) {
      case 'd':
        setOnce(options.date, code, optarg);
        checkDate(*options.date);
        break;
      case 'r':
        setOnce(options.retained, code, optarg);
        break;
      case 'n':
        options.dryRun = true;
        break;
      case kStrict:
        options.strict = true;
        break;
      case 'h':
        options.showHelp = true;
        return options;
      case kVersion:
        options.showVersion = true;
        return options;
      case ':':
        throw CloseUsageError(optionName(optopt) + " needs a value (see --help)");
      default:
        throw CloseUsageError("unknown option " +
                              (optopt != 0 ? optionName(optopt) : std::string(argv[optind - 1])) +
                              " (see --help)");
    }
  }
  const std::vector<std::string> baseNames(argv.begin() + optind, argv.end() - 1);
  if (baseNames.size() != 2) {
    throw CloseUsageError("give two ledgers, OLD and NEW: " + std::to_string(baseNames.size()) +
                          " given (see --help)");
  }
  options.oldBase = baseNames[0];
  options.newBase = baseNames[1];
  return options;
}

std::string closeHelpText() {
  return "Usage: brambledge-close [OPTION]... OLD NEW\n"
         "\n"
         "Closes the year of the Brambledge ledger OLD into the new ledger NEW: NEW gets\n"
         "OLD's chart of accounts and company name, and a journal of opening transactions\n"
         "that carry every asset, liability and capital balance, the year's net income\n"
         "going to retained earnings. NEW is checked against OLD's balance sheet with the\n"
         "program's own reports before it is put in place; OLD is only read.\n"
         "\n"
         "  -d, --date=MM/DD/YY  the opening transactions' date (default: the first of\n"
         "                       January after OLD's latest date)\n"
         "  -r, --retained=NN    the capital account that takes the net income (needed\n"
         "                       when the chart has more than one capital account)\n"
         "  -n, --dry-run        show the opening transactions and the summary, write nothing\n"
         "      --strict         refuse to close when OLD holds anything that cannot be\n"
         "                       carried\n"
         "  -h, --help           show this text\n"
         "      --version        show the version\n";
}

std::string closeVersionText() { return "brambledge-close (Brambledge) " BRAMBLEDGE_VERSION "\n"; }

}  // namespace brambledge
