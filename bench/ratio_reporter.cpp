/*
 * Extends the console report with a summary table. The benchmark library calls ReportRuns with
 * each batch of runs. ReportRuns files each run's time per iteration, in seconds, under its name
 * with "/real_time" and "/floor" removed, into m_floors or m_seconds. printTable has to run after
 * every run has been reported. It walks m_seconds in name order, pairs each figure with the floor
 * of the same name, divides the two and checks the ratio against a limit looked up by the figure's
 * name without its scale.
 */
#include "ratio_reporter.h"

#include <cstdio>

namespace lumo::bench {

namespace {

// Removes `suffix` once from the end of `name` when it is there and otherwise returns `name`
// unchanged, so "small/x/floor" with "/floor" gives "small/x".
std::string stripSuffix(std::string name, const std::string &suffix) {
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    return name;
}

// Picks the largest unit that keeps the number at least one, so 2.5 gives "2.50 s", 0.0042 gives
// "4.20 ms" and 0.00002 gives "20.00 us".
std::string duration(double seconds) {
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    return text;
}

} // namespace

void RatioReporter::ReportRuns(const std::vector<Run> &runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (run.error_occurred)
            continue;
        // With repetitions the mean stands for the figure.
        const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
        // Medians, deviations and other aggregates are dropped, so only single runs and means
        // reach the tables.
        if (run.run_type == Run::RT_Aggregate && !mean)
            continue;
        std::string name = stripSuffix(run.run_name.str(), "/real_time");
        // The adjusted real time is per iteration in run.time_unit, so dividing by that unit's
        // multiplier gives seconds. For example, 4.2 in milliseconds divided by 1000 is 0.0042 s.
        const double seconds =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        const bool floor = name.size() > 6 && name.compare(name.size() - 6, 6, "/floor") == 0;
        auto &table = floor ? m_floors : m_seconds;
        name = stripSuffix(name, "/floor");
        // With repetitions, the first single run of a name is stored and later single runs are
        // ignored, while the mean always overwrites whatever is there.
        if (mean || !table.count(name))
            table[name] = seconds;
    }
}

bool RatioReporter::printTable(std::ostream &out) const {
    bool within = true;
    char line[256];
    std::snprintf(line, sizeof line, "\n%-40s %12s %12s %8s  %s\n", "figure", "time", "floor",
                  "ratio", "limit");
    out << line << std::string(86, '-') << "\n";
    for (const auto &[name, seconds] : m_seconds) {
        const auto floor = m_floors.find(name);
        // A figure with no floor is listed with its time only and never affects the returned
        // result.
        if (floor == m_floors.end()) {
            std::snprintf(line, sizeof line, "%-40s %12s %12s %8s\n", name.c_str(),
                          duration(seconds).c_str(), "-", "-");
            out << line;
            continue;
        }
        const double ratio = seconds / floor->second;
        std::string limit;
        // Limits are given by the figure's name without its scale.
        const std::string figure = name.substr(name.find('/') + 1);
        if (const auto l = m_limits.find(figure); l != m_limits.end()) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1fx %s", l->second,
                          ratio <= l->second ? "OK" : "OVER");
            limit = text;
            // A single figure over its limit makes the whole table return false, and a ratio
            // exactly equal to the limit counts as within it.
            within = within && ratio <= l->second;
        }
        std::snprintf(line, sizeof line, "%-40s %12s %12s %7.2fx  %s\n", name.c_str(),
                      duration(seconds).c_str(), duration(floor->second).c_str(), ratio,
                      limit.c_str());
        out << line;
    }
    return within;
}

} // namespace lumo::bench
