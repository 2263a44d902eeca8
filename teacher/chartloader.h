#pragma once

class PointsCharts;
class QString;

// The points charts, their module loaded on the first call: from <libdir>/<multiarch>/torupo next to the
// program's folder (installed, or in the build tree), otherwise from the program's own folder (a copied one).
// Null when the module cannot be loaded; the reason is logged in words, and every later call gives the same
// answer without trying again.
const PointsCharts *points_charts();

// Loads the module from `file`, each call anew; null, with the reason logged in words, when it cannot.
const PointsCharts *load_points_charts(const QString &file);
