#ifndef BENCHSTATS_H
#define BENCHSTATS_H

// What every benchmark does with its samples and its databases.

#include "scratchdatabase.h"

#include <QVector>
#include <algorithm>

namespace BenchStats {

// The sample at fraction p (0.5 the median) of the sorted samples, the
// nearest rank; 0 without samples.
inline double percentile(QVector<double> samples, double p)
{
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const int index = std::min(int(samples.size()) - 1, int(p * (samples.size() - 1) + 0.5));
    return samples.at(std::max(0, index));
}

inline double median(const QVector<double>& samples)
{
    return percentile(samples, 0.5);
}

inline double longest(const QVector<double>& samples)
{
    return samples.isEmpty() ? 0 : *std::max_element(samples.begin(), samples.end());
}

// Deletes the database and removes its Qt connection.
inline void dropDatabase(Database* database)
{
    ScratchDatabase::drop(database);
}

} // namespace BenchStats

#endif // BENCHSTATS_H
