// A report's figures written as text (laid out like the program's reports),
// as CSV, and as a self-contained HTML page with charts.
#pragma once

#include <string>
#include <string_view>

#include "report_tables.h"

namespace brambledge {

// An amount as the program writes it through a mask with two decimals,
// without the blanks before it: "1234.50", "-0.25".
std::string plainAmount(double amount);

// The characters of a UTF-8 text.
std::size_t displayWidth(std::string_view text);

std::string textReport(const ReportTable& table);
std::string textRegister(const Register& report);

std::string csvReport(const ReportTable& table);
std::string csvRegister(const Register& report);

// `charts` as the report has them: the revenue and expense bars and the net
// income for an income statement, each asset's balance for a balance sheet.
enum class ChartKind { kNone, kIncome, kBalance };
std::string htmlReport(const ReportTable& table, ChartKind charts);
std::string htmlRegister(const Register& report);

}  // namespace brambledge
