/*
 * Draws bar and line charts as strings of inline SVG. Both kinds fit a Scale to the values of all
 * their series, split the width between the side margins into one equal slot per period, and write
 * the opening tag, the frame and then their own marks, so that the marks lie on top of the grid.
 * Heights come from Scale::y and horizontal places from the slot, which is how grid, labels and
 * marks stay in line. Text size and alignment are left to the page's style sheet through class
 * names. No state is kept between calls.
 */
#include "report_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report_formats.h"

namespace brambledge {

namespace {

// The drawing's own units: the page scales it to its width.
constexpr double kHeight = 280;
// The left margin holds the value labels, which are placed 8 units short of the plot, and the
// bottom one the period labels. The plot itself runs from 14 down to 280 - 34 = 246.
constexpr double kLeft = 64;
constexpr double kRight = 12;
constexpr double kTop = 14;
constexpr double kBottom = 34;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The value axis: from the lowest to the highest value, zero always in
// sight, in steps of 1, 2 or 5 times a power of ten.
struct Scale {
  double low = 0, high = 1, step = 1;

  explicit Scale(const std::vector<ChartSeries>& series) {
    // Starting both ends at zero, rather than at the first value, is what keeps zero on the axis
    // when all values lie on one side of it.
    double lowest = 0, highest = 0;
    for (const ChartSeries& one : series) {
      for (const double value : one.values) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
      }
    }
    // Values that are all zero, or nearly so, would leave no range: the logarithm below and the
    // division in y need one above zero.
    if (highest - lowest < 0.01) highest = lowest + 1;
    const double rough = (highest - lowest) / 5;
    // Aims at about five steps and rounds the step up to a plain number. Values from -300 to 1900
    // give rough = 440 and power = 100, so step = 500, and the axis runs from -500 to 2000.
    const double power = std::pow(10, std::floor(std::log10(rough)));
    step = power * (rough <= power ? 1 : rough <= 2 * power ? 2 : rough <= 5 * power ? 5 : 10);
    low = std::floor(lowest / step) * step;
    high = std::ceil(highest / step) * step;
  }

