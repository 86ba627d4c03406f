// The HTML form: one page that needs nothing from anywhere else (no script,
// style sheet, font or image is fetched), the text form's figures in tables
// and the charts drawn in inline SVG; laid out for a screen 1200 pixels
// wide and for A4 paper.
#include "report_charts.h"
#include "report_formats.h"

namespace brambledge {

namespace {

constexpr char kRevenueColour[] = "#2e7d32";
constexpr char kExpenseColour[] = "#c62828";
constexpr char kNetIncomeColour[] = "#1565c0";
constexpr char kNetLossColour[] = "#ef6c00";
// One colour per account line, taken in this order. The amount of colours sets when they repeat,
// so entries can be added or removed without touching chartsOf.
constexpr const char* kLineColours[] = {"#1565c0", "#ef6c00", "#2e7d32", "#6a1b9a", "#c62828",
                                        "#00838f", "#5d4037", "#ad1457", "#9e9d24", "#455a64"};

// Wide tables print across the page.
std::string pageStart(const std::string& title, bool wide) {
  // The style sheet is a raw string, so it goes out exactly as written here, and it continues into
  // the opening of the body that pageEnd closes. Its class names are the link to the rest: the
  // chart code writes grid, zero, value and period, the table code total, heading, text, negative
  // and wide. Renaming one here without the other loses its styling silently.
  return std::string("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n") +
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         escapedText(title) + "</title>\n<style>\n" + "@page { size: A4" +
         (wide ? " landscape" : "") + "; margin: 12mm; }\n" +
         R"(body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif;
  color: #1a1a1a; background: #fff; margin: 0 auto; padding: 24px 20px;
  max-width: 1160px; font-size: 14px; }
header h1 { font-size: 22px; margin: 0 0 4px; }
header h2 { font-size: 16px; margin: 0 0 4px; letter-spacing: 0.08em; }
header p { margin: 0 0 16px; color: #555; }
.charts { display: flex; flex-wrap: wrap; gap: 16px 24px; margin-bottom: 20px; }
figure { flex: 1 1 520px; margin: 0; break-inside: avoid; }
figcaption { font-weight: bold; margin-bottom: 4px; }
svg.chart { width: 100%; height: auto; display: block; }
svg .grid { stroke: #e0e0e0; stroke-width: 1; }
svg .zero { stroke: #616161; stroke-width: 1.5; }
svg text { font-size: 12px; fill: #424242; }
svg text.value { text-anchor: end; }
svg text.period { text-anchor: middle; }
ul.legend { list-style: none; margin: 4px 0 0; padding: 0; display: flex;
  flex-wrap: wrap; gap: 4px 16px; }
ul.legend span { display: inline-block; width: 11px; height: 11px;
  margin-right: 5px; vertical-align: -1px; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 3px 8px; white-space: nowrap; }
thead th { text-align: right; border-bottom: 2px solid #424242; }
thead th.name { text-align: left; }
tbody th { text-align: left; font-weight: normal; }
td { text-align: right; font-variant-numeric: tabular-nums; }
tbody tr:nth-child(even) { background: #f6f6f6; }
tr.total th, tr.total td { font-weight: bold; border-top: 1px solid #9e9e9e; }
tr.heading th { font-weight: bold; padding-top: 12px; background: #fff; }
td.text { text-align: left; }
td.negative { color: #b71c1c; }
table.wide { font-size: 12px; }
table.wide th, table.wide td { padding: 2px 3px; }
table.wide tr.heading th { padding-top: 10px; }
.scroll { overflow-x: auto; }
@media print {
  body { padding: 0; max-width: none; font-size: 9pt; }
  tr { break-inside: avoid; }
  .scroll { overflow: visible; }
  tbody tr:nth-child(even) { background: none; }
  figure { flex-basis: 45%; }
}
</style>
</head>
<body>
)";
}

// Takes plain text and escapes it here, so callers must not escape it first: an ampersand escaped
// twice would show as an entity.
std::string headerOf(const std::string& companyName, const std::string& title,
                     const std::string& dates) {
  return "<header>\n<h1>" + escapedText(companyName) + "</h1>\n<h2>" + escapedText(title) +
         "</h2>\n<p>FROM " + escapedText(dates) + "</p>\n</header>\n";
}

std::string amountCell(const std::optional<double>& cell) {
  if (!cell) return "<td></td>";
  // The sign is read from the formatted text, not from the number, so the red colour agrees with
  // the minus sign the reader sees. An absent figure has already left as an empty cell, which
  // keeps the columns after it in place.
  const std::string text = plainAmount(*cell);
  return std::string(text.front() == '-' ? "<td class=\"negative\">" : "<td>") + escapedText(text) +
         "</td>";
}

// Wraps a finished drawing with its caption and legend. The svg goes in as it is because it is
// markup already, while the title and series names are text and are escaped.
std::string figureOf(const Chart& chart, const std::string& svg) {
  std::string legend = "<ul class=\"legend\">";
  for (const ChartSeries& series : chart.series) {
    legend += "<li><span style=\"background:" + series.colour + "\"></span>" +
              escapedText(series.name) + "</li>";
    // A series with a second colour for negative bars gets a second legend entry, whether or not a
    // value is below zero: net income is listed once in blue and once in orange.
    if (!series.negativeColour.empty()) {
      legend += "<li><span style=\"background:" + series.negativeColour + "\"></span>" +
                escapedText(series.name) + " below zero</li>";
    }
  }
  return "<figure>\n<figcaption>" + escapedText(chart.title) + "</figcaption>\n" + svg + legend +
         "</ul>\n</figure>\n";
}

// Reads the first periodColumns cells, so a total column after them stays out of the chart. The
// line must have at least that many cells, as the index is not checked. An absent cell counts as
// zero, which gives the chart code the one value per period it relies on.
std::vector<double> periodValues(const ReportTable& table, const ReportLine& line) {
  std::vector<double> values;
  for (std::size_t i = 0; i < table.periodColumns; ++i) values.push_back(line.cells[i].value_or(0));
  return values;
}

// The first total line with the role supplies the values. Without one the result is a row of zeros
// of the same length, so the bars still pair up with the periods.
std::vector<double> valuesOf(const ReportTable& table, LineRole role) {
  for (const ReportLine& line : table.lines) {
    if (line.kind == LineKind::kTotal && line.role == role) return periodValues(table, line);
  }
  return std::vector<double>(table.periodColumns, 0);
}

// Cuts the column names at the same count as periodValues cuts the cells, so label and value at
// one index belong to the same period.
std::vector<std::string> periodLabels(const ReportTable& table) {
  return {table.columns.begin(),
          table.columns.begin() + static_cast<std::ptrdiff_t>(table.periodColumns)};
}

// Only kIncome is tested for; whatever else arrives is drawn as asset balances. The caller
// therefore has to keep kNone away, and a new chart kind needs a branch of its own here.
std::string chartsOf(const ReportTable& table, ChartKind kind) {
  const std::vector<std::string> periods = periodLabels(table);
  std::string charts = "<section class=\"charts\">\n";
  if (kind == ChartKind::kIncome) {
    const Chart bars{"revenues-expenses",
                     "Revenues and expenses",
                     periods,
                     {{"Revenues", kRevenueColour, valuesOf(table, LineRole::kTotalRevenues)},
                      {"Expenses", kExpenseColour, valuesOf(table, LineRole::kTotalExpenses)}}};
    charts += figureOf(bars, barChart(bars));
    const Chart net{
        "net-income",
        "Net income",
        periods,
        {{"Net income", kNetIncomeColour, valuesOf(table, LineRole::kNetIncome), kNetLossColour}}};
    charts += figureOf(net, barChart(net));
  } else {
    Chart assets{"asset-balances", "Asset balances", periods, {}, kWholePageChart};
    for (const ReportLine& line : table.lines) {
      // Account lines alone are drawn: a total with the asset role would otherwise repeat the sum
      // of the lines beside it.
      if (line.kind != LineKind::kAccount || line.role != LineRole::kAsset) continue;
      // The series already added serve as the counter, so skipped lines use up no colour. With ten
      // colours, the eleventh account has index 10 % 10 = 0 and starts again with the first.
      const char* colour = kLineColours[assets.series.size() % std::size(kLineColours)];
      assets.series.push_back({line.label, colour, periodValues(table, line)});
    }
    charts += figureOf(assets, lineChart(assets));
  }
  return charts + "</section>\n";
}

std::string tableOf(const ReportTable& table) {
  // A year by month: thirteen columns of figures still fit the width.
  const bool wide = table.columns.size() > 8;
  std::string html = std::string("<div class=\"scroll\">\n<table class=\"report") +
                     (wide ? " wide" : "") + "\">\n<thead><tr>";
  if (table.numbered) html += "<th class=\"name\">ACCT</th>";
  html += "<th class=\"name\">" + std::string(table.numbered ? "NAME" : "") + "</th>";
  for (const std::string& column : table.columns) html += "<th>" + escapedText(column) + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  // A heading row is a single cell across the whole table. Twelve months and a total with numbered
  // accounts give 13 + 2 = 15 columns; without numbers only the name is added, giving 14.
  const std::size_t span = table.columns.size() + (table.numbered ? 2 : 1);
  for (const ReportLine& line : table.lines) {
    // Here continue goes on to the next report line, while break only leaves the switch and
    // reaches the row code below. Blank lines and rules belong to the text form; in this one the
    // style sheet does the spacing and ruling.
    switch (line.kind) {
      case LineKind::kBlank:
      case LineKind::kRule:
        continue;
      case LineKind::kHeading:
        html += "<tr class=\"heading\"><th colspan=\"" + std::to_string(span) + "\">" +
                escapedText(line.label) + "</th></tr>\n";
        continue;
      case LineKind::kAccount:
      case LineKind::kTotal:
        break;
    }
    html += line.kind == LineKind::kTotal ? "<tr class=\"total\">" : "<tr class=\"account\">";
    if (table.numbered) html += "<td class=\"text\">" + escapedText(line.number) + "</td>";
    html += "<th>" + escapedText(line.label) + "</th>";
    // Cells are written as they come, without padding, so each line needs as many cells as the
    // table has columns for the row to fill out.
    for (const std::optional<double>& cell : line.cells) html += amountCell(cell);
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table>\n</div>\n";
}

std::string pageEnd() { return "</body>\n</html>\n"; }

}  // namespace

std::string htmlReport(const ReportTable& table, ChartKind charts) {
  // The paper turns sideways from six columns on: four quarters and a total make five and stay
  // upright, twelve months do not. The smaller type in tableOf has its own, higher limit, so a
  // table of six to eight columns is sideways in normal type.
  std::string html = pageStart(table.companyName + ": " + table.title, table.columns.size() > 5);
  html += headerOf(table.companyName, table.title, table.dates);
  if (charts != ChartKind::kNone) html += chartsOf(table, charts);
  return html + tableOf(table) + pageEnd();
}

std::string htmlRegister(const Register& report) {
  std::string html = pageStart(report.companyName + ": " + report.title, false);
  html += headerOf(report.companyName, report.title, report.dates);
  html +=
      "<table class=\"register\">\n<thead><tr><th class=\"name\">DATE</th><th>TN</th>"
      "<th class=\"name\">DESCRIPTION</th><th>AMOUNT</th><th>DEBIT</th><th>CREDIT</th>";
  // This heading follows the report's account and the cell in each row follows the line's balance,
  // so a register with an account needs a balance on its lines to keep the columns aligned.
  if (report.account) html += "<th>BALANCE</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (const RegisterLine& line : report.lines) {
    html += "<tr><td class=\"text\">" + isoDate(line.date) + "</td><td>" +
            std::to_string(line.transaction) + "</td><td class=\"text\">" +
            escapedText(line.description) + "</td>" + amountCell(line.amount) + "<td>" +
            escapedText(line.debitAccount) + "</td><td>" + escapedText(line.creditAccount) +
            "</td>";
    if (line.balance) html += amountCell(line.balance);
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table>\n" + pageEnd();
}

}  // namespace brambledge
