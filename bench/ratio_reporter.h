#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>

namespace lumo::bench {

// The console report, followed by a table that sets each figure beside its floor (the benchmark
// of the same name ending in "/floor": the plain statement reading the same rows) with the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    // A ratio the figure must stay within; the table marks it OK or OVER.
    void setLimit(const std::string &name, double ratio) { m_limits[name] = ratio; }
    // Prints the table; false when a figure is over its limit.
    bool printTable(std::ostream &out) const;

private:
    std::map<std::string, double> m_seconds; // per iteration, by name without "/floor"
    std::map<std::string, double> m_floors;
    std::map<std::string, double> m_limits;
};

} // namespace lumo::bench