  double y(double value) const {
    // SVG counts downwards, so the highest value lands at the top margin. On an axis from -500 to
    // 2000, zero is at 14 + 2000 / 2500 * 232 = 199.6.
    return kTop + (high - value) / (high - low) * (kHeight - kTop - kBottom);
  }
};

std::string tickLabel(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

std::string svgStart(const Chart& chart) {
  return "<svg class=\"chart " + chart.kind + "\" viewBox=\"0 0 " + number(chart.width) + " " +
         number(kHeight) + "\" role=\"img\" aria-label=\"" + escapedText(chart.title) +
         "\" xmlns=\"http://www.w3.org/2000/svg\">\n<title>" + escapedText(chart.title) +
         "</title>\n";
}

// The grid, the value labels, the zero line and the period labels; the
// page gives the legend, where it can wrap.
std::string frame(const Chart& chart, const Scale& scale, double slot) {
  std::string svg;
  // The extra half step absorbs the rounding error that repeated addition builds up; without it
  // the topmost grid line could be missed.
  for (double value = scale.low; value <= scale.high + scale.step / 2; value += scale.step) {
    const std::string y = number(scale.y(value));
    svg += "<line class=\"grid\" x1=\"" + number(kLeft) + "\" y1=\"" + y + "\" x2=\"" +
           number(chart.width - kRight) + "\" y2=\"" + y + "\"/>\n";
    svg += "<text class=\"value\" x=\"" + number(kLeft - 8) + "\" y=\"" + y + "\" dy=\"4\">" +
           tickLabel(value) + "</text>\n";
  }
  const std::string zero = number(scale.y(0));
  svg += "<line class=\"zero\" x1=\"" + number(kLeft) + "\" y1=\"" + zero + "\" x2=\"" +
         number(chart.width - kRight) + "\" y2=\"" + zero + "\"/>\n";
  // Every period labelled while the labels fit, every second or more after.
  const std::size_t every = std::max<std::size_t>(1, static_cast<std::size_t>(60 / slot) + 1);
  // A label is allowed 60 units. On a half-page chart the plot is 484 wide: eight periods have
  // 60.5 each and are all labelled, twelve have 40.3 and every second one is.
  for (std::size_t i = 0; i < chart.periods.size(); i += every) {
    svg += "<text class=\"period\" x=\"" + number(kLeft + slot * (i + 0.5)) + "\" y=\"" +
           number(kHeight - kBottom + 18) + "\">" + escapedText(chart.periods[i]) + "</text>\n";
  }
  return svg;
}

std::string valueTitle(const ChartSeries& series, const std::string& period, double value) {
  return "<title>" + escapedText(series.name + ", " + period + ": " + plainAmount(value)) +
         "</title>";
}

}  // namespace

// Works in one pass, so the ampersands it adds are not escaped again, but calling it twice on a
// text would do so. Apostrophes stay as they are, so attributes holding such text must use double
// quotes.
std::string escapedText(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string barChart(const Chart& chart) {
  const Scale scale(chart.series);
  const double slot = (chart.width - kLeft - kRight) /
                      static_cast<double>(std::max<std::size_t>(1, chart.periods.size()));
  // The bars of a period share four fifths of its slot, and 48 units is the widest a bar gets.
  // Twelve periods with two series give 40.3 * 0.8 / 2 = 16.1.
  const double bar = std::min(
      48.0, slot * 0.8 / static_cast<double>(std::max<std::size_t>(1, chart.series.size())));
  std::string svg = svgStart(chart) + frame(chart, scale, slot);
  const double zero = scale.y(0);
  for (std::size_t i = 0; i < chart.periods.size(); ++i) {
    const double groupStart = kLeft + slot * (static_cast<double>(i) + 0.5) -
                              bar * static_cast<double>(chart.series.size()) / 2;
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
      const ChartSeries& series = chart.series[s];
      // Each series must have a value for every period; the index is not checked.
      const double value = series.values[i];
      const double y = scale.y(value);
      // A rectangle is given by its top edge and a height that may not be negative, hence the
      // smaller y and the absolute difference for bars on either side of zero. Drawing 0.9 of the
      // width leaves a gap between neighbours.
      svg += "<rect class=\"bar\" x=\"" + number(groupStart + bar * static_cast<double>(s)) +
             "\" y=\"" + number(std::min(y, zero)) + "\" width=\"" + number(bar * 0.9) +
             "\" height=\"" + number(std::abs(zero - y)) + "\" fill=\"" +
             (value < 0 && !series.negativeColour.empty() ? series.negativeColour : series.colour) +
             "\">" + valueTitle(series, chart.periods[i], value) + "</rect>\n";
    }
  }
  return svg + "</svg>\n";
}

std::string lineChart(const Chart& chart) {
  const Scale scale(chart.series);
  const double slot = (chart.width - kLeft - kRight) /
                      static_cast<double>(std::max<std::size_t>(1, chart.periods.size()));
  std::string svg = svgStart(chart) + frame(chart, scale, slot);
  for (const ChartSeries& series : chart.series) {
    std::string points;
    std::string dots;
    for (std::size_t i = 0; i < series.values.size(); ++i) {
      const std::string x = number(kLeft + slot * (static_cast<double>(i) + 0.5));
      const std::string y = number(scale.y(series.values[i]));
      points += (i ? " " : "") + x + "," + y;
      dots += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"4\" fill=\"" + series.colour + "\">" +
              valueTitle(series, chart.periods[i], series.values[i]) + "</circle>\n";
    }
    // The dots follow the line in the text and so are painted over it. With a single period the
    // line has no length, and the dot alone shows the value.
    svg += "<polyline class=\"line\" fill=\"none\" stroke=\"" + series.colour +
           "\" stroke-width=\"2.5\" points=\"" + points + "\"/>\n" + dots;
  }
  return svg + "</svg>\n";
}

}  // namespace brambledge
