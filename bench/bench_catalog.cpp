/*
 * Seeds the same catalog twice on one book, so the first figure includes writing its entries and
 * the second only finding them already there.
 */
#include "bench.h"

#include "masters/businesscatalog.h"

#include <QElapsedTimer>

static BenchRegistrar catalogSeedCase(QStringLiteral("catalog-seed"), [] {
    QElapsedTimer timer;
    timer.start();
    seedBusinessCatalog(QStringLiteral("Fertilizer & Agro"));
    reportTiming(QStringLiteral("first seeding of the largest built-in catalog"), timer.elapsed());

    timer.restart();
    seedBusinessCatalog(QStringLiteral("Fertilizer & Agro"));
    reportTiming(QStringLiteral("seeding again (nothing missing)"), timer.elapsed());
});
