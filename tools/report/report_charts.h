// The charts of the HTML page, as inline SVG: bars of several series side
// by side in each period, and lines of several series over the periods.
#pragma once

#include <string>
#include <vector>

namespace brambledge {

struct ChartSeries {
  std::string name;
  std::string colour;               // a CSS colour
  std::vector<double> values;       // one a period
  std::string negativeColour = {};  // for a bar below zero; the colour when empty
};

inline constexpr double kHalfPageChart = 560;
inline constexpr double kWholePageChart = 1120;

struct Chart {
  std::string kind;   // its class beside "chart": "revenues-expenses"
  std::string title;  // shown above it
  std::vector<std::string> periods;
  std::vector<ChartSeries> series;
  // In the drawing's units, which are about the page's pixels where it
  // stands, so that its text keeps the page's size: half the page's width,
  // or the whole of it.
  double width = kHalfPageChart;
};

// Each series' value as a bar from the zero line, the series of a period
// side by side; a negative value below the line.
std::string barChart(const Chart& chart);

// Each series as a line through its values, a dot at each period.
std::string lineChart(const Chart& chart);

// Text for an XML or HTML page: &, <, > and quotes as entities.
std::string escapedText(const std::string& text);

}  // namespace brambledge
