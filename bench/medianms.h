#pragma once
// The median wall-clock time of a piece of work over a few runs, in ms.
#include <QElapsedTimer>
#include <QVector>

#include <algorithm>
#include <functional>

inline double medianMs(int runs, const std::function<void()> &work)
{
    QVector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms.at(ms.size() / 2);
}
